/*
 * Makes the stringing rows of all spans from a single sag-tension table. Each temperature becomes
 * a bare weather case, the everyday case is added to anchor the table at the known tension, and
 * the ruling-span tension read back for each temperature is then used to hang every span on its
 * own catenary. The result is indexed by span first, then by temperature.
 */
#include "commands/design/weather_stringing.h"

#include <cmath>
#include <exception>
#include <string>

#include "weather/catenary.h"
#include "weather/sag_tension_table.h"

namespace fennimar {

namespace {

Result<std::vector<std::vector<StringingRow>>> stringingRows(
    const WeatherStringing& design, std::span<const weather::SpanInput> spans,
    std::span<const std::int32_t> temperatures) {
    std::vector<weather::WeatherCase> cases;
    cases.reserve(temperatures.size() + 1);
    for (const std::int32_t temperature : temperatures) {
        weather::WeatherCase bare;
        bare.name = std::to_string(temperature) + " F";
        bare.temperatureF = temperature;
        cases.push_back(bare);
    }
    // Goes last so that case k of the table is still temperature k in the loop below. Its limit is
    // dropped: the tension it holds at is handed in, already settled.
    weather::WeatherCase everyday = design.creepCase;
    everyday.limit.reset();
    everyday.isCreepCase = true;
    cases.push_back(everyday);
    const weather::SpanRun run{{spans.begin(), spans.end()}};
    const Result<weather::SagTensionTable> table =
        weather::sagTensionTable(design.conductor, run, cases, design.everydayTension);
    if (!table) {
        return Failure{table.error()};
    }
    std::vector<std::vector<StringingRow>> rows(spans.size());
    for (std::size_t k = 0; k < temperatures.size(); ++k) {
        const std::int32_t temperature = temperatures[k];
        // One tension per temperature, shared by all spans; only the sag and length differ between
        // them.
        const double tension = table->row(k, weather::ConductorState::initial).horizontalTension;
        const bool within = temperature >= design.coldest && temperature <= design.hottest;
        const int number = static_cast<int>(k) + 1;
        for (std::size_t s = 0; s < spans.size(); ++s) {
            const weather::SpanInput& span = spans[s];
            const weather::CatenaryShape shape = weather::catenaryShape(
                span.length, span.rise, tension, design.conductor.weightPerFoot);
            // The sag times the cosine of the chord's slope: a rise of 75 ft over 100 ft gives
            // 0.8, so a 5 ft sag appears as 4 ft. In a level span the two are equal.
            const double apparent =
                std::cos(std::atan(std::abs(span.rise) / span.length)) * shape.sag;
            const bool solved =
                std::isfinite(tension) && std::isfinite(shape.sag) && std::isfinite(shape.length);
            // One value that is not finite zeroes the whole row, but the row is still added, so
            // every span has a row for each temperature.
            rows[s].push_back(
                {solved ? ResultRow{number, temperature, shape.length, tension, shape.sag, apparent}
                        : ResultRow{number, temperature, 0.0, 0.0, 0.0, 0.0},
                 within, solved});
        }
    }
    return rows;
}

}  // namespace

Result<std::vector<std::vector<StringingRow>>> weatherStringingRows(
    const WeatherStringing& design, std::span<const weather::SpanInput> spans,
    std::span<const std::int32_t> temperatures) {
    // As designWeatherLine: a solve that cannot be bracketed throws.
    try {
        // A throw becomes a failure here already, so designedLine sees it as a returned error.
        return stringingRows(design, spans, temperatures);
    } catch (const std::exception& error) {
        return Failure{std::string("the weather design could not solve this line (") +
                       error.what() + ")"};
    }
}

}  // namespace fennimar
