/*
 * Chooses the block a new entity goes to and appends it there. The choice rests on the drawing's
 * most recently created entity, which is looked up afresh on each call, so it can change as
 * entities are added. Opened objects are held by pointers in short scopes, which close them before
 * the next step needs the drawing.
 */
#include "output/entity_space.h"

#include "host/adscodes.h"
#include "host/dbobjptr.h"

namespace fennimar {

AcDbDatabase* workingDatabase() {
    AcDbHostApplicationServices* const services = acdbHostApplicationServices();
    return services == nullptr ? nullptr : services->workingDatabase();
}

namespace {

// The id of the most recently created entity; the null id when there is none.
AcDbObjectId lastEntityId() {
    ads_name name = {0, 0};
    AcDbObjectId id;
    // On failure the id stays null: lastEntityInModelSpace then fails to open it, and
    // drawingHasLastEntity tests for it directly.
    if (acdbEntLast(name) == RTNORM) {
        acdbGetObjectId(id, name);
    }
    return id;
}

AcDbObjectId modelSpaceId() {
    AcDbDatabase* const database = workingDatabase();
    if (database == nullptr) {
        return AcDbObjectId::kNull;
    }
    AcDbBlockTable* openedTable = nullptr;
    // The status is not needed here, since a refused open leaves the pointer null and the test
    // below catches that.
    database->getBlockTable(openedTable, AcDb::kForRead);
    AcDbBlockTablePointer table;
    table.acquire(openedTable);
    if (!table) {
        return AcDbObjectId::kNull;
    }
    AcDbObjectId recordId;
    table->getAt(ACDB_MODEL_SPACE, recordId);
    return recordId;
}

}  // namespace

bool lastEntityInModelSpace() {
    AcDbObjectId ownerId;
    {
        // The inner scope closes the entity before the block table is opened; its owner's id is
        // all that is used afterwards.
        const AcDbEntityPointer entity(lastEntityId(), AcDb::kForRead);
        if (!entity) {
            return true;
        }
        ownerId = entity->ownerId();
    }
    // Model space that cannot be looked up counts as model space, as an entity that cannot be
    // opened does: a refused lookup must not send the cable elsewhere.
    const AcDbObjectId modelSpace = modelSpaceId();
    return modelSpace.isNull() || ownerId == modelSpace;
}

bool drawingHasLastEntity() {
    return !lastEntityId().isNull();
}

const char* cableSpaceName() {
    return lastEntityInModelSpace() ? ACDB_MODEL_SPACE : ACDB_PAPER_SPACE;
}

// Asks whether a last entity exists, not where it lies. After an entity in paper space, a cable
// goes to paper space but a label to model space.
const char* textSpaceName() {
    return drawingHasLastEntity() ? ACDB_MODEL_SPACE : ACDB_PAPER_SPACE;
}

Acad::ErrorStatus appendToSpace(const char* spaceName, AcDbEntity& entity, AcDbObjectId& entityId) {
    AcDbDatabase* const database = workingDatabase();
    if (database == nullptr) {
        return Acad::eNoDatabase;
    }
    AcDbBlockTableRecordPointer record;
    {
        AcDbBlockTable* openedTable = nullptr;
        const Acad::ErrorStatus tableStatus = database->getBlockTable(openedTable, AcDb::kForRead);
        AcDbBlockTablePointer table;
        table.acquire(openedTable);
        if (!table) {
            // Keeps eOk from reaching the caller when nothing was appended.
            return tableStatus == Acad::eOk ? Acad::eNullObjectPointer : tableStatus;
        }
        AcDbBlockTableRecord* openedRecord = nullptr;
        const Acad::ErrorStatus recordStatus =
            table->getAt(spaceName, openedRecord, AcDb::kForWrite);
        // The record is held outside this block, so it stays open for the append while the table
        // is closed at the end of the block.
        record.acquire(openedRecord);
        if (!record) {
            return recordStatus == Acad::eOk ? Acad::eNullObjectPointer : recordStatus;
        }
    }
    return record->appendAcDbEntity(entityId, &entity);
}

}  // namespace fennimar
