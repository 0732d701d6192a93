#pragma once
// The rows a crew strings to, computed from a line's stored design at temperatures of the crew's
// choosing: the cable as Sag tabulates it, before creep (its initial state). The control span's
// length at the minimum design temperature under the maximum tension is taken to each
// temperature and its tension found for that length; every other span carries that tension, as
// the line design does for the rows it stores. At the sag table's own temperatures the rows are
// those stored.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "commands/design/result_row.h"
#include "engine/catenary_span.h"

namespace fennimar {

// The crew's stringing season unless they give another: 0 to 120 F in steps of 10.
inline constexpr std::int32_t kDefaultStringingLowest = 0;
inline constexpr std::int32_t kDefaultStringingHighest = 120;
inline constexpr std::int32_t kDefaultStringingStep = 10;
// More rows than a crew reads, and a bound on the work a typed range can ask for.
inline constexpr std::size_t kMostStringingTemperatures = 1000;

// lowest, lowest + step, ... up to highest (which is included when a step lands on it); nothing
// when the step is not above zero, highest is below lowest, or there would be more than
// kMostStringingTemperatures.
[[nodiscard]] std::vector<std::int32_t> stringingTemperatures(std::int32_t lowest,
                                                              std::int32_t highest,
                                                              std::int32_t step);

struct StringingRow {
    ResultRow row;
    // The temperature lies within the design's, from its minimum to its maximum temperature;
    // a row outside them is computed the same way but is not part of what was designed.
    bool withinDesign = true;
    // The control span's tension was found for the temperature (else the row holds no values).
    bool solved = true;
};

// The control span's rows at the temperatures, from the span rebuilt from its records.
[[nodiscard]] std::vector<StringingRow> controlStringingRows(
    CatenarySpan control, std::span<const std::int32_t> temperatures);

// Another span's rows under the control span's rows (its maximum tension given), from the span
// rebuilt from its records.
[[nodiscard]] std::vector<StringingRow> spanStringingRows(
    CatenarySpan span, double controlMaxTension, std::span<const StringingRow> controlRows);

}  // namespace fennimar
