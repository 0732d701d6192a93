#pragma once
// What the workbench answers to one request, apart from any connection: the guard
// (request_guard.h) first, then the routes. The server (workbench_server.h) reads requests from
// its sockets and writes these answers; the fuzz target calls it directly.
//
//   GET  /?token=T             sets the run's cookie and sends the browser on to "/#secret=S"
//   GET  /  and  /FILE         the page and its scripts (page_files.h)
//   GET  /api/events?client=C  the head of the page's stream (event_stream.h), which the server
//                              keeps open
//   GET  /api/scene?since=V    the scene's changes since V (scene_store.h)
//   POST /api/action?client=C  one action (page_action.h): 200 when taken, 400 for a body that
//                              is not an action, 409 when another page drives, 413 for a body
//                              over 64 KiB, 503 once the workbench stops
//   GET  /api/drawing.dxf      the drawing as it is now, and its picture:
//   GET  /api/drawing.svg      both made on the command thread
// An unknown path is 404, a known one asked with another method 405. Every answer forbids caching
// and framing, and refers nowhere.

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "web/http_exchange.h"
#include "web/request_guard.h"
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

class WorkbenchHandler {
  public:
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;
    // Every status the handler answers with.
    static constexpr std::array<int, 10> kStatuses = {200, 303, 400, 403, 404,
                                                      405, 409, 413, 500, 503};

    WorkbenchHandler(WorkbenchChannel& channel, SceneStore& scene, WorkbenchDownloads downloads,
                     RequestGuard guard,
                     std::chrono::milliseconds downloadWait = std::chrono::seconds(30));

    [[nodiscard]] HttpAnswer answer(const HttpRequest& request) const;
    // The guard's refusal of the request by its head alone (its body is not looked at), or
    // nothing when it may go on; answer() refuses the same.
    [[nodiscard]] std::optional<HttpAnswer> refusal(const HttpRequest& head) const;

    [[nodiscard]] const RequestGuard& guard() const { return guard_; }

  private:
    [[nodiscard]] HttpAnswer download(const WorkbenchChannel::Job& make, const std::string& name,
                                      const char* type) const;

    WorkbenchChannel& channel_;
    SceneStore& scene_;
    WorkbenchDownloads downloads_;
    RequestGuard guard_;
    std::chrono::milliseconds downloadWait_;
};

// An answer that refuses with the message, as {"error": MESSAGE}, with the headers every answer
// has.
[[nodiscard]] HttpAnswer errorAnswer(int status, const std::string& message);

// The Content-Disposition of a download offered under that name: a plain name of printable
// ASCII with quotes and backslashes escaped (anything else as "_"), and when that is not the name
// itself, the name in RFC 5987's form too, for browsers that read it.
[[nodiscard]] std::string attachmentDisposition(std::string_view name);

}  // namespace fennimar
