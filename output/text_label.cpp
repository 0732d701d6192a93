/*
 * Builds single-line texts, appends them to the drawing and measures them. Each text starts in
 * newLabel as an open object outside any database; the placing functions then hand it to
 * appendLabel, while placedTextExtents only measures it. A refused append comes back as an empty
 * optional, and the callers differ in what they keep of a success: a width, an id, or just a
 * number that hides the refusal.
 */
#include "output/text_label.h"

#include <cmath>
#include <string>

#include "host/dbobjptr.h"
#include "output/entity_space.h"

namespace fennimar {

double addTextLabel(std::string_view text, const AcGePoint2d& position,
                    const AcGePoint2d& alignmentPoint, AcDb::TextHorzMode horizontalMode,
                    AcDb::TextVertMode verticalMode, double rotation) {
    // Folds a refusal into 0.0, the value placeTextLabel also gives for a text that was appended
    // but could not be measured, so a caller of this function cannot tell the two apart.
    return placeTextLabel(text, position, alignmentPoint, horizontalMode, verticalMode, rotation)
        .value_or(0.0);
}

namespace {

// A new text of the label height, not yet in a database.
AcDbObjectPointer<AcDbText> newLabel(std::string_view text, const AcGePoint2d& position,
                                     const AcGePoint2d& alignmentPoint,
                                     AcDb::TextHorzMode horizontalMode,
                                     AcDb::TextVertMode verticalMode, double rotation) {
    // A string_view need not end in a null character, and the host's calls take C strings, hence
    // the copy.
    const std::string content(text);
    const AcGePoint3d placed(position.x, position.y, 0.0);
    const AcGePoint3d aligned(alignmentPoint.x, alignmentPoint.y, 0.0);
    AcDbObjectPointer<AcDbText> label;
    {
        auto* made = new AcDbText(placed, content.c_str(), AcDbObjectId::kNull, 0.0, 0.0);
        // From here the smart pointer owns the text, so every return path of the callers closes
        // it.
        label.acquire(made);
    }
    label->setHorizontalMode(horizontalMode);
    label->setVerticalMode(verticalMode);
    label->setPosition(placed);
    label->setAlignmentPoint(aligned);
    label->setTextString(content.c_str());
    label->setHeight(kLabelHeight);
    label->setRotation(rotation);
    return label;
}

// Appends the label with the look; its id, or nothing when the host refused (the label is then
// deleted when the pointer closes it, as it is not resident).
std::optional<AcDbObjectId> appendLabel(const AcDbObjectPointer<AcDbText>& label,
                                        const EntityLook& look) {
    AcDbObjectId labelId;
    // The look goes on before the append, and a failed look skips the append altogether, so a text
    // never enters the drawing with only part of its look.
    if (applyLook(*label.object(), look) != Acad::eOk ||
        appendToSpace(textSpaceName(), *label.object(), labelId) != Acad::eOk) {
        return std::nullopt;
    }
    return labelId;
}

}  // namespace

std::optional<double> placeTextLabel(std::string_view text, const AcGePoint2d& position,
                                     const AcGePoint2d& alignmentPoint,
                                     AcDb::TextHorzMode horizontalMode,
                                     AcDb::TextVertMode verticalMode, double rotation,
                                     const EntityLook& look) {
    AcDbObjectPointer<AcDbText> label =
        newLabel(text, position, alignmentPoint, horizontalMode, verticalMode, rotation);
    if (!appendLabel(label, look)) {
        return std::nullopt;
    }
    // The width is taken along x, not along the text: a label turned by 90 degrees gives roughly
    // its height, not its length.
    AcDbExtents extents;
    if (label->getGeomExtents(extents) != Acad::eOk) {
        // The text already stands in the drawing here, so a failed measurement is a width of 0.0
        // and not an empty result, which would mean nothing was added.
        return 0.0;
    }
    return std::fabs(extents.maxPoint().x - extents.minPoint().x);
}

std::optional<double> placeText(const PlacedText& text, const EntityLook& look) {
    return placeTextLabel(text.text, text.position, text.position, text.horizontalMode,
                          text.verticalMode, text.rotation, look);
}

}  // namespace fennimar

namespace fennimar {

std::optional<AcDbObjectId> placeTextEntity(const PlacedText& text, const EntityLook& look) {
    AcDbObjectPointer<AcDbText> label =
        newLabel(text.text, text.position, text.position, text.horizontalMode, text.verticalMode,
                 text.rotation);
    return appendLabel(label, look);
}

std::optional<AcDbExtents> placedTextExtents(const PlacedText& text) {
    // Built by the same newLabel as the texts that get drawn, so height, modes and rotation agree
    // with what placeText would add.
    const AcDbObjectPointer<AcDbText> label =
        newLabel(text.text, text.position, text.position, text.horizontalMode, text.verticalMode,
                 text.rotation);
    AcDbExtents extents;
    if (label->getGeomExtents(extents) != Acad::eOk) {
        return std::nullopt;
    }
    return extents;
}

}  // namespace fennimar
