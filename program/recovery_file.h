#pragma once
// The recovery file: where a drawing goes when the run is stopped from outside (a signal) with
// changes that were neither saved nor explicitly discarded.

#include <filesystem>

namespace fennimar {

class HostContext;
class Session;

// Beside the target: "NAME.dxf" gives "NAME-recovered.dxf".
[[nodiscard]] std::filesystem::path recoveryPath(const std::filesystem::path& target);

// Whether the session holds changes that the user has neither saved nor chosen to discard.
[[nodiscard]] bool hasUnsavedChanges(const Session& session);

// Writes the drawing to the recovery file and says on standard error where it went (or why it
// could not be kept), naming the signal that stopped the run. Always the program's failure exit
// status: the drawing's own file does not hold the changes.
[[nodiscard]] int keepInRecoveryFile(const HostContext& host, const Session& session, int signal);

// The same, for a run whose input ended (the terminal went away) before the changes were saved
// or discarded.
[[nodiscard]] int keepInRecoveryFileAfterInputEnded(const HostContext& host,
                                                    const Session& session);

}  // namespace fennimar
