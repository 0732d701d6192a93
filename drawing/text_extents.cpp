/*
 * Turns a text string and its placement into a box and the start of each shown character, measured
 * by the stroke font's glyph edges. One walk over the string serves both shownText and textWidth,
 * so the two agree on how a string advances. layOutText then places the box in the text's own
 * frame relative to an anchor, and TextBox turns that frame into drawing coordinates.
 * textPrimitive runs the whole path: measure, lay out, and stretch the starts to the length of the
 * box.
 */
#include "drawing/text_extents.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "drawing/text_extents_font.h"
#include "drawing/utf8.h"

namespace fennimar {
namespace {

// The sign a "%%x" code of a text shows, or nothing for any other letter.
char32_t signOfCode(char letter) {
    // The cast keeps bytes from 0x80 up from reaching tolower as negative values, for which it is
    // undefined.
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'd':
            return 0x00B0;  // degree
        case 'p':
            return 0x00B1;  // plus-minus
        case 'c':
            return 0x2300;  // diameter
        default:
            return 0;
    }
}

// Walks a text as the font draws it: visit(code, start) for each character shown, the start in
// font units from the text's left end; gives the text's width in font units.
template <class Visit>
double walkText(std::string_view text, Visit&& visit) {
    const StrokeFont font = standardFont();
    const double replacementRight = font.glyphRight(kReplacementCharacter).value_or(0.0);
    double pen = 0.0;
    bool endsInGlyph = false;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        // The bound keeps text[i + 2] inside the text. "%%d5" gives the degree sign and then "5";
        // a trailing "%%" or an unknown letter falls to the other branch, which shows each percent
        // sign.
        if (text.substr(i, 2) == "%%" && i + 2 < text.size() && signOfCode(text[i + 2]) != 0) {
            code = signOfCode(text[i + 2]);
            i += 3;
        } else {
            // Moves i on by at least one byte even on malformed input, so the loop ends.
            code = decodeUtf8(text, i);
        }
        visit(code, pen);
        if (code == U' ') {
            pen += font.wordSpacing;
            endsInGlyph = false;
        } else {
            pen += font.glyphRight(code).value_or(replacementRight) + font.letterSpacing;
            endsInGlyph = true;
        }
    }
    // With glyph edges of 6 and 6 and a letter spacing of 3, the pen ends at 18 and the width is
    // 15. After a space nothing is taken off, and an empty text is 0 wide.
    return endsInGlyph ? pen - font.letterSpacing : pen;
}

}  // namespace

ShownText shownText(std::string_view text, double height) {
    const double scale = height / kFontCapHeight;
    ShownText shown;
    // Each character uses up at least one byte, so the byte count is an upper bound.
    shown.starts.reserve(text.size());
    shown.width = walkText(text,
                           [&](char32_t code, double start) {
                               appendUtf8(shown.characters, code);
                               shown.starts.push_back(start * scale);
                           }) *
                  scale;
    return shown;
}

double textWidth(std::string_view text, double height) {
    return walkText(text, [](char32_t /*code*/, double /*start*/) {}) * height / kFontCapHeight;
}

AcGePoint3d TextBox::toDrawing(double alongBaseline, double up) const {
    const double cosine = std::cos(rotation);
    const double sine = std::sin(rotation);
    // At a rotation of pi/2, the point 2 along and 1 up lands at the anchor plus (-1, 2).
    return {anchor.x + alongBaseline * cosine - up * sine,
            anchor.y + alongBaseline * sine + up * cosine, anchor.z};
}

std::array<AcGePoint3d, 4> TextBox::corners() const {
    return {toDrawing(left, bottom), toDrawing(right, bottom), toDrawing(right, top),
            toDrawing(left, top)};
}

AcDbExtents TextBox::extents() const {
    const std::array<AcGePoint3d, 4> points = corners();
    // Starting from a corner rather than from zero keeps the origin out of the box. Only x and y
    // are compared, since all corners share the anchor's z.
    AcGePoint3d low = points[0];
    AcGePoint3d high = points[0];
    for (const AcGePoint3d& point : points) {
        low.x = std::min(low.x, point.x);
        low.y = std::min(low.y, point.y);
        high.x = std::max(high.x, point.x);
        high.y = std::max(high.y, point.y);
    }
    return {low, high};
}

TextBox layOutText(const TextLayoutInput& input) {
    return layOutText(input, textWidth(input.text, input.height));
}

TextBox layOutText(const TextLayoutInput& input, double width) {
    TextBox box;
    const bool fillsLine =
        input.horizontalMode == AcDb::kTextAlign || input.horizontalMode == AcDb::kTextFit;
    const bool leftOnBaseline =
        input.horizontalMode == AcDb::kTextLeft && input.verticalMode == AcDb::kTextBase;
    box.rotation = input.rotation;
    // Here the measured width, the width factor and the vertical mode play no part. A line from
    // (0, 0) to (3, 4) gives a box 5 long, turned by atan2(4, 3).
    if (fillsLine) {
        const double dx = input.alignmentPoint.x - input.position.x;
        const double dy = input.alignmentPoint.y - input.position.y;
        box.anchor = input.position;
        box.right = std::hypot(dx, dy);
        if (box.right > 0.0) {
            box.rotation = std::atan2(dy, dx);
        }
        box.top = input.height;
        return box;
    }
    box.anchor = leftOnBaseline ? input.position : input.alignmentPoint;

    // A width of 10 with a factor of 0.8 becomes 8, so a centred box runs from -4 to 4.
    width *= input.widthFactor;
    switch (input.horizontalMode) {
        case AcDb::kTextCenter:
        case AcDb::kTextMid:
            box.left = -width / 2.0;
            break;
        case AcDb::kTextRight:
            box.left = -width;
            break;
        default:
            box.left = 0.0;
            break;
    }
    box.right = box.left + width;

    switch (input.verticalMode) {
        case AcDb::kTextVertMid:
            box.bottom = -input.height / 2.0;
            break;
        case AcDb::kTextTop:
            box.bottom = -input.height;
            break;
        default:
            box.bottom = 0.0;
            break;
    }
    box.top = box.bottom + input.height;
    return box;
}

// The width factor is left at its default of 1. The input holds a view of the string, so it must
// not outlive that string.
TextLayoutInput layoutInputOf(const AcDbText& text) {
    return {text.textStringConst(), text.height(),   text.position(),
            text.alignmentPoint(),  text.rotation(), text.horizontalMode(),
            text.verticalMode()};
}

TextBox layOutText(const AcDbText& text) {
    return layOutText(layoutInputOf(text));
}

PrimitiveText textPrimitive(const TextLayoutInput& input) {
    ShownText shown = shownText(input.text, input.height);
    const TextBox box = layOutText(input, shown.width);
    const double length = box.right - box.left;
    // An empty text has no width to divide by. A text 8 wide on a line of 12 is stretched by 1.5,
    // which moves a start of 4 to 6.
    const double stretch = shown.width > 0.0 ? length / shown.width : 1.0;
    std::transform(shown.starts.begin(), shown.starts.end(), shown.starts.begin(),
                   [stretch](double start) { return start * stretch; });
    const AcGePoint3d start = box.baselineStart();
    return {std::move(shown.characters), std::move(shown.starts),
            start.convert2d(),           box.rotation,
            box.top - box.bottom,        length};
}

}  // namespace fennimar
