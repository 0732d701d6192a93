/*
 * From a picked cable, the stored control handle leads to the control cable, whose numbered links
 * are followed one by one to the cables of the line. One refusal log is shared by the reads and
 * checked before a missing value is believed. The result is a complete set, a problem line or a
 * refusal, never a partial list.
 */
#include "records/span_set.h"

#include <optional>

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

SpanSet problem(std::string line) {
    return {{}, {}, std::move(line), false};
}

// The problem text stays empty here too, so an empty problem alone does not mean that the set was
// found.
SpanSet refused() {
    return {{}, {}, {}, true};
}

std::string namedCable(const std::string& handleText) {
    return handleText.empty() ? std::string("cable") : "cable " + handleText;
}

}  // namespace

SpanSet findSpanSet(AcDbObjectId picked) {
    // Every read notes a refusal here; a value read while the host refused is a default, not
    // the stored one.
    ReadRefusals refusals;
    const bool hasSpanData = hasRecordEntry(picked, kSpanDataEntryName, &refusals);
    if (refusals.any()) {
        return refused();
    }
    if (!hasSpanData) {
        return problem("\nThe selected entity carries no span data.");
    }
    const std::string controlHandle =
        readSpanDataText(readSpanDataRecord(picked, &refusals), kControlSpanHandleKey);
    const std::optional<AcDbObjectId> controlCable = findCableByHandle(controlHandle, &refusals);
    if (refusals.any()) {
        return refused();
    }
    if (!controlCable) {
        return problem("\nThe control span " + namedCable(controlHandle) +
                       (namesErasedEntity(controlHandle) ? " is erased." : " cannot be found."));
    }
    // A refusal noted while this span is read is caught by the first check inside the loop.
    const CatenarySpan control = spanFromStoredCable(*controlCable, &refusals);

    SpanSet set;
    set.control = *controlCable;
    // No count is stored, so the first absent link ends the walk: with links 1, 2 and 4, only 1
    // and 2 are collected.
    for (int position = 1;; ++position) {
        const std::optional<std::string> link =
            readSpanLink(control, spanLinkEntryName(position), &refusals);
        // This must come before the test for an absent link, or a refused read would pass for the
        // end of the line and shorten the set.
        if (refusals.any()) {
            return refused();
        }
        if (!link) {
            break;
        }
        const std::optional<AcDbObjectId> cable = findCableByHandle(*link, &refusals);
        const bool linkedSpanData = cable && hasRecordEntry(*cable, kSpanDataEntryName, &refusals);
        if (refusals.any()) {
            return refused();
        }
        // A cable that opens but has no span data ends up here as well, and the cables gathered so
        // far are dropped.
        if (!linkedSpanData) {
            return problem("\nThe span " + namedCable(*link) + " of span link " +
                           std::to_string(position) +
                           (namesErasedEntity(*link) ? " is erased." : " cannot be found."));
        }
        set.cables.push_back(*cable);
    }
    if (set.cables.empty()) {
        return problem("\nThe control span has no span links.");
    }
    return set;
}

}  // namespace fennimar
