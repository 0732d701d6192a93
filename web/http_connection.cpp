/*
 * Serves one TCP connection: it reads a request's head, lets the owner refuse it, reads the body,
 * hands the request to the owner and writes the answer, then reads the next head or closes. An
 * answer with a streamClient goes to the owner's openStream instead; beginStream, send and end
 * then feed a queue that is written one piece at a time. The handlers hold a shared pointer to the
 * connection, which keeps it alive while an operation is pending. Nothing here locks, so calls on
 * one connection must not overlap.
 */
#include "web/http_connection.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>

#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include "web/server_limits.h"
#include "web/workbench_handler.h"

namespace fennimar {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace limits = server_limits;

// insert adds a field beside others of the same name, where set would replace them, so repeated
// headers all go out.
template <class Message>
void setFields(Message& message, const HttpAnswer& answer) {
    for (const HttpField& field : answer.headers) {
        message.insert(field.name, field.value);
    }
}

}  // namespace

// The owner must outlive the connection, which still calls closed() on it at the end.
HttpConnection::HttpConnection(asio::ip::tcp::socket socket, ConnectionOwner& owner)
    : stream_(std::move(socket)),
      owner_(owner),
      buffer_(limits::kMaxHeaderBytes + WorkbenchHandler::kMaxBodyBytes) {}

// Reading starts here and not in the constructor because shared_from_this needs a shared pointer
// that already owns the connection.
void HttpConnection::start() {
    readHead();
}

void HttpConnection::readHead() {
    // A parser takes a single message, so each request gets a new one. buffer_ is kept, as it may
    // already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits::kMaxHeaderBytes));
    parser_->body_limit(WorkbenchHandler::kMaxBodyBytes);
    // One deadline for the whole head, however its bytes come.
    stream_.expires_after(limits::kHeadDeadline);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->onHead(error); });
}

void HttpConnection::onHead(beast::error_code error) {
    if (closed_) {
        return;
    }
    // The two size limits also arrive as errors, so they are tested before the general case and
    // get answers of their own.
    if (error == http::error::header_limit) {
        refuse(431, "The request's headers are over 16 KiB.");
        return;
    }
    // A Content-Length over the limit is found with the head, before the body is read.
    if (error == http::error::body_limit) {
        refuse(413, "The request's body is over 64 KiB.");
        return;
    }
    if (error) {
        // The client went, stopped or ran out of time before its head was whole: nothing to
        // answer. A head that is not HTTP is answered.
        const bool notHttp =
            error.category() == beast::error_code(http::error::bad_method).category() &&
            error != http::error::end_of_stream && error != http::error::partial_message;
        // The category tells parser errors from those of the socket and the deadline; the two
        // codes excluded above belong to the parser but mean that the client stopped sending.
        if (notHttp) {
            refuse(400, "The request is not one of HTTP/1.1.");
            return;
        }
        close();
        return;
    }
    const auto& fields = parser_->get();
    if (static_cast<std::size_t>(std::distance(fields.begin(), fields.end())) >
        limits::kMaxHeaderFields) {
        refuse(431, "The request has over 100 headers.");
        return;
    }
    if (std::optional<HttpAnswer> refused = owner_.refusal(headOf())) {
        // Refused before its body is read: the connection closes after the answer, so that no
        // part of the body is read as a request.
        write(std::move(*refused), false);
        return;
    }
    // A request without a body is complete with its head, so onBody is called directly with a
    // success code.
    if (parser_->is_done()) {
        onBody({});
        return;
    }
    // A chunked body declares no length, so the largest one allowed is assumed.
    const std::size_t length =
        std::min<std::size_t>(parser_->content_length().value_or(WorkbenchHandler::kMaxBodyBytes),
                              WorkbenchHandler::kMaxBodyBytes);
    // The time grows with the body: at a floor of 1000 bytes per second, 5000 bytes would add 5000
    // ms to the base. Multiplying first keeps the fractions of a second that integer division
    // would drop.
    stream_.expires_after(
        limits::kBodyDeadlineBase +
        std::chrono::milliseconds(1000 * length / limits::kBodyFloorBytesPerSecond));
    if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
        // The client waits for leave to send its body.
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        // The write outlasts this function, so its bytes must be static. The body is read only
        // once the write has succeeded.
        asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                          [self = shared_from_this()](beast::error_code failed, std::size_t) {
                              if (failed) {
                                  self->close();
                              } else {
                                  self->readBody();
                              }
                          });
        return;
    }
    readBody();
}

// Goes on with the parser that read the head, so its body limit still holds and body bytes already
// in buffer_ are used first.
void HttpConnection::readBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code failed, std::size_t) {
                         self->onBody(failed);
                     });
}

void HttpConnection::onBody(beast::error_code error) {
    if (closed_) {
        return;
    }
    if (error == http::error::body_limit) {
        refuse(413, "The request's body is over 64 KiB.");
        return;
    }
    if (error) {
        close();
        return;
    }
    // The owner may take as long as it needs; write() sets a deadline again.
    stream_.expires_never();
    HttpRequest request = headOf();
    // Only the body is moved out. The parser stays, because onAnswer and write still read
    // keep-alive and the method from it.
    request.body = std::move(parser_->get().body());
    owner_.answer(std::move(request), [self = shared_from_this()](HttpAnswer answer) {
        self->onAnswer(std::move(answer));
    });
}

HttpRequest HttpConnection::headOf() const {
    const auto& message = parser_->get();
    HttpRequest head;
    // The parser's strings are views into its message, so they are copied for a request that may
    // outlive it.
    head.method = std::string(message.method_string());
    head.target = std::string(message.target());
    for (const auto& field : message) {
        head.headers.push_back({std::string(field.name_string()), std::string(field.value())});
    }
    return head;
}

