/*
 * Turns the rows of a parsed CSV table into catalogue entries and stops at the first problem,
 * returned as a Failure that names the place. For each row, EntryReader first checks the number of
 * values, then copies the texts, reads the figures by their rules and finally checks the figures
 * against each other. Inside the reader an empty string means that all is well. A row that passes
 * is then compared by conductorKey() with those before it.
 */
#include "weather/catalogue_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace fennimar::weather {

namespace {

// The order is that of the columns in the file, since each value indexes CsvRow::fields directly.
// kColumns must stay last: it is the count, 19, and also the index of the first surplus value.
enum Column : std::size_t {
    kCodeWord,
    kFamily,
    kSize,
    kStranding,
    kDiameter,
    kTotalArea,
    kCoreArea,
    kWeight,
    kStrength,
    kOuterThermal,
    kCoreThermal,
    kCurveSet,
    kOuterInitialModulus,
    kOuterFinalModulus,
    kCoreInitialModulus,
    kCoreFinalModulus,
    kCreepStrain,
    kCreepEquivalent,
    kSource,
    kColumns
};

// What a figure may be.
enum class Rule { positive, notNegative, thermal };

// The limit applies to the size without the sign, so small negative coefficients pass. A figure of
// 0.0000128 is accepted, while 12.8, written in millionths, is refused.
constexpr double kLargestThermalCoefficient = 1e-4;  // per F; metals lie near 1e-5

class EntryReader {
  public:
    explicit EntryReader(const CsvTable& table) : table_(table) {}

    Result<std::vector<CatalogueEntry>> read() {
        std::vector<CatalogueEntry> entries;
        std::unordered_map<std::string, int> lines;  // of each conductor read, by its key
        for (const CsvRow& row : table_.rows) {
            // at() and field() read through this pointer, so it must be set before readEntry()
            // runs.
            row_ = &row;
            CatalogueEntry entry;
            entry.fileName = table_.fileName;
            entry.line = row.line;
            if (std::string problem = readEntry(entry); !problem.empty()) {
                return Failure{std::move(problem)};
            }
            // The key needs the code word and family, so it is built after readEntry() and before
            // the entry is moved away. emplace does not overwrite, so on a duplicate the message
            // names the line of the first occurrence.
            if (const auto [same, added] = lines.emplace(conductorKey(entry), row.line); !added) {
                return Failure{at(kCodeWord) + entry.qualifiedName() + " is listed on line " +
                               std::to_string(same->second) + " already"};
            }
            entries.push_back(std::move(entry));
        }
        return entries;
    }

  private:
    [[nodiscard]] std::string at(std::size_t column) const {
        return fieldPlace(table_, *row_, column);
    }
    // Without a bounds check; readEntry() makes sure that the row has all its columns before it
    // calls this.
    [[nodiscard]] const std::string& field(std::size_t column) const {
        return row_->fields[column];
    }

    std::string readFigure(std::size_t column, Rule rule, std::optional<double>& value) const {
        const std::string& text = field(column);
        // An empty cell means not known: value stays unset, and that is no error.
        if (text.empty()) {
            return {};
        }
        const std::optional<double> number = parseNumber(text);
        if (!number) {
            return at(column) + inQuotes(text) + " is not a number";
        }
        switch (rule) {
            case Rule::positive:
                if (!(*number > 0.0)) {
                    return at(column) + inQuotes(text) +
                           (*number < 0.0 ? " is negative" : " is 0") +
                           "; give a figure above 0, or leave the cell empty when it is not known";
                }
                break;
            // Zero is allowed here, for instance a core area of 0 for a conductor without a core.
            case Rule::notNegative:
                if (*number < 0.0) {
                    return at(column) + inQuotes(text) + " is negative; give 0 or more";
                }
                break;
            case Rule::thermal:
                if (std::fabs(*number) > kLargestThermalCoefficient) {
                    return at(column) + inQuotes(text) +
                           " is no thermal coefficient per degree F (metals lie near 0.00001)";
                }
                break;
        }
        // Set only once the rule is met, so a refused figure never reaches the entry.
        value = number;
        return {};
    }

