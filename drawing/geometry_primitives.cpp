/*
 * Maps shapes through affine maps, breaks arcs into chords and measures extents. mapShape sends
 * paths and texts to helpers of their own and moves a curve or point by its defining points alone.
 * pathPoints and PlaneExtents test a bulge with isArcSegment before bulgeArc turns it into a
 * curve, which curvePoints or the curve branch of include then works on. The only state kept
 * between calls is the box a PlaneExtents grows.
 */
#include "drawing/geometry_primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fennimar {
namespace {

constexpr double kWholeTurn = 2.0 * std::numbers::pi;

double cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

bool isFinite(const AcGePoint2d& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// The direction of the segment's arc at its ends, its centre and radius.
struct SegmentArc {
    AcGePoint2d centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;  // positive: counter-clockwise
};

// Needs two points apart and a bulge other than 0, or the chord or the sine below would be a zero
// divisor. From (0, 0) to (2, 0) with bulge 1 the sweep is pi, the radius 2 / (2 sin(pi / 2)) = 1
// and the centre (1, 0).
SegmentArc segmentArc(const AcGePoint2d& from, const AcGePoint2d& to, double bulge) {
    const double chord = from.distanceTo(to);
    SegmentArc arc;
    arc.sweep = 4.0 * std::atan(bulge);
    arc.radius = chord / (2.0 * std::sin(std::fabs(arc.sweep) / 2.0));
    // The centre lies off the chord's middle, on its left for a positive bulge.
    const double apothem = arc.radius * std::cos(arc.sweep / 2.0) * (arc.sweep > 0.0 ? 1.0 : -1.0);
    // The chord's direction turned a quarter to the left, at unit length. For a bulge beyond 1 the
    // sweep passes pi, the cosine turns negative and the centre crosses to the chord's other side.
    const double leftX = -(to.y - from.y) / chord;
    const double leftY = (to.x - from.x) / chord;
    arc.centre = {(from.x + to.x) / 2.0 + leftX * apothem, (from.y + to.y) / 2.0 + leftY * apothem};
    arc.startAngle = std::atan2(from.y - arc.centre.y, from.x - arc.centre.x);
    return arc;
}

PrimitivePath mapPath(const AffineMap& map, const PrimitivePath& path) {
    PrimitivePath mapped{{}, path.closed};
    if (map.isConformal()) {
        // A mirror reverses the sense of an arc, so the bulge changes sign; its size depends only
        // on the sweep and stays.
        const double turn = map.determinant() < 0.0 ? -1.0 : 1.0;
        for (const PathVertex& vertex : path.vertices) {
            mapped.vertices.push_back({map.apply(vertex.point), vertex.bulge * turn});
        }
        return mapped;
    }
    // Arcs do not stay circular: they go over as their chords.
    const std::vector<AcGePoint2d> points = pathPoints(path);
    // pathPoints ends a closed path on its first point again; the repeat is dropped because the
    // closed flag already supplies that segment.
    const std::size_t count = path.closed && points.size() > 1 ? points.size() - 1 : points.size();
    for (std::size_t i = 0; i < count; ++i) {
        mapped.vertices.push_back({map.apply(points[i]), 0.0});
    }
    return mapped;
}

// Sends two unit vectors, along the baseline and up from it, through the linear part of the map.
// The result is still a rectangle, so a shear is not kept.
PrimitiveText mapText(const AffineMap& map, const PrimitiveText& text) {
    const double c = std::cos(text.rotation);
    const double s = std::sin(text.rotation);
    const double alongX = map.xx * c + map.xy * s;
    const double alongY = map.yx * c + map.yy * s;
    const double upX = -map.xx * s + map.xy * c;
    const double upY = -map.yx * s + map.yy * c;
    const double stretch = std::hypot(alongX, alongY);
    PrimitiveText mapped = text;
    mapped.baselineStart = map.apply(text.baselineStart);
    // The baseline collapses to a point, and the height below would divide by zero.
    if (stretch == 0.0) {
        mapped.length = 0.0;
        mapped.height = 0.0;
        std::fill(mapped.starts.begin(), mapped.starts.end(), 0.0);
        return mapped;
    }
    const double turn = cross(alongX, alongY, upX, upY);
    mapped.length = text.length * stretch;
    // Area over base gives the height square to the new baseline. Scaling an unturned text by 2
    // and 3 makes turn 6 and stretch 2, so the height grows by 6 / 2 = 3.
    mapped.height = text.height * std::fabs(turn) / stretch;
    std::transform(mapped.starts.begin(), mapped.starts.end(), mapped.starts.begin(),
                   [stretch](double start) { return start * stretch; });
    mapped.rotation = std::atan2(alongY, alongX);
    // With x scaled by -1, an unturned text of length 4 at (5, 0) first lands at (-5, 0), then
    // moves by -4 to start at (-9, 0) with rotation 0. The unmapped length serves here because the
    // along vector already carries the stretch.
    if (turn < 0.0) {
        // Mirrored: the text keeps reading forwards, from the other end of its baseline, so that
        // its box covers the mirrored box.
        mapped.baselineStart = {mapped.baselineStart.x + alongX * text.length,
                                mapped.baselineStart.y + alongY * text.length};
        mapped.rotation = std::atan2(-alongY, -alongX);
    }
    return mapped;
}

}  // namespace

// The three points weigh 1 - c - s, c and s, which add up to 1; this is why mapping the points
// maps the whole curve.
AcGePoint2d PrimitiveCurve::pointAt(double t) const {
    const double c = std::cos(t);
    const double s = std::sin(t);
    return {centre.x + (atZero.x - centre.x) * c + (atQuarter.x - centre.x) * s,
            centre.y + (atZero.y - centre.y) * c + (atQuarter.y - centre.y) * s};
}

bool PrimitiveCurve::isWhole() const {
    return end - start >= kWholeTurn;
}

std::array<AcGePoint2d, 4> PrimitiveText::corners() const {
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    const auto at = [&](double along, double up) {
        return AcGePoint2d(baselineStart.x + along * c - up * s,
                           baselineStart.y + along * s + up * c);
    };
    return {at(0.0, 0.0), at(length, 0.0), at(length, height), at(0.0, height)};
}

AffineMap AffineMap::translation(double x, double y) {
    return {1.0, 0.0, 0.0, 1.0, x, y};
}

AffineMap AffineMap::rotation(double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {c, -s, s, c, 0.0, 0.0};
}

AffineMap AffineMap::scaling(double x, double y) {
    return {x, 0.0, 0.0, y, 0.0, 0.0};
}

AcGePoint2d AffineMap::apply(const AcGePoint2d& point) const {
    return {xx * point.x + xy * point.y + dx, yx * point.x + yy * point.y + dy};
}

AffineMap AffineMap::after(const AffineMap& first) const {
    return {xx * first.xx + xy * first.yx,      xx * first.xy + xy * first.yy,
            yx * first.xx + yy * first.yx,      yx * first.xy + yy * first.yy,
            xx * first.dx + xy * first.dy + dx, yx * first.dx + yy * first.dy + dy};
}

bool AffineMap::isConformal() const {
    const double size = std::max({std::fabs(xx), std::fabs(xy), std::fabs(yx), std::fabs(yy)});
    const double tolerance = 1e-9 * size;
    // A rotation with uniform scale has the coefficients (a, -b, b, a), its mirrored counterpart
    // (a, b, b, -a). Scaling by 2 and 1 fits neither.
    const bool turning = std::fabs(xx - yy) <= tolerance && std::fabs(xy + yx) <= tolerance;
    const bool mirroring = std::fabs(xx + yy) <= tolerance && std::fabs(xy - yx) <= tolerance;
    return turning || mirroring;
}

PrimitiveShape mapShape(const AffineMap& map, const PrimitiveShape& shape) {
    if (const auto* path = std::get_if<PrimitivePath>(&shape)) {
        return mapPath(map, *path);
    }
    if (const auto* curve = std::get_if<PrimitiveCurve>(&shape)) {
        // The parameter range stays even under a mirror: the moved atQuarter carries the change of
        // direction.
        return PrimitiveCurve{map.apply(curve->centre), map.apply(curve->atZero),
                              map.apply(curve->atQuarter), curve->start, curve->end};
    }
    if (const auto* point = std::get_if<PrimitivePoint>(&shape)) {
        return PrimitivePoint{map.apply(point->position)};
    }
    return mapText(map, std::get<PrimitiveText>(shape));
}

bool isArcSegment(const AcGePoint2d& from, const AcGePoint2d& to, double bulge) {
    return bulge != 0.0 && std::isfinite(bulge) && from.distanceTo(to) > 0.0;
}

PrimitiveCurve bulgeArc(const AcGePoint2d& from, const AcGePoint2d& to, double bulge) {
    const SegmentArc arc = segmentArc(from, to, bulge);
    const AcGePoint2d& c = arc.centre;
    const double r = arc.radius;
    if (arc.sweep > 0.0) {
        return {c, {c.x + r, c.y}, {c.x, c.y + r}, arc.startAngle, arc.startAngle + arc.sweep};
    }
    // Clockwise: the parameter runs against the angle.
    return {c, {c.x + r, c.y}, {c.x, c.y - r}, -arc.startAngle, -arc.startAngle - arc.sweep};
}

std::vector<AcGePoint2d> curvePoints(const PrimitiveCurve& curve) {
    const double span = std::min(curve.end - curve.start, kWholeTurn);
    // An empty, reversed or NaN span gives the start point alone.
    if (!(span > 0.0)) {
        return {curve.pointAt(curve.start)};
    }
    // Rounded up so that no step exceeds kChordAngle: 12 degrees make 3 pieces of 4 degrees, hence
    // 4 points with both ends.
    const int pieces = std::max(1, static_cast<int>(std::ceil(span / kChordAngle)));
    std::vector<AcGePoint2d> points;
    points.reserve(static_cast<std::size_t>(pieces) + 1);
    for (int piece = 0; piece <= pieces; ++piece) {
        points.push_back(curve.pointAt(curve.start + span * piece / pieces));
    }
    return points;
}

std::vector<AcGePoint2d> pathPoints(const PrimitivePath& path) {
    std::vector<AcGePoint2d> points;
    const std::vector<PathVertex>& vertices = path.vertices;
    if (vertices.empty()) {
        return points;
    }
    // An open path has one segment fewer than vertices, so its last vertex's bulge goes unused; a
    // closed one uses it for the segment back to the first.
    const std::size_t segments = path.closed ? vertices.size() : vertices.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const PathVertex& from = vertices[i];
        const AcGePoint2d& to = vertices[(i + 1) % vertices.size()].point;
        if (isArcSegment(from.point, to, from.bulge)) {
            const std::vector<AcGePoint2d> arc = curvePoints(bulgeArc(from.point, to, from.bulge));
            // The arc's own ends are the vertices, exactly.
            points.push_back(from.point);
            points.insert(points.end(), arc.begin() + 1, arc.end() - 1);
        } else {
            points.push_back(from.point);
        }
    }
    // Each segment added its start but not its end, so the final point is still due.
    points.push_back(path.closed ? vertices.front().point : vertices.back().point);
    return points;
}

