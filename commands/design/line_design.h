#pragma once
// The design of a whole pole line, free of the host.
//
// The control span (Q1, Q2) sets the horizontal tension of the line: it is strung at the maximum
// tension at the minimum design temperature, and its tension at each sag-table temperature
// follows from the change of its cable length. Every span of the line then takes the control
// span's tension of the same row. The spans are walked from the last picked point back to the
// first; span j runs between the points picked (n - j) and (n - j + 1).
//
// A span of the line is the control span when its two points are Q1 and Q2, in either order:
// picked right to left, the control span is the same span as picked left to right. A control
// span that is no span of the line (off it, or reaching over a pole) is drawn apart from the
// line, and every span of the line is designed as well.
//
// Order of hand-overs: the control cable, its marking, its rows 1..N, its span data, the control
// span's finish; then for each span j either the link to the control cable (when the span is the
// control span) or the span's cable, its link, its rows 1..N and its span data; last, when the
// line has spans and none of them is the control span, the word that it lies off the line.

#include <cstdint>
#include <vector>

#include "commands/design/attachment_point_list.h"
#include "commands/design/line_design_output.h"
#include "parameters/span_parameters.h"

namespace fennimar {

// The sag-table temperatures: from the low one in steps of the increment up to and including the
// first that is not below the high one (so a low temperature not below the high one gives one
// row). Empty when the rows would never reach the high temperature (an increment of 0 or less).
[[nodiscard]] std::vector<std::int32_t> sagTableTemperatures(const SpanParameters& parameters);

// Runs the whole design and hands every result to the output. Answers false when a hand-over
// was not carried out (the design stops there) or when the sag-table rows would never end
// (nothing is built or handed over then).
bool designLine(const SpanParameters& parameters, AttachmentPointList polePoints,
                AcGePoint2d controlStart, AcGePoint2d controlEnd, LineDesignOutput& output);

}  // namespace fennimar
