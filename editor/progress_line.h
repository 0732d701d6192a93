#pragma once
// The progress lines a module prints while its searches run, as the host recognises them in the
// command line's text: the pole-line module's engine prints them (engine/progress_lines.cpp), a
// line every so many passes of a search, and the host folds runs of them into one status line.
// The host knows the lines by their form alone; no module tells it.
//
//   Attach point trial height difference at iteration PASS: VALUE
//   iteration PASS
//   Cable length difference at iteration PASS:  VALUE
//
// PASS is a whole number as "%i" prints it, VALUE a real as "%f" prints it (six decimals, or
// inf or nan, each with its sign).

#include <string_view>

namespace fennimar {

// Whether the line (without its line break) is a progress line, exactly.
[[nodiscard]] bool isProgressLine(std::string_view line);

}  // namespace fennimar
