/*
 * Finds the value of a named header among the fields of a request or an answer.
 */
#include "web/http_exchange.h"

#include <algorithm>
#include <cctype>

namespace fennimar {
namespace {

bool sameName(std::string_view a, std::string_view b) {
    // The four-iterator form makes names of different length unequal, and the cast keeps bytes
    // above 127 from reaching tolower as negative values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<std::string_view> firstOf(const std::vector<HttpField>& fields,
                                        std::string_view name) {
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const HttpField& field) {
        return sameName(field.name, name);
    });
    if (found == fields.end()) {
        return std::nullopt;
    }
    // The view points into the field's own string, so it holds only while the headers stay
    // unchanged.
    return std::string_view(found->value);
}

}  // namespace

std::optional<std::string_view> HttpRequest::header(std::string_view name) const {
    return firstOf(headers, name);
}

std::optional<std::string_view> HttpAnswer::header(std::string_view name) const {
    return firstOf(headers, name);
}

}  // namespace fennimar
