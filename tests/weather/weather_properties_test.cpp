// Random conductors, spans and cases: sound ones give a table whose states relate as they must;
// any figures at all, however absurd, give a table of finite figures or a failure said in words,
// and the design ends.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/weather/conductors.h"
#include "weather/sag_tension_table.h"
#include "weather/tension_design.h"

namespace {

using namespace fennimar::weather;

// A real in [low, high], uniform in its logarithm when `logarithmic`.
rc::Gen<double> real(double low, double high, bool logarithmic = false) {
    constexpr int kSteps = 1'000'000;
    // inRange scales its range with the size, so early cases would crowd near `low`; the fixed
    // nominal size opens the whole range from the first case. The + 1 lets i reach kSteps, and so
    // `high`. A failing value shrinks towards `low`.
    const rc::Gen<int> steps = rc::gen::resize(rc::kNominalSize, rc::gen::inRange(0, kSteps + 1));
    return rc::gen::map(steps, [=](int i) {
        const double t = static_cast<double>(i) / kSteps;
        // Halfway from 50 to 3000 is 387 in the logarithm and 1525 otherwise. The logarithmic form
        // needs both ends above zero.
        return logarithmic ? low * std::pow(high / low, t) : low + (high - low) * t;
    });
}

// Any double a reader might let through: ordinary, zero, negative, huge, tiny, not finite.
rc::Gen<double> anyFigure(double typical) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Each of the three kinds is as likely as the others: an extreme figure, one within six
    // decades either side of `typical`, or `typical` itself. The last keeps many inputs ordinary
    // in all but a few figures, so that they get beyond the first checks.
    return rc::gen::oneOf(rc::gen::element(0.0, -typical, 1e300, -1e300, 1e-300, kInfinity,
                                           -kInfinity, std::numeric_limits<double>::quiet_NaN()),
                          real(typical * 1e-6, typical * 1e6, true), rc::gen::just(typical));
}

bool finiteRow(const TableRow& row) {
    bool finite = std::isfinite(row.loadPerFoot) && std::isfinite(row.horizontalTension) &&
                  std::isfinite(row.supportTension) && std::isfinite(row.averageTension) &&
                  std::isfinite(row.sag) && std::isfinite(row.percentOfRated);
    // The row's own sag is the ruling span's, so the figures of each real span need a look of
    // their own.
    for (const SpanHang& span : row.spans) {
        finite = finite && std::isfinite(span.sag) && std::isfinite(span.supportTension);
    }
    return finite;
}

// designTension refuses cases without any limit, so this one brings a limit for the search to work
// on. The caller replaces its figures but keeps its state, unit and kind.
WeatherCase heavyLimited() {
    WeatherCase heavy = weather_test::weatherCase("heavy", 0.0, 0.5, 4.0, 0.3);
    heavy.limit = TensionLimit{ConductorState::initial, 50.0, TensionLimit::Unit::percentOfRated,
                               TensionKind::support};
    return heavy;
}

RC_GTEST_PROP(WeatherProperties, SoundInputGivesStatesThatRelate, ()) {
    Conductor drake = weather_test::drake();
    drake.weightPerFoot = *real(0.1, 3.0, true);
    const SpanRun run{
        {{*real(50.0, 3000.0, true), *real(-300.0, 300.0)}, {*real(50.0, 3000.0, true), 0.0}}};
    // No case is marked for creep; the 60 F case is there for the everyday tension to hold at.
    const std::vector<WeatherCase> cases{
        weather_test::weatherCase("cold iced", *real(-40.0, 32.0), *real(0.0, 1.5),
                                  *real(0.0, 20.0), *real(0.0, 0.5)),
        weather_test::weatherCase("hot", *real(60.0, 400.0)),
        weather_test::weatherCase("60 F", 60.0)};
    // From 2 % to 40 % of the rated strength: 630 to 12,600 lb for Drake.
    const double everyday = drake.ratedStrength * *real(0.02, 0.4, true);
    const auto table = sagTensionTable(drake, run, cases, everyday);
    // Within these ranges a refusal is a failure too, unlike in the property below.
    RC_ASSERT(table.hasValue());
    for (const TableRow& row : table->rows) {
        RC_ASSERT(finiteRow(row));
        RC_ASSERT(row.sag > 0.0);
        // The tension at a support carries the conductor's weight besides the horizontal part, so
        // it cannot be the smaller.
        RC_ASSERT(row.supportTension >= row.horizontalTension);
    }
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const double initial = table->row(index, ConductorState::initial).horizontalTension;
        // The margin is relative, as the tensions range from hundreds of pounds to many thousands.
        // The two final states are not compared with each other, since either may be the slacker.
        RC_ASSERT(table->row(index, ConductorState::finalCreep).horizontalTension <=
                  initial * (1.0 + 1e-9));
        RC_ASSERT(table->row(index, ConductorState::finalLoad).horizontalTension <=
                  initial * (1.0 + 1e-9));
    }
}

RC_GTEST_PROP(WeatherProperties, AnyFiguresGiveFiniteFiguresOrAMessage, ()) {
    Conductor conductor = weather_test::drake();
    conductor.weightPerFoot = *anyFigure(1.0);
    conductor.totalArea = *anyFigure(0.7);
    conductor.outerThermalCoefficient = *anyFigure(1e-5);
    // Half the runs swap in plain moduli with absurd figures, and the others keep the
    // stress-strain data drake() sets, so both kinds of conductor are tried.
    if (*rc::gen::arbitrary<bool>()) {
        conductor.stressStrain = LinearModuli{PartModuli{*anyFigure(1e7), *anyFigure(1e7)},
                                              PartModuli{}, CreepStrain{*anyFigure(0.05)}};
    }
    const SpanRun run{{{*anyFigure(500.0), *anyFigure(20.0)}}};
    WeatherCase iced = heavyLimited();
    iced.temperatureF = *anyFigure(30.0);
    iced.ice = *anyFigure(0.5);
    iced.wind = *anyFigure(4.0);
    iced.limit->amount = *anyFigure(50.0);
    WeatherCase hot = weather_test::weatherCase("hot", *anyFigure(200.0));
    const std::vector<WeatherCase> cases{iced, hot};

    // A table or a refusal both pass; what fails is a figure that is not finite or a refusal
    // without words.
    const auto table = sagTensionTable(conductor, run, cases, *anyFigure(5000.0));
    if (table) {
        for (const TableRow& row : table->rows) {
            RC_ASSERT(finiteRow(row));
        }
    } else {
        RC_ASSERT(!table.error().empty());
    }
    // Tried even when the table was refused, because the design looks for its own everyday
    // tension. A search that never settled would show as a test that does not return.
    const auto design = designTension(conductor, run, cases);
    if (design) {
        RC_ASSERT(std::isfinite(design->table.everydayTension));
    } else {
        RC_ASSERT(!design.error().empty());
    }
}

}  // namespace
