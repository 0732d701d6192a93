/*
 * Decides whether a request may go on to the workbench, from facts its caller has already drawn
 * out of it. check() tests host, token, cookie, page secret and origin in turn and returns at the
 * first failure, so a later test can count on the earlier ones. A visit with the right token ends
 * early and needs no cookie. The cookie and page address built here carry the same secrets that
 * check() later compares with.
 */
#include "web/request_guard.h"

#include <algorithm>
#include <cctype>

#include "web/session_token.h"

namespace fennimar {
namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

GuardVerdict refused(std::string message) {
    return {false, 403, std::move(message)};
}

}  // namespace

// For `b` in "a=1; b=2", the first round drops "a=1" with its semicolon, and the second trims "
// b=2" and returns "2". The first cookie of the name wins, a piece without "=" is passed over, and
// the result points into `header`.
std::optional<std::string_view> cookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        const std::size_t end = header.find(';');
        const std::string_view pair = trimmed(header.substr(0, end));
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && trimmed(pair.substr(0, equals)) == name) {
            return trimmed(pair.substr(equals + 1));
        }
        if (end == std::string_view::npos) {
            break;
        }
        header.remove_prefix(end + 1);
    }
    return std::nullopt;
}

// With port 8080, "LocalHost:8080" passes, while "localhost" without a port does not.
bool RequestGuard::isOwnHost(std::string_view host) const {
    const std::string suffix = ":" + std::to_string(port_);
    const std::string lower = lowerCase(trimmed(host));
    return lower == "127.0.0.1" + suffix || lower == "localhost" + suffix;
}

bool RequestGuard::isOwnOrigin(std::string_view origin) const {
    const std::string lower = lowerCase(trimmed(origin));
    constexpr std::string_view kScheme = "http://";
    // The origin "null", which browsers send for an opaque origin, lacks the scheme and is
    // refused.
    return lower.starts_with(kScheme) && isOwnHost(std::string_view(lower).substr(kScheme.size()));
}

bool RequestGuard::isTokenVisit(const RequestFacts& request) {
    return request.token && request.path == "/" &&
           (request.method == "GET" || request.method == "HEAD");
}

GuardVerdict RequestGuard::check(const RequestFacts& request) const {
    if (!request.host || !isOwnHost(*request.host)) {
        return refused("This server answers only to 127.0.0.1:" + std::to_string(port_) +
                       " and localhost:" + std::to_string(port_) + ".");
    }
    // This branch does not fall through: a wrong token is refused even when the request also
    // brings the right cookie.
    if (isTokenVisit(request)) {
        if (!sameSecret(*request.token, secrets_.token)) {
            return refused("The workbench's token is wrong: open the address the program printed.");
        }
        return {true, 200, {}};
    }
    const std::optional<std::string_view> fromCookie =
        request.cookie ? cookieValue(*request.cookie, cookieName()) : std::nullopt;
    if (!fromCookie || !sameSecret(*fromCookie, secrets_.cookieValue)) {
        return refused(
            "The workbench's cookie is missing or wrong: open the address the program printed.");
    }
    if (request.path.starts_with("/api/") &&
        (!request.secret || !sameSecret(*request.secret, secrets_.pageSecret))) {
        return refused(
            "This page lacks the workbench's secret: open the address the program printed.");
    }
    const bool changes = request.method != "GET" && request.method != "HEAD";
    // A request without an Origin passes; its cookie and, under /api/, its secret have already
    // been checked.
    if (changes && request.origin && !isOwnOrigin(*request.origin)) {
        return refused("A page of another site may not drive the workbench.");
    }
    return {true, 200, {}};
}

std::string RequestGuard::cookieName() const {
    return "fennimar_" + std::to_string(port_) + "_" + secrets_.runId;
}

std::string RequestGuard::cookie() const {
    return cookieName() + "=" + secrets_.cookieValue + "; Path=/; HttpOnly; SameSite=Strict";
}

std::string RequestGuard::pageAddress() const {
    return "/#secret=" + secrets_.pageSecret;
}

WorkbenchSecrets WorkbenchSecrets::make() {
    // The order must follow the struct's fields: all four are strings, so a swap would compile
    // unnoticed.
    return {makeSessionToken(), randomHex(4), makeSessionToken(), makeSessionToken()};
}

}  // namespace fennimar
