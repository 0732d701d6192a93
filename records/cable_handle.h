#pragma once
// Finding a cable of the working drawing by its stored handle text, without creating anything.

#include <optional>
#include <string_view>

#include "host/acdb_ids.h"

namespace fennimar {

// The id of the entity that the hexadecimal handle text names in the working drawing; nothing
// when the text is not a handle, names no object, or names an object that is not an entity or
// cannot be opened.
[[nodiscard]] std::optional<AcDbObjectId> findCableByHandle(std::string_view handleText);

}  // namespace fennimar
