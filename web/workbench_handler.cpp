/*
 * Turns one HTTP request into one answer without touching a socket. answer() checks the body's
 * size, asks refusal() for the guard's verdict, tests the path and the method, and only then takes
 * a route. The routes read page files or the scene, post an action to the channel, or have the
 * command thread make a download. An event stream gets only its head here. The handler's methods
 * are const and keep nothing between requests; what changes lives in the channel and the scene
 * store.
 */
#include "web/workbench_handler.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "web/page_action.h"
#include "web/page_files.h"
#include "web/request_target.h"
#include "web/scene_store.h"

namespace fennimar {
namespace {

using nlohmann::json;

constexpr std::string_view kJson = "application/json";

HttpAnswer withContent(int status, std::string body, std::string_view type) {
    HttpAnswer answer;
    answer.status = status;
    answer.headers.push_back({"Content-Type", std::string(type)});
    answer.body = std::move(body);
    return answer;
}

// For use inside answer(), which adds the common headers itself. The replace handler keeps a
// message with invalid UTF-8 from making dump() throw.
HttpAnswer error(int status, const std::string& message) {
    return withContent(
        status, json{{"error", message}}.dump(-1, ' ', false, json::error_handler_t::replace),
        kJson);
}

// The page a request names for itself ("client": letters, digits, "-" and "_", at most 64).
std::optional<std::string> clientOf(const RequestTarget& target) {
    const std::optional<std::string_view> client = target.parameter("client");
    const bool named = client && !client->empty() && client->size() <= 64 &&
                       std::all_of(client->begin(), client->end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '-' || c == '_';
                       });
    if (!named) {
        return std::nullopt;
    }
    return std::string(*client);
}

HttpAnswer noClient() {
    return error(400, "\"client\" must name the page (letters, digits, - and _).");
}

// The page's scripts and styles: "/NAME.js", ".css" or ".svg", NAME of a-z and "_".
const PageFile* pageFileAt(std::string_view path) {
    if (!path.starts_with('/')) {
        return nullptr;
    }
    const std::string_view name = path.substr(1);
    // The first dot splits the name, so "app.min.js" has the extension "min.js" and is refused. A
    // slash fails the test of the stem, and "index.html" that of the extension: the page itself is
    // served at "/" alone.
    const std::size_t dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos) {
        return nullptr;
    }
    const std::string_view stem = name.substr(0, dot);
    const std::string_view extension = name.substr(dot + 1);
    const bool plainStem = std::all_of(stem.begin(), stem.end(),
                                       [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
    if (!plainStem || (extension != "js" && extension != "css" && extension != "svg")) {
        return nullptr;
    }
    return findPageFile(name);
}

// answer() relies on this list: a path added here without a branch of its own there would be
// answered with the SVG download, which comes last.
bool isKnownPath(std::string_view path) {
    return path == "/" || path == "/api/events" || path == "/api/scene" || path == "/api/action" ||
           path == "/api/drawing.dxf" || path == "/api/drawing.svg" || pageFileAt(path) != nullptr;
}

// What the guard looks at. The facts refer to the request and its target.
RequestFacts factsOf(const HttpRequest& request, const RequestTarget& target) {
    // The "secret" parameter is read only when the header is absent; it serves requests that
    // cannot set headers, such as those of a browser's EventSource.
    const std::optional<std::string_view> header = request.header(RequestGuard::kSecretHeader);
    return {request.method,
            target.path,
            request.header("Host"),
            request.header("Origin"),
            request.header("Cookie"),
            target.parameter("token"),
            header ? header : target.parameter("secret")};
}

// Every answer forbids caching and framing, and refers nowhere.
HttpAnswer finished(HttpAnswer answer) {
    answer.headers.push_back({"Cache-Control", "no-store"});
    answer.headers.push_back({"X-Content-Type-Options", "nosniff"});
    answer.headers.push_back({"X-Frame-Options", "DENY"});
    answer.headers.push_back({"Referrer-Policy", "no-referrer"});
    // Under default-src 'self' a browser runs no inline script and applies no inline style, so the
    // page's code has to stay in files served from here.
    answer.headers.push_back({"Content-Security-Policy",
                              "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'"});
    return answer;
}

}  // namespace

// For callers outside answer(), such as the server. The routes use error() instead: answer()
// passes their result to finished(), and the headers would be there twice.
HttpAnswer errorAnswer(int status, const std::string& message) {
    return finished(error(status, message));
}

// Builds both forms of the name in one pass over its bytes. "my plan.dxf" stays as it is and needs
// no second form; "é.dxf", whose first letter is the bytes C3 A9, gives "__.dxf" and "%C3%A9.dxf".
// Line breaks and other control characters become "_" too, so a name cannot end the header early.
std::string attachmentDisposition(std::string_view name) {
    std::string plain;
    std::string encoded;
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            plain += '\\';
            plain += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            plain += c;
        } else {
            plain += '_';
        }
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kDigits[byte >> 4U];
            encoded += kDigits[byte & 0x0FU];
        }
    }
    std::string disposition = "attachment; filename=\"" + plain + "\"";
    // Escaping also makes the two differ, so a name with a quote gets the second form as well,
    // with the quote as %22.
    if (plain != name) {
        disposition += "; filename*=UTF-8''" + encoded;
    }
    return disposition;
}

// The channel and the scene are kept by reference and must outlive the handler. downloadWait
// bounds how long a download may hold the thread that calls answer().
WorkbenchHandler::WorkbenchHandler(WorkbenchChannel& channel, SceneStore& scene,
                                   WorkbenchDownloads downloads, RequestGuard guard,
                                   std::chrono::milliseconds downloadWait)
    : channel_(channel),
      scene_(scene),
      downloads_(std::move(downloads)),
      guard_(std::move(guard)),
      downloadWait_(downloadWait) {}

