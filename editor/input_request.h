#pragma once
// What the command line is asking for while its source reads a line, for a face that answers
// with the mouse: a click answers a point request with a point and an entity request with a
// selection, and a point request with a base point shows a rubber band from it.

#include <optional>
#include <string>
#include <vector>

#include "host/acge.h"

namespace fennimar {

enum class RequestKind {
    command,  // the command line's "Command:" prompt
    point,    // acedGetPoint
    entity,   // acedEntSel
    text,     // any other line: a dialog's, a question's
};

struct InputRequest {
    RequestKind kind = RequestKind::text;
    std::optional<AcGePoint3d> basePoint;  // a point request's base point
    std::vector<std::string> keywords;     // as declared to acedInitGet
};

}  // namespace fennimar
