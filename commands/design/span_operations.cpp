/*
 * Moves a span between the states of the design by calling the engine in fixed orders. Each
 * function changes the span in place and leaves it in its last state, so what one leaves behind is
 * where the next begins. The minimum-temperature length set by the reference state is the base for
 * the drawn state and the control rows, and so has to be solved before them.
 */
#include "commands/design/span_operations.h"

#include <cmath>
#include <limits>
#include <variant>

#include "parameters/parameter_table.h"

namespace fennimar {

std::int32_t wholeFeetPerDrawingUnit(double scale) {
    // The limits are compared as doubles before the cast, because casting a double outside the
    // range of int32 is undefined. So 3e9 gives 2147483647, -0.5 gives 0, and NaN gives 0.
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    const double whole = std::trunc(scale);
    if (std::isnan(whole)) {
        return 0;
    }
    if (whole <= kLowest) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (whole >= kHighest) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(whole);
}

std::unique_ptr<CatenarySpan> buildSpan(AcGePoint2d firstPoint, AcGePoint2d secondPoint,
                                        const SpanParameters& parameters) {
    // The minimum temperature and the maximum tension are each passed twice, as the span's
    // starting state and as its design limits. Numbers convert silently between these positions,
    // so a swapped pair would still compile.
    return std::make_unique<CatenarySpan>(
        firstPoint, secondPoint, static_cast<double>(parameters.cableMinTemperature),
        parameters.coeffExpansion, parameters.coeff10YearCreep, parameters.cableTension,
        parameters.cableMinTemperature, parameters.cableMaxTemperature, parameters.noConductors,
        parameters.sagTableLowTemperature, parameters.sagTableHighTemperature,
        parameters.sagTableTempIncrement, wholeFeetPerDrawingUnit(parameters.xScaleFeetperInch),
        wholeFeetPerDrawingUnit(parameters.yScaleFeetperInch), parameters.weightPerFoot,
        parameters.cableTension);
}

SpanParameters parametersOf(const CatenarySpan& span) {
    SpanParameters parameters;
    for (const ParameterRow& row : kParameterTable) {
        // The table's rows agree in kind: a whole-number member has a whole-number field.
        if (const auto* whole = std::get_if<std::int32_t SpanParameters::*>(&row.member)) {
            parameters.** whole = span.*std::get<std::int32_t CatenarySpan::*>(row.spanField);
        } else {
            // std::get throws if a row pairs a real member with a whole-number field, so both
            // members of a table row must change type together.
            parameters.*std::get<double SpanParameters::*>(row.member) =
                span.*std::get<double CatenarySpan::*>(row.spanField);
        }
    }
    return parameters;
}

void solveReferenceState(CatenarySpan& span, double tension) {
    span.solveLowPoint(tension);
    span.computeArcLengths(tension);
    span.setMinTemperatureCableLength(span.getTotalCableLength());
}

void solveLoads(CatenarySpan& span) {
    span.computeLeftPoleLoads();
    span.computeRightPoleLoads();
}

// Starts from the minimum temperature whatever state the span was in, and passes a difference:
// from -20 to 120 is a change of 140. Creep comes before the tension is solved, so that the
// tension belongs to the final length.
void solveDrawnState(CatenarySpan& span) {
    span.resetToMinTemperature();
    span.changeTemperatureBy(span.cableMaxTemperature - span.cableMinTemperature);
    span.applyCreep();
    span.solveTensionForLength(span.getMaxCableTensionAllowed());
}

// The loads are solved between the two states, so they belong to the cable at its maximum tension
// and not to the hot cable that is drawn.
void solveAsDrawn(CatenarySpan& span) {
    solveReferenceState(span, span.getMaxCableTensionAllowed());
    solveLoads(span);
    solveDrawnState(span);
}

void solveWeatherDrawnState(CatenarySpan& span, double tension, double load) {
    // The load is set before the solving, since a catenary's shape depends on both tension and
    // weight. The span keeps it as its weight afterwards.
    span.weightPerFoot = load;
    span.setCableTension(tension);
    span.solveLowPoint(tension);
    span.computeArcLengths(tension);
}

ResultRow solveControlRow(CatenarySpan& span, std::int32_t rowNumber, std::int32_t temperature) {
    // Row 1 takes the span as it stands, so the caller must hand it over at the minimum
    // temperature. Later rows go back there first: with a minimum of 0, rows at 30 and 60 are
    // changes of 30 and 60, not 30 and then 90.
    if (rowNumber > 1) {
        span.resetToMinTemperature();
    }
    span.changeTemperatureBy(temperature - span.cableMinTemperature);
    span.solveTensionForLength(span.getMaxCableTensionAllowed());
    span.computeSag();
    span.computeApparentSag();
    return {rowNumber,
            temperature,
            span.getTotalCableLength(),
            span.getCableTension(),
            span.getSpanSag(),
            span.getSpanApparentSag()};
}

// The temperature is only copied into the row; its effect is already in the control span's
// tension, from which length and sag are solved for this span's own points.
ResultRow solveSpanRow(CatenarySpan& span, std::int32_t rowNumber, std::int32_t temperature,
                       double tension) {
    span.setCableTension(tension);
    span.solveLowPoint(span.getCableTension());
    span.computeArcLengths(span.getCableTension());
    span.computeSag();
    span.computeApparentSag();
    return {rowNumber, temperature,       span.getTotalCableLength(),
            tension,   span.getSpanSag(), span.getSpanApparentSag()};
}

}  // namespace fennimar
