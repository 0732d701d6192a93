#include "commands/design/finite_results.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

#include "commands/design/line_design.h"
#include "commands/design/line_design_output.h"

namespace fennimar {
namespace {

struct RealField {
    // cppcheck-suppress unusedStructMember
    std::string_view name;
    double CatenarySpan::*field;
};

// Every real a cable is drawn from or its span data stores.
constexpr std::array<RealField, 19> kRealFields{{
    {"spanLength", &CatenarySpan::spanLength},
    {"leftSupportDistance", &CatenarySpan::leftSupportDistance},
    {"rightSupportDistance", &CatenarySpan::rightSupportDistance},
    {"spanHeightDifference", &CatenarySpan::spanHeightDifference},
    {"spanSag", &CatenarySpan::spanSag},
    {"spanApparentSag", &CatenarySpan::spanApparentSag},
    {"leftPoleLoad", &CatenarySpan::leftPoleLoad},
    {"leftPoleHorizLoad", &CatenarySpan::leftPoleHorizLoad},
    {"rightPoleLoad", &CatenarySpan::rightPoleLoad},
    {"rightPoleHorizLoad", &CatenarySpan::rightPoleHorizLoad},
    {"leftArcLength", &CatenarySpan::leftArcLength},
    {"rightArcLength", &CatenarySpan::rightArcLength},
    {"totalCableLength", &CatenarySpan::totalCableLength},
    {"minTemperatureCableLength", &CatenarySpan::minTemperatureCableLength},
    {"cableTension", &CatenarySpan::cableTension},
    {"maxCableTensionAllowed", &CatenarySpan::maxCableTensionAllowed},
    {"weightPerFoot", &CatenarySpan::weightPerFoot},
    {"xScaleFeetperInch", &CatenarySpan::xScaleFeetperInch},
    {"yScaleFeetperInch", &CatenarySpan::yScaleFeetperInch},
}};

bool finitePoint(AcGePoint2d point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

std::optional<std::string> nonFiniteField(const CatenarySpan& span) {
    const auto* const real =
        std::find_if(kRealFields.begin(), kRealFields.end(),
                     [&span](const RealField& field) { return !std::isfinite(span.*field.field); });
    if (real != kRealFields.end()) {
        return std::string(real->name);
    }
    if (!finitePoint(span.catenaryStartXY)) {
        return "catenaryStartXY";
    }
    if (!finitePoint(span.catenaryEndXY)) {
        return "catenaryEndXY";
    }
    if (!finitePoint(span.catenaryLowPointXY)) {
        return "catenaryLowPointXY";
    }
    return std::nullopt;
}

std::optional<std::string> nonFiniteValue(const ResultRow& row) {
    const std::array<std::pair<std::string_view, double>, 4> values{{
        {"totalCableLength", row.totalCableLength},
        {"cableTension", row.cableTension},
        {"spanSag", row.spanSag},
        {"spanApparentSag", row.spanApparentSag},
    }};
    for (const auto& [name, value] : values) {
        if (!std::isfinite(value)) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

// Takes every hand-over without drawing or storing anything, keeps the control span's rows for
// the spans of the line, and stops the design at the first value that is not finite.
class FiniteResultCheck : public LineDesignOutput {
  public:
    std::optional<std::string> drawCable(CatenarySpan& span) override {
        if (controlSpan_ == nullptr) {
            controlSpan_ = &span;
        } else {
            // A span of the line is drawn just before its link is stored.
            spanLink_ = lastLink_ + 1;
        }
        if (!check(span, nonFiniteField(span))) {
            return std::nullopt;
        }
        return std::string("0");
    }
    bool controlCableDrawn(CatenarySpan& /*controlSpan*/, const std::string& /*handle*/) override {
        return true;
    }
    bool storeResultRow(CatenarySpan& span, const ResultRow& row) override {
        if (!check(span, nonFiniteValue(row))) {
            return false;
        }
        if (&span == controlSpan_) {
            controlRows_[row.rowNumber] = {row.cableTemperature, row.cableTension};
        }
        return true;
    }
    bool storeSpanData(CatenarySpan& span) override { return check(span, nonFiniteField(span)); }
    bool controlSpanFinished(CatenarySpan& /*controlSpan*/) override { return true; }
    bool storeSpanLink(CatenarySpan& /*controlSpan*/, int linkNumber,
                       const std::string& /*handle*/) override {
        lastLink_ = linkNumber;
        return true;
    }
    bool controlSpanOffTheLine(CatenarySpan& /*controlSpan*/) override { return true; }
    std::optional<ControlRow> readControlRow(CatenarySpan& /*controlSpan*/,
                                             int rowNumber) override {
        const auto row = controlRows_.find(rowNumber);
        if (row == controlRows_.end()) {
            return std::nullopt;
        }
        return row->second;
    }

    [[nodiscard]] const std::optional<NonFiniteResult>& found() const { return found_; }

  private:
    bool check(const CatenarySpan& span, std::optional<std::string> quantity) {
        if (!quantity) {
            return true;
        }
        found_ = NonFiniteResult{&span == controlSpan_ ? 0 : spanLink_, std::move(*quantity)};
        return false;
    }

    const CatenarySpan* controlSpan_ = nullptr;
    std::map<int, ControlRow> controlRows_;
    int lastLink_ = 0;
    int spanLink_ = 0;  // the link number of the span of the line being designed
    std::optional<NonFiniteResult> found_;
};

}  // namespace

std::optional<NonFiniteResult> findNonFiniteResult(const SpanParameters& parameters,
                                                   const AttachmentPointList& polePoints,
                                                   AcGePoint2d controlStart,
                                                   AcGePoint2d controlEnd) {
    FiniteResultCheck check;
    designLine(parameters, polePoints, controlStart, controlEnd, check, ProgressLines::silent);
    return check.found();
}

}  // namespace fennimar
