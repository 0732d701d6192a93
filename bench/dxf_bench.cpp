// Saving and opening drawings of 1,000 and 10,000 cables with their records, as the Sag command
// leaves them (every cable with its span data and eleven sag-table rows, the control cable with
// a link to every cable, the control span's sag table): the writer and the reader on a text in
// memory, and the saving and opening of the file as the program does it (the save writes beside
// the target, syncs and renames). Each benchmark reports the time per 1,000 cables.
//
// Run: dxf_bench [--benchmark_filter=...]. bench/dxf_vs_ezdxf.py times the same files beside
// ezdxf.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_session.h"
#include "bench/pole_line.h"
#include "dxf/drawing_file.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"

namespace {

using fennimar::bench::BenchSession;

BenchSession& session() {
    static BenchSession instance;
    return instance;
}

// The drawing of a line of that many cables, drawn once by the Sag command, and its file text.
struct CableDrawing {
    std::unique_ptr<fennimar::DrawingDatabase> drawing;
    std::string text;
};

const CableDrawing& cableDrawing(int cables) {
    static std::map<int, CableDrawing> drawings;
    CableDrawing& entry = drawings[cables];
    if (!entry.drawing) {
        session().useDrawing(nullptr);
        if (!session().run(fennimar::bench::sagInput(cables))) {
            std::exit(1);
        }
        auto written = fennimar::writeDxf(session().drawing());
        auto read = written ? fennimar::readDxf(*written) : fennimar::Failure{written.error()};
        if (!read) {
            std::fprintf(stderr, "the drawing of %d cables did not read back: %s\n", cables,
                         read.error().c_str());
            std::exit(1);
        }
        if (fennimar::bench::drawnCounts(**read).cables != static_cast<std::size_t>(cables)) {
            std::fprintf(stderr, "the drawing of %d cables read back with other cables\n", cables);
            std::exit(1);
        }
        entry.text = std::move(written).value();
        entry.drawing = std::move(read).value();
    }
    return entry;
}

std::filesystem::path scratchFile(int cables) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fennimar-dxf-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder / ("cables-" + std::to_string(cables) + ".dxf");
}

void perThousandCables(benchmark::State& state, int cables, std::size_t bytes) {
    state.counters["per_1000_cables"] =
        benchmark::Counter(cables / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// The writer as saving uses it, handing the text on in pieces; the pieces are only counted.
void writeDxfInMemory(benchmark::State& state) {
    const int cables = static_cast<int>(state.range(0));
    const CableDrawing& drawing = cableDrawing(cables);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        const fennimar::Result<void> written =
            fennimar::writeDxf(*drawing.drawing, [&bytes](std::string_view piece) {
                bytes += piece.size();
                benchmark::DoNotOptimize(piece.data());
                return true;
            });
        if (!written) {
            state.SkipWithError(written.error().c_str());
            break;
        }
    }
    perThousandCables(state, cables, bytes);
}

void readDxfInMemory(benchmark::State& state) {
    const int cables = static_cast<int>(state.range(0));
    const CableDrawing& drawing = cableDrawing(cables);
    for (auto _ : state) {
        auto read = fennimar::readDxf(drawing.text);
        if (!read) {
            state.SkipWithError(read.error().c_str());
            break;
        }
        state.PauseTiming();  // the drawing's destruction is not part of reading it
        read.value().reset();
        state.ResumeTiming();
    }
    perThousandCables(state, cables, drawing.text.size());
}

void saveDrawingFile(benchmark::State& state) {
    const int cables = static_cast<int>(state.range(0));
    const CableDrawing& drawing = cableDrawing(cables);
    const std::filesystem::path file = scratchFile(cables);
    for (auto _ : state) {
        const fennimar::Result<void> saved = fennimar::saveDrawing(*drawing.drawing, file);
        if (!saved) {
            state.SkipWithError(saved.error().c_str());
            break;
        }
    }
    perThousandCables(state, cables, std::filesystem::file_size(file));
}

void openDrawingFile(benchmark::State& state) {
    const int cables = static_cast<int>(state.range(0));
    const CableDrawing& drawing = cableDrawing(cables);
    const std::filesystem::path file = scratchFile(cables);
    if (!fennimar::saveDrawing(*drawing.drawing, file)) {
        state.SkipWithError("the drawing could not be saved");
        return;
    }
    for (auto _ : state) {
        auto read = fennimar::openDrawing(file);
        if (!read) {
            state.SkipWithError(read.error().c_str());
            break;
        }
        state.PauseTiming();
        read.value().reset();
        state.ResumeTiming();
    }
    perThousandCables(state, cables, std::filesystem::file_size(file));
}

BENCHMARK(writeDxfInMemory)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(readDxfInMemory)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(saveDrawingFile)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(openDrawingFile)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(scratchFile(0).parent_path(), ignored);
    return 0;
}
