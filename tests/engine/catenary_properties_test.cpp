// Random spans checked against the closed-form catenary through both supports.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/plain_low_point_walk.h"
#include "tests/engine/span_fixtures.h"

namespace {

// The low point matches the support heights to this fraction of the height difference.
constexpr double kHeightTolerance = 1e-4;
// The tension search matches the length to this fraction of it.
constexpr double kLengthTolerance = 1e-6;

struct SpanCase {
    double span = 0.0;         // S, ft
    double heightRatio = 0.0;  // h / S
    bool leftHigher = false;
    bool givenRightToLeft = false;  // points handed over in the other order
    double startX = 0.0;            // drawing units
    double startY = 0.0;
    int xScale = 1;  // ft per drawing unit
    int yScale = 1;
    double weight = 0.0;         // lb/ft
    double constantRatio = 0.0;  // c / S: small is a slack cable, large a tight one
};

void showValue(const SpanCase& s, std::ostream& os) {
    os << "S=" << s.span << " h/S=" << s.heightRatio << (s.leftHigher ? " left" : " right")
       << " higher" << (s.givenRightToLeft ? " (right to left)" : "") << " start=(" << s.startX
       << ", " << s.startY << ") scales=" << s.xScale << "/" << s.yScale << " w=" << s.weight
       << " c/S=" << s.constantRatio;
}

// A real in [low, high], uniformly or (logarithmic) uniformly in its logarithm, over the whole
// range at every size.
rc::Gen<double> real(double low, double high, bool logarithmic = false) {
    constexpr int kSteps = 1'000'000;
    const rc::Gen<int> steps = rc::gen::resize(rc::kNominalSize, rc::gen::inRange(0, kSteps + 1));
    return rc::gen::map(steps, [=](int i) {
        const double t = static_cast<double>(i) / kSteps;
        return logarithmic ? low * std::pow(high / low, t) : low + (high - low) * t;
    });
}

// Level spans, gentle and steep inclines (up to 1.5 ft per ft), short and long spans, slack
// and tight cables. With `boundTightness`, steep spans are kept slack enough for the searches:
// the length of a tight, steep cable is known only to about (h / L) 1e-4 h, which can exceed
// its sag-related length over the chord.
rc::Gen<SpanCase> spanCases(bool boundTightness) {
    const rc::Gen<SpanCase> shapes = rc::gen::apply(
        [](double span, double ratio, bool leftHigher, bool reversed, double x, double y, int xs,
           int ys, double weight) {
            return SpanCase{span, ratio, leftHigher, reversed, x, y, xs, ys, weight, 0.0};
        },
        real(10.0, 1500.0, true),
        rc::gen::weightedOneOf<double>(
            {{1, rc::gen::just(0.0)}, {3, real(0.001, 0.2, true)}, {2, real(0.2, 1.5)}}),
        rc::gen::arbitrary<bool>(), rc::gen::arbitrary<bool>(), real(-500, 500), real(-500, 500),
        rc::gen::inRange(1, 101), rc::gen::inRange(1, 101), real(0.05, 3.0, true));
    return rc::gen::mapcat(shapes, [boundTightness](const SpanCase& shape) {
        const double maxRatio = boundTightness && shape.heightRatio > 0.0
                                    ? std::clamp(2.0 / shape.heightRatio, 0.2, 50.0)
                                    : 50.0;
        return rc::gen::map(real(0.2, maxRatio, true), [shape](double constantRatio) {
            SpanCase s = shape;
            s.constantRatio = constantRatio;
            return s;
        });
    });
}

double tensionOf(const SpanCase& s) {
    return s.constantRatio * s.span * s.weight;
}

CatenarySpan buildSpan(const SpanCase& s) {
    const double dx = s.span / s.xScale;
    const double dy = s.span * s.heightRatio / s.yScale;
    const AcGePoint2d left(s.startX, s.startY + (s.leftHigher ? dy : 0.0));
    const AcGePoint2d right(s.startX + dx, s.startY + (s.leftHigher ? 0.0 : dy));
    const double tension = tensionOf(s);
    const AcGePoint2d first = s.givenRightToLeft ? right : left;
    const AcGePoint2d second = s.givenRightToLeft ? left : right;
    return {first, second, 0.0, 0.0000111, 0.0,      tension,  0,        120,
            2,     0,      120, 10,        s.xScale, s.yScale, s.weight, tension};
}

// The closed-form catenary with constant c through the span's supports.
struct ClosedForm {
    double c;
    double S;
    double h;
    bool leftHigher;

