#include "commands/design/recorded_design.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/design/line_design.h"

namespace fennimar {
namespace {

struct FiniteCase {
    std::string name;
    std::vector<AcGePoint2d> line;
    AcGePoint2d controlStart;
    AcGePoint2d controlEnd;
    std::function<void(SpanParameters&)> change;
    std::optional<int> nonFiniteLink;  // nothing: every value finite
};

void PrintTo(const FiniteCase& c, std::ostream* os) {
    *os << c.name;
}

class FiniteResults : public testing::TestWithParam<FiniteCase> {};

TEST_P(FiniteResults, NameTheFirstSpanWhoseDesignLeavesTheRealsAndStopTheDesignThere) {
    const FiniteCase& c = GetParam();
    SpanParameters parameters;
    if (c.change) {
        c.change(parameters);
    }
    AttachmentPointList line;
    for (const AcGePoint2d point : c.line) {
        line.append(point);
    }
    RecordedDesign design;

    const bool designed = designLine(parameters, line, c.controlStart, c.controlEnd, design);
    const std::optional<NonFiniteResult>& found = design.nonFinite();

    ASSERT_EQ(found.has_value(), c.nonFiniteLink.has_value())
        << (found ? found->quantity : std::string("all finite"));
    if (found) {
        EXPECT_EQ(found->linkNumber, *c.nonFiniteLink);
        EXPECT_FALSE(found->quantity.empty());
    }
    EXPECT_EQ(designed, !found.has_value()) << "the design stops at the value";
}

const FiniteCase kFiniteCases[] = {
    {"ordinaryLine",
     {{0.0, 1.0}, {1.5, 1.2}, {3.0, 0.9}},
     {0.0, 1.0},
     {1.5, 1.2},
     nullptr,
     std::nullopt},
    {"tinySpan", {{0.0, 1.0}}, {0.0, 1.0}, {1e-9, 1.0}, nullptr, std::nullopt},
    // 1e308 drawing units at 200 ft each: the span in feet is infinite.
    {"controlPointFarOut", {{0.0, 1.0}}, {0.0, 1.0}, {1e308, 1.0}, nullptr, 0},
    // A span of 1e15 ft: cosh of the span over the catenary constant overflows.
    {"controlSpanOfAQuadrillionFeet", {{0.0, 1.0}}, {0.0, 1.0}, {5e12, 1.0}, nullptr, 0},
    // Spans from the right: (P3, P4) is link 1, (P2, P3) link 2, the control span link 3.
    {"secondSpanFromTheRight",
     {{0.0, 1.0}, {1.5, 1.2}, {5e12, 1.0}, {5e12 + 1.5, 1.1}},
     {0.0, 1.0},
     {1.5, 1.2},
     nullptr,
     2},
    {"cableFarTooHeavyForItsTension",
     {{0.0, 1.0}},
     {0.0, 1.0},
     {1.5, 1.2},
     [](SpanParameters& p) { p.weightPerFoot = 1e300; },
     0},
};

INSTANTIATE_TEST_SUITE_P(Lines, FiniteResults, testing::ValuesIn(kFiniteCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

}  // namespace
}  // namespace fennimar
