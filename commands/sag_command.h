#pragma once
// The "Sag" command: the user enters the cable parameters, picks the attachment points of the
// line from left to right and the two of the control span, and every cable of the line is
// designed, drawn and stored.

namespace fennimar {

// Nothing is drawn, and the module state stays as it was, when the dialog is cancelled, a
// required pick gives no point, two neighbouring points of the line (or the two control-span
// points) lie one above the other, the cables would store more than a million sag-table rows in
// all, or the control cable could not be strung at the coldest sag-table temperature; each but
// the first says why in one line. A refused host operation stops the design there, with one
// line; what was drawn and stored before it stays.
void sagCommand();

}  // namespace fennimar
