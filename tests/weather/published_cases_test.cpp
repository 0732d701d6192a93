// The weather design against published sag-tension results and against the engine's
// inextensible cable. Nothing in the model is taken from these tables: each row is computed from
// the conductor's published data and compared.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/catenary_span.h"
#include "tests/weather/conductors.h"
#include "weather/catenary.h"
#include "weather/sag_tension_table.h"
#include "weather/tension_design.h"

namespace {

using namespace fennimar::weather;
using weather_test::weatherCase;

constexpr double kInfinite = std::numeric_limits<double>::infinity();

void expectWithin(double actual, double expected, double fraction) {
    EXPECT_NEAR(actual, expected, fraction * std::abs(expected));
}

// A conductor that does not stretch, with one thermal coefficient.
Conductor inextensible(double weightPerFoot, double thermalCoefficient, double creepPercent = 0.0) {
    Conductor cable = weather_test::drake();
    cable.weightPerFoot = weightPerFoot;
    cable.outerThermalCoefficient = thermalCoefficient;
    cable.coreArea = 0.0;
    LinearModuli moduli;
    moduli.outer = PartModuli{kInfinite, kInfinite};
    if (creepPercent > 0.0) {
        moduli.creep = CreepStrain{creepPercent};
    }
    cable.stressStrain = moduli;
    return cable;
}

// The tension the handbook's tables print: the horizontal tension plus half the load per foot
// times the sag.
double printedTension(const TableRow& row) {
    return row.horizontalTension + row.loadPerFoot * row.sag / 2.0;
}

// Douglass and Thrash, "Sag and Tension of Conductor" (Electric Power Generation, Transmission,
// and Distribution, CRC Press), Table 14.5: Drake on a 700 ft ruling span, NESC heavy loading,
// creep a factor, strung at 6,300 lb initial at 60 F; tensions as printed (H + w D / 2).
struct HandbookRow {
    double finalTension;
    double finalSag;
    double initialTension;
    double initialSag;
};
const std::vector<HandbookRow> kDrake700Ft = {
    {11318, 13.61, 11361, 13.55},  // 0 F, 0.5 in ice, 4 psf, K 0.30
    {9224, 13.93, 9643, 13.33},    // 32 F, 0.5 in ice
    {8161, 8.22, 8824, 7.60},      // -20 F
    {7301, 9.19, 8115, 8.26},      // 0 F
    {6242, 10.75, 7142, 9.39},     // 30 F
    {5429, 12.36, 6300, 10.65},    // 60 F
    {4809, 13.96, 5596, 11.99},    // 90 F
    {4330, 15.52, 5020, 13.37},    // 120 F
    {3960, 16.97, 4326, 15.53},    // 167 F
    {3728, 18.04, 3837, 17.52},    // 212 F
};

TEST(PublishedCases, DrakeOn700FtRulingSpanUnderNescHeavyLoading) {
    const Conductor drake = weather_test::drake();
    const std::vector<WeatherCase> cases = weather_test::handbookDrakeCases();
    const SpanRun run{{{700.0, 0.0}}};
    // 6,300 lb as printed at 60 F initial: the horizontal tension H with H + w D(H) / 2 = 6,300.
    double everyday = 6300.0;
    for (int pass = 0; pass < 20; ++pass) {
        everyday = 6300.0 - drake.weightPerFoot *
                                catenaryShape(700.0, 0.0, everyday, drake.weightPerFoot).sag / 2.0;
    }
    const auto table = sagTensionTable(drake, run, cases, everyday);
    ASSERT_TRUE(table) << table.error();
    EXPECT_EQ(table->heaviestCase, 0U);
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(cases[index].name + (cases[index].ice > 0.0 ? " iced" : ""));
        const HandbookRow& published = kDrake700Ft[index];
        const TableRow& initial = table->row(index, ConductorState::initial);
        expectWithin(printedTension(initial), published.initialTension, 0.02);
        expectWithin(initial.sag, published.initialSag, 0.02);
        // The final rows come out 1 to 4 % slacker than the handbook prints: 1.2 and 1.8 % under
        // ice, 3 to 3.7 % in the bare cases. The figure's ten-year creep line, taken as printed
        // (53.45e3 psi per percent of strain for the whole conductor), lets the conductor creep
        // more than the handbook's own table shows, and nothing here is adjusted to close that
        // gap: the bound holds the model to what these curves give.
        const TableRow& final = table->row(index, ConductorState::final);
        expectWithin(printedTension(final), published.finalTension, 0.04);
        expectWithin(final.sag, published.finalSag, 0.04);
    }
}

