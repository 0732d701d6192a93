/*
 * Erases drawing entities by id with one open for write at a time: the smart pointer closes each
 * at the end of its loop pass, also on an early return.
 */
#include "output/entity_erasure.h"

#include "host/dbobjptr.h"

namespace fennimar {

Acad::ErrorStatus eraseEntities(std::span<const AcDbObjectId> entities) {
    for (const AcDbObjectId id : entities) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite);
        if (entity.openStatus() != Acad::eOk) {
            return entity.openStatus();
        }
        if (const Acad::ErrorStatus erased = entity->erase(); erased != Acad::eOk) {
            return erased;
        }
    }
    return Acad::eOk;
}

}  // namespace fennimar
