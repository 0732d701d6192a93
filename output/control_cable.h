#pragma once
// Marking the control span's cable by colour.

#include "host/acadstrc.h"
#include "host/acdb_ids.h"

namespace fennimar {

// The colour index after the given one: 0 to 6 step up by one, 7 and above (256, "by layer",
// included) wrap to 1.
[[nodiscard]] constexpr int nextControlColour(int colourIndex) {
    const int next = colourIndex + 1;
    return next > 7 ? 1 : next;
}

// Gives the cable the next colour index (sub-entities too). eOk, or the status of the host
// operation that refused, in which case the colour is unchanged.
Acad::ErrorStatus markControlCable(AcDbObjectId cable);

}  // namespace fennimar
