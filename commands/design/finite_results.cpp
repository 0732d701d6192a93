/*
 * Looks for the first number in a span or a result row that is NaN or infinite and returns its
 * name, or nothing when the values checked are finite. Spans are checked through a constant table
 * of member pointers and then point by point, rows through a short list of name and value pairs.
 * Where several values are bad, the order of these lists decides which one is named.
 */
#include "commands/design/finite_results.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace fennimar {
namespace {

// Pairs a name with a pointer to a member, so that one loop can read every listed real of any
// span. A double added to CatenarySpan is not checked until it has an entry in the table below,
// whose count must grow with it.
struct RealField {
    // cppcheck-suppress unusedStructMember
    std::string_view name;
    double CatenarySpan::*field;
};

// Every real a cable is drawn from or its span data stores.
constexpr std::array<RealField, 19> kRealFields{{
    {"spanLength", &CatenarySpan::spanLength},
    {"leftSupportDistance", &CatenarySpan::leftSupportDistance},
    {"rightSupportDistance", &CatenarySpan::rightSupportDistance},
    {"spanHeightDifference", &CatenarySpan::spanHeightDifference},
    {"spanSag", &CatenarySpan::spanSag},
    {"spanApparentSag", &CatenarySpan::spanApparentSag},
    {"leftPoleLoad", &CatenarySpan::leftPoleLoad},
    {"leftPoleHorizLoad", &CatenarySpan::leftPoleHorizLoad},
    {"rightPoleLoad", &CatenarySpan::rightPoleLoad},
    {"rightPoleHorizLoad", &CatenarySpan::rightPoleHorizLoad},
    {"leftArcLength", &CatenarySpan::leftArcLength},
    {"rightArcLength", &CatenarySpan::rightArcLength},
    {"totalCableLength", &CatenarySpan::totalCableLength},
    {"minTemperatureCableLength", &CatenarySpan::minTemperatureCableLength},
    {"cableTension", &CatenarySpan::cableTension},
    {"maxCableTensionAllowed", &CatenarySpan::maxCableTensionAllowed},
    {"weightPerFoot", &CatenarySpan::weightPerFoot},
    {"xScaleFeetperInch", &CatenarySpan::xScaleFeetperInch},
    {"yScaleFeetperInch", &CatenarySpan::yScaleFeetperInch},
}};

bool finitePoint(AcGePoint2d point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

}  // namespace

// The reals come before the points: with an infinite cableTension and a NaN low point the answer
// is "cableTension".
std::optional<std::string> nonFiniteField(const CatenarySpan& span) {
    const auto* const real =
        std::find_if(kRealFields.begin(), kRealFields.end(),
                     [&span](const RealField& field) { return !std::isfinite(span.*field.field); });
    if (real != kRealFields.end()) {
        return std::string(real->name);
    }
    // The name stands for the whole point; which of the two coordinates is bad is not told.
    if (!finitePoint(span.catenaryStartXY)) {
        return "catenaryStartXY";
    }
    if (!finitePoint(span.catenaryEndXY)) {
        return "catenaryEndXY";
    }
    if (!finitePoint(span.catenaryLowPointXY)) {
        return "catenaryLowPointXY";
    }
    return std::nullopt;
}

std::optional<std::string> nonFiniteValue(const ResultRow& row) {
    // The names are spelled as in kRealFields, so a quantity is reported alike whether it was
    // found in a span or in a row.
    const std::array<std::pair<std::string_view, double>, 4> values{{
        {"totalCableLength", row.totalCableLength},
        {"cableTension", row.cableTension},
        {"spanSag", row.spanSag},
        {"spanApparentSag", row.spanApparentSag},
    }};
    for (const auto& [name, value] : values) {
        if (!std::isfinite(value)) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

}  // namespace fennimar
