#pragma once
// The shapes of the foreign entities that stand on their own, read from their kept tags: lines,
// points, circles, arcs, ellipses, lightweight polylines, solids, traces, 3D faces, texts,
// attributes and attribute definitions; and the vertices of old-style polylines. Placed in the
// drawing's coordinates (an entity's own plane mirrored where its extrusion points down).

#include <optional>
#include <string_view>
#include <vector>

#include "drawing/foreign_content.h"
#include "drawing/geometry_primitives.h"
#include "drawing/snap_point.h"

namespace fennimar {

struct EntityShapes {
    std::vector<PrimitiveShape> shapes;
    std::vector<SnapPoint> snapPoints;
};

// For a type (upper case) of those kinds; nothing for another kind, or when the tags lack a
// value the figure needs or hold one that is not a finite number. An attribute definition shows
// its tag.
[[nodiscard]] EntityShapes foreignEntityShapes(std::string_view type, const RawTags& tags);

// The text of a TEXT, ATTRIB or ATTDEF, showing the string of the given group (1 the value, 2 an
// attribute definition's tag).
[[nodiscard]] std::optional<PrimitiveText> foreignText(std::string_view type, const RawTags& tags,
                                                       int stringCode);

// The point and bulge of an old-style polyline's VERTEX, in the polyline's plane.
[[nodiscard]] std::optional<PathVertex> polylineVertex(const RawTags& tags);

// The map from an entity's own plane to the drawing: a mirror where its extrusion (210, 220,
// 230) points down, else none.
[[nodiscard]] AffineMap entityPlane(const RawTags& tags);

// A point of two groups: x at the code, y at the code + 10.
[[nodiscard]] std::optional<AcGePoint2d> tagPoint(const RawTags& tags, int xCode);

}  // namespace fennimar