// The handbook's own inputs do not give its final rows: recomputed by hand from the figure's
// curves as printed (Drake at 6,300 lb as printed at 60 F sits at 0.1090 % on the initial
// composite curve; after ten years it lies on the creep line Y = 53.45e3 X at its own tension, on
// the 700 ft catenary of the same temperature), the 60 F final row is 5,269 lb as printed and
// 12.74 ft, where the table prints 5,429 lb and 12.36 ft. The model, which takes the parts apart
// and the curves at their own temperature, gives the recomputed row.
TEST(PublishedCases, DrakeFinalAt60FIsWhatTheFiguresCurvesGive) {
    const Conductor drake = weather_test::drake();
    const std::vector<WeatherCase> cases = weather_test::handbookDrakeCases();
    double everyday = 6300.0;
    for (int pass = 0; pass < 20; ++pass) {
        everyday = 6300.0 - drake.weightPerFoot *
                                catenaryShape(700.0, 0.0, everyday, drake.weightPerFoot).sag / 2.0;
    }
    const auto table = sagTensionTable(drake, SpanRun{{{700.0, 0.0}}}, cases, everyday);
    ASSERT_TRUE(table) << table.error();
    constexpr std::size_t k60F = 5;
    const TableRow& crept = table->row(k60F, ConductorState::finalCreep);
    expectWithin(printedTension(crept), 5269.0, 0.01);
    expectWithin(crept.sag, 12.74, 0.01);
}

// The same handbook's worked example: Drake on a 600 ft level span at 6,300 lb and 60 F heated to
// 167 F with its stretch ignored (thermal coefficient 10.6e-6 per F): 3,367 lb and 14.62 ft as a
// parabola; the exact catenary gives 3,364 lb and 14.65 ft.
TEST(PublishedCases, InextensibleDrakeOn600FtHeatedTo167F) {
    const Conductor cable = inextensible(1.094, 10.6e-6);
    const std::vector<WeatherCase> cases{weatherCase("60 F", 60.0), weatherCase("167 F", 167.0)};
    const auto table = sagTensionTable(cable, SpanRun{{{600.0, 0.0}}}, cases, 6300.0);
    ASSERT_TRUE(table) << table.error();
    EXPECT_NEAR(table->row(0, ConductorState::initial).sag, 7.81, 0.01);
    const TableRow& hot = table->row(1, ConductorState::initial);
    expectWithin(hot.horizontalTension, 3364.0, 0.002);
    expectWithin(hot.sag, 14.65, 0.002);
}

