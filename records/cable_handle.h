#pragma once
// Finding a cable of the working drawing by its stored handle text, without creating anything.

#include <optional>
#include <string_view>

#include "host/acdb_ids.h"
#include "records/read_refusals.h"

namespace fennimar {

// The id of the entity that the hexadecimal handle text names in the working drawing; nothing
// when the text is not a handle, names no object, or names an object that is not an entity or
// cannot be opened (a refused open is noted in `refusals` when given).
[[nodiscard]] std::optional<AcDbObjectId> findCableByHandle(std::string_view handleText,
                                                            ReadRefusals* refusals = nullptr);

// Whether the handle text names an entity of the working drawing that is erased (a cable erased
// after its line was designed, which the line's records still name).
[[nodiscard]] bool namesErasedEntity(std::string_view handleText);

}  // namespace fennimar
