/*
 * Turns picked points into a designed line: spans in feet, one tension design for the whole run,
 * then the stringing rows, drawn state and pole loads of each span. designedLine does this in a
 * fixed order, since the table made by the tension design supplies the cases, temperatures and
 * tensions that the later steps use. Spans are matched by index throughout, in line.spans, the
 * run, the table rows and the stringing rows, so their order must not change on the way.
 * designWeatherLine wraps it and turns exceptions into failures.
 */
#include "commands/design/weather_line_design.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "commands/design/stringing_rows.h"
#include "commands/design/weather_stringing.h"
#include "weather/catenary.h"
#include "weather/conductor_load.h"
#include "weather/sag_tension_table.h"
#include "weather/span_run.h"

namespace fennimar {

namespace {

using weather::ConductorState;


weather::SpanRun runOf(std::span<const WeatherSpan> spans) {
    weather::SpanRun run;
    for (const WeatherSpan& span : spans) {
        run.spans.push_back({span.length, span.rise});
    }
    return run;
}

// Gives the index of the first case with the largest measure, since a tie does not replace the one
// found: ice of 0, 0.5 and 0.5 gives index 1. Only values above zero count, so no cases, or none
// with any ice or wind, give nothing.
std::optional<std::size_t> caseWithLargest(std::span<const weather::WeatherCase> cases,
                                           auto measure) {
    std::optional<std::size_t> found;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const double value = measure(cases[index]);
        if (value > 0.0 && (!found || value > measure(cases[*found]))) {
            found = index;
        }
    }
    return found;
}

// The case the table's everyday tension holds at: the creep case, or when the criteria mark
// none, the conductor bare in still air at 60 F.
weather::WeatherCase creepCaseOf(std::span<const weather::WeatherCase> cases) {
    // If several cases are marked, the first one is taken.
    const auto creep = std::ranges::find_if(
        cases, [](const weather::WeatherCase& weatherCase) { return weatherCase.isCreepCase; });
    if (creep != cases.end()) {
        return *creep;
    }
    // A case of its defaults is the conductor bare in still air at 60 F.
    weather::WeatherCase everyday;
    everyday.name = "everyday";
    everyday.isCreepCase = true;
    return everyday;
}

// The vertical load on each support of one conductor: in the plane the cable hangs in, the
// support carries the load of the cable from the low point to it; its share of that is the
// vertical part of the load.
void setVerticalLoads(WeatherSpan& span, const weather::LoadPerFoot& load, double tension) {
    // The shape is found under the resultant load, because with wind the cable hangs in a tilted
    // plane; only the vertical share of the support force is kept. With 1.2 lb/ft down and 0.5
    // across, the resultant of the two is 1.3 and the share 1.2 / 1.3, about 0.92.
    const weather::CatenaryShape shape =
        weather::catenaryShape(span.length, span.rise, tension, load.resultant);
    const double c = tension / load.resultant;
    const double verticalShare = load.vertical / std::hypot(load.vertical, load.horizontal);
    // Positions are measured from the low point. A level 300 ft span has its ends at -150 and 150;
    // at 1000 lb and 1.3 lb/ft each support then carries about 181 lb, a little over half of 1.2 *
    // 300, as the cable is longer than the span.
    const double left = shape.lowPointToLeft;
    const double right = left + span.length;
    span.leftVertical = verticalShare * tension * std::abs(std::sinh(left / c));
    span.rightVertical = verticalShare * tension * std::abs(std::sinh(right / c));
}

Result<WeatherLine> designedLine(const weather::Conductor& conductor,
                                 std::span<const weather::WeatherCase> cases,
                                 const WeatherLineInput& input) {
    if (input.points.size() < 2) {
        return Failure{"a line needs two attachment points at least"};
    }
    WeatherLine line;
    // Each point after the first closes a span with the one before it, so three points make two
    // spans.
    for (std::size_t index = 1; index < input.points.size(); ++index) {
        const AcGePoint2d left = input.points[index - 1];
        const AcGePoint2d right = input.points[index];
        WeatherSpan span;
        span.left = left;
        span.right = right;
        span.length = (right.x - left.x) * input.xScaleFeetperInch;
        span.rise = (right.y - left.y) * input.yScaleFeetperInch;
        // Written as a negation so that a length that is not a number fails too. The message
        // counts points from 1: index 1 names points 1 and 2.
        if (!(span.length > 0.0) || !std::isfinite(span.length) || !std::isfinite(span.rise)) {
            return Failure{"attachment points " + std::to_string(index) + " and " +
                           std::to_string(index + 1) +
                           " do not make a span: each point must lie right of the one before"};
        }
        line.spans.push_back(span);
    }
    const weather::SpanRun run = runOf(line.spans);

    Result<weather::TensionDesign> design = weather::designTension(conductor, run, cases);
    if (!design) {
        return Failure{design.error()};
    }
    line.design = std::move(*design);
    // Bound after the move, to the design held in line; the local design has been moved from by
    // now.
    const weather::SagTensionTable& table = line.design.table;

    // From here on the table's own cases are used, not the argument, because the indexes found
    // below also pick rows of that table.
    line.creepCase = creepCaseOf(table.cases);
    // The result is dereferenced at once, so the table must hold at least one case.
    line.coldest = std::ranges::min_element(table.cases, {}, &weather::WeatherCase::temperatureF)
                       ->temperatureF;
    line.hottest = std::ranges::max_element(table.cases, {}, &weather::WeatherCase::temperatureF)
                       ->temperatureF;
    Result<std::vector<std::vector<StringingRow>>> stringing = weatherStringingRows(
        {conductor, line.creepCase, table.everydayTension, line.coldest, line.hottest}, run.spans,
        input.stringingTemperatures);
    if (!stringing) {
        return Failure{stringing.error()};
    }

    const auto resultant = [&](const weather::WeatherCase& weatherCase) {
        return weather::loadPerFoot(conductor, weatherCase).resultant;
    };
    const auto transverse = [&](const weather::WeatherCase& weatherCase) {
        return weather::loadPerFoot(conductor, weatherCase).horizontal;
    };
    const auto ice = [](const weather::WeatherCase& weatherCase) { return weatherCase.ice; };
    // If no case has a load above zero the first case stands in, whereas strongestWind stays empty
    // and the transverse loads come out zero.
    line.heaviestLoadCase = caseWithLargest(table.cases, resultant).value_or(0);
    line.strongestWind = caseWithLargest(table.cases, transverse);
    // Found again as an index, to pick the table row; with equal temperatures it is the first such
    // case.
    const std::size_t hottest = static_cast<std::size_t>(
        std::ranges::max_element(table.cases, {}, &weather::WeatherCase::temperatureF) -
        table.cases.begin());
    const std::optional<std::size_t> iced = caseWithLargest(table.cases, ice);

    const weather::TableRow& heaviest = table.row(line.heaviestLoadCase, ConductorState::initial);
    const weather::LoadPerFoot heaviestLoad =
        weather::loadPerFoot(conductor, table.cases[line.heaviestLoadCase]);
    const double windLoad = line.strongestWind ? transverse(table.cases[*line.strongestWind]) : 0.0;

    for (std::size_t index = 0; index < line.spans.size(); ++index) {
        WeatherSpan& span = line.spans[index];
        // The hottest case goes first and a later one must sag more to replace it, so a tie keeps
        // the hottest. With final sags of 4.1 ft hot and 4.6 ft iced, the span is drawn iced. If
        // both are the same case, the second pass changes nothing.
        std::vector<std::size_t> drawable = {hottest};
        if (iced) {
            drawable.push_back(*iced);
        }
        for (const std::size_t candidate : drawable) {
            const weather::TableRow& row = table.row(candidate, ConductorState::final);
            const double sag = row.spans.at(index).sag;
            if (sag > span.drawnSag) {
                span.drawnCase = candidate;
                span.drawnState = row.state;
                span.drawnTension = row.horizontalTension;
                span.drawnLoad = row.loadPerFoot;
                span.drawnSag = sag;
            }
        }
        // Only the values are kept; the withinDesign and solved flags are not carried into the
        // span.
        for (const StringingRow& row : stringing->at(index)) {
            span.stringingRows.push_back(row.row);
        }
        setVerticalLoads(span, heaviestLoad, heaviest.horizontalTension);
        // Each pole takes half the wind on the span, whatever the rise: 0.5 lb/ft over 300 ft puts
        // 75 lb on either end.
        span.leftTransverse = windLoad * span.length / 2.0;
        span.rightTransverse = span.leftTransverse;
    }
    return line;
}

}  // namespace

// Thirteen temperatures, 0 to 120 F.
std::vector<std::int32_t> defaultStringingTemperatures() {
    return stringingTemperatures(kDefaultStringingLowest, kDefaultStringingHighest,
                                 kDefaultStringingStep);
}

Result<WeatherLine> designWeatherLine(const weather::Conductor& conductor,
                                      std::span<const weather::WeatherCase> cases,
                                      const WeatherLineInput& input) {
    // The weather design's root finders throw where a solve cannot be bracketed (a span of
    // billions of feet, say): the command ends with their word instead.
    try {
        // Failures that designedLine returns pass through unchanged; only exceptions get the
        // message below.
        return designedLine(conductor, cases, input);
    } catch (const std::exception& error) {
        return Failure{std::string("the weather design could not solve this line (") +
                       error.what() + ")"};
    }
}

}  // namespace fennimar