    std::string readFigures(CatalogueEntry& entry) const {
        // Each row ties a column to its rule and to the field of the entry it fills. The table
        // runs in column order, so with several bad figures the leftmost is reported.
        const struct {
            std::size_t column;
            Rule rule;
            std::optional<double>* value;
        } figures[] = {
            {kDiameter, Rule::positive, &entry.diameter},
            {kTotalArea, Rule::positive, &entry.totalArea},
            {kCoreArea, Rule::notNegative, &entry.coreArea},
            {kWeight, Rule::positive, &entry.weightPerFoot},
            {kStrength, Rule::positive, &entry.ratedStrength},
            {kOuterThermal, Rule::thermal, &entry.outerThermalCoefficient},
            {kCoreThermal, Rule::thermal, &entry.coreThermalCoefficient},
            {kOuterInitialModulus, Rule::positive, &entry.outerInitialModulus},
            {kOuterFinalModulus, Rule::positive, &entry.outerFinalModulus},
            {kCoreInitialModulus, Rule::positive, &entry.coreInitialModulus},
            {kCoreFinalModulus, Rule::positive, &entry.coreFinalModulus},
            {kCreepStrain, Rule::notNegative, &entry.creepStrainPercent},
            {kCreepEquivalent, Rule::notNegative, &entry.creepEquivalentF},
        };
        for (const auto& figure : figures) {
            if (std::string problem = readFigure(figure.column, figure.rule, *figure.value);
                !problem.empty()) {
                return problem;
            }
        }
        return {};
    }

    std::string readEntry(CatalogueEntry& entry) const {
        const std::vector<std::string>& fields = row_->fields;
        // The count comes first, because every later step indexes the fields by column.
        if (fields.size() > kColumns) {
            return at(kColumns) + "the row holds " + std::to_string(fields.size()) +
                   " values; a catalogue row has " + std::to_string(kColumns);
        }
        // Points at the first missing value: a row of 17 values is reported at index 17,
        // kCreepEquivalent.
        if (fields.size() < kColumns) {
            return at(fields.size()) + "the value is missing; a catalogue row has " +
                   std::to_string(kColumns) + " (leave a figure not known empty: \",,\")";
        }
        entry.codeWord = field(kCodeWord);
        entry.family = field(kFamily);
        entry.size = field(kSize);
        entry.stranding = field(kStranding);
        entry.curveSet = field(kCurveSet);
        entry.source = field(kSource);
        if (entry.codeWord.empty()) {
            return at(kCodeWord) + "the conductor has no code word";
        }
        if (entry.family.empty()) {
            return at(kFamily) + entry.codeWord + " has no family (ACSR, AAC, AAAC, ACSS ...)";
        }
        if (std::string problem = readFigures(entry); !problem.empty()) {
            return problem;
        }
        // Compared only when both areas are known. Equal areas are refused too.
        if (entry.coreArea && entry.totalArea && !(*entry.coreArea < *entry.totalArea)) {
            return at(kCoreArea) + "the core's area " + inQuotes(field(kCoreArea)) +
                   " is not below the total area " + inQuotes(field(kTotalArea));
        }
        // True as soon as one of the four is given; the test is for presence, not for the value.
        const bool moduli = entry.outerInitialModulus || entry.outerFinalModulus ||
                            entry.coreInitialModulus || entry.coreFinalModulus;
        if (!entry.curveSet.empty() && moduli) {
            return at(kCurveSet) + entry.codeWord +
                   " gives both a curve set and moduli; give one stress-strain behaviour";
        }
        if (entry.creepStrainPercent && entry.creepEquivalentF) {
            return at(kCreepEquivalent) + entry.codeWord +
                   " gives its creep both as a strain and as a temperature; give one";
        }
        // Creep needs at least one modulus, so it is also refused when the row has neither moduli
        // nor a curve set. The check above rules out both creep figures together, so the place
        // named is the one filled in.
        if ((entry.creepStrainPercent || entry.creepEquivalentF) && !moduli) {
            return at(entry.creepStrainPercent ? kCreepStrain : kCreepEquivalent) +
                   "creep is given for linear moduli; a curve set has its own creep curves";
        }
        return {};
    }

    // Held by reference: the table must outlive the reader.
    const CsvTable& table_;
    const CsvRow* row_ = nullptr;
};

}  // namespace

std::string conductorKey(const CatalogueEntry& entry) {
    // The line break separates the parts, so that "ab" with "c" and "a" with "bc" differ. Size and
    // stranding do not count: two rows that differ only there are duplicates.
    return lowerCase(entry.codeWord) + "\n" + lowerCase(entry.family);
}

Result<std::vector<CatalogueEntry>> readCatalogueRows(const CsvTable& table) {
    return EntryReader(table).read();
}

}  // namespace fennimar::weather
