#pragma once
// A polyline of straight segments through given points, for marks and charts (the cables have
// drawCatenary).

#include <optional>
#include <span>

#include "host/acdb_ids.h"
#include "host/acge.h"
#include "output/entity_look.h"

namespace fennimar {

// Appends the polyline, with the width (0 for a hairline) and the look, where a new cable would
// go; its id, or nothing when the host refused (then nothing was added).
std::optional<AcDbObjectId> drawPolyline(std::span<const AcGePoint2d> points, bool closed,
                                         double width, const EntityLook& look);

}  // namespace fennimar
