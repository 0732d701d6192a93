/*
 * Replaces a file by way of a temporary one: the text is written, synced and closed under a hidden
 * name, then renamed over the target. A failure after the temporary file is created removes it and
 * leaves the target alone.
 */
#include "program/table_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace fennimar {

Result<void> writeWholeFile(const std::filesystem::path& target, std::string_view text) {
    const auto failure = [&target](const std::string& reason) {
        return Failure{"cannot write " + target.string() + ": " + reason};
    };
    std::error_code code;
    if (target.filename().empty()) {
        return failure("it names no file");
    }
    if (std::filesystem::is_directory(target, code)) {
        return failure("it is a folder");
    }
    // The temporary file shares the target's folder because rename cannot cross file systems. A
    // bare "table.csv" has no parent path, so "." stands in.
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return failure(std::strerror(errno));
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        // Copied before the cleanup calls, which may change errno. Without a FILE to own it, the
        // descriptor has to be closed by hand.
        const std::string reason = std::strerror(errno);
        close(descriptor);
        std::remove(temporary.c_str());
        return failure(reason);
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                         std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // Kept before fclose, which may set errno itself.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        return failure(std::strerror(written ? errno : writeError));
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        return failure(reason);
    }
    return {};
}

}  // namespace fennimar
