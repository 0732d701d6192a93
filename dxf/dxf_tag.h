#pragma once
// The lowest floor of the DXF code: an ASCII drawing file as a sequence of tags, each a group
// code line followed by a value line. Nothing here knows sections or entities.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fennimar::dxf {

// Bounds on what a drawing file may hold; anything beyond them is refused before it is read.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;  // 1 GiB
inline constexpr std::size_t kMaxLineBytes = std::size_t{64} << 10;     // 64 KiB, line end excluded

// Group codes a drawing file may carry.
inline constexpr int kMinGroupCode = 0;
inline constexpr int kMaxGroupCode = 1071;

// One (group code, value) pair. The value is the raw text of its line, line end removed; it
// points into the text being scanned.
struct DxfTag {
    int code = 0;
    std::string_view value;
    std::size_t line = 0;  // 1-based line of the group code
};

// A refusal: what is wrong and on which line of the file (0 when no line is to blame).
struct DxfError {
    std::size_t line = 0;
    std::string message;
};

// "line 12: message", or the message alone when no line is to blame.
std::string describe(const DxfError& error);

// A value as a refusal quotes it: its first 40 bytes, "..." when there are more, and control
// characters as \xNN, so that no byte of a damaged or foreign file acts on the terminal.
std::string excerpt(std::string_view text);

// Reads tags one after the other from a text held in memory. Stops at the first fault and keeps
// it; a scanner that has failed gives no more tags.
class DxfTagScanner {
  public:
    explicit DxfTagScanner(std::string_view text);

    // The next tag; false at the end of the text or on a fault (then error() says which).
    bool next(DxfTag& tag);
    [[nodiscard]] bool atEnd() const { return position_ >= text_.size(); }
    [[nodiscard]] const std::optional<DxfError>& error() const { return error_; }
    // Whether the fault is a text that ends after a group code, before its value.
    [[nodiscard]] bool truncated() const { return truncated_; }
    // The line that the next tag would start on.
    [[nodiscard]] std::size_t nextLine() const { return line_ + 1; }

  private:
    bool readLine(std::string_view& line);
    bool fail(std::size_t line, std::string message);

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t line_ = 0;  // lines read so far
    std::size_t firstNul_ = 0;
    std::optional<DxfError> error_;
    bool truncated_ = false;
};

// Whether a text is a binary drawing file (its mark, after a byte-order mark if any), which
// the scanner refuses.
[[nodiscard]] bool isBinaryDrawing(std::string_view text);

// Parsed values of tags; each gives std::nullopt when the raw text is not of the kind.
std::optional<int> parseGroupCode(std::string_view text);
std::optional<std::int64_t> parseInteger(std::string_view text);
std::optional<double> parseReal(std::string_view text);
// A handle: 1 to 16 hexadecimal digits, not all zero unless "0" itself.
std::optional<std::uint64_t> parseHandle(std::string_view text);

// The number of a release name ("AC1015" gives 1015).
std::optional<int> parseRelease(std::string_view text);
// The releases read: release 12 (AC1009, which release 11 shares) and later; those before
// release 2000 (AC1015) are made drawings of release 2000 as they are read.
inline constexpr int kOldestReadRelease = 1009;
inline constexpr int kRelease2000 = 1015;

// Removes spaces and tabs at both ends.
std::string_view trimmed(std::string_view text);

}  // namespace fennimar::dxf
