#pragma once
// The label that goes with a control in a dialog template: the nearest label on the same row.
// A label is on a control's row when their vertical extents overlap; the nearest is the one with
// the smallest horizontal gap between the two, whichever side it is on (boxes of a left column
// have their labels to the left, boxes of a right column to the right).

#include <cstddef>
#include <optional>

#include "framework/dialog_template.h"

namespace fennimar {

[[nodiscard]] std::optional<std::size_t> labelOfControl(const DialogTemplate& dialog,
                                                        std::size_t controlIndex);

}  // namespace fennimar
