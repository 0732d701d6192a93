#pragma once
// The workbench's web server: it listens on the loopback address only, lets in only requests
// that pass the guard (request_guard.h), serves the page, each page's stream of updates
// (server-sent events), the scene's changes, the pages' actions and the drawing's downloads.
//
//   GET  /?token=T             sets the token's cookie and sends the browser on to "/"
//   GET  /  and  /FILE         the page and its scripts (page_files.h)
//   GET  /api/events?client=C  the stream: events "transcript" {"from": N, "lines": [...]}
//                              (the command line's lines from its N-th on, which replace the
//                              page's from there), "state" (workbench_face.h, with "driving"),
//                              "scene" {"version": V}, and "end" when the workbench stops
//   GET  /api/scene?since=V    the scene's changes since V (scene_store.h)
//   POST /api/action?client=C  one action (page_action.h): 200 when taken, 400 for a body that
//                              is not an action, 409 when another page drives, 413 for a body
//                              over 64 KiB, 503 once the workbench stops
//   GET  /api/drawing.dxf      the drawing as it is now, and its picture:
//   GET  /api/drawing.svg      both made on the command thread
// Every answer forbids caching and framing, and refers nowhere.

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "result/result.h"
#include "web/workbench_channel.h"

namespace fennimar {

class SceneStore;

// What the downloads give: the file names offered and the texts, made on the command thread (or
// why they could not be).
struct WorkbenchDownloads {
    std::string dxfName;
    std::string svgName;
    WorkbenchChannel::Job dxf;
    WorkbenchChannel::Job svg;
};

class WorkbenchServer {
  public:
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

    WorkbenchServer(WorkbenchChannel& channel, SceneStore& scene, WorkbenchDownloads downloads);
    ~WorkbenchServer();
    WorkbenchServer(const WorkbenchServer&) = delete;
    WorkbenchServer& operator=(const WorkbenchServer&) = delete;
    WorkbenchServer(WorkbenchServer&&) = delete;
    WorkbenchServer& operator=(WorkbenchServer&&) = delete;

    // Binds 127.0.0.1 at the port (0: one the system chooses) and starts serving on threads of
    // its own; refused with why not.
    [[nodiscard]] Result<void> start(int port);
    // Ends every stream and stops serving (also done on destruction).
    void stop();

    // The address to open, with the token.
    [[nodiscard]] std::string address() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::thread listener_;
    int port_ = 0;
};

}  // namespace fennimar