void HttpConnection::onAnswer(HttpAnswer answer) {
    if (closed_) {
        return;
    }
    if (answer.streamClient) {
        owner_.openStream(shared_from_this(), std::move(answer));
        return;
    }
    // Counted before the test, so with a limit of 100 the hundredth answer closes the connection.
    // An answer of status 400 or above closes it too.
    ++requests_;
    const bool keepAlive = parser_->get().keep_alive() && answer.status < 400 &&
                           requests_ < limits::kMaxRequestsPerConnection;
    write(std::move(answer), keepAlive);
}

void HttpConnection::refuse(int status, const std::string& message) {
    HttpAnswer answer = errorAnswer(status, message);
    write(std::move(answer), false);
}

void HttpConnection::finish(HttpAnswer answer) {
    if (closed_) {
        return;
    }
    write(std::move(answer), false);
}

void HttpConnection::write(HttpAnswer answer, bool keepAlive) {
    // The response must live until the write is done, so the handler holds it as well.
    auto response = std::make_shared<http::response<http::string_body>>();
    response->version(11);
    response->result(static_cast<unsigned>(answer.status));
    setFields(*response, answer);
    // An answer to HEAD gives the length of the body it leaves out. The parser is asked for the
    // method only when its head is complete, since refuse may come before that.
    const bool head =
        parser_ && parser_->is_header_done() && parser_->get().method() == http::verb::head;
    if (head) {
        response->content_length(answer.body.size());
    } else {
        response->body() = std::move(answer.body);
        response->prepare_payload();
    }
    response->keep_alive(keepAlive);
    stream_.expires_after(limits::kWriteDeadline);
    http::async_write(
        stream_, *response,
        [self = shared_from_this(), response, keepAlive](beast::error_code error, std::size_t) {
            if (self->closed_) {
                return;
            }
            if (error) {
                self->close();
            } else if (keepAlive) {
                self->readHead();
            } else {
                self->lingerThenClose();
            }
        });
}

// Closing a socket with unread input can reset the connection and lose the answer on its way. So
// only the sending side is shut, and what the client still sends is read and dropped.
void HttpConnection::lingerThenClose() {
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    // Set once and not for each read, so a client that keeps sending cannot put off the end.
    stream_.expires_after(limits::kLingerAfterClose);
    drain();
}

void HttpConnection::drain() {
    stream_.async_read_some(asio::buffer(drained_),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                                if (error) {
                                    self->close();
                                } else {
                                    self->drain();
                                }
                            });
}

void HttpConnection::beginStream(const HttpAnswer& head) {
    http::response<http::empty_body> response;
    response.version(11);
    response.result(static_cast<unsigned>(head.status));
    setFields(response, head);
    // No length is set here, so the stream ends where the connection does.
    response.keep_alive(false);
    std::ostringstream text;
    // Writes the status line, the fields and the blank line. The head goes through the same queue
    // as the events, so it is sent before them.
    text << response.base();
    streaming_ = true;
    beast::error_code ignored;
    stream_.socket().set_option(asio::socket_base::send_buffer_size(limits::kStreamSendBufferBytes),
                                ignored);
    stream_.expires_never();
    queue_.push_back(text.str());
    queuedBytes_ += queue_.back().size();
    writeQueued();
}

void HttpConnection::send(std::string text, const std::string& overflowEvent) {
    if (closed_ || ending_ || text.empty()) {
        return;
    }
    // The piece being written still counts, as its bytes are taken off only when its write is
    // done. With a limit of 100, 90 queued and 20 new, the new text is dropped and the stream ends
    // with overflowEvent.
    if (queuedBytes_ + text.size() > limits::kMaxStreamQueueBytes) {
        end(overflowEvent);
        return;
    }
    queuedBytes_ += text.size();
    queue_.push_back(std::move(text));
    writeQueued();
}

void HttpConnection::end(std::string last) {
    if (closed_ || ending_) {
        return;
    }
    // From here on further calls of send and end do nothing.
    ending_ = true;
    // What waits is dropped, but for the piece being written.
    while (queue_.size() > (writing_ ? 1U : 0U)) {
        // The front piece must stay while the socket reads from it; its write's handler removes
        // it.
        queuedBytes_ -= queue_.back().size();
        queue_.pop_back();
    }
    // The last event is queued without the size test, so it goes out even after an overflow.
    if (!last.empty()) {
        queuedBytes_ += last.size();
        queue_.push_back(std::move(last));
    }
    // With nothing to write no handler would run to close the connection, so it is done here.
    if (queue_.empty()) {
        lingerThenClose();
        return;
    }
    writeQueued();
}

void HttpConnection::writeQueued() {
    // Two writes at once could mix their bytes. A piece queued during a write is picked up by that
    // write's handler.
    if (writing_ || queue_.empty() || closed_) {
        return;
    }
    writing_ = true;
    // Each piece has its own deadline, so a client that stops reading is closed.
    stream_.expires_after(limits::kWriteDeadline);
    asio::async_write(stream_, asio::buffer(queue_.front()),
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                          self->writing_ = false;
                          if (self->closed_) {
                              return;
                          }
                          if (error) {
                              self->close();
                              return;
                          }
                          self->queuedBytes_ -= self->queue_.front().size();
                          self->queue_.pop_front();
                          if (!self->queue_.empty()) {
                              self->writeQueued();
                          } else if (self->ending_) {
                              self->lingerThenClose();
                          } else {
                              // An idle stream may wait for news without limit.
                              self->stream_.expires_never();
                          }
                      });
}

void HttpConnection::close() {
    if (closed_) {
        return;
    }
    // Set before anything else, so the owner is told once, and handlers of the operations
    // cancelled here find it set.
    closed_ = true;
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
    owner_.closed(*this);
}

}  // namespace fennimar
