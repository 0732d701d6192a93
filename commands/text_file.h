#pragma once
// Writing a text file whole or not at all.

#include <filesystem>
#include <string>
#include <string_view>

namespace fennimar {

// Writes the text to a file beside the target and then puts it in the target's place, so that
// the target is either replaced whole or left as it was. Empty on success; else why not, as
// "cannot write FILE: REASON".
[[nodiscard]] std::string writeTextFile(const std::filesystem::path& target, std::string_view text);

}  // namespace fennimar
