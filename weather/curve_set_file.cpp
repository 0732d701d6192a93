/*
 * Reads stress-strain curves from table rows, one curve to a row, and assembles them into sets. A
 * first pass sorts the rows by set name into slots for the kind of curve and the part; a second
 * works out outer and core curves from the slots filled and checks that stress rises with strain.
 * The second waits for the last row, so the rows of a set may stand in any order, even among those
 * of another. The composite is outer plus core, so two of the three give the third. The slots
 * point into the table's rows, which must stay in place meanwhile.
 */
#include "weather/curve_set_file.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>

namespace fennimar::weather {

namespace {

// kA0 to kA4 must stay side by side, because readRow reaches coefficient k at kA0 + k. Columns are
// taken by position; the header only names them in messages.
enum Column : std::size_t {
    kName,
    kPart,
    kCurve,
    kA0,
    kA1,
    kA2,
    kA3,
    kA4,
    kStrainLimit,
    kTemperature,
    kSource,
    kColumns
};

// This enum and the next index the name arrays below and the slots of SetRows, so their order must
// match that of the names.
enum Part : std::size_t { kOuter, kCore, kComposite, kParts };
enum Curve : std::size_t { kInitial, kCreep, kFinal, kCurves };

constexpr std::array<std::string_view, kParts> kPartNames{"outer", "core", "composite"};
constexpr std::array<std::string_view, kCurves> kCurveNames{"initial", "creep", "final"};

// Where the slope of a curve is looked at between no strain and the strain limit.
constexpr int kSlopeSamples = 200;

template <std::size_t N>
std::optional<std::size_t> indexNamed(const std::array<std::string_view, N>& names,
                                      std::string_view name) {
    for (std::size_t k = 0; k < N; ++k) {
        if (names[k] == name) {
            return k;
        }
    }
    return std::nullopt;
}

struct GivenCurve {
    StrainPolynomial polynomial;
    // Kept so that a problem found later, during assembly, can still be reported with its line.
    const CsvRow* row = nullptr;
};

// The rows of one set as read.
struct SetRows {
    std::string name;
    const CsvRow* first = nullptr;
    // Indexed by curve first, then by part; an empty slot means that no such row was given.
    std::array<std::array<std::optional<GivenCurve>, kParts>, kCurves> curves{};
    double strainLimit = 0.0;
    double temperatureF = 0.0;
};

// Polynomials in the same strain subtract coefficient by coefficient: a composite a1 of 100 less a
// core a1 of 30 leaves 70 for the outer strands.
StrainPolynomial difference(const StrainPolynomial& a, const StrainPolynomial& b) {
    StrainPolynomial result;
    for (std::size_t k = 0; k < result.a.size(); ++k) {
        result.a[k] = a.a[k] - b.a[k];
    }
    return result;
}

StrainPolynomial sum(const StrainPolynomial& a, const StrainPolynomial& b) {
    StrainPolynomial result;
    for (std::size_t k = 0; k < result.a.size(); ++k) {
        result.a[k] = a.a[k] + b.a[k];
    }
    return result;
}

// The first strain in [0, limit] where the curve does not rise, if any.
std::optional<double> whereItDecreases(const StrainPolynomial& curve, double limit) {
    // Looks at 201 points, both ends included: for a limit of 0.5 the step is 0.0025. The negated
    // comparison also catches a NaN slope.
    for (int k = 0; k <= kSlopeSamples; ++k) {
        const double strain = limit * k / kSlopeSamples;
        if (!(curve.slopeAt(strain) > 0.0)) {
            return strain;
        }
    }
    return std::nullopt;
}

// One reader serves one call of read(), since setIndex_ keeps the positions of that call's sets.
class SetReader {
  public:
    explicit SetReader(const CsvTable& table) : table_(table) {}

    Result<std::vector<StressStrainCurves>> read() {
        std::vector<SetRows> sets;
        for (const CsvRow& row : table_.rows) {
            row_ = &row;
            if (std::string problem = readRow(sets); !problem.empty()) {
                return Failure{std::move(problem)};
            }
        }
        if (sets.empty()) {
            return Failure{table_.fileName + ": the file holds no curve"};
        }
        std::vector<StressStrainCurves> curves;
        for (const SetRows& set : sets) {
            StressStrainCurves assembled;
            if (std::string problem = assemble(set, assembled); !problem.empty()) {
                return Failure{std::move(problem)};
            }
            curves.push_back(std::move(assembled));
        }
        return curves;
    }

  private:
    // During assembly the row is passed in, because row_ then still points at the last row read.
    [[nodiscard]] std::string at(const CsvRow& row, std::size_t column) const {
        return fieldPlace(table_, row, column);
    }
    [[nodiscard]] std::string at(std::size_t column) const { return at(*row_, column); }
    [[nodiscard]] std::string curvePlace(const CsvRow& row) const {
        return table_.fileName + " line " + std::to_string(row.line) + ", columns " +
               std::to_string(kA0 + 1) + " to " + std::to_string(kA4 + 1) + " (a0_psi to a4_psi): ";
    }
    [[nodiscard]] const std::string& field(std::size_t column) const {
        return row_->fields[column];
    }

