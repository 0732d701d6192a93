#pragma once
// Whether a line's design gives finite values throughout, found before anything is drawn: points
// far out in the drawing, spans far longer than a cable's catenary constant, or a cable far too
// heavy for its tension overflow the catenary's hyperbolic functions, and the cables, tables and
// records would carry "nan" and "inf".

#include <optional>
#include <string>

#include "commands/design/attachment_point_list.h"
#include "host/acge.h"
#include "parameters/span_parameters.h"

namespace fennimar {

struct NonFiniteResult {
    // 0 for the control span; else the span's link number j (the j-th span from the right end).
    int linkNumber = 0;
    std::string quantity;  // the span field or row value, by its record key
};

// Runs the whole design silently (no progress lines), handing its results to nothing, and gives
// the first value that is not a finite number; nothing when every value is finite.
[[nodiscard]] std::optional<NonFiniteResult> findNonFiniteResult(
    const SpanParameters& parameters, const AttachmentPointList& polePoints,
    AcGePoint2d controlStart, AcGePoint2d controlEnd);

}  // namespace fennimar
