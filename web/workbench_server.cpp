/*
 * Answers the pages' HTTP requests on a pool of server threads, after a guard has passed each one.
 * Actions go from the request body through a parser into the channel, while news comes back from
 * the channel over long-lived event streams; downloads are made by jobs that the channel runs on
 * the command thread. Starting binds the port first, because the guard and the address need its
 * number, then sets the routes and listens on a thread of its own. Stopping ends the channel
 * before the server, so that waiting streams return.
 */
#include "web/workbench_server.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <optional>
#include <variant>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "web/page_files.h"
#include "web/request_guard.h"
#include "web/scene_store.h"
#include "web/session_token.h"
#include "web/workbench_channel.h"

namespace fennimar {
namespace {

using nlohmann::json;

constexpr const char* kLoopback = "127.0.0.1";
// Streams beyond this many are refused, so that the server's threads stay free for requests.
constexpr int kMaxStreams = 6;
// How long a stream waits for news before it says it is still there, which is also how soon it
// finds that its page has gone.
constexpr std::chrono::milliseconds kStreamWait{1'000};
// The download's request holds one server thread for as long as it waits.
constexpr std::chrono::milliseconds kDownloadWait{30'000};
// An open stream keeps a thread to itself, so six streams leave ten of these for other requests.
constexpr std::size_t kServerThreads = 16;

// Tells a missing header (nothing) from an empty one. The view points into the request's own
// headers and must not outlive the request.
std::optional<std::string_view> headerOf(const httplib::Request& request, const char* name) {
    if (!request.has_header(name)) {
        return std::nullopt;
    }
    const auto found = request.headers.find(name);
    return std::string_view(found->second);
}

void answer(httplib::Response& response, int status, const std::string& message) {
    response.status = status;
    response.set_content(json{{"error", message}}.dump(), "application/json");
}

// The page a request names for itself ("client": letters, digits, "-" and "_", at most 64); else
// nothing, and the answer says why.
std::optional<std::string> clientOf(const httplib::Request& request, httplib::Response& response) {
    // A missing parameter reads as an empty string, so it is refused like an empty name.
    std::string client = request.get_param_value("client");
    const bool named = !client.empty() && client.size() <= 64 &&
                       std::all_of(client.begin(), client.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '-' || c == '_';
                       });
    if (!named) {
        answer(response, 400, "\"client\" must name the page (letters, digits, - and _).");
        return std::nullopt;
    }
    return client;
}

// Frames one server-sent event: event("end", "{}") gives "event: end", "data: {}" and the blank
// line that ends it. The data must be a single line, which JSON dumped without indentation is,
// since line breaks inside strings are escaped.
std::string event(std::string_view name, std::string_view data) {
    std::string text = "event: ";
    text.append(name).append("\ndata: ").append(data).append("\n\n");
    return text;
}

}  // namespace

struct WorkbenchServer::Impl {
    Impl(WorkbenchChannel& sharedChannel, SceneStore& sharedScene, WorkbenchDownloads offered)
        : channel(sharedChannel),
          scene(sharedScene),
          downloads(std::move(offered)),
          token(makeSessionToken()) {}

    void route();
    void serveStream(const httplib::Request& request, httplib::Response& response);
    void serveAction(const httplib::Request& request, httplib::Response& response);
    void serveDownload(httplib::Response& response, const WorkbenchChannel::Job& make,
                       const std::string& name, const char* type);

    WorkbenchChannel& channel;
    SceneStore& scene;
    WorkbenchDownloads downloads;
    std::string token;
    // Empty until start() knows the bound port; the handlers use it without checking, so it must
    // be set before the server listens.
    std::optional<RequestGuard> guard;
    httplib::Server server;
    // Streams now open, counted up and down by different server threads.
    std::atomic<int> streams{0};
};

void WorkbenchServer::Impl::route() {
    // httplib takes ownership of the pool and deletes it.
    server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    server.set_payload_max_length(kMaxBodyBytes);
    server.set_keep_alive_timeout(5);
    server.set_read_timeout(5);
    server.set_write_timeout(5);
    server.set_default_headers(
        {{"Cache-Control", "no-store"},
         {"X-Content-Type-Options", "nosniff"},
         {"X-Frame-Options", "DENY"},
         {"Referrer-Policy", "no-referrer"},
         {"Content-Security-Policy",
          "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'"}});

    // Runs before any route is matched, so a new route is guarded without code of its own.
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            // Kept in a local because the facts hold only a view of it. An absent token is passed
            // as nothing, apart from an empty one.
            const std::string given = request.get_param_value("token");
            const RequestFacts facts{
                request.method, headerOf(request, "Host"), headerOf(request, "Origin"),
                headerOf(request, "Cookie"),
                request.has_param("token") ? std::optional<std::string_view>(given) : std::nullopt};
            const GuardVerdict verdict = guard->check(facts);
            if (verdict.allowed) {
                // Unhandled lets the routing go on; Handled below ends the request with the
                // guard's refusal.
                return httplib::Server::HandlerResponse::Unhandled;
            }
            response.status = verdict.status;
            response.set_content(verdict.message + "\n", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        });

