#pragma once
// The host as the program sets it up, for the benchmarks: a HostContext with the built module
// (libfennimar.so beside the benchmark, with its resources) loaded by the module loader, and
// the command line run on lines given in advance. What the module prints is dropped, so that
// the timings measure the work and not the keeping of the transcript.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/drawing_database.h"
#include "editor/vector_line_source.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"
#include "runtime/module_loader.h"
#include "transcript/print_sink.h"

namespace fennimar::bench {

inline std::filesystem::path executableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : self.parent_path();
}

class BenchSession {
  public:
    BenchSession() {
        const Result<void> loaded = loader_.load(executableFolder() / "libfennimar.so");
        if (!loaded) {
            std::fprintf(stderr, "%s\n", loaded.error().c_str());
            std::exit(1);
        }
    }

    // Runs the command line on the lines until they end; false (with a message on standard
    // error) when the run did not complete.
    bool run(std::vector<std::string> lines) {
        VectorLineSource input(std::move(lines), "bench");
        host_.setLineSource(&input);
        CommandLine commandLine(host_);
        const RunResult result = commandLine.run();
        host_.setLineSource(nullptr);
        host_.transcript().clear();
        if (result.status != RunStatus::completed || result.commandsLeavingState != 0) {
            std::fprintf(stderr, "run did not complete: %s\n", result.message.c_str());
            return false;
        }
        return true;
    }

    // Makes the drawing the working one (nullptr: a new, empty one).
    void useDrawing(std::unique_ptr<DrawingDatabase> drawing) {
        host_.replaceDrawing(std::move(drawing));
    }

    [[nodiscard]] DrawingDatabase& drawing() const { return host_.drawing(); }
    [[nodiscard]] HostContext& host() { return host_; }

  private:
    HostContext host_;
    ScopedHostContext current_{host_};
    ScopedPrintSink quiet_{[](std::string_view /*text*/) {}};
    ModuleLoader loader_{host_};
};

// The number of polylines (cables) and texts in model space.
struct DrawnCounts {
    std::size_t cables = 0;
    std::size_t texts = 0;
};

inline DrawnCounts drawnCounts(const DrawingDatabase& drawing) {
    DrawnCounts counts;
    (void)drawing.forEachEntity(drawing.modelSpaceId(), [&counts](const AcDbEntity& entity) {
        if (dynamic_cast<const AcDbPolyline*>(&entity) != nullptr) {
            ++counts.cables;
        } else if (dynamic_cast<const AcDbText*>(&entity) != nullptr) {
            ++counts.texts;
        }
    });
    return counts;
}

}  // namespace fennimar::bench
