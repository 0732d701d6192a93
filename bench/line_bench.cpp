// The Sag command on whole pole lines of 10 to 10,000 spans, through the host as the program
// runs it (the module loaded, the command line reading the user's lines, the dialog taken with
// its defaults), and the Poleload and Sagtable commands on the longest line. Each Sag benchmark
// reports the time per span ("per_span"); at the end the program prints the time per span at
// each length and how it grows from the shortest line to the longest. The Sagtension command
// designs and draws the same line of 1,000 spans for the weather.
//
// Run: line_bench [--benchmark_filter=...]; "--spans=N" runs a single Sag of N spans instead (a
// smoke run), "--sagtension-spans=N" a single Sagtension.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_session.h"
#include "bench/pole_line.h"

namespace {

using fennimar::bench::BenchSession;
using Clock = std::chrono::steady_clock;

constexpr int kLongestLine = 10'000;

BenchSession& session() {
    static BenchSession instance;
    return instance;
}

// Seconds per span of the Sag runs, by line length.
std::map<int, double>& secondsPerSpan() {
    static std::map<int, double> figures;
    return figures;
}

// Runs Sag (or Sagtension) on a new drawing; the seconds it took. Aborts the benchmark when the
// drawing does not hold one cable per span afterwards.
double designLineOnNewDrawing(int spans, std::vector<std::string> lines) {
    const std::string command = lines.front();
    session().useDrawing(nullptr);
    const Clock::time_point start = Clock::now();
    const bool completed = session().run(std::move(lines));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto cables = fennimar::bench::drawnCounts(session().drawing()).cables;
    if (!completed || cables != static_cast<std::size_t>(spans)) {
        std::fprintf(stderr, "%s on %d spans drew %zu cables\n", command.c_str(), spans, cables);
        std::exit(1);
    }
    return seconds;
}

void sagLine(benchmark::State& state) {
    const int spans = static_cast<int>(state.range(0));
    const std::vector<std::string> lines = fennimar::bench::sagInput(spans);
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> input = lines;
        session().useDrawing(nullptr);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        const bool completed = session().run(std::move(input));
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        const auto cables = fennimar::bench::drawnCounts(session().drawing()).cables;
        if (!completed || cables != static_cast<std::size_t>(spans)) {
            state.SkipWithError("the line was not drawn in full");
            break;
        }
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    secondsPerSpan()[spans] = seconds / (iterations * spans);
    state.counters["per_span"] = benchmark::Counter(
        spans, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Makes the longest line the working drawing, unless it already is (as the last Sag benchmark
// leaves it).
void useLongestLine() {
    static bool drawn = false;
    const auto counts = fennimar::bench::drawnCounts(session().drawing());
    if (!drawn || counts.cables != kLongestLine) {
        designLineOnNewDrawing(kLongestLine, fennimar::bench::sagInput(kLongestLine));
        drawn = true;
    }
}

// A command that selects a cable of the longest line and adds texts to the drawing.
void selectingCommand(benchmark::State& state, const char* command, std::size_t textsAdded) {
    useLongestLine();
    const std::string picked = fennimar::bench::pointOnLine(kLongestLine);
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t textsBefore = fennimar::bench::drawnCounts(session().drawing()).texts;
        state.ResumeTiming();
        const bool completed = session().run({command, picked});
        state.PauseTiming();
        const std::size_t added =
            fennimar::bench::drawnCounts(session().drawing()).texts - textsBefore;
        if (!completed || added != textsAdded) {
            state.SkipWithError("the command did not add the texts expected");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["spans"] = kLongestLine;
    state.counters["per_span"] = benchmark::Counter(
        kLongestLine, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Two labels at each end of the line and one at every pole between.
void poleload(benchmark::State& state) {
    selectingCommand(state, "Poleload", kLongestLine + 3);
}

// Five headings and the eleven rows of the default sag table in five columns.
void sagtable(benchmark::State& state) {
    selectingCommand(state, "Sagtable", 5 + 11 * 5);
}

// The whole Sagtension command: the catalogue and criteria read, the ruling span's design, every
// span's cable drawn at its largest final sag and stored, the table printed and drawn.
void sagtensionLine(benchmark::State& state) {
    const int spans = static_cast<int>(state.range(0));
    const std::vector<std::string> lines = fennimar::bench::sagtensionInput(spans);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> input = lines;
        session().useDrawing(nullptr);
        state.ResumeTiming();
        const bool completed = session().run(std::move(input));
        state.PauseTiming();
        const auto cables = fennimar::bench::drawnCounts(session().drawing()).cables;
        if (!completed || cables != static_cast<std::size_t>(spans)) {
            state.SkipWithError("the line was not drawn in full");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["per_span"] = benchmark::Counter(
        spans, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(sagLine)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(kLongestLine)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(sagtensionLine)->Arg(1'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(poleload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sagtable)->Unit(benchmark::kMillisecond)->UseRealTime();

void printGrowth() {
    const std::map<int, double>& figures = secondsPerSpan();
    if (figures.empty()) {
        return;
    }
    std::printf("\nSag, time per span:\n");
    for (const auto& [spans, seconds] : figures) {
        std::printf("  %6d spans  %8.1f us\n", spans, seconds * 1e6);
    }
    const auto shortest = figures.begin();
    const auto longest = std::prev(figures.end());
    for (const auto& [spans, seconds] : figures) {
        if (spans != longest->first && spans >= 100) {
            std::printf("  per span at %d spans / per span at %d spans: %.2f\n", longest->first,
                        spans, longest->second / seconds);
        }
    }
    if (shortest != longest) {
        std::printf("  per span at %d spans / per span at %d spans: %.2f\n", longest->first,
                    shortest->first, longest->second / shortest->second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument.starts_with("--spans=")) {
            const int spans = std::atoi(argv[i] + 8);
            const double seconds = designLineOnNewDrawing(spans, fennimar::bench::sagInput(spans));
            std::printf("Sag on %d spans: %.3f s, %.1f us per span\n", spans, seconds,
                        seconds / spans * 1e6);
            return 0;
        }
        if (argument.starts_with("--sagtension-spans=")) {
            const int spans = std::atoi(argv[i] + 19);
            const double seconds =
                designLineOnNewDrawing(spans, fennimar::bench::sagtensionInput(spans));
            std::printf("Sagtension on %d spans: %.3f s, %.1f us per span\n", spans, seconds,
                        seconds / spans * 1e6);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printGrowth();
    return 0;
}
