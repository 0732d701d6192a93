/*
 * Turns the raw tags of a foreign entity into drawable primitives and snap points.
 * foreignEntityShapes picks a reader by the type name; the reader takes its values by group code
 * and gives an empty result when a required one is missing or unusable. Circles, arcs, lightweight
 * polylines, solids and traces are built in the entity's own plane and then pass through inPlane,
 * while lines, points, ellipses and 3D faces are read as drawing coordinates already. Texts go
 * through foreignText, which applies the plane itself. No state is kept between calls.
 */
#include "drawing/foreign_entity_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "drawing/raw_tag_values.h"
#include "drawing/text_extents.h"

namespace fennimar {
namespace {

constexpr double kWholeTurn = 2.0 * std::numbers::pi;

double radiansOf(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// A missing tag takes the fallback, so an empty result normally means the tag held an infinity or
// a NaN. Passing a NaN as the fallback makes the tag required, as foreignText does for the height.
std::optional<double> finiteTag(const RawTags& tags, int code, double otherwise) {
    const double value = realTagOr(tags, code, otherwise);
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// An angle within [0, 2 pi).
double withinATurn(double angle) {
    // fmod keeps the sign of the angle: -90 degrees stays -pi/2 here and needs the whole turn
    // added to become 3 pi/2.
    const double turn = std::fmod(angle, kWholeTurn);
    return turn < 0.0 ? turn + kWholeTurn : turn;
}

// The start and end of an arc going counter-clockwise: the start within a turn, the end more
// than nothing and at most a whole turn past it (equal angles make a whole one).
std::pair<double, double> arcAngles(double start, double end) {
    const double from = withinATurn(start);
    // From 350 to 10 degrees the difference is -340, which becomes 20, so the arc ends at 370 and
    // the end stays greater than the start. From 0 to 360 the difference becomes 0 and counts as a
    // whole turn.
    const double turn = withinATurn(end - from);
    return {from, from + (turn > 0.0 ? turn : kWholeTurn)};
}

EntityShapes lineShapes(const RawTags& tags) {
    const auto from = tagPoint(tags, 10);
    const auto to = tagPoint(tags, 11);
    if (!from || !to) {
        return {};
    }
    return {{PrimitivePath{{{*from}, {*to}}, false}},
            {{*from, SnapKind::end}, {*to, SnapKind::end}}};
}

EntityShapes pointShapes(const RawTags& tags) {
    const auto at = tagPoint(tags, 10);
    if (!at) {
        return {};
    }
    return {{PrimitivePoint{*at}}, {{*at, SnapKind::point}}};
}

// A circle (whole) or an arc of its own plane.
EntityShapes circleShapes(const RawTags& tags, bool whole) {
    const auto centre = tagPoint(tags, 10);
    const auto radius = finiteTag(tags, 40, 0.0);
    const auto startDegrees = finiteTag(tags, 50, 0.0);
    const auto endDegrees = finiteTag(tags, 51, 360.0);
    // A missing radius reads as 0 and is refused here. The angles must be finite even for a
    // circle, which does not use them.
    if (!centre || !radius || !(*radius > 0.0) || !startDegrees || !endDegrees) {
        return {};
    }
    const auto [start, end] = whole ? std::pair(0.0, kWholeTurn)
                                    : arcAngles(radiansOf(*startDegrees), radiansOf(*endDegrees));
    const AcGePoint2d& c = *centre;
    // The two points lie one radius to the right of and above the centre, so the curve's parameter
    // is the plain counter-clockwise angle of the entity's plane. A mirror applied later moves
    // these points and leaves start and end valid.
    const PrimitiveCurve curve{c, {c.x + *radius, c.y}, {c.x, c.y + *radius}, start, end};
    EntityShapes shapes{{curve}, {}};
    // This goes by the entity's type and not by its sweep: an ARC of a whole turn still gets both
    // its end points.
    if (!whole) {
        shapes.snapPoints = {{curve.pointAt(start), SnapKind::end},
                             {curve.pointAt(end), SnapKind::end}};
    }
    return shapes;
}

EntityShapes ellipseShapes(const RawTags& tags) {
    const auto centre = tagPoint(tags, 10);
    const auto major = tagPoint(tags, 11);  // from the centre
    const auto ratio = finiteTag(tags, 40, 1.0);
    const auto start = finiteTag(tags, 41, 0.0);
    const auto end = finiteTag(tags, 42, kWholeTurn);
    const auto extrusion = finiteTag(tags, 230, 1.0);
    if (!centre || !major || !ratio || !(*ratio > 0.0) || !start || !end || !extrusion) {
        return {};
    }
    // The minor axis turns a quarter from the major one about the extrusion.
    const double turn = *extrusion < 0.0 ? -1.0 : 1.0;
    const AcGePoint2d& c = *centre;
    // Groups 41 and 42 are already in radians, so they skip the conversion an arc's angles need.
    const auto [from, to] = arcAngles(*start, *end);
    // With a major axis of (4, 0) and a ratio of 0.5, the quarter point lies at (0, 2) from the
    // centre for an upward extrusion and at (0, -2) for a downward one, which makes the curve run
    // clockwise in the drawing.
    const PrimitiveCurve curve{c,
                               {c.x + major->x, c.y + major->y},
                               {c.x - turn * *ratio * major->y, c.y + turn * *ratio * major->x},
                               from,
                               to};
    EntityShapes shapes{{curve}, {}};
    if (!curve.isWhole()) {
        shapes.snapPoints = {{curve.pointAt(curve.start), SnapKind::end},
                             {curve.pointAt(curve.end), SnapKind::end}};
    }
    return shapes;
}

EntityShapes lightweightPolylineShapes(const RawTags& tags) {
    // Each 10 begins a vertex; its 20 and 42 follow it.
    PrimitivePath path;
    // Only the lowest bit of the flags closes the path: 129 is closed, 128 is open, and so is a
    // polyline without the group.
    path.closed = (integerTag(tags, 70).value_or(0) & 1) != 0;
    std::vector<bool> hasY;
    for (const RawTag& tag : tags) {
        // The codes repeat for each vertex, so this loop walks the tags itself and has to stop at
        // the extended data, where the same codes could not be told from vertices.
        if (tag.code == 1001) {
            break;
        }
        const std::optional<double> value = realOf(tag.value);
        if (tag.code != 10 && tag.code != 20 && tag.code != 42) {
            continue;
        }
        // A 20 or 42 ahead of the first 10 has no vertex to go to, and back() on an empty vector
        // is undefined. One bad value drops the whole polyline instead of drawing it with a wrong
        // corner.
        if (!value || !std::isfinite(*value) || (tag.code != 10 && path.vertices.empty())) {
            return {};
        }
        if (tag.code == 10) {
            // The y of 0 is a placeholder. hasY grows in step with the vertices and tells a y that
            // never came from one that is really 0.
            path.vertices.push_back({{*value, 0.0}, 0.0});
            hasY.push_back(false);
        } else if (tag.code == 20) {
            path.vertices.back().point.y = *value;
            hasY.back() = true;
        } else {
            path.vertices.back().bulge = *value;
        }
    }
    if (path.vertices.empty() || std::find(hasY.begin(), hasY.end(), false) != hasY.end()) {
        return {};
    }
    EntityShapes shapes;
    const std::size_t count = path.vertices.size();
    for (std::size_t i = 0; i < count; ++i) {
        shapes.snapPoints.push_back(
            {path.vertices[i].point, pathVertexKind(i, count, path.closed)});
    }
    // The path is moved from here, so the snap points above have to be taken first.
    shapes.shapes.emplace_back(std::move(path));
    return shapes;
}

// A solid's and a trace's corners go 1, 2, 4, 3 round their outline; a 3D face's 1, 2, 3, 4.
EntityShapes quadrilateralShapes(const RawTags& tags, bool crossed) {
    const auto first = tagPoint(tags, 10);
    const auto second = tagPoint(tags, 11);
    const auto third = tagPoint(tags, 12);
    // A figure of three corners repeats its third as the fourth. If 13 is there but its y in 23 is
    // not, the fourth corner is empty and the figure is refused.
    const auto fourth = realTag(tags, 13) ? tagPoint(tags, 13) : third;
    if (!first || !second || !third || !fourth) {
        return {};
    }
    // For a solid with corners (0, 0), (1, 0), (0, 1), (1, 1) in tag order, joining them as they
    // come would cross the outline; swapping the last two goes round the square.
    const std::vector<AcGePoint2d> corners = crossed
                                                 ? std::vector{*first, *second, *fourth, *third}
                                                 : std::vector{*first, *second, *third, *fourth};
    EntityShapes shapes;
    PrimitivePath outline{{}, true};
    for (const AcGePoint2d& corner : corners) {
        outline.vertices.push_back({corner});
        shapes.snapPoints.push_back({corner, SnapKind::vertex});
    }
    shapes.shapes.emplace_back(std::move(outline));
    return shapes;
}

// Snap points go through the same map as the shapes, or they would come away from the mirrored
// geometry.
EntityShapes inPlane(EntityShapes shapes, const AffineMap& plane) {
    std::transform(shapes.shapes.begin(), shapes.shapes.end(), shapes.shapes.begin(),
                   [&](const PrimitiveShape& shape) { return mapShape(plane, shape); });
    std::transform(shapes.snapPoints.begin(), shapes.snapPoints.end(), shapes.snapPoints.begin(),
                   [&](const SnapPoint& at) {
                       return SnapPoint{plane.apply(at.point), at.kind};
                   });
    return shapes;
}

}  // namespace

std::optional<AcGePoint2d> tagPoint(const RawTags& tags, int xCode) {
    const auto x = realTag(tags, xCode);
    const auto y = realTag(tags, xCode + 10);
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
        return std::nullopt;
    }
    return AcGePoint2d(*x, *y);
}

AffineMap entityPlane(const RawTags& tags) {
    // The plane of an extrusion (0, 0, -1) is the drawing's seen from below: x runs the other way.
    const double x = realTagOr(tags, 210, 0.0);
    const double y = realTagOr(tags, 220, 0.0);
    const double z = realTagOr(tags, 230, 1.0);
    // An extrusion that leans, such as (0.1, 0, -0.99), gets the identity just as an upward one
    // does. A NaN fails these comparisons and ends there too.
    const bool down = z < 0.0 && std::fabs(x) < 1.0 / 64.0 && std::fabs(y) < 1.0 / 64.0;
    return down ? AffineMap::scaling(-1.0, 1.0) : AffineMap{};
}

std::optional<PrimitiveText> foreignText(std::string_view type, const RawTags& tags,
                                         int stringCode) {
    const auto string = textTag(tags, stringCode);
    const auto position = tagPoint(tags, 10);
    const auto height = finiteTag(tags, 40, std::numeric_limits<double>::quiet_NaN());
    const auto rotation = finiteTag(tags, 50, 0.0);
    const auto widthFactor = finiteTag(tags, 41, 1.0);
    if (!string || !position || !height || *height < 0.0 || !rotation || !widthFactor) {
        return std::nullopt;
    }
    const AcGePoint2d alignment = tagPoint(tags, 11).value_or(*position);
    // A text's vertical mode is group 73; an attribute's, whose 73 is its field length, 74.
    const int horizontal = integerTag(tags, 72).value_or(AcDb::kTextLeft);
    const int vertical = integerTag(tags, type == "TEXT" ? 73 : 74).value_or(AcDb::kTextBase);
    // The modes fall back together: one out of range resets both, so a valid horizontal mode is
    // not kept beside an unknown vertical one.
    const bool modesKnown = horizontal >= AcDb::kTextLeft && horizontal <= AcDb::kTextFit &&
                            vertical >= AcDb::kTextBase && vertical <= AcDb::kTextTop;
    TextLayoutInput input{
        *string,
        *height,
        {position->x, position->y, 0.0},
        {alignment.x, alignment.y, 0.0},
        radiansOf(*rotation),
        modesKnown ? static_cast<AcDb::TextHorzMode>(horizontal) : AcDb::kTextLeft,
        modesKnown ? static_cast<AcDb::TextVertMode>(vertical) : AcDb::kTextBase,
        *widthFactor > 0.0 ? *widthFactor : 1.0};
    // The layout is done in the text's own plane and mapped afterwards. The get below throws
    // unless mapShape returns a text for a text.
    const PrimitiveShape text = mapShape(entityPlane(tags), textPrimitive(input));
    return std::get<PrimitiveText>(text);
}

// A vertex without a bulge begins a straight segment. The point is not mapped here, so the caller
// has to apply the polyline's plane.
std::optional<PathVertex> polylineVertex(const RawTags& tags) {
    const auto point = tagPoint(tags, 10);
    const auto bulge = finiteTag(tags, 42, 0.0);
    if (!point || !bulge) {
        return std::nullopt;
    }
    return PathVertex{*point, *bulge};
}

EntityShapes foreignEntityShapes(std::string_view type, const RawTags& tags) {
    if (type == "LINE") {
        return lineShapes(tags);
    }
    if (type == "POINT") {
        return pointShapes(tags);
    }
    // An ellipse stays out of inPlane because ellipseShapes has already used the extrusion to turn
    // the minor axis; a mirror on top would count it twice.
    if (type == "ELLIPSE") {
        return ellipseShapes(tags);
    }
    if (type == "3DFACE") {
        return quadrilateralShapes(tags, false);
    }
    const AffineMap plane = entityPlane(tags);
    if (type == "CIRCLE" || type == "ARC") {
        return inPlane(circleShapes(tags, type == "CIRCLE"), plane);
    }
    if (type == "LWPOLYLINE") {
        return inPlane(lightweightPolylineShapes(tags), plane);
    }
    if (type == "SOLID" || type == "TRACE") {
        return inPlane(quadrilateralShapes(tags, true), plane);
    }
    if (type == "TEXT" || type == "ATTRIB" || type == "ATTDEF") {
        // foreignText places the text in its plane itself.
        const std::optional<PrimitiveText> text = foreignText(type, tags, type == "ATTDEF" ? 2 : 1);
        return text ? EntityShapes{{*text}, {}} : EntityShapes{};
    }
    // An unknown kind looks the same to the caller as a known one with unusable tags.
    return {};
}

}  // namespace fennimar
