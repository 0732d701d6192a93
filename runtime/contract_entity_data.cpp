// acdbEntGet: an entity's data as the host's chain of group codes, made from the working drawing's
// entity. Polylines and texts are given from their values; the entities our drawing keeps as the
// tags of their file (lines, points, circles, ...) from those tags.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "drawing/drawing_database.h"
#include "drawing/foreign_content.h"
#include "host/acdb.h"
#include "host/adscodes.h"
#include "runtime/host_context.h"

namespace {

constexpr int kEntityNameCode = -1;
constexpr int kApplicationGroupCode = 102;
// Codes from here up are extended data; addForeignData stops at the first of them.
constexpr int kExtendedDataStart = 1000;

// Builds a singly linked chain in the order of the calls. chain_ owns the nodes through the first
// one until release() hands them over, and tail_ marks the last so that appending needs no walk.
class ChainBuilder {
  public:
    void name(const ads_name entity) {
        resbuf& node = add(kEntityNameCode);
        node.resval.rlname[0] = entity[0];
        node.resval.rlname[1] = entity[1];
    }
    void text(int code, std::string_view value) {
        resbuf& node = add(code);
        // A string_view need not end in a zero, so the copy gets one byte more and its own
        // terminator: "TEXT" takes 5 bytes.
        auto* copy = new char[value.size() + 1];
        value.copy(copy, value.size());
        copy[value.size()] = '\0';
        node.resval.rstring = copy;
    }
    void point(int code, double x, double y, double z) {
        resbuf& node = add(code);
        node.resval.rpoint[0] = x;
        node.resval.rpoint[1] = y;
        node.resval.rpoint[2] = z;
    }
    void real(int code, double value) { add(code).resval.rreal = value; }
    // A whole number of the kind its group code holds.
    void integer(int code, std::int64_t value) {
        resbuf& node = add(code);
        // The member written must be the one a reader of this code will look at. Codes that are
        // neither 32 nor 64 bits wide, booleans among them, go into the short.
        switch (acdbGroupCodeValueKind(code)) {
            case AcDbValueKind::int32:
                node.resval.rlong = static_cast<std::int32_t>(value);
                break;
            case AcDbValueKind::int64:
                node.resval.mnInt64 = value;
                break;
            default:
                node.resval.rint = static_cast<short>(value);
                break;
        }
    }
    // To be called last: tail_ still points into the chain afterwards, and a further add would
    // append to nodes the caller now holds.
    [[nodiscard]] resbuf* release() { return chain_.release(); }

  private:
    resbuf& add(int code) {
        auto* node = new resbuf{};
        node->restype = static_cast<short>(code);
        // Only the first node goes to chain_; later ones are reached through rbnext.
        if (tail_ == nullptr) {
            chain_.reset(node);
        } else {
            tail_->rbnext = node;
        }
        tail_ = node;
        return *node;
    }

