/*
 * Text keeps its placement, content, style and alignment modes as plain values, and the setters
 * refuse a bad value with a status and keep the former one. Nothing is derived when a value
 * changes; the extents are laid out afresh from the current values on request.
 */
#include <cmath>

#include "drawing/text_extents.h"
#include "host/acdb.h"

AcDbText::AcDbText() = default;

// A constructor has no status to return, so bad values are replaced rather than refused: null text
// becomes empty, a height of -1 or NaN becomes 0, and an infinite rotation becomes 0.
AcDbText::AcDbText(const AcGePoint3d& position, const char* text, AcDbObjectId style, double height,
                   double rotation)
    : position_(position),
      text_(text == nullptr ? "" : text),
      style_(style),
      height_(std::isfinite(height) && height >= 0.0 ? height : 0.0),
      rotation_(std::isfinite(rotation) ? rotation : 0.0) {}

AcGePoint3d AcDbText::position() const {
    return position_;
}

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& position) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    position_ = position;
    return Acad::eOk;
}

AcGePoint3d AcDbText::alignmentPoint() const {
    return alignment_;
}

Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& alignment) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    // Position and alignment point are stored independently; setting one does not move the other.
    alignment_ = alignment;
    return Acad::eOk;
}

const char* AcDbText::textStringConst() const {
    // The pointer refers to the text held here, so it must not be kept across setTextString or the
    // end of the object.
    return text_.c_str();
}

Acad::ErrorStatus AcDbText::setTextString(const char* text) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    // Null is refused here, unlike in the constructor, and the former text stays.
    if (text == nullptr) {
        return Acad::eInvalidInput;
    }
    text_ = text;
    return Acad::eOk;
}

AcDbObjectId AcDbText::textStyle() const {
    return style_;
}

double AcDbText::height() const {
    return height_;
}

Acad::ErrorStatus AcDbText::setHeight(double height) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    // NaN compares false with 0.0, so the sign test alone would let it through.
    if (!std::isfinite(height) || height < 0.0) {
        return Acad::eInvalidInput;
    }
    height_ = height;
    return Acad::eOk;
}

double AcDbText::rotation() const {
    return rotation_;
}

Acad::ErrorStatus AcDbText::setRotation(double rotation) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    if (!std::isfinite(rotation)) {
        return Acad::eInvalidInput;
    }
    rotation_ = rotation;
    return Acad::eOk;
}

AcDb::TextHorzMode AcDbText::horizontalMode() const {
    return horizontalMode_;
}

Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode mode) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    // An enum can hold a number outside its enumerators after a cast, so the range is checked as
    // integers.
    if (static_cast<int>(mode) < AcDb::kTextLeft || static_cast<int>(mode) > AcDb::kTextFit) {
        return Acad::eInvalidInput;
    }
    horizontalMode_ = mode;
    return Acad::eOk;
}

AcDb::TextVertMode AcDbText::verticalMode() const {
    return verticalMode_;
}

Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode mode) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    if (static_cast<int>(mode) < AcDb::kTextBase || static_cast<int>(mode) > AcDb::kTextTop) {
        return Acad::eInvalidInput;
    }
    verticalMode_ = mode;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const {
    // The layout reads this object's current values, so the box follows earlier setter calls
    // without any cached state.
    extents = fennimar::layOutText(*this).extents();
    return Acad::eOk;
}
