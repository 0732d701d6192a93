#pragma once
// Which entities a selection window takes: drawn from left to right, those wholly inside it; from
// right to left (a crossing window), also those that cross its edges. An entity counts by its
// geometry (drawing/entity_geometry.h): paths and curves by their points and chords, points by
// themselves, texts by the corners of their box.

#include <vector>

#include "host/acdb.h"
#include "host/acge.h"

namespace fennimar {

class DrawingDatabase;

// Whether a window from `corner` to `oppositeCorner` is a crossing one (drawn leftwards).
[[nodiscard]] inline bool isCrossingWindow(const AcGePoint2d& corner,
                                           const AcGePoint2d& oppositeCorner) {
    return oppositeCorner.x < corner.x;
}

// The live entities of model and paper space that the window selects, in their order of
// creation: with `crossing`, those inside it or crossing its edges; without, those wholly inside
// it. An entity without geometry is never selected.
[[nodiscard]] std::vector<AcDbObjectId> windowEntities(const DrawingDatabase& drawing,
                                                       const AcGePoint2d& corner,
                                                       const AcGePoint2d& oppositeCorner,
                                                       bool crossing);

}  // namespace fennimar
