#pragma once
// The rows of a curve-set file (header kCurveSetHeader): the published stress-strain curves of a
// stranding, gathered into one set per name.
//
// Each row is one curve of one part: part "outer", "core" or "composite" (the whole conductor),
// curve "initial", "creep" or "final". For each curve the file gives the two parts, or the
// composite and one part (the other part's is then the composite's less the given one's), or the
// outer strands alone for a conductor of one material. A composite creep curve without a core
// creep curve leaves the core without one (it is taken not to creep, and keeps to its initial
// curve) and gives the outer strands the composite's less the core's initial curve, as the
// published sets of steel-cored conductors give one creep curve for the whole conductor.
// A part's final modulus is the slope a1 of its final line, times 100.

#include <vector>

#include "result/result.h"
#include "weather/csv_rows.h"
#include "weather/stress_strain.h"

namespace fennimar::weather {

// Refused with the line and column: a missing field, an unknown part or curve, a number that is
// not one, a curve given twice, a set without its initial, creep or final curves or with all
// three parts of one, a strain limit not above 0 or a temperature that differs within a set, a
// composite initial or creep curve that decreases between no strain and the strain limit.
[[nodiscard]] Result<std::vector<StressStrainCurves>> readCurveSets(const CsvTable& table);

}  // namespace fennimar::weather
