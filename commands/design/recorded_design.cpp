/*
 * Keeps the hand-overs of a design run as one ordered list of small entries, each naming a span by
 * its place and pointing into separate lists of span copies, rows and links. The first cable drawn
 * marks the control span, and later calls are matched to spans by that address and by the count of
 * cables so far, so a span's cable must come before its other hand-overs. Replay walks the list
 * once and rebuilds the spans from their copies.
 */
#include "commands/design/recorded_design.h"

#include <utility>

namespace fennimar {
namespace {

// The handle text the design is given for the cable of a span: its place, read back at replay.
std::string handleToken(std::uint32_t span) {
    return std::to_string(span);
}

// Reads back only what handleToken wrote; std::stoul throws on text that does not start with a
// number.
std::uint32_t spanOfToken(const std::string& token) {
    return static_cast<std::uint32_t>(std::stoul(token));
}

std::uint32_t placeOf(std::size_t size) {
    return static_cast<std::uint32_t>(size);
}

}  // namespace

void RecordedDesign::keep(Kind kind, const CatenarySpan& span, std::uint32_t detail) {
    handOvers_.push_back({kind, spanOf(span), detail});
}

// With the control span and two line spans drawn, spans_ is 3, so a span that is not the control
// span has place 2, the latest drawn.
std::uint32_t RecordedDesign::spanOf(const CatenarySpan& span) const {
    // The line's spans are designed one after the other, each from its cable on.
    return &span == controlSpan_ ? 0 : spans_ - 1;
}

// A value that is not finite is noted under link number 0 for the control span, or under the
// current link number for a span of the line; the false then stops the design.
bool RecordedDesign::check(const CatenarySpan& span, std::optional<std::string> quantity) {
    if (!quantity) {
        return true;
    }
    nonFinite_ = NonFiniteResult{&span == controlSpan_ ? 0 : spanLink_, std::move(*quantity)};
    return false;
}

std::optional<std::string> RecordedDesign::drawCable(CatenarySpan& span) {
    if (controlSpan_ == nullptr) {
        controlSpan_ = &span;
    } else {
        // A span of the line is drawn just before its link is stored.
        spanLink_ = lastLink_ + 1;
    }
    // Counted before anything is kept, because spanOf takes the place of a line span from this
    // count.
    ++spans_;
    if (!check(span, nonFiniteField(span))) {
        return std::nullopt;
    }
    keep(Kind::drawCable, span, placeOf(states_.size()));
    states_.push_back(span);
    return handleToken(spanOf(span));
}

bool RecordedDesign::controlCableDrawn(CatenarySpan& controlSpan, const std::string& /*handle*/) {
    keep(Kind::controlCableDrawn, controlSpan, 0);
    return true;
}

bool RecordedDesign::storeResultRow(CatenarySpan& span, const ResultRow& row) {
    if (!check(span, nonFiniteValue(row))) {
        return false;
    }
    // Kept by row number as well, so that readControlRow can answer the design while it is still
    // being recorded.
    if (&span == controlSpan_) {
        controlRows_[row.rowNumber] = {row.cableTemperature, row.cableTension};
    }
    keep(Kind::storeResultRow, span, placeOf(rows_.size()));
    rows_.push_back(row);
    return true;
}

bool RecordedDesign::storeSpanData(CatenarySpan& span) {
    if (!check(span, nonFiniteField(span))) {
        return false;
    }
    // A second copy of the span, since its fields may have changed since its cable was drawn.
    keep(Kind::storeSpanData, span, placeOf(states_.size()));
    states_.push_back(span);
    return true;
}

bool RecordedDesign::controlSpanFinished(CatenarySpan& controlSpan) {
    keep(Kind::controlSpanFinished, controlSpan, 0);
    return true;
}

bool RecordedDesign::storeSpanLink(CatenarySpan& controlSpan, int linkNumber,
                                   const std::string& handleText) {
    lastLink_ = linkNumber;
    keep(Kind::storeSpanLink, controlSpan, placeOf(links_.size()));
    links_.push_back({linkNumber, spanOfToken(handleText)});
    return true;
}

bool RecordedDesign::controlSpanOffTheLine(CatenarySpan& controlSpan) {
    keep(Kind::controlSpanOffTheLine, controlSpan, 0);
    return true;
}

// The read itself is kept, even when it finds nothing, so that the replay puts the same question
// to the real output.
std::optional<ControlRow> RecordedDesign::readControlRow(CatenarySpan& controlSpan, int rowNumber) {
    keep(Kind::readControlRow, controlSpan, static_cast<std::uint32_t>(rowNumber));
    const auto row = controlRows_.find(rowNumber);
    if (row == controlRows_.end()) {
        return std::nullopt;
    }
    return row->second;
}

// Gives the index itself when it already stands on span data, and the size of the list when none
// follows.
std::size_t RecordedDesign::spanDataAfter(std::size_t index) const {
    while (index < handOvers_.size() && handOvers_[index].kind != Kind::storeSpanData) {
        ++index;
    }
    return index;
}

bool RecordedDesign::replayInto(LineDesignOutput& output) const {
    // The spans the output sees: the control span for the whole replay, each span of the line
    // from its cable to its span data. Each takes its cable's id from the output's drawCable.
    CatenarySpan controlSpan;
    // One object serves all the line's spans in turn, as each drawCable overwrites it with the
    // next span's copy.
    CatenarySpan lineSpan;
    std::vector<std::string> handles;
    const auto spanFor = [&](std::uint32_t span) -> CatenarySpan& {
        return span == 0 ? controlSpan : lineSpan;
    };
    for (std::size_t index = 0; index < handOvers_.size(); ++index) {
        const HandOver& handOver = handOvers_[index];
        CatenarySpan& span = spanFor(handOver.span);
        switch (handOver.kind) {
            case Kind::drawCable: {
                span = states_[handOver.detail];
                const std::optional<std::string> handle = output.drawCable(span);
                if (!handle) {
                    return false;
                }
                // Places rise by one with each cable, so growing the list leaves the earlier
                // handles where they are, for links that name them later.
                handles.resize(handOver.span + 1);
                handles[handOver.span] = *handle;
                break;
            }
            case Kind::controlCableDrawn:
                if (!output.controlCableDrawn(span, handles.at(0))) {
                    return false;
                }
                break;
            case Kind::storeResultRow:
                if (!output.storeResultRow(span, rows_[handOver.detail])) {
                    return false;
                }
                break;
            case Kind::storeSpanData: {
                // The copy was taken while recording, when no real cable existed. The id set by
                // this output's drawCable is therefore saved and put back over the copied one.
                const AcDbObjectId cable = span.cableObjectId;
                span = states_[handOver.detail];
                span.cableObjectId = cable;
                if (!output.storeSpanData(span)) {
                    return false;
                }
                break;
            }
            case Kind::controlSpanFinished:
                if (!output.controlSpanFinished(span)) {
                    return false;
                }
                break;
            case Kind::storeSpanLink: {
                const Link& link = links_[handOver.detail];
                // The recorded place is exchanged for the handle this output gave; a link to the
                // control cable uses place 0.
                if (!output.storeSpanLink(span, link.linkNumber, handles.at(link.linkedSpan))) {
                    return false;
                }
                break;
            }
            case Kind::controlSpanOffTheLine:
                if (!output.controlSpanOffTheLine(span)) {
                    return false;
                }
                break;
            case Kind::readControlRow: {
                const int rowNumber = static_cast<int>(handOver.detail);
                // Only a row that was found while recording can change the course here. If the
                // output now fails to give it, the jump stops one short of the span data, because
                // the loop's own increment then lands on it. The rows in between are not handed
                // over.
                const bool recorded = controlRows_.find(rowNumber) != controlRows_.end();
                if (recorded && !output.readControlRow(span, rowNumber)) {
                    // The output could not give the row back: the design ends that span's rows
                    // there and hands over its span data next.
                    index = spanDataAfter(index) - 1;
                } else if (!recorded) {
                    static_cast<void>(output.readControlRow(span, rowNumber));
                }
                break;
            }
        }
    }
    return true;
}

}  // namespace fennimar
