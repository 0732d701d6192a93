#pragma once
// The cables of a span set, the spans that one Sag run designed together, found from any cable of
// the set: the span data stored with it names the set's control cable, whose span links name the
// cable of every span of the line in the order the line was walked (span 1 the rightmost when the
// line was picked from left to right). A control span picked off the line is not among them.

#include <string>
#include <vector>

#include "host/acdb_ids.h"

namespace fennimar {

struct SpanSet {
    // The cable of every span of the line, in link order; each carries span data.
    std::vector<AcDbObjectId> cables;
    // The line's control cable, which carries the span links (and may be one of the cables).
    AcDbObjectId control;
    // Why the set cannot be had, as a line for the command line ("\nThe control span has no
    // span links."); empty when it was found.
    std::string problem;
    // The host refused to read a record on the way: the set is not known (and problem is empty).
    bool refused = false;
};

// Looking up a handle never adds anything to the drawing.
[[nodiscard]] SpanSet findSpanSet(AcDbObjectId picked);

}  // namespace fennimar
