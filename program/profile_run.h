#pragma once
// The profile mode of the program: "fennimar profile SURVEY.csv --output PROFILE.dxf" draws the
// profile of a field survey into a new drawing and lists the poles' attachment points.

#include "program/program_options.h"

namespace fennimar {

// The exit code: kExitSuccess when the drawing (and the picture, when asked for) was written;
// kExitFailure, with the message on standard error and no file written, when the survey cannot
// be read or is refused, or the drawing cannot be written (an existing file is never replaced).
[[nodiscard]] int runProfile(const ProgramOptions& options);

}  // namespace fennimar
