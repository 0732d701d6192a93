// The drawing database's free functions of the host contract, on the current context's working
// drawing. With no context current they refuse (eNoDatabase, RTERROR, nullptr).

#include "drawing/drawing_database.h"
#include "host/acdb.h"
#include "host/adscodes.h"
#include "runtime/host_context.h"

namespace {

// Asked anew on each call, so a change of the current context takes effect at once.
fennimar::DrawingDatabase* workingDrawing() {
    fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    return context == nullptr ? nullptr : &context->drawing();
}

// Leaves {0, 0}, so that a caller who overlooks a failure does not go on with the name of an
// earlier entity.
void clearName(ads_name name) {
    if (name != nullptr) {
        name[0] = 0;
        name[1] = 0;
    }
}

}  // namespace

// A member of the contract's class, though it needs nothing of the object.
AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const {  // NOLINT
    return workingDrawing();
}

AcDbHostApplicationServices* acdbHostApplicationServices() {
    fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    return context == nullptr ? nullptr : &context->applicationServices();
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
    // Cleared before anything can fail, so the caller never keeps an old pointer after an error.
    object = nullptr;
    fennimar::DrawingDatabase* const drawing = workingDrawing();
    if (drawing == nullptr) {
        return Acad::eNoDatabase;
    }
    return drawing->open(object, id, mode, openErased);
}

// Opens the object through acdbOpenAcDbObject, then narrows it to an entity. The caller gets a
// non-null entity exactly when the status is eOk.
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
    entity = nullptr;
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus status = acdbOpenAcDbObject(object, id, mode, openErased);
    if (status != Acad::eOk) {
        return status;
    }
    entity = dynamic_cast<AcDbEntity*>(object);
    if (entity == nullptr) {
        // The open itself succeeded, and the caller, who is given nullptr, would have no way to
        // close the object.
        object->close();
        return Acad::eWrongObjectType;
    }
    return Acad::eOk;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
    id = AcDbObjectId::kNull;
    const fennimar::DrawingDatabase* const drawing = workingDrawing();
    if (drawing == nullptr) {
        return Acad::eNoDatabase;
    }
    if (name == nullptr) {
        return Acad::eInvalidInput;
    }
    id = drawing->idFromEntityName(name);
    // A name that resolves to nothing gives the null id, reported in the same way as a null name.
    return id.isNull() ? Acad::eInvalidInput : Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id) {
    const fennimar::DrawingDatabase* const drawing = workingDrawing();
    // Tested before the drawing, so a null name gives eInvalidInput even with no context current.
    if (name == nullptr) {
        return Acad::eInvalidInput;
    }
    // From here on every failure leaves the name cleared; the drawing is checked only afterwards.
    clearName(name);
    if (drawing == nullptr) {
        return Acad::eNoDatabase;
    }
    if (id.isNull()) {
        return Acad::eNullObjectId;
    }
    return drawing->entityName(id, name) ? Acad::eOk : Acad::eInvalidInput;
}

int acdbEntLast(ads_name result) {
    const fennimar::DrawingDatabase* const drawing = workingDrawing();
    if (result == nullptr) {
        return RTERROR;
    }
    clearName(result);
    if (drawing == nullptr) {
        return RTERROR;
    }
    const AcDbObjectId last = drawing->lastEntity();
    // A null id stops here without asking for a name, and result stays {0, 0}.
    return !last.isNull() && drawing->entityName(last, result) ? RTNORM : RTERROR;
}

int acdbHandEnt(const char* handle, ads_name result) {
    const fennimar::DrawingDatabase* const drawing = workingDrawing();
    if (result == nullptr) {
        return RTERROR;
    }
    clearName(result);
    if (drawing == nullptr || handle == nullptr) {
        return RTERROR;
    }
    const AcDbHandle parsed(handle);
    // Text that parses to the null handle is refused before any search of the drawing.
    if (parsed.isNull()) {
        return RTERROR;
    }
    const AcDbObjectId id = drawing->findByHandle(parsed);
    return !id.isNull() && drawing->entityName(id, result) ? RTNORM : RTERROR;
}

int acdbEntUpd(const ads_name entity) {
    fennimar::HostContext* const context = fennimar::currentHostContextIfAny();
    if (context == nullptr || entity == nullptr) {
        return RTERROR;
    }
    // The name is resolved first, so no update is recorded for an entity the drawing does not
    // know.
    const AcDbObjectId id = context->drawing().idFromEntityName(entity);
    if (id.isNull()) {
        return RTERROR;
    }
    // Our host has no screen to redraw; the update is recorded for whoever shows the drawing.
    context->recordEntityUpdate(id);
    return RTNORM;
}
