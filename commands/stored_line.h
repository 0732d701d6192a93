#pragma once
// The spans of a designed line as Clearance and Stringchart take them: the user selects any
// cable of the line, and every span of its span set is rebuilt from its stored records, from
// left to right.

#include <string>
#include <string_view>
#include <vector>

#include "engine/catenary_span.h"

namespace fennimar {

struct StoredLine {
    std::vector<CatenarySpan> spans;  // by their left attachment points, left to right
    // Why the line cannot be had, as a line for the command line; empty when it was.
    std::string problem;
    // The control span, rebuilt from its cable's records: on the line or picked apart from it.
    CatenarySpan control;
};

// Asks for a cable with the prompt "\nSelect a cable of the line:". `command` names the command
// in the message of a record the host refused to read.
[[nodiscard]] StoredLine selectStoredLine(std::string_view command);

}  // namespace fennimar
