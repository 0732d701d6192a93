/*
 * Turns UTF-8 text into the value lines of a drawing file and back. Writing goes through
 * appendEscapedText, which copies plain ASCII in one step and otherwise works through the text:
 * caret and control escapes first, then, outside UTF-8 files, one decoded character at a time as a
 * code page byte or as \U+ escapes. Reading goes through unescapedText, which undoes these steps
 * and clears `canonical` where the writer would produce something else than was read. That flag
 * mirrors the writer's choices, so the two functions have to change together. No state is kept
 * between calls.
 */
#include "dxf/dxf_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace fennimar::dxf {

namespace {

constexpr char kCaret = '^';
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr char32_t kReplacement = 0xFFFD;

// Code page 1252 from 0x80 to 0x9F; the five unassigned bytes keep their own value.
constexpr std::array<char16_t, 32> kCodePage1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character in code page 1252, or -1 when the code page lacks it.
int codePage1252Byte(char32_t codePoint) {
    // From 0xA0 to 0xFF the code page and Unicode agree, so U+00E9 gives 0xE9. Below that the
    // table is searched, and the index found is the distance from 0x80: U+20AC stands at index 0
    // and gives 0x80. ASCII gives -1, so callers deal with it before they ask.
    if (codePoint >= 0xA0 && codePoint <= 0xFF) {
        return static_cast<int>(codePoint);
    }
    for (std::size_t k = 0; k < kCodePage1252High.size(); ++k) {
        if (kCodePage1252High[k] == codePoint) {
            return static_cast<int>(kFirstNonAscii + k);
        }
    }
    return -1;
}

// Does not check the code point: a surrogate would be encoded like any other value, so
// unescapedText replaces lone surrogates before it calls this.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at text[at]; gives the code point and its length, or length 0 when
// the bytes are not well-formed UTF-8.
struct Utf8Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

Utf8Sequence decodeUtf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        codePoint = lead & 0x1FU;
        minimum = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        codePoint = lead & 0x0FU;
        minimum = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        codePoint = lead & 0x07U;
        minimum = 0x10000;
    } else {
        return {};
    }
    // A sequence cut off by the end of the text is malformed; the check also keeps the loop below
    // inside the text.
    if (at + length > text.size()) {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0U) != 0x80U) {
            return {};
        }
        codePoint = (codePoint << 6) | (next & 0x3FU);
    }
    // Refuses overlong forms, values past the last code point, and surrogates. The bytes C0 80
    // have the right bit pattern but decode to 0, below the minimum of 0x80 for two bytes.
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return {};
    }
    return {codePoint, length};
}

// Writes exactly four digits, highest first, so the unit must fit in 16 bits; higher bits would be
// lost.
void appendUnicodeEscape(std::string& out, char32_t unit) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out.push_back(kHex[(unit >> shift) & 0xFU]);
    }
}

void appendEscapedCodePoint(std::string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        appendUnicodeEscape(out, codePoint);
        return;
    }
    // Beyond 16 bits the character becomes a surrogate pair. U+1F600 leaves the offset 0xF600,
    // whose upper bits (0x3D) give D83D and whose lower ten (0x200) give DE00.
    const char32_t offset = codePoint - 0x10000;
    appendUnicodeEscape(out, 0xD800 + (offset >> 10));
    appendUnicodeEscape(out, 0xDC00 + (offset & 0x3FFU));
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reads "\U+XXXX" at raw[at]; gives the unit, or -1 when there is no such escape. Sets
// lowerCase when a digit is a lower-case letter.
std::int32_t unicodeEscapeAt(std::string_view raw, std::size_t at, bool& lowerCase) {
    constexpr std::size_t kLength = 7;
    // The length is tested first, so `at` may lie at the end of the text, as it can when the
    // caller looks for the second half of a pair.
    if (at + kLength > raw.size() || raw[at] != '\\' || (raw[at + 1] != 'U') ||
        raw[at + 2] != '+') {
        return -1;
    }
    std::int32_t unit = 0;
    for (std::size_t k = 3; k < kLength; ++k) {
        const int digit = hexValue(raw[at + k]);
        if (digit < 0) {
            return -1;
        }
        // Set but not cleared here, so one flag gathers both halves of a pair.
        lowerCase = lowerCase || (raw[at + k] >= 'a' && raw[at + k] <= 'f');
        unit = unit * 16 + digit;
    }
    return unit;
}

}  // namespace

TextEncoding encodingFor(int release, std::string_view codePage) {
    constexpr int kFirstUtf8Release = 1021;
    if (release >= kFirstUtf8Release) {
        return TextEncoding::utf8;
    }
    const auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t k = 0; k < a.size(); ++k) {
            const auto upper = [](char c) {
                return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            };
            if (upper(a[k]) != upper(b[k])) {
                return false;
            }
        }
        return true;
    };
    // The condition takes in both tests: an empty name counts as ANSI_1252, and the comparison
    // ignores ASCII case, so "ansi_1252" matches too.
    return codePage.empty() || same(codePage, "ANSI_1252") ? TextEncoding::codePage1252
                                                           : TextEncoding::otherCodePage;
}