    ResbufChain chain_;
    resbuf* tail_ = nullptr;
};

// The whole text must be a number once the spaces around it are gone, since from_chars skips none
// itself: " 2.5 " gives 2.5, while "2.5x" and an empty text give nullopt.
std::optional<double> realOf(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The x of a point: 10 to 18 (positions), 210 (the extrusion direction); y and z follow at
// code + 10 and code + 20.
bool startsPoint(int code) {
    return (code >= 10 && code <= 18) || code == 210;
}
// The y and z codes that belong to startsPoint: 18 leads to 28 and 38, 210 to 220 and 230.
bool isPointPart(int code) {
    return (code >= 20 && code <= 38) || code == 220 || code == 230;
}

// Goes through the tags once and keeps their order. Values that do not parse are left out rather
// than passed on as zero.
void addForeignData(const fennimar::RawTags& tags, ChainBuilder& chain) {
    bool inGroup = false;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        const fennimar::RawTag& tag = tags[k];
        if (tag.code >= kExtendedDataStart) {
            return;
        }
        if (tag.code == kApplicationGroupCode) {
            // A value that begins with '{' opens an application group and any other, such as "}",
            // closes it. The brackets and what stands between them stay out of the chain.
            inGroup = !tag.value.empty() && tag.value.front() == '{';
            continue;
        }
        // The handle, layer and colour stand at the head of the chain already.
        if (inGroup || tag.code == 5 || tag.code == 8 || tag.code == 62 || isPointPart(tag.code)) {
            continue;
        }
        // The x tag looks ahead for its y and z, which is why those were skipped above when met by
        // themselves. Tags 10, 20, 30 with values 1, 2, 3 become one node: code 10, point (1, 2,
        // 3).
        if (startsPoint(tag.code)) {
            const auto coordinate = [&](std::size_t offset, int code) -> std::optional<double> {
                // The part must stand at exactly this distance and carry the expected code; the
                // bounds test comes first because the x may be the last tag.
                return k + offset < tags.size() && tags[k + offset].code == code
                           ? realOf(tags[k + offset].value)
                           : std::nullopt;
            };
            const std::optional<double> x = realOf(tag.value);
            const std::optional<double> y = coordinate(1, tag.code + 10);
            const std::optional<double> z = coordinate(2, tag.code + 20);
            // A flat point without z gets 0.0, but without a readable x and y there is no node at
            // all.
            if (x && y) {
                chain.point(tag.code, *x, *y, z.value_or(0.0));
            }
            continue;
        }
        switch (acdbGroupCodeValueKind(tag.code)) {
            case AcDbValueKind::text:
                chain.text(tag.code, tag.value);
                break;
            case AcDbValueKind::real:
                if (const std::optional<double> value = realOf(tag.value)) {
                    chain.real(tag.code, *value);
                }
                break;
            case AcDbValueKind::int16:
            case AcDbValueKind::int32:
            case AcDbValueKind::int64:
            case AcDbValueKind::boolean:
                // Whole numbers are read as reals too, so "3.0" is accepted and gives 3; a
                // fraction is cut off.
                if (const std::optional<double> value = realOf(tag.value)) {
                    chain.integer(tag.code, static_cast<std::int64_t>(*value));
                }
                break;
            default:
                break;  // references to other objects
        }
    }
}

// After three leading nodes each vertex gives four, beginning with its code 10, so a reader can
// start a new vertex at each 10. A triangle makes 3 + 3 * 4 = 15 nodes.
void addPolylineData(const AcDbPolyline& polyline, ChainBuilder& chain) {
    chain.text(100, "AcDbPolyline");
    chain.integer(90, static_cast<std::int64_t>(polyline.numVerts()));
    chain.integer(70, polyline.isClosed() ? 1 : 0);
    for (const AcDbPolyline::Vertex& vertex : polyline.vertices()) {
        chain.point(10, vertex.point.x, vertex.point.y, 0.0);
        chain.real(40, vertex.startWidth);
        chain.real(41, vertex.endWidth);
        chain.real(42, vertex.bulge);
    }
}

// The alignment point is given whatever the two modes are, so a reader must look at 72 and 73 to
// know whether it matters.
void addTextData(const AcDbText& text, ChainBuilder& chain) {
    const AcGePoint3d position = text.position();
    const AcGePoint3d alignment = text.alignmentPoint();
    chain.text(100, "AcDbText");
    chain.point(10, position.x, position.y, position.z);
    chain.real(40, text.height());
    chain.text(1, text.textStringConst());
    chain.real(50, text.rotation());
    chain.integer(72, text.horizontalMode());
    chain.point(11, alignment.x, alignment.y, alignment.z);
    chain.integer(73, text.verticalMode());
}

}  // namespace

resbuf* acdbEntGet(const ads_name entity) {
    fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    if (context == nullptr || entity == nullptr) {
        return nullptr;
    }
    const fennimar::DrawingDatabase& drawing = context->drawing();
    const auto* found = drawing.peekAs<AcDbEntity>(drawing.idFromEntityName(entity));
    if (found == nullptr) {
        return nullptr;
    }
    const auto* polyline = dynamic_cast<const AcDbPolyline*>(found);
    const auto* text = dynamic_cast<const AcDbText*>(found);
    const auto* foreign = dynamic_cast<const fennimar::ForeignEntity*>(found);
    // An entity of another kind is refused before any node is made. The last branches below rely
    // on this: when it is neither polyline nor text, foreign is not null.
    if (polyline == nullptr && text == nullptr && foreign == nullptr) {
        return nullptr;
    }
    ChainBuilder chain;
    chain.name(entity);
    // Tests in the same order as the choice of data below, so the type name and the data that
    // follow agree.
    chain.text(0, polyline != nullptr ? "LWPOLYLINE"
                  : text != nullptr   ? "TEXT"
                                      : foreign->typeName());
    chain.text(5, drawing.handleOf(found->objectId()).text());
    chain.text(8, found->layer());
    // The colour is left out when it follows the layer; a chain without code 62 means just that.
    if (found->colorIndex() != AcDb::kColorByLayer) {
        chain.integer(62, found->colorIndex());
    }
    if (polyline != nullptr) {
        addPolylineData(*polyline, chain);
    } else if (text != nullptr) {
        addTextData(*text, chain);
    } else {
        addForeignData(foreign->tags(), chain);
    }
    // The chain passes to the caller, who has to free it.
    return chain.release();
}
