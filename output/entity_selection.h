#pragma once
// Asking the user to select one entity.

#include <optional>

#include "host/acdb_ids.h"

namespace fennimar {

// The id of the entity the user selects at the prompt; nothing when the user cancels, picks
// nothing or the name gives no id.
[[nodiscard]] std::optional<AcDbObjectId> selectEntity(const char* prompt);

}  // namespace fennimar
