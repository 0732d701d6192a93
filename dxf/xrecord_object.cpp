/*
 * Turns the tags of an XRECORD into a chain of resbuf nodes, writes such a chain back as tags, and
 * compares two chains. Reading moves one index over the tags: parseXrecord passes the head, the
 * subclass marker and the cloning flag, then makes a node for a value and lets readValue fill it
 * and say how many tags it used. A node's restype tells acdbVisitValue which member to use, so it
 * is set before the node is filled.
 */
#include "dxf/xrecord_object.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace fennimar::dxf {

namespace {

constexpr int kCloningCode = 280;
constexpr int kKeepCloning = 1;

template <class Member>
constexpr bool kIsText = std::is_same_v<std::remove_cvref_t<Member>, char*>;
template <class Member>
constexpr bool kIsPoint = std::is_same_v<std::remove_cvref_t<Member>, ads_point>;

// Reads the value of the tags at k into the node made for them. Gives what a tag reader gives
// (see RecordReader), kKept when the node cannot hold the value as the file has it.
int readValue(RecordReader& reader, std::size_t k, resbuf& node, std::string& decoded) {
    const std::span<const DxfTag> tags = reader.tags();
    const DxfTag& tag = tags[k];
    return acdbVisitValue(node, [&](auto&& member) -> int {
        using Member = std::remove_cvref_t<decltype(member)>;
        if constexpr (kIsText<Member>) {
            // A handle is taken as the tag has it, other text through readTextView, which gets
            // `decoded` to work in. The view may lie in that buffer, which the next value uses
            // again, so the node needs its own copy.
            const bool handle = acdbGroupCodeValueKind(tag.code) == AcDbValueKind::handle;
            const std::string_view text = handle ? tag.value : reader.readTextView(tag, decoded);
            if (text.find('\0') != std::string_view::npos) {
                return RecordReader::kKept;  // a node's text ends at its first NUL
            }
            member = acutdetail::copyText(text);
            return 1;
        } else if constexpr (kIsPoint<Member>) {
            // A 3D point is three tags in a row with codes 10 apart: 11 needs 21 and 31 right
            // behind it. If the tags end after 21, k + 2 is out of range and the point counts as
            // 2D.
            const bool full = k + 2 < tags.size() && tags[k + 1].code == tag.code + 10 &&
                              tags[k + 2].code == tag.code + 20;
            if (!full) {
                return RecordReader::kKept;  // a 2D point: kept as it stands
            }
            Point3 point{};
            const int taken = reader.readPoint(k, true, point);
            std::copy(point.begin(), point.end(), member);
            return taken;
        } else if constexpr (std::is_floating_point_v<Member>) {
            return reader.takeReal(tag, member);
        } else if constexpr (std::is_integral_v<Member>) {
            std::int64_t integer = 0;
            if (!reader.readInteger(tag, integer)) {
                return RecordReader::kRefused;
            }
            // Narrowing without this test would change the value: 70000 in a 16-bit member would
            // become 4464.
            if (!std::in_range<Member>(integer)) {
                return RecordReader::kKept;
            }
            member = static_cast<Member>(integer);
            return 1;
        } else {
            return RecordReader::kKept;  // a group code of unknown kind
        }
    });
}

void writeValue(DxfTagWriter& writer, const resbuf& node) {
    const int code = node.restype;
    acdbVisitValue(node, [&](const auto& member) {
        using Member = std::remove_cvref_t<decltype(member)>;
        if constexpr (kIsText<Member>) {
            // A null text is written as an empty one, and sameValue takes the two as equal.
            const std::string_view text = member == nullptr ? "" : member;
            if (acdbGroupCodeValueKind(code) == AcDbValueKind::handle) {
                writer.raw(code, text);
            } else {
                writer.text(code, text);
            }
        } else if constexpr (kIsPoint<Member>) {
            writer.point(code, member[0], member[1], member[2]);
        } else if constexpr (std::is_floating_point_v<Member>) {
            writer.real(code, member);
        } else if constexpr (std::is_integral_v<Member>) {
            writer.integer(code, member);
        }
    });
}

// Compares values only; sameData has compared the codes before. Numbers and points must be equal
// exactly, without a tolerance, and two nodes of unknown kind have no value to tell them apart.
bool sameValue(const resbuf& a, const resbuf& b) {
    return acdbVisitValue(a, [&b](const auto& left) {
        return acdbVisitValue(b, [&](const auto& right) {
            using Left = std::remove_cvref_t<decltype(left)>;
            using Right = std::remove_cvref_t<decltype(right)>;
            if constexpr (!std::is_same_v<Left, Right>) {
                return false;
            } else if constexpr (kIsText<Left>) {
                return std::string_view(left == nullptr ? "" : left) ==
                       std::string_view(right == nullptr ? "" : right);
            } else if constexpr (kIsPoint<Left>) {
                return std::equal(left, left + 3, right);
            } else if constexpr (std::is_arithmetic_v<Left>) {
                return left == right;
            } else {
                return true;
            }
        });
    });
}

}  // namespace

