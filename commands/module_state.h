#pragma once
// The module state that outlives a command: the control span of the most recent Sag run. It is
// created when the module is loaded and destroyed when it is unloaded.

#include <string>

#include "host/acge.h"

namespace fennimar {

// The handle text of the control cable of the last Sag run that drew one; empty until then.
[[nodiscard]] std::string& controlSpanHandle();
// The two control-span points of the last Sag run that got past picking; (0, 0) until then.
[[nodiscard]] AcGePoint2d& controlSpanStart();
[[nodiscard]] AcGePoint2d& controlSpanEnd();

}  // namespace fennimar
