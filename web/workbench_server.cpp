/*
 * Serves the workbench over HTTP on the loopback interface with three kinds of threads. One I/O
 * thread owns the sockets, connections_ and streams_; a pool of workers computes the answers and
 * posts them back to it; a follower blocks on the channel and posts a pump when something changed,
 * and pumpStreams() then sends each stream its news. The other threads reach the I/O thread's
 * state by posting to io_, not by locking. stop() ends the channel first, then joins the follower,
 * the workers and the I/O thread, in that order.
 */
#include "web/workbench_server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include "web/event_stream.h"
#include "web/http_connection.h"
#include "web/server_limits.h"

namespace fennimar {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
namespace limits = server_limits;

constexpr const char* kLoopback = "127.0.0.1";
// How long the last news of the streams may take to go out when the server stops.
constexpr std::chrono::milliseconds kStopGrace{1'000};

// Built at the first call and shared from then on, as pumpStreams() passes it along with each
// send.
const std::string& overflowEvent() {
    static const std::string text =
        endEvent("This page read the workbench's news too slowly and was closed; reload it.");
    return text;
}

HttpAnswer tooManyStreams() {
    return errorAnswer(503, "Too many pages watch this workbench (at most " +
                                std::to_string(limits::kMaxStreams) +
                                " streams): close some and reload this one.");
}

}  // namespace

// Connections and the threads' lambdas hold this object's address, so it can be neither copied nor
// moved, and the threads must be joined before it goes.
class WorkbenchServer::Impl final : public ConnectionOwner {
  public:
    Impl(WorkbenchChannel& channel, SceneStore& scene, WorkbenchDownloads downloads)
        : channel_(channel),
          scene_(scene),
          downloads_(std::move(downloads)),
          secrets_(WorkbenchSecrets::make()) {}
    ~Impl() override { stop(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    Impl(Impl&&) = delete;
    Impl& operator=(Impl&&) = delete;

    Result<void> start(int port);
    void stop();
    // Meaningful once start() has succeeded; before that the port is 0.
    [[nodiscard]] std::string address() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + secrets_.token;
    }

    // ---- ConnectionOwner, on the I/O thread
    std::optional<HttpAnswer> refusal(const HttpRequest& head) override {
        return handler_->refusal(head);
    }
    void answer(HttpRequest request, std::function<void(HttpAnswer)> done) override;
    void openStream(const std::shared_ptr<HttpConnection>& connection, HttpAnswer head) override;
    void closed(HttpConnection& connection) override;

  private:
    // A new stream's cursor is all zeros, so its first pump sends the page everything published so
    // far. lastSent tells when a heartbeat is due.
    struct Stream {
        std::shared_ptr<HttpConnection> connection;
        // cppcheck-suppress unusedStructMember ; read in the lambdas that look streams up
        std::string client;
        WorkbenchChannel::Cursor cursor;
        std::chrono::steady_clock::time_point lastSent;
    };

    void accept();
    void pumpStreams();
    void followChannel();
    void closeAll();
    void endStream(std::size_t index, const std::string& lastEvent);

    WorkbenchChannel& channel_;
    SceneStore& scene_;
    // Held only until start() moves them into handler_.
    WorkbenchDownloads downloads_;
    WorkbenchSecrets secrets_;
    // Empty until start() knows the bound port, which the guard is built with.
    std::optional<WorkbenchHandler> handler_;
    int port_ = 0;

    asio::io_context io_{1};
    tcp::acceptor acceptor_{io_};
    asio::thread_pool workers_{limits::kRequestWorkers};
    std::thread ioThread_;
    std::thread followThread_;
    std::atomic<bool> following_{false};
    // True while a pump is queued and has not begun, so that a burst of changes posts one pump and
    // not many.
    std::atomic<bool> pumpPosted_{false};
    bool started_ = false;
    // Set on the I/O thread. A later stop() reads it after that thread was joined, so a plain bool
    // is enough.
    bool stopped_ = false;
    std::optional<asio::steady_timer> grace_;  // while the server stops

    // On the I/O thread only.
    std::map<HttpConnection*, std::shared_ptr<HttpConnection>> connections_;
    std::vector<Stream> streams_;  // in the order they opened
};

Result<void> WorkbenchServer::Impl::start(int port) {
    if (port < 0 || port > 65535) {
        return Failure{"the port must be from 0 to 65535."};
    }
    const Failure inUse{"cannot listen on 127.0.0.1:" + std::to_string(port) +
                        " (is the port in use?)."};
    boost::system::error_code error;
    const tcp::endpoint endpoint(asio::ip::make_address_v4(kLoopback),
                                 static_cast<unsigned short>(port));
    // Each step runs only if those before it succeeded, and a failure of any gives the same
    // message. reuse_address counts only when set before bind.
    acceptor_.open(endpoint.protocol(), error);
    if (!error) {
        // Before bind, so that every connection accepted has it: an answer's head and body,
        // written apart, go out at once.
        acceptor_.set_option(tcp::no_delay(true), error);
    }
    if (!error) {
        acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
        acceptor_.bind(endpoint, error);
    }
    if (!error) {
        acceptor_.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        return inUse;
    }
    // For port 0 the system has picked a free one, so the number is read back for the guard and
    // address().
    port_ = acceptor_.local_endpoint().port();
    handler_.emplace(channel_, scene_, std::move(downloads_), RequestGuard(secrets_, port_));
    started_ = true;
    // Queued before the thread starts, because run() returns at once when io_ has no work.
    // handler_ is filled by now, as the connections' requests need it.
    accept();
    ioThread_ = std::thread([this] {
        while (true) {
            try {
                io_.run();
                return;
            } catch (const std::exception&) {
                // A handler that threw (out of memory) leaves its connection to its deadline;
                // the others go on.
            }
        }
    });
    // Set before the thread starts, or its loop could find false and end at once.
    following_ = true;
    followThread_ = std::thread([this] { followChannel(); });
    return {};
}

void WorkbenchServer::Impl::accept() {
    acceptor_.async_accept([this](boost::system::error_code error, tcp::socket socket) {
        // Closing the acceptor in stop() ends the chain of accepts here; after any other error the
        // next accept is still queued below.
        if (error == asio::error::operation_aborted || !acceptor_.is_open()) {
            return;
        }
        if (!error) {
            // The limit counts streams and plain requests together; a connection over it is closed
            // without an answer.
            if (connections_.size() >= limits::kMaxConnections) {
                boost::system::error_code ignored;
                socket.close(ignored);
            } else {
                boost::system::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                auto connection = std::make_shared<HttpConnection>(std::move(socket), *this);
                connections_.emplace(connection.get(), connection);
                connection->start();
            }
        }
        accept();
    });
}

// Runs on a worker because a download may block for as long as the handler's downloadWait, which
// on the I/O thread would stall every connection.
void WorkbenchServer::Impl::answer(HttpRequest request, std::function<void(HttpAnswer)> done) {
    asio::post(workers_, [this, request = std::move(request), done = std::move(done)]() mutable {
        HttpAnswer answer;
        try {
            answer = handler_->answer(request);
        } catch (const std::exception& error) {
            answer = errorAnswer(500, std::string("The workbench failed: ") + error.what());
        }
        // done goes back to the I/O thread, where the connections live. stop() joins the workers
        // before it posts its own handler, so these answers are ahead of it in the queue.
        asio::post(io_, [done = std::move(done), answer = std::move(answer)]() mutable {
            done(std::move(answer));
        });
    });
}

void WorkbenchServer::Impl::openStream(const std::shared_ptr<HttpConnection>& connection,
                                       HttpAnswer head) {
    const std::string client = *head.streamClient;
    if (stopped_) {
        connection->finish(errorAnswer(503, "The workbench has stopped."));
        return;
    }
    if (streams_.size() >= limits::kMaxStreams) {
        // Room is made only for the page that drives (or would): the oldest watching page's
        // stream ends.
        const auto watching = std::find_if(streams_.begin(), streams_.end(), [&](const Stream& s) {
            // streams_ is in opening order, so the first match is the oldest. The asking page's
            // own streams are spared as well; if only those and the driver's are open, the
            // newcomer is refused.
            return s.client != client && !channel_.driving(s.client);
        });
        if (!channel_.wouldDrive(client) || watching == streams_.end()) {
            connection->finish(tooManyStreams());
            return;
        }
        endStream(static_cast<std::size_t>(watching - streams_.begin()),
                  endEvent("Too many pages watch this workbench: the one opened first was closed "
                           "to make room."));
    }
    // Comes before the pump because it can make this page the driver, which the first state sent
    // has to show.
    channel_.connect(client);
    streams_.push_back({connection, client, {}, std::chrono::steady_clock::now()});
    connection->beginStream(head);
    pumpStreams();
}

void WorkbenchServer::Impl::endStream(std::size_t index, const std::string& lastEvent) {
    // A copy, since erase destroys the element. The stream leaves streams_ before its connection
    // ends, so closed() finds none later and the channel does not hear of the same disconnect
    // twice.
    const Stream stream = streams_[index];
    streams_.erase(streams_.begin() + static_cast<std::ptrdiff_t>(index));
    channel_.disconnect(stream.client);
    stream.connection->end(lastEvent);
}

void WorkbenchServer::Impl::closed(HttpConnection& connection) {
    const auto stream = std::find_if(streams_.begin(), streams_.end(), [&](const Stream& s) {
        return s.connection.get() == &connection;
    });
    if (stream != streams_.end()) {
        channel_.disconnect(stream->client);
        streams_.erase(stream);
    }
    // The connection lives on in the handler that closed it until that returns.
    connections_.erase(&connection);
    // While the server stops, the last connection to go cancels the timer, so that stop() need not
    // sit out the whole grace.
    if (grace_ && connections_.empty()) {
        grace_->cancel();
    }
}

void WorkbenchServer::Impl::closeAll() {
    // Collected first, because closed() erases from connections_ and would upset a loop over the
    // map itself.
    std::vector<std::shared_ptr<HttpConnection>> open;
    for (const auto& entry : connections_) {
        open.push_back(entry.second);
    }
    for (const auto& connection : open) {
        connection->close();
    }
}

void WorkbenchServer::Impl::pumpStreams() {
    // Cleared before the news is read, so that a change during the loop posts another pump.
    // Cleared at the end, it could hide that change until the next one.
    pumpPosted_ = false;
    const auto now = std::chrono::steady_clock::now();
    // Nothing here closes a connection at once, so streams_ stays as it is through the loop.
    for (Stream& stream : streams_) {
        // A timeout of 0 takes what is there and does not block the I/O thread.
        const WorkbenchChannel::News news =
            channel_.waitForNews(stream.client, stream.cursor, std::chrono::milliseconds(0));
        std::string text = eventsOf(news);
        if (text.empty() && now - stream.lastSent >= limits::kStreamHeartbeat) {
            text = kStillHere;
        }
        if (!text.empty()) {
            stream.lastSent = now;
            stream.connection->send(std::move(text), overflowEvent());
        }
        if (news.ended) {
            stream.connection->end({});
        }
    }
}

void WorkbenchServer::Impl::followChannel() {
    std::uint64_t seen = 0;
    while (following_) {
        // A wait that times out leads to a pump too, which is how heartbeats go out while nothing
        // changes.
        seen = channel_.waitForChange(seen, limits::kStreamHeartbeat);
        if (!pumpPosted_.exchange(true)) {
            asio::post(io_, [this] { pumpStreams(); });
        }
    }
}

void WorkbenchServer::Impl::stop() {
    channel_.end();
    // Without a successful start() there are no threads to join, and joining one a second time
    // would throw.
    if (!started_ || stopped_) {
        return;
    }
    // The follower looks at this only between waits, so the join can last as long as the wait it
    // is in, up to kStreamHeartbeat.
    following_ = false;
    followThread_.join();
    // The requests being answered end soon: the channel refuses what waits for the command
    // thread once it has ended.
    workers_.join();
    // The rest touches the acceptor, streams_ and connections_, so it runs on the I/O thread. With
    // stopped_ set, openStream() refuses streams whose requests are still under way.
    asio::post(io_, [this] {
        stopped_ = true;
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        // Every stream gets its last news and closes; every other connection closes now, and
        // what is left after the grace.
        pumpStreams();
        std::vector<std::shared_ptr<HttpConnection>> requests;
        for (const auto& entry : connections_) {
            // A stream's connection is left open here, as closing it now could cut off the last
            // events just sent.
            const bool isStream =
                std::any_of(streams_.begin(), streams_.end(),
                            [&](const Stream& s) { return s.connection == entry.second; });
            if (!isStream) {
                requests.push_back(entry.second);
            }
        }
        for (const auto& connection : requests) {
            connection->close();
        }
        if (!connections_.empty()) {
            grace_.emplace(io_, kStopGrace);
            grace_->async_wait([this](boost::system::error_code) { closeAll(); });
        }
    });
    // The I/O thread ends by itself, without io_.stop(): run() returns when the accept, the
    // connections and the timer leave no work.
    ioThread_.join();
}

WorkbenchServer::WorkbenchServer(WorkbenchChannel& channel, SceneStore& scene,
                                 WorkbenchDownloads downloads)
    : impl_(std::make_unique<Impl>(channel, scene, std::move(downloads))) {}

// Impl's destructor calls stop() as well; after this call it finds the threads already joined.
WorkbenchServer::~WorkbenchServer() {
    stop();
}

Result<void> WorkbenchServer::start(int port) {
    return impl_->start(port);
}

void WorkbenchServer::stop() {
    impl_->stop();
}

std::string WorkbenchServer::address() const {
    return impl_->address();
}

}  // namespace fennimar
