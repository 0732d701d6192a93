#pragma once
// Numbers as the command line writes them for a user to read and to type again: the shortest
// text that reads back as the same double (43.895 for the double nearest 43.895, where 17
// significant digits write 43.895000000000003), in plain decimals where that stays short
// (0.0000103 rather than 1.03e-05), in the C notation whatever the locale.

#include <string>

namespace fennimar {

// The shortest text that reads back as exactly this double; "nan" and "inf" for those.
[[nodiscard]] std::string shortestNumberText(double value);

// A point as "x,y", each coordinate so written.
[[nodiscard]] std::string shortestPointText(double x, double y);

}  // namespace fennimar
