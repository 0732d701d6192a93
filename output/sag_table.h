#pragma once
// The sag table of a cable: its stored sag-table rows written as five columns of texts just
// above the higher attachment point, starting a little right of the left one, each column with
// a heading turned by 90 degrees above it. Row 1 is at the bottom.

#include "engine/catenary_span.h"

namespace fennimar {

// Layout constants, drawing units.
inline constexpr double kSagTableOffset = 0.2;  // right of the left point, above the higher one
inline constexpr double kSagTableRowPitch = 0.1675;
inline constexpr double kSagTableColumnGap = 0.1;

enum class SagTableOutcome {
    drawn,
    rowsNotRead,  // the host refused to open a row: nothing was drawn
    textRefused,  // the host refused a text: the texts before it stand, the rest were not drawn
};

// Draws the table from the rows stored with span.cableObjectId, placed by the span's attachment
// points. Each column ends at its own first missing value (a temperature of -273 or below, a
// real of 0.0 or below); a cable without rows gets the five headings alone. Every row is read
// before the first text is drawn, so that a row the host will not give up does not end a column
// early as if it were missing.
SagTableOutcome drawSagTable(const CatenarySpan& span);

}  // namespace fennimar
