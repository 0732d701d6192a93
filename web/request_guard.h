#pragma once
// Who may drive the workbench: only the user who started it, from this machine. Every request is
// checked, in this order, before anything else looks at it:
//   - the Host header names this server: 127.0.0.1 or localhost with the server's port, so that
//     a foreign name that resolves to this machine (DNS rebinding) reaches nothing;
//   - the secret token comes with it, as the "token" of the address the program printed or as
//     the cookie the first such request sets (HttpOnly, SameSite=Strict: other sites' pages
//     cannot read it or send it);
//   - a request that changes something (any method but GET and HEAD) that names an Origin names
//     this server.
// Each refusal is 403 with a message; nothing behind the guard runs.

#include <optional>
#include <string>
#include <string_view>

namespace fennimar {

struct RequestFacts {
    std::string_view method;
    std::optional<std::string_view> host;    // the Host header
    std::optional<std::string_view> origin;  // the Origin header
    std::optional<std::string_view> cookie;  // the Cookie header
    std::optional<std::string_view> token;   // the address's "token" parameter
};

struct GuardVerdict {
    bool allowed = false;
    int status = 403;     // when refused
    std::string message;  // when refused
};

class RequestGuard {
  public:
    static constexpr std::string_view kCookieName = "fennimar_token";

    RequestGuard(std::string token, int port) : token_(std::move(token)), port_(port) {}

    [[nodiscard]] GuardVerdict check(const RequestFacts& request) const;
    // The Set-Cookie value that carries the token from then on.
    [[nodiscard]] std::string cookie() const;

  private:
    [[nodiscard]] bool isOwnHost(std::string_view host) const;
    [[nodiscard]] bool isOwnOrigin(std::string_view origin) const;

    std::string token_;
    int port_;
};

// The value of a cookie in a Cookie header ("a=1; b=2"), or nothing.
[[nodiscard]] std::optional<std::string_view> cookieValue(std::string_view header,
                                                          std::string_view name);

}  // namespace fennimar
