/*
 * Takes one cable from selection to drawn table: the picked entity's records are probed, a span is
 * rebuilt from them, and drawSagTable writes the texts. One ReadRefusals gathers what the host
 * refuses during the probes and the rebuild, and it is tested after each of these stages. Each
 * early exit prints one line.
 */
#include "output/sagtable_command.h"

#include <optional>

#include "host/acutprintf.h"
#include "output/entity_selection.h"
#include "output/sag_table.h"
#include "records/read_refusals.h"
#include "records/record_entry.h"
#include "records/record_names.h"
#include "records/stored_span.h"

namespace fennimar {

namespace {

constexpr const char* kRowsRefused =
    "\nSagtable ended: the host refused to read the records of the selected cable; nothing was "
    "drawn.";

}  // namespace

void sagtableCommand() {
    const std::optional<AcDbObjectId> cable = selectEntity("\nSelect span cable:");
    if (!cable) {
        acutPrintf("%s", "\nNo span cable selected.");
        return;
    }
    ReadRefusals refusals;
    // Both probes run before refusals is tested, because a refused read could otherwise pass for
    // an absent entry and give the message about no span records.
    const bool hasSpanData = hasRecordEntry(*cable, kSpanDataEntryName, &refusals);
    const bool hasRows = hasRecordEntry(*cable, spanResultEntryName(1), &refusals);
    if (refusals.any()) {
        acutPrintf("%s", kRowsRefused);
        return;
    }
    if (!hasSpanData && !hasRows) {
        acutPrintf("%s", "\nThe selected entity carries no span records.");
        return;
    }
    const CatenarySpan span = spanFromStoredCable(*cable, &refusals);
    if (refusals.any()) {
        acutPrintf("%s", kRowsRefused);
        return;
    }
    // drawSagTable collects its row refusals in a ReadRefusals of its own, so they arrive as
    // rowsNotRead and not through refusals above.
    switch (drawSagTable(span)) {
        case SagTableOutcome::drawn:
            break;
        case SagTableOutcome::rowsNotRead:
            acutPrintf("%s", kRowsRefused);
            return;
        case SagTableOutcome::textRefused:
            acutPrintf("%s",
                       "\nSagtable stopped: the host refused to add a text; the sag table is "
                       "incomplete.");
            return;
    }
    if (!hasSpanData) {
        // Rows without span data: a Sag run that stopped before the cable's design was done.
        acutPrintf("%s",
                   "\nThe selected cable carries no span data: its design did not finish, so the "
                   "table may lack rows.");
    }
}

}  // namespace fennimar
