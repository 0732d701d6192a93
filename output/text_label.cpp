/*
 * Turns a string, a place and a look into a text entity in the drawing and measures its width.
 * addTextLabel and placeText both pass through placeTextLabel, which builds the entity, applies
 * the look, appends it and then reads its extents. An empty result from there means the text was
 * not added.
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
    return placeTextLabel(text, position, alignmentPoint, horizontalMode, verticalMode, rotation)
        .value_or(0.0);
}

std::optional<double> placeTextLabel(std::string_view text, const AcGePoint2d& position,
                                     const AcGePoint2d& alignmentPoint,
                                     AcDb::TextHorzMode horizontalMode,
                                     AcDb::TextVertMode verticalMode, double rotation,
                                     const EntityLook& look) {
    const std::string content(text);
    const AcGePoint3d placed(position.x, position.y, 0.0);
    const AcGePoint3d aligned(alignmentPoint.x, alignmentPoint.y, 0.0);

    AcDbObjectPointer<AcDbText> label;
    {
        auto* made = new AcDbText(placed, content.c_str(), AcDbObjectId::kNull, 0.0, 0.0);
        // The pointer owns the text from here, so the early returns below need no delete of their
        // own.
        label.acquire(made);
    }
    label->setHorizontalMode(horizontalMode);
    label->setVerticalMode(verticalMode);
    label->setPosition(placed);
    label->setAlignmentPoint(aligned);
    label->setTextString(content.c_str());
    label->setHeight(kLabelHeight);
    label->setRotation(rotation);
    if (applyLook(*label.object(), look) != Acad::eOk) {
        return std::nullopt;
    }

    AcDbObjectId labelId;
    if (appendToSpace(textSpaceName(), *label.object(), labelId) != Acad::eOk) {
        return std::nullopt;  // closing the pointer deletes the text, which is not resident
    }
    AcDbExtents extents;
    // The text already stands in the drawing, so unreadable extents give a width of 0.0 and not an
    // empty result, which drawSagTable would take as a refusal.
    if (label->getGeomExtents(extents) != Acad::eOk) {
        return 0.0;
    }
    // Extents from x = 2.0 to 2.45 give 0.45; for a rotated text this is its reach along x.
    return std::fabs(extents.maxPoint().x - extents.minPoint().x);
}

std::optional<double> placeText(const PlacedText& text, const EntityLook& look) {
    return placeTextLabel(text.text, text.position, text.position, text.horizontalMode,
                          text.verticalMode, text.rotation, look);
}

}  // namespace fennimar
