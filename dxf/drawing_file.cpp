#include "dxf/drawing_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "dxf/dxf_reader.h"
#include "dxf/dxf_tag.h"
#include "dxf/dxf_writer.h"
#include "dxf/stale_temporaries.h"

namespace fennimar {

namespace {

constexpr std::size_t kReadChunk = std::size_t{1} << 20;
// Applies only when the target does not exist yet; it is set with fchmod, so the process umask
// does not narrow it.
constexpr mode_t kNewFileMode = 0644;

// Built by appending: GCC 12 warns falsely (-Wrestrict) about "\"" + text + "\"".
std::string quoted(const std::filesystem::path& path) {
    std::string text(1, '"');
    text.append(path.string());
    text.push_back('"');
    return text;
}

std::string systemError(int error) {
    return std::generic_category().message(error);
}

// A file descriptor that closes itself.
class FileHandle {
  public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // Neither copied nor moved, so one object alone closes the descriptor.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&&) = delete;
    FileHandle& operator=(FileHandle&&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Closes now; false (errno set) when the close reports a failure.
    bool close() {
        const int fd = fd_;
        // Cleared before the close, so the destructor cannot close the same number again, even
        // when this close fails; by then the number may belong to another open file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Reads the whole file, refusing it as soon as it grows past the size bound or a line grows
// past the line bound, so that neither is ever read whole.
bool readBounded(int fd, std::string& text, std::string& error) {
    // Both counters outlive a chunk: a line that begins in one read and ends in a later one is
    // measured in full.
    std::size_t line = 1;
    std::size_t lineLength = 0;
    for (;;) {
        const std::size_t start = text.size();
        // Grows by a full chunk to give read room, then is cut back to what arrived, so text never
        // keeps padding bytes after a short read, an error or the end of the file.
        text.resize(start + kReadChunk);
        const ssize_t got = ::read(fd, text.data() + start, kReadChunk);
        if (got < 0) {
            text.resize(start);
            // A signal interrupted the read before any data came; the next round retries at the
            // same offset.
            if (errno == EINTR) {
                continue;
            }
            error = systemError(errno);
            return false;
        }
        text.resize(start + static_cast<std::size_t>(got));
        if (got == 0) {
            return true;
        }
        // Checked after each read, so text exceeds the bound by at most one chunk before the file
        // is refused.
        if (text.size() > dxf::kMaxFileBytes) {
            error = "the file is larger than " + std::to_string(dxf::kMaxFileBytes >> 20) + " MiB";
            return false;
        }
        const char* at = text.data() + start;
        const char* const end = text.data() + text.size();
        while (at < end) {
            const auto* newline =
                static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            const char* stop = newline == nullptr ? end : newline;
            lineLength += static_cast<std::size_t>(stop - at);
            // One byte more for a carriage return before the line feed.
            if (lineLength > dxf::kMaxLineBytes + 1) {
                error = "line " + std::to_string(line) + ": the line is longer than " +
                        std::to_string(dxf::kMaxLineBytes) + " bytes";
                return false;
            }
            if (newline == nullptr) {
                break;
            }
            ++line;
            lineLength = 0;
            at = newline + 1;
        }
    }
}

// A write may take only part of the bytes, so the rest is offered again until none is left. On
// false, errno still holds the reason for the caller.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

Result<ReadDrawing> openDrawingFile(const std::filesystem::path& path, ReadMode mode) {
    const auto refuse = [&path](const std::string& why) {
        return Failure{"cannot open " + quoted(path) + ": " + why};
    };
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        return refuse(systemError(errno));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return refuse(systemError(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return refuse("it is a folder, not a drawing file");
    }
    if (static_cast<std::uint64_t>(status.st_size) > dxf::kMaxFileBytes) {
        return refuse("the file is larger than " + std::to_string(dxf::kMaxFileBytes >> 20) +
                      " MiB");
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(status.st_size) + kReadChunk);
    std::string error;
    if (!readBounded(file.get(), text, error)) {
        return refuse(error);
    }
    file.close();
    Result<ReadDrawing> read =
        mode == ReadMode::recover ? recoverDrawingText(text) : readDrawingText(text);
    if (!read) {
        // A file of something else altogether says so first; a damaged drawing names its line.
        const bool drawing = text.empty() || beginsAsDrawing(text);
        return Failure{quoted(path) + (drawing ? ", " : " is not a DXF drawing: ") + read.error()};
    }
    return read;
}

Result<std::unique_ptr<DrawingDatabase>> openDrawing(const std::filesystem::path& path) {
    Result<ReadDrawing> read = openDrawingFile(path, ReadMode::strict);
    if (!read) {
        return Failure{read.error()};
    }
    return std::move(std::move(read).value().drawing);
}

Result<void> saveDrawing(const DrawingDatabase& drawing, const std::filesystem::path& path,
                         const SaveOptions& options) {
    const auto allowed = [&options](SaveStep step) {
        return !options.allowStep || options.allowStep(step);
    };
    const auto refuse = [&path](const std::string& why) {
        return Failure{"cannot save " + quoted(path) + ": " + why};
    };
    if (path.filename().empty()) {
        return refuse("the name names no file");
    }
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) {
        return refuse("it is a folder");
    }
    const std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    // What an earlier save of this file left behind when it was killed goes first.
    removeStaleTemporaries(folder, path.filename().string());
    std::string hidden(1, '.');
    hidden.append(path.filename().string()).append(".XXXXXX");
    std::string temporary = (folder / hidden).string();
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    errno = EIO;
    FileHandle file(allowed(SaveStep::create) ? ::mkostemp(name.data(), O_CLOEXEC) : -1);
    if (!file.valid()) {
        return refuse("cannot create a file in " + quoted(folder) + ": " + systemError(errno));
    }
    temporary.assign(name.data());
    // Another save of the same file leaves a temporary file alone while its lock is held: here
    // until the file is in place (a descriptor of its own, as the file is closed before that).
    const FileHandle held(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
    if (held.valid()) {
        ::flock(held.get(), LOCK_EX);
    }
    const auto fail = [&](const std::string& why) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return refuse(why);
    };
    ::fchmod(file.get(), exists ? (target.st_mode & 07777) : kNewFileMode);

    int writeError = 0;
    off_t writtenBytes = 0;
    const Result<void> written = writeDxf(drawing, [&](std::string_view bytes) {
        if (!allowed(SaveStep::write)) {
            writeError = EIO;
            return false;
        }
        if (!writeAll(file.get(), bytes)) {
            writeError = errno;
            return false;
        }
        // The disk starts on each piece while the next is made, so that the sync at the end
        // waits only for the last.
        ::sync_file_range(file.get(), writtenBytes, static_cast<off_t>(bytes.size()),
                          SYNC_FILE_RANGE_WRITE);
        writtenBytes += static_cast<off_t>(bytes.size());
        return true;
    });
    if (!written) {
        return fail(writeError != 0 ? "writing failed: " + systemError(writeError)
                                    : written.error());
    }
    errno = EIO;
    if (!allowed(SaveStep::sync) || ::fsync(file.get()) != 0) {
        return fail("the file could not be flushed to disk: " + systemError(errno));
    }
    if (!file.close()) {
        return fail("the file could not be closed: " + systemError(errno));
    }
    errno = EIO;
    if (!allowed(SaveStep::rename) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail("the file could not be put in place: " + systemError(errno));
    }
    // Makes the new name durable; the file is in place whether or not this succeeds.
    FileHandle directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) {
        ::fsync(directory.get());
    }
    return {};
}

}  // namespace fennimar