    server.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
        if (request.has_param("token")) {
            // The token goes into the cookie and out of the address the browser shows.
            response.set_header("Set-Cookie", guard->cookie());
            response.set_redirect("/", 303);
            return;
        }
        const PageFile* page = findPageFile("index.html");
        response.set_content(std::string(page->content), std::string(page->contentType));
    });
    // The name must match as a whole: "/line_tool.js" does, while a name with a further slash, a
    // digit or a capital letter does not and never reaches the lookup.
    server.Get(R"(/([a-z_]+\.(?:js|css|svg)))",
               [](const httplib::Request& request, httplib::Response& response) {
                   const PageFile* file = findPageFile(request.matches[1].str());
                   if (file == nullptr) {
                       answer(response, 404, "No such file.");
                       return;
                   }
                   response.set_content(std::string(file->content), std::string(file->contentType));
               });
    server.Get("/api/events", [this](const httplib::Request& request, httplib::Response& response) {
        serveStream(request, response);
    });
    server.Get("/api/scene", [this](const httplib::Request& request, httplib::Response& response) {
        std::uint64_t since = 0;
        const std::string text = request.get_param_value("since");
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), since);
        // Without "since" the parse fails but leaves 0, and the changes since 0 are sent. "12x"
        // stops before the x, and a number too large for 64 bits reports an error; both get 400.
        if (!text.empty() &&
            (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size())) {
            answer(response, 400, "\"since\" must be a scene version.");
            return;
        }
        // Not compressed: on the loopback, gzip of a large scene costs more than it saves
        // (httplib compresses only the bare "application/json").
        response.set_content(scene.changesSince(since), "application/json; charset=utf-8");
    });
    server.Post("/api/action",
                [this](const httplib::Request& request, httplib::Response& response) {
                    serveAction(request, response);
                });
    server.Get("/api/drawing.dxf", [this](const httplib::Request&, httplib::Response& response) {
        serveDownload(response, downloads.dxf, downloads.dxfName, "application/dxf");
    });
    server.Get("/api/drawing.svg", [this](const httplib::Request&, httplib::Response& response) {
        serveDownload(response, downloads.svg, downloads.svgName, "image/svg+xml; charset=utf-8");
    });
}

void WorkbenchServer::Impl::serveStream(const httplib::Request& request,
                                        httplib::Response& response) {
    const std::optional<std::string> client = clientOf(request, response);
    if (!client) {
        return;
    }
    // Adding before comparing keeps two simultaneous requests from both taking the last place.
    // With six streams open, a seventh reads 6, gives its place back and gets 503.
    if (streams.fetch_add(1) >= kMaxStreams) {
        streams.fetch_sub(1);
        answer(response, 503, "Too many pages are open on this workbench.");
        return;
    }
    // The stream's lifetime is the content provider's: it connects now and disconnects when
    // the server lets go of the provider.
    struct Stream {
        Stream(Impl& owner, std::string name) : server(owner), client(std::move(name)) {
            server.channel.connect(client);
        }
        // Gives back the place counted in serveStream. Copies and moves are deleted, so this
        // happens once for each stream.
        ~Stream() {
            server.channel.disconnect(client);
            server.streams.fetch_sub(1);
        }
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;
        Stream(Stream&&) = delete;
        Stream& operator=(Stream&&) = delete;
        Impl& server;
        std::string client;
        // How far this stream has got in the news, kept from one provider call to the next.
        WorkbenchChannel::Cursor cursor;
    };
    // The provider is stored in a std::function, which must be copyable, while a Stream is not;
    // the shared pointer bridges that, and the last copy to go disconnects the page.
    auto stream = std::make_shared<Stream>(*this, *client);
    response.set_chunked_content_provider(
        "text/event-stream", [stream](std::size_t /*offset*/, httplib::DataSink& sink) {
            // httplib calls this again and again until it returns false or the sink is done; false
            // drops the connection.
            if (!sink.is_writable()) {
                return false;
            }
            // Blocks this server thread until there is news or the wait runs out, so each round
            // sends one batch or a sign of life.
            const WorkbenchChannel::News news =
                stream->server.channel.waitForNews(stream->client, stream->cursor, kStreamWait);
            std::string text;
            if (news.transcript) {
                text += event(
                    "transcript",
                    json{{"from", news.transcript->from}, {"lines", news.transcript->lines}}.dump(
                        -1, ' ', false, json::error_handler_t::replace));
            }
            if (news.state) {
                // The state is JSON text already; dumping it again would turn it into a quoted
                // string.
                text += event("state", *news.state);
            }
            if (news.scene) {
                text += event("scene", json{{"version", *news.scene}}.dump());
            }
            // Comes last, so that news found together with the end still reaches the page before
            // it.
            if (news.ended) {
                text += event("end", "{}");
            }
            if (text.empty()) {
                // A line that starts with a colon is a comment to the browser's event reader, so
                // the page sees no event.
                text = ": still here\n\n";
            }
            if (!sink.write(text.data(), text.size())) {
                return false;
            }
            // Completes the chunked body once the end event is written, so the response finishes
            // normally.
            if (news.ended) {
                sink.done();
            }
            return true;
        });
}

