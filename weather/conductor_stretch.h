#pragma once
// How a conductor's length answers its tension and temperature in one state: the outer strands
// and the core side by side at the same strain, each along its own curve, each lengthened by
// its own thermal coefficient. A part carries no compression: above the temperature where the
// outer strands go slack, the core carries all.
//
// Units: strain in percent of the conductor's unstressed length at the reference temperature
// (the curves' temperature; 60 F for linear moduli, at which the parts of such a conductor are
// taken to be unstressed together), stress in psi on the total area, tension in lb, degrees F.
//
// A part follows its loading curve (the initial curve, or in the creep solve the ten-year creep
// curve); in a final state it has been brought to a point of a loading curve for good and
// follows the final line through that point, with its final modulus, until the line meets the
// initial curve, whose lower stress it follows beyond. A polynomial is used up to the strain
// where it stops rising (or 5 %), and goes on straight with the part's final modulus beyond.

#include <array>
#include <optional>

#include "weather/conductor.h"

namespace fennimar::weather {

// A part's stress along one curve, none below the strain where the curve starts to bear.
class LoadingCurve {
  public:
    LoadingCurve() = default;
    // A polynomial, going on with `beyondSlope` (psi per percent) past its rise.
    LoadingCurve(const StrainPolynomial& polynomial, double beyondSlope);
    // A straight line of slope modulus / 100 psi per percent from `startStrain`; an infinite
    // modulus does not stretch at all.
    static LoadingCurve straight(double modulus, double startStrain);

    [[nodiscard]] double stressAt(double strain) const;

  private:
    StrainPolynomial polynomial_;
    double endStrain_ = 0.0;
    double slackStrain_ = 0.0;
    double endStress_ = 0.0;
    double beyondSlope_ = 0.0;
    double shift_ = 0.0;  // a straight line moved along the strain (creep)
};

// Where a part was brought for good: its strain in percent and its stress there.
struct ReachedPoint {
    double strain = 0.0;
    double stress = 0.0;
};

// One part in one state.
struct PartStretch {
    LoadingCurve loading;
    std::optional<ReachedPoint> reached;  // a final state: the final line's point
    double finalSlope = 0.0;              // psi per percent
    double thermalCoefficient = 0.0;      // per degree F

    [[nodiscard]] double stressAt(double strain) const;
};

enum class Part { outer, core };

class ConductorStretch {
  public:
    // The initial state; `creepSolve` takes the ten-year creep curves instead, to find where
    // the conductor stands after creeping at the creep case.
    [[nodiscard]] static ConductorStretch initial(const Conductor& conductor);
    [[nodiscard]] static ConductorStretch creepLoading(const Conductor& conductor);
    // A final state: each part brought for good to its strain at `strain`, `temperatureF` on
    // the curves of `from` (the creep curves after creep, the initial curves after load).
    [[nodiscard]] ConductorStretch finalFrom(double strain, double temperatureF) const;

    [[nodiscard]] double tensionAt(double strain, double temperatureF) const;
    // The strain at which the conductor carries the tension (lb > 0); NaN when no strain within
    // the doubles' range does.
    [[nodiscard]] double strainAt(double tension, double temperatureF) const;
    // A part's strain less its thermal strain: where it stands on its curves.
    [[nodiscard]] double partStrain(Part which, double strain, double temperatureF) const;
    // The tension the part carries, lb.
    [[nodiscard]] double partTension(Part which, double strain, double temperatureF) const;
    [[nodiscard]] bool hasCore() const { return hasCore_; }
    [[nodiscard]] double referenceTemperature() const { return referenceTemperature_; }

  private:
    ConductorStretch(const Conductor& conductor, bool creep);
    [[nodiscard]] const PartStretch& part(Part which) const {
        return which == Part::outer ? parts_[0] : parts_[1];
    }

    std::array<PartStretch, 2> parts_{};  // outer, core
    std::array<LoadingCurve, 2> initialCurves_{};
    bool hasCore_ = false;
    double totalArea_ = 0.0;
    double referenceTemperature_ = 0.0;
};

}  // namespace fennimar::weather
