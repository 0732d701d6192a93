#pragma once
// Which entity a picked point selects. The pick box is the square of a given half-size around
// the point; an entity is hit when it passes through the box. Among those hit, the nearest wins,
// nearness being the half-size of the smallest such square that still touches the entity (the
// "box distance"); on a tie the most recently created one wins. Polylines count by their
// segments (arcs by chords no more than 5 degrees apart), texts by the box of their extents
// as the drawing lays it out, turned with the text (a point inside the box touches it), other
// entities by their extents.

#include <array>
#include <span>

#include "host/acdb.h"

namespace fennimar {

class DrawingDatabase;

// The box distance from a point to a straight segment.
[[nodiscard]] double boxDistanceToSegment(const AcGePoint2d& point, const AcGePoint2d& start,
                                          const AcGePoint2d& end);
// The box distance from a point to an open or closed chain of vertices with bulges.
[[nodiscard]] double boxDistanceToPolyline(const AcGePoint2d& point,
                                           std::span<const AcDbPolyline::Vertex> vertices,
                                           bool closed);
// The box distance from a point to a rectangle with sides along the axes; 0 inside it.
[[nodiscard]] double boxDistanceToBox(const AcGePoint2d& point, const AcGePoint2d& minimum,
                                      const AcGePoint2d& maximum);
// The box distance from a point to a quadrilateral given by its corners in order; 0 inside it.
[[nodiscard]] double boxDistanceToQuadrilateral(const AcGePoint2d& point,
                                                const std::array<AcGePoint2d, 4>& corners);
// The box distance from a point to an entity; nothing (a negative value) for an entity without
// geometry to pick.
[[nodiscard]] double boxDistanceToEntity(const AcGePoint2d& point, const AcDbEntity& entity);

// The live entity of model or paper space that the point selects with the given pick box, or
// the null id.
[[nodiscard]] AcDbObjectId pickEntity(const DrawingDatabase& drawing, const AcGePoint2d& point,
                                      double pickBoxHalfSize);

}  // namespace fennimar
