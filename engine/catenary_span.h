#pragma once
// One overhead cable hung between two attachment points of neighbouring poles.
//
// Units: lengths in feet, tensions and loads in pounds, weightPerFoot in lb/ft, temperatures in
// whole degrees Fahrenheit. The attachment points and the low point are held in drawing units;
// a horizontal drawing distance dx is dx * xScaleFeetperInch feet, a vertical one dy is
// dy * yScaleFeetperInch feet. x runs to the right, y upward.
//
// The catenary: with H = cableTension and w = weightPerFoot the constant is c = H / w (feet). A
// cable point at horizontal distance d from the low point lies c * (cosh(d / c) - 1) above it,
// and the cable from the low point to it is c * sinh(|d| / c) long.
//
// The computing operations return nothing and leave their results in the fields, to be read by
// later operations. They assume this order: locate the low point for a tension, compute the arc
// lengths for the same tension, remember that length as the minimum-temperature length, compute
// the pole loads; then for each temperature reset, lengthen (and creep), search the tension for
// the new length (or set another span's tension and locate the low point and the arc lengths
// for it), and compute the sags.

#include <cstdint>

#include "host/acdb_ids.h"
#include "host/acge.h"

// How the last tension search ended.
enum class TensionSearchResult {
    converged,    // the cable length at cableTension matches the target
    passLimit,    // the search ran out of passes; cableTension is interpolated
    unattainable  // no tension strings the cable to the target; cableTension is unchanged
};

class CatenarySpan {
  public:
    // Every field zero, the points at (0, 0) and cableObjectId null: a blank span whose fields
    // the caller fills (a span rebuilt from a stored cable, for instance).
    CatenarySpan() = default;

    // A new span at the given temperature (truncated toward zero) and tension. The start point
    // becomes the left one of the two; the scales are whole feet per drawing unit.
    CatenarySpan(AcGePoint2d firstPoint, AcGePoint2d secondPoint, double temperature,
                 double expansionCoefficient, double creepCoefficient, double tension,
                 std::int32_t minTemperature, std::int32_t maxTemperature,
                 std::int32_t conductorCount, std::int32_t sagTableLow, std::int32_t sagTableHigh,
                 std::int32_t sagTableIncrement, std::int32_t horizontalScale,
                 std::int32_t verticalScale, double cableWeightPerFoot, double maxTensionAllowed);

    [[nodiscard]] AcGePoint2d getStartPoint() const { return catenaryStartXY; }
    [[nodiscard]] AcGePoint2d getEndPoint() const { return catenaryEndXY; }
    [[nodiscard]] double getCableTension() const { return cableTension; }
    void setCableTension(double tension) { cableTension = tension; }
    [[nodiscard]] double getSpanSag() const { return spanSag; }
    [[nodiscard]] double getSpanApparentSag() const { return spanApparentSag; }
    [[nodiscard]] double getTotalCableLength() const { return totalCableLength; }
    [[nodiscard]] double getMaxCableTensionAllowed() const { return maxCableTensionAllowed; }
    void setMinTemperatureCableLength(double length) { minTemperatureCableLength = length; }
    [[nodiscard]] TensionSearchResult getTensionSearchResult() const { return tensionSearchResult; }

    // Straight distance between the two supports in feet: no cable can be shorter.
    [[nodiscard]] double chordLength() const;

    // Locates the low point of the catenary for the tension through both supports: writes
    // leftSupportDistance, rightSupportDistance and catenaryLowPointXY.
    void solveLowPoint(double tension);

    // Cable lengths for the tension from the low point last located: writes leftArcLength,
    // rightArcLength and totalCableLength.
    void computeArcLengths(double tension);

    // Searches, from the start tension, the tension under which the cable has the length now in
    // totalCableLength; writes cableTension and tensionSearchResult, leaves totalCableLength at
    // the target.
    void solveTensionForLength(double startTension);

    void resetToMinTemperature();
    // Lengthens the minimum-temperature length for a rise of `degrees` above the minimum.
    void changeTemperatureBy(std::int32_t degrees);
    void applyCreep();

    void computeSag();
    void computeApparentSag();
    void computeLeftPoleLoads();
    void computeRightPoleLoads();
    void computeLeftPoleHorizLoad();
    void computeRightPoleHorizLoad();

    AcGePoint2d catenaryStartXY;
    AcGePoint2d catenaryEndXY;
    AcGePoint2d catenaryLowPointXY;
    double spanLength = 0.0;
    double leftSupportDistance = 0.0;
    double rightSupportDistance = 0.0;
    double spanHeightDifference = 0.0;
    double spanSag = 0.0;
    double spanApparentSag = 0.0;
    double leftPoleLoad = 0.0;
    double leftPoleHorizLoad = 0.0;
    double rightPoleLoad = 0.0;
    double rightPoleHorizLoad = 0.0;
    std::int32_t cableTemperature = 0;
    std::int32_t cableMinTemperature = 0;
    std::int32_t cableMaxTemperature = 0;
    double leftArcLength = 0.0;
    double rightArcLength = 0.0;
    double totalCableLength = 0.0;
    double minTemperatureCableLength = 0.0;
    double coeffExpansion = 0.0;
    double coeff10YearCreep = 0.0;
    double cableTension = 0.0;
    double maxCableTensionAllowed = 0.0;
    double weightPerFoot = 0.0;
    double yScaleFeetperInch = 0.0;
    double xScaleFeetperInch = 0.0;
    std::int32_t noConductors = 0;
    AcDbObjectId cableObjectId;
    std::int32_t sagTableLowTemperature = 0;
    std::int32_t sagTableHighTemperature = 0;
    std::int32_t sagTableTempIncrement = 0;
    TensionSearchResult tensionSearchResult = TensionSearchResult::converged;

  private:
    // Doubles the tension, locating the low point and the length at each, until the cable is no
    // longer than the target. False when no tension the engine can resolve gets there.
    bool raiseTensionUntilNoLongerThan(double target, double& tension);
    // The stepping search from a tension whose length (in totalCableLength) is not above the
    // target.
    void searchTensionDownFrom(double target, double tension);
};