ParseOutcome parseXrecord(std::span<const DxfTag> tags, ParseContext& context,
                          ParsedRecord<ResbufChain>& parsed) {
    RecordReader reader(tags, context, parsed);
    if (!reader.readHead(OwnerReactor::yes)) {
        return reader.stopped();
    }
    // The xrecord's own subclass marker, then its cloning flag, then data to the end: a
    // group 5 or 100 there is data, not the record's handle or a subclass.
    std::size_t k = 1;
    while (k < tags.size() && tags[k].code != codes::kSubclass) {
        ++k;
    }
    if (k == tags.size() || tags[k].value != "AcDbXrecord") {
        return ParseOutcome::notModelled;
    }
    ++k;
    // Only the tag right behind the marker can be the flag; a later 280 is data. Any value but 1
    // is left unmodelled because writeXrecord always writes 1. A record without the flag is still
    // read, but marked, as writing it adds a tag it did not have.
    if (k < tags.size() && tags[k].code == kCloningCode) {
        if (trimmed(tags[k].value) != "1") {
            return ParseOutcome::notModelled;
        }
        ++k;
    } else {
        reader.markTemplate();
    }
    resbuf* tail = nullptr;
    std::string decoded;
    while (k < tags.size()) {
        if (acdbGroupCodeValueKind(tags[k].code) == AcDbValueKind::unknown) {
            return ParseOutcome::notModelled;
        }
        // Made as acutNewRb makes nodes (and acutRelRb frees them), without the empty text
        // that would only be replaced. The node joins the chain first, so that the chain frees
        // it whatever happens.
        auto* node = new resbuf{};
        node->restype = static_cast<short>(tags[k].code);
        if (tail == nullptr) {
            parsed.values.reset(node);
        } else {
            tail->rbnext = node;
        }
        tail = node;
        // The tags 90, 10, 20, 30, 1 take 1, 3 and 1, giving three nodes. kRefused and kKept are
        // not counts, so both are dealt with before k moves.
        const int taken = readValue(reader, k, *node, decoded);
        if (taken == RecordReader::kRefused) {
            return ParseOutcome::refused;
        }
        if (taken == RecordReader::kKept) {
            return ParseOutcome::notModelled;
        }
        k += static_cast<std::size_t>(taken);
    }
    // Only this outcome means a whole chain: after an earlier return parsed.values can hold the
    // nodes made so far, the last one without its value. A record without data ends here with no
    // node made.
    return ParseOutcome::modelled;
}

void writeXrecord(DxfTagWriter& writer, const WriteHead& head, const resbuf* data) {
    SubclassMerger merger(head.unmodelled);
    writeHead(writer, "XRECORD", head, OwnerReactor::yes);
    writer.raw(codes::kSubclass, "AcDbXrecord");
    merger.write(writer, "AcDbXrecord");
    // Written even when the data is empty. Without it, data that begins with a 280 would have its
    // first value read back as the flag.
    writer.integer(kCloningCode, kKeepCloning);
    for (const resbuf* node = data; node != nullptr; node = node->rbnext) {
        writeValue(writer, *node);
    }
}

bool sameData(const resbuf* a, const resbuf* b) {
    for (; a != nullptr && b != nullptr; a = a->rbnext, b = b->rbnext) {
        if (a->restype != b->restype || !sameValue(*a, *b)) {
            return false;
        }
    }
    // The loop stops at the end of the shorter chain, so the pointers are equal only when both are
    // null: a chain that merely begins like the other is different.
    return a == b;
}

}  // namespace fennimar::dxf
