#pragma once
// A host with the module linked in and attached as the loader attaches it: a module handle that
// knows the module's resources, DllMain's attach and the initialise message. The user's input is
// a list of lines, read by the command line and by the host's scripted dialog presenter alike. The
// destructor unloads the module again.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing/drawing_database.h"
#include "editor/vector_line_source.h"
#include "framework/dialog_framework.h"
#include "framework/scripted_dialog_presenter.h"
#include "host/acrx.h"
#include "host/winuser.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"

extern "C" BOOL DllMain(HINSTANCE moduleInstance, DWORD reason, LPVOID reserved);

namespace fennimar {

inline std::filesystem::path sourceDirectory() {
    const char* const directory = std::getenv("FENNIMAR_SOURCE_DIR");
    return directory == nullptr ? std::filesystem::path(".") : std::filesystem::path(directory);
}

class ModuleHost {
  public:
    explicit ModuleHost(std::vector<std::string> lines = {}) {
        setInput(std::move(lines));
        instance_ = host.dialogFramework().createModuleHandle("libfennimar.so",
                                                              sourceDirectory() / "resources");
        DllMain(instance_, DLL_PROCESS_ATTACH, nullptr);
        acrxEntryPoint(AcRx::kInitAppMsg, appId());
    }
    ~ModuleHost() {
        acrxEntryPoint(AcRx::kUnloadAppMsg, appId());
        DllMain(instance_, DLL_PROCESS_DETACH, nullptr);
        host.dialogFramework().releaseModuleHandle(instance_);
    }
    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;
    ModuleHost(ModuleHost&&) = delete;
    ModuleHost& operator=(ModuleHost&&) = delete;

    // New input lines for the command line and the dialogs, replacing what is left.
    void setInput(std::vector<std::string> lines) {
        auto input = std::make_unique<VectorLineSource>(std::move(lines));
        host.setLineSource(input.get());
        input_ = std::move(input);
    }

    // Runs the command line until the input ends.
    RunResult runCommandLine() {
        CommandLine commandLine(host);
        return commandLine.run();
    }
    [[nodiscard]] const std::string& transcript() { return host.transcript().text(); }
    [[nodiscard]] HINSTANCE instance() const { return instance_; }
    [[nodiscard]] void* appId() { return this; }
    [[nodiscard]] std::size_t linesLeft() const { return input_->linesLeft(); }
    [[nodiscard]] LineSource& input() { return *input_; }

    HostContext host;

  private:
    std::unique_ptr<VectorLineSource> input_;
    ScopedHostContext current_{host};
    HINSTANCE instance_ = nullptr;
};

}  // namespace fennimar
