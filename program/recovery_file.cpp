/*
 * Saves the drawing under a second name when a run ends with changes still pending, and turns that
 * into the program's exit code. The two public keep functions only supply the opening words of the
 * message; keepWithReason does the saving and the reporting. Neither asks hasUnsavedChanges, so
 * the caller has to decide first whether there is anything to keep.
 */
#include "program/recovery_file.h"

#include <cstdio>
#include <string>

#include "dxf/drawing_file.h"
#include "program/drawing_session.h"
#include "program/program_options.h"
#include "program/stop_signals.h"
#include "runtime/host_context.h"

namespace fennimar {

// Only the last extension is split off: "line.v2.dxf" gives "line.v2-recovered.dxf".
std::filesystem::path recoveryPath(const std::filesystem::path& target) {
    return target.parent_path() /
           (target.stem().string() + "-recovered" + target.extension().string());
}

bool hasUnsavedChanges(const Session& session) {
    return session.changed() && session.ending() != Ending::quitDiscarded;
}

namespace {

int keepWithReason(const HostContext& host, const Session& session, const std::string& stopped) {
    const std::filesystem::path recovery = recoveryPath(session.target());
    std::string message;
    if (const Result<void> saved = saveDrawing(host.drawing(), recovery); !saved) {
        message = stopped + ", which could not be kept: " + saved.error();
    } else {
        message = stopped + "; the drawing was written to " + recovery.string() + ".";
    }
    // Buffered standard output goes out first, so that the message follows it when both streams
    // end in the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    return kExitFailure;
}

}  // namespace

int keepInRecoveryFile(const HostContext& host, const Session& session, int signal) {
    return keepWithReason(host, session,
                          "fennimar: stopped by " + signalName(signal) + " with unsaved changes");
}

int keepInRecoveryFileAfterInputEnded(const HostContext& host, const Session& session) {
    return keepWithReason(host, session, "fennimar: the input ended with unsaved changes");
}

}  // namespace fennimar
