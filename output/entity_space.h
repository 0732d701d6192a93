#pragma once
// Which block of the working drawing a new entity goes to, and appending it there.

#include "host/acadstrc.h"
#include "host/acdb.h"

namespace fennimar {

// The host's working drawing; nullptr when there is none.
[[nodiscard]] AcDbDatabase* workingDatabase();

// True when the drawing's most recently created entity belongs to model space, or when there is
// none or it cannot be opened; false otherwise. A new cable goes where this points.
[[nodiscard]] bool lastEntityInModelSpace();

// True when the drawing has a most recently created entity at all. A new text label goes to
// model space when it has, to paper space when not.
[[nodiscard]] bool drawingHasLastEntity();

// The name of the block a new cable goes to ("*Model_Space" or "*Paper_Space").
[[nodiscard]] const char* cableSpaceName();
// The name of the block a new text label goes to.
[[nodiscard]] const char* textSpaceName();

// Appends the entity to the named block table record of the working drawing; on success the
// drawing owns it, it is still open for write and entityId is its id. The block table and the
// record are closed again before this returns.
Acad::ErrorStatus appendToSpace(const char* spaceName, AcDbEntity& entity, AcDbObjectId& entityId);

}  // namespace fennimar
