/*
 * Finds a character's right edge in a table sorted by code, by direct index where codes run
 * without gaps and by binary search elsewhere.
 */
#include "drawing/text_extents_font.h"

#include <algorithm>
#include <cstddef>

namespace fennimar {

std::optional<double> StrokeFont::glyphRight(char32_t code) const {
    // The table starts with the printable ASCII characters, one after another.
    const char32_t first = glyphs.empty() ? 0 : glyphs.front().code;
    // For a code below the first this wraps around, which the next test rejects before indexing.
    const std::size_t at = code - first;
    if (code >= first && at < glyphs.size() && glyphs[at].code == code) {
        return glyphs[at].right;
    }
    const auto glyph = std::lower_bound(
        glyphs.begin(), glyphs.end(), code,
        [](const FontGlyph& entry, char32_t wanted) { return entry.code < wanted; });
    if (glyph == glyphs.end() || glyph->code != code) {
        return std::nullopt;
    }
    return glyph->right;
}

}  // namespace fennimar
