#pragma once
// Where the line design hands its results: the Sag command draws and stores them in the drawing,
// tests record them. Each hand-over answers whether it was carried out; the design stops at the
// first one that was not (the output has then told the user what could not be done).

#include <optional>
#include <string>

#include "commands/design/result_row.h"
#include "engine/catenary_span.h"

namespace fennimar {

class LineDesignOutput {
  public:
    LineDesignOutput() = default;
    virtual ~LineDesignOutput() = default;
    LineDesignOutput(const LineDesignOutput&) = delete;
    LineDesignOutput& operator=(const LineDesignOutput&) = delete;
    LineDesignOutput(LineDesignOutput&&) = delete;
    LineDesignOutput& operator=(LineDesignOutput&&) = delete;

    // Draws the span's cable and sets the span's cableObjectId to it; the cable's handle text,
    // or nothing when the cable could not be drawn.
    [[nodiscard]] virtual std::optional<std::string> drawCable(CatenarySpan& span) = 0;
    [[nodiscard]] virtual bool controlCableDrawn(CatenarySpan& controlSpan,
                                                 const std::string& handleText) = 0;
    [[nodiscard]] virtual bool storeResultRow(CatenarySpan& span, const ResultRow& row) = 0;
    // Takes the span's fields as they stand at the call.
    [[nodiscard]] virtual bool storeSpanData(CatenarySpan& span) = 0;
    // All the control span's rows and its span data have been handed over.
    [[nodiscard]] virtual bool controlSpanFinished(CatenarySpan& controlSpan) = 0;
    [[nodiscard]] virtual bool storeSpanLink(CatenarySpan& controlSpan, int linkNumber,
                                             const std::string& handleText) = 0;
    // No span of the line is the control span: every span of the line has been drawn, and the
    // control cable lies apart from them.
    [[nodiscard]] virtual bool controlSpanOffTheLine(CatenarySpan& controlSpan) = 0;
    // The temperature and tension of the control span's row k as storeResultRow received them;
    // nothing for a row never stored.
    [[nodiscard]] virtual std::optional<ControlRow> readControlRow(CatenarySpan& controlSpan,
                                                                   int rowNumber) = 0;
};

}  // namespace fennimar
