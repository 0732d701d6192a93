#pragma once
// The spans a table is made for: one span, level or inclined, or a run of suspension spans
// between dead ends, which hang at the horizontal tension of their ruling span.
//
// Units: feet. A span's length is horizontal; its rise is the right support's height less the
// left one's.

#include <span>
#include <vector>

namespace fennimar::weather {

struct SpanInput {
    double length = 0.0;
    double rise = 0.0;
};

// One span is solved as it hangs; several as their ruling span, level, each span then hanging
// at the ruling span's horizontal tension.
struct SpanRun {
    std::vector<SpanInput> spans;
};

// sqrt(sum S^3 / sum S) of the horizontal lengths; the length itself for a single span.
[[nodiscard]] double rulingSpan(std::span<const SpanInput> spans);

}  // namespace fennimar::weather
