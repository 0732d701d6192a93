#pragma once
// What a command drew for a line on its last run, kept on the line's control cable so that the
// next run can take it away first: one xrecord per command, of the command's own entry name, each
// node a group-5 text holding the handle of one entity drawn. The span records beside it are not
// touched, and a drawing without these entries reads as one whose marks are not known.

#include <string>
#include <string_view>
#include <vector>

#include "host/acadstrc.h"
#include "host/acdb_ids.h"
#include "records/read_refusals.h"

namespace fennimar {

inline constexpr std::string_view kClearanceMarksEntryName = "FennimarClearanceMarks";
inline constexpr std::string_view kStringchartMarksEntryName = "FennimarStringchartMarks";

// Writes (or replaces) the handles under the entry name on the cable. With no handles nothing is
// written (eOk): the entry may then name only entities that are gone, which readers pass over.
// eOk, or the status of the host operation that refused.
Acad::ErrorStatus writeDrawnMarks(AcDbObjectId cable, std::string_view entryName,
                                  const std::vector<std::string>& handles);

// The handles stored under the entry name, in order; none when the entry is absent. Nodes that
// are not texts are skipped.
[[nodiscard]] std::vector<std::string> readDrawnMarks(AcDbObjectId cable,
                                                      std::string_view entryName,
                                                      ReadRefusals* refusals = nullptr);

}  // namespace fennimar
