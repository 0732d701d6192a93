#pragma once
// The sag-tension table of a conductor on a span or ruling span: for every weather case, the
// tensions and sag in each of the conductor's states, from its stringing at an everyday tension.
//
// The everyday tension is the horizontal tension of the INITIAL state at the creep case (the case
// marked as such; when none is, the conductor bare in still air at 60 F).
//
// States: `initial` follows the initial curves (or modulus). `finalCreep`: the conductor has crept
// for ten years at the creep case, to where its creep curve meets the span there, and stretches
// along the final moduli from that point. `finalLoad`: the heaviest case (the one that strains
// the outer strands most, in the initial state) has stretched it along the initial curve for
// good, and it stretches along the final moduli from that point. `final` is the slacker of the two
// in each case (the lower horizontal tension).
//
// Units: feet, lb, lb/ft, degrees F.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "result/result.h"
#include "weather/conductor.h"
#include "weather/span_run.h"
#include "weather/weather_case.h"

namespace fennimar::weather {

// One span of the run in one row: its own catenary at the row's horizontal tension.
struct SpanHang {
    double sag = 0.0;
    double supportTension = 0.0;
};

struct TableRow {
    std::size_t caseIndex = 0;                       // into the cases given
    ConductorState state = ConductorState::initial;  // initial, finalCreep or finalLoad
    double loadPerFoot = 0.0;                        // the resultant, K included
    double horizontalTension = 0.0;
    double supportTension = 0.0;
    double averageTension = 0.0;
    double sag = 0.0;             // of the span, or of the ruling span
    double percentOfRated = 0.0;  // of the tension the case's limit bounds (support if none)
    std::vector<SpanHang> spans;  // one per span given, in order
};

struct SagTensionTable {
    double rulingSpan = 0.0;  // the span itself for a single span
    double everydayTension = 0.0;
    std::size_t heaviestCase = 0;  // the case that set the final-after-load stretch
    std::vector<WeatherCase> cases;
    std::vector<TableRow> rows;  // per case in order: initial, finalCreep, finalLoad

    // The row of a case in a state; `final` gives the slacker of the two finals.
    [[nodiscard]] const TableRow& row(std::size_t caseIndex, ConductorState state) const;
};

// The tension of a row that a limit on `kind` bounds.
[[nodiscard]] double tensionOf(const TableRow& row, TensionKind kind);

// The table at a given everyday tension. Fails with a message for the user when the input cannot
// make a table: no stress-strain behaviour known, a span not above 0, a value not finite, no
// case, two creep cases.
[[nodiscard]] Result<SagTensionTable> sagTensionTable(const Conductor& conductor,
                                                      const SpanRun& run,
                                                      std::span<const WeatherCase> cases,
                                                      double everydayTension);

}  // namespace fennimar::weather