void PlaneExtents::include(const AcGePoint2d& point) {
    if (!isFinite(point)) {
        return;
    }
    // The first point sets all four bounds; comparing with their initial zeros would stretch the
    // box to the origin.
    if (empty) {
        minX = maxX = point.x;
        minY = maxY = point.y;
        empty = false;
        return;
    }
    minX = std::min(minX, point.x);
    minY = std::min(minY, point.y);
    maxX = std::max(maxX, point.x);
    maxY = std::max(maxY, point.y);
}

void PlaneExtents::include(const PrimitiveShape& shape) {
    if (const auto* path = std::get_if<PrimitivePath>(&shape)) {
        for (std::size_t i = 0; i < path->vertices.size(); ++i) {
            const PathVertex& from = path->vertices[i];
            include(from.point);
            const bool last = i + 1 == path->vertices.size();
            if (last && !path->closed) {
                break;
            }
            const AcGePoint2d& to = path->vertices[last ? 0 : i + 1].point;
            if (isArcSegment(from.point, to, from.bulge)) {
                include(PrimitiveShape{bulgeArc(from.point, to, from.bulge)});
            }
        }
    } else if (const auto* curve = std::get_if<PrimitiveCurve>(&shape)) {
        const double end = std::min(curve->end, curve->start + kWholeTurn);
        include(curve->pointAt(curve->start));
        include(curve->pointAt(end));
        // x (and y) is extreme where its derivative vanishes: at t0 and t0 + pi.
        const double axes[2][2] = {
            {curve->atZero.x - curve->centre.x, curve->atQuarter.x - curve->centre.x},
            {curve->atZero.y - curve->centre.y, curve->atQuarter.y - curve->centre.y}};
        for (const auto& axis : axes) {
            const double t0 = std::atan2(axis[1], axis[0]);
            // The first candidate at or after start. On a unit circle from pi / 4 to 3 pi / 4, y
            // has t0 = pi / 2 and first = 0, which adds the top point; x has t0 = 0 and first = 1,
            // and pi lies past the end.
            const double first = std::ceil((curve->start - t0) / std::numbers::pi);
            // A range of one turn, both ends counted, holds at most three angles pi apart.
            for (double k = first; t0 + k * std::numbers::pi <= end && k < first + 3.0; ++k) {
                include(curve->pointAt(t0 + k * std::numbers::pi));
            }
        }
    } else if (const auto* point = std::get_if<PrimitivePoint>(&shape)) {
        include(point->position);
    } else {
        for (const AcGePoint2d& corner : std::get<PrimitiveText>(shape).corners()) {
            include(corner);
        }
    }
}

}  // namespace fennimar
