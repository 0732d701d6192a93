#include "weather/conductor_stretch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/weather/conductors.h"

namespace {

using namespace fennimar::weather;

constexpr double kCurveTemperature = 72.5;

// The handbook prints the 26/7 initial curve of the whole conductor also as strain over stress:
// X = 4.07e-3 + 1.28e-5 Y - 1.18e-10 Y^2 + 5.64e-15 Y^3. The two parts side by side, inverted,
// give that strain within what the two printed forms differ by (0.002 % strain).
TEST(ConductorStretch, InitialStrainAgreesWithThePublishedStrainForm) {
    const Conductor drake = weather_test::drake();
    const ConductorStretch stretch = ConductorStretch::initial(drake);
    for (const double stress : {4000.0, 8000.0, 12000.0, 16000.0}) {
        SCOPED_TRACE(stress);
        const double published = 4.07e-3 + 1.28e-5 * stress - 1.18e-10 * stress * stress +
                                 5.64e-15 * std::pow(stress, 3);
        EXPECT_NEAR(stretch.strainAt(stress * drake.totalArea, kCurveTemperature), published,
                    0.002);
    }
}

// Heated, the outer strands lengthen more than the core, shed their tension and go slack; from
// there on the core carries all, and the conductor lengthens at the core's coefficient.
TEST(ConductorStretch, OuterStrandsGoSlackWhenHotAndTheCoreCarriesAll) {
    const Conductor drake = weather_test::drake();
    const ConductorStretch stretch = ConductorStretch::initial(drake);
    constexpr double kTension = 2000.0;
    const auto outerShare = [&](double temperature) {
        const double strain = stretch.strainAt(kTension, temperature);
        return stretch.partTension(Part::outer, strain, temperature) / kTension;
    };
    EXPECT_GT(outerShare(60.0), 0.3);
    EXPECT_GT(outerShare(60.0), outerShare(120.0));
    EXPECT_EQ(outerShare(250.0), 0.0);
    const double hot = stretch.strainAt(kTension, 250.0);
    EXPECT_NEAR(stretch.partTension(Part::core, hot, 250.0), kTension, 1e-6);

    // Growth per degree, in percent: the core's alone above the slack point, more below it.
    const double hotGrowth = stretch.strainAt(kTension, 260.0) - hot;
    EXPECT_NEAR(hotGrowth / 10.0, 100.0 * drake.coreThermalCoefficient, 1e-9);
    const double coolGrowth = stretch.strainAt(kTension, 70.0) - stretch.strainAt(kTension, 60.0);
    EXPECT_GT(coolGrowth / 10.0, 100.0 * drake.coreThermalCoefficient * 1.2);
    EXPECT_LT(coolGrowth / 10.0, 100.0 * drake.outerThermalCoefficient);
}

// Brought to a point of the initial curve, a part unloads and reloads along its final line
// (the final modulus) and keeps the strain the line leaves at no stress.
TEST(ConductorStretch, FinalLineThroughThePointReached) {
    const Conductor drake = weather_test::drake();
    const ConductorStretch initial = ConductorStretch::initial(drake);
    constexpr double kReached = 0.25;  // percent
    const ConductorStretch loaded = initial.finalFrom(kReached, kCurveTemperature);
    const double outerAtPoint = initial.partTension(Part::outer, kReached, kCurveTemperature);
    EXPECT_NEAR(loaded.partTension(Part::outer, kReached, kCurveTemperature), outerAtPoint, 1e-9);
    // 68.95e3 psi per percent on the total area.
    const double unloaded = loaded.partTension(Part::outer, kReached - 0.05, kCurveTemperature);
    EXPECT_NEAR(outerAtPoint - unloaded, 68950.0 * 0.05 * drake.totalArea, 1e-6);
    const double permanent = kReached - outerAtPoint / drake.totalArea / 68950.0;
    EXPECT_EQ(loaded.partTension(Part::outer, permanent - 1e-6, kCurveTemperature), 0.0);
    EXPECT_GT(loaded.partTension(Part::outer, permanent + 1e-3, kCurveTemperature), 0.0);
    // The same tension now takes more strain than it took at first.
    EXPECT_GT(loaded.strainAt(5000.0, 60.0), initial.strainAt(5000.0, 60.0));
    // Beyond the point, the part follows the initial curve again, never above it.
    EXPECT_NEAR(loaded.tensionAt(0.30, kCurveTemperature),
                initial.tensionAt(0.30, kCurveTemperature), 1e-9);
}

// Past the strain where the published polynomial stops rising (about 0.47 % for the 26/7
// aluminium curve), the curve goes on straight with the final modulus instead of falling.
TEST(ConductorStretch, CurveGoesOnStraightPastItsRise) {
    const Conductor drake = weather_test::drake();
    const ConductorStretch stretch = ConductorStretch::initial(drake);
    const double at6 = stretch.partTension(Part::outer, 0.6, kCurveTemperature);
    const double at7 = stretch.partTension(Part::outer, 0.7, kCurveTemperature);
    EXPECT_NEAR(at7 - at6, 68950.0 * 0.1 * drake.totalArea, 1e-6);
    EXPECT_GT(at6, stretch.partTension(Part::outer, 0.4, kCurveTemperature));
}

// Linear moduli: strain = tension / (E A) from the reference; creep as a strain or as the
// temperature rise that lengthens the conductor as much.
TEST(ConductorStretch, LinearModuliAndTheirCreep) {
    Conductor copper = weather_test::drake();
    copper.coreArea = 0.0;
    copper.outerThermalCoefficient = 9.4e-6;
    constexpr double kModulus = 17.0e6;  // copper, GO 95 Appendix C
    copper.stressStrain = LinearModuli{PartModuli{kModulus, kModulus}, PartModuli{}, {}};
    const ConductorStretch plain = ConductorStretch::initial(copper);
    EXPECT_NEAR(plain.strainAt(5000.0, 60.0), 100.0 * 5000.0 / (kModulus * copper.totalArea),
                1e-10);
    EXPECT_NEAR(plain.strainAt(5000.0, 110.0) - plain.strainAt(5000.0, 60.0), 100.0 * 9.4e-6 * 50.0,
                1e-10);

    copper.stressStrain =
        LinearModuli{PartModuli{kModulus, kModulus}, PartModuli{}, CreepStrain{0.05}};
    EXPECT_NEAR(ConductorStretch::creepLoading(copper).strainAt(5000.0, 60.0) -
                    plain.strainAt(5000.0, 60.0),
                0.05, 1e-10);
    copper.stressStrain = LinearModuli{PartModuli{kModulus, kModulus}, PartModuli{},
                                       CreepEquivalentTemperature{30.0}};
    EXPECT_NEAR(ConductorStretch::creepLoading(copper).strainAt(5000.0, 60.0),
                plain.strainAt(5000.0, 90.0), 1e-10);
}

}  // namespace
