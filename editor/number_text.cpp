#include "editor/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace fennimar {
namespace {

// Plain decimals are used below this size and up to this length; past them (1e+20, 1e-30) the
// exponent is easier to read.
constexpr double kLeastExponentValue = 1e15;
constexpr std::size_t kLongestPlainText = 24;

std::string written(double value, std::chars_format format) {
    // The longest shortest fixed text of a double has over 300 digits.
    std::array<char, 400> buffer{};
    const auto [end, status] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    return status == std::errc{} ? std::string(buffer.data(), end) : std::string();
}

}  // namespace

std::string shortestNumberText(double value) {
    std::string text = written(value, std::chars_format::general);
    if (text.find('e') == std::string::npos) {
        return text;
    }
    if (!(std::fabs(value) < kLeastExponentValue)) {
        return text;
    }
    std::string plain = written(value, std::chars_format::fixed);
    return !plain.empty() && plain.size() <= kLongestPlainText ? plain : text;
}

std::string shortestPointText(double x, double y) {
    return shortestNumberText(x) + ',' + shortestNumberText(y);
}

}  // namespace fennimar
