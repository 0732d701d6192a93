#include "framework/dialog_numbers.h"

#include <array>
#include <charconv>
#include <cmath>

#include "editor/number_text.h"

namespace fennimar {
namespace {

// Trims spaces and tabs at both ends; a blank text gives an empty view, which the parsers reject.
std::string_view withoutSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// from_chars takes no '+'; the framework does.
std::string_view withoutPlus(std::string_view text) {
    // "+5" becomes "5". A lone "+", "+-5" and "++5" keep their plus, so from_chars rejects them;
    // stripping it would let "+-5" through as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

std::string formatDialogInt(std::int32_t value) {
    return std::to_string(value);
}

// As printf's "%.15g" in the C locale, whatever locale the program runs in; where that reads back
// as the same double, the same digits in plain decimals where they stay short
// (editor/number_text.h): a value shows as it was typed.
std::string formatDialogDouble(double value) {
    std::array<char, 64> buffer{};
    constexpr int significantDigits = 15;
    const auto [end, status] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                             std::chars_format::general, significantDigits);
    if (status != std::errc{}) {
        return {};
    }
    std::string text(buffer.data(), end);
    if (parseDialogDouble(text) == value) {
        return shortestNumberText(value);
    }
    return text;
}

std::optional<std::int32_t> parseDialogInt(std::string_view text) {
    const std::string_view number = withoutPlus(withoutSpaces(text));
    std::int32_t value = 0;
    const auto [end, status] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The end test refuses trailing characters as in "12a" or "3.5", and the status test refuses
    // values outside 32 bits such as 2147483648.
    if (number.empty() || status != std::errc{} || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseDialogDouble(std::string_view text) {
    const std::string_view number = withoutPlus(withoutSpaces(text));
    double value = 0;
    const auto [end, status] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars accepts "inf" and "nan" as numbers, so they are turned away by the finite test;
    // "1e999" already fails on its status.
    if (number.empty() || status != std::errc{} || end != number.data() + number.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace fennimar
