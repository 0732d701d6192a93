/*
 * Turns each hand-over into an entry of one ordered list and, beside it, fills maps that tests
 * look up by cable, link number or handle. drawCable has to come first for a span, because it
 * gives the span the id under which the later calls file their data. The recorded calls end in
 * record(), which decides from the position in the list whether to refuse. The maps are filled
 * before that decision, so they also hold what was refused.
 */
#pragma once
// A LineDesignOutput that records every hand-over and keeps the rows it was given, so that the
// design can run without the host. Cables get ids 1, 2, ... and handle texts "C1", "C2", ...

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/design/line_design_output.h"

namespace fennimar {

struct Handover {
    std::string kind;         // "drawCable", "controlCableDrawn", "storeResultRow", ...
    std::uint64_t cable = 0;  // serial of the span's cableObjectId at the hand-over
    int number = 0;           // row or link number
    std::string handle;       // the handle text handed over or returned
};

// Copied at storeSpanData, because the span object can go on changing. It is filled by position,
// so the member order must match the braces there.
struct SpanSnapshot {
    AcGePoint2d start;
    AcGePoint2d end;
    std::int32_t cableTemperature = 0;
    double cableTension = 0.0;
    double xScaleFeetperInch = 0.0;
    double yScaleFeetperInch = 0.0;
    double leftPoleLoad = 0.0;
    double rightPoleLoad = 0.0;
};

class RecordingOutput : public LineDesignOutput {
  public:
    // The hand-over of this index (counted from 0) is refused; -1 refuses none.
    explicit RecordingOutput(int refuseAt = -1) : refuseAt_(refuseAt) {}

    std::optional<std::string> drawCable(CatenarySpan& span) override {
        // The id must be set before record(), which is given the span's serial. Counting up first
        // makes the first cable 1.
        span.cableObjectId = AcDbObjectId(++cablesDrawn_);
        const std::string handle = "C" + std::to_string(cablesDrawn_);
        drawnStart[handle] = span.getStartPoint();
        drawnEnd[handle] = span.getEndPoint();
        if (!record({"drawCable", serial(span), 0, handle})) {
            return std::nullopt;
        }
        return handle;
    }
    bool controlCableDrawn(CatenarySpan& controlSpan, const std::string& handleText) override {
        return record({"controlCableDrawn", serial(controlSpan), 0, handleText});
    }
    bool storeResultRow(CatenarySpan& span, const ResultRow& row) override {
        rows[serial(span)].push_back(row);
        return record({"storeResultRow", serial(span), row.rowNumber, {}});
    }
    bool storeSpanData(CatenarySpan& span) override {
        // A second call for the same cable replaces the snapshot, whereas rows accumulate.
        spanData[serial(span)] = {span.getStartPoint(),   span.getEndPoint(),
                                  span.cableTemperature,  span.getCableTension(),
                                  span.xScaleFeetperInch, span.yScaleFeetperInch,
                                  span.leftPoleLoad,      span.rightPoleLoad};
        return record({"storeSpanData", serial(span), 0, {}});
    }
    bool controlSpanFinished(CatenarySpan& controlSpan) override {
        return record({"controlSpanFinished", serial(controlSpan), 0, {}});
    }
    bool storeSpanLink(CatenarySpan& controlSpan, int linkNumber,
                       const std::string& handleText) override {
        links[linkNumber] = handleText;
        return record({"storeSpanLink", serial(controlSpan), linkNumber, handleText});
    }
    bool controlSpanOffTheLine(CatenarySpan& controlSpan) override {
        return record({"controlSpanOffTheLine", serial(controlSpan), 0, {}});
    }
    // Reading is not a hand-over: it is not recorded and cannot be refused, so it does not shift
    // the refusal index. A row number that was not stored gives nullopt.
    std::optional<ControlRow> readControlRow(CatenarySpan& controlSpan, int rowNumber) override {
        const std::vector<ResultRow>& stored = rows[serial(controlSpan)];
        for (const ResultRow& row : stored) {
            if (row.rowNumber == rowNumber) {
                return ControlRow{row.cableTemperature, row.cableTension};
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] std::vector<std::string> kinds() const {
        std::vector<std::string> result;
        for (const Handover& handover : handovers) {
            result.push_back(handover.kind);
        }
        return result;
    }
    // A refused drawCable is listed too, although its caller received no handle.
    [[nodiscard]] std::vector<std::string> drawnHandles() const {
        std::vector<std::string> result;
        for (const Handover& handover : handovers) {
            if (handover.kind == "drawCable") {
                result.push_back(handover.handle);
            }
        }
        return result;
    }

    std::vector<Handover> handovers;
    std::map<std::uint64_t, std::vector<ResultRow>> rows;
    std::map<std::uint64_t, SpanSnapshot> spanData;
    std::map<int, std::string> links;
    std::map<std::string, AcGePoint2d> drawnStart;
    std::map<std::string, AcGePoint2d> drawnEnd;

  private:
    static std::uint64_t serial(const CatenarySpan& span) { return span.cableObjectId.serial(); }

    bool record(Handover handover) {
        // The size before the append is this entry's index from 0: with refuseAt_ 2 the third
        // hand-over is kept but answered with false. An index of -1 never equals a size.
        const bool refused = static_cast<int>(handovers.size()) == refuseAt_;
        handovers.push_back(std::move(handover));
        return !refused;
    }

    int refuseAt_;
    std::uint64_t cablesDrawn_ = 0;
};

}  // namespace fennimar