    ClosedForm(const CatenarySpan& span, double tension)
        : c(tension / span.weightPerFoot),
          S(span.spanLength),
          h(span.spanHeightDifference),
          leftHigher(span.catenaryStartXY.y > span.catenaryEndXY.y) {}

    // Distance a from the left support to the low point: c cosh((S-a)/c) - c cosh(a/c) = +-h.
    [[nodiscard]] double lowPointDistance() const {
        const double shift = c * std::asinh(h / (2.0 * c * std::sinh(S / (2.0 * c))));
        return leftHigher ? S / 2.0 + shift : S / 2.0 - shift;
    }
    [[nodiscard]] double length() const {
        return std::hypot(h, 2.0 * c * std::sinh(S / (2.0 * c)));
    }
    [[nodiscard]] double rise(double distance) const { return c * (std::cosh(distance / c) - 1.0); }
    // How far the low point may lie from the closed form: the height tolerance over the rate
    // at which the height difference changes with it, L / c.
    [[nodiscard]] double distanceTolerance() const {
        return 1.01 * kHeightTolerance * h * c / length() + 1e-9 * (S + c);
    }
    // The length follows the height difference by h / L.
    [[nodiscard]] double lengthTolerance() const {
        const double L = length();
        return kLengthTolerance * L + 1.01 * kHeightTolerance * h * h / L;
    }
};

// Keeps the searches' progress lines out of the test output.
class Quiet {
  public:
    Quiet() : scope_([](std::string_view) {}) {}

