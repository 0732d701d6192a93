#pragma once
// One request as the workbench's handler takes it and its answer, apart from any connection: the
// server reads the one from its socket and writes the other, and the fuzz target builds them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fennimar {

struct HttpField {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method;
    std::string target;  // the path with its query, as sent
    std::vector<HttpField> headers;
    std::string body;

    // The first header of that name (names compared without case), or nothing.
    [[nodiscard]] std::optional<std::string_view> header(std::string_view name) const;
};

struct HttpAnswer {
    int status = 200;
    std::vector<HttpField> headers;
    std::string body;
    // When set, the answer is the head of that page's event stream, which the server keeps open.
    std::optional<std::string> streamClient;

    [[nodiscard]] std::optional<std::string_view> header(std::string_view name) const;
};

}  // namespace fennimar
