/*
 * Colour and layer are held per entity and change only while isWriteEnabled holds; the block of an
 * entity is simply its owner.
 */
#include "host/acdb.h"

AcDbObjectId AcDbEntity::blockId() const {
    return ownerId();
}

Adesk::UInt16 AcDbEntity::colorIndex() const {
    return colorIndex_;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 color, bool /*doSubents*/) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    // The type is unsigned, so 0 up to and including kColorByLayer passes with this one test.
    if (color > AcDb::kColorByLayer) {
        return Acad::eInvalidInput;
    }
    colorIndex_ = color;
    return Acad::eOk;
}

const char* AcDbEntity::layer() const {
    return layer_.c_str();
}

Acad::ErrorStatus AcDbEntity::setLayer(const char* layerName) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    if (layerName == nullptr || *layerName == '\0') {
        return Acad::eInvalidInput;
    }
    // The name is stored without looking it up in the layer table.
    layer_ = layerName;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents& /*extents*/) const {
    // The base class knows no shape; entities with geometry supply their own box.
    return Acad::eNotImplementedYet;
}
