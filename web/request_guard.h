#pragma once
// Who may drive the workbench: only the user who started it, from this machine. Every request is
// checked, in this order, before anything else looks at it:
//   - the Host header names this server: 127.0.0.1 or localhost with the server's port, so that
//     a foreign name that resolves to this machine (DNS rebinding) reaches nothing;
//   - the address the program printed ("/?token=T") is let in once its token is right; it sets
//     the run's cookie and hands the page the page secret (workbench_handler.h);
//   - every other request brings the run's cookie (HttpOnly, SameSite=Strict: other sites' pages
//     cannot read it or send it). Its name holds the port and a value of this run, and its value
//     is another: a browser sends cookies to every port of 127.0.0.1, so a server on another port
//     may receive this one, and the cookie alone only opens the page's own files;
//   - what the page asks of the workbench (every path under /api/) also brings the page secret, in
//     the "X-Fennimar-Secret" header or the "secret" parameter (an event stream and a download
//     link cannot send headers). The page keeps it in its tab's storage, which no other port's
//     page can read, and a browser sends it to no other server;
//   - a request that changes something (any method but GET and HEAD) that names an Origin names
//     this server.
// Each refusal is 403 with a message; nothing behind the guard runs.

#include <optional>
#include <string>
#include <string_view>

namespace fennimar {

// The run's secrets, each random and made once per run.
struct WorkbenchSecrets {
    std::string token;        // in the printed address, and nowhere else
    std::string runId;        // in the cookie's name, beside the port
    std::string cookieValue;  // the cookie's value
    std::string pageSecret;   // the page's, given to it by the address's fragment

    [[nodiscard]] static WorkbenchSecrets make();
};

struct RequestFacts {
    std::string_view method;
    std::string_view path;                   // without the query
    std::optional<std::string_view> host;    // the Host header
    std::optional<std::string_view> origin;  // the Origin header
    std::optional<std::string_view> cookie;  // the Cookie header
    std::optional<std::string_view> token;   // the address's "token" parameter
    std::optional<std::string_view> secret;  // the page secret's header, else its parameter
};

struct GuardVerdict {
    bool allowed = false;
    int status = 403;     // when refused
    std::string message;  // when refused
};

class RequestGuard {
  public:
    static constexpr std::string_view kSecretHeader = "X-Fennimar-Secret";

    RequestGuard(WorkbenchSecrets secrets, int port) : secrets_(std::move(secrets)), port_(port) {}

    [[nodiscard]] GuardVerdict check(const RequestFacts& request) const;
    // Whether the request is the printed address's (which the guard let in).
    [[nodiscard]] static bool isTokenVisit(const RequestFacts& request);

    // "fennimar_PORT_RUN".
    [[nodiscard]] std::string cookieName() const;
    // The Set-Cookie value that lets the browser in from then on.
    [[nodiscard]] std::string cookie() const;
    // Where the printed address sends the browser: the page, with its secret in the fragment,
    // which the browser keeps to itself.
    [[nodiscard]] std::string pageAddress() const;

  private:
    [[nodiscard]] bool isOwnHost(std::string_view host) const;
    [[nodiscard]] bool isOwnOrigin(std::string_view origin) const;

    WorkbenchSecrets secrets_;
    int port_;
};

// The value of a cookie in a Cookie header ("a=1; b=2"), or nothing.
[[nodiscard]] std::optional<std::string_view> cookieValue(std::string_view header,
                                                          std::string_view name);

}  // namespace fennimar
