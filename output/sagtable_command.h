#pragma once
// The "Sagtable" command: draws the sag table of a cable the user selects.

namespace fennimar {

// Asks for a cable ("\nSelect span cable:") and draws its stored sag table. A cancelled or
// empty selection, an entity that carries neither span data nor sag-table rows, or records the
// host refuses to open end the command with one line and draw nothing; a text the host refuses
// ends the table there, with one line. Rows without span data (a design that did not finish)
// are drawn, with one line saying so.
void sagtableCommand();

}  // namespace fennimar
