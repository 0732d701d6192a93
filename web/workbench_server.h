#pragma once
// The workbench's web server: it listens on the loopback address only and answers each request
// with the handler (workbench_handler.h), within the bounds of server_limits.h. One I/O thread
// reads and writes every connection, a few workers answer the requests, and one thread follows
// the channel for the pages' streams (event_stream.h), whose news the I/O thread writes: an open
// stream or a slow client holds no thread.

#include <memory>
#include <string>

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
    // Ends every stream (each gets its last news) and stops serving (also done on destruction).
    void stop();

    // The address to open, with the token.
    [[nodiscard]] std::string address() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fennimar
