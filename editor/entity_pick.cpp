#include "editor/entity_pick.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "drawing/drawing_database.h"
#include "drawing/text_extents.h"

namespace fennimar {
namespace {

constexpr double kNoGeometry = -1.0;
constexpr double kChordAngle = std::numbers::pi / 36.0;  // 5 degrees

// The points of one polyline segment: its two ends, with the chords of an arc between them.
void appendSegmentPoints(const AcGePoint2d& start, const AcGePoint2d& end, double bulge,
                         std::vector<AcGePoint2d>& points) {
    points.push_back(start);
    const double chord = start.distanceTo(end);
    if (bulge == 0.0 || chord == 0.0) {
        return;
    }
    // The arc turns through 4 atan(bulge); positive bulges turn counter-clockwise.
    const double sweep = 4.0 * std::atan(bulge);
    const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
    const double midX = (start.x + end.x) / 2.0;
    const double midY = (start.y + end.y) / 2.0;
    // Distance from the chord's middle to the centre, on the left for a positive bulge.
    const double apothem = radius * std::cos(sweep / 2.0) * (sweep > 0.0 ? 1.0 : -1.0);
    const double leftX = -(end.y - start.y) / chord;
    const double leftY = (end.x - start.x) / chord;
    const AcGePoint2d centre(midX + leftX * apothem, midY + leftY * apothem);
    const double startAngle = std::atan2(start.y - centre.y, start.x - centre.x);
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kChordAngle)));
    for (int piece = 1; piece < pieces; ++piece) {
        const double angle = startAngle + sweep * piece / pieces;
        points.emplace_back(centre.x + radius * std::cos(angle),
                            centre.y + radius * std::sin(angle));
    }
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

double boxDistanceToPolyline(const AcGePoint2d& point,
                             std::span<const AcDbPolyline::Vertex> vertices, bool closed) {
    if (vertices.empty()) {
        return kNoGeometry;
    }
    std::vector<AcGePoint2d> points;
    const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const AcDbPolyline::Vertex& from = vertices[i];
        const AcDbPolyline::Vertex& to = vertices[(i + 1) % vertices.size()];
        appendSegmentPoints(from.point, to.point, from.bulge, points);
    }
    points.push_back(closed ? vertices.front().point : vertices.back().point);
    double best = boxDistanceToBox(point, points.front(), points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        best = std::min(best, boxDistanceToSegment(point, points[i - 1], points[i]));
    }
    return best;
}

double boxDistanceToBox(const AcGePoint2d& point, const AcGePoint2d& minimum,
                        const AcGePoint2d& maximum) {
    const double outsideX = std::max({minimum.x - point.x, point.x - maximum.x, 0.0});
    const double outsideY = std::max({minimum.y - point.y, point.y - maximum.y, 0.0});
    return std::max(outsideX, outsideY);
}

double boxDistanceToQuadrilateral(const AcGePoint2d& point,
                                  const std::array<AcGePoint2d, 4>& corners) {
    // Inside when the point lies on the same side of all four edges.
    int left = 0;
    int right = 0;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const AcGePoint2d& from = corners.at(i);
        const AcGePoint2d& to = corners.at((i + 1) % corners.size());
        const double cross =
            (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
        left += cross >= 0.0 ? 1 : 0;
        right += cross <= 0.0 ? 1 : 0;
        best = std::min(best, boxDistanceToSegment(point, from, to));
    }
    return left == 4 || right == 4 ? 0.0 : best;
}

double boxDistanceToEntity(const AcGePoint2d& point, const AcDbEntity& entity) {
    if (const auto* polyline = dynamic_cast<const AcDbPolyline*>(&entity)) {
        return boxDistanceToPolyline(point, polyline->vertices(), polyline->isClosed());
    }
    if (const auto* text = dynamic_cast<const AcDbText*>(&entity)) {
        const std::array<AcGePoint3d, 4> corners = layOutText(*text).corners();
        return boxDistanceToQuadrilateral(point, {corners[0].convert2d(), corners[1].convert2d(),
                                                  corners[2].convert2d(), corners[3].convert2d()});
    }
    AcDbExtents extents;
    if (entity.getGeomExtents(extents) != Acad::eOk) {
        return kNoGeometry;
    }
    return boxDistanceToBox(point, extents.minPoint().convert2d(), extents.maxPoint().convert2d());
}

AcDbObjectId pickEntity(const DrawingDatabase& drawing, const AcGePoint2d& point,
                        double pickBoxHalfSize) {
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
        const double distance = boxDistanceToEntity(point, *entity);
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
