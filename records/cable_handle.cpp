/*
 * Turns handle text into an object id by parsing it, looking it up in the working database and
 * then opening the object, where a failure at any step gives nothing.
 */
#include "records/cable_handle.h"

#include <string>

#include "host/dbobjptr.h"

namespace fennimar {

std::optional<AcDbObjectId> findCableByHandle(std::string_view handleText, ReadRefusals* refusals) {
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
    // The false argument asks for a lookup only, so an unknown handle does not create an object.
    if (database->getAcDbObjectId(id, false, handle, 0) != Acad::eOk || id.isNull()) {
        return std::nullopt;
    }
    // The id alone does not show what kind of object it names; this open proves that it is an
    // entity.
    const AcDbEntityPointer entity(id, AcDb::kForRead);
    if (!entity) {
        noteRefusal(refusals, entity.openStatus());
        return std::nullopt;
    }
    return id;
}

}  // namespace fennimar
