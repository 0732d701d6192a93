#pragma once
// Erasing entities of the working drawing, with what they carry in their extension dictionaries.

#include <span>

#include "host/acadstrc.h"
#include "host/acdb_ids.h"

namespace fennimar {

// Erases each entity in turn; eOk, or the status of the first the host refused to open or erase
// (those before it are erased, those after it are not).
Acad::ErrorStatus eraseEntities(std::span<const AcDbObjectId> entities);

}  // namespace fennimar
