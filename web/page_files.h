#pragma once
// The page and its scripts, built into the program from web/page/ (HTML, CSS and JavaScript
// modules, served as they are written: there is no build step for them).

#include <string_view>

namespace fennimar {

struct PageFile {
    std::string_view name;  // "index.html", "view.js", ...
    std::string_view contentType;
    std::string_view content;
};

// The file of that name, or nullptr.
[[nodiscard]] const PageFile* findPageFile(std::string_view name);

}  // namespace fennimar
