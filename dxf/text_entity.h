#pragma once
// TEXT, the single-line text of the tables and labels: read from its tags into the values our
// drawing's AcDbText holds, and written from them.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "drawing/drawing_database.h"
#include "dxf/dxf_entity.h"
#include "dxf/dxf_object.h"

namespace fennimar::dxf {

// A drawing file keeps angles in degrees, the database in radians. Degrees of at most 12
// significant digits (15, 90, 270, 12.5) come back from their radians exactly as they were.
double degreesFromRadians(double radians);
double radiansFromDegrees(double degrees);

struct TextValues {
    EntityValues entity;
    Point3 position{};
    Point3 alignment{};
    std::string text;
    std::string styleName;  // empty: no style named (the drawing's standard style)
    double height = 0.0;
    double rotation = 0.0;  // radians, as the database holds it
    int horizontalMode = 0;
    int verticalMode = 0;
    bool operator==(const TextValues&) const = default;
};

ParseOutcome parseText(std::span<const DxfTag> tags, ParseContext& context,
                       ParsedRecord<TextValues>& parsed);
void writeText(DxfTagWriter& writer, const WriteHead& head, bool paperSpace,
               const TextValues& values);

// `style`: the text style the values name (null for none).
[[nodiscard]] std::unique_ptr<AcDbText> newText(const TextValues& values, AcDbObjectId style);
// `styleName`: the name of the text's style (empty for none).
[[nodiscard]] TextValues textValuesOf(const AcDbText& text, std::string_view styleName);

}  // namespace fennimar::dxf