HttpAnswer WorkbenchHandler::answer(const HttpRequest& request) const {
    // A body of exactly 65536 bytes still passes.
    if (request.body.size() > kMaxBodyBytes) {
        return finished(error(413, "The request's body is over 64 KiB."));
    }
    // A refusal already has the common headers, so it is returned as it is. Getting past this
    // point also means that the target parses, which the unchecked *target below depends on.
    if (std::optional<HttpAnswer> refused = refusal(request)) {
        return std::move(*refused);
    }
    // The routes sit in a lambda called on the spot, so that each of their returns goes through
    // finished().
    return finished([&]() -> HttpAnswer {
        const std::optional<RequestTarget> target = parseRequestTarget(request.target);
        const RequestFacts facts = factsOf(request, *target);
        const std::string& path = target->path;
        const bool reads = request.method == "GET" || request.method == "HEAD";
        // Tested before the method, so a POST to an unknown path gives 404 and not 405.
        if (!isKnownPath(path)) {
            return error(404, "No such file.");
        }
        if (path == "/api/action") {
            if (request.method != "POST") {
                return error(405, "An action is sent with POST.");
            }
        } else if (!reads) {
            return error(405, "This is read with GET.");
        }

        // Has to stand before the route for "/", which would otherwise answer the visit with the
        // page and set no cookie.
        if (RequestGuard::isTokenVisit(facts)) {
            // The token goes into the cookie and out of the address the browser shows.
            HttpAnswer redirect = withContent(303, "", "text/plain; charset=utf-8");
            redirect.headers.push_back({"Set-Cookie", guard_.cookie()});
            redirect.headers.push_back({"Location", guard_.pageAddress()});
            return redirect;
        }
        if (path == "/") {
            const PageFile* page = findPageFile("index.html");
            return withContent(200, std::string(page->content), page->contentType);
        }
        if (const PageFile* file = pageFileAt(path)) {
            return withContent(200, std::string(file->content), file->contentType);
        }
        if (path == "/api/events") {
            const std::optional<std::string> client = clientOf(*target);
            if (!client) {
                return noClient();
            }
            HttpAnswer stream = withContent(200, "", "text/event-stream");
            // The server takes the page's name from streamClient when it opens the stream. A HEAD
            // gets the same headers without it.
            if (request.method == "GET") {
                stream.streamClient = *client;
            }
            return stream;
        }
        if (path == "/api/scene") {
            std::uint64_t since = 0;
            const std::string_view text = target->parameter("since").value_or("");
            const auto parsed = std::from_chars(text.data(), text.data() + text.size(), since);
            // A missing or empty "since" leaves 0, although from_chars reports an error for it.
            // Other values must be used up whole: "12" is taken, while "12x" stops before its end,
            // "-1" does not fit an unsigned number, and one beyond 64 bits is out of range.
            if (!text.empty() &&
                (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size())) {
                return error(400, "\"since\" must be a scene version.");
            }
            return withContent(200, scene_.changesSince(since), "application/json; charset=utf-8");
        }
        if (path == "/api/action") {
            const std::optional<std::string> client = clientOf(*target);
            if (!client) {
                return noClient();
            }
            std::variant<PageAction, ActionRefusal> parsed = parsePageAction(request.body);
            if (const auto* refusal = std::get_if<ActionRefusal>(&parsed)) {
                return error(400, refusal->message);
            }
            // The body was parsed before the channel is asked, so a malformed action gives 400
            // even from a page that does not drive.
            switch (channel_.post(*client, std::get<PageAction>(std::move(parsed)))) {
                case WorkbenchChannel::Posted::accepted:
                    return withContent(200, R"({"ok":true})", kJson);
                case WorkbenchChannel::Posted::notDriving:
                    return error(409,
                                 "Another page drives this workbench; take over to drive it here.");
                case WorkbenchChannel::Posted::stopped:
                    break;
            }
            return error(503, "The workbench has stopped.");
        }
        if (path == "/api/drawing.dxf") {
            return download(downloads_.dxf, downloads_.dxfName, "application/dxf");
        }
        return download(downloads_.svg, downloads_.svgName, "image/svg+xml; charset=utf-8");
    }());
}

// The target is parsed first because the guard judges its path and parameters; one that does not
// parse gives 400 without the guard being asked.
std::optional<HttpAnswer> WorkbenchHandler::refusal(const HttpRequest& head) const {
    const std::optional<RequestTarget> target = parseRequestTarget(head.target);
    if (!target) {
        return finished(error(400, "The request's target is not a path."));
    }
    if (const GuardVerdict verdict = guard_.check(factsOf(head, *target)); !verdict.allowed) {
        return finished(
            withContent(verdict.status, verdict.message + "\n", "text/plain; charset=utf-8"));
    }
    return std::nullopt;
}

HttpAnswer WorkbenchHandler::download(const WorkbenchChannel::Job& make, const std::string& name,
                                      const char* type) const {
    // Blocks the calling thread until the job has run or downloadWait_ is over. The result has two
    // layers: an empty optional means that no result came (503), a failed Result that the job ran
    // and could not make the text (500).
    const std::optional<Result<std::string>> text =
        channel_.runOnCommandThread(make, downloadWait_);
    if (!text) {
        return error(503, "The workbench is busy or stopping; try again.");
    }
    if (!*text) {
        return error(500, text->error());
    }
    HttpAnswer answer = withContent(200, **text, type);
    answer.headers.push_back({"Content-Disposition", attachmentDisposition(name)});
    return answer;
}

}  // namespace fennimar
