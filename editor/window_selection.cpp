/*
 * Picks drawing entities with a rectangular window by testing their flat outlines against the box.
 * windowEntities orders the two corners into a box, walks the objects in creation order and hands
 * the primitives of each live model or paper space entity to selects. There each primitive becomes
 * a chain of points: a crossing window needs one chain to meet the box, a plain window needs every
 * point inside it. Nothing is kept between calls.
 */
#include "editor/window_selection.h"

#include <algorithm>
#include <array>
#include <variant>

#include "drawing/drawing_database.h"
#include "drawing/entity_geometry.h"

namespace fennimar {
namespace {

struct Window {
    AcGePoint2d minimum;
    AcGePoint2d maximum;

    [[nodiscard]] bool holds(const AcGePoint2d& point) const {
        return point.x >= minimum.x && point.x <= maximum.x && point.y >= minimum.y &&
               point.y <= maximum.y;
    }

    // Whether the segment meets the window (Liang and Barsky's clipping of a line by a box).
    [[nodiscard]] bool meets(const AcGePoint2d& from, const AcGePoint2d& to) const {
        // The part of the segment inside the edges tested so far, as fractions of the way from
        // `from` to `to`. For a box from (0, 0) to (10, 10) and a segment from (-5, 5) to (5, 5),
        // the left edge raises enter to 0.5, the right edge gives 1.5 and leaves leave at 1, and
        // the segment meets the box.
        double enter = 0.0;
        double leave = 1.0;
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        const std::array<std::pair<double, double>, 4> edges{{{-dx, from.x - minimum.x},
                                                              {dx, maximum.x - from.x},
                                                              {-dy, from.y - minimum.y},
                                                              {dy, maximum.y - from.y}}};
        for (const auto& [toward, room] : edges) {
            // Parallel to this edge, so there is no crossing to divide for: the segment lies
            // wholly on one side. A zero-length segment takes this branch at all four edges and is
            // tested as a point.
            if (toward == 0.0) {
                if (room < 0.0) {
                    return false;
                }
                continue;
            }
            const double at = room / toward;
            if (toward < 0.0) {
                enter = std::max(enter, at);
            } else {
                leave = std::min(leave, at);
            }
            // Equality passes, so touching an edge or a corner counts as meeting.
            if (enter > leave) {
                return false;
            }
        }
        return true;
    }
};

// A primitive as chains of points: the outline that the window tests.
struct Outline {
    std::vector<AcGePoint2d> points;
    bool closed = false;
};

Outline outlineOf(const PrimitiveShape& shape) {
    if (const auto* path = std::get_if<PrimitivePath>(&shape)) {
        return {pathPoints(*path), path->closed};
    }
    if (const auto* curve = std::get_if<PrimitiveCurve>(&shape)) {
        return {curvePoints(*curve), false};
    }
    if (const auto* dot = std::get_if<PrimitivePoint>(&shape)) {
        return {{dot->position}, false};
    }
    const std::array<AcGePoint2d, 4> corners = std::get<PrimitiveText>(shape).corners();
    return {{corners.begin(), corners.end()}, true};
}

bool crosses(const Window& window, const Outline& outline) {
    const std::vector<AcGePoint2d>& points = outline.points;
    if (points.size() == 1) {
        return window.holds(points.front());
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (window.meets(points[i], points[i + 1])) {
            return true;
        }
    }
    // With two points the closing chord would repeat the segment already tested.
    return outline.closed && points.size() > 2 && window.meets(points.back(), points.front());
}

bool selects(const Window& window, const std::vector<Primitive>& primitives, bool crossing) {
    bool any = false;
    for (const Primitive& primitive : primitives) {
        const Outline outline = outlineOf(primitive.shape);
        if (outline.points.empty()) {
            continue;
        }
        any = true;
        if (crossing && crosses(window, outline)) {
            return true;
        }
        // The box is convex, so chords between points inside it stay inside too.
        if (!crossing &&
            !std::all_of(outline.points.begin(), outline.points.end(),
                         [&window](const AcGePoint2d& p) { return window.holds(p); })) {
            return false;
        }
    }
    // A crossing window that gets here met no outline; a plain one found no point outside, which
    // counts only if there were points.
    return any && !crossing;
}

}  // namespace

std::vector<AcDbObjectId> windowEntities(const DrawingDatabase& drawing, const AcGePoint2d& corner,
                                         const AcGePoint2d& oppositeCorner, bool crossing) {
    const Window window{
        {std::min(corner.x, oppositeCorner.x), std::min(corner.y, oppositeCorner.y)},
        {std::max(corner.x, oppositeCorner.x), std::max(corner.y, oppositeCorner.y)}};
    const EntityGeometry geometry(drawing);
    std::vector<AcDbObjectId> selected;
    for (const AcDbObjectId id : drawing.objectsInCreationOrder()) {
        const auto* entity = drawing.peekAs<AcDbEntity>(id);
        if (entity == nullptr || entity->isErased() || entity->ownerId().isNull() ||
            (entity->ownerId() != drawing.modelSpaceId() &&
             entity->ownerId() != drawing.paperSpaceId())) {
            continue;
        }
        if (selects(window, geometry.primitives(*entity), crossing)) {
            selected.push_back(id);
        }
    }
    return selected;
}

}  // namespace fennimar
