// The whole design of one span (the control span of a line: its reference state, pole loads,
// hottest crept state and every sag-table row, as the Sag command runs them) over a grid of
// realistic parameters: weight 0.1 to 5 lb/ft, tension 200 to 20,000 lb, span 20 to 2,000 ft,
// height difference 0 to the span length, and the temperature and sag-table settings designers
// use. The design runs through designLine with an output that only keeps the rows it is given.
//
// First the grid is swept, each design timed once, and the slowest designs are listed with what
// their searches printed (every 100th pass of a search prints a progress line, so the counts
// tell how long the searches ran). Then the slowest design and a typical one are benchmarked.
//
// Run: span_grid_bench [--benchmark_filter=...]; "--sweep-only" lists the slowest and ends;
// "--trace" names each design on standard error before it runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/design/line_design.h"
#include "transcript/print_sink.h"

namespace {

using fennimar::ControlRow;
using fennimar::ResultRow;
using fennimar::SpanParameters;

// Keeps the control span's rows, so that designLine can read them back; draws nothing.
class KeepingOutput final : public fennimar::LineDesignOutput {
  public:
    std::optional<std::string> drawCable(CatenarySpan& span) override {
        span.cableObjectId = AcDbObjectId(++cables_);
        return std::to_string(cables_);
    }
    bool controlCableDrawn(CatenarySpan& /*controlSpan*/, const std::string& /*handle*/) override {
        return true;
    }
    bool storeResultRow(CatenarySpan& /*span*/, const ResultRow& row) override {
        rows_.push_back(row);
        return true;
    }
    bool storeSpanData(CatenarySpan& span) override {
        lastTension_ = span.getCableTension();
        return true;
    }
    bool controlSpanFinished(CatenarySpan& /*controlSpan*/) override { return true; }
    bool storeSpanLink(CatenarySpan& /*controlSpan*/, int /*link*/,
                       const std::string& /*handle*/) override {
        return true;
    }
    std::optional<ControlRow> readControlRow(CatenarySpan& /*controlSpan*/,
                                             int rowNumber) override {
        if (rowNumber < 1 || rowNumber > static_cast<int>(rows_.size())) {
            return std::nullopt;
        }
        const ResultRow& row = rows_[static_cast<std::size_t>(rowNumber - 1)];
        return ControlRow{row.cableTemperature, row.cableTension};
    }

    [[nodiscard]] std::size_t rowCount() const { return rows_.size(); }
    [[nodiscard]] double lastTension() const { return lastTension_; }

