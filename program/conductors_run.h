#pragma once
// "fennimar conductors [FAMILY] [--conductors FILE]": the conductor catalogue, one conductor a
// line.

#include "program/program_options.h"

namespace fennimar {

// kExitSuccess with the list on standard output; kExitUsage, with the message on standard error,
// for a catalogue file refused or a family the catalogue does not hold.
[[nodiscard]] int runConductors(const WeatherOptions& options);

}  // namespace fennimar
