#pragma once
// Writes tags as the lines of an ASCII drawing file into a buffer, which is handed to a sink
// whenever it fills (or kept whole when there is no sink).
//
// Reals are written in the shortest form that reads back to the same double (std::to_chars
// without a precision; read with std::from_chars), given a ".0" when that form has neither a
// point nor an exponent, so that every reader takes the value for a real.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dxf/dxf_text.h"

namespace fennimar::dxf {

class DxfTagWriter {
  public:
    // Takes the bytes written so far; false stops the writing (the writer then fails).
    using Sink = std::function<bool(std::string_view)>;

    // Keeps everything in memory (see take()).
    explicit DxfTagWriter(TextEncoding encoding);
    DxfTagWriter(TextEncoding encoding, Sink sink);

    // The value as it stands, not escaped (tags read from a file, numbers formatted already).
    void raw(int code, std::string_view value);
    // A text value, escaped.
    void text(int code, std::string_view value);
    void integer(int code, std::int64_t value);
    void real(int code, double value);
    // x, y and z under code, code + 10 and code + 20.
    void point(int code, double x, double y, double z);
    void point(int code, double x, double y);
    // A handle in upper-case hexadecimal.
    void handle(int code, std::uint64_t value);

    [[nodiscard]] TextEncoding encoding() const { return encoding_; }
    // Hands the rest to the sink; false when the sink refused any part.
    bool finish();
    [[nodiscard]] bool failed() const { return failed_; }
    // What was written (memory mode only).
    std::string take() { return std::move(buffer_); }

  private:
    void code(int groupCode);
    void endValue();

    TextEncoding encoding_;
    Sink sink_;
    std::string buffer_;
    bool failed_ = false;
};

// The text of a real as the writer gives it.
std::string formatReal(double value);
void appendReal(std::string& out, double value);

}  // namespace fennimar::dxf
