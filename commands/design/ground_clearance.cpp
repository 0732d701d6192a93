/*
 * Finds which parts of a span have ground beneath them and where the cable comes closest to it.
 * groundClearance first asks coveredStretches and gives up when nothing is covered; then it turns
 * each ground segment into feet, lets leastOverPiece pick the critical station, takes the cable's
 * height there from CableCurve and keeps the smallest difference. The span must be solved
 * beforehand, as its tension and low point are only read here.
 */
#include "commands/design/ground_clearance.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace fennimar {

namespace {

// The cable of a solved span in feet: its height at a station.
class CableCurve {
  public:
    // A tension of 2000 and a weight per foot of 0.5 give a constant of 4000 ft. Weight and
    // tension must not be zero: one divides here, and the constant they form divides in heightAt.
    explicit CableCurve(const CatenarySpan& span)
        : constant_(span.cableTension / span.weightPerFoot),
          lowStation_(span.catenaryLowPointXY.x * span.xScaleFeetperInch),
          lowHeight_(span.catenaryLowPointXY.y * span.yScaleFeetperInch) {}

    // At the low point cosh gives 1 and the height is lowHeight_. With a constant of 4000, 400 ft
    // to either side the cable is 4000 * (cosh(0.1) - 1), about 20.02 ft, higher.
    [[nodiscard]] double heightAt(double station) const {
        return lowHeight_ + constant_ * (std::cosh((station - lowStation_) / constant_) - 1.0);
    }
    // Where the cable's slope is the given one.
    [[nodiscard]] double stationOfSlope(double slope) const {
        // The slope of the curve is sinh((station - lowStation_) / constant_), which asinh undoes.
        // It takes any real slope, so steep ground needs no case of its own, and level ground
        // leads to the low point.
        return lowStation_ + constant_ * std::asinh(slope);
    }

  private:
    double constant_;
    double lowStation_;
    double lowHeight_;
};

// Both values are in feet; the ground height is the one at that station.
struct Candidate {
    double station = 0.0;
    double groundHeight = 0.0;
};

// The station of least clearance over one piece of ground (feet), within the span's stations;
// nothing when the piece lies beside the span.
std::optional<Candidate> leastOverPiece(const CableCurve& cable, AcGePoint2d from, AcGePoint2d to,
                                        double spanStart, double spanEnd) {
    // A segment may be drawn from right to left; the limits below rely on from being the left end.
    if (from.x > to.x) {
        std::swap(from, to);
    }
    const double first = std::max(from.x, spanStart);
    const double last = std::min(to.x, spanEnd);
    // Has to come before the clamp, whose behaviour is undefined when its lower bound exceeds the
    // upper.
    if (first > last) {
        return std::nullopt;
    }
    if (to.x == from.x) {
        // A step in the ground: its top counts.
        return Candidate{from.x, std::max(from.y, to.y)};
    }
    const double slope = (to.y - from.y) / (to.x - from.x);
    // The distance is convex, so when the ideal station falls outside the piece the nearer end is
    // the least. For ground rising from 10 ft at station 100 to 30 ft at 300, with the low point
    // at 200 and a constant of 4000, the ideal station is about 599; it is clamped to 300, where
    // the ground is 30 ft high.
    const double station = std::clamp(cable.stationOfSlope(slope), first, last);
    return Candidate{station, from.y + slope * (station - from.x)};
}

}  // namespace

std::vector<Stretch> coveredStretches(const CatenarySpan& span,
                                      std::span<const GroundSegment> ground) {
    const double fromX = std::min(span.catenaryStartXY.x, span.catenaryEndXY.x);
    const double toX = std::max(span.catenaryStartXY.x, span.catenaryEndXY.x);
    std::vector<std::pair<double, double>> reaches;
    reaches.reserve(ground.size());
    // std::minmax returns references into the segment, so the lambda must take it by reference;
    // the values are copied when they enter reaches.
    std::ranges::transform(ground, std::back_inserter(reaches), [](const GroundSegment& segment) {
        return std::minmax(segment.start.x, segment.end.x);
    });
    // With the left ends ascending, a reach can only join the last merged one.
    std::sort(reaches.begin(), reaches.end());
    const double tolerance = AcGeContext::gTol.equalPoint;
    // Merged reaches, in drawing units, cut to the span.
    std::vector<std::pair<double, double>> merged;
    for (const auto& [left, right] : reaches) {
        if (!merged.empty() && left <= merged.back().second + tolerance) {
            // The larger right end is kept because a piece may lie wholly inside an earlier one: 0
            // to 10, 2 to 5 and 9 to 14 merge into 0 to 14.
            merged.back().second = std::max(merged.back().second, right);
        } else {
            merged.emplace_back(left, right);
        }
    }
    const double xScale = span.xScaleFeetperInch;
    std::vector<Stretch> stretches;
    for (const auto& [left, right] : merged) {
        const double first = std::max(left, fromX);
        const double last = std::min(right, toX);
        // A reach beside the span comes out negative here and is dropped along with mere touches.
        if (last - first > tolerance) {
            // Within the tolerance of a pole counts as reaching it.
            stretches.push_back({(first - fromX <= tolerance ? fromX : first) * xScale,
                                 (toX - last <= tolerance ? toX : last) * xScale});
        }
    }
    return stretches;
}

std::optional<SpanClearance> groundClearance(const CatenarySpan& span,
                                             std::span<const GroundSegment> ground) {
    std::vector<Stretch> covered = coveredStretches(span, ground);
    if (covered.empty()) {
        return std::nullopt;
    }
    const AcGePoint2d start = span.catenaryStartXY;
    const AcGePoint2d end = span.catenaryEndXY;
    const double xScale = span.xScaleFeetperInch;
    const double yScale = span.yScaleFeetperInch;
    const CableCurve cable(span);
    const double spanStart = start.x * xScale;
    const double spanEnd = end.x * xScale;
    // Exact comparison works because coveredStretches snaps an end near a pole to the pole's own x
    // and multiplies it by the same scale.
    const bool whole = covered.size() == 1 &&
                       covered.front().from == std::min(spanStart, spanEnd) &&
                       covered.front().to == std::max(spanStart, spanEnd);

    std::optional<SpanClearance> least;
    for (const GroundSegment& segment : ground) {
        const AcGePoint2d from(segment.start.x * xScale, segment.start.y * yScale);
        const AcGePoint2d to(segment.end.x * xScale, segment.end.y * yScale);
        const std::optional<Candidate> candidate =
            leastOverPiece(cable, from, to, spanStart, spanEnd);
        if (!candidate) {
            continue;
        }
        const double cableHeight = cable.heightAt(candidate->station);
        const double clearance = cableHeight - candidate->groundHeight;
        // Where pieces overlap, the higher ground gives the smaller clearance and wins without a
        // case of its own. Of equal clearances the earlier segment's is kept.
        if (!least || clearance < least->clearance) {
            least = SpanClearance{clearance,
                                  candidate->station,
                                  {candidate->station / xScale, cableHeight / yScale},
                                  {candidate->station / xScale, candidate->groundHeight / yScale},
                                  {},
                                  true};
        }
    }
    if (least) {
        // The stretches are moved out only now, after whole was worked out from them.
        least->covered = std::move(covered);
        least->coversWholeSpan = whole;
    }
    return least;
}

}  // namespace fennimar
