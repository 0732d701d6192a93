#pragma once
// The texts of a test drawing as the module drew them, in the order they were created.

#include <algorithm>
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

// Only the strings of the texts, in the same order.
inline std::vector<std::string> drawnStrings(const DrawingDatabase& drawing) {
    const std::vector<DrawnText> texts = drawnTexts(drawing);
    std::vector<std::string> strings(texts.size());
    std::transform(texts.begin(), texts.end(), strings.begin(),
                   [](const DrawnText& text) { return text.text; });
    return strings;
}

}  // namespace fennimar::testing
