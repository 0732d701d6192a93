/*
 * Weights long spans more heavily: spans of 300 and 400 ft give sqrt(91000000 / 700), about 360.6
 * ft; no spans give 0.
 */
#include "weather/span_run.h"

#include <cmath>

namespace fennimar::weather {

double rulingSpan(std::span<const SpanInput> spans) {
    double cubes = 0.0;
    double lengths = 0.0;
    for (const SpanInput& span : spans) {
        cubes += span.length * span.length * span.length;
        lengths += span.length;
    }
    return lengths > 0.0 ? std::sqrt(cubes / lengths) : 0.0;
}

}  // namespace fennimar::weather
