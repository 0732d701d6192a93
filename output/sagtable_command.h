#pragma once
// The "Sagtable" command: draws the sag table of a cable the user selects.

namespace fennimar {

// Asks for a cable ("\nSelect span cable:") and draws its stored sag table. A cancelled or
// empty selection, or an entity that carries neither span data nor sag-table rows, ends the
// command with one line and draws nothing.
void sagtableCommand();

}  // namespace fennimar
