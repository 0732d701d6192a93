#pragma once
// Checks of a picked line that the Sag command makes before anything is drawn.

#include <cstdint>
#include <optional>

#include "commands/design/attachment_point_list.h"
#include "parameters/span_parameters.h"
#include "host/acge.h"

namespace fennimar {

// Two attachment points one above the other (the same x within the host's point tolerance) make
// a span of length 0.
[[nodiscard]] bool sameX(AcGePoint2d first, AcGePoint2d second);

// Whether two points picked one after the other on the line have the same x.
[[nodiscard]] bool hasZeroLengthSpan(const AttachmentPointList& polePoints);

// The temperature of the coldest sag-table row when, at that temperature, the control cable
// would be no longer than the straight distance between its supports (no tension strings such a
// cable); nothing when every row can be strung. Runs the control span's reference state, so the
// engine's progress lines of that solve may be printed.
[[nodiscard]] std::optional<std::int32_t> findUnstringableRow(const SpanParameters& parameters,
                                                              AcGePoint2d controlStart,
                                                              AcGePoint2d controlEnd);

}  // namespace fennimar
