/*
 * Sorts one typed line into the kinds of answer a point request can get. The line is trimmed
 * first, then tried as empty, cancel, offset, absolute point and keyword, and the first form that
 * fits decides. Both point forms go through parseCoordinates, which hands each part between commas
 * to parseReal. The result starts out invalid, so a path that recognises nothing just returns it.
 */
#include "editor/point_input.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace fennimar {
namespace {

constexpr std::string_view kBlanks = " \t";

// Two or three reals separated by commas.
std::optional<AcGePoint3d> parseCoordinates(std::string_view text) {
    std::array<double, 3> values{0.0, 0.0, 0.0};
    std::size_t count = 0;
    std::size_t position = 0;
    while (true) {
        const std::size_t comma = text.find(',', position);
        const std::string_view part = text.substr(
            position, comma == std::string_view::npos ? std::string_view::npos : comma - position);
        // Checked before the part is stored, so "1,2,3,4" is refused at its fourth part instead of
        // running past the array.
        if (count == values.size()) {
            return std::nullopt;
        }
        const std::optional<double> value = parseReal(part);
        if (!value) {
            return std::nullopt;
        }
        values.at(count++) = *value;
        if (comma == std::string_view::npos) {
            break;
        }
        position = comma + 1;
    }
    // A single number is no point, which leaves a text such as "5" free to match a keyword.
    if (count < 2) {
        return std::nullopt;
    }
    return AcGePoint3d(values[0], values[1], values[2]);
}

}  // namespace

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::optional<double> parseReal(std::string_view text) {
    text = trimBlanks(text);
    // std::from_chars takes a leading minus but no plus, so the plus is removed here. A second
    // sign is refused, or "+-5" would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            return std::nullopt;
        }
    }
    // Only the plain notation: from_chars would also take "inf" and "nan".
    const bool plain =
        !text.empty() && text.find_first_not_of("0123456789.eE+-") == std::string_view::npos;
    if (!plain) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The character test above lets through texts such as "1.5.2"; from_chars stops at the second
    // point, short of the end, and the text is refused. "1e999" fails as out of range.
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

PointInput parsePointInput(std::string_view text, const AcGePoint3d& lastPoint,
                           const KeywordList& keywords) {
    text = trimBlanks(text);
    PointInput input;
    if (text.empty()) {
        input.kind = PointInputKind::empty;
        return input;
    }
    if (text == "^C") {
        input.kind = PointInputKind::cancel;
        return input;
    }
    // From here each path returns, so a text starting with '@' is not tried as a keyword.
    if (text.front() == '@') {
        const std::string_view offsetText = trimBlanks(text.substr(1));
        if (offsetText.empty()) {
            input.kind = PointInputKind::point;
            input.point = lastPoint;
            return input;
        }
        if (const std::optional<AcGePoint3d> offset = parseCoordinates(offsetText)) {
            // An offset without z has z 0 and keeps the last point's height: from (10,5,3),
            // "@2,-1" gives (12,4,3).
            const AcGePoint3d point(lastPoint.x + offset->x, lastPoint.y + offset->y,
                                    lastPoint.z + offset->z);
            // An offset that carries a coordinate past the largest real is no point.
            if (std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z)) {
                input.kind = PointInputKind::point;
                input.point = point;
            }
            return input;
        }
        return input;
    }
    if (const std::optional<AcGePoint3d> point = parseCoordinates(text)) {
        input.kind = PointInputKind::point;
        input.point = *point;
        return input;
    }
    if (std::optional<std::string> keyword = keywords.match(text)) {
        input.kind = PointInputKind::keyword;
        input.keyword = std::move(*keyword);
    }
    return input;
}

}  // namespace fennimar
