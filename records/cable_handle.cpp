/*
 * Handle text is first resolved to an object id, without opening anything; each lookup then opens
 * that id in its own way. One accepts erased entities and reports their state, the other takes
 * only what opens normally.
 */
#include "records/cable_handle.h"

#include <string>

#include "host/dbobjptr.h"

namespace fennimar {

namespace {

// The id the handle text names in the working drawing, without creating one.
std::optional<AcDbObjectId> idOfHandle(std::string_view handleText) {
    // The view need not end in a null character, so the text is copied into a string that lives
    // until the handle is built.
    const AcDbHandle handle(std::string(handleText).c_str());
    if (handle.isNull()) {
        return std::nullopt;
    }
    AcDbHostApplicationServices* const services = acdbHostApplicationServices();
    AcDbDatabase* const database = services == nullptr ? nullptr : services->workingDatabase();
    if (database == nullptr) {
        return std::nullopt;
    }
    AcDbObjectId id;
    if (database->getAcDbObjectId(id, false, handle, 0) != Acad::eOk || id.isNull()) {
        return std::nullopt;
    }
    return id;
}

}  // namespace

bool namesErasedEntity(std::string_view handleText) {
    const std::optional<AcDbObjectId> id = idOfHandle(handleText);
    if (!id) {
        return false;
    }
    AcDbEntity* entity = nullptr;
    // The last argument lets an erased entity open; without it the open would fail and the answer
    // would be false.
    if (acdbOpenObject(entity, *id, AcDb::kForRead, true) != Acad::eOk || entity == nullptr) {
        return false;
    }
    const bool erased = entity->isErased();
    entity->close();
    return erased;
}

std::optional<AcDbObjectId> findCableByHandle(std::string_view handleText, ReadRefusals* refusals) {
    const std::optional<AcDbObjectId> id = idOfHandle(handleText);
    if (!id) {
        return std::nullopt;
    }
    // The smart pointer closes the entity when it leaves scope, on both returns.
    const AcDbEntityPointer entity(*id, AcDb::kForRead);
    if (!entity) {
        noteRefusal(refusals, entity.openStatus());
        return std::nullopt;
    }
    return *id;
}

}  // namespace fennimar
