// The workbench's request handling without sockets, as the server runs it: any bytes read as an
// HTTP request (a request line, header lines up to an empty line, and the body), answered by the
// handler through its guard on a workbench with a small designed drawing, its command thread
// running. Held for every input:
//   - the answer's status is one the handler gives, and its header values hold no line break;
//   - a refused request (any status but 200 and 303) sets no cookie, brings no action to the
//     command line and leaves the drawing as it was;
//   - the answer comes within a bound.
// The workbench's secrets are fixed here, so that the seeds hold a right token, cookie and page
// secret for the mutations to break.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dxf/dxf_writer.h"
#include "fuzz/fuzz_host.h"
#include "svg/drawing_picture.h"
#include "web/event_stream.h"
#include "web/http_exchange.h"
#include "web/request_guard.h"
#include "web/scene_store.h"
#include "web/workbench_channel.h"
#include "web/workbench_handler.h"

namespace {

using fennimar::HttpAnswer;
using fennimar::HttpRequest;
using fennimar::WorkbenchChannel;
using fennimar::fuzz::fail;
using fennimar::fuzz::fuzzHost;

constexpr const char* kTarget = "web_request_fuzz";
constexpr int kPort = 8123;
// The page the seeds drive from; its stream is open for every input.
constexpr const char* kDrivingPage = "page";
constexpr std::chrono::seconds kAnswerBound{5};

fennimar::WorkbenchSecrets fixedSecrets() {
    return {std::string(64, '1'), "abcd1234", std::string(64, '2'), std::string(64, '3')};
}

// What the command thread's drawing is written as; a refused request must leave it so.
std::string drawingText() {
    auto written = fennimar::writeDxf(fuzzHost().host().drawing());
    if (!written) {
        fail(kTarget, "the drawing cannot be written", written.error());
    }
    return std::move(written).value();
}

struct Workbench {
    Workbench() {
        fennimar::fuzz::FuzzHost& host = fuzzHost();
        host.useDrawing(nullptr);
        host.run({"Sag", "OK", "1,2", "2.5,2.2", "4,1.9", "X", "2.5,2.2", "Poleload", "1,2"});
        scene.update(host.host().drawing());
        designed = drawingText();
    }
    fennimar::SceneStore scene;
    std::string designed;
};

Workbench& workbench() {
    static auto* const made = new Workbench();
    return *made;
}

// The bytes as a request: "METHOD TARGET" up to the first line break, then "Name: value" lines up
// to an empty one, then the body.
HttpRequest requestOf(std::string_view text) {
    HttpRequest request;
    const auto line = [&text]() {
        const std::size_t end = text.find('\n');
        std::string_view got = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (got.ends_with('\r')) {
            got.remove_suffix(1);
        }
        return got;
    };
    const std::string_view first = line();
    const std::size_t space = first.find(' ');
    request.method = std::string(first.substr(0, space));
    request.target = space == std::string_view::npos ? "" : std::string(first.substr(space + 1));
    while (!text.empty()) {
        const std::string_view header = line();
        if (header.empty()) {
            break;
        }
        const std::size_t colon = header.find(':');
        std::string_view value =
            colon == std::string_view::npos ? std::string_view() : header.substr(colon + 1);
        while (value.starts_with(' ')) {
            value.remove_prefix(1);
        }
        request.headers.push_back({std::string(header.substr(0, colon)), std::string(value)});
    }
    request.body = std::string(text);
    return request;
}

// The command thread: runs the jobs (downloads) and keeps every action that reaches it.
class CommandThread {
  public:
    explicit CommandThread(WorkbenchChannel& channel)
        : channel_(channel), thread_([this] {
              while (std::optional<fennimar::PageAction> action = channel_.waitForAction()) {
                  ++actions_;
              }
          }) {}
    // The actions that reached it: those it took and those still waiting.
    std::size_t stop() {
        const std::size_t waiting = channel_.actionsWaiting();
        channel_.requestStop();
        thread_.join();
        return actions_ + waiting;
    }
    ~CommandThread() {
        if (thread_.joinable()) {
            stop();
        }
    }
    CommandThread(const CommandThread&) = delete;
    CommandThread& operator=(const CommandThread&) = delete;
    CommandThread(CommandThread&&) = delete;
    CommandThread& operator=(CommandThread&&) = delete;

  private:
    WorkbenchChannel& channel_;
    std::size_t actions_ = 0;
    std::thread thread_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Workbench& bench = workbench();
    fennimar::HostContext& host = fuzzHost().host();
    WorkbenchChannel channel;
    channel.publishState(R"("prompt":"Command: ","dialog":null)");
    channel.connect(kDrivingPage);
    fennimar::WorkbenchDownloads downloads{"demo \"x\".dxf", "demo\r\nX: y.svg",
                                           [&host] { return fennimar::writeDxf(host.drawing()); },
                                           [&host]() -> fennimar::Result<std::string> {
                                               return fennimar::svgOfDrawing(host.drawing());
                                           }};
    const fennimar::WorkbenchHandler handler(channel, bench.scene, std::move(downloads),
                                             fennimar::RequestGuard(fixedSecrets(), kPort),
                                             std::chrono::seconds(2));

    const std::string_view text(reinterpret_cast<const char*>(data), size);  // NOLINT
    const HttpRequest request = requestOf(text);
    CommandThread commandThread(channel);
    const auto started = std::chrono::steady_clock::now();
    const HttpAnswer answer = handler.answer(request);
    const auto took = std::chrono::steady_clock::now() - started;

    if (answer.streamClient) {
        channel.connect(*answer.streamClient);
        WorkbenchChannel::Cursor cursor;
        static_cast<void>(fennimar::eventsOf(
            channel.waitForNews(*answer.streamClient, cursor, std::chrono::milliseconds(0))));
        channel.disconnect(*answer.streamClient);
    }
    const std::size_t actions = commandThread.stop();

    const auto& statuses = fennimar::WorkbenchHandler::kStatuses;
    if (std::find(statuses.begin(), statuses.end(), answer.status) == statuses.end()) {
        fail(kTarget, "an answer's status is none the handler gives",
             std::to_string(answer.status));
    }
    for (const fennimar::HttpField& field : answer.headers) {
        if (field.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos ||
            field.name.find_first_of(std::string_view("\r\n\0:", 4)) != std::string::npos) {
            fail(kTarget, "a header of the answer breaks the header block", field.name);
        }
    }
    if (took > kAnswerBound) {
        fail(kTarget, "the answer took too long", request.target);
    }
    const bool refused = answer.status != 200 && answer.status != 303;
    if (refused) {
        if (answer.header("Set-Cookie")) {
            fail(kTarget, "a refused request set the cookie", request.target);
        }
        if (actions != 0) {
            fail(kTarget, "a refused request brought an action to the command line",
                 request.target);
        }
        if (drawingText() != bench.designed) {
            fail(kTarget, "a refused request changed the drawing", request.target);
        }
    }
    return 0;
}
