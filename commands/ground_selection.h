#pragma once
// The ground line under a designed line, as the user selects it: one or more polylines or lines
// (the profile's ground polyline, or a ground drawn piece by piece), read through the host's
// entity data.

#include <optional>
#include <vector>

#include "commands/design/ground_clearance.h"
#include "host/adsdef.h"

namespace fennimar {

enum class GroundPieces {
    taken,      // the entity's straight pieces were added
    notGround,  // neither a lightweight polyline nor a line
    hasArcs,    // a polyline with arc segments
};

// Adds the straight pieces of an entity's data (acdbEntGet's chain): the segments of a
// lightweight polyline (its closing one too when it is closed) or the line itself.
GroundPieces addGroundPieces(const resbuf* entityData, std::vector<GroundSegment>& pieces);

// Asks for the ground line: "\nSelect the ground line (polyline or line):", then
// "\nSelect more ground line <done>:" until Enter. A cable of a designed line, an entity picked
// twice, one of another kind or a polyline with arcs is answered with a line and not taken.
// The pieces selected; nothing when the user cancelled or selected none.
[[nodiscard]] std::optional<std::vector<GroundSegment>> selectGround();

}  // namespace fennimar
