#pragma once
// One run of the fennimar program: open or create the drawing, load the module, run a script or
// the terminal's command line, save the drawing, write the picture.

#include "program/program_options.h"

namespace fennimar {

// The exit code of the run (kExitSuccess, kExitFailure). Messages go to standard error, the
// transcript of a script run to standard output.
[[nodiscard]] int runProgram(const ProgramOptions& options);

}  // namespace fennimar
