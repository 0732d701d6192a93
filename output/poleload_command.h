#pragma once
// The "Poleload" command: writes the loads on every pole of a span set beside the poles.

namespace fennimar {

// Asks for any cable of a set ("\nPick span of sag span set:"), finds the set's control span
// through the handle stored with it, and labels the poles of the spans the control span links.
// Everything is looked up before the first label is drawn; when something is missing (nothing
// selected, no span data, a handle that names no cable, no span links) or the host refuses to
// open a record, the command ends with one line and draws nothing. A label the host refuses ends
// the labelling with one line saying how many were written. Looking up a handle never adds
// anything to the drawing.
void poleloadCommand();

}  // namespace fennimar
