#pragma once
// A span rebuilt from a cable that carries a span data record: bound to the cable, with the
// stored parameters and attachment points. Nothing of the catenary is computed, and the pole
// loads stay unset (read them with readLeftPoleLoad and its companions).

#include "engine/catenary_span.h"
#include "host/acdb_ids.h"
#include "records/read_refusals.h"
#include "records/record_values.h"

namespace fennimar {

// Never fails: a cable without a record gives -300 for every integer field, -1.0 for every
// real field and (0, 0) for both points. So does a record the host refused to open, which is
// noted in `refusals` when given.
[[nodiscard]] CatenarySpan spanFromStoredCable(AcDbObjectId cable,
                                               ReadRefusals* refusals = nullptr);
// The same from the cable's span data record read already (readSpanDataRecord).
[[nodiscard]] CatenarySpan spanFromSpanData(AcDbObjectId cable, const RecordValues& record);

}  // namespace fennimar
