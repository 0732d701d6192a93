#pragma once
// Building a span from the user's values, and the fixed sequences of engine operations that bring
// a span into the states the line design draws and stores.

#include <cstdint>
#include <memory>

#include "commands/design/result_row.h"
#include "engine/catenary_span.h"
#include "parameters/span_parameters.h"

namespace fennimar {

// A new span between two points at the minimum design temperature under the maximum tension.
// The drawing scales enter as whole feet per drawing unit, truncated toward zero (12.7 gives 12).
[[nodiscard]] std::unique_ptr<CatenarySpan> buildSpan(AcGePoint2d firstPoint,
                                                      AcGePoint2d secondPoint,
                                                      const SpanParameters& parameters);

// The twelve values a span was built with, as its fields hold them (a span rebuilt from its
// stored record holds the whole-feet scales it was built with).
[[nodiscard]] SpanParameters parametersOf(const CatenarySpan& span);

// A scale as the engine takes it: truncated toward zero, held within the range of int32.
[[nodiscard]] std::int32_t wholeFeetPerDrawingUnit(double scale);

// Low point and length under the tension; that length becomes the minimum-temperature length.
void solveReferenceState(CatenarySpan& span, double tension);
// The loads on both poles in the state the span is in.
void solveLoads(CatenarySpan& span);
// The hottest, crept cable, the one with the largest sag: the state the cable is drawn in.
void solveDrawnState(CatenarySpan& span);
// The state the line design draws a span in, reached from a span just built or rebuilt from its
// stored record: the reference state under its maximum tension, its pole loads, then the
// hottest crept cable.
void solveAsDrawn(CatenarySpan& span);
// The state a line designed for the weather draws a span in: the catenary of the drawn case's
// horizontal tension under its load per foot (which becomes the span's weight).
void solveWeatherDrawnState(CatenarySpan& span, double tension, double load);
// Sag-table row k of the control span at temperature T (no creep).
[[nodiscard]] ResultRow solveControlRow(CatenarySpan& span, std::int32_t rowNumber,
                                        std::int32_t temperature);
// Sag-table row k of another span, under the control span's tension of that row.
[[nodiscard]] ResultRow solveSpanRow(CatenarySpan& span, std::int32_t rowNumber,
                                     std::int32_t temperature, double tension);

}  // namespace fennimar
