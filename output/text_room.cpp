#include "output/text_room.h"

#include <algorithm>

#include "host/dbobjptr.h"
#include "output/entity_space.h"
#include "records/read_refusals.h"

namespace fennimar {

bool boxesMeet(const AcDbExtents& a, const AcDbExtents& b, double gap) {
    return a.minPoint().x < b.maxPoint().x + gap && b.minPoint().x < a.maxPoint().x + gap &&
           a.minPoint().y < b.maxPoint().y + gap && b.minPoint().y < a.maxPoint().y + gap;
}

std::optional<TextRoom> TextRoom::ofWorkingDrawing(std::span<const AcDbObjectId> leaving) {
    TextRoom room;
    AcDbDatabase* const database = workingDatabase();
    if (database == nullptr) {
        return room;
    }
    AcDbBlockTable* table = nullptr;
    if (database->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
        return std::nullopt;
    }
    AcDbBlockTableRecord* opened = nullptr;
    const char* const spaceName = textSpaceName();
    const Acad::ErrorStatus found = table->getAt(spaceName, opened, AcDb::kForRead);
    table->close();
    if (found != Acad::eOk) {
        return std::nullopt;
    }
    AcDbObjectPointer<AcDbBlockTableRecord> space;
    space.acquire(opened);
    for (const AcDbObjectId id : space->entityIds()) {
        if (std::ranges::find(leaving, id) != leaving.end()) {
            continue;
        }
        const AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (!entity) {
            if (isHostRefusal(entity.openStatus())) {
                return std::nullopt;
            }
            continue;  // erased
        }
        AcDbExtents box;
        if (dynamic_cast<const AcDbText*>(entity.object()) != nullptr &&
            entity->getGeomExtents(box) == Acad::eOk) {
            room.take(box);
        }
    }
    return room;
}

bool TextRoom::isFree(const AcDbExtents& box) const {
    return std::ranges::none_of(taken_,
                                [&box](const AcDbExtents& taken) { return boxesMeet(box, taken); });
}

std::optional<PlacedText> TextRoom::takeFirstFree(std::span<const PlacedText> candidates) {
    for (const PlacedText& candidate : candidates) {
        const std::optional<AcDbExtents> box = placedTextExtents(candidate);
        if (box && isFree(*box)) {
            take(*box);
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace fennimar
