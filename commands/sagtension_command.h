#pragma once
// The "Sagtension" command: a line designed for the weather. The user names the conductor from
// the catalogue (and a catalogue of his own, if any), the criteria (a loading district or a
// criteria file), then the line: its attachment points picked from left to right as Sag picks
// them, or a cable of a line designed before, whose cables are replaced after asking. The
// tension that meets every limit is found for the line's ruling span; the table is printed and
// drawn above the line, every span drawn at its largest final sag and the design stored with the
// cables.
//
// Nothing is drawn when a question is cancelled, the line has fewer than two points, or the
// design fails (limits no tension meets, with the case); a conductor, catalogue or criteria file
// that cannot be used is refused with its message and asked for again.

namespace fennimar {

void sagtensionCommand();

}  // namespace fennimar
