#pragma once
// One client's connection to the workbench server, on the server's one I/O thread: it reads each
// request within the server's bounds (server_limits.h), hands it to the server to answer and
// writes the answer; or, once the server lets a page's stream in, it writes what the server
// sends it, each piece after the last, until the stream ends.

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include "web/http_exchange.h"

namespace fennimar {

class HttpConnection;

// What a connection asks of its server; called on the I/O thread.
class ConnectionOwner {
  public:
    virtual ~ConnectionOwner() = default;
    // The refusal of a request by its head alone (the guard), before its body is read; nothing
    // when it may go on.
    [[nodiscard]] virtual std::optional<HttpAnswer> refusal(const HttpRequest& head) = 0;
    // Answers the request away from the I/O thread and gives the answer to `done` back on it.
    virtual void answer(HttpRequest request, std::function<void(HttpAnswer)> done) = 0;
    // The answer opens a page's stream: the server lets it in (beginStream) or refuses it.
    virtual void openStream(const std::shared_ptr<HttpConnection>& connection, HttpAnswer head) = 0;
    // The connection has closed.
    virtual void closed(HttpConnection& connection) = 0;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
  public:
    HttpConnection(boost::asio::ip::tcp::socket socket, ConnectionOwner& owner);

    // Reads the first request.
    void start();

    // Writes the answer and closes the connection (a stream refused, the server stopping).
    void finish(HttpAnswer answer);

    // The stream's side: the answer's head goes first, then each text sent.
    void beginStream(const HttpAnswer& head);
    // Queues the text; a stream whose queue would grow past its bound is ended instead, with
    // `overflowEvent` as its last.
    void send(std::string text, const std::string& overflowEvent);
    // Writes what is queued and then `last`, and closes.
    void end(std::string last);

    // Closes at once; the owner hears of it.
    void close();

    [[nodiscard]] bool closed() const { return closed_; }

  private:
    void readHead();
    void onHead(boost::beast::error_code error);
    void readBody();
    void onBody(boost::beast::error_code error);
    void onAnswer(HttpAnswer answer);
    void write(HttpAnswer answer, bool keepAlive);
    void refuse(int status, const std::string& message);
    void lingerThenClose();
    void drain();
    void writeQueued();
    [[nodiscard]] HttpRequest headOf() const;

    boost::beast::tcp_stream stream_;
    ConnectionOwner& owner_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    std::size_t requests_ = 0;
    bool closed_ = false;

    // A stream's pieces waiting to be written; the front one is being written while writing_.
    bool streaming_ = false;
    std::deque<std::string> queue_;
    std::size_t queuedBytes_ = 0;
    bool writing_ = false;
    bool ending_ = false;

    std::array<char, 4096> drained_{};
};

}  // namespace fennimar
