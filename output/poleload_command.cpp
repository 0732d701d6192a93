#include "output/poleload_command.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/acutprintf.h"
#include "output/entity_selection.h"
#include "output/pole_loads.h"
#include "output/text_label.h"
#include "records/cable_handle.h"
#include "records/record_entry.h"
#include "records/record_names.h"
#include "records/span_data_record.h"
#include "records/span_link_record.h"
#include "records/stored_span.h"

namespace fennimar {

namespace {

// The stored loads of a set's spans, or the line that says why they cannot be had.
struct SetLoads {
    std::vector<SpanPoleLoads> spans;
    std::string problem;
};

SetLoads fail(std::string problem) {
    return {{}, std::move(problem)};
}

std::string namedCable(const std::string& handleText) {
    return handleText.empty() ? std::string("cable") : "cable " + handleText;
}

SetLoads storedSetLoads(AcDbObjectId picked) {
    if (!hasRecordEntry(picked, kSpanDataEntryName)) {
        return fail("\nThe selected entity carries no span data.");
    }
    std::string controlHandle;
    {
        const CatenarySpan pickedSpan = spanFromStoredCable(picked);
        controlHandle = readSpanDataText(pickedSpan, "strControlSpanHandle");
    }
    const std::optional<AcDbObjectId> controlCable = findCableByHandle(controlHandle);
    if (!controlCable) {
        return fail("\nThe control span " + namedCable(controlHandle) + " cannot be found.");
    }
    const CatenarySpan control = spanFromStoredCable(*controlCable);

    SetLoads loads;
    for (int position = 1;; ++position) {
        const std::optional<std::string> link = readSpanLink(control, spanLinkEntryName(position));
        if (!link) {
            break;
        }
        const std::optional<AcDbObjectId> cable = findCableByHandle(*link);
        if (!cable || !hasRecordEntry(*cable, kSpanDataEntryName)) {
            return fail("\nThe span " + namedCable(*link) + " of span link " +
                        std::to_string(position) + " cannot be found.");
        }
        const CatenarySpan span = spanFromStoredCable(*cable);
        loads.spans.push_back({span.getStartPoint(), span.getEndPoint(), readLeftPoleLoad(span),
                               readRightPoleLoad(span), readLeftPoleHorizLoad(span),
                               readRightPoleHorizLoad(span)});
    }
    if (loads.spans.empty()) {
        return fail("\nThe control span has no span links.");
    }
    return loads;
}

}  // namespace

void poleloadCommand() {
    const std::optional<AcDbObjectId> picked = selectEntity("\nPick span of sag span set:");
    if (!picked) {
        acutPrintf("%s", "\nNo span cable selected.");
        return;
    }
    const SetLoads loads = storedSetLoads(*picked);
    if (!loads.problem.empty()) {
        acutPrintf("%s", loads.problem.c_str());
        return;
    }
    for (const PoleLoadLabel& label : poleLoadLabels(loads.spans)) {
        addTextLabel(label.text, label.position, label.position, label.horizontalMode,
                     label.verticalMode, label.rotation);
    }
}

}  // namespace fennimar
