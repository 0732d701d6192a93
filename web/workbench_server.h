#pragma once
// The workbench's web server: it listens on the loopback address only and answers each request
// with the handler (workbench_handler.h); it keeps each page's event stream open
// (event_stream.h).

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "result/result.h"
#include "web/workbench_channel.h"
#include "web/workbench_handler.h"

namespace fennimar {

class SceneStore;

class WorkbenchServer {
  public:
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