  private:
    std::uint64_t cables_ = 0;
    std::vector<ResultRow> rows_;
    double lastTension_ = 0.0;
};

// Temperatures and sag tables as designers set them.
struct Settings {
    const char* name;
    int minTemperature;
    int maxTemperature;
    int tableLow;
    int tableHigh;
    int tableIncrement;
};

constexpr std::array kSettings{
    Settings{"dialog defaults (0..220 F, table 60..100 by 4)", 0, 220, 60, 100, 4},
    Settings{"cold climate (-40..120 F, table -40..120 by 10)", -40, 120, -40, 120, 10},
    Settings{"fine table (0..212 F, table 0..212 by 2)", 0, 212, 0, 212, 2},
    Settings{"table below the minimum (30..167 F, table 0..120 by 5)", 30, 167, 0, 120, 5},
};
constexpr std::array kWeights{0.1, 0.3, 1.2, 2.5, 5.0};            // lb/ft
constexpr std::array kTensions{200.0, 1000.0, 5000.0, 20000.0};    // lb
constexpr std::array kSpans{20.0, 100.0, 300.0, 800.0, 2000.0};    // ft
constexpr std::array kHeightFractions{0.0, 0.05, 0.25, 0.6, 1.0};  // of the span

struct GridSpan {
    double weight = 0.0;
    double tension = 0.0;
    double span = 0.0;
    double heightDifference = 0.0;
    std::size_t settings = 0;
};

SpanParameters parametersOf(const GridSpan& grid) {
    const Settings& settings = kSettings.at(grid.settings);
    SpanParameters parameters;
    parameters.weightPerFoot = grid.weight;
    parameters.cableTension = grid.tension;
    parameters.cableMinTemperature = settings.minTemperature;
    parameters.cableMaxTemperature = settings.maxTemperature;
    parameters.sagTableLowTemperature = settings.tableLow;
    parameters.sagTableHighTemperature = settings.tableHigh;
    parameters.sagTableTempIncrement = settings.tableIncrement;
    return parameters;
}

// What one design printed: progress lines of the two searches.
struct Printed {
    long lowPointLines = 0;
    long tensionLines = 0;
    long passLimitLines = 0;
};

Printed* counting = nullptr;

void countLine(std::string_view text) {
    if (counting == nullptr) {
        return;
    }
    if (text.starts_with("\nAttach point")) {
        ++counting->lowPointLines;
    } else if (text.starts_with("\niteration")) {
        ++counting->tensionLines;
    } else if (text.starts_with("\nCable length difference")) {
        ++counting->passLimitLines;
    }
}

// The control span (left support higher), alone on the line.
std::size_t design(const GridSpan& grid) {
    const SpanParameters parameters = parametersOf(grid);
    const AcGePoint2d left(0.0, grid.heightDifference / parameters.yScaleFeetperInch);
    const AcGePoint2d right(grid.span / parameters.xScaleFeetperInch, 0.0);
    KeepingOutput output;
    fennimar::designLine(parameters, fennimar::AttachmentPointList{}, left, right, output);
    return output.rowCount();
}

std::vector<GridSpan> grid() {
    std::vector<GridSpan> spans;
    for (std::size_t settings = 0; settings < kSettings.size(); ++settings) {
        for (const double weight : kWeights) {
            for (const double tension : kTensions) {
                for (const double span : kSpans) {
                    for (const double fraction : kHeightFractions) {
                        spans.push_back({weight, tension, span, span * fraction, settings});
                    }
                }
            }
        }
    }
    return spans;
}

struct Timed {
    GridSpan span;
    double seconds = 0.0;
    std::size_t rows = 0;
    Printed printed;
};

std::string describe(const GridSpan& span) {
    char text[200];
    std::snprintf(text, sizeof text, "w %.1f lb/ft, H %.0f lb, S %.0f ft, h %.0f ft, %s",
                  span.weight, span.tension, span.span, span.heightDifference,
                  kSettings.at(span.settings).name);
    return text;
}

std::vector<Timed> sweep(bool trace) {
    using Clock = std::chrono::steady_clock;
    std::vector<Timed> timed;
    const Clock::time_point begin = Clock::now();
    for (const GridSpan& span : grid()) {
        Timed entry{span, 0.0, 0, {}};
        if (trace) {
            std::fprintf(stderr, "%s\n", describe(span).c_str());
        }
        counting = &entry.printed;
        const Clock::time_point start = Clock::now();
        entry.rows = design(span);
        entry.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        counting = nullptr;
        if (entry.seconds > 1.0) {
            std::fprintf(stderr, "  slow: %.1f s | %s\n", entry.seconds, describe(span).c_str());
        }
        timed.push_back(entry);
    }
    const double total = std::chrono::duration<double>(Clock::now() - begin).count();
    std::sort(timed.begin(), timed.end(),
              [](const Timed& a, const Timed& b) { return a.seconds > b.seconds; });
    std::printf("Swept %zu designs in %.2f s; median %.3f ms; the slowest:\n", timed.size(), total,
                timed[timed.size() / 2].seconds * 1e3);
    for (std::size_t k = 0; k < 10 && k < timed.size(); ++k) {
        const Timed& entry = timed[k];
        std::printf(
            "  %9.3f ms  %3zu rows  progress lines: %5ld low point, %4ld tension, %ld "
            "pass limit  | %s\n",
            entry.seconds * 1e3, entry.rows, entry.printed.lowPointLines,
            entry.printed.tensionLines, entry.printed.passLimitLines, describe(entry.span).c_str());
    }
    std::fflush(stdout);
    return timed;
}

void designSpan(benchmark::State& state, GridSpan span) {
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = design(span);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetLabel(describe(span));
}

}  // namespace

int main(int argc, char** argv) {
    const fennimar::ScopedPrintSink quiet(countLine);
    bool sweepOnly = false;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        sweepOnly = sweepOnly || std::string_view(argv[i]) == "--sweep-only";
        trace = trace || std::string_view(argv[i]) == "--trace";
    }
    const std::vector<Timed> timed = sweep(trace);
    if (sweepOnly) {
        return 0;
    }
    const GridSpan typical{1.2, 1000.0, 300.0, 15.0, 0};
    benchmark::RegisterBenchmark("designSpan/typical", designSpan, typical)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("designSpan/slowest", designSpan, timed.front().span)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
