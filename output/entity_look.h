#pragma once
// The layer and colour of what a command draws beyond the cables and their tables: the clearance
// marks, the stringing chart. The layer is made when the drawing does not have it yet.

#include <optional>
#include <string_view>

#include "host/acadstrc.h"
#include "host/acdb.h"

namespace fennimar {

struct EntityLook {
    const char* layer = "0";
    std::optional<Adesk::UInt16> colorIndex;  // the layer's colour when none
};

// Adds the layer with the colour to the working drawing when it has no layer of that name (an
// existing layer keeps its colour). eOk, or the status of the host operation that refused.
Acad::ErrorStatus makeLayer(const char* name, Adesk::UInt16 colorIndex);

// Gives a new entity (not yet in a database, or open for write) the look.
Acad::ErrorStatus applyLook(AcDbEntity& entity, const EntityLook& look);

}  // namespace fennimar
