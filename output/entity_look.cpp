/*
 * Prepares the layer and colour of new entities. The layer table is opened for read, searched, and
 * upgraded to write when the name is missing, so an existing layer needs no write access.
 */
#include "output/entity_look.h"

#include "host/dbobjptr.h"
#include "output/entity_space.h"

namespace fennimar {

Acad::ErrorStatus makeLayer(const char* name, Adesk::UInt16 colorIndex) {
    AcDbDatabase* const database = workingDatabase();
    if (database == nullptr) {
        return Acad::eNoDatabase;
    }
    AcDbLayerTable* opened = nullptr;
    const Acad::ErrorStatus status = database->getLayerTable(opened, AcDb::kForRead);
    AcDbObjectPointer<AcDbLayerTable> table;
    // The pointer takes the table before the status is examined, so every return below closes it.
    table.acquire(opened);
    if (!table) {
        // A null table with an eOk status must still count as a failure, because eOk tells the
        // caller that the layer exists.
        return status == Acad::eOk ? Acad::eNullObjectPointer : status;
    }
    if (table->has(name)) {
        return Acad::eOk;
    }
    if (const Acad::ErrorStatus upgraded = table->upgradeOpen(); upgraded != Acad::eOk) {
        return upgraded;
    }
    AcDbObjectPointer<AcDbLayerTableRecord> record;
    record.create();
    AcCmColor color;
    // Until it is added the record belongs to its pointer, so an early return leaves no half-made
    // layer in the table.
    if (const Acad::ErrorStatus named = record->setName(name); named != Acad::eOk) {
        return named;
    }
    if (const Acad::ErrorStatus coloured = color.setColorIndex(colorIndex); coloured != Acad::eOk) {
        return coloured;
    }
    record->setColor(color);
    AcDbObjectId recordId;
    // Once added, the table owns the record, which the pointer closes.
    return table->add(recordId, record.object());
}

Acad::ErrorStatus applyLook(AcDbEntity& entity, const EntityLook& look) {
    if (const Acad::ErrorStatus status = entity.setLayer(look.layer); status != Acad::eOk) {
        return status;
    }
    return look.colorIndex ? entity.setColorIndex(*look.colorIndex) : Acad::eOk;
}

}  // namespace fennimar
