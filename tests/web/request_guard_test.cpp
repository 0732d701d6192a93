/*
 * Checks which requests the guard lets through, and with which credential. Each table row goes
 * through check(): the token is accepted on a GET of the page, the cookie opens the page and its
 * scripts, and API calls need the cookie and the page secret together. Host, port and, for
 * actions, origin must fit as well. The other tests fix the cookie's text, the secrets generated
 * for each run and the parsing of a Cookie header.
 */
#include "web/request_guard.h"

#include <gtest/gtest.h>

namespace fennimar {
namespace {

// In order: token, run id, cookie value, page secret. All four differ, so a value accepted in
// another's place shows up as a failure.
WorkbenchSecrets secrets() {
    return {"70ken", "r1", "c00kie", "5ecret"};
}

// The request is filled by position: method, path, host, origin, Cookie header, token, secret.
struct GuardCase {
    const char* what = "";
    RequestFacts request;
    bool allowed = false;
};

TEST(RequestGuard, LetsInOnlyItsOwnHostWithTheRunsCookieThePagesSecretAndItsOwnOrigin) {
    const RequestGuard guard(secrets(), 8123);
    // The run's cookie stands behind an unrelated one, so the allowed cases also show that it is
    // picked out of a longer header.
    const std::string cookie = "theme=dark; fennimar_8123_r1=c00kie";
    const std::string_view own = "127.0.0.1:8123";
    const std::string_view api = "/api/action";
    // Many refused rows spoil one part of a request that would otherwise pass, such as port 8124
    // for 8123, so that each pins one rule. A wrong token is refused even beside a valid cookie.
    const GuardCase cases[] = {
        {"the page with the cookie", {"GET", "/", own, {}, cookie, {}, {}}, true},
        {"a script with the cookie", {"GET", "/main.js", own, {}, cookie, {}, {}}, true},
        {"the printed address", {"GET", "/", "localhost:8123", {}, {}, "70ken", {}}, true},
        {"localhost in capitals", {"GET", "/", "LocalHost:8123", {}, cookie, {}, {}}, true},
        {"an action with cookie and secret", {"POST", api, own, {}, cookie, {}, "5ecret"}, true},
        {"post from its own origin",
         {"POST", api, own, "http://localhost:8123", cookie, {}, "5ecret"},
         true},
        {"a page read from a foreign origin",
         {"GET", "/", own, "http://evil.example", cookie, {}, {}},
         true},
        {"nothing", {"GET", "/", own, {}, {}, {}, {}}, false},
        {"a wrong token", {"GET", "/", own, {}, {}, "70keN", {}}, false},
        {"a wrong token beside the cookie", {"GET", "/", own, {}, cookie, "x", {}}, false},
        {"the token's beginning", {"GET", "/", own, {}, {}, "70ke", {}}, false},
        {"the token elsewhere than the page",
         {"GET", "/api/scene", own, {}, {}, "70ken", "5ecret"},
         false},
        {"the token posted", {"POST", "/", own, {}, {}, "70ken", {}}, false},
        {"the token as the cookie", {"GET", "/", own, {}, "fennimar_8123_r1=70ken", {}, {}}, false},
        {"a wrong cookie", {"GET", "/", own, {}, "fennimar_8123_r1=c00kiE", {}, {}}, false},
        {"the cookie of an earlier name",
         {"GET", "/", own, {}, "fennimar_token=c00kie", {}, {}},
         false},
        {"the cookie of another port",
         {"GET", "/", own, {}, "fennimar_9000_r1=c00kie", {}, {}},
         false},
        {"the cookie of another run",
         {"GET", "/", own, {}, "fennimar_8123_r2=c00kie", {}, {}},
         false},
        {"an action without the secret", {"POST", api, own, {}, cookie, {}, {}}, false},
        {"the scene without the secret", {"GET", "/api/scene", own, {}, cookie, {}, {}}, false},
        {"a download with a wrong secret",
         {"GET", "/api/drawing.dxf", own, {}, cookie, {}, "5ecreT"},
         false},
        {"the secret without the cookie", {"POST", api, own, {}, {}, {}, "5ecret"}, false},
        {"no Host", {"GET", "/", {}, {}, cookie, {}, {}}, false},
        {"foreign Host", {"GET", "/", "evil.example:8123", {}, cookie, {}, {}}, false},
        {"Host without the port", {"GET", "/", "127.0.0.1", {}, cookie, {}, {}}, false},
        {"Host with another port", {"GET", "/", "127.0.0.1:8124", {}, cookie, {}, {}}, false},
        {"foreign origin", {"POST", api, own, "http://evil.example", cookie, {}, "5ecret"}, false},
        {"origin of another port",
         {"POST", api, own, "http://127.0.0.1:9", cookie, {}, "5ecret"},
         false},
        {"origin over https",
         {"POST", api, own, "https://127.0.0.1:8123", cookie, {}, "5ecret"},
         false},
        {"null origin", {"POST", api, own, "null", cookie, {}, "5ecret"}, false},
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

TEST(RequestGuard, TheCookieIsNamedAfterThePortAndTheRunAndIsHttpOnlyAndStrictlySameSite) {
    const RequestGuard guard(secrets(), 8123);
    // Browsers share cookies between the ports of a host, so the port and run id in the name keep
    // two workbenches from overwriting each other's cookie.
    EXPECT_EQ(guard.cookie(), "fennimar_8123_r1=c00kie; Path=/; HttpOnly; SameSite=Strict");
    // Browsers do not send the part after # to the server, so the secret stays out of the request
    // line.
    EXPECT_EQ(guard.pageAddress(), "/#secret=5ecret");
}

TEST(RequestGuard, EachRunHasSecretsOfItsOwn) {
    const WorkbenchSecrets one = WorkbenchSecrets::make();
    const WorkbenchSecrets two = WorkbenchSecrets::make();
    EXPECT_NE(one.token, two.token);
    EXPECT_NE(one.cookieValue, two.cookieValue);
    EXPECT_NE(one.pageSecret, two.pageSecret);
    // None of them gives away another.
    EXPECT_NE(one.token, one.cookieValue);
    EXPECT_NE(one.cookieValue, one.pageSecret);
    EXPECT_EQ(one.token.size(), 64U);
    EXPECT_EQ(one.runId.size(), 8U);
}

TEST(RequestGuard, CookieValuesAreFoundAmongOthers) {
    EXPECT_EQ(cookieValue("a=1; b = 2 ;c=3", "b"), "2");
    EXPECT_EQ(cookieValue("a=1", "b"), std::nullopt);
    // The name must match as a whole, so ab is not taken for b. A cookie without a value gives an
    // empty string, a missing one nullopt.
    EXPECT_EQ(cookieValue("ab=1; b=", "b"), "");
}

}  // namespace
}  // namespace fennimar
