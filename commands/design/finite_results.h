#pragma once
// Values of a line's design that are not finite numbers: points far out in the drawing, spans far
// longer than a cable's catenary constant, or a cable far too heavy for its tension overflow the
// catenary's hyperbolic functions, and the cables, tables and records would carry "nan" and
// "inf". The design is checked whole before anything is drawn (RecordedDesign).

#include <optional>
#include <string>

#include "commands/design/result_row.h"
#include "engine/catenary_span.h"

namespace fennimar {

struct NonFiniteResult {
    // 0 for the control span; else the span's link number j (the j-th span from the right end).
    int linkNumber = 0;
    std::string quantity;  // the span field or row value, by its record key
};

// The first field of the span (by its record key) that is not a finite number.
[[nodiscard]] std::optional<std::string> nonFiniteField(const CatenarySpan& span);
// The first value of the row that is not a finite number.
[[nodiscard]] std::optional<std::string> nonFiniteValue(const ResultRow& row);

}  // namespace fennimar
