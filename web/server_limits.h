#pragma once
// The workbench server's bounds: what one client, or many, may take of it. A client past one of
// them is answered (when it can still read) and its connection closed; the server's threads and
// memory stay as they were for everyone else.

#include <chrono>
#include <cstddef>

namespace fennimar::server_limits {

// Open connections, streams among them; one more is closed as soon as it is accepted.
inline constexpr std::size_t kMaxConnections = 512;
// A request's head (request line and headers): its bytes and its header lines, else 431.
inline constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
inline constexpr std::size_t kMaxHeaderFields = 100;
// From a connection's start, or the end of its last answer, to the end of the request's head:
// a client that has not sent it whole by then is closed. This is also how long a kept-alive
// connection may idle.
inline constexpr std::chrono::seconds kHeadDeadline{5};
// A body is read within a second plus its length at the floor rate, else the connection closes.
inline constexpr std::chrono::seconds kBodyDeadlineBase{1};
inline constexpr std::size_t kBodyFloorBytesPerSecond = 16 * 1024;
// An answer is written within this time.
inline constexpr std::chrono::seconds kWriteDeadline{10};
// Requests on one kept-alive connection; the last answer closes it.
inline constexpr std::size_t kMaxRequestsPerConnection = 100;
// The requests answered at once (a download waits for the command thread).
inline constexpr std::size_t kRequestWorkers = 4;

// Open event streams. One more is refused with 503, unless it is the driving page's (or would
// drive): then the oldest stream of a watching page is ended to make room.
inline constexpr std::size_t kMaxStreams = 64;
// What one stream may have waiting to be written; a page that reads slower than its news comes
// is ended with a last event.
inline constexpr std::size_t kMaxStreamQueueBytes = 256 * 1024;
// The system's send buffer of a stream's socket, fixed (not grown by the system to megabytes), so
// that a page that does not read holds at most this beside its queue.
inline constexpr int kStreamSendBufferBytes = 64 * 1024;
// A stream with nothing to say says it is still there this often, which is also how soon the
// server finds that its page has gone.
inline constexpr std::chrono::milliseconds kStreamHeartbeat{1'000};
// After the last answer on a connection, what the client still sends is read and dropped for at
// most this long (so that it reads the answer rather than a reset), then the connection closes.
inline constexpr std::chrono::milliseconds kLingerAfterClose{500};

}  // namespace fennimar::server_limits
