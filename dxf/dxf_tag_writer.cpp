/*
 * Appends tags to buffer_ as text: each typed method writes its code line with code(), then its
 * value, and closes the tag with endValue(). Given a sink, endValue() passes the buffer on
 * whenever it has grown large enough, and finish() must be called last to send the rest and learn
 * whether the sink refused anything. Without a sink the whole text stays in the buffer.
 */
#include "dxf/dxf_tag_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "dxf/dxf_tag.h"

namespace fennimar::dxf {

namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

}  // namespace

void appendReal(std::string& out, double value) {
    // Formatted in place: the shortest form of a double and the ".0" take at most 26 bytes.
    constexpr std::size_t kRoom = 32;
    const std::size_t at = out.size();
    out.resize(at + kRoom);
    char* const begin = out.data() + at;
    // to_chars ignores the locale and gives the shortest form that reads back as the same double.
    // Two bytes of the room are held back for the ".0": 12 becomes "12.0", while "0.5" and "1e+30"
    // hold other characters and stay as they are.
    char* end = std::to_chars(begin, begin + kRoom - 2, value).ptr;
    // Digits alone (with a sign) would read as an integer: make them a real.
    const bool integral =
        std::all_of(begin, end, [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
    if (integral) {
        *end++ = '.';
        *end++ = '0';
    }
    // Cuts off the unused part of the room. Nothing may resize the string before this, since begin
    // and end point into it.
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string formatReal(double value) {
    std::string out;
    appendReal(out, value);
    return out;
}

DxfTagWriter::DxfTagWriter(TextEncoding encoding) : encoding_(encoding) {}

DxfTagWriter::DxfTagWriter(TextEncoding encoding, Sink sink)
    : encoding_(encoding), sink_(std::move(sink)) {
    // The buffer is passed on only after a tag has taken it past the limit; the extra quarter
    // holds that overshoot without a new allocation.
    buffer_.reserve(kFlushBytes + kFlushBytes / 4);
}

// The group code lines, right-aligned in three columns as most programs write them, made once.
struct CodeLine {
    std::array<char, 8> text{};
    std::size_t length = 0;
};

constexpr std::size_t kCodeLines = kMaxGroupCode + 1;

const std::array<CodeLine, kCodeLines>& codeLines() {
    static const auto lines = [] {
        std::array<CodeLine, kCodeLines> made{};
        for (std::size_t index = 0; index < made.size(); ++index) {
            const auto code = static_cast<int>(index);
            CodeLine& line = made[index];
            std::array<char, 8> digits{};
            const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), code);
            const auto length = static_cast<std::size_t>(result.ptr - digits.data());
            // Code 5 has one digit and gets two spaces, giving "  5\n" with a length of 4; 1071
            // needs no padding and takes 5 bytes.
            const std::size_t pad = length < 3 ? 3 - length : 0;
            std::fill_n(line.text.begin(), pad, ' ');
            std::copy_n(digits.begin(), length,
                        line.text.begin() + static_cast<std::ptrdiff_t>(pad));
            line.text[pad + length] = '\n';
            line.length = pad + length + 1;
        }
        return made;
    }();
    return lines;
}

void DxfTagWriter::code(int groupCode) {
    // The table covers just the codes from 0 to kMaxGroupCode; others are written without padding.
    if (groupCode >= 0 && groupCode <= kMaxGroupCode) {
        const CodeLine& line = codeLines()[static_cast<std::size_t>(groupCode)];
        buffer_.append(line.text.data(), line.length);
        return;
    }
    buffer_ += std::to_string(groupCode);
    buffer_.push_back('\n');
}

void DxfTagWriter::endValue() {
    buffer_.push_back('\n');
    // Checked only at the end of a tag, so the sink receives whole tags.
    if (sink_ && buffer_.size() >= kFlushBytes) {
        if (!failed_ && !sink_(buffer_)) {
            failed_ = true;
        }
        // Cleared even after a refusal, so that a long drawing does not pile up in memory; failed_
        // keeps the sink from being called again.
        buffer_.clear();
    }
}

// Nothing is escaped, so the value must not contain a line end, which would split the tag and
// shift each pair after it.
void DxfTagWriter::raw(int groupCode, std::string_view value) {
    code(groupCode);
    buffer_ += value;
    endValue();
}

void DxfTagWriter::text(int groupCode, std::string_view value) {
    code(groupCode);
    appendEscapedText(buffer_, value, encoding_);
    endValue();
}

void DxfTagWriter::integer(int groupCode, std::int64_t value) {
    code(groupCode);
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    buffer_.append(digits.data(), static_cast<std::size_t>(result.ptr - digits.data()));
    endValue();
}

void DxfTagWriter::real(int groupCode, double value) {
    code(groupCode);
    appendReal(buffer_, value);
    endValue();
}

// The coordinates of a point lie ten codes apart: 10 gives 10, 20 and 30, and 210 gives 210, 220
// and 230.
void DxfTagWriter::point(int groupCode, double x, double y, double z) {
    real(groupCode, x);
    real(groupCode + 10, y);
    real(groupCode + 20, z);
}

void DxfTagWriter::point(int groupCode, double x, double y) {
    real(groupCode, x);
    real(groupCode + 10, y);
}

void DxfTagWriter::handle(int groupCode, std::uint64_t value) {
    code(groupCode);
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // to_chars writes hexadecimal in lower case, and handles are written in capitals: 42 comes out
    // as "2a" and becomes "2A".
    for (char* c = digits.data(); c != result.ptr; ++c) {
        if (*c >= 'a' && *c <= 'f') {
            *c = static_cast<char>(*c - 'a' + 'A');
        }
    }
    buffer_.append(digits.data(), static_cast<std::size_t>(result.ptr - digits.data()));
    endValue();
}

// Emptying the buffer keeps a second call from sending the same text again. A refusal by any
// earlier flush is reported here as well.
bool DxfTagWriter::finish() {
    if (sink_ && !buffer_.empty()) {
        if (!failed_ && !sink_(buffer_)) {
            failed_ = true;
        }
        buffer_.clear();
    }
    return !failed_;
}

}  // namespace fennimar::dxf
