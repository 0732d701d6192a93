/*
 * Builds the table by hanging one fixed length of conductor in the span under each case, once per
 * state. sagTensionTable checks the input and passes it to TableMaker, whose make first derives
 * the unstressed length from the everyday tension. It then hangs the cases in the initial state,
 * which also finds the heaviest case, and from that case and the creep case derives the two final
 * stretches. A second pass over the cases hangs those. The rows lie in a flat list that
 * SagTensionTable::row indexes.
 */
#include "weather/sag_tension_table.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "weather/conductor_load.h"
#include "weather/conductor_stretch.h"
#include "weather/input_check.h"
#include "weather/span_hang.h"

namespace fennimar::weather {

namespace {

// A row's place is case index times 3, plus 0, 1 or 2 for the state: finalCreep of case 2 is row
// 7. make and SagTensionTable::row both rely on this order.
constexpr std::size_t kStatesPerCase = 3;  // initial, finalCreep, finalLoad

// The everyday condition when no case is marked as the creep case.
WeatherCase defaultCreepCase() {
    WeatherCase everyday;
    everyday.name = "60 F unloaded";
    everyday.temperatureF = 60.0;
    return everyday;
}

// One span as it hangs; a run as its ruling span, level.
SpanGeometry geometryOf(const SpanRun& run) {
    // Reading the first span needs a run that is not empty, which checkSpans has ensured by the
    // time TableMaker is built.
    return run.spans.size() == 1 ? SpanGeometry{run.spans[0].length, run.spans[0].rise}
                                 : SpanGeometry{rulingSpan(run.spans), 0.0};
}

// Returns a copy, as the default case is a local with no place in the list to refer to.
WeatherCase creepCaseOf(std::span<const WeatherCase> cases) {
    const auto marked =
        std::ranges::find_if(cases, [](const WeatherCase& each) { return each.isCreepCase; });
    return marked != cases.end() ? *marked : defaultCreepCase();
}

double boundedTension(const TableRow& row, TensionKind kind) {
    switch (kind) {
        case TensionKind::horizontal:
            return row.horizontalTension;
        case TensionKind::average:
            return row.averageTension;
        case TensionKind::support:
            break;
    }
    return row.supportTension;
}

// Holds references to the conductor and run and a view of the cases, so it must not outlive the
// arguments; sagTensionTable uses it within one statement. make has to set unstressedLength_
// before hangCase is called, as every hang starts from that length.
class TableMaker {
  public:
    TableMaker(const Conductor& conductor, const SpanRun& run, std::span<const WeatherCase> cases)
        : conductor_(conductor),
          run_(run),
          cases_(cases),
          geometry_(geometryOf(run)),
          creepCase_(creepCaseOf(cases)) {}

    Result<SagTensionTable> make(double everydayTension) {
        const ConductorStretch initial = ConductorStretch::initial(conductor_);
        const double creepLoad = loadPerFoot(conductor_, creepCase_).resultant;
        // Taken once, from the initial state at the creep case. The three states share this length
        // and differ only in how the conductor stretches.
        unstressedLength_ = unstressedLength(initial, geometry_, creepLoad, creepCase_.temperatureF,
                                             everydayTension);
        // hangConductor takes the logarithm of this length, so it must be finite and above 0.
        if (!(std::isfinite(unstressedLength_) && unstressedLength_ > 0.0)) {
            return Failure{
                "the conductor's length at the everyday tension leaves the range of "
                "numbers the design computes in"};
        }

        SagTensionTable table;
        table.rulingSpan = geometry_.span;
        table.everydayTension = everydayTension;
        table.cases.assign(cases_.begin(), cases_.end());
        // Sized ahead because rows are written by index: the first pass fills each third row, the
        // second pass the two between.
        table.rows.resize(cases_.size() * kStatesPerCase);

        // Initial, and the heaviest case: the one that strains the outer strands most.
        double greatestStrain = 0.0;
        double heaviestStrain = 0.0;
        for (std::size_t index = 0; index < cases_.size(); ++index) {
            auto hang = hangCase(initial, index, everydayTension);
            if (!hang) {
                return Failure{hang.error()};
            }
            table.rows[index * kStatesPerCase] = row(*hang, index, ConductorState::initial);
            // Two strains are in play: cases are compared by the outer strands' strain, while the
            // conductor's own strain is kept for finalFrom.
            const double outerStrain =
                initial.partStrain(Part::outer, hang->strain, cases_[index].temperatureF);
            // The first case is taken whatever its strain, so one at or below 0 still sets a
            // heaviest case. On a tie the earlier case stays.
            if (index == 0 || outerStrain > greatestStrain) {
                greatestStrain = outerStrain;
                heaviestStrain = hang->strain;
                table.heaviestCase = index;
            }
        }

        // After ten years of creep at the creep case: where the creep curve meets the span there.
        const ConductorStretch creeping = ConductorStretch::creepLoading(conductor_);
        // Same length, load and temperature as the everyday condition, but on the creep curves;
        // the everyday tension serves only as the first guess.
        const auto crept = hangConductor(creeping, unstressedLength_, geometry_, creepLoad,
                                         creepCase_.temperatureF, everydayTension);
        if (!crept) {
            return cannotHang(creepCase_.name, ConductorState::finalCreep, crept.error());
        }
        // Each final stretch starts from the strain reached and the temperature it was reached at,
        // on the curves that led there: creep curves here, initial curves for the load.
        const ConductorStretch afterCreep =
            creeping.finalFrom(crept->strain, creepCase_.temperatureF);
        const ConductorStretch afterLoad =
            initial.finalFrom(heaviestStrain, cases_[table.heaviestCase].temperatureF);
        for (std::size_t index = 0; index < cases_.size(); ++index) {
            // The case's initial tension is a near first guess for both final hangs.
            const double start = table.rows[index * kStatesPerCase].horizontalTension;
            auto creepHang = hangCase(afterCreep, index, start, ConductorState::finalCreep);
            if (!creepHang) {
                return Failure{creepHang.error()};
            }
            table.rows[index * kStatesPerCase + 1] =
                row(*creepHang, index, ConductorState::finalCreep);
            auto loadHang = hangCase(afterLoad, index, start, ConductorState::finalLoad);
            if (!loadHang) {
                return Failure{loadHang.error()};
            }
            table.rows[index * kStatesPerCase + 2] =
                row(*loadHang, index, ConductorState::finalLoad);
        }
        return table;
    }

