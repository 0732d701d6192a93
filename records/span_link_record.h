#pragma once
// The span links ("QuorvaneSpanHandle" + j) on the control span's cable: one record per span of
// the line, in the order the line was walked, each a single group-5 node holding the handle text
// of that span's cable. Callers form the entry name (spanLinkEntryName).

#include <optional>
#include <string>
#include <string_view>

#include "engine/catenary_span.h"
#include "host/acadstrc.h"
#include "records/read_refusals.h"

namespace fennimar {

// Writes (or replaces) the link of that entry name on the span's cable. eOk, or the status of
// the host operation that refused.
Acad::ErrorStatus writeSpanLink(const CatenarySpan& span, std::string_view entryName,
                                std::string_view handleText);

// The handle text of the link; nothing when the entry is absent or its first node holds no
// text (or when the host refused to open it, which is noted in `refusals` when given).
[[nodiscard]] std::optional<std::string> readSpanLink(const CatenarySpan& span,
                                                      std::string_view entryName,
                                                      ReadRefusals* refusals = nullptr);

}  // namespace fennimar
