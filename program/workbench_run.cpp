#include "program/workbench_run.h"

#include <pthread.h>
#include <csignal>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "dxf/dxf_writer.h"
#include "program/drawing_session.h"
#include "program/program_options.h"
#include "program/recovery_file.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"
#include "svg/drawing_picture.h"
#include "web/scene_store.h"
#include "web/workbench_channel.h"
#include "web/workbench_face.h"
#include "web/workbench_server.h"

namespace fennimar {
namespace {

// Flushed at once, so that the address shows before the long wait even when the output is a pipe.
void say(const std::string& text, std::FILE* stream) {
    std::fputs(text.c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Turns SIGINT, SIGTERM and SIGHUP into a request to stop, taken on a thread of its own. The
// signals are blocked from construction on, in the threads started after it too, so that no other
// thread is interrupted by them.
class StopOnSignal {
  public:
    explicit StopOnSignal(WorkbenchChannel& channel) {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        sigaddset(&signals_, SIGHUP);
        sigaddset(&signals_, SIGUSR1);
        pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
        waiter_ = std::thread([this, &channel] {
            int signal = 0;
            while (sigwait(&signals_, &signal) == 0) {
                if (signal == SIGUSR1) {
                    return;  // the workbench ends of itself
                }
                int none = 0;
                signalled_.compare_exchange_strong(none, signal);
                channel.requestStop();
            }
        });
    }
    ~StopOnSignal() {
        pthread_kill(waiter_.native_handle(), SIGUSR1);
        waiter_.join();
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;
    StopOnSignal(StopOnSignal&&) = delete;
    StopOnSignal& operator=(StopOnSignal&&) = delete;

    // The first signal that stopped the workbench; 0 when none did.
    [[nodiscard]] int signalled() const { return signalled_; }

  private:
    sigset_t signals_{};
    sigset_t previous_{};
    std::atomic<int> signalled_{0};
    std::thread waiter_;
};

}  // namespace

int runWorkbench(HostContext& host, Session& session, int port, Transcript::Listener alsoTo,
                 const std::filesystem::path& edited) {
    WorkbenchChannel channel;
    SceneStore scene;
    const StopOnSignal stop(channel);

    {
        // The face publishes what the pages show before the server lets the first page in.
        WorkbenchFace face(host, channel, scene, std::move(alsoTo));
        face.setFiles(edited.string(), session.target().string());
        const std::string stem = session.target().stem().string();
        WorkbenchDownloads downloads{
            session.target().filename().string(), stem + ".svg",
            [&host] { return writeDxf(host.drawing()); },
            [&host]() -> Result<std::string> { return svgOfDrawing(host.drawing()); }};
        WorkbenchServer server(channel, scene, std::move(downloads));
        if (const Result<void> started = server.start(port); !started) {
            say("fennimar: " + started.error(), stderr);
            return kExitFailure;
        }
        say("Open " + server.address() + " in a browser to use the workbench.", stdout);

        while (session.ending() == Ending::running && !channel.stopping()) {
            CommandLine commandLine(host);
            session.addHostCommands(commandLine);
            commandLine.run();
        }
        face.refreshScene();
        server.stop();
    }

    // Stopped from outside, at a prompt or while QUIT asked whether to save: nobody can be
    // asked, so the drawing goes beside its file.
    if (stop.signalled() != 0 && hasUnsavedChanges(session)) {
        return keepInRecoveryFile(host, session, stop.signalled());
    }
    return kExitSuccess;
}

}  // namespace fennimar
