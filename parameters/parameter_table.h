#pragma once
// One table of the twelve cable parameters. A row tells of one parameter: the member of
// SpanParameters that holds it (its type is the parameter's kind: a whole number or a real), the
// name scripts and the records know it by, the field of a span that carries it, its box and the
// label of the box in the parameters dialog (template 101), its unit, the key under which a
// cable's span data keeps the value entered, and the rule that refuses a value the design cannot
// take.
//
// Whatever goes through the parameters one by one takes them from here and names its own order
// by member: the dialog's data exchange (kExchangeOrder, which the rules follow too), the
// dialog's reading of a stored cable, the span data record and the span rebuilt from it. A
// thirteenth parameter is a member of SpanParameters and a field of the span, its row here, its
// box in the template, its help topic, and its place in each of those orders.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "engine/catenary_span.h"
#include "parameters/span_parameters.h"

namespace fennimar {

using ParameterMember = std::variant<std::int32_t SpanParameters::*, double SpanParameters::*>;
using ParameterField = std::variant<std::int32_t CatenarySpan::*, double CatenarySpan::*>;

// What a value must be for the design to take it (commands/design/parameter_rules.h checks it).
enum class ParameterRule {
    anyValue,            // a real the design takes as it is
    aboveZero,           // a real greater than 0: a catenary needs a weight and a tension
    cableWeight,         // above zero, and heavy enough for the tension that the cable sags
    notNegative,         // a real of 0 or more: creep only ever lengthens a cable
    wholeFeetScale,      // a scale of at least 1: the design takes whole feet per drawing unit
    storable,            // a whole number the records hold in their 16 bits
    maximumTemperature,  // storable, and not below the minimum design temperature
    count,               // storable, and at least 1
    sagTemperature,      // storable, and above the temperature that reads back as "no such row"
    sagIncrement,        // storable, and steps that bring the rows to the high sag temperature
};

struct ParameterRow {
    ParameterMember member;
    std::string_view name;  // the member's name
    ParameterField spanField;
    int controlId;  // the box
    int labelId;    // the label beside the box
    std::string_view unit;
    std::string_view recordKey;
    ParameterRule rule;

