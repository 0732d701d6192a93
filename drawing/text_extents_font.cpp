#include "drawing/text_extents_font.h"

#include <algorithm>

namespace fennimar {

std::optional<double> StrokeFont::glyphRight(char32_t code) const {
    const auto glyph = std::lower_bound(
        glyphs.begin(), glyphs.end(), code,
        [](const FontGlyph& entry, char32_t wanted) { return entry.code < wanted; });
    if (glyph == glyphs.end() || glyph->code != code) {
        return std::nullopt;
    }
    return glyph->right;
}

}  // namespace fennimar
