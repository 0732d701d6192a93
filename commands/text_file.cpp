/*
 * The text goes into a neighbouring ".partial" file first, and only when that has been written and
 * closed without error is it renamed onto the target. A failure along the way removes the partial
 * file where one was opened and returns the reason as text.
 */
#include "commands/text_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fennimar {

std::string writeTextFile(const std::filesystem::path& target, std::string_view text) {
    const auto failure = [&target](const std::string& reason) {
        return "cannot write " + target.string() + ": " + reason;
    };
    std::error_code code;
    if (target.empty() || target.filename().empty()) {
        return failure("it names no file");
    }
    if (std::filesystem::is_directory(target, code)) {
        return failure("it is a folder");
    }
    std::filesystem::path partial = target;
    partial += ".partial";
    {
        // Clearing errno keeps a stale value from an earlier call out of the message; a stream
        // need not set it, hence the fixed wording as a fallback.
        errno = 0;
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file) {
            return failure(errno != 0 ? std::strerror(errno) : "it cannot be opened");
        }
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so a full disk may show only here and the state is tested
        // afterwards.
        file.close();
        if (!file) {
            const std::string reason = errno != 0 ? std::strerror(errno) : "it cannot be written";
            std::filesystem::remove(partial, code);
            return failure(reason);
        }
    }
    std::filesystem::rename(partial, target, code);
    if (code) {
        // A separate error code keeps the clean-up from overwriting the rename's own reason.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return failure(code.message());
    }
    return {};
}

}  // namespace fennimar
