/*
 * Rebuilds a whole line from one picked cable by way of its span set, and hands any failure back
 * as text in `problem` with no spans, so a caller tests that member first.
 */
#include "commands/stored_line.h"

#include <algorithm>
#include <optional>

#include "output/entity_selection.h"
#include "records/read_refusals.h"
#include "records/span_set.h"
#include "records/stored_span.h"

namespace fennimar {

StoredLine selectStoredLine(std::string_view command) {
    const std::optional<AcDbObjectId> picked = selectEntity("\nSelect a cable of the line:");
    if (!picked) {
        return {{}, "\nNo span cable selected.", {}};
    }
    const std::string refused =
        "\n" + std::string(command) + " ended: the host refused to read the span records.";
    const SpanSet set = findSpanSet(*picked);
    if (set.refused) {
        return {{}, refused, {}};
    }
    if (!set.problem.empty()) {
        return {{}, set.problem, {}};
    }
    ReadRefusals refusals;
    StoredLine line;
    // Refusals are collected over all the reads and tested once after the control span, so the
    // line is given whole or not at all.
    for (const AcDbObjectId cable : set.cables) {
        line.spans.push_back(spanFromStoredCable(cable, &refusals));
    }
    line.control = spanFromStoredCable(set.control, &refusals);
    if (refusals.any()) {
        return {{}, refused, {}};
    }
    // The set's own order need not run left to right, and callers count on it; spans with equal
    // starts keep their order.
    std::stable_sort(line.spans.begin(), line.spans.end(),
                     [](const CatenarySpan& a, const CatenarySpan& b) {
                         return a.catenaryStartXY.x < b.catenaryStartXY.x;
                     });
    return line;
}

}  // namespace fennimar
