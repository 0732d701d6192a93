#pragma once
// A single-line text of height 0.1 drawing units: the piece the sag table and the pole-load
// labels are built from.

#include <optional>
#include <string>
#include <string_view>

#include "host/acadstrc.h"
#include "host/acdb.h"
#include "host/acdb_ids.h"
#include "host/acge.h"
#include "output/entity_look.h"

namespace fennimar {

inline constexpr double kLabelHeight = 0.1;

// Appends the text at the position (z = 0) with the alignment point, modes and rotation
// (radians, counter-clockwise from x) given. It goes to model space when the drawing has a last
// entity, to paper space when it has none. Returns the width along x of the new text's extents;
// 0.0 when the host refuses to append it.
double addTextLabel(std::string_view text, const AcGePoint2d& position,
                    const AcGePoint2d& alignmentPoint, AcDb::TextHorzMode horizontalMode,
                    AcDb::TextVertMode verticalMode, double rotation);

// As addTextLabel, for callers that must know a refusal: the width, or nothing when the host
// refused to append the text (then nothing was added). The text takes the look given (by
// default layer 0, by layer).
[[nodiscard]] std::optional<double> placeTextLabel(std::string_view text,
                                                   const AcGePoint2d& position,
                                                   const AcGePoint2d& alignmentPoint,
                                                   AcDb::TextHorzMode horizontalMode,
                                                   AcDb::TextVertMode verticalMode, double rotation,
                                                   const EntityLook& look = {});

// A text to place: its string, its position (also its alignment point), modes and rotation.
struct PlacedText {
    std::string text;
    AcGePoint2d position;
    AcDb::TextHorzMode horizontalMode = AcDb::kTextLeft;
    AcDb::TextVertMode verticalMode = AcDb::kTextBase;
    double rotation = 0.0;
};

// placeTextLabel of a placed text.
[[nodiscard]] std::optional<double> placeText(const PlacedText& text, const EntityLook& look = {});
// The same, giving the new text's id instead of its width.
[[nodiscard]] std::optional<AcDbObjectId> placeTextEntity(const PlacedText& text,
                                                          const EntityLook& look = {});

// The extents of a placed text as the host lays it out (a text of kLabelHeight, made and
// measured, never added to the drawing); nothing when the host cannot measure it.
[[nodiscard]] std::optional<AcDbExtents> placedTextExtents(const PlacedText& text);

}  // namespace fennimar
