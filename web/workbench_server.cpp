#include "web/workbench_server.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <optional>
#include <variant>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "web/event_stream.h"
#include "web/http_exchange.h"
#include "web/request_guard.h"
#include "web/scene_store.h"
#include "web/workbench_channel.h"

namespace fennimar {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Streams beyond this many are refused, so that the server's threads stay free for requests.
constexpr int kMaxStreams = 6;
// How long a stream waits for news before it says it is still there, which is also how soon it
// finds that its page has gone.
constexpr std::chrono::milliseconds kStreamWait{1'000};
constexpr std::size_t kServerThreads = 16;

}  // namespace

struct WorkbenchServer::Impl {
    Impl(WorkbenchChannel& sharedChannel, SceneStore& sharedScene, WorkbenchDownloads offered)
        : channel(sharedChannel),
          scene(sharedScene),
          downloads(std::move(offered)),
          secrets(WorkbenchSecrets::make()) {}

    void route();
    void serveStream(const std::string& client, httplib::Response& response);

    WorkbenchChannel& channel;
    SceneStore& scene;
    WorkbenchDownloads downloads;
    WorkbenchSecrets secrets;
    std::optional<WorkbenchHandler> handler;
    httplib::Server server;
    std::atomic<int> streams{0};
};

void WorkbenchServer::Impl::route() {
    server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    server.set_payload_max_length(WorkbenchHandler::kMaxBodyBytes);
    server.set_keep_alive_timeout(5);
    server.set_read_timeout(5);
    server.set_write_timeout(5);
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            HttpRequest given{request.method, request.target, {}, request.body};
            for (const auto& [name, value] : request.headers) {
                given.headers.push_back({name, value});
            }
            HttpAnswer answer = handler->answer(given);
            for (const HttpField& field : answer.headers) {
                if (field.name != "Content-Type") {
                    response.set_header(field.name, field.value);
                }
            }
            response.status = answer.status;
            if (answer.streamClient) {
                serveStream(*answer.streamClient, response);
            } else {
                const std::string type(answer.header("Content-Type").value_or("text/plain"));
                response.set_content(std::move(answer.body), type);
            }
            return httplib::Server::HandlerResponse::Handled;
        });
}

void WorkbenchServer::Impl::serveStream(const std::string& client, httplib::Response& response) {
    if (streams.fetch_add(1) >= kMaxStreams) {
        streams.fetch_sub(1);
        response.status = 503;
        response.set_content(R"({"error":"Too many pages are open on this workbench."})",
                             "application/json");
        return;
    }
    struct Stream {
        Stream(Impl& owner, std::string name) : server(owner), client(std::move(name)) {
            server.channel.connect(client);
        }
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
        WorkbenchChannel::Cursor cursor;
    };
    auto stream = std::make_shared<Stream>(*this, client);
    response.set_chunked_content_provider(
        "text/event-stream", [stream](std::size_t /*offset*/, httplib::DataSink& sink) {
            if (!sink.is_writable()) {
                return false;
            }
            const WorkbenchChannel::News news =
                stream->server.channel.waitForNews(stream->client, stream->cursor, kStreamWait);
            std::string text = eventsOf(news);
            if (text.empty()) {
                text = kStillHere;
            }
            if (!sink.write(text.data(), text.size())) {
                return false;
            }
            if (news.ended) {
                sink.done();
            }
            return true;
        });
}

WorkbenchServer::WorkbenchServer(WorkbenchChannel& channel, SceneStore& scene,
                                 WorkbenchDownloads downloads)
    : impl_(std::make_unique<Impl>(channel, scene, std::move(downloads))) {}

WorkbenchServer::~WorkbenchServer() {
    stop();
}

Result<void> WorkbenchServer::start(int port) {
    if (port < 0 || port > 65535) {
        return Failure{"the port must be from 0 to 65535."};
    }
    if (port == 0) {
        port_ = impl_->server.bind_to_any_port(kLoopback);
    } else {
        port_ = impl_->server.bind_to_port(kLoopback, port) ? port : -1;
    }
    if (port_ <= 0) {
        return Failure{"cannot listen on 127.0.0.1:" + std::to_string(port) +
                       " (is the port in use?)."};
    }
    impl_->handler.emplace(impl_->channel, impl_->scene, std::move(impl_->downloads),
                           RequestGuard(impl_->secrets, port_));
    impl_->route();
    listener_ = std::thread([this] { impl_->server.listen_after_bind(); });
    return {};
}

void WorkbenchServer::stop() {
    impl_->channel.end();
    if (listener_.joinable()) {
        impl_->server.stop();
        listener_.join();
    }
}

std::string WorkbenchServer::address() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + impl_->secrets.token;
}

}  // namespace fennimar
