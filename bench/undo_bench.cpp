// The drawing's history on large drawings: what recording costs a Sag (the same Sag with and
// without a history step), what UNDO and REDO of that Sag cost, and UNDO of a small command
// (Sagtable's sixty texts, ERASE of one cable) on a drawing of 1,000 and 10,000 cables, which
// should not grow with the drawing. At the end it prints the memory the history's step of one
// Sag holds beside the memory of its drawing (the heap's bytes in use, from glibc's mallinfo2).
//
// Run: undo_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_session.h"
#include "bench/pole_line.h"
#include "editor/vector_line_source.h"
#include "runtime/command_stack.h"

namespace {

using fennimar::bench::BenchSession;

BenchSession& session() {
    static BenchSession instance;
    return instance;
}

// Makes a new drawing holding a line of that many spans, its Sag the one step of the history.
void designLine(int spans) {
    session().useDrawing(nullptr);
    if (!session().run(fennimar::bench::sagInput(spans)) || session().drawing().undoSteps() != 1) {
        std::fprintf(stderr, "the line of %d spans was not drawn as one step\n", spans);
        std::exit(1);
    }
}

// Sag through the command line, which makes it one step of the history.
void sagRecorded(benchmark::State& state) {
    const int spans = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        session().useDrawing(nullptr);
        std::vector<std::string> lines = fennimar::bench::sagInput(spans);
        state.ResumeTiming();
        session().run(std::move(lines));
    }
}

// The same Sag called as the module's command alone, with nothing recorded.
void sagUnrecorded(benchmark::State& state) {
    const int spans = static_cast<int>(state.range(0));
    fennimar::HostContext& host = session().host();
    const fennimar::RegisteredCommand* sag = host.commandStack().lookup("Sag");
    for (auto _ : state) {
        state.PauseTiming();
        session().useDrawing(nullptr);
        std::vector<std::string> lines = fennimar::bench::sagInput(spans);
        lines.erase(lines.begin());  // the command's name: the command is called here
        fennimar::VectorLineSource input(std::move(lines), "bench");
        host.setLineSource(&input);
        state.ResumeTiming();
        sag->function();
        state.PauseTiming();
        host.setLineSource(nullptr);
        host.transcript().clear();
        state.ResumeTiming();
    }
}

// UNDO of the whole Sag, then (untimed) REDO; and the other way round.
void undoSag(benchmark::State& state) {
    designLine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        session().drawing().undo();
        state.PauseTiming();
        session().drawing().redo();
        state.ResumeTiming();
    }
}

void redoSag(benchmark::State& state) {
    designLine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        session().drawing().undo();
        state.ResumeTiming();
        session().drawing().redo();
    }
}

// A small command on the large drawing, then its UNDO through the command line (timed).
void undoAfter(benchmark::State& state, const std::vector<std::string>& command) {
    const int spans = static_cast<int>(state.range(0));
    designLine(spans);
    for (auto _ : state) {
        state.PauseTiming();
        session().run(command);
        const std::size_t steps = session().drawing().undoSteps();
        state.ResumeTiming();
        session().run({"UNDO"});
        state.PauseTiming();
        if (session().drawing().undoSteps() != steps - 1) {
            state.SkipWithError("the command left no step to undo");
            break;
        }
        state.ResumeTiming();
    }
}

void undoSagtable(benchmark::State& state) {
    undoAfter(state, {"Sagtable", fennimar::bench::pointOnLine(static_cast<int>(state.range(0)))});
}

void undoErase(benchmark::State& state) {
    undoAfter(state, {"ERASE", fennimar::bench::pointOnLine(static_cast<int>(state.range(0))), ""});
}

// ERASE of one cable: the pick, and the search of the line's records that still name it.
void eraseCable(benchmark::State& state) {
    const int spans = static_cast<int>(state.range(0));
    designLine(spans);
    const std::vector<std::string> erase{"ERASE", fennimar::bench::pointOnLine(spans), ""};
    for (auto _ : state) {
        session().run(erase);
        state.PauseTiming();
        session().run({"UNDO"});
        state.ResumeTiming();
    }
}

BENCHMARK(sagRecorded)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sagUnrecorded)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(undoSag)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(redoSag)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each of these runs a command that picks a cable (untimed, but as long as the drawing is large)
// before the part timed: a fixed number of iterations keeps the run short.
constexpr int kPickingIterations = 20;
BENCHMARK(undoSagtable)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Iterations(kPickingIterations)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(undoErase)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Iterations(kPickingIterations)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(eraseCable)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Iterations(kPickingIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// What the step of a Sag holds: the heap in use with the step, less the heap in use once the
// step is dropped (the history bounded to no step); and the drawing's heap beside it.
void printHistoryMemory(int spans) {
    constexpr double kMiB = 1024.0 * 1024.0;
    session().useDrawing(nullptr);
    const std::size_t empty = heapInUse();
    designLine(spans);
    const std::size_t withStep = heapInUse();
    session().drawing().setHistoryLimit(0);
    const std::size_t withoutStep = heapInUse();
    std::printf("Sag of %d spans: the drawing %.1f MiB, its step of the history %.2f MiB\n", spans,
                static_cast<double>(withoutStep - empty) / kMiB,
                static_cast<double>(withStep - withoutStep) / kMiB);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const int spans : {1'000, 10'000}) {
        printHistoryMemory(spans);
    }
    return 0;
}
