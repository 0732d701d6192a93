/*
 * Checks that the selected entity carries span data, then lets the parameters dialog read and show
 * it.
 */
#include "commands/spandata_command.h"

#include <optional>

#include "commands/extension_module.h"
#include "commands/parameters_dialog.h"
#include "host/acutprintf.h"
#include "output/entity_selection.h"
#include "records/read_refusals.h"
#include "records/record_entry.h"
#include "records/record_names.h"

namespace fennimar {

void spanDataCommand() {
    const ModuleResourceScope resources;
    const std::optional<AcDbObjectId> cable = selectEntity("\nSelect span cable:");
    if (!cable) {
        acutPrintf("%s", "\nNo span cable selected.");
        return;
    }
    constexpr const char* kRefused =
        "\nSpanData ended: the host refused to read the span data of the selected cable.";
    ReadRefusals refusals;
    // Refusals are looked at before the answer, because a refused read does not show whether the
    // entity has span data.
    const bool hasSpanData = hasRecordEntry(*cable, kSpanDataEntryName, &refusals);
    if (refusals.any()) {
        acutPrintf("%s", kRefused);
        return;
    }
    if (!hasSpanData) {
        acutPrintf("%s", "\nThe selected entity carries no span data.");
        return;
    }
    ParametersDialog dialog(nullptr);
    dialog.cableObjectId = *cable;
    dialog.DoModal();
    // The dialog reads the record itself when it opens, so the host can still refuse after the
    // check above. Its OK or Cancel makes no difference.
    if (dialog.storedValuesRefused()) {
        acutPrintf("%s", kRefused);
    }
}

}  // namespace fennimar