void appendEscapedText(std::string& out, std::string_view text, TextEncoding encoding) {
    // Most texts need no escape at all.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= kFirstPrintable && byte < kFirstNonAscii && c != kCaret;
    });
    if (plain) {
        out += text;
        return;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Carets and control characters are handled before the encoding is looked at, because
        // UTF-8 files need these escapes as well. A line feed, 0x0A, becomes a caret and 0x4A, the
        // letter J.
        if (byte == kCaret) {
            out += "^ ";
            ++at;
        } else if (byte < kFirstPrintable) {
            out.push_back(kCaret);
            out.push_back(static_cast<char>(byte + 0x40));
            ++at;
        } else if (byte < kFirstNonAscii || encoding == TextEncoding::utf8) {
            // In a UTF-8 file the bytes pass through without a check that they are well formed.
            out.push_back(static_cast<char>(byte));
            ++at;
        } else {
            // When decoding fails, a stray 0xE9 is taken as U+00E9 and written to code page 1252
            // as 0xE9 again, while a stray 0x80 has no byte there and becomes "\U+0080".
            const Utf8Sequence sequence = decodeUtf8(text, at);
            // A byte that is not UTF-8 stands for the character of its own value.
            const char32_t codePoint = sequence.length == 0 ? char32_t{byte} : sequence.codePoint;
            at += sequence.length == 0 ? 1 : sequence.length;
            const int inCodePage =
                encoding == TextEncoding::codePage1252 ? codePage1252Byte(codePoint) : -1;
            if (inCodePage >= 0) {
                out.push_back(static_cast<char>(inCodePage));
            } else {
                appendEscapedCodePoint(out, codePoint);
            }
        }
    }
}

std::string escapedText(std::string_view text, TextEncoding encoding) {
    std::string out;
    out.reserve(text.size() + 8);
    appendEscapedText(out, text, encoding);
    return out;
}

DecodedText unescapedText(std::string_view raw, TextEncoding encoding) {
    DecodedText decoded;
    std::string& out = decoded.text;
    out.reserve(raw.size());
    std::size_t at = 0;
    while (at < raw.size()) {
        const char c = raw[at];
        const auto byte = static_cast<unsigned char>(c);
        if (c == kCaret) {
            // A caret at the very end sees '\0', which matches neither escape, so it stays a
            // caret.
            const char next = at + 1 < raw.size() ? raw[at + 1] : '\0';
            if (next == ' ') {
                out.push_back(kCaret);
                at += 2;
            } else if (next >= '@' && next <= '_') {
                out.push_back(static_cast<char>(next - 0x40));
                at += 2;
            } else {
                // Takes in the caret alone: in "^j" the j is read as an ordinary character on the
                // next turn.
                out.push_back(kCaret);
                decoded.canonical = false;
                ++at;
            }
            continue;
        }
        if (byte < kFirstPrintable) {
            // A raw control character (a tab, say) reads as itself but is written escaped.
            out.push_back(c);
            decoded.canonical = false;
            ++at;
            continue;
        }
        // UTF-8 files use no \U+ escapes here, so "\U+20AC" stays seven characters.
        if (encoding == TextEncoding::utf8) {
            out.push_back(c);
            ++at;
            continue;
        }
        if (c == '\\') {
            bool lowerCase = false;
            const std::int32_t unit = unicodeEscapeAt(raw, at, lowerCase);
            if (unit >= 0) {
                auto codePoint = static_cast<char32_t>(unit);
                std::size_t length = 7;
                if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                    // The low half must follow directly. D83D and DE00 give 0x10000 + 0xF400 +
                    // 0x200 = U+1F600, and both escapes, 14 characters, are consumed.
                    const std::int32_t low = unicodeEscapeAt(raw, at + 7, lowerCase);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        codePoint = 0x10000 + ((codePoint - 0xD800) << 10) +
                                    (static_cast<char32_t>(low) - 0xDC00);
                        length = 14;
                    } else {
                        // The length stays 7, so whatever follows, even another escape, is read on
                        // its own.
                        codePoint = kReplacement;
                        decoded.canonical = false;
                    }
                } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
                    codePoint = kReplacement;
                    decoded.canonical = false;
                }
                // The writer escapes only what it cannot write as a byte. "\U+20AC" is therefore
                // canonical under another code page but not under 1252, where that character is
                // the byte 0x80.
                const bool writtenOtherwise =
                    codePoint < kFirstNonAscii ||
                    (encoding == TextEncoding::codePage1252 && codePage1252Byte(codePoint) >= 0);
                if (writtenOtherwise || lowerCase) {
                    decoded.canonical = false;
                }
                appendUtf8(out, codePoint);
                at += length;
                continue;
            }
        }
        if (byte >= kFirstNonAscii) {
            if (encoding == TextEncoding::codePage1252) {
                const char32_t codePoint =
                    byte < 0xA0 ? kCodePage1252High[byte - kFirstNonAscii] : char32_t{byte};
                appendUtf8(out, codePoint);
            } else {
                // A byte of a code page we do not read: kept, and the text kept as it stands.
                out.push_back(c);
                // Escaping would turn a lone 0xE9 into "\U+00E9", not back into the byte.
                decoded.canonical = false;
            }
            ++at;
            continue;
        }
        // Printable ASCII, including a backslash that starts no valid escape; the writer leaves
        // both alone too.
        out.push_back(c);
        ++at;
    }
    return decoded;
}

}  // namespace fennimar::dxf
