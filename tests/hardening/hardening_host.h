#pragma once
// A host with the module linked in and attached as the loader attaches it, working on a drawing
// given to it (read from a file, say). The user's input is a list of lines, read by the command
// line and by the scripted dialog presenter alike.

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

namespace fennimar::hardening {

inline std::filesystem::path fromEnvironment(const char* variable) {
    const char* const value = std::getenv(variable);
    return value == nullptr ? std::filesystem::path(".") : std::filesystem::path(value);
}
inline std::filesystem::path sourceDir() {
    return fromEnvironment("FENNIMAR_SOURCE_DIR");
}
inline std::filesystem::path binaryDir() {
    return fromEnvironment("FENNIMAR_BINARY_DIR");
}

class HardeningHost {
  public:
    explicit HardeningHost(std::unique_ptr<DrawingDatabase> drawing) : host(std::move(drawing)) {
        instance_ =
            host.dialogFramework().createModuleHandle("libfennimar.so", sourceDir() / "resources");
        DllMain(instance_, DLL_PROCESS_ATTACH, nullptr);
        acrxEntryPoint(AcRx::kInitAppMsg, this);
    }
    ~HardeningHost() {
        acrxEntryPoint(AcRx::kUnloadAppMsg, this);
        DllMain(instance_, DLL_PROCESS_DETACH, nullptr);
        host.dialogFramework().releaseModuleHandle(instance_);
    }
    HardeningHost(const HardeningHost&) = delete;
    HardeningHost& operator=(const HardeningHost&) = delete;
    HardeningHost(HardeningHost&&) = delete;
    HardeningHost& operator=(HardeningHost&&) = delete;

    // Runs the lines on the command line until they end.
    RunResult run(std::vector<std::string> lines) {
        auto input = std::make_unique<VectorLineSource>(std::move(lines));
        host.setLineSource(input.get());
        host.dialogFramework().setPresenter(
            std::make_unique<ScriptedDialogPresenter>(*input, host.transcript()));
        input_ = std::move(input);
        CommandLine commandLine(host);
        return commandLine.run();
    }
    [[nodiscard]] DrawingDatabase& drawing() const { return host.drawing(); }
    [[nodiscard]] const std::string& transcript() { return host.transcript().text(); }

    HostContext host;

  private:
    std::unique_ptr<VectorLineSource> input_;
    ScopedHostContext current_{host};
    HINSTANCE instance_ = nullptr;
};

}  // namespace fennimar::hardening
