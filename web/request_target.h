#pragma once
// A request's target ("/api/scene?since=3") as its path and its query's parameters, each
// percent-decoded ("+" in the query is a space). The first of two parameters of one name counts.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace fennimar {

struct RequestTarget {
    std::string path;
    std::map<std::string, std::string, std::less<>> query;

    [[nodiscard]] std::optional<std::string_view> parameter(std::string_view name) const;
};

// The target's parts, or nothing when it is not an absolute path or holds a broken escape.
[[nodiscard]] std::optional<RequestTarget> parseRequestTarget(std::string_view target);

}  // namespace fennimar
