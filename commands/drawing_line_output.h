#pragma once
// The line design's hand-overs carried out in the working drawing: cables drawn, the control
// cable marked, records stored, the control span's sag table drawn, and one line when the control
// span lies off the line. A refused host operation ends the hand-over with one line saying what
// could not be done.

#include <map>
#include <optional>
#include <string>

#include "commands/design/line_design_output.h"

namespace fennimar {

class DrawingLineOutput : public LineDesignOutput {
  public:
    std::optional<std::string> drawCable(CatenarySpan& span) override;
    bool controlCableDrawn(CatenarySpan& controlSpan, const std::string& handleText) override;
    bool storeResultRow(CatenarySpan& span, const ResultRow& row) override;
    bool storeSpanData(CatenarySpan& span) override;
    bool controlSpanFinished(CatenarySpan& controlSpan) override;
    bool storeSpanLink(CatenarySpan& controlSpan, int linkNumber,
                       const std::string& handleText) override;
    bool controlSpanOffTheLine(CatenarySpan& controlSpan) override;
    std::optional<ControlRow> readControlRow(CatenarySpan& controlSpan, int rowNumber) override;

  private:
    // The handle text of a cable drawn by this output, for the messages.
    [[nodiscard]] std::string handleOf(const CatenarySpan& span) const;

    std::map<AcDbObjectId, std::string> handles_;
    // A control row the host refused to give back: the span being designed has not got all its
    // rows, so its span data (the mark of a finished span) must not be stored.
    std::optional<int> unreadControlRow_;
    std::string unreadControlCable_;
};

}  // namespace fennimar
