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
#include "records/read_refusals.h"
#include "records/record_entry.h"
#include "records/record_names.h"
#include "records/record_values.h"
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

constexpr const char* kRecordsRefused =
    "\nPoleload ended: the host refused to read the span records; no load was written.";

SetLoads storedSetLoads(AcDbObjectId picked) {
    // Every read notes a refusal here; a value read while the host refused is a default, not
    // the stored one, and must not be labelled.
    ReadRefusals refusals;
    const bool hasSpanData = hasRecordEntry(picked, kSpanDataEntryName, &refusals);
    if (refusals.any()) {
        return fail(kRecordsRefused);
    }
    if (!hasSpanData) {
        return fail("\nThe selected entity carries no span data.");
    }
    const std::string controlHandle =
        readSpanDataText(readSpanDataRecord(picked, &refusals), kControlSpanHandleKey);
    const std::optional<AcDbObjectId> controlCable = findCableByHandle(controlHandle, &refusals);
    if (refusals.any()) {
        return fail(kRecordsRefused);
    }
    if (!controlCable) {
        return fail("\nThe control span " + namedCable(controlHandle) + " cannot be found.");
    }
    const CatenarySpan control = spanFromStoredCable(*controlCable, &refusals);

    SetLoads loads;
    for (int position = 1;; ++position) {
        const std::optional<std::string> link =
            readSpanLink(control, spanLinkEntryName(position), &refusals);
        if (refusals.any()) {
            return fail(kRecordsRefused);
        }
        if (!link) {
            break;
        }
        const std::optional<AcDbObjectId> cable = findCableByHandle(*link, &refusals);
        const bool linkedSpanData = cable && hasRecordEntry(*cable, kSpanDataEntryName, &refusals);
        if (refusals.any()) {
            return fail(kRecordsRefused);
        }
        if (!linkedSpanData) {
            return fail("\nThe span " + namedCable(*link) + " of span link " +
                        std::to_string(position) + " cannot be found.");
        }
        const RecordValues spanData = readSpanDataRecord(*cable, &refusals);
        const CatenarySpan span = spanFromSpanData(*cable, spanData);
        loads.spans.push_back({span.getStartPoint(), span.getEndPoint(), readLeftPoleLoad(spanData),
                               readRightPoleLoad(spanData), readLeftPoleHorizLoad(spanData),
                               readRightPoleHorizLoad(spanData)});
        if (refusals.any()) {
            return fail(kRecordsRefused);
        }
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
    const std::vector<PoleLoadLabel> labels = poleLoadLabels(loads.spans);
    for (std::size_t written = 0; written < labels.size(); ++written) {
        const PoleLoadLabel& label = labels[written];
        if (!placeTextLabel(label.text, label.position, label.position, label.horizontalMode,
                            label.verticalMode, label.rotation)) {
            acutPrintf(
                "\nPoleload stopped: the host refused to add a text; %zu of %zu pole-load "
                "labels were written.",
                written, labels.size());
            return;
        }
    }
}

}  // namespace fennimar
