#pragma once
// Text values of a drawing file and how they are escaped. A value line can hold neither a line
// break nor, for every reader, a text that ends in a caret, so texts follow the file format's
// caret convention:
//   "^"  is written "^ " (caret, space),
//   a control character c (0x00 to 0x1F) is written "^" followed by the character c + 0x40
//   ("^@" to "^_", so a line feed is "^J").
// Texts are UTF-8 inside our drawing. Files of release 2007 and later are UTF-8 too. Files of
// release 2004 and before are in the code page their header names ($DWGCODEPAGE): a character
// of Windows code page 1252 is written as its byte when that is the file's code page, and any
// other character beyond ASCII as "\U+XXXX" (four upper-case hexadecimal digits, UTF-16 units).

#include <string>
#include <string_view>

namespace fennimar::dxf {

enum class TextEncoding {
    codePage1252,   // release 2004 and before, code page ANSI_1252 (also when none is named)
    otherCodePage,  // release 2004 and before, another code page: its bytes are kept as they are
    utf8,           // release 2007 and later
};

// The encoding of a file of the given release number (1015 for "AC1015") and code page.
[[nodiscard]] TextEncoding encodingFor(int release, std::string_view codePage);

// Appends the escaped form of a text to out.
void appendEscapedText(std::string& out, std::string_view text, TextEncoding encoding);
[[nodiscard]] std::string escapedText(std::string_view text, TextEncoding encoding);

struct DecodedText {
    std::string text;
    // False when escaping the text again would not give back the same raw value (a caret that
    // does not start an escape, a \U+ escape of a character that is written otherwise, ...).
    bool canonical = true;
};

// Undoes the escapes of a raw value line.
[[nodiscard]] DecodedText unescapedText(std::string_view raw, TextEncoding encoding);

}  // namespace fennimar::dxf
