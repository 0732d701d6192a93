/*
 * Carries out the line design's hand-overs in the drawing: it draws cables, writes rows, span data
 * and links as records, and prints a message when one fails. Cable handles are remembered by
 * object id so that messages can name the cable. The control cable's handle is kept in the module
 * state, where storeSpanData picks it up for every span. A control row that cannot be read is
 * remembered by readControlRow and reported by the next storeSpanData, since the row reader can
 * only answer with a row or nothing.
 */
#include "commands/drawing_line_output.h"

#include "commands/module_state.h"
#include "host/acutprintf.h"
#include "output/catenary_drawing.h"
#include "output/control_cable.h"
#include "output/sag_table.h"
#include "records/read_refusals.h"
#include "records/record_names.h"
#include "records/record_values.h"
#include "records/span_data_record.h"
#include "records/span_link_record.h"
#include "records/span_result_record.h"

namespace fennimar {

namespace {

// A row temperature at or below this reads as "no such row".
constexpr std::int32_t kNoRowTemperature = -270;

// `what` gives the text of what could not be done; it is asked only when the host refused, so
// that the hand-overs of every row do not build a message each.
template <class What>
bool reportRefusal(Acad::ErrorStatus status, const What& what) {
    if (status == Acad::eOk) {
        return true;
    }
    acutPrintf("\nSag stopped: could not %s.", what().c_str());
    return false;
}

}  // namespace

std::string DrawingLineOutput::handleOf(const CatenarySpan& span) const {
    // The map holds only cables drawn through drawCable; a span with another id shows as "?" in
    // the message.
    const auto found = handles_.find(span.cableObjectId);
    return found == handles_.end() ? std::string("?") : found->second;
}

std::optional<std::string> DrawingLineOutput::drawCable(CatenarySpan& span) {
    std::optional<std::string> handle = drawCatenary(span);
    if (!handle) {
        acutPrintf("%s", "\nSag stopped: could not draw a cable.");
        return std::nullopt;
    }
    // The id is read after drawCatenary, because drawing the cable is what sets it on the span.
    handles_[span.cableObjectId] = *handle;
    return handle;
}

bool DrawingLineOutput::controlCableDrawn(CatenarySpan& controlSpan,
                                          const std::string& handleText) {
    // Set before any span data is stored, since storeSpanData writes this handle with the control
    // span and with the spans that follow.
    controlSpanHandle() = handleText;
    return reportRefusal(markControlCable(controlSpan.cableObjectId),
                         [&] { return "mark the control cable " + handleText; });
}

bool DrawingLineOutput::storeResultRow(CatenarySpan& span, const ResultRow& row) {
    return reportRefusal(
        writeSpanResult(span, row.rowNumber, row.cableTemperature, row.totalCableLength,
                        row.cableTension, row.spanSag, row.spanApparentSag),
        [&] {
            return "store sag-table row " + std::to_string(row.rowNumber) + " with cable " +
                   handleOf(span);
        });
}

bool DrawingLineOutput::storeSpanData(CatenarySpan& span) {
    // A refused read ends the row loop in designLineSpan just as the last row does. This test
    // turns it into a failure before any span data is written, so a span with missing rows is not
    // recorded as finished.
    if (unreadControlRow_) {
        acutPrintf("\nSag stopped: could not read sag-table row %d of control cable %s.",
                   *unreadControlRow_, unreadControlCable_.c_str());
        return false;
    }
    return reportRefusal(writeSpanData(span, controlSpanHandle()),
                         [&] { return "store the span data with cable " + handleOf(span); });
}

bool DrawingLineOutput::controlSpanFinished(CatenarySpan& controlSpan) {
    // The table is drawn from the control span's stored rows, so this must come after they have
    // been written.
    switch (drawSagTable(controlSpan)) {
        case SagTableOutcome::drawn:
            return true;
        case SagTableOutcome::rowsNotRead:
            acutPrintf(
                "\nSag stopped: could not read the rows of control cable %s to draw its "
                "sag table.",
                handleOf(controlSpan).c_str());
            return false;
        case SagTableOutcome::textRefused:
            acutPrintf("\nSag stopped: could not draw all of the sag table of control cable %s.",
                       handleOf(controlSpan).c_str());
            return false;
    }
    // Reached only if the outcome is none of the values listed above; it then counts as a failure.
    return false;
}

bool DrawingLineOutput::storeSpanLink(CatenarySpan& controlSpan, int linkNumber,
                                      const std::string& handleText) {
    const std::string linkName = spanLinkEntryName(linkNumber);
    return reportRefusal(writeSpanLink(controlSpan, linkName, handleText), [&] {
        return "store span link " + std::to_string(linkNumber) + " with control cable " +
               handleOf(controlSpan);
    });
}

// Only informs the user: a control span apart from the line is a valid result, so the design still
// succeeds.
bool DrawingLineOutput::controlSpanOffTheLine(CatenarySpan& /*controlSpan*/) {
    acutPrintf("%s",
               "\nThe control span is not a span of this line: every span of the line is drawn, "
               "and the control cable apart from them.");
    return true;
}

std::optional<ControlRow> DrawingLineOutput::readControlRow(CatenarySpan& controlSpan,
                                                            int rowNumber) {
    // Collects the host's refusals, so that a row that exists but could not be read is not taken
    // for the end of the table.
    ReadRefusals refusals;
    const RecordValues row = readSpanResultRecord(controlSpan, rowNumber, &refusals);
    if (refusals.any()) {
        // Not "no such row": the rows of the span stop here, and storeSpanData says why.
        unreadControlRow_ = rowNumber;
        unreadControlCable_ = handleOf(controlSpan);
        return std::nullopt;
    }
    const std::int32_t temperature = readSpanResultInt(row, "cableTemperature");
    // A temperature of -269 is still a row, while -270 ends the table. findParameterProblem holds
    // sag temperatures to kLowestReadableRowTemperature for this reason, and the two constants
    // must change together.
    if (temperature <= kNoRowTemperature) {
        return std::nullopt;
    }
    return ControlRow{temperature, readSpanResultReal(row, "cableTension")};
}

}  // namespace fennimar
