/*
 * Checks which requests a local web server's guard lets through. A guard is built from a token and
 * a port, and check judges the facts of one request: its Host, its origin and the token, which may
 * come in a cookie or in the address. A table of requests is run through one guard; the cookie
 * that the guard hands out and the reading of cookie headers are tested apart.
 */
#include "web/request_guard.h"

#include <gtest/gtest.h>

namespace fennimar {
namespace {

constexpr std::string_view kToken = "5ecret";

// One row of the table. The facts are given in the order method, Host, origin, cookie header,
// token from the address; {} stands for one that the request did not have.
struct GuardCase {
    const char* what;
    RequestFacts request;
    bool allowed;
};

TEST(RequestGuard, LetsInOnlyItsOwnHostWithTheTokenAndItsOwnOrigin) {
    const RequestGuard guard(std::string(kToken), 8123);
    // Another cookie comes first, so the accepted rows also need the token to be found by its
    // name.
    const std::string cookie = "theme=dark; fennimar_token=5ecret";
    const GuardCase cases[] = {
        {"cookie", {"GET", "127.0.0.1:8123", {}, cookie, {}}, true},
        {"token in the address", {"GET", "localhost:8123", {}, {}, kToken}, true},
        {"localhost in capitals", {"GET", "LocalHost:8123", {}, cookie, {}}, true},
        {"post from its own origin",
         {"POST", "127.0.0.1:8123", "http://localhost:8123", cookie, {}},
         true},
        {"post without an origin", {"POST", "127.0.0.1:8123", {}, cookie, {}}, true},
        {"no token", {"GET", "127.0.0.1:8123", {}, {}, {}}, false},
        {"wrong cookie", {"GET", "127.0.0.1:8123", {}, "fennimar_token=5ecreT", {}}, false},
        {"token's beginning", {"GET", "127.0.0.1:8123", {}, {}, "5ecre"}, false},
        {"another cookie's value", {"GET", "127.0.0.1:8123", {}, "x=5ecret", {}}, false},
        {"no Host", {"GET", {}, {}, cookie, {}}, false},
        {"foreign Host", {"GET", "evil.example:8123", {}, cookie, {}}, false},
        {"Host without the port", {"GET", "127.0.0.1", {}, cookie, {}}, false},
        {"Host with another port", {"GET", "127.0.0.1:8124", {}, cookie, {}}, false},
        {"foreign origin", {"POST", "127.0.0.1:8123", "http://evil.example", cookie, {}}, false},
        {"origin of another port",
         {"POST", "127.0.0.1:8123", "http://127.0.0.1:9", cookie, {}},
         false},
        {"origin over https",
         {"POST", "127.0.0.1:8123", "https://127.0.0.1:8123", cookie, {}},
         false},
        {"null origin", {"POST", "127.0.0.1:8123", "null", cookie, {}}, false},
        {"a page read from a foreign origin",
         {"GET", "127.0.0.1:8123", "http://evil.example", cookie, {}},
         true},
    };
    for (const GuardCase& test : cases) {
        const GuardVerdict verdict = guard.check(test.request);
        EXPECT_EQ(verdict.allowed, test.allowed) << test.what;
        if (!verdict.allowed) {
            EXPECT_EQ(verdict.status, 403) << test.what;
            EXPECT_FALSE(verdict.message.empty()) << test.what;
        }
    }
}

TEST(RequestGuard, TheCookieIsHttpOnlyAndStrictlySameSite) {
    const RequestGuard guard("abc", 1);
    EXPECT_EQ(guard.cookie(), "fennimar_token=abc; Path=/; HttpOnly; SameSite=Strict");
}

TEST(RequestGuard, CookieValuesAreFoundAmongOthers) {
    // Spaces around the name and the value are dropped, and none is needed after the semicolon.
    EXPECT_EQ(cookieValue("a=1; b = 2 ;c=3", "b"), "2");
    EXPECT_EQ(cookieValue("a=1", "b"), std::nullopt);
    // The name must match whole, so "ab" is not taken for "b"; an empty value is found and differs
    // from no value.
    EXPECT_EQ(cookieValue("ab=1; b=", "b"), "");
}

}  // namespace
}  // namespace fennimar
