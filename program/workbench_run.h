#pragma once
// The program's serve mode: the workbench in the browser on the drawing already open. It prints
// the address to open, runs the command line with the page as its face until QUIT (or the end of
// the input, when the program is told to stop), and writes unsaved changes to a recovery file
// beside the drawing when it was stopped by a signal (SIGINT, SIGTERM or SIGHUP), at any prompt,
// the question of QUIT included.

#include <filesystem>

#include "editor/transcript.h"

namespace fennimar {

class HostContext;
class Session;

// The program's exit status (program_options.h). `alsoTo` gets the transcript too, as it is
// written while the workbench runs. `edited` is the drawing file opened (the page names it and
// the session's target, which SAVE writes).
[[nodiscard]] int runWorkbench(HostContext& host, Session& session, int port,
                               Transcript::Listener alsoTo, const std::filesystem::path& edited);

}  // namespace fennimar
