#pragma once
// A line's design kept in memory, to be checked whole before the drawing sees any of it: the
// design hands every result to this output, which keeps what each hand-over carried (the span as
// it stood, the row, the link) and stops the design at the first value that is not a finite
// number. Replayed into another output, the hand-overs reach it in the same order, with the same
// spans and values, as if the design ran against it; the engine is not run again.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/design/finite_results.h"
#include "commands/design/line_design_output.h"

namespace fennimar {

class RecordedDesign final : public LineDesignOutput {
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

    // The first value that was not finite; the design stopped there.
    [[nodiscard]] const std::optional<NonFiniteResult>& nonFinite() const { return nonFinite_; }

    // Hands everything kept to the output, in order; false at the first hand-over the output
    // did not carry out (as the design would have stopped there).
    bool replayInto(LineDesignOutput& output) const;

  private:
    enum class Kind : std::uint8_t {
        drawCable,
        controlCableDrawn,
        storeResultRow,
        storeSpanData,
        controlSpanFinished,
        storeSpanLink,
        controlSpanOffTheLine,
        readControlRow
    };
    // Small, as a long line makes millions: what each carries is kept beside.
    struct HandOver {
        Kind kind = Kind::drawCable;
        std::uint32_t span = 0;  // the span's place in the order of drawing: 0 is the control span
        // drawCable, storeSpanData: the span as it stood (in states_); storeResultRow: the row (in
        // rows_); storeSpanLink: the link (in links_); readControlRow: the row number.
        std::uint32_t detail = 0;
    };
    struct Link {
        int linkNumber = 0;
        std::uint32_t linkedSpan = 0;  // whose cable the link names
    };

    void keep(Kind kind, const CatenarySpan& span, std::uint32_t detail);
    [[nodiscard]] std::uint32_t spanOf(const CatenarySpan& span) const;
    bool check(const CatenarySpan& span, std::optional<std::string> quantity);
    // Skips to the span data of the span being designed, which the design hands over when a
    // control row cannot be read back.
    [[nodiscard]] std::size_t spanDataAfter(std::size_t index) const;

    std::vector<HandOver> handOvers_;
    std::vector<CatenarySpan> states_;
    std::vector<ResultRow> rows_;
    std::vector<Link> links_;
    const CatenarySpan* controlSpan_ = nullptr;
    std::uint32_t spans_ = 0;
    std::map<int, ControlRow> controlRows_;
    int lastLink_ = 0;
    int spanLink_ = 0;  // the link number of the span of the line being designed
    std::optional<NonFiniteResult> nonFinite_;
};

}  // namespace fennimar
