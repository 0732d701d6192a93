/*
 * Splits a request target at its first "?" and decodes the path and each query parameter
 * separately. One broken escape anywhere fails the whole target, so a caller gets either complete
 * parts or nothing.
 */
#include "web/request_target.h"

namespace fennimar {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> decoded(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Two digits must follow the sign: "%41" passes and gives 4 * 16 + 1 = 65, "A", while
            // "%4" at the end is refused.
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<std::string_view> RequestTarget::parameter(std::string_view name) const {
    // The map's transparent comparator looks the name up without building a string.
    const auto found = query.find(name);
    if (found == query.end()) {
        return std::nullopt;
    }
    return std::string_view(found->second);
}

std::optional<RequestTarget> parseRequestTarget(std::string_view target) {
    if (!target.starts_with('/')) {
        return std::nullopt;
    }
    const std::size_t mark = target.find('?');
    // Decoding after the split keeps an escaped "%3F" in the path from starting the query; "+"
    // stays a plus here.
    std::optional<std::string> path = decoded(target.substr(0, mark), false);
    if (!path) {
        return std::nullopt;
    }
    RequestTarget parts{std::move(*path), {}};
    if (mark == std::string_view::npos) {
        return parts;
    }
    std::string_view query = target.substr(mark + 1);
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        // "a=1&&b" skips the empty middle piece and gives b an empty value.
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            std::optional<std::string> name = decoded(pair.substr(0, equals), true);
            std::optional<std::string> value = decoded(
                equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1),
                true);
            if (!name || !value) {
                return std::nullopt;
            }
            // emplace leaves a name that is already there as it is, so the first of two values
            // stays.
            parts.query.emplace(std::move(*name), std::move(*value));
        }
        if (end == std::string_view::npos) {
            break;
        }
        query.remove_prefix(end + 1);
    }
    return parts;
}

}  // namespace fennimar
