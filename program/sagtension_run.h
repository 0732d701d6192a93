#pragma once
// "fennimar sagtension": the sag-tension table of a conductor on a span or a ruling span under
// the weather cases of a criteria file, at the largest everyday tension every limit allows.

#include "program/program_options.h"

namespace fennimar {

// kExitSuccess with the table on standard output (and the CSV file written, when asked for);
// kExitUsage, with the message on standard error and nothing written, for input it cannot use:
// a conductor not in the catalogue (with the nearest code words) or without what the design
// needs, a span or rise that is not a number, a span not above 0, a catalogue or criteria row
// refused, limits that no tension meets. kExitFailure when the CSV file cannot be written.
[[nodiscard]] int runSagtension(const WeatherOptions& options);

}  // namespace fennimar
