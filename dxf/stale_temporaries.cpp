/*
 * Clears out temporary files that earlier saves of one file left behind. The folder scan picks
 * entries by name alone; each match is then examined as a file, by its type, its owner and whether
 * its lock can be taken. A failure ends the step quietly, and the caller is told nothing of what
 * was removed.
 */
#include "dxf/stale_temporaries.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>

namespace fennimar {
namespace {

// mkostemp's six characters, from letters and digits.
constexpr std::size_t kUniqueCharacters = 6;

bool isUniqueCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Removes the file when it is still the one looked at and nobody holds its lock.
void removeWhenUnheld(const std::filesystem::path& path) {
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_uid != ::geteuid()) {
        return;
    }
    // O_NOFOLLOW refuses a link that took the file's place after lstat, and O_NONBLOCK keeps the
    // open from waiting if the path is now a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat opened {};
    // LOCK_NB makes a held lock fail at once, so a save still writing keeps its file. Device and
    // inode must match what lstat saw, since the path may have come to name another file before
    // the open.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino) {
        ::unlink(path.c_str());
    }
    ::close(fd);
}

}  // namespace

bool isTemporaryNameOf(std::string_view entry, std::string_view fileName) {
    // "." + fileName + "." + six characters.
    if (fileName.empty() || entry.size() != fileName.size() + 2 + kUniqueCharacters ||
        entry.front() != '.' || entry.substr(1, fileName.size()) != fileName ||
        entry[fileName.size() + 1] != '.') {
        return false;
    }
    // For "a.dxf" the entry ".a.dxf.Ab12Cd" has 5 + 2 + 6 = 13 characters, and the unique part
    // starts at position 7.
    const std::string_view unique = entry.substr(fileName.size() + 2);
    return std::all_of(unique.begin(), unique.end(), isUniqueCharacter);
}

void removeStaleTemporaries(const std::filesystem::path& folder, std::string_view fileName) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (const std::filesystem::directory_iterator end; !error && entries != end;
         entries.increment(error)) {
        const std::filesystem::path& path = entries->path();
        if (isTemporaryNameOf(path.filename().string(), fileName)) {
            removeWhenUnheld(path);
        }
    }
}

}  // namespace fennimar
