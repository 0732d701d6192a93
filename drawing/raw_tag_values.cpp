/*
 * Reads numbers and texts out of kept tags. The lookups go through firstTag, the numeric ones then
 * through realOf, and a missing value and an unreadable one come back alike: as nothing, or as the
 * caller's fallback.
 */
#include "drawing/raw_tag_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace fennimar {
namespace {

constexpr int kExtendedDataStart = 1001;

const RawTag* firstTag(const RawTags& tags, int code) {
    for (const RawTag& tag : tags) {
        if (tag.code == kExtendedDataStart) {
            return nullptr;
        }
        if (tag.code == code) {
            return &tag;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<double> realOf(std::string_view text) {
    // std::from_chars takes neither leading spaces nor a plus sign, so both are stripped first.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Anything left over after the number, as in "12a", refuses the whole text.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

std::optional<double> realTag(const RawTags& tags, int code) {
    const RawTag* tag = firstTag(tags, code);
    return tag == nullptr ? std::nullopt : realOf(tag->value);
}

double realTagOr(const RawTags& tags, int code, double otherwise) {
    return realTag(tags, code).value_or(otherwise);
}

// The view points at the tag's own text and must not outlive it.
std::optional<std::string_view> textTag(const RawTags& tags, int code) {
    const RawTag* tag = firstTag(tags, code);
    return tag == nullptr ? std::nullopt : std::optional<std::string_view>(tag->value);
}

std::optional<int> integerTag(const RawTags& tags, int code) {
    const std::optional<double> value = realTag(tags, code);
    // realOf can yield infinity or NaN. Converting those, or a number too large for an int, is
    // undefined, so they are refused before the cast; 2.9 becomes 2 and -2.9 becomes -2.
    if (!value || !std::isfinite(*value) ||
        std::fabs(*value) > static_cast<double>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

}  // namespace fennimar
