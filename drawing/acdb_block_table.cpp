/*
 * Block names are resolved to object ids through recordsByName_, whose keys are folded by
 * blockNameKey, and work on the objects themselves is passed to the owning DrawingDatabase. The
 * database fills that map and each record's entities_ when it places an object, so the methods
 * here only read them.
 */
#include "drawing/block_names.h"
#include "drawing/drawing_database.h"
#include "host/acdb.h"

AcDbBlockTableRecord::AcDbBlockTableRecord() = default;

AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

Acad::ErrorStatus AcDbBlockTableRecord::getName(std::string& name) const {
    name = name_;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& entityId,
                                                         AcDbEntity* entity) {
    // The id stays null on a refusal, and the entity then still belongs to the caller. On success
    // the database owns it and leaves it open for write, so the caller must close it.
    entityId.setNull();
    fennimar::DrawingDatabase* database = fennimar::DrawingDatabase::of(*this);
    if (database == nullptr) {
        return Acad::eNotInDatabase;
    }
    return database->appendEntity(*this, entityId, entity);
}

const std::vector<AcDbObjectId>& AcDbBlockTableRecord::entityIds() const {
    return entities_;
}

AcDbBlockTable::AcDbBlockTable() = default;

AcDbBlockTable::~AcDbBlockTable() = default;

Acad::ErrorStatus AcDbBlockTable::getAt(const char* recordName, AcDbBlockTableRecord*& record,
                                        AcDb::OpenMode mode, bool openErased) const {
    return fennimar::DrawingDatabase::openRecordOf(*this, recordName, record, mode, openErased);
}

// An erased record is found only with getErased.
Acad::ErrorStatus AcDbBlockTable::getAt(const char* recordName, AcDbObjectId& recordId,
                                        bool getErased) const {
    recordId.setNull();
    if (recordName == nullptr) {
        return Acad::eInvalidInput;
    }
    const auto found = recordsByName_.find(fennimar::blockNameKey(recordName));
    if (found == recordsByName_.end()) {
        return Acad::eKeyNotFound;
    }
    if (!getErased) {
        const fennimar::DrawingDatabase* database = fennimar::DrawingDatabase::of(*this);
        // Erasing a record leaves its name in the map, so the object's own flag has to be asked.
        // peek reads it without opening it, which works even while someone has the record open for
        // write.
        const AcDbObject* object = database == nullptr ? nullptr : database->peek(found->second);
        if (object != nullptr && object->isErased()) {
            return Acad::eKeyNotFound;
        }
    }
    recordId = found->second;
    return Acad::eOk;
}

bool AcDbBlockTable::has(const char* recordName) const {
    // A null name, an unknown name and an erased record all count as absent.
    AcDbObjectId id;
    return getAt(recordName, id, false) == Acad::eOk;
}
