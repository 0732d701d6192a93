/*
 * Designs a pole line span by span and hands each result to a LineDesignOutput. designLine first
 * draws the control span and stores its rows, because designLineSpan reads the temperature and
 * tension of each row back through the output. It then walks the picked points from last to first,
 * linking the control span where it meets it and passing the other pairs to designLineSpan. A
 * hand-over that answers false ends the design at once, and what was handed over before it is not
 * undone here.
 */
#include "commands/design/line_design.h"

#include <limits>
#include <optional>
#include <string>

#include "commands/design/span_operations.h"

namespace fennimar {

namespace {

// The host's point equality, with the span's two points in either order.
bool isControlSpan(AcGePoint2d left, AcGePoint2d right, AcGePoint2d controlStart,
                   AcGePoint2d controlEnd) {
    return (left == controlStart && right == controlEnd) ||
           (left == controlEnd && right == controlStart);
}

// Span j of the line, between the earlier picked point `left` and the later picked `right`.
bool designLineSpan(const SpanParameters& parameters, AcGePoint2d left, AcGePoint2d right,
                    int linkNumber, CatenarySpan& controlSpan, LineDesignOutput& output) {
    const auto span = buildSpan(left, right, parameters);
    // The cable must be solved to its hottest, crept state before drawCable takes the span.
    solveAsDrawn(*span);
    const std::optional<std::string> handle = output.drawCable(*span);
    if (!handle || !output.storeSpanLink(controlSpan, linkNumber, *handle)) {
        return false;
    }
    // solveAsDrawn leaves the span at its maximum temperature with creep applied. It is brought
    // back, and its reference state solved again, before the sag-table rows are computed.
    span->resetToMinTemperature();
    solveReferenceState(*span, controlSpan.getMaxCableTensionAllowed());
    // The loop has no count of its own: it runs until the output has no control row k. A row that
    // could not be read ends it the same way, so storeSpanData below has to tell the two cases
    // apart.
    for (int k = 1;; ++k) {
        const std::optional<ControlRow> controlRow = output.readControlRow(controlSpan, k);
        if (!controlRow) {
            break;
        }
        const ResultRow row =
            solveSpanRow(*span, k, controlRow->cableTemperature, controlRow->cableTension);
        if (!output.storeResultRow(*span, row)) {
            return false;
        }
    }
    return output.storeSpanData(*span);
}

}  // namespace

std::vector<std::int32_t> sagTableTemperatures(const SpanParameters& parameters) {
    const std::int32_t high = parameters.sagTableHighTemperature;
    const std::int32_t increment = parameters.sagTableTempIncrement;
    std::int32_t temperature = parameters.sagTableLowTemperature;
    // With the low temperature below the high one, a step of 0 or less would keep the loop below
    // from ending.
    if (temperature < high && increment <= 0) {
        return {};
    }
    std::vector<std::int32_t> temperatures{temperature};
    // Low 0, high 100 and increment 30 give 0, 30, 60, 90, 120: the last row may pass the high
    // temperature.
    while (temperature < high) {
        // No row lies beyond the range of int32: the row that would is not made.
        const std::int64_t next = std::int64_t{temperature} + increment;
        if (next > std::numeric_limits<std::int32_t>::max()) {
            break;
        }
        temperature = static_cast<std::int32_t>(next);
        temperatures.push_back(temperature);
    }
    return temperatures;
}

bool designLine(const SpanParameters& parameters, AttachmentPointList polePoints,
                AcGePoint2d controlStart, AcGePoint2d controlEnd, LineDesignOutput& output) {
    const std::vector<std::int32_t> rowTemperatures = sagTableTemperatures(parameters);
    if (rowTemperatures.empty()) {
        return false;
    }

    const auto controlSpan = buildSpan(controlStart, controlEnd, parameters);
    const double maxTension = controlSpan->getMaxCableTensionAllowed();
    solveAsDrawn(*controlSpan);
    const std::optional<std::string> controlHandle = output.drawCable(*controlSpan);
    if (!controlHandle || !output.controlCableDrawn(*controlSpan, *controlHandle)) {
        return false;
    }

    // The rows start from the minimum-temperature state, not the hot one just drawn;
    // solveControlRow relies on this for row 1.
    controlSpan->resetToMinTemperature();
    solveReferenceState(*controlSpan, maxTension);
    std::int32_t rowNumber = 0;
    for (const std::int32_t temperature : rowTemperatures) {
        ++rowNumber;
        if (!output.storeResultRow(*controlSpan,
                                   solveControlRow(*controlSpan, rowNumber, temperature))) {
            return false;
        }
    }
    if (!output.storeSpanData(*controlSpan) || !output.controlSpanFinished(*controlSpan)) {
        return false;
    }

    // Without pole points only the control span is designed, and that counts as success.
    if (polePoints.empty()) {
        return true;
    }
    AcGePoint2d right = polePoints.takeLast();
    bool controlSpanOnTheLine = false;
    int linkNumber = 1;
    // Each turn takes one more point and reuses the previous left point as the new right one, so n
    // points give n - 1 spans. A single point leaves linkNumber at 1, which is how the code after
    // the loop knows the line has no spans.
    for (; !polePoints.empty(); ++linkNumber) {
        const AcGePoint2d left = polePoints.takeLast();
        if (isControlSpan(left, right, controlStart, controlEnd)) {
            controlSpanOnTheLine = true;
            // The control cable is already drawn and its rows stored, so its span on the line
            // needs only a link to that cable's handle.
            if (!output.storeSpanLink(*controlSpan, linkNumber, *controlHandle)) {
                return false;
            }
        } else if (!designLineSpan(parameters, left, right, linkNumber, *controlSpan, output)) {
            return false;
        }
        right = left;
    }
    const bool lineHasSpans = linkNumber > 1;
    return controlSpanOnTheLine || !lineHasSpans || output.controlSpanOffTheLine(*controlSpan);
}

}  // namespace fennimar
