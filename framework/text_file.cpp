/*
 * Reads a file whole in binary mode, leaving line endings as they are.
 */
#include "framework/text_file.h"

#include <fstream>
#include <sstream>

namespace fennimar {

std::optional<std::string> readTextFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    // An empty file leaves badbit clear, so it yields an empty string.
    if (stream.bad()) {
        return std::nullopt;
    }
    return std::move(text).str();
}

}  // namespace fennimar
