#pragma once
// Which entity a picked point selects. The pick box is the square of a given half-size around
// the point; an entity is hit when it passes through the box. Among those hit, the nearest wins,
// nearness being the half-size of the smallest such square that still touches the entity (the
// "box distance"); on a tie the most recently created one wins. An entity counts by its
// geometry (drawing/entity_geometry.h): paths by their segments, curves and the arcs of paths by
// chords no more than 5 degrees apart, points by themselves, texts by the box the drawing lays
// them out in, turned with the text (a point inside the box touches it).

#include <array>
#include <span>

#include "drawing/geometry_primitives.h"
#include "host/acdb.h"

namespace fennimar {

class DrawingDatabase;

// The box distance from a point to a straight segment.
[[nodiscard]] double boxDistanceToSegment(const AcGePoint2d& point, const AcGePoint2d& start,
                                          const AcGePoint2d& end);
// The box distance from a point to a chain of points joined by straight segments.
[[nodiscard]] double boxDistanceToChain(const AcGePoint2d& point,
                                        std::span<const AcGePoint2d> chain);
// The box distance from a point to a rectangle with sides along the axes; 0 inside it.
[[nodiscard]] double boxDistanceToBox(const AcGePoint2d& point, const AcGePoint2d& minimum,
                                      const AcGePoint2d& maximum);
// The box distance from a point to a quadrilateral given by its corners in order; 0 inside it.
// One of no area (the box of a text of height 0) has no inside: it counts by its edges.
[[nodiscard]] double boxDistanceToQuadrilateral(const AcGePoint2d& point,
                                                const std::array<AcGePoint2d, 4>& corners);
// The box distance from a point to a primitive, and to the nearest of several; nothing (a
// negative value) for no primitive.
[[nodiscard]] double boxDistanceToShape(const AcGePoint2d& point, const PrimitiveShape& shape);
[[nodiscard]] double boxDistanceToPrimitives(const AcGePoint2d& point,
                                             std::span<const Primitive> primitives);

// The live entity of model or paper space that the point selects with the given pick box, or
// the null id.
[[nodiscard]] AcDbObjectId pickEntity(const DrawingDatabase& drawing, const AcGePoint2d& point,
                                      double pickBoxHalfSize);

}  // namespace fennimar
