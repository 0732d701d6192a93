/*
 * Frames workbench news as server-sent events, each a name line, one data line and the blank line
 * that ends it.
 */
#include "web/event_stream.h"

#include <nlohmann/json.hpp>

namespace fennimar {
namespace {

using nlohmann::json;

// The data must hold no line break, which would cut the event short; JSON dumped without
// indentation has none.
std::string event(std::string_view name, std::string_view data) {
    std::string text = "event: ";
    text.append(name).append("\ndata: ").append(data).append("\n\n");
    return text;
}

}  // namespace

std::string eventsOf(const WorkbenchChannel::News& news) {
    std::string text;
    if (news.transcript) {
        // Bytes that are not UTF-8 are replaced, where dump's default would throw.
        text += event("transcript",
                      json{{"from", news.transcript->from}, {"lines", news.transcript->lines}}.dump(
                          -1, ' ', false, json::error_handler_t::replace));
    }
    if (news.state) {
        // The state is already text and goes out as it is.
        text += event("state", *news.state);
    }
    if (news.scene) {
        text += event("scene", json{{"version", *news.scene}}.dump());
    }
    if (news.ended) {
        text += event("end", "{}");
    }
    return text;
}

std::string endEvent(std::string_view reason) {
    return event("end",
                 json{{"reason", reason}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace fennimar
