#pragma once
// Small helpers shared by the engine tests.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/catenary_span.h"
#include "transcript/print_sink.h"

namespace engine_test {

// A span built as the Sag command builds one: at its minimum temperature and its tension.
inline CatenarySpan makeSpan(AcGePoint2d first, AcGePoint2d second, double tension,
                             std::int32_t xScale = 1, std::int32_t yScale = 1,
                             std::int32_t conductors = 1, double weight = 1.0) {
    return {first,      second, 0.0, 0.0000111, 0.0003, tension, 0,      120,
            conductors, 0,      120, 10,        xScale, yScale,  weight, tension};
}

// The spans the figures are known for: S = 300 ft, w = 1 lb/ft, H = 2000 lb.
inline CatenarySpan levelSpan300(std::int32_t conductors = 1) {
    return makeSpan({0.0, 0.0}, {3.0, 0.0}, 2000.0, 100, 20, conductors);
}
inline CatenarySpan leftHigherSpan300() {
    return makeSpan({0.0, 0.5}, {3.0, 0.0}, 2000.0, 100, 20);
}
inline CatenarySpan rightHigherSpan300() {
    return makeSpan({0.0, 0.0}, {3.0, 0.5}, 2000.0, 100, 20);
}
// S = 100 ft, h = 50 ft, left higher, H = 200 lb: the low point lies beyond the right support.
inline CatenarySpan steepSpan100() {
    return makeSpan({0.0, 50.0}, {100.0, 0.0}, 200.0);
}

// Locates the low point and the length at the tension and stores that length as the base of
// the temperature changes.
inline void solveReference(CatenarySpan& span, double tension) {
    span.solveLowPoint(tension);
    span.computeArcLengths(tension);
    span.setMinTemperatureCableLength(span.getTotalCableLength());
}

// Level-span cable length 2 c sinh(S / 2c).
inline double levelLength(double span, double tension, double weight = 1.0) {
    const double c = tension / weight;
    return 2.0 * c * std::sinh(span / (2.0 * c));
}

// Names a parameterised test after its case's `name`.
struct CaseName {
    template <class Param>
    std::string operator()(const testing::TestParamInfo<Param>& param) const {
        return param.param.name;
    }
};

// Each text handed to acutPrintf while it lives, one entry per call.
class PrintCalls {
  public:
    PrintCalls() : scope_([this](std::string_view text) { calls_.emplace_back(text); }) {}
    [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }

  private:
    std::vector<std::string> calls_;
    fennimar::ScopedPrintSink scope_;
};

// A progress line "<prefix><pass><separator><value>" whose value is printed as "%f" prints it.
struct ProgressLine {
    int pass = 0;
    double value = 0.0;
};

inline std::optional<ProgressLine> parseProgressLine(const std::string& line,
                                                     std::string_view prefix,
                                                     std::string_view separator) {
    if (line.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    const std::size_t digitsEnd = line.find_first_not_of("0123456789", prefix.size());
    const std::size_t end = digitsEnd == std::string::npos ? line.size() : digitsEnd;
    if (end == prefix.size() || line.compare(end, separator.size(), separator) != 0) {
        return std::nullopt;
    }
    const std::string digits = line.substr(prefix.size(), end - prefix.size());
    const std::string valueText = line.substr(end + separator.size());
    const double value = std::strtod(valueText.c_str(), nullptr);
    std::array<char, 512> reprinted{};
    std::snprintf(reprinted.data(), reprinted.size(), "%f", value);
    if (valueText != reprinted.data()) {
        return std::nullopt;
    }
    return ProgressLine{std::stoi(digits), value};
}

}  // namespace engine_test
