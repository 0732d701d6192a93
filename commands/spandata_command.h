#pragma once
// The "SpanData" command: shows the parameters stored with a cable in the parameters dialog.
// Nothing is stored, changed or drawn, whatever the user does in the dialog.

namespace fennimar {

// Asks for a cable ("\nSelect span cable:"). Nothing selected, an entity without span data, or
// span data the host refuses to open, is said in one line instead of opening the dialog.
void spanDataCommand();

}  // namespace fennimar
