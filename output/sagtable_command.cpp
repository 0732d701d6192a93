#include "output/sagtable_command.h"

#include <optional>

#include "host/acutprintf.h"
#include "output/entity_selection.h"
#include "output/sag_table.h"
#include "records/record_entry.h"
#include "records/record_names.h"
#include "records/stored_span.h"

namespace fennimar {

void sagtableCommand() {
    const std::optional<AcDbObjectId> cable = selectEntity("\nSelect span cable:");
    if (!cable) {
        acutPrintf("%s", "\nNo span cable selected.");
        return;
    }
    if (!hasRecordEntry(*cable, kSpanDataEntryName) &&
        !hasRecordEntry(*cable, spanResultEntryName(1))) {
        acutPrintf("%s", "\nThe selected entity carries no span records.");
        return;
    }
    const CatenarySpan span = spanFromStoredCable(*cable);
    drawSagTable(span);
}

}  // namespace fennimar