void WorkbenchServer::Impl::serveAction(const httplib::Request& request,
                                        httplib::Response& response) {
    const std::optional<std::string> client = clientOf(request, response);
    if (!client) {
        return;
    }
    // Parsed before the channel is asked, so a malformed body gets 400 even from a page that is
    // not driving.
    std::variant<PageAction, ActionRefusal> parsed = parsePageAction(request.body);
    if (const auto* refusal = std::get_if<ActionRefusal>(&parsed)) {
        answer(response, 400, refusal->message);
        return;
    }
    // The reply says only whether the channel took the action; what the action changes reaches the
    // pages through their streams.
    switch (channel.post(*client, std::get<PageAction>(std::move(parsed)))) {
        case WorkbenchChannel::Posted::accepted:
            response.set_content(R"({"ok":true})", "application/json");
            return;
        case WorkbenchChannel::Posted::notDriving:
            answer(response, 409,
                   "Another page drives this workbench; take over to drive it here.");
            return;
        case WorkbenchChannel::Posted::stopped:
            answer(response, 503, "The workbench has stopped.");
            return;
    }
}

void WorkbenchServer::Impl::serveDownload(httplib::Response& response,
                                          const WorkbenchChannel::Job& make,
                                          const std::string& name, const char* type) {
    // Two layers of failure: an empty optional means the command thread gave no result, answered
    // with 503, and a failed Result means the job ran and says why not, answered with 500. The
    // text lies beneath both, hence the double dereference.
    const std::optional<Result<std::string>> text = channel.runOnCommandThread(make, kDownloadWait);
    if (!text) {
        answer(response, 503, "The workbench is busy or stopping; try again.");
        return;
    }
    if (!*text) {
        answer(response, 500, text->error());
        return;
    }
    response.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
    response.set_content(**text, type);
}

WorkbenchServer::WorkbenchServer(WorkbenchChannel& channel, SceneStore& scene,
                                 WorkbenchDownloads downloads)
    : impl_(std::make_unique<Impl>(channel, scene, std::move(downloads))) {}

WorkbenchServer::~WorkbenchServer() {
    // A thread still joinable when destroyed would terminate the program, and the listener uses
    // impl_, so it must be joined first.
    stop();
}

Result<void> WorkbenchServer::start(int port) {
    if (port < 0 || port > 65535) {
        return Failure{"the port must be from 0 to 65535."};
    }
    if (port == 0) {
        // Returns the port the system chose, or a negative number on failure. The other branch
        // maps its bool to the same form, so one check serves both.
        port_ = impl_->server.bind_to_any_port(kLoopback);
    } else {
        port_ = impl_->server.bind_to_port(kLoopback, port) ? port : -1;
    }
    if (port_ <= 0) {
        return Failure{"cannot listen on 127.0.0.1:" + std::to_string(port) +
                       " (is the port in use?)."};
    }
    // The order matters: the guard gets the port really bound (after start(0), say 51000 and not
    // 0), the routes rely on the guard, and the thread starts last, so that no request meets a
    // half-set server.
    impl_->guard.emplace(impl_->token, port_);
    impl_->route();
    listener_ = std::thread([this] { impl_->server.listen_after_bind(); });
    return {};
}

void WorkbenchServer::stop() {
    // Must come first: streams waiting in waitForNews then see the end and finish, instead of
    // holding the pool's threads while the listener is joined. Without a started listener, or on a
    // second call, this is all that happens.
    impl_->channel.end();
    if (listener_.joinable()) {
        impl_->server.stop();
        listener_.join();
    }
}

// Meaningful only after start() has succeeded, since the port is not known before. The token stays
// the same for the server's lifetime.
std::string WorkbenchServer::address() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + impl_->token;
}

}  // namespace fennimar
