#include "drawing/text_extents.h"

#include <algorithm>
#include <cmath>

namespace fennimar {

std::size_t characterCount(std::string_view text) {
    // Continuation bytes of UTF-8 are 10xxxxxx; every other byte starts a code point.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    }));
}

double textAdvance(std::string_view text, double height) {
    return static_cast<double>(characterCount(text)) * kCharacterAdvance * height;
}

AcGePoint3d TextBox::toDrawing(double alongBaseline, double up) const {
    const double cosine = std::cos(rotation);
    const double sine = std::sin(rotation);
    return {anchor.x + alongBaseline * cosine - up * sine,
            anchor.y + alongBaseline * sine + up * cosine, anchor.z};
}

std::array<AcGePoint3d, 4> TextBox::corners() const {
    return {toDrawing(left, bottom), toDrawing(right, bottom), toDrawing(right, top),
            toDrawing(left, top)};
}

AcDbExtents TextBox::extents() const {
    const std::array<AcGePoint3d, 4> points = corners();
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
    TextBox box;
    const bool fillsLine =
        input.horizontalMode == AcDb::kTextAlign || input.horizontalMode == AcDb::kTextFit;
    const bool leftOnBaseline =
        input.horizontalMode == AcDb::kTextLeft && input.verticalMode == AcDb::kTextBase;
    box.rotation = input.rotation;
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

    const double advance = textAdvance(input.text, input.height);
    switch (input.horizontalMode) {
        case AcDb::kTextCenter:
        case AcDb::kTextMid:
            box.left = -advance / 2.0;
            break;
        case AcDb::kTextRight:
            box.left = -advance;
            break;
        default:
            box.left = 0.0;
            break;
    }
    box.right = box.left + advance;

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

TextBox layOutText(const AcDbText& text) {
    return layOutText(TextLayoutInput{text.textStringConst(), text.height(), text.position(),
                                      text.alignmentPoint(), text.rotation(), text.horizontalMode(),
                                      text.verticalMode()});
}

}  // namespace fennimar
