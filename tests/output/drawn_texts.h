#pragma once
// The texts of a test drawing as the module drew them, in the order they were created.

#include <string>
#include <vector>

#include "drawing/drawing_database.h"

namespace fennimar::testing {

struct DrawnText {
    std::string text;
    AcGePoint3d position;
    AcGePoint3d alignmentPoint;
    AcDb::TextHorzMode horizontalMode = AcDb::kTextLeft;
    AcDb::TextVertMode verticalMode = AcDb::kTextBase;
    double rotation = 0.0;
    double height = 0.0;
    AcDbObjectId style;
    AcDbObjectId owner;
    double width = 0.0;  // of its extents along x
};

inline std::vector<DrawnText> drawnTexts(const DrawingDatabase& drawing) {
    std::vector<DrawnText> texts;
    for (const AcDbObjectId id : drawing.objectsInCreationOrder()) {
        const auto* text = drawing.peekAs<AcDbText>(id);
        if (text == nullptr || text->isErased()) {
            continue;
        }
        AcDbExtents extents;
        text->getGeomExtents(extents);
        texts.push_back({text->textStringConst(), text->position(), text->alignmentPoint(),
                         text->horizontalMode(), text->verticalMode(), text->rotation(),
                         text->height(), text->textStyle(), text->ownerId(),
                         extents.maxPoint().x - extents.minPoint().x});
    }
    return texts;
}

}  // namespace fennimar::testing