    // Checks only that the field is a number; a range is the caller's affair. On failure value
    // stays as it was.
    [[nodiscard]] std::string readNumber(std::size_t column, double& value) const {
        const std::optional<double> number = parseNumber(field(column));
        if (!number) {
            return at(column) + (field(column).empty()
                                     ? std::string("the value is missing")
                                     : inQuotes(field(column)) + " is not a number");
        }
        value = *number;
        return {};
    }

    [[nodiscard]] std::string readRow(std::vector<SetRows>& sets) {
        const std::vector<std::string>& fields = row_->fields;
        if (fields.size() > kColumns) {
            return at(kColumns) + "the row holds " + std::to_string(fields.size()) +
                   " values; a curve row has " + std::to_string(kColumns);
        }
        if (fields.size() < kColumns) {
            return at(fields.size()) + "the value is missing; a curve row has " +
                   std::to_string(kColumns);
        }
        if (field(kName).empty()) {
            return at(kName) + "the curve has no set name";
        }
        const std::optional<std::size_t> part = indexNamed(kPartNames, field(kPart));
        if (!part) {
            return at(kPart) + inQuotes(field(kPart)) +
                   " is no part; give outer, core or composite";
        }
        const std::optional<std::size_t> curve = indexNamed(kCurveNames, field(kCurve));
        if (!curve) {
            return at(kCurve) + inQuotes(field(kCurve)) +
                   " is no curve; give initial, creep or final";
        }
        GivenCurve given;
        given.row = row_;
        for (std::size_t k = 0; k < given.polynomial.a.size(); ++k) {
            if (std::string problem = readNumber(kA0 + k, given.polynomial.a.at(k));
                !problem.empty()) {
                return problem;
            }
        }
        double strainLimit = 0.0;
        if (std::string problem = readNumber(kStrainLimit, strainLimit); !problem.empty()) {
            return problem;
        }
        if (!(strainLimit > 0.0)) {
            return at(kStrainLimit) + inQuotes(field(kStrainLimit)) +
                   " is no strain limit; give the strain in percent the curves hold to";
        }
        double temperature = 0.0;
        if (std::string problem = readNumber(kTemperature, temperature); !problem.empty()) {
            return problem;
        }
        // The new index is the position the set is about to take. For a name seen before, emplace
        // inserts nothing and returns the old position, so the third row of the first set still
        // gets 0.
        const auto [index, isNew] = setIndex_.emplace(field(kName), sets.size());
        if (isNew) {
            sets.push_back({field(kName), row_, {}, strainLimit, temperature});
        }
        // Taken after the push_back, which may move the sets in memory.
        SetRows* const set = &sets.at(index->second);
        // Parsed values are compared, not their text, so "0.5" and "0.50" agree.
        if (!isNew && (set->strainLimit != strainLimit || set->temperatureF != temperature)) {
            return at(set->strainLimit != strainLimit ? kStrainLimit : kTemperature) +
                   "the curves of " + inQuotes(set->name) + " differ here from line " +
                   std::to_string(set->first->line) +
                   "; the curves of a set share one strain limit and one temperature";
        }
        std::optional<GivenCurve>& slot = set->curves.at(*curve).at(*part);
        if (slot) {
            return at(kCurve) + "the " + field(kCurve) + " curve of the " + field(kPart) + " of " +
                   inQuotes(set->name) + " is given on line " + std::to_string(slot->row->line) +
                   " already";
        }
        slot = given;
        return {};
    }

    // The outer and core curves of one kind, from the rows given.
    [[nodiscard]] std::string partsOf(const SetRows& set, std::size_t curve,
                                      StrainPolynomial& outer, StrainPolynomial& core) const {
        // Two of the three rows settle both parts. The outer row alone also passes and leaves core
        // as the caller passed it; a composite alone passes only for creep. The branches run from
        // the most rows given to the fewest, so the single-row ones can rely on the other slots
        // being empty.
        const auto& given = set.curves.at(curve);
        const std::string what =
            "the " + std::string(kCurveNames.at(curve)) + " curves of " + inQuotes(set.name);
        const int count = static_cast<int>(given[kOuter].has_value()) +
                          static_cast<int>(given[kCore].has_value()) +
                          static_cast<int>(given[kComposite].has_value());
        // Three rows are one too many: they need not add up, and nothing tells which of them to
        // believe.
        if (count == 3) {
            return at(*given[kComposite]->row, kPart) + what +
                   " are given for both parts and the composite; give two of them";
        }
        if (given[kOuter] && given[kCore]) {
            outer = given[kOuter]->polynomial;
            core = given[kCore]->polynomial;
        } else if (given[kComposite] && given[kCore]) {
            core = given[kCore]->polynomial;
            outer = difference(given[kComposite]->polynomial, core);
        } else if (given[kComposite] && given[kOuter]) {
            outer = given[kOuter]->polynomial;
            core = difference(given[kComposite]->polynomial, outer);
        } else if (given[kOuter]) {
            outer = given[kOuter]->polynomial;
        } else if (given[kComposite] && curve == kCreep) {
            // The core is taken not to creep: it keeps to its initial curve, and the outer
            // strands creep by all the rest. Its own creep curve stays empty.
            const auto& initialCore = set.curves.at(kInitial)[kCore];
            // With a composite creep a1 of 60 and a given initial core a1 of 25, outer gets 35.
            outer = difference(given[kComposite]->polynomial,
                               initialCore ? initialCore->polynomial : StrainPolynomial{});
        } else if (given[kComposite]) {
            return at(*given[kComposite]->row, kPart) + what +
                   " give the composite alone; give one part's curve beside it";
        } else if (given[kCore]) {
            return at(*given[kCore]->row, kPart) + what +
                   " give the core alone; give the outer strands' curve beside it";
        } else {
            // No row of this kind exists to point at, so the set's first row is named.
            return table_.fileName + " line " + std::to_string(set.first->line) + ": " +
                   inQuotes(set.name) + " has no " + std::string(kCurveNames.at(curve)) + " curve";
        }
        return {};
    }

