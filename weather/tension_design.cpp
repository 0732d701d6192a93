#include "weather/tension_design.h"

namespace fennimar::weather {

Result<TensionDesign> designTension(const Conductor& /*conductor*/, const SpanRun& /*run*/,
                                    std::span<const WeatherCase> /*cases*/) {
    return Failure{"the weather design is not built yet"};
}

}  // namespace fennimar::weather