  private:
    Result<Hang> hangCase(const ConductorStretch& stretch, std::size_t index, double start,
                          ConductorState state = ConductorState::initial) const {
        const WeatherCase& weather = cases_[index];
        const auto hang =
            hangConductor(stretch, unstressedLength_, geometry_,
                          loadPerFoot(conductor_, weather).resultant, weather.temperatureF, start);
        if (!hang) {
            return cannotHang(weather.name, state, hang.error());
        }
        return *hang;
    }

    // Puts the case and state before the reason, in the form: case "name" (state): reason.
    static Failure cannotHang(const std::string& caseName, ConductorState state,
                              const std::string& why) {
        return Failure{"case \"" + caseName + "\" (" + std::string(conductorStateName(state)) +
                       "): " + why};
    }

    [[nodiscard]] TableRow row(const Hang& hang, std::size_t index, ConductorState state) const {
        const WeatherCase& weather = cases_[index];
        TableRow row;
        row.caseIndex = index;
        row.state = state;
        row.loadPerFoot = loadPerFoot(conductor_, weather).resultant;
        row.horizontalTension = hang.horizontalTension;
        row.supportTension = hang.shape.supportTension;
        row.averageTension = hang.shape.averageTension;
        row.sag = hang.shape.sag;
        const TensionKind bounded = weather.limit ? weather.limit->on : TensionKind::support;
        // boundedTension reads the tensions from the row, so they must be filled in first. A
        // bounded tension of 5000 lb on a rated strength of 20000 lb gives 25.
        row.percentOfRated = boundedTension(row, bounded) / conductor_.ratedStrength * 100.0;
        row.spans.reserve(run_.spans.size());
        for (const SpanInput& span : run_.spans) {
            // The spans of a run share the horizontal tension but differ in length and rise, so
            // each gets its own catenary; the row's own sag is that of the ruling span, taken
            // level.
            const CatenaryShape shape =
                catenaryShape(span.length, span.rise, hang.horizontalTension, row.loadPerFoot);
            row.spans.push_back(SpanHang{shape.sag, shape.supportTension});
        }
        return row;
    }

    const Conductor& conductor_;
    const SpanRun& run_;
    std::span<const WeatherCase> cases_;
    SpanGeometry geometry_;
    WeatherCase creepCase_;
    double unstressedLength_ = 0.0;
};

}  // namespace

const TableRow& SagTensionTable::row(std::size_t caseIndex, ConductorState state) const {
    // A case index past the end makes at() throw std::out_of_range.
    const std::size_t first = caseIndex * kStatesPerCase;
    switch (state) {
        case ConductorState::initial:
            return rows.at(first);
        case ConductorState::finalCreep:
            return rows.at(first + 1);
        case ConductorState::finalLoad:
            return rows.at(first + 2);
        case ConductorState::final:
            break;
    }
    const TableRow& creep = rows.at(first + 1);
    const TableRow& load = rows.at(first + 2);
    // With 3100 lb after load and 3400 lb after creep the load row is returned; at equal tensions,
    // the creep row. The row's state field tells which one it was.
    return load.horizontalTension < creep.horizontalTension ? load : creep;
}

double tensionOf(const TableRow& row, TensionKind kind) {
    return boundedTension(row, kind);
}

Result<SagTensionTable> sagTensionTable(const Conductor& conductor, const SpanRun& run,
                                        std::span<const WeatherCase> cases,
                                        double everydayTension) {
    // This must come before TableMaker, whose constructor already reads the spans and cases.
    if (const auto checked = checkDesignInput(conductor, run, cases); !checked) {
        return Failure{checked.error()};
    }
    if (!(std::isfinite(everydayTension) && everydayTension > 0.0)) {
        return Failure{"the everyday tension must be a number above 0"};
    }
    return TableMaker(conductor, run, cases).make(everydayTension);
}

}  // namespace fennimar::weather