// Chakrabarti et al., A Textbook on Power System Engineering, Example 5.9: a 300 m span; the
// conductor 226 mm^2, 1.953 cm across, 0.844 kg/m, ultimate strength 7,950 kg, E 9,320 kg/mm^2,
// 18.44e-6 per C; 0.95 cm of ice with 39 kg/m^2 of wind at -5 C, where the tension is half the
// ultimate strength; wanted: the tension and sag at 45 C in still air. The book prints 1,710 kg
// and 5.55 m, but its own change-of-state cubic with its printed inputs gives 1,644.8 kg and
// 5.77 m: those are checked. (The book's ice weighs 915 kg/m^3, ours 57 lb/ft^3 = 913 kg/m^3.)
TEST(PublishedCases, TextbookLinearModulusChangeOfState) {
    constexpr double kPoundsPerKilogram = 2.2046226;
    constexpr double kFeetPerMetre = 3.2808399;
    constexpr double kPsiPerKilogramPerSquareMillimetre = 9.80665 * 145.037738;
    Conductor cable;
    cable.codeWord = "Example 5.9";
    cable.totalArea = 226.0 / 645.16;
    cable.diameter = 1.953 / 2.54;
    cable.weightPerFoot = 0.844 * kPoundsPerKilogram / kFeetPerMetre;
    cable.ratedStrength = 7950.0 * kPoundsPerKilogram;
    cable.outerThermalCoefficient = 18.44e-6 / 1.8;
    const double modulus = 9320.0 * kPsiPerKilogramPerSquareMillimetre;
    cable.stressStrain = LinearModuli{PartModuli{modulus, modulus}, PartModuli{}, {}};

    WeatherCase iced = weatherCase("-5 C ice and wind", -5.0 * 1.8 + 32.0, 0.95 / 2.54,
                                   39.0 * kPoundsPerKilogram / (kFeetPerMetre * kFeetPerMetre));
    iced.limit = TensionLimit{ConductorState::initial, 50.0, TensionLimit::Unit::percentOfRated,
                              TensionKind::horizontal};
    const std::vector<WeatherCase> cases{iced, weatherCase("45 C", 45.0 * 1.8 + 32.0)};
    const auto design = designTension(cable, SpanRun{{{300.0 * kFeetPerMetre, 0.0}}}, cases);
    ASSERT_TRUE(design) << design.error();
    EXPECT_EQ(design->governingCase, 0U);
    expectWithin(design->table.row(0, ConductorState::initial).horizontalTension,
                 3975.0 * kPoundsPerKilogram, 1e-6);
    const TableRow& hot = design->table.row(1, ConductorState::initial);
    expectWithin(hot.horizontalTension, 1644.8 * kPoundsPerKilogram, 0.02);
    expectWithin(hot.sag, 5.77 * kFeetPerMetre, 0.02);
}

// A conductor that does not stretch is the engine's cable: strung at 2,500 lb at 0 F on a level
// 320 ft span, heated by 60 F, with and without its ten-year creep, it carries the engine's
// tension within what the engine's length tolerance (1e-6 of the length) leaves of it.
TEST(PublishedCases, InfiniteModulusIsTheEngineCable) {
    constexpr double kThermal = 0.0000111;
    constexpr double kCreep = 0.0003;
    constexpr double kWeight = 1.0;
    CatenarySpan span({0.0, 0.0}, {3.2, 0.0}, 0.0, kThermal, kCreep, 2500.0, 0, 120, 1, 0, 120, 10,
                      100, 1, kWeight, 2500.0);
    span.solveLowPoint(2500.0);
    span.computeArcLengths(2500.0);
    span.setMinTemperatureCableLength(span.getTotalCableLength());
    const auto engineTension = [&](bool crept) {
        span.resetToMinTemperature();
        span.changeTemperatureBy(60);
        if (crept) {
            span.applyCreep();
        }
        span.solveTensionForLength(2500.0);
        return span.getCableTension();
    };
    const double heated = engineTension(false);
    const double heatedAndCrept = engineTension(true);

    WeatherCase strung = weatherCase("0 F", 0.0);
    strung.isCreepCase = true;
    const std::vector<WeatherCase> cases{strung, weatherCase("60 F", 60.0)};
    const auto table = sagTensionTable(inextensible(kWeight, kThermal, kCreep * 100.0),
                                       SpanRun{{{320.0, 0.0}}}, cases, 2500.0);
    ASSERT_TRUE(table) << table.error();
    expectWithin(table->row(1, ConductorState::initial).horizontalTension, heated, 1e-3);
    expectWithin(table->row(1, ConductorState::finalCreep).horizontalTension, heatedAndCrept, 1e-3);
}

}  // namespace
