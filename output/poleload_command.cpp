#include "output/poleload_command.h"

#include <optional>
#include <string>
#include <vector>

#include "host/acutprintf.h"
#include "output/entity_selection.h"
#include "output/pole_loads.h"
#include "output/text_label.h"
#include "records/read_refusals.h"
#include "records/record_values.h"
#include "records/span_data_record.h"
#include "records/span_set.h"
#include "records/stored_span.h"
#include "records/weather_design_record.h"

namespace fennimar {

namespace {

// The stored loads of a set's spans, or the line that says why they cannot be had.
struct SetLoads {
    std::vector<SpanPoleLoads> spans;
    std::string problem;
    // The design of a line designed for the weather, whose loads come from its loaded cases.
    std::optional<WeatherDesignRecord> weather;
};

// What the labels of a line designed for the weather stand for.
std::string weatherLoadsNote(const WeatherDesignRecord& design) {
    const std::string transverse =
        design.transverseLoadCase.empty()
            ? std::string("no wind blows in its cases, so there is no horizontal load")
            : "horizontal, across the line, from the wind of case \"" + design.transverseLoadCase +
                  "\"";
    return "\nThe loads of a line designed for the weather: vertical from the heaviest load, "
           "case \"" +
           design.verticalLoadCase + "\"; " + transverse + ".";
}

constexpr const char* kRecordsRefused =
    "\nPoleload ended: the host refused to read the span records; no load was written.";

SetLoads storedSetLoads(AcDbObjectId picked) {
    const SpanSet set = findSpanSet(picked);
    if (set.refused) {
        return {{}, kRecordsRefused, std::nullopt};
    }
    if (!set.problem.empty()) {
        return {{}, set.problem, std::nullopt};
    }
    // A value read while the host refused is a default, not the stored one, and must not be
    // labelled.
    ReadRefusals refusals;
    SetLoads loads;
    for (const AcDbObjectId cable : set.cables) {
        const RecordValues spanData = readSpanDataRecord(cable, &refusals);
        const CatenarySpan span = spanFromSpanData(cable, spanData);
        loads.spans.push_back({span.getStartPoint(), span.getEndPoint(), readLeftPoleLoad(spanData),
                               readRightPoleLoad(spanData), readLeftPoleHorizLoad(spanData),
                               readRightPoleHorizLoad(spanData)});
        if (refusals.any()) {
            return {{}, kRecordsRefused, std::nullopt};
        }
    }
    loads.weather = readWeatherDesign(set.cables.front(), &refusals);
    if (refusals.any()) {
        return {{}, kRecordsRefused, std::nullopt};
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
        if (!placeText(label)) {
            acutPrintf(
                "\nPoleload stopped: the host refused to add a text; %zu of %zu pole-load "
                "labels were written.",
                written, labels.size());
            return;
        }
    }
    if (loads.weather) {
        acutPrintf("%s", weatherLoadsNote(*loads.weather).c_str());
    }
}

}  // namespace fennimar
