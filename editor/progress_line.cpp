#include "editor/progress_line.h"

#include <algorithm>
#include <cctype>

namespace fennimar {
namespace {

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Each reader takes its piece from the front of the text, or answers false.
bool takeText(std::string_view& text, std::string_view piece) {
    if (!text.starts_with(piece)) {
        return false;
    }
    text.remove_prefix(piece.size());
    return true;
}

bool takeDigits(std::string_view& text, std::size_t least, std::size_t most) {
    const auto count = static_cast<std::size_t>(
        std::find_if_not(text.begin(), text.end(), isDigit) - text.begin());
    if (count < least || count > most) {
        return false;
    }
    text.remove_prefix(count);
    return true;
}

// "%i": an optional minus and decimal digits.
bool takeInteger(std::string_view& text) {
    takeText(text, "-");
    return takeDigits(text, 1, std::string_view::npos);
}

// "%f": an optional minus, then digits, a point and six decimals, or inf, or nan.
bool takeFixed(std::string_view& text) {
    constexpr std::size_t kDecimals = 6;
    takeText(text, "-");
    if (takeText(text, "inf") || takeText(text, "nan")) {
        return true;
    }
    return takeDigits(text, 1, std::string_view::npos) && takeText(text, ".") &&
           takeDigits(text, kDecimals, kDecimals);
}

}  // namespace

bool isProgressLine(std::string_view line) {
    if (takeText(line, "iteration ")) {
        return takeInteger(line) && line.empty();
    }
    if (takeText(line, "Attach point trial height difference at iteration ")) {
        return takeInteger(line) && takeText(line, ": ") && takeFixed(line) && line.empty();
    }
    if (takeText(line, "Cable length difference at iteration ")) {
        return takeInteger(line) && takeText(line, ":  ") && takeFixed(line) && line.empty();
    }
    return false;
}

}  // namespace fennimar
