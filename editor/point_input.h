#pragma once
// How one typed line answers a point request:
//   "x,y" or "x,y,z"        an absolute point (z is 0 when not given);
//   "@dx,dy" or "@dx,dy,dz" a point relative to the last point ("@" alone is the last point);
//   a declared keyword      (see KeywordList);
//   an empty line           Enter;
//   "^C"                    a cancel.
// Numbers are reals in the C notation, whatever the locale: an optional sign, digits with an
// optional decimal point, an optional exponent ("-1.5", "+2", ".5", "3e-2"). Blanks around the
// commas and around the whole line are ignored. Anything else is invalid, and so is an offset
// that would carry a coordinate past the largest real.

#include <optional>
#include <string>
#include <string_view>

#include "editor/keyword_list.h"
#include "host/acge.h"

namespace fennimar {

enum class PointInputKind { point, keyword, empty, cancel, invalid };

struct PointInput {
    PointInputKind kind = PointInputKind::invalid;
    AcGePoint3d point;    // for a point
    std::string keyword;  // for a keyword, as declared
};

[[nodiscard]] PointInput parsePointInput(std::string_view text, const AcGePoint3d& lastPoint,
                                         const KeywordList& keywords);

// A finite real in the notation above, the whole text (blanks around it allowed); nothing else.
[[nodiscard]] std::optional<double> parseReal(std::string_view text);

// The text without blanks (spaces, tabs) at either end.
[[nodiscard]] std::string_view trimBlanks(std::string_view text);

}  // namespace fennimar
