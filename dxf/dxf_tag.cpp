/*
 * Splits a text into pairs of code line and value line, and turns the raw values into numbers.
 * DxfTagScanner::next reads both lines through readLine and checks the code between them; each
 * fault goes through fail, which ends the scan. Values are views into the text, which must
 * therefore outlive the tags. The parse functions accept a value only when all of it, blanks at
 * the ends aside, is consumed.
 */
#include "dxf/dxf_tag.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace fennimar::dxf {

namespace {

constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string describe(const DxfError& error) {
    if (error.line == 0) {
        return error.message;
    }
    return "line " + std::to_string(error.line) + ": " + error.message;
}

bool isBinaryDrawing(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    return text.starts_with(kBinarySentinel);
}

std::string excerpt(std::string_view text) {
    constexpr std::size_t kShown = 40;
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text.substr(0, kShown)) {
        // Unsigned, because where char is signed the bytes from 0x80 up would be negative and
        // count as control characters. They pass unchanged, while a tab becomes \x09.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 0xF];
        } else {
            shown += c;
        }
    }
    if (text.size() > kShown) {
        shown += "...";
    }
    return shown;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<int> parseGroupCode(std::string_view text) {
    // Most codes are digits after spaces: read them without looking twice.
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    int fast = 0;
    std::size_t digitsRead = 0;
    // Six digits at most keep the sum within 999999, so it cannot overflow. Longer numbers, signs
    // and trailing blanks leave this loop short of the end and go to from_chars below.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digitsRead < 6) {
        fast = fast * 10 + (text[at] - '0');
        ++at;
        ++digitsRead;
    }
    if (digitsRead > 0 && at == text.size()) {
        return fast;
    }
    const std::string_view digits = trimmed(text);
    int code = 0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, status] = std::from_chars(digits.data(), end, code);
    if (digits.empty() || status != std::errc() || stop != end) {
        return std::nullopt;
    }
    return code;
}

std::optional<int> parseRelease(std::string_view text) {
    const std::string_view name = trimmed(text);
    if (name.size() <= 2 || name.substr(0, 2) != "AC") {
        return std::nullopt;
    }
    int release = 0;
    const auto* end = name.data() + name.size();
    // Parsing starts after the "AC", and the size check above ensures that at least one character
    // follows it.
    const auto [stop, status] = std::from_chars(name.data() + 2, end, release);
    if (status != std::errc() || stop != end || release <= 0) {
        return std::nullopt;
    }
    return release;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::string_view digits = trimmed(text);
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is dropped first. A
    // number beyond 64 bits gives nullopt through the status.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, status] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || status != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseReal(std::string_view text) {
    std::string_view digits = trimmed(text);
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    double value = 0.0;
    const auto* end = digits.data() + digits.size();
    // std::from_chars ignores the locale, so the decimal separator is a point on every system.
    const auto [stop, status] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || status != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> parseHandle(std::string_view text) {
    const std::string_view digits = trimmed(text);
    // Sixteen hexadecimal digits fill 64 bits exactly, so a longer text is refused even if it
    // begins with zeros. "1F" gives 31; a "0x" prefix stops the parse at the x and is refused.
    if (digits.empty() || digits.size() > 16) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, status] = std::from_chars(digits.data(), end, value, 16);
    if (status != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

DxfTagScanner::DxfTagScanner(std::string_view text) : text_(text) {
    // One look for NUL bytes over the whole text, rather than one per line.
    const void* nul = std::memchr(text_.data(), '\0', text_.size());
    firstNul_ = nul == nullptr
                    ? text_.size()
                    : static_cast<std::size_t>(static_cast<const char*>(nul) - text_.data());
    if (text_.starts_with(kByteOrderMark)) {
        position_ = kByteOrderMark.size();
    }
    // Must follow the skip of the byte-order mark: fail moves position_ to the end of the text,
    // and the skip would move it back. The first next() then gives false with this error.
    if (isBinaryDrawing(text_)) {
        fail(1, "this is a binary drawing file; only ASCII drawing files can be opened");
    }
}

// Keeps the first fault only and jumps to the end of the text, so atEnd() holds from then on. It
// returns false so that callers can fail and return in one statement.
bool DxfTagScanner::fail(std::size_t line, std::string message) {
    if (!error_) {
        error_ = DxfError{line, std::move(message)};
    }
    position_ = text_.size();
    return false;
}

bool DxfTagScanner::readLine(std::string_view& line) {
    const std::size_t start = position_;
    const std::size_t rest = text_.size() - start;
    const void* found = std::memchr(text_.data() + start, '\n', rest);
    const std::size_t end =
        found == nullptr ? text_.size()
                         : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
    // Counted before the checks below, so that a fault names the line just read. For "0\r\nEOF"
    // the first call has end 2, moves position_ to 3 and trims the length from 2 to 1, giving "0".
    ++line_;
    position_ = found == nullptr ? text_.size() : end + 1;
    std::size_t length = end - start;
    // The line end is "\n" or "\r\n"; carriage returns before it are never part of a value
    // (a writer would not give them back), so all of them go.
    while (length > 0 && text_[start + length - 1] == '\r') {
        --length;
    }
    if (length > kMaxLineBytes) {
        return fail(line_, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
    }
    line = text_.substr(start, length);
    // Looking at the first NUL alone is enough: the line that holds it ends the scan, so no later
    // one is reached.
    if (firstNul_ < start + length && firstNul_ >= start) {
        return fail(line_, "the line holds a NUL byte; this is not an ASCII drawing file");
    }
    return true;
}

bool DxfTagScanner::next(DxfTag& tag) {
    if (error_ || atEnd()) {
        return false;
    }
    std::string_view codeText;
    if (!readLine(codeText)) {
        return false;
    }
    // Kept now because reading the value advances line_; the tag and the faults of its code all
    // name the code's line.
    const std::size_t codeLine = line_;
    const std::optional<int> code = parseGroupCode(codeText);
    if (!code) {
        return fail(codeLine, "the group code \"" + excerpt(codeText) + "\" is not a number");
    }
    if (*code < kMinGroupCode || *code > kMaxGroupCode) {
        return fail(codeLine, "the group code " + std::to_string(*code) + " is out of range");
    }
    // An empty value still needs its own line end: "1\n" is truncated, while "1\n\n" gives code 1
    // with an empty value.
    if (atEnd()) {
        truncated_ = true;
        return fail(codeLine, "the group code " + std::to_string(*code) +
                                  " has no value; the file is truncated");
    }
    std::string_view value;
    if (!readLine(value)) {
        return false;
    }
    // Filled in only once both lines have been read, so a call that gives false leaves the
    // caller's tag as it was.
    tag.code = *code;
    tag.value = value;
    tag.line = codeLine;
    return true;
}

}  // namespace fennimar::dxf
