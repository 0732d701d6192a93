#pragma once
// The host's ERASE (also E): erases the entities the user picks.
//
// "Select objects:" is asked until Enter: a point on an entity selects it (within the pick box:
// a click's own, a typed point's the host's); a point on nothing is a window's first corner,
// and "Specify opposite corner:" asks for the other (Enter there goes back to picking). A
// window drawn from left to right selects what lies wholly inside it, one drawn from right to
// left also what crosses its edges. Each pick says how many it found and the total selected.
// Enter erases the selection; a cancel erases nothing.
//
// An entity that other objects' records still name (the links of a designed line to its
// cables, a cable's record of its control cable) is erased all the same, and ERASE says which
// records name it: the commands that follow those records find it erased, and UNDO brings it
// back.

namespace fennimar {

class CommandLine;

void addEraseCommand(CommandLine& commandLine);

}  // namespace fennimar
