/*
 * Takes over the type name and tags of content the host does not model, and replaces the tags only
 * while the object or entity is enabled for writing; a refused call leaves the old tags in place.
 */
#include "drawing/foreign_content.h"

#include <utility>

namespace fennimar {

ForeignObject::ForeignObject(std::string typeName, RawTags tags)
    : typeName_(std::move(typeName)), tags_(std::move(tags)) {}

Acad::ErrorStatus ForeignObject::setTags(RawTags tags) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    tags_ = std::move(tags);
    return Acad::eOk;
}

ForeignEntity::ForeignEntity(std::string typeName, RawTags tags)
    : typeName_(std::move(typeName)), tags_(std::move(tags)) {}

Acad::ErrorStatus ForeignEntity::setTags(RawTags tags) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    tags_ = std::move(tags);
    return Acad::eOk;
}

}  // namespace fennimar
