// The whole design of one span (the control span of a line: its reference state, pole loads,
// hottest crept state and every sag-table row, as the Sag command runs them) over a grid of
// realistic parameters: weight 0.1 to 5 lb/ft, tension 200 to 20,000 lb, span 20 to 2,000 ft,
// height difference 0 to the span length, and the temperature and sag-table settings designers
// use. The design runs through designLine with an output that only keeps the rows it is given.
//
// First the grid is swept: each design is timed once in a child process, which is stopped when
// it runs longer than the time allowed (5 s), and the designs that did not finish and the
// slowest that did are listed with what their searches printed (every 100th pass of a search
// prints a progress line, so the counts tell how long the searches ran). Then the slowest design
// that finished and a typical one are benchmarked.
//
// Run: span_grid_bench [--benchmark_filter=...] [--allowed-seconds=S]; "--sweep-only" lists
// and ends; "--trace" names each design on standard error before it runs;
// "--design=WEIGHT,TENSION,SPAN,HEIGHT,SETTINGS" times that one design (settings 0 to 3, in the
// order of kSettings) within the time allowed and ends.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    bool controlSpanOffTheLine(CatenarySpan& /*controlSpan*/) override { return true; }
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

// The control span (left support higher), alone on the line; the number of its rows.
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
    bool finished = false;  // within the time allowed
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

// What a design run in a child process sends back.
struct ChildReport {
    double seconds = 0.0;
    std::size_t rows = 0;
    Printed printed;
};

// Times one design in a child process, which is ended when it runs longer than the time
// allowed: a design whose searches run for hours must not stop the sweep.
Timed timeInChild(const GridSpan& span, double allowedSeconds) {
    Timed timed{span, false, allowedSeconds, 0, {}};
    int channel[2] = {-1, -1};
    if (pipe(channel) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (child == 0) {
        close(channel[0]);
        ChildReport report;
        const fennimar::ScopedPrintSink counting([&report](std::string_view text) {
            if (text.starts_with("\nAttach point")) {
                ++report.printed.lowPointLines;
            } else if (text.starts_with("\niteration")) {
                ++report.printed.tensionLines;
            } else if (text.starts_with("\nCable length difference")) {
                ++report.printed.passLimitLines;
            }
        });
        const auto start = std::chrono::steady_clock::now();
        report.rows = design(span);
        report.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool sent =
            write(channel[1], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    pollfd waiting{channel[0], POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(allowedSeconds * 1000.0));
    ChildReport report;
    if (ready == 1 &&
        read(channel[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
        timed.finished = true;
        timed.seconds = report.seconds;
        timed.rows = report.rows;
        timed.printed = report.printed;
    } else {
        kill(child, SIGKILL);
    }
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return timed;
}

void printTimed(const Timed& entry) {
    if (entry.finished) {
        std::printf(
            "  %10.3f ms  %3zu rows  progress lines: %6ld low point, %4ld tension, %ld "
            "pass limit | %s\n",
            entry.seconds * 1e3, entry.rows, entry.printed.lowPointLines,
            entry.printed.tensionLines, entry.printed.passLimitLines, describe(entry.span).c_str());
    } else {
        std::printf("  > %.0f s (stopped) | %s\n", entry.seconds, describe(entry.span).c_str());
    }
}

std::vector<Timed> sweep(bool trace, double allowedSeconds) {
    using Clock = std::chrono::steady_clock;
    std::vector<Timed> timed;
    const Clock::time_point begin = Clock::now();
    for (const GridSpan& span : grid()) {
        if (trace) {
            std::fprintf(stderr, "%s\n", describe(span).c_str());
        }
        timed.push_back(timeInChild(span, allowedSeconds));
    }
    const double total = std::chrono::duration<double>(Clock::now() - begin).count();
    std::sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
        return a.finished != b.finished ? !a.finished : a.seconds > b.seconds;
    });
    const auto unfinished = static_cast<std::size_t>(
        std::count_if(timed.begin(), timed.end(), [](const Timed& t) { return !t.finished; }));
    std::printf("Swept %zu designs in %.1f s, each allowed %.0f s; %zu did not finish:\n",
                timed.size(), total, allowedSeconds, unfinished);
    for (std::size_t k = 0; k < unfinished; ++k) {
        printTimed(timed[k]);
    }
    std::printf("The slowest that finished (median %.3f ms):\n",
                timed[unfinished + (timed.size() - unfinished) / 2].seconds * 1e3);
    for (std::size_t k = unfinished; k < unfinished + 10 && k < timed.size(); ++k) {
        printTimed(timed[k]);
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
    const fennimar::ScopedPrintSink quiet([](std::string_view /*text*/) {});
    bool sweepOnly = false;
    bool trace = false;
    double allowedSeconds = 5.0;
    std::optional<GridSpan> designOnly;
    std::vector<char*> benchmarkArguments;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--sweep-only") {
            sweepOnly = true;
        } else if (argument == "--trace") {
            trace = true;
        } else if (argument.starts_with("--allowed-seconds=")) {
            allowedSeconds = std::atof(argv[i] + argument.find('=') + 1);
        } else if (argument.starts_with("--design=")) {
            GridSpan span;
            if (std::sscanf(argv[i] + argument.find('=') + 1, "%lf,%lf,%lf,%lf,%zu", &span.weight,
                            &span.tension, &span.span, &span.heightDifference,
                            &span.settings) != 5 ||
                span.settings >= kSettings.size()) {
                std::fprintf(stderr, "--design=WEIGHT,TENSION,SPAN,HEIGHT,SETTINGS (0 to %zu)\n",
                             kSettings.size() - 1);
                return 2;
            }
            designOnly = span;
        } else {
            benchmarkArguments.push_back(argv[i]);
        }
    }
    if (designOnly) {
        printTimed(timeInChild(*designOnly, allowedSeconds));
        return 0;
    }
    const std::vector<Timed> timed = sweep(trace, allowedSeconds);
    if (sweepOnly) {
        return 0;
    }
    const GridSpan typical{1.2, 1000.0, 300.0, 15.0, 0};
    benchmark::RegisterBenchmark("designSpan/typical", designSpan, typical)
        ->Unit(benchmark::kMillisecond);
    const auto slowestFinished =
        std::find_if(timed.begin(), timed.end(), [](const Timed& entry) { return entry.finished; });
    if (slowestFinished != timed.end()) {
        benchmark::RegisterBenchmark("designSpan/slowest_finished", designSpan,
                                     slowestFinished->span)
            ->Unit(benchmark::kMillisecond);
    }
    int benchmarkArgc = static_cast<int>(benchmarkArguments.size());
    benchmark::Initialize(&benchmarkArgc, benchmarkArguments.data());
    if (benchmark::ReportUnrecognizedArguments(benchmarkArgc, benchmarkArguments.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
