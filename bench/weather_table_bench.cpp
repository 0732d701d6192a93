// The weather design's sag-tension table: every case of a criteria set in the three states
// (initial, after creep, after load) on one ruling span, for a conductor given by its published
// stress-strain curves and for one given by linear moduli; and the design that searches the
// largest everyday tension meeting every limit, which makes one table per step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "weather/sag_tension_table.h"
#include "weather/tension_design.h"

namespace {

using namespace fennimar::weather;

// Drake, 795 kcmil 26/7 ACSR, with the 26/7 curves of the Aluminum Association (1974) as the
// handbook chapter of Douglass and Thrash (Fig. 14.7) prints them.
Conductor drake() {
    Conductor drake;
    drake.codeWord = "Drake";
    drake.diameter = 1.108;
    drake.totalArea = 0.7264;
    drake.coreArea = 0.1019;
    drake.weightPerFoot = 1.094;
    drake.ratedStrength = 31500.0;
    drake.outerThermalCoefficient = 12.8e-6;
    drake.coreThermalCoefficient = 6.4e-6;
    StressStrainCurves curves;
    curves.temperatureF = 72.5;
    curves.outer.initial.a = {-512.0, 49020.0, -11800.0, -57600.0, 0.0};
    curves.outer.creep.a = {0.0, 53450.0 - 37150.0, 0.0, 0.0, 0.0};
    curves.outer.finalModulus = 68.95e5;
    curves.core.initial.a = {0.0, 37150.0, 0.0, 0.0, 0.0};
    curves.core.finalModulus = 38.60e5;
    drake.stressStrain = curves;
    return drake;
}

// The same conductor with linear moduli of copper's order (GO 95 Appendix C: 17,000,000 psi)
// and a creep strain.
Conductor linearDrake() {
    Conductor conductor = drake();
    conductor.coreArea = 0.0;
    conductor.stressStrain =
        LinearModuli{PartModuli{17.0e6, 17.0e6}, PartModuli{}, CreepStrain{0.05}};
    return conductor;
}

WeatherCase weatherCase(std::string name, double temperature, double ice = 0.0, double wind = 0.0,
                        double k = 0.0) {
    WeatherCase weather;
    weather.name = std::move(name);
    weather.temperatureF = temperature;
    weather.ice = ice;
    weather.wind = wind;
    weather.k = k;
    return weather;
}

// NESC heavy loading with the commonly quoted limits, and the bare conductor from -20 F to 212 F:
// ten cases, thirty rows.
std::vector<WeatherCase> heavyCriteria() {
    std::vector<WeatherCase> cases;
    WeatherCase heavy = weatherCase("NESC heavy", 0.0, 0.5, 4.0, 0.30);
    heavy.limit = TensionLimit{ConductorState::initial, 60.0, TensionLimit::Unit::percentOfRated,
                               TensionKind::support};
    cases.push_back(heavy);
    cases.push_back(weatherCase("ice 32 F", 32.0, 0.5));
    constexpr std::array kTemperatures{-20.0, 0.0, 30.0, 60.0, 90.0, 120.0, 167.0, 212.0};
    std::ranges::transform(kTemperatures, std::back_inserter(cases), [](double temperature) {
        return weatherCase(std::to_string(temperature), temperature);
    });
    cases[5].limit = TensionLimit{ConductorState::final, 25.0, TensionLimit::Unit::percentOfRated,
                                  TensionKind::support};
    return cases;
}

// A run of eight suspension spans of 500 to 850 ft (ruling span about 700 ft).
SpanRun run() {
    return SpanRun{{{500.0, 0.0},
                    {650.0, 10.0},
                    {700.0, -5.0},
                    {850.0, 20.0},
                    {720.0, 0.0},
                    {600.0, -15.0},
                    {780.0, 5.0},
                    {690.0, 0.0}}};
}

void wholeTable(benchmark::State& state, const Conductor& conductor) {
    const std::vector<WeatherCase> cases = heavyCriteria();
    const SpanRun spans = run();
    for (auto _ : state) {
        auto table = sagTensionTable(conductor, spans, cases, 6200.0);
        benchmark::DoNotOptimize(table);
    }
    state.counters["rows"] = static_cast<double>(cases.size() * 3);
}

// cppcheck-suppress constParameterCallback ; the loop over the state needs it mutable
void design(benchmark::State& state, const Conductor& conductor) {
    const std::vector<WeatherCase> cases = heavyCriteria();
    const SpanRun spans = run();
    for (auto _ : state) {
        auto result = designTension(conductor, spans, cases);
        benchmark::DoNotOptimize(result);
    }
}

BENCHMARK_CAPTURE(wholeTable, curves, drake())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(wholeTable, linear_moduli, linearDrake())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(design, curves, drake())->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
