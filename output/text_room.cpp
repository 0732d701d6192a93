/*
 * Gathers what already occupies the drawing's text block and tests new text boxes against it.
 * ofWorkingDrawing walks the block once, turning texts into boxes and linework into straight
 * pieces; isFree then compares a candidate with both lists through boxesMeet and pieceCrossesBox.
 * The lists are a snapshot: later additions count only when passed to take, which takeFirstFree
 * does for the box it picks. Picking draws nothing, so the caller still has to place the text.
 */
#include "output/text_room.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "host/adscodes.h"
#include "host/adsdef.h"
#include "host/dbobjptr.h"
#include "output/entity_space.h"
#include "records/read_refusals.h"

namespace fennimar {

bool boxesMeet(const AcDbExtents& a, const AcDbExtents& b, double gap) {
    return a.minPoint().x < b.maxPoint().x + gap && b.minPoint().x < a.maxPoint().x + gap &&
           a.minPoint().y < b.maxPoint().y + gap && b.minPoint().y < a.maxPoint().y + gap;
}

bool pieceCrossesBox(const LinePiece& piece, const AcDbExtents& box, double gap) {
    // The piece clipped to the box grown by the gap (Liang and Barsky): it crosses when some of
    // it is left.
    double enter = 0.0;
    // Both are fractions of the way along the piece, 0 at its start and 1 at its end.
    double leave = 1.0;
    // Handles one side of the box: a negative towards means the piece is entering through that
    // side, a positive one that it is leaving. For a piece from (0, 0) to (2, 0) and a grown box
    // from x = 1 to 1.5, the left side gives -1 / -2, so enter is 0.5, and the right side gives
    // 1.5 / 2, so leave is 0.75: the middle part is left.
    const auto clip = [&enter, &leave](double towards, double room) {
        if (towards == 0.0) {
            // Parallel to this side, so there is nothing to divide by: the piece is either inside
            // the side along its whole length or outside it.
            return room >= 0.0;
        }
        const double t = room / towards;
        if (towards < 0.0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
        return enter <= leave;
    };
    const double dx = piece.to.x - piece.from.x;
    const double dy = piece.to.y - piece.from.y;
    return clip(-dx, piece.from.x - (box.minPoint().x - gap)) &&
           clip(dx, box.maxPoint().x + gap - piece.from.x) &&
           clip(-dy, piece.from.y - (box.minPoint().y - gap)) &&
           clip(dy, box.maxPoint().y + gap - piece.from.y);
}

namespace {

constexpr int kClosedFlag = 1;

void takePath(const std::vector<AcGePoint2d>& points, bool closed, TextRoom& room) {
    for (std::size_t k = 1; k < points.size(); ++k) {
        room.take(LinePiece{points[k - 1], points[k]});
    }
    // With two points the closing piece would only retrace the one already taken.
    if (closed && points.size() > 2) {
        room.take(LinePiece{points.back(), points.front()});
    }
}

// The straight pieces of an entity that is not a text: a polyline's from its vertices, another
// line's or polyline's (one our drawing keeps as the tags of its file) from the host's entity
// data.
void takeLinework(const AcDbEntity& entity, AcDbObjectId id, TextRoom& room) {
    if (const auto* polyline = dynamic_cast<const AcDbPolyline*>(&entity)) {
        std::vector<AcGePoint2d> points;
        points.reserve(polyline->vertices().size());
        std::ranges::transform(polyline->vertices(), std::back_inserter(points),
                               [](const AcDbPolyline::Vertex& vertex) { return vertex.point; });
        takePath(points, polyline->isClosed(), room);
        return;
    }
    ads_name name = {0, 0};
    if (acdbGetAdsName(name, id) != Acad::eOk) {
        return;
    }
    const ResbufChain data(acdbEntGet(name));
    std::string_view type;
    std::vector<AcGePoint2d> points;
    bool closed = false;
    // The type in group 0 has to be read before the groups whose meaning depends on it: 11 counts
    // as an end point only for a line, and 70 as closing flags only for a lightweight polyline.
    for (const resbuf* node = data.get(); node != nullptr; node = node->rbnext) {
        if (node->restype == 0) {
            type = node->resval.rstring;
        } else if (node->restype == 10 || (node->restype == 11 && type == "LINE")) {
            points.emplace_back(node->resval.rpoint[0], node->resval.rpoint[1]);
        } else if (node->restype == 70 && type == "LWPOLYLINE") {
            closed = (node->resval.rint & kClosedFlag) != 0;
        }
    }
    // Group 10 was collected for every kind of entity, so points such as a circle's centre are
    // dropped here.
    if ((type == "LINE" && points.size() == 2) || type == "LWPOLYLINE") {
        takePath(points, closed, room);
    }
}

}  // namespace

std::optional<TextRoom> TextRoom::ofWorkingDrawing(std::span<const AcDbObjectId> leaving) {
    TextRoom room;
    AcDbDatabase* const database = workingDatabase();
    if (database == nullptr) {
        // Without a drawing nothing stands in the way, so the room is empty rather than refused.
        return room;
    }
    AcDbBlockTable* table = nullptr;
    if (database->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
        return std::nullopt;
    }
    AcDbBlockTableRecord* opened = nullptr;
    const char* const spaceName = textSpaceName();
    const Acad::ErrorStatus found = table->getAt(spaceName, opened, AcDb::kForRead);
    // Closed before the result is checked, so that the table does not stay open on either path.
    table->close();
    if (found != Acad::eOk) {
        return std::nullopt;
    }
    AcDbObjectPointer<AcDbBlockTableRecord> space;
    space.acquire(opened);
    for (const AcDbObjectId id : space->entityIds()) {
        if (std::ranges::find(leaving, id) != leaving.end()) {
            continue;
        }
        const AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (!entity) {
            // A partly read room would report occupied places as free, so one refusal gives up the
            // whole room.
            if (isHostRefusal(entity.openStatus())) {
                return std::nullopt;
            }
            continue;  // erased
        }
        AcDbExtents box;
        if (dynamic_cast<const AcDbText*>(entity.object()) == nullptr) {
            takeLinework(*entity.object(), id, room);
        } else if (entity->getGeomExtents(box) == Acad::eOk) {
            room.take(box);
        }
    }
    return room;
}

bool TextRoom::isFree(const AcDbExtents& box) const {
    return std::ranges::none_of(
               taken_, [&box](const AcDbExtents& taken) { return boxesMeet(box, taken); }) &&
           std::ranges::none_of(
               pieces_, [&box](const LinePiece& piece) { return pieceCrossesBox(piece, box); });
}

std::optional<PlacedText> TextRoom::takeFirstFree(std::span<const PlacedText> candidates) {
    for (const PlacedText& candidate : candidates) {
        // A candidate the host cannot measure is passed over like an occupied one. The order of
        // the candidates is the order of preference.
        const std::optional<AcDbExtents> box = placedTextExtents(candidate);
        if (box && isFree(*box)) {
            take(*box);
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace fennimar