  private:
    fennimar::ScopedPrintSink scope_;
};

RC_GTEST_PROP(CatenaryProperties, PointsInEitherOrderGiveTheSameSpan, ()) {
    SpanCase s = *spanCases(false);
    s.givenRightToLeft = false;
    const CatenarySpan forward = buildSpan(s);
    s.givenRightToLeft = true;
    const CatenarySpan backward = buildSpan(s);
    RC_ASSERT(forward.spanLength == backward.spanLength);
    RC_ASSERT(forward.spanHeightDifference == backward.spanHeightDifference);
    RC_ASSERT(forward.catenaryStartXY.x == backward.catenaryStartXY.x);
    RC_ASSERT(forward.catenaryStartXY.y == backward.catenaryStartXY.y);
    RC_ASSERT(forward.catenaryStartXY.x <= forward.catenaryEndXY.x);
}

RC_GTEST_PROP(CatenaryProperties, LowPointLiesOnTheCatenaryThroughBothSupports, ()) {
    const SpanCase s = *spanCases(false);
    CatenarySpan span = buildSpan(s);
    const double tension = tensionOf(s);
    const Quiet quiet;
    span.solveLowPoint(tension);
    const ClosedForm closed(span, tension);

    RC_ASSERT(std::fabs(span.leftSupportDistance - closed.lowPointDistance()) <=
              closed.distanceTolerance());
    RC_ASSERT(std::fabs(span.leftSupportDistance + span.rightSupportDistance - span.spanLength) <=
              1e-12 * (std::fabs(span.leftSupportDistance) + span.spanLength));

    // Both supports, measured in the drawing from the stored low point, sit at the catenary's
    // height above it.
    const AcGePoint2d low = span.catenaryLowPointXY;
    const double rounding = 1e-12 *
                                (std::fabs(low.y) + std::fabs(span.catenaryStartXY.y) +
                                 std::fabs(span.catenaryEndXY.y) + 1.0) *
                                span.yScaleFeetperInch +
                            1e-9 * closed.h;
    const double leftHeight = (span.catenaryStartXY.y - low.y) * span.yScaleFeetperInch;
    const double rightHeight = (span.catenaryEndXY.y - low.y) * span.yScaleFeetperInch;
    RC_ASSERT(std::fabs(leftHeight - closed.rise(span.leftSupportDistance)) <= rounding);
    RC_ASSERT(std::fabs(rightHeight - closed.rise(span.rightSupportDistance)) <=
              kHeightTolerance * closed.h + rounding);
    RC_ASSERT(std::fabs((low.x - span.catenaryStartXY.x) * span.xScaleFeetperInch -
                        span.leftSupportDistance) <=
              1e-12 * (std::fabs(low.x) + std::fabs(span.catenaryStartXY.x) + 1.0) *
                      span.xScaleFeetperInch +
                  1e-9 * closed.S);
}

// The search takes runs of passes at once; it must end exactly where the walk taken pass by
// pass ends, with the same progress lines, on tight cables too (low points far beyond the
// span, walks of hundreds of thousands of passes).
RC_GTEST_PROP(CatenaryProperties, LowPointIsThatOfThePassByPassWalk, ()) {
    SpanCase s = *spanCases(false);
    s.constantRatio *= *real(1.0, 1000.0, true);
    CatenarySpan span = buildSpan(s);
    const double tension = tensionOf(s);

    std::vector<std::string> walkLines;
    engine_test::PlainLowPoint walk;
    {
        const engine_test::PrintCalls printed;
        walk = engine_test::plainLowPointWalk(span, tension);
        walkLines = printed.calls();
    }
    const engine_test::PrintCalls printed;
    span.solveLowPoint(tension);

    RC_ASSERT(span.leftSupportDistance == walk.leftSupportDistance);
    RC_ASSERT(span.rightSupportDistance == walk.rightSupportDistance);
    RC_ASSERT(span.catenaryLowPointXY.x == walk.lowPoint.x);
    RC_ASSERT(span.catenaryLowPointXY.y == walk.lowPoint.y);
    RC_ASSERT(printed.calls() == walkLines);
}

RC_GTEST_PROP(CatenaryProperties, ArcLengthsGiveTheClosedFormLength, ()) {
    const SpanCase s = *spanCases(false);
    CatenarySpan span = buildSpan(s);
    const double tension = tensionOf(s);
    const Quiet quiet;
    span.solveLowPoint(tension);
    span.computeArcLengths(tension);
    const ClosedForm closed(span, tension);
    RC_ASSERT(std::fabs(span.getTotalCableLength() - closed.length()) <= closed.lengthTolerance());
}

// A target from computeArcLengths at one tension, searched from another (higher or lower) as
// the Sag command searches: from the length located at the start tension.
RC_GTEST_PROP(CatenaryProperties, TensionSearchInvertsTheArcLengths, ()) {
    const SpanCase s = *spanCases(true);
    const double startTension = tensionOf(s);
    const double trueTension = startTension * *real(0.3, 3.0, true);
    const Quiet quiet;

    CatenarySpan reference = buildSpan(s);
    reference.solveLowPoint(trueTension);
    reference.computeArcLengths(trueTension);
    const double target = reference.getTotalCableLength();

    CatenarySpan span = buildSpan(s);
    span.solveLowPoint(startTension);
    span.computeArcLengths(startTension);
    span.totalCableLength = target;
    span.solveTensionForLength(startTension);

    const TensionSearchResult result = span.getTensionSearchResult();
    RC_TAG(trueTension > startTension ? "raised" : "walked down",
           result == TensionSearchResult::converged ? "converged" : "pass limit");
    RC_ASSERT(result != TensionSearchResult::unattainable);
    RC_ASSERT(span.getTotalCableLength() == target);
    const double found = span.getCableTension();
    RC_ASSERT(found > 0.0);

    // Where the search converged, the fields belong to the tension found.
    const double located = span.leftArcLength + span.rightArcLength;
    span.solveLowPoint(found);
    span.computeArcLengths(found);
    if (result == TensionSearchResult::converged) {
        RC_ASSERT(span.leftArcLength + span.rightArcLength == located);
        RC_ASSERT(std::fabs(span.getTotalCableLength() - target) <= kLengthTolerance * target);
    }
    // Against the closed form the target and the found length are each known to the low
    // point's length resolution.
    const ClosedForm atFound(span, found);
    const ClosedForm atTrue(span, trueTension);
    RC_ASSERT(std::fabs(atFound.length() - atTrue.length()) <=
              atFound.lengthTolerance() + atTrue.lengthTolerance());
}

RC_GTEST_PROP(CatenaryProperties, TargetsNoLongerThanTheChordAreUnattainable, ()) {
    const SpanCase s = *spanCases(false);
    CatenarySpan span = buildSpan(s);
    const double tension = tensionOf(s);
    const Quiet quiet;
    span.solveLowPoint(tension);
    span.computeArcLengths(tension);
    const double target = span.chordLength() * (1.0 - *real(0.0, 0.5));
    span.totalCableLength = target;
    span.setCableTension(123.0);
    span.solveTensionForLength(tension);
    RC_ASSERT(span.getTensionSearchResult() == TensionSearchResult::unattainable);
    RC_ASSERT(span.getCableTension() == 123.0);
    RC_ASSERT(span.getTotalCableLength() == target);
}

RC_GTEST_PROP(CatenaryProperties, PoleLoadsFollowTheSupportAngles, ()) {
    const SpanCase s = *spanCases(false);
    CatenarySpan span = buildSpan(s);
    const double H = tensionOf(s);
    const Quiet quiet;
    engine_test::solveReference(span, H);
    span.computeLeftPoleLoads();
    span.computeRightPoleLoads();

    const ClosedForm closed(span, H);
    const double a = closed.lowPointDistance();
    const double n = span.noConductors;
    // Both loads change with the support distance at most by n w per foot.
    const double tolerance = n * span.weightPerFoot * closed.distanceTolerance() + 1e-9 * n * H;
    RC_ASSERT(std::fabs(span.leftPoleLoad - n * H * std::tanh(std::fabs(a) / closed.c)) <=
              tolerance);
    RC_ASSERT(std::fabs(span.rightPoleLoad -
                        n * H * std::tanh(std::fabs(closed.S - a) / closed.c)) <= tolerance);
    RC_ASSERT(std::fabs(span.leftPoleHorizLoad - n * H / std::cosh(a / closed.c)) <= tolerance);
    RC_ASSERT(std::fabs(span.rightPoleHorizLoad - n * H / std::cosh((closed.S - a) / closed.c)) <=
              tolerance);
}

// The Sag command's rows: reset, lengthen, search from the maximum tension. A warmer cable
// is longer, sags more and carries less tension; cooling below the minimum temperature needs
// more than the maximum tension.
RC_GTEST_PROP(CatenaryProperties, TensionFallsAsTemperatureRises, ()) {
    const SpanCase s = *spanCases(true);
    CatenarySpan span = buildSpan(s);
    const double maxTension = span.getMaxCableTensionAllowed();
    const Quiet quiet;
    engine_test::solveReference(span, maxTension);

    // The two lengths must differ by more than the length resolution at both temperatures.
    const ClosedForm closed(span, maxTension);
    const double resolution = 2.0 * closed.lengthTolerance() / closed.length();
    const int minimumRise = static_cast<int>(std::ceil(2.0 * resolution / span.coeffExpansion));
    // Cooling must leave the cable longer than its chord: at most 90% of its excess over it.
    const double excess = span.minTemperatureCableLength / span.chordLength() - 1.0;
    const int coolest =
        std::max(-60, static_cast<int>(std::ceil(-0.9 * excess / span.coeffExpansion)));
    const int cooler = std::max(coolest, *rc::gen::inRange(-60, 100));
    const int warmer = cooler + std::max(1, minimumRise) + *rc::gen::inRange(0, 60);

    span.resetToMinTemperature();
    span.changeTemperatureBy(cooler);
    span.solveTensionForLength(maxTension);
    RC_ASSERT(span.getTensionSearchResult() != TensionSearchResult::unattainable);
    const double coolerTension = span.getCableTension();

    span.resetToMinTemperature();
    span.changeTemperatureBy(warmer);
    span.solveTensionForLength(maxTension);
    RC_ASSERT(span.getTensionSearchResult() != TensionSearchResult::unattainable);
    RC_ASSERT(span.getCableTension() < coolerTension);
    RC_ASSERT(span.cableTemperature == warmer);
}

}  // namespace
