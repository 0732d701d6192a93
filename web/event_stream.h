#pragma once
// What a page's stream sends (server-sent events): "transcript" {"from": N, "lines": [...]} (the
// command line's lines from its N-th on, which replace the page's from there), "state"
// (workbench_face.h, with "driving"), "scene" {"version": V}, and "end" when the workbench
// stops, or {"reason": "..."} when the server ends this stream alone.

#include <string>
#include <string_view>

#include "web/workbench_channel.h"

namespace fennimar {

// The events of the news, in order; empty when there is none.
[[nodiscard]] std::string eventsOf(const WorkbenchChannel::News& news);

// The last event of a stream the server ends while the workbench goes on.
[[nodiscard]] std::string endEvent(std::string_view reason);

// A comment that says the stream is still there (and finds a page that has gone).
inline constexpr std::string_view kStillHere = ": still here\n\n";

}  // namespace fennimar
