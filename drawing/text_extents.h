#pragma once
// How our host lays out a single-line text, for its extents and for the picture.
//
// The character-width model is the font LibreCAD draws a drawing's texts with, its standard
// stroke font (drawing/text_extents_font.h), so that what our host lays out by these extents
// (the sag table's columns) keeps its room where the drawing is opened:
//   - The string is drawn as the font draws it: "%%d", "%%p" and "%%c" (any case) show as the
//     degree, plus-minus and diameter signs; every other character, "%" included, as it stands.
//   - A character advances by its glyph's right edge and the letter spacing, a space by the word
//     spacing, all scaled by height / cap height (the cap height of the font is the text's
//     height). A character without a glyph is drawn, and advances, as U+FFFD.
//   - A text's width runs from its left end to the right edge of its last glyph (the letter
//     spacing after the last glyph is not part of it); a trailing space counts whole.
//   - The box of a text is its width wide and spans from the baseline up to the height:
//     there are no descenders.
//   - The horizontal mode places the box along the baseline: left, the box starts at the
//     anchor; center and middle, it is centred on the anchor; right, it ends at the anchor.
//     Aligned and fit texts fill the line from the position to the alignment point, whatever
//     their string (the height stays the text's own).
//   - The vertical mode places it across: baseline and bottom, the box rises from the anchor;
//     middle, it is centred on the anchor; top, it hangs below the anchor.
//   - The anchor is the position for a left, baseline text and the alignment point for every
//     other combination of modes.
//   - The box is then turned about the anchor by the rotation (radians, counter-clockwise).
//     An aligned or fit text runs along the line from its position to its alignment point
//     instead (its rotation when the two points coincide).
// The extents are the axis-aligned box of the turned box, at the anchor's elevation. So a text
// rotated by pi/2 has an x-extent of its height.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/geometry_primitives.h"
#include "host/acdb.h"

namespace fennimar {

// A text as the font draws it, at a height.
struct ShownText {
    std::string characters;      // UTF-8, with the sign codes turned into their signs
    std::vector<double> starts;  // where each character (code point) starts, from the left end
    double width = 0.0;
};

[[nodiscard]] ShownText shownText(std::string_view text, double height);
[[nodiscard]] double textWidth(std::string_view text, double height);

struct TextLayoutInput {
    std::string_view text;
    double height = 0.0;
    AcGePoint3d position;
    AcGePoint3d alignmentPoint;
    double rotation = 0.0;
    AcDb::TextHorzMode horizontalMode = AcDb::kTextLeft;
    AcDb::TextVertMode verticalMode = AcDb::kTextBase;
    double widthFactor = 1.0;  // stretches the width along the baseline
};

// A text's box: in the text's own frame (x along the baseline, y up) relative to the anchor,
// and turned into the drawing.
struct TextBox {
    AcGePoint3d anchor;
    double rotation = 0.0;
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;  // the baseline
    double top = 0.0;

    // A point given in the text's own frame, in the drawing.
    [[nodiscard]] AcGePoint3d toDrawing(double alongBaseline, double up) const;
    // The left end of the baseline: where a font starts drawing the first character.
    [[nodiscard]] AcGePoint3d baselineStart() const { return toDrawing(left, bottom); }
    // Bottom left, bottom right, top right, top left.
    [[nodiscard]] std::array<AcGePoint3d, 4> corners() const;
    [[nodiscard]] AcDbExtents extents() const;
};

[[nodiscard]] TextLayoutInput layoutInputOf(const AcDbText& text);
[[nodiscard]] TextBox layOutText(const TextLayoutInput& input);
[[nodiscard]] TextBox layOutText(const AcDbText& text);
// The same, for a text whose width (before the width factor) is known.
[[nodiscard]] TextBox layOutText(const TextLayoutInput& input, double width);

// The text as a face draws it: its characters where the font puts them along its box (stretched
// with the box of an aligned, fit or widened text).
[[nodiscard]] PrimitiveText textPrimitive(const TextLayoutInput& input);

}  // namespace fennimar
