/*
 * Drives WorkbenchHandler directly with HttpRequest values and looks at the HttpAnswer, without a
 * socket. A Bench supplies the channel, scene, guard and download writers, and pageRequest()
 * builds a request carrying valid credentials. From there the tests cover the status of each
 * route, refusals that must leave the action queue empty, the exchange of the token for a cookie,
 * and event streams. The last two check the download header and the splitting of request targets
 * on their own.
 */
#include "web/workbench_handler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "web/request_target.h"
#include "web/scene_store.h"

namespace fennimar {
namespace {

using namespace std::chrono_literals;

// kCookie and kOwn spell out this port as text, and kCookie the run id r1 too; change them
// together or the guard refuses the requests.
constexpr int kPort = 8123;
const std::string kCookie = "fennimar_8123_r1=c00kie";
const std::string kSecret = "5ecret";
const std::string kOwn = "127.0.0.1:8123";

// A handler on a channel whose command thread never comes: downloads give up at once.
struct Bench {
    Bench() {
        // The body runs after the members are built. Connecting "page" makes it the client whose
        // actions are accepted; an action from "other" is answered with 409.
        channel.publishState(R"("prompt":"Command: ")");
        channel.connect("page");
    }
    // Members are initialised in the order of declaration, so channel and scene must stay above
    // the handler that is built from them.
    WorkbenchChannel channel;
    SceneStore scene;
    WorkbenchHandler handler{channel,
                             scene,
                             {"a.dxf", "a.svg", [] { return Result<std::string>("dxf"); },
                              [] { return Result<std::string>("svg"); }},
                             RequestGuard({"70ken", "r1", "c00kie", kSecret}, kPort),
                             0ms};
};

// The header names are deliberately uneven in case, "host" here against "Host" in other requests,
// so lookups must ignore case.
HttpRequest pageRequest(std::string method, std::string target, std::string body = {}) {
    return {std::move(method),
            std::move(target),
            {{"host", kOwn}, {"Cookie", kCookie}, {"x-fennimar-secret", kSecret}},
            std::move(body)};
}

struct RouteCase {
    const char* what = "";
    HttpRequest request;
    int status = 0;
};

TEST(WorkbenchHandler, AnswersEachRouteWithItsStatus) {
    const std::string sag = R"({"action":"line","text":"Sag"})";
    // Some rows fix which rule wins: a body of 65537 blanks is no action either, yet the answer is
    // 413 and not 400. The unknown path gives 404 with valid credentials, while a request without
    // the cookie gets 403.
    const RouteCase cases[] = {
        {"the page", pageRequest("GET", "/"), 200},
        {"a script", pageRequest("GET", "/main.js"), 200},
        {"a script's head", pageRequest("HEAD", "/main.js"), 200},
        {"no such script", pageRequest("GET", "/nothing.js"), 404},
        {"the page's HTML by its name", pageRequest("GET", "/index.html"), 404},
        {"a path out of the page", pageRequest("GET", "/../main.js"), 404},
        {"an unknown path", pageRequest("GET", "/api/nothing"), 404},
        {"the scene", pageRequest("GET", "/api/scene?since=0"), 200},
        {"the scene since no version", pageRequest("GET", "/api/scene?since=x1"), 400},
        {"an action", pageRequest("POST", "/api/action?client=page", sag), 200},
        {"an action of a watching page", pageRequest("POST", "/api/action?client=other", sag), 409},
        {"an action read with GET", pageRequest("GET", "/api/action?client=page"), 405},
        {"the page posted", pageRequest("POST", "/", sag), 405},
        {"an action of no page", pageRequest("POST", "/api/action", sag), 400},
        {"a body not an action", pageRequest("POST", "/api/action?client=page", "[1]"), 400},
        {"a body over 64 KiB",
         pageRequest("POST", "/api/action?client=page", std::string(64 * 1024 + 1, ' ')), 413},
        {"a download the command thread did not come to", pageRequest("GET", "/api/drawing.dxf"),
         503},
        {"a target that is no path", pageRequest("GET", "api/scene"), 400},
        {"a broken escape", pageRequest("GET", "/api/scene?since=%zz"), 400},
        {"the printed address", {"GET", "/?token=70ken", {{"Host", kOwn}}, {}}, 303},
        {"no cookie", {"GET", "/", {{"Host", kOwn}}, {}}, 403},
        {"the secret in the address",
         {"GET", "/api/scene?secret=5ecret", {{"Host", kOwn}, {"Cookie", kCookie}}, {}},
         200},
    };
    for (const RouteCase& test : cases) {
        // A new bench for each case keeps an action queued by one row from affecting the next.
        Bench bench;
        const HttpAnswer answer = bench.handler.answer(test.request);
        EXPECT_EQ(answer.status, test.status) << test.what << ": " << answer.body;
        // Both headers are expected on every answer, errors, redirects and refusals included.
        EXPECT_EQ(answer.header("X-Frame-Options"), "DENY") << test.what;
        EXPECT_EQ(answer.header("Cache-Control"), "no-store") << test.what;
    }
}

TEST(WorkbenchHandler, ARefusedActionNeverReachesTheCommandLine) {
    const std::string sag = R"({"action":"line","text":"Sag"})";
    // In turn these lack the secret, lack the cookie, and name a foreign host.
    std::vector<HttpRequest> refused = {
        {"POST", "/api/action?client=page", {{"Host", kOwn}, {"Cookie", kCookie}}, sag},
        {"POST", "/api/action?client=page", {{"Host", kOwn}, {"x-fennimar-secret", kSecret}}, sag},
        {"POST",
         "/api/action?client=page",
         {{"Host", "evil.example:8123"}, {"Cookie", kCookie}, {"X-Fennimar-Secret", kSecret}},
         sag},
    };
    // Otherwise a fully valid request, so the added Origin alone must cause the refusal.
    HttpRequest foreignOrigin = pageRequest("POST", "/api/action?client=page", sag);
    foreignOrigin.headers.push_back({"Origin", "http://evil.example"});
    refused.push_back(foreignOrigin);
    for (const HttpRequest& request : refused) {
        Bench bench;
        EXPECT_TRUE(bench.handler.refusal(request));
        EXPECT_EQ(bench.handler.answer(request).status, 403);
        // The status alone would not show this: an action could be queued and still be answered
        // with 403.
        EXPECT_EQ(bench.channel.actionsWaiting(), 0U);
    }
}

TEST(WorkbenchHandler, ThePrintedAddressSetsTheCookieAndSendsThePageItsSecretInTheFragment) {
    Bench bench;
    // The request brings neither cookie nor secret; the token alone must be enough. The redirect
    // then leads to an address that no longer contains the token.
    const HttpAnswer answer = bench.handler.answer({"GET", "/?token=70ken", {{"Host", kOwn}}, {}});
    EXPECT_EQ(answer.header("Location"), "/#secret=5ecret");
    EXPECT_EQ(answer.header("Set-Cookie"), kCookie + "; Path=/; HttpOnly; SameSite=Strict");
}

TEST(WorkbenchHandler, AStreamIsAnsweredByItsHeadForTheServerToKeepOpen) {
    Bench bench;
    const HttpAnswer stream = bench.handler.answer(pageRequest("GET", "/api/events?client=page"));
    EXPECT_EQ(stream.status, 200);
    // The answer names the client whose stream is to stay open. A HEAD request leaves it unset, so
    // no stream is started for it.
    EXPECT_EQ(stream.streamClient, "page");
    EXPECT_EQ(stream.header("Content-Type"), "text/event-stream");
    // Only GET opens one.
    EXPECT_EQ(bench.handler.answer(pageRequest("HEAD", "/api/events?client=page")).streamClient,
              std::nullopt);
    // %20 decodes to a space, which is not accepted in a client's name.
    EXPECT_EQ(bench.handler.answer(pageRequest("GET", "/api/events?client=a%20b")).status, 400);
}

TEST(WorkbenchHandler, ADownloadsNameIsEscapedInItsHeader) {
    const struct {
        const char* name;
        const char* disposition;
    } cases[] = {
        {"demo.dxf", R"(attachment; filename="demo.dxf")"},
        {R"(a"b\c.dxf)", R"(attachment; filename="a\"b\\c.dxf"; filename*=UTF-8''a%22b%5Cc.dxf)"},
        {"x\r\nSet-Cookie: y.svg",
         R"(attachment; filename="x__Set-Cookie: y.svg"; filename*=UTF-8''x%0D%0ASet-Cookie%3A%20y.svg)"},
        {"Mästen.dxf", R"(attachment; filename="M__sten.dxf"; filename*=UTF-8''M%C3%A4sten.dxf)"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(attachmentDisposition(test.name), test.disposition) << test.name;
    }
}

TEST(RequestTarget, SplitsThePathFromItsDecodedParameters) {
    const std::optional<RequestTarget> target =
        parseRequestTarget("/api/x%2Fy?client=a+b&since=%33&since=4&flag&=v");
    // ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, "/api/x/y");
    EXPECT_EQ(target->parameter("client"), "a b");
    EXPECT_EQ(target->parameter("since"), "3");  // the first of two
    // A parameter without = counts as present and empty, unlike a missing one, which gives
    // nullopt.
    EXPECT_EQ(target->parameter("flag"), "");
    EXPECT_EQ(target->parameter("none"), std::nullopt);
    // Targets that do not start with a slash, and escapes that are cut short or not hexadecimal,
    // in the path as in the query.
    for (const char* broken : {"", "api", "http://x/", "/%", "/%4", "/a?b=%g0"}) {
        EXPECT_FALSE(parseRequestTarget(broken)) << broken;
    }
}

}  // namespace
}  // namespace fennimar
