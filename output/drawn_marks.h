#pragma once
// The marks a command draws for a line (the clearances, the stringing chart), which its next run
// on the same line takes away before it draws its own: the handles of what it drew are kept on the
// line's control cable (records/drawn_marks_record.h), not found by where they lie.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/acadstrc.h"
#include "host/acdb_ids.h"

namespace fennimar {

// What a run drew, in order, and whether the host refused to draw the rest.
struct DrawnMarks {
    std::vector<AcDbObjectId> ids;
    bool refused = false;
};

// The handle text of an entity of the working drawing; empty when it cannot be opened.
[[nodiscard]] std::string handleTextOf(AcDbObjectId id);

// The entities that the last run stored under the entry on the control cable, of those that
// still stand on the layer given: one the user erased meanwhile, or moved to another layer, is
// passed over. Nothing when the host refused to read the entry or one of them.
[[nodiscard]] std::optional<std::vector<AcDbObjectId>> lastMarks(AcDbObjectId controlCable,
                                                                 std::string_view entryName,
                                                                 const char* layer);

// Erases the entities, all or none: false when the host refused one of them, and then every one
// still stands.
[[nodiscard]] bool eraseMarks(const std::vector<AcDbObjectId>& marks);

// Stores the handles of what a run drew under the entry on the control cable, in place of the
// last run's. eOk, or the status of the host operation that refused (opening one of them, or
// storing the entry).
Acad::ErrorStatus keepMarks(AcDbObjectId controlCable, std::string_view entryName,
                            const std::vector<AcDbObjectId>& drawn);

}  // namespace fennimar
