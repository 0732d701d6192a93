#pragma once
// acutBuildList: builds a chain from (group code, value) pairs ended by 0, as in
//     acutBuildList(5, "cableTemperature", 170, 20, 0)
// The value of each pair must suit the kind of its group code: a text for text codes, a point
// (three reals or an AcGePoint3d) for point codes, a number for real and integer codes. The
// caller owns the result and frees it with acutRelRb (or holds it in a ResbufChain). A pair that
// does not suit its code, or a code of unknown kind, gives nullptr and builds nothing.

#include <string_view>
#include <type_traits>

#include "host/acge.h"
#include "host/adsdef.h"

namespace acutdetail {

template <typename Value>
bool setValue(resbuf& node, const Value& value) {
    using Plain = std::remove_cvref_t<Value>;
    return acdbVisitValue(node, [&value](auto&& member) {
        using Member = std::remove_cvref_t<decltype(member)>;
        if constexpr (std::is_same_v<Member, char*>) {
            if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
                delete[] member;
                member = copyText(std::string_view(value));
                return true;
            }
        } else if constexpr (std::is_same_v<Member, ads_point>) {
            if constexpr (std::is_same_v<Plain, AcGePoint3d>) {
                member[0] = value.x;
                member[1] = value.y;
                member[2] = value.z;
                return true;
            } else if constexpr (std::is_pointer_v<std::decay_t<Value>> &&
                                 std::is_same_v<
                                     std::remove_cv_t<std::remove_pointer_t<std::decay_t<Value>>>,
                                     double>) {
                if constexpr (std::is_pointer_v<Plain>) {
                    if (value == nullptr) {
                        return false;
                    }
                }
                member[0] = value[0];
                member[1] = value[1];
                member[2] = value[2];
                return true;
            }
        } else if constexpr (std::is_floating_point_v<Member>) {
            if constexpr (std::is_arithmetic_v<Plain>) {
                member = static_cast<Member>(value);
                return true;
            }
        } else if constexpr (std::is_integral_v<Member>) {
            if constexpr (std::is_integral_v<Plain>) {
                member = static_cast<Member>(value);
                return true;
            }
        }
        return false;
    });
}

inline bool appendPairs(resbuf*& /*tail*/, int terminator) {
    return terminator == 0;
}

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
