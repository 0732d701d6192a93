#include "editor/entity_pick.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "drawing/drawing_database.h"
#include "drawing/entity_geometry.h"

namespace fennimar {
namespace {

constexpr double kNoGeometry = -1.0;

// The box distance to the chain of `count` points that pointAt(i) gives, closed or not.
template <class PointAt>
double boxDistanceAlong(const AcGePoint2d& point, std::size_t count, bool closed, PointAt pointAt) {
    if (count == 0) {
        return kNoGeometry;
    }
    double best = boxDistanceToBox(point, pointAt(0), pointAt(0));
    for (std::size_t i = 1; i < count; ++i) {
        best = std::min(best, boxDistanceToSegment(point, pointAt(i - 1), pointAt(i)));
    }
    if (closed && count > 1) {
        best = std::min(best, boxDistanceToSegment(point, pointAt(count - 1), pointAt(0)));
    }
    return best;
}

}  // namespace

double boxDistanceToSegment(const AcGePoint2d& point, const AcGePoint2d& start,
                            const AcGePoint2d& end) {
    // Along the segment, start + t (end - start), the box distance is max(|fx(t)|, |fy(t)|) with
    // fx and fy linear in t: a convex, piecewise linear function whose least value lies at an end
    // of [0, 1] or where |fx| or |fy| bends (fx = 0, fy = 0) or where they cross (fx = +-fy).
    const double ax = start.x - point.x;
    const double ay = start.y - point.y;
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const auto distanceAt = [&](double t) {
        return std::max(std::fabs(ax + t * dx), std::fabs(ay + t * dy));
    };
    double best = std::min(distanceAt(0.0), distanceAt(1.0));
    const auto consider = [&](double numerator, double denominator) {
        if (denominator != 0.0) {
            const double t = numerator / denominator;
            if (t > 0.0 && t < 1.0) {
                best = std::min(best, distanceAt(t));
            }
        }
    };
    consider(-ax, dx);            // fx = 0
    consider(-ay, dy);            // fy = 0
    consider(ay - ax, dx - dy);   // fx = fy
    consider(-ay - ax, dx + dy);  // fx = -fy
    return best;
}

double boxDistanceToChain(const AcGePoint2d& point, std::span<const AcGePoint2d> chain) {
    return boxDistanceAlong(point, chain.size(), false, [&](std::size_t i) { return chain[i]; });
}

double boxDistanceToBox(const AcGePoint2d& point, const AcGePoint2d& minimum,
                        const AcGePoint2d& maximum) {
    const double outsideX = std::max({minimum.x - point.x, point.x - maximum.x, 0.0});
    const double outsideY = std::max({minimum.y - point.y, point.y - maximum.y, 0.0});
    return std::max(outsideX, outsideY);
}

double boxDistanceToQuadrilateral(const AcGePoint2d& point,
                                  const std::array<AcGePoint2d, 4>& corners) {
    // Inside when the point lies on the same side of all four edges. A box of no area (a text of
    // height 0 shrinks to its point) has no inside: every point lies "on" its edges.
    int left = 0;
    int right = 0;
    double best = std::numeric_limits<double>::infinity();
    double twiceArea = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const AcGePoint2d& from = corners.at(i);
        const AcGePoint2d& to = corners.at((i + 1) % corners.size());
        const double cross =
            (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
        left += cross >= 0.0 ? 1 : 0;
        right += cross <= 0.0 ? 1 : 0;
        twiceArea += from.x * to.y - to.x * from.y;
        best = std::min(best, boxDistanceToSegment(point, from, to));
    }
    return twiceArea != 0.0 && (left == 4 || right == 4) ? 0.0 : best;
}

double boxDistanceToShape(const AcGePoint2d& point, const PrimitiveShape& shape) {
    if (const auto* path = std::get_if<PrimitivePath>(&shape)) {
        const bool straight = std::all_of(path->vertices.begin(), path->vertices.end(),
                                          [](const PathVertex& v) { return v.bulge == 0.0; });
        if (!straight) {
            return boxDistanceToChain(point, pathPoints(*path));
        }
        // A cable's path as it stands, without a chain of points made from it.
        return boxDistanceAlong(point, path->vertices.size(), path->closed,
                                [&](std::size_t i) { return path->vertices[i].point; });
    }
    if (const auto* curve = std::get_if<PrimitiveCurve>(&shape)) {
        return boxDistanceToChain(point, curvePoints(*curve));
    }
    if (const auto* dot = std::get_if<PrimitivePoint>(&shape)) {
        return boxDistanceToBox(point, dot->position, dot->position);
    }
    return boxDistanceToQuadrilateral(point, std::get<PrimitiveText>(shape).corners());
}

double boxDistanceToPrimitives(const AcGePoint2d& point, std::span<const Primitive> primitives) {
    double best = kNoGeometry;
    for (const Primitive& primitive : primitives) {
        const double distance = boxDistanceToShape(point, primitive.shape);
        // Not a number (a figure of points that are not) counts as no geometry.
        if (distance >= 0.0 && (best < 0.0 || distance < best)) {
            best = distance;
        }
    }
    return best;
}

AcDbObjectId pickEntity(const DrawingDatabase& drawing, const AcGePoint2d& point,
                        double pickBoxHalfSize) {
    const EntityGeometry geometry(drawing);
    AcDbObjectId best;
    double bestDistance = 0.0;
    // In creation order, so that a later entity at the same distance takes the place.
    for (const AcDbObjectId id : drawing.objectsInCreationOrder()) {
        const auto* entity = drawing.peekAs<AcDbEntity>(id);
        if (entity == nullptr || entity->isErased() || entity->ownerId().isNull() ||
            (entity->ownerId() != drawing.modelSpaceId() &&
             entity->ownerId() != drawing.paperSpaceId())) {
            continue;
        }
        const double distance = boxDistanceToPrimitives(point, geometry.primitives(*entity));
        if (distance < 0.0 || distance > pickBoxHalfSize) {
            continue;
        }
        if (best.isNull() || distance <= bestDistance) {
            best = id;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace fennimar
