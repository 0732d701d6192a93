/*
 * Turns a double into fixed-point text and, where two decimals are wanted, lengthens that text
 * with zeros without rounding any digit away.
 */
#include "commands/design/number_text.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace fennimar {

namespace {

constexpr int kLeastDecimals = 2;
// Room for any double in fixed notation.
constexpr std::size_t kBufferSize = 400;

}  // namespace

std::string shortestText(double value) {
    std::array<char, kBufferSize> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed);
    if (error != std::errc()) {
        std::snprintf(buffer.data(), buffer.size(), "%g", value);
        return buffer.data();
    }
    return {buffer.data(), end};
}

// Text without a point gets one before the zeros: 7 goes from "7" to "7." to "7.00". 18.5 takes a
// single zero, and longer fractions pass unchanged.
std::string typedNumberText(double value) {
    std::string text = shortestText(value);
    const std::size_t point = text.find('.');
    std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    if (point == std::string::npos) {
        text += '.';
    }
    for (; decimals < kLeastDecimals; ++decimals) {
        text += '0';
    }
    return text;
}

}  // namespace fennimar
