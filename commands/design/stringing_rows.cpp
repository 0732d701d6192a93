/*
 * Works out the temperatures to string at, then the rows of the control span, then those of any
 * other span. The results chain: spanStringingRows takes number, temperature and tension from the
 * rows controlStringingRows made, so the control span must be solved first. Its output matches the
 * control rows index for index, unsolved ones included.
 */
#include "commands/design/stringing_rows.h"

#include <cmath>
#include <limits>

#include "commands/design/span_operations.h"

namespace fennimar {

std::vector<std::int32_t> stringingTemperatures(std::int32_t lowest, std::int32_t highest,
                                                std::int32_t step) {
    // The step is tested before it is divided by below.
    if (step <= 0 || highest < lowest) {
        return {};
    }
    // 0 to 120 by 10 gives 120 / 10 + 1 = 13, and 0 to 125 gives 13 as well, ending at 120. The
    // subtraction is done in 64 bits because two 32-bit ends can lie further apart than 32 bits
    // hold.
    const std::int64_t count = (std::int64_t{highest} - lowest) / step + 1;
    // A range that is too long gives nothing rather than a shortened list: 0 to 1000 by 1 is 1001
    // values and comes back empty.
    if (count > static_cast<std::int64_t>(kMostStringingTemperatures)) {
        return {};
    }
    std::vector<std::int32_t> temperatures;
    temperatures.reserve(static_cast<std::size_t>(count));
    for (std::int64_t k = 0; k < count; ++k) {
        temperatures.push_back(static_cast<std::int32_t>(lowest + k * step));
    }
    return temperatures;
}

std::vector<StringingRow> controlStringingRows(CatenarySpan control,
                                               std::span<const std::int32_t> temperatures) {
    // As the line design brings the control span to its rows.
    solveAsDrawn(control);
    control.resetToMinTemperature();
    solveReferenceState(control, control.getMaxCableTensionAllowed());
    std::vector<StringingRow> rows;
    rows.reserve(temperatures.size());
    std::int32_t number = 0;
    for (const std::int32_t temperature : temperatures) {
        const ResultRow row = solveControlRow(control, ++number, temperature);
        // The search's outcome is asked of the span, not the row, so it is read before the next
        // pass solves again.
        const bool solved = control.getTensionSearchResult() != TensionSearchResult::unattainable &&
                            std::isfinite(row.cableTension) && std::isfinite(row.spanSag);
        // An unsolved row keeps its number and temperature with zeros for the rest. Both ends of
        // the design range count as within it.
        rows.push_back({solved ? row : ResultRow{number, temperature, 0.0, 0.0, 0.0, 0.0},
                        temperature >= control.cableMinTemperature &&
                            temperature <= control.cableMaxTemperature,
                        solved});
    }
    return rows;
}

std::vector<StringingRow> spanStringingRows(CatenarySpan span, double controlMaxTension,
                                            std::span<const StringingRow> controlRows) {
    // As the line design brings a span of the line to its rows.
    solveAsDrawn(span);
    span.resetToMinTemperature();
    solveReferenceState(span, controlMaxTension);
    std::vector<StringingRow> rows;
    rows.reserve(controlRows.size());
    for (const StringingRow& control : controlRows) {
        const ResultRow& from = control.row;
        // Without a control tension there is nothing to hang this span at, so the control's row,
        // already zeroed and flagged, is passed on whole.
        if (!control.solved) {
            rows.push_back(control);
            continue;
        }
        const ResultRow row =
            solveSpanRow(span, from.rowNumber, from.cableTemperature, from.cableTension);
        // The tension was given here, not searched for, so only the computed sag and length are
        // tested.
        const bool solved = std::isfinite(row.spanSag) && std::isfinite(row.totalCableLength);
        rows.push_back(
            {solved ? row : ResultRow{from.rowNumber, from.cableTemperature, 0.0, 0.0, 0.0, 0.0},
             control.withinDesign, solved});
    }
    return rows;
}

}  // namespace fennimar
