// The lowest floor: lines to tags, reals that read back to the same double, and the text escapes
// of the file format.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dxf/dxf_tag.h"
#include "dxf/dxf_tag_writer.h"
#include "dxf/dxf_text.h"

namespace fennimar::dxf {
namespace {

std::vector<DxfTag> scanAll(std::string_view text, std::optional<DxfError>* error = nullptr) {
    DxfTagScanner scanner(text);
    std::vector<DxfTag> tags;
    DxfTag tag;
    while (scanner.next(tag)) {
        tags.push_back(tag);
    }
    if (error != nullptr) {
        *error = scanner.error();
    }
    return tags;
}

TEST(DxfTags, LinesBecomeTagsWithTheLineOfTheirGroupCode) {
    const std::string text = "\xEF\xBB\xBF  0\r\nSECTION\r\n  2\nHEADER\n 999\n  a comment  \n";
    std::optional<DxfError> error;
    const auto tags = scanAll(text, &error);
    ASSERT_FALSE(error);
    ASSERT_EQ(tags.size(), 3U);
    EXPECT_EQ(tags[0].code, 0);
    EXPECT_EQ(tags[0].value, "SECTION");  // the carriage return is not part of the value
    EXPECT_EQ(tags[1].line, 3U);
    EXPECT_EQ(tags[2].code, 999);
    EXPECT_EQ(tags[2].value, "  a comment  ");  // values keep their spaces
    // Carriage returns at the end of a line are the line end's, however many.
    EXPECT_EQ(scanAll("  1\nvalue\r\r\r\n").at(0).value, "value");
}

TEST(DxfTags, FaultsNameTheirLine) {
    struct Case {
        std::string text;
        std::size_t line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"  0\nSECTION\n  x2\nHEADER\n", 3, "the group code \"  x2\" is not a number"},
        {"  0\nSECTION\n  2\n", 3, "has no value; the file is truncated"},
        {"  0\nSECTION\n-1\nHEADER\n", 3, "the group code -1 is out of range"},
        {std::string("  0\nSECTION\n  1\nA\0B\n", 18), 4, "NUL byte"},
        {"  0\nSECTION\n  1\n" + std::string(kMaxLineBytes + 1, 'x') + "\n", 4,
         "longer than 65536 bytes"},
        {"AutoCAD Binary DXF\r\n\x1a", 1, "binary drawing file"},
    };
    for (const Case& c : cases) {
        std::optional<DxfError> error;
        scanAll(c.text, &error);
        ASSERT_TRUE(error) << c.message;
        EXPECT_EQ(error->line, c.line) << c.message;
        EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
    }
    // A line of exactly the bound is fine.
    std::optional<DxfError> error;
    scanAll("  1\n" + std::string(kMaxLineBytes, 'x') + "\r\n", &error);
    EXPECT_FALSE(error);
}

TEST(DxfTags, RealsReadBackToTheSameDouble) {
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        1.0,
                                        1.0 / 3.0,
                                        0.1,
                                        -2.5e-7,
                                        1e16,
                                        123456789012345680.0,
                                        6.02214076e23,
                                        1e-300,
                                        std::numeric_limits<double>::denorm_min(),
                                        std::numeric_limits<double>::max(),
                                        -std::numeric_limits<double>::max(),
                                        std::nextafter(1.0, 2.0)};
    for (const double value : values) {
        const std::string text = formatReal(value);
        EXPECT_NE(text.find_first_of(".e"), std::string::npos) << text;
        const auto back = parseReal(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(value)) << text;
    }
    EXPECT_EQ(formatReal(2.0), "2.0");
    EXPECT_EQ(formatReal(0.1), "0.1");
    // What other programs write reads too.
    EXPECT_EQ(parseReal("  1.0E+20"), 1e20);
    EXPECT_EQ(parseReal("+3.5"), 3.5);
    EXPECT_FALSE(parseReal("1.5x"));
    EXPECT_FALSE(parseReal(""));
}

TEST(DxfTags, GroupCodesAreRightAlignedAndHandlesUpperCase) {
    DxfTagWriter writer(TextEncoding::codePage1252);
    writer.raw(0, "LINE");
    writer.handle(5, 0x2fa);
    writer.integer(1071, -7);
    writer.real(40, 0.5);
    writer.text(1, "a^");
    EXPECT_EQ(writer.take(), "  0\nLINE\n  5\n2FA\n1071\n-7\n 40\n0.5\n  1\na^ \n");
}

struct EscapeCase {
    std::string text;
    std::string raw;
};

TEST(DxfTextEscapes, TextsAreEscapedAndReadBack) {
    const std::vector<EscapeCase> cases = {
        {"load^", "load^ "},
        {"^", "^ "},
        {"^^", "^ ^ "},
        {"a^b", "a^ b"},
        {"line\nfeed", "line^Jfeed"},
        {std::string("nul\0here", 8), "nul^@here"},
        {"\x1F", "^_"},
        {"tab\t", "tab^I"},
        {"plain text 123", "plain text 123"},
        {"\xC2\xB0"
         "F",
         "\xB0"
         "F"},                                     // in code page 1252
        {"\xE2\x82\xAC 5", "\x80 5"},              // the euro sign, 0x80 in code page 1252
        {"\xCE\xA9", "\\U+03A9"},                  // beyond it
        {"\xF0\x9F\x93\x90", "\\U+D83D\\U+DCD0"},  // beyond the basic plane
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(escapedText(c.text, TextEncoding::codePage1252), c.raw) << c.raw;
        const DecodedText decoded = unescapedText(c.raw, TextEncoding::codePage1252);
        EXPECT_EQ(decoded.text, c.text) << c.raw;
        EXPECT_TRUE(decoded.canonical) << c.raw;
    }
    // Release 2007 and later are UTF-8: only the carets and control characters change.
    EXPECT_EQ(escapedText("\xCE\xA9^", TextEncoding::utf8), "\xCE\xA9^ ");
    // In a file of another code page every character beyond ASCII is escaped.
    EXPECT_EQ(escapedText("\xC2\xB0", TextEncoding::otherCodePage), "\\U+00B0");
}

TEST(DxfTextEscapes, WhatWouldNotBeWrittenBackTheSameIsMarked) {
    const std::vector<EscapeCase> cases = {
        {"^a", "^a"},                // a caret that starts no escape
        {"end^", "end^"},            // a text ending in a caret
        {"A", "\\U+0041"},           // an escape of an ASCII character
        {"\xCE\xA9", "\\U+03a9"},    // lower-case digits
        {"\xC2\xB0", "\\U+00B0"},    // a character the code page has
        {"tab\there", "tab\there"},  // a raw control character
    };
    for (const EscapeCase& c : cases) {
        const DecodedText decoded = unescapedText(c.raw, TextEncoding::codePage1252);
        EXPECT_EQ(decoded.text, c.text) << c.raw;
        EXPECT_FALSE(decoded.canonical) << c.raw;
    }
    EXPECT_FALSE(unescapedText("\xB0", TextEncoding::otherCodePage).canonical);
    EXPECT_TRUE(unescapedText("\\u+03A9", TextEncoding::codePage1252).canonical);  // no escape
}

}  // namespace
}  // namespace fennimar::dxf
