#pragma once
// The "Clearance" command: how far the hottest cable of every span of a designed line stays
// above the ground.

namespace fennimar {

// The least clearance below which a span is marked, unless the user gives another: 18.5 ft, the
// clearance of open supply conductors of 750 V to 22 kV over roads and streets.
inline constexpr double kDefaultMinimumClearance = 18.5;
// The layer of the marks, which a line's next run (or its replacement) takes away.
inline constexpr const char* kClearanceLayer = "CLEARANCE";

// Asks for a cable of a designed line, the ground line (polylines or lines) and the minimum
// clearance in feet. For every span of the line, rebuilt from its stored records in the state
// Sag draws it in (the maximum design temperature, with creep), it finds the least vertical
// distance between the catenary and the ground and where it lies, prints one line per span and
// a summary, and draws on layer "CLEARANCE" a line from the cable down to the ground there with
// the clearance written beside it; a span below the minimum in red, with a marker. A span the
// ground does not reach over is said so, and so is one whose stored values cannot be solved.
void clearanceCommand();

}  // namespace fennimar