    [[nodiscard]] constexpr bool isWholeNumber() const {
        return std::holds_alternative<std::int32_t SpanParameters::*>(member);
    }
};

// In the order SpanParameters holds the members.
inline constexpr std::array<ParameterRow, 12> kParameterTable = {{
    {&SpanParameters::cableMaxTemperature, "cableMaxTemperature",
     &CatenarySpan::cableMaxTemperature, 1018, 1009, "deg F", "cableMaxTemperature",
     ParameterRule::maximumTemperature},
    // The tension entered starts the design and bounds it; a span keeps it as its maximum, while
    // its own cableTension changes with each state it is solved in.
    {&SpanParameters::cableTension, "cableTension", &CatenarySpan::maxCableTensionAllowed, 1008,
     1007, "lb", "maxCableTensionAllowed", ParameterRule::aboveZero},
    {&SpanParameters::cableMinTemperature, "cableMinTemperature",
     &CatenarySpan::cableMinTemperature, 1019, 1013, "deg F", "cableMinTemperature",
     ParameterRule::storable},
    {&SpanParameters::sagTableHighTemperature, "sagTableHighTemperature",
     &CatenarySpan::sagTableHighTemperature, 1022, 1016, "deg F", "sagTableHighTemperature",
     ParameterRule::sagTemperature},
    {&SpanParameters::sagTableLowTemperature, "sagTableLowTemperature",
     &CatenarySpan::sagTableLowTemperature, 1021, 1015, "deg F", "sagTableLowTemperature",
     ParameterRule::sagTemperature},
    {&SpanParameters::sagTableTempIncrement, "sagTableTempIncrement",
     &CatenarySpan::sagTableTempIncrement, 1025, 1024, "deg F", "sagTableTempIncrement",
     ParameterRule::sagIncrement},
    {&SpanParameters::xScaleFeetperInch, "xScaleFeetperInch", &CatenarySpan::xScaleFeetperInch,
     1010, 1031, "ft per drawing unit", "xScaleFeetperInch", ParameterRule::wholeFeetScale},
    {&SpanParameters::yScaleFeetperInch, "yScaleFeetperInch", &CatenarySpan::yScaleFeetperInch,
     1011, 1030, "ft per drawing unit", "yScaleFeetperInch", ParameterRule::wholeFeetScale},
    {&SpanParameters::noConductors, "noConductors", &CatenarySpan::noConductors, 1020, 1014,
     "conductors", "noConductors", ParameterRule::count},
    {&SpanParameters::weightPerFoot, "weightPerFoot", &CatenarySpan::weightPerFoot, -1, 1003,
     "lb/ft", "weightPerFoot", ParameterRule::cableWeight},
    {&SpanParameters::coeffExpansion, "coeffExpansion", &CatenarySpan::coeffExpansion, 1002, 1000,
     "per deg F", "coeffExpansion", ParameterRule::anyValue},
    {&SpanParameters::coeff10YearCreep, "coeff10YearCreep", &CatenarySpan::coeff10YearCreep, 1005,
     1001, "fraction of length", "coeff10YearCreep", ParameterRule::notNegative},
}};

// The row of a member of SpanParameters; a member without one does not compile.
consteval ParameterRow parameterRow(ParameterMember member) {
    const auto* const row = std::find_if(
        kParameterTable.begin(), kParameterTable.end(),
        [member](const ParameterRow& candidate) { return candidate.member == member; });
    if (row == kParameterTable.end()) {
        throw "a member of SpanParameters without a row in kParameterTable";
    }
    return *row;
}

// The rows of an order that names every parameter once, in its order; an order that names one
// twice (and so leaves another out) does not compile.
consteval std::array<ParameterRow, kParameterTable.size()> rowsInOrder(
    const std::array<ParameterMember, kParameterTable.size()>& order) {
    std::array<ParameterRow, kParameterTable.size()> rows{};
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (std::count(order.begin(), order.end(), order[i]) != 1) {
            throw "an order that names a parameter twice";
        }
        rows[i] = parameterRow(order[i]);
    }
    return rows;
}

// The order in which the dialog exchanges its boxes with its members, which is also the order
// in which the rules look at the values.
inline constexpr std::array<ParameterMember, kParameterTable.size()> kExchangeOrder = {
    &SpanParameters::cableTension,           &SpanParameters::cableMaxTemperature,
    &SpanParameters::cableMinTemperature,    &SpanParameters::sagTableHighTemperature,
    &SpanParameters::sagTableLowTemperature, &SpanParameters::sagTableTempIncrement,
    &SpanParameters::xScaleFeetperInch,      &SpanParameters::yScaleFeetperInch,
    &SpanParameters::noConductors,           &SpanParameters::weightPerFoot,
    &SpanParameters::coeffExpansion,         &SpanParameters::coeff10YearCreep,
};
inline constexpr std::array<ParameterRow, kParameterTable.size()> kExchangeRows =
    rowsInOrder(kExchangeOrder);

namespace detail {

constexpr bool agreeInKind(const ParameterRow& row) {
    if (row.member.index() != row.spanField.index()) {
        return false;
    }
    switch (row.rule) {
        case ParameterRule::anyValue:
            return true;
        case ParameterRule::aboveZero:
        case ParameterRule::cableWeight:
        case ParameterRule::notNegative:
        case ParameterRule::wholeFeetScale:
            return !row.isWholeNumber();
        case ParameterRule::storable:
        case ParameterRule::maximumTemperature:
        case ParameterRule::count:
        case ParameterRule::sagTemperature:
        case ParameterRule::sagIncrement:
            return row.isWholeNumber();
    }
    return false;
}

}  // namespace detail

static_assert(std::all_of(kParameterTable.begin(), kParameterTable.end(), detail::agreeInKind),
              "a member, its span field and its rule take the same kind of value");

}  // namespace fennimar
