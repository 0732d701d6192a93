#pragma once
// Reading the data files of a module's resource folder.

#include <filesystem>
#include <optional>
#include <string>

namespace fennimar {

// The whole file; nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> readTextFile(const std::filesystem::path& path);

}  // namespace fennimar
