#pragma once
// The font our text extents measure texts by: LibreCAD's standard stroke font, the font LibreCAD
// draws a drawing's texts with (and other CAD programs' "txt" font resembles).
//
// Its units: capital letters are kFontCapHeight high, so a text of height h is drawn at
// h / kFontCapHeight drawing units per font unit. A glyph is drawn at the pen; the pen then moves
// on by the glyph's right edge and the letter spacing. A space has no glyph and moves the pen by
// the word spacing. A character the font has no glyph for is drawn as U+FFFD.

#include <optional>
#include <span>

namespace fennimar {

inline constexpr double kFontCapHeight = 9.0;

struct FontGlyph {
    char32_t code = 0;
    double right = 0.0;  // the right edge of its strokes, in font units
};

struct StrokeFont {
    double letterSpacing = 0.0;  // font units
    double wordSpacing = 0.0;
    std::span<const FontGlyph> glyphs;  // by code

    // The right edge of the character's glyph; nothing when the font has none.
    [[nodiscard]] std::optional<double> glyphRight(char32_t code) const;
};

// LibreCAD's standard font (drawing/text_extents_font_table.cpp).
[[nodiscard]] StrokeFont standardFont();

}  // namespace fennimar