    // The row a composite curve of this kind is best named by: its own, else the outer's.
    static const CsvRow& rowOf(const SetRows& set, std::size_t curve) {
        // One of the slots must be filled, as an empty one is dereferenced otherwise. assemble
        // calls partsOf first, which refuses a kind without rows.
        const auto& given = set.curves.at(curve);
        if (given[kComposite]) {
            return *given[kComposite]->row;
        }
        return given[kOuter] ? *given[kOuter]->row : *given[kCore]->row;
    }

    [[nodiscard]] std::string checkRising(const SetRows& set, std::size_t curve,
                                          const StrainPolynomial& outer,
                                          const StrainPolynomial& core) const {
        // The sum is the composite curve; one part alone may fall as long as the whole rises.
        if (const std::optional<double> strain =
                whereItDecreases(sum(outer, core), set.strainLimit)) {
            return curvePlace(rowOf(set, curve)) + "the " + std::string(kCurveNames.at(curve)) +
                   " curve of " + inQuotes(set.name) + " does not rise at " + shownNumber(*strain) +
                   " % strain; a conductor's stress rises with its strain up to the strain limit " +
                   shownNumber(set.strainLimit) + " %";
        }
        return {};
    }

    // The three kinds are worked out before a slope is checked: rowOf relies on partsOf having
    // succeeded, and the creep check may need the initial core.
    [[nodiscard]] std::string assemble(const SetRows& set, StressStrainCurves& curves) const {
        curves.name = set.name;
        curves.temperatureF = set.temperatureF;
        StrainPolynomial outerFinal;
        StrainPolynomial coreFinal;
        if (std::string problem = partsOf(set, kInitial, curves.outer.initial, curves.core.initial);
            !problem.empty()) {
            return problem;
        }
        if (std::string problem = partsOf(set, kCreep, curves.outer.creep, curves.core.creep);
            !problem.empty()) {
            return problem;
        }
        if (std::string problem = partsOf(set, kFinal, outerFinal, coreFinal); !problem.empty()) {
            return problem;
        }
        // Strain is in percent, so a1 is stress per percent, and times 100 gives it per unit
        // strain: an a1 of 100000 psi becomes a modulus of 10 million psi. The other coefficients
        // of the final curve are not used.
        curves.outer.finalModulus = outerFinal.a[1] * 100.0;
        curves.core.finalModulus = coreFinal.a[1] * 100.0;
        if (std::string problem =
                checkRising(set, kInitial, curves.outer.initial, curves.core.initial);
            !problem.empty()) {
            return problem;
        }
        // An all-zero core creep curve means that the core keeps to its initial curve, so that
        // curve is added to the outer one; otherwise the outer strands would be tested alone.
        if (std::string problem =
                checkRising(set, kCreep, curves.outer.creep,
                            curves.core.creep.isZero() ? curves.core.initial : curves.core.creep);
            !problem.empty()) {
            return problem;
        }
        // A core modulus of 0 is allowed, for sets with outer strands alone. A negative one can
        // come out of a subtraction: a composite a1 of 60000 less an outer 70000 gives -10000,
        // hence a modulus of -1000000.
        if (!(curves.outer.finalModulus > 0.0) || curves.core.finalModulus < 0.0) {
            return curvePlace(rowOf(set, kFinal)) + "the final line of " + inQuotes(set.name) +
                   " does not rise; its slope a1 is the final modulus";
        }
        return {};
    }

    const CsvTable& table_;
    const CsvRow* row_ = nullptr;
    // Holds positions rather than pointers, which would dangle when the vector of sets grows.
    std::unordered_map<std::string, std::size_t> setIndex_;  // into the sets, by name
};

}  // namespace

Result<std::vector<StressStrainCurves>> readCurveSets(const CsvTable& table) {
    return SetReader(table).read();
}

}  // namespace fennimar::weather
