#pragma once
// Text values of a drawing file and how they are escaped. A value line can hold neither a line
// break nor, for every reader, a text that ends in a caret, so texts follow the file format's
// caret convention:
//   "^"  is written "^ " (caret, space),
//   a control character c (0x00 to 0x1F) is written "^" followed by the character c + 0x40
//   ("^@" to "^_", so a line feed is "^J").
// Texts are UTF-8 inside our drawing. Files of release 2004 and before carry no UTF-8: there a
// character beyond ASCII is written "\U+XXXX" (four hexadecimal digits, UTF-16 units), and bytes
// beyond ASCII that another program wrote are read as Windows code page 1252.

#include <string>
#include <string_view>

namespace fennimar::dxf {

enum class TextEncoding {
    legacy,  // releases up to 2004: ASCII with \U+XXXX escapes, code page 1252 for other bytes
    utf8,    // release 2007 and later
};

// Appends the escaped form of a text to out.
void appendEscapedText(std::string& out, std::string_view text, TextEncoding encoding);
[[nodiscard]] std::string escapedText(std::string_view text, TextEncoding encoding);

struct DecodedText {
    std::string text;
    // False when escaping the text again would not give back the same raw value (a caret that
    // does not start an escape, a byte of the code page, lower-case hex digits, ...).
    bool canonical = true;
};

// Undoes the escapes of a raw value line.
[[nodiscard]] DecodedText unescapedText(std::string_view raw, TextEncoding encoding);

}  // namespace fennimar::dxf
