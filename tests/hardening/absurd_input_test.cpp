// Absurd points at Sag's picks: far out in the drawing, spans of astronomical length, two equal
// points, a span of the smallest double, a number beyond the reals. Each ends the command with
// one message, and the drawing is left as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/hardening/hardening_host.h"

namespace fennimar::hardening {
namespace {

struct AbsurdCase {
    std::string name;
    std::vector<std::string> picks;  // after "Sag" and "OK"
    std::string message;
};

void PrintTo(const AbsurdCase& c, std::ostream* os) {
    *os << c.name;
}

class AbsurdPoints : public testing::TestWithParam<AbsurdCase> {};

TEST_P(AbsurdPoints, EndSagWithAMessageAndLeaveTheDrawingAsItWas) {
    HardeningHost host(std::make_unique<DrawingDatabase>());
    const std::size_t objectsBefore = host.drawing().objectCount();
    const std::uint64_t handleBefore = host.drawing().handleSeed().value();
    std::vector<std::string> lines = {"Sag", "OK"};
    lines.insert(lines.end(), GetParam().picks.begin(), GetParam().picks.end());

    host.run(lines);

    EXPECT_NE(host.transcript().find(GetParam().message), std::string::npos) << host.transcript();
    EXPECT_EQ(host.drawing().objectCount(), objectsBefore);
    EXPECT_EQ(host.drawing().handleSeed().value(), handleBefore);
}

const AbsurdCase kAbsurdCases[] = {
    {"controlPointAt1e308",
     {"0,0", "X", "0,0", "1e308,0"},
     "\nSag ended: the control span's spanLength is not a finite number (the points lie too far "
     "apart, or the cable is too heavy for its tension); nothing was drawn."},
    // 5e12 drawing units at the default 200 ft each.
    {"controlSpanOf1e15Feet",
     {"0,0", "X", "0,0", "5e12,0"},
     "\nSag ended: the control span's leftArcLength is not a finite number"},
    {"poleAt1e308",
     {"0,0", "1,0", "1e308,0", "X", "0,0", "1,0"},
     "\nSag ended: the spanLength of the span from poleline attachment point 2 to 3 is not a "
     "finite number"},
    {"poleAt5e12",
     {"0,0", "1,0", "5e12,1", "X", "0,0", "1,0"},
     "\nSag ended: the leftArcLength of the span from poleline attachment point 2 to 3 is not a "
     "finite number"},
    {"twoEqualPoles",
     {"1,1", "1,1", "X", "1,1", "2,1"},
     "\nSag ended: two neighbouring poleline attachment points have the same x; nothing was "
     "drawn."},
    {"twoEqualControlPoints",
     {"1,1", "X", "1,1", "1,1"},
     "\nSag ended: the two control span attachment points have the same x; nothing was drawn."},
    {"spanOfTheSmallestDouble",
     {"0,0", "X", "0,0", "5e-324,0"},
     "\nSag ended: the two control span attachment points have the same x; nothing was drawn."},
    // The input ends after the refused point: the command is cancelled.
    {"numberBeyondTheReals", {"0,0", "1e999,0"}, "1e999,0\nPoint or option keyword required."},
};

INSTANTIATE_TEST_SUITE_P(Sag, AbsurdPoints, testing::ValuesIn(kAbsurdCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

}  // namespace
}  // namespace fennimar::hardening
