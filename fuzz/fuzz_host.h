#pragma once
// One host for the whole fuzzing run, with the module linked in and attached as the loader
// attaches it: the module's resources, DllMain's attach and the initialise message. Each input
// gets a drawing and input lines of its own; what a command leaves behind (an object open, a
// resource handle pushed) is a finding.

#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"

namespace fennimar::fuzz {

class FuzzHost {
  public:
    FuzzHost();
    ~FuzzHost();
    FuzzHost(const FuzzHost&) = delete;
    FuzzHost& operator=(const FuzzHost&) = delete;
    FuzzHost(FuzzHost&&) = delete;
    FuzzHost& operator=(FuzzHost&&) = delete;

    // Makes the drawing the working drawing (nullptr: a new one) and forgets the transcript.
    void useDrawing(std::unique_ptr<DrawingDatabase> drawing);
    // Runs the lines through the command line (and its dialogs) until they end; aborts when a
    // command left an object open or a resource handle pushed.
    RunResult run(std::vector<std::string> lines);

    [[nodiscard]] HostContext& host() { return *host_; }

  private:
    std::unique_ptr<HostContext> host_;
    std::unique_ptr<ScopedHostContext> current_;
    HINSTANCE instance_ = nullptr;
};

// The process's one host, made on first use.
[[nodiscard]] FuzzHost& fuzzHost();

// Stops the run with a message on standard error: a finding.
[[noreturn]] void fail(const char* target, const std::string& what, const std::string& detail = {});

}  // namespace fennimar::fuzz
