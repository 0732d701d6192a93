// The engine's stepping searches beside closed-form solves of the same span. solveLowPoint
// reports, as the counter "vs_closed_form", how many closed-form low-point solves it costs;
// solveTensionForLength how many closed-form tension solves (the catenary's length between the
// supports in closed form, solved for the tension by Newton's method), and the tension that
// solve finds ("closed_form_lb") beside the search's ("tension_lb").

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string_view>

#include "engine/catenary_span.h"
#include "transcript/print_sink.h"

namespace {

struct TypicalSpan {
    const char* name = "";
    AcGePoint2d left;
    AcGePoint2d right;
    double tension = 0.0;  // lb, with 1 lb/ft
};

// Feet, drawn at 1 ft per drawing unit.
constexpr std::array kSpans{
    TypicalSpan{"level 300 ft", {0, 0}, {300, 0}, 2000},
    TypicalSpan{"inclined 300 ft, 10 ft", {0, 10}, {300, 0}, 2000},
    TypicalSpan{"steep 100 ft, 50 ft", {0, 50}, {100, 0}, 200},
};

// Keeps a result alive without letting the optimiser (or the read-write form of DoNotOptimize,
// which may route a double through a general register) touch the value.
void keep(const double& value) {
    benchmark::DoNotOptimize(value);
}

CatenarySpan buildSpan(const TypicalSpan& typical) {
    return {typical.left,
            typical.right,
            0.0,
            0.0000111,
            0.0003,
            typical.tension,
            0,
            120,
            1,
            0,
            120,
            10,
            1,
            1,
            1.0,
            typical.tension};
}

// The low point's distance from the left support, from c cosh((S-a)/c) - c cosh(a/c) = +-h.
double closedFormLowPoint(const CatenarySpan& span, double tension) {
    const double c = tension / span.weightPerFoot;
    const double S = span.spanLength;
    const double shift =
        c * std::asinh(span.spanHeightDifference / (2.0 * c * std::sinh(S / (2.0 * c))));
    return span.catenaryStartXY.y > span.catenaryEndXY.y ? S / 2.0 + shift : S / 2.0 - shift;
}

// The horizontal tension at which the cable between the span's supports is `length` long:
// sqrt(h^2 + (2c sinh(S/2c))^2) = length, solved for c = H / w by Newton's method from the
// parabola's c.
double closedFormTensionForLength(const CatenarySpan& span, double length) {
    const double S = span.spanLength;
    const double h = span.spanHeightDifference;
    const double level = std::sqrt(length * length - h * h);  // 2c sinh(S/2c)
    double c = std::sqrt(S * S * S / (24.0 * (level - S)));
    for (int step = 0; step < 50; ++step) {
        const double half = S / (2.0 * c);
        const double f = 2.0 * c * std::sinh(half) - level;
        const double slope = 2.0 * std::sinh(half) - 2.0 * half * std::cosh(half);
        const double next = c - f / slope;
        if (std::fabs(next - c) <= 1e-12 * c) {
            c = next;
            break;
        }
        c = next;
    }
    return c * span.weightPerFoot;
}

// Mean wall time of one call, measured over at least a few milliseconds.
template <class Call>
double secondsPerCall(Call&& call) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kAtLeast = std::chrono::milliseconds(5);
    long calls = 0;
    const Clock::time_point start = Clock::now();
    Clock::time_point now = start;
    while (now - start < kAtLeast) {
        for (int i = 0; i < 64; ++i) {
            call();
        }
        calls += 64;
        now = Clock::now();
    }
    return std::chrono::duration<double>(now - start).count() / static_cast<double>(calls);
}

double closedFormSecondsPerCall(const CatenarySpan& span, double tension) {
    return secondsPerCall([&] { benchmark::DoNotOptimize(closedFormLowPoint(span, tension)); });
}

void closedFormLowPointSolve(benchmark::State& state) {
    const TypicalSpan& typical = kSpans.at(static_cast<std::size_t>(state.range(0)));
    const CatenarySpan span = buildSpan(typical);
    for (auto _ : state) {
        benchmark::DoNotOptimize(closedFormLowPoint(span, typical.tension));
    }
    state.SetLabel(typical.name);
}

void solveLowPoint(benchmark::State& state) {
    const TypicalSpan& typical = kSpans.at(static_cast<std::size_t>(state.range(0)));
    CatenarySpan span = buildSpan(typical);
    for (auto _ : state) {
        span.solveLowPoint(typical.tension);
        keep(span.leftSupportDistance);
    }
    const double engine = secondsPerCall([&] {
        span.solveLowPoint(typical.tension);
        keep(span.leftSupportDistance);
    });
    state.counters["vs_closed_form"] = engine / closedFormSecondsPerCall(span, typical.tension);
    state.SetLabel(typical.name);
}

// The search of one sag-table row: range(1) 0 is 60 degrees above the minimum temperature (a
// longer cable), 1 is 20 degrees below it (a shorter one: the tension is raised first).
void solveTensionForLength(benchmark::State& state) {
    const TypicalSpan& typical = kSpans.at(static_cast<std::size_t>(state.range(0)));
    const int rise = state.range(1) == 0 ? 60 : -20;
    CatenarySpan reference = buildSpan(typical);
    reference.solveLowPoint(typical.tension);
    reference.computeArcLengths(typical.tension);
    reference.setMinTemperatureCableLength(reference.getTotalCableLength());
    reference.changeTemperatureBy(rise);

    CatenarySpan span = reference;
    for (auto _ : state) {
        span = reference;
        span.solveTensionForLength(typical.tension);
        keep(span.cableTension);
    }
    const double engine = secondsPerCall([&] {
        span = reference;
        span.solveTensionForLength(typical.tension);
        keep(span.cableTension);
    });
    const double target = reference.getTotalCableLength();
    const double closedForm = secondsPerCall(
        [&] { benchmark::DoNotOptimize(closedFormTensionForLength(reference, target)); });
    state.counters["vs_closed_form"] = engine / closedForm;
    state.counters["tension_lb"] = span.cableTension;
    state.counters["closed_form_lb"] = closedFormTensionForLength(reference, target);
    state.SetLabel(std::string(typical.name) + (rise > 0 ? ", 60 F warmer" : ", 20 F cooler"));
}

BENCHMARK(closedFormLowPointSolve)->DenseRange(0, kSpans.size() - 1);
BENCHMARK(solveLowPoint)->DenseRange(0, kSpans.size() - 1);
BENCHMARK(solveTensionForLength)->ArgsProduct({{0, 1, 2}, {0, 1}});

}  // namespace

int main(int argc, char** argv) {
    // The searches' progress lines would only disturb the timings.
    const fennimar::ScopedPrintSink quiet([](std::string_view) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
