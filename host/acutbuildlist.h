#pragma once
// acutBuildList: builds a chain from (group code, value) pairs ended by 0, as in
//     acutBuildList(5, "cableTemperature", 170, 20, 0)
// The value of each pair must suit the kind of its group code: a text for text codes, a point
// (three reals or an AcGePoint3d) for point codes, a number for real and integer codes. The
// caller owns the result and frees it with acutRelRb (or holds it in a ResbufChain). A pair that
// does not suit its code, or a code of unknown kind, gives nullptr and builds nothing.

#include <concepts>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/acge.h"

namespace acutdetail {

inline char* copyText(std::string_view text) {
    auto* copy = new char[text.size() + 1];
    text.copy(copy, text.size());
    copy[text.size()] = '\0';
    return copy;
}

template <typename Value>
bool setValue(resbuf& node, const Value& value) {
    using Plain = std::remove_cvref_t<Value>;
    switch (acdbGroupCodeValueKind(node.restype)) {
        case AcDbValueKind::text:
        case AcDbValueKind::handle:
            if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
                delete[] node.resval.rstring;
                node.resval.rstring = copyText(std::string_view(value));
                return true;
            }
            return false;
        case AcDbValueKind::point:
            if constexpr (std::is_same_v<Plain, AcGePoint3d>) {
                node.resval.rpoint[0] = value.x;
                node.resval.rpoint[1] = value.y;
                node.resval.rpoint[2] = value.z;
                return true;
            } else if constexpr (std::is_pointer_v<std::decay_t<Value>> &&
                                 std::is_same_v<std::remove_cv_t<std::remove_pointer_t<
                                                    std::decay_t<Value>>>,
                                                double>) {
                if constexpr (std::is_pointer_v<Plain>) {
                    if (value == nullptr) {
                        return false;
                    }
                }
                node.resval.rpoint[0] = value[0];
                node.resval.rpoint[1] = value[1];
                node.resval.rpoint[2] = value[2];
                return true;
            }
            return false;
        case AcDbValueKind::real:
            if constexpr (std::is_arithmetic_v<Plain>) {
                node.resval.rreal = static_cast<double>(value);
                return true;
            }
            return false;
        case AcDbValueKind::int16:
        case AcDbValueKind::boolean:
            if constexpr (std::is_integral_v<Plain>) {
                node.resval.rint = static_cast<short>(value);
                return true;
            }
            return false;
        case AcDbValueKind::int32:
            if constexpr (std::is_integral_v<Plain>) {
                node.resval.rlong = static_cast<std::int32_t>(value);
                return true;
            }
            return false;
        case AcDbValueKind::int64:
            if constexpr (std::is_integral_v<Plain>) {
                node.resval.mnInt64 = static_cast<std::int64_t>(value);
                return true;
            }
            return false;
        case AcDbValueKind::unknown:
            return false;
    }
    return false;
}

inline bool appendPairs(resbuf*& /*tail*/, int terminator) { return terminator == 0; }

template <typename Value, typename... Rest>
bool appendPairs(resbuf*& tail, int code, const Value& value, const Rest&... rest) {
    resbuf* node = acutNewRb(code);
    if (node == nullptr) {
        return false;
    }
    tail->rbnext = node;
    tail = node;
    if (!setValue(*node, value)) {
        return false;
    }
    return appendPairs(tail, rest...);
}

}  // namespace acutdetail

template <typename... Args>
resbuf* acutBuildList(int code, const Args&... args) {
    resbuf head{};
    resbuf* tail = &head;
    const bool complete = acutdetail::appendPairs(tail, code, args...);
    if (!complete) {
        acutRelRb(head.rbnext);
        return nullptr;
    }
    return head.rbnext;
}
