#include "commands/spandata_command.h"

#include <optional>

#include "commands/extension_module.h"
#include "commands/parameters_dialog.h"
#include "host/acutprintf.h"
#include "output/entity_selection.h"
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
    if (!hasRecordEntry(*cable, kSpanDataEntryName)) {
        acutPrintf("%s", "\nThe selected entity carries no span data.");
        return;
    }
    ParametersDialog dialog(nullptr);
    dialog.cableObjectId = *cable;
    dialog.DoModal();
}

}  // namespace fennimar
