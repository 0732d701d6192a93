/*
 * Brings up one host with the module attached and feeds it input after input. The constructor
 * attaches and initialises the module, useDrawing sets the starting drawing, and run plays lines
 * through the command line, then checks that nothing was left open. The host outlives each run, so
 * call useDrawing first when an input must start from a drawing of its own.
 */
#include "fuzz/fuzz_host.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "editor/vector_line_source.h"
#include "framework/dialog_framework.h"
#include "framework/scripted_dialog_presenter.h"
#include "host/acrx.h"
#include "host/winuser.h"

extern "C" BOOL DllMain(HINSTANCE moduleInstance, DWORD reason, LPVOID reserved);

namespace fennimar::fuzz {

namespace {

// The module's resources: the source tree's, when the environment names it.
std::filesystem::path resourceFolder() {
    if (const char* const source = std::getenv("FENNIMAR_SOURCE_DIR")) {
        return std::filesystem::path(source) / "resources";
    }
    return FENNIMAR_RESOURCE_DIR;
}

}  // namespace

// DllMain receives the module handle, so that is made first, and the attach comes before the
// initialise message.
FuzzHost::FuzzHost()
    : host_(std::make_unique<HostContext>()),
      current_(std::make_unique<ScopedHostContext>(*host_)) {
    instance_ = host_->dialogFramework().createModuleHandle("libfennimar.so", resourceFolder());
    DllMain(instance_, DLL_PROCESS_ATTACH, nullptr);
    acrxEntryPoint(AcRx::kInitAppMsg, this);
}

// Undoes the constructor in reverse; the handle goes last because DllMain still takes it.
FuzzHost::~FuzzHost() {
    acrxEntryPoint(AcRx::kUnloadAppMsg, this);
    DllMain(instance_, DLL_PROCESS_DETACH, nullptr);
    host_->dialogFramework().releaseModuleHandle(instance_);
}

void FuzzHost::useDrawing(std::unique_ptr<DrawingDatabase> drawing) {
    host_->replaceDrawing(std::move(drawing));
    host_->transcript().clear();
}

RunResult FuzzHost::run(std::vector<std::string> lines) {
    auto input = std::make_unique<VectorLineSource>(std::move(lines), "fuzz");
    host_->setLineSource(input.get());
    // Dialogs read from the same source as the command line, so one list of lines serves both in
    // order.
    host_->dialogFramework().setPresenter(
        std::make_unique<ScriptedDialogPresenter>(*input, host_->transcript()));
    host_->input().clearEndedInsideRequest();

    CommandLine commandLine(*host_);
    RunResult result = commandLine.run();

    // The presenter refers to input and the host was given its pointer; both are cleared before
    // input is destroyed at return.
    host_->dialogFramework().setPresenter(nullptr);
    host_->setLineSource(nullptr);
    if (result.commandsLeavingState != 0) {
        fail("fuzz_host", "a command left an object open or a resource handle pushed",
             host_->transcript().text());
    }
    if (!host_->drawing().openObjects().empty()) {
        fail("fuzz_host", "an object is still open after the commands", host_->transcript().text());
    }
    if (host_->dialogFramework().resourceHandleDepth() != 0) {
        fail("fuzz_host", "a resource handle is still pushed", host_->transcript().text());
    }
    return result;
}

FuzzHost& fuzzHost() {
    // Never destroyed: libFuzzer ends the process from within a run.
    static auto* const host = new FuzzHost();
    return *host;
}

// The abort raises SIGABRT, which libFuzzer reports as a crash, saving the input that led to it.
void fail(const char* target, const std::string& what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n%s\n", target, what.c_str(), detail.c_str());
    std::abort();
}

}  // namespace fennimar::fuzz
