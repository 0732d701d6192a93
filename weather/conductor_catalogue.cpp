/*
 * Gathers conductor rows and stress-strain curve sets from CSV text into one ConductorCatalogue,
 * finds rows in it by name, and turns a row into the Conductor a design uses. The header line
 * decides whether a file adds rows or curve sets. A row refers to its curve set by name, so the
 * two may arrive in either order; checkCurveSetsNamed has to wait until the last file is in.
 * Lookups hand out pointers into catalogue.entries, which adding a further file can leave
 * dangling; the Conductor from conductorForDesign holds its own copies and outlasts such a change.
 */
#include "weather/conductor_catalogue.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "weather/catalogue_file.h"
#include "weather/csv_rows.h"
#include "weather/curve_set_file.h"
#include "weather/nearest_names.h"

namespace fennimar::weather {

namespace {

constexpr std::size_t kNearestOffered = 3;

// Folds case with lowerCase, as the curve-set index in addCatalogueFile and checkCurveSetsNamed
// do; changed here alone, a name could pass that check and then not be found.
bool sameName(std::string_view a, std::string_view b) {
    return lowerCase(a) == lowerCase(b);
}

const StressStrainCurves* curveSetNamed(const ConductorCatalogue& catalogue,
                                        std::string_view name) {
    const auto found =
        std::find_if(catalogue.curveSets.begin(), catalogue.curveSets.end(),
                     [name](const StressStrainCurves& set) { return sameName(set.name, name); });
    return found == catalogue.curveSets.end() ? nullptr : &*found;
}

// "a, b and c"
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k) {
        // The first item is tested before the last, so a single item gets no separator; with
        // three, k = 1 takes the comma and k = 2 the "and".
        text += (k == 0 ? "" : (k + 1 == items.size() ? " and " : ", ")) + items[k];
    }
    return text;
}

std::string figure(const std::optional<double>& value, int decimals) {
    return value ? fixedNumber(*value, decimals) : std::string("-");
}

// A named curve set hides moduli given in the same row, the precedence conductorForDesign follows
// too. One outer modulus is enough for the second form, with a dash in place of the other.
std::string behaviourOf(const CatalogueEntry& entry) {
    if (!entry.curveSet.empty()) {
        return "curves " + entry.curveSet;
    }
    if (entry.outerInitialModulus || entry.outerFinalModulus) {
        return "moduli " + figure(entry.outerInitialModulus, 0) + "/" +
               figure(entry.outerFinalModulus, 0) + " psi";
    }
    return "no stress-strain";
}

}  // namespace

Result<void> addCatalogueFile(ConductorCatalogue& catalogue, std::string_view text,
                              std::string_view fileName) {
    Result<CsvTable> table = splitCsv(text, fileName);
    if (!table) {
        return Failure{table.error()};
    }
    if (headerIs(table->header, kCatalogueHeader)) {
        // The rows are read in full before the catalogue is touched; a refused row therefore
        // leaves it unchanged.
        Result<std::vector<CatalogueEntry>> entries = readCatalogueRows(*table);
        if (!entries) {
            return Failure{entries.error()};
        }
        // Holds the positions of rows from earlier files. Rows appended below are not entered, so
        // this loop counts on readCatalogueRows having refused a conductor given twice within the
        // file.
        std::unordered_map<std::string, std::size_t> index;  // into the entries, by key
        for (std::size_t k = 0; k < catalogue.entries.size(); ++k) {
            index.emplace(conductorKey(catalogue.entries[k]), k);
        }
        for (CatalogueEntry& entry : *entries) {
            if (const auto same = index.find(conductorKey(entry)); same != index.end()) {
                catalogue.entries[same->second] = std::move(entry);
            } else {
                catalogue.entries.push_back(std::move(entry));
            }
        }
        return {};
    }
    if (headerIs(table->header, kCurveSetHeader)) {
        Result<std::vector<StressStrainCurves>> sets = readCurveSets(*table);
        if (!sets) {
            return Failure{sets.error()};
        }
        std::unordered_map<std::string, std::size_t> index;  // into the sets, by name
        for (std::size_t k = 0; k < catalogue.curveSets.size(); ++k) {
            index.emplace(lowerCase(catalogue.curveSets[k].name), k);
        }
        for (StressStrainCurves& set : *sets) {
            if (const auto same = index.find(lowerCase(set.name)); same != index.end()) {
                catalogue.curveSets[same->second] = std::move(set);
            } else {
                // Must precede the push_back: size() is still the position the set will take, and
                // its name has not yet been moved away.
                index.emplace(lowerCase(set.name), catalogue.curveSets.size());
                catalogue.curveSets.push_back(std::move(set));
            }
        }
        return {};
    }
    return Failure{table->fileName + " line " + std::to_string(table->headerLine) +
                   ": the header is neither a conductor catalogue's \"" +
                   std::string(kCatalogueHeader) + "\" nor a curve set's \"" +
                   std::string(kCurveSetHeader) + "\""};
}

Result<void> checkCurveSetsNamed(const ConductorCatalogue& catalogue) {
    std::unordered_set<std::string> names;
    for (const StressStrainCurves& set : catalogue.curveSets) {
        names.insert(lowerCase(set.name));
    }
    for (const CatalogueEntry& entry : catalogue.entries) {
        if (!entry.curveSet.empty() && !names.contains(lowerCase(entry.curveSet))) {
            // The 12 is the place of curve_set in kCatalogueHeader, counted from 1; inserting a
            // column before it means changing this text too.
            return Failure{entry.fileName + " line " + std::to_string(entry.line) +
                           ", column 12 (curve_set): " + entry.codeWord +
                           " names the curve set \"" + entry.curveSet +
                           "\", which no curve-set file gives"};
        }
    }
    return {};
}

Result<ConductorCatalogue> readShippedCatalogue(const std::filesystem::path& folder) {
    ConductorCatalogue catalogue;
    for (const char* name : {"stress_strain.csv", "conductors.csv"}) {
        const std::filesystem::path path = folder / name;
        const Result<std::string> text = readTextFile(path.string());
        if (!text) {
            return Failure{"the shipped catalogue is missing: " + text.error()};
        }
        if (Result<void> added = addCatalogueFile(catalogue, *text, path.string()); !added) {
            return Failure{added.error()};
        }
    }
    if (Result<void> checked = checkCurveSetsNamed(catalogue); !checked) {
        return Failure{checked.error()};
    }
    return catalogue;
}

Result<void> addUserCatalogue(ConductorCatalogue& catalogue, const std::filesystem::path& file) {
    const Result<std::string> text = readTextFile(file.string());
    if (!text) {
        return Failure{text.error()};
    }
    // The copy takes the place of the catalogue only after the whole file was accepted. Its
    // vectors bring their own storage, so entry pointers obtained before this call dangle after a
    // success.
    ConductorCatalogue added = catalogue;
    if (Result<void> read = addCatalogueFile(added, *text, file.string()); !read) {
        return Failure{read.error()};
    }
    catalogue = std::move(added);
    return {};
}

// Tries the whole name as a code word first. "Ibis", held by both Ibis/ACSR and Ibis/ACSS, fails
// by asking for one of the two, while "Ibis/ACSS" matches no code word as a whole and goes on to
// the split below.
Result<const CatalogueEntry*> findConductor(const ConductorCatalogue& catalogue,
                                            std::string_view name) {
    std::vector<const CatalogueEntry*> matches;
    for (const CatalogueEntry& entry : catalogue.entries) {
        if (sameName(entry.codeWord, name)) {
            matches.push_back(&entry);
        }
    }
    if (matches.size() == 1) {
        return matches.front();
    }
    if (matches.size() > 1) {
        std::vector<std::string> choices(matches.size());
        std::transform(matches.begin(), matches.end(), choices.begin(),
                       [](const CatalogueEntry* entry) { return entry->qualifiedName(); });
        return Failure{std::string(name) + " is the code word of " + listed(choices) +
                       "; give one of them"};
    }
    // Splitting at the last slash lets a code word contain slashes itself: "4/0/AAC" is looked up
    // as code word 4/0 of family AAC.
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        const std::string_view codeWord = name.substr(0, slash);
        const std::string_view family = name.substr(slash + 1);
        for (const CatalogueEntry& entry : catalogue.entries) {
            if (sameName(entry.codeWord, codeWord) && sameName(entry.family, family)) {
                return &entry;
            }
        }
    }
    std::vector<std::string> codeWords(catalogue.entries.size());
    std::transform(catalogue.entries.begin(), catalogue.entries.end(), codeWords.begin(),
                   [](const CatalogueEntry& entry) { return entry.codeWord; });
    const std::vector<std::string> nearest = nearestNames(name, codeWords, kNearestOffered);
    std::string message = "no conductor \"" + std::string(name) + "\" in the catalogue";
    if (!nearest.empty()) {
        message += "; the nearest code words: " + listed(nearest);
    }
    return Failure{message};
}

// The pointers follow the order of catalogue.entries and last until it changes. A family that no
// row has gives an empty vector, not a failure.
std::vector<const CatalogueEntry*> conductorsOfFamily(const ConductorCatalogue& catalogue,
                                                      std::string_view family) {
    std::vector<const CatalogueEntry*> entries;
    for (const CatalogueEntry& entry : catalogue.entries) {
        if (family.empty() || sameName(entry.family, family)) {
            entries.push_back(&entry);
        }
    }
    return entries;
}

Result<Conductor> conductorForDesign(const ConductorCatalogue& catalogue,
                                     const CatalogueEntry& entry) {
    std::vector<std::string> missing;
    // Notes a missing figure and carries on, so that one failure can list what the row lacks
    // instead of stopping at the first gap.
    const auto need = [&missing](const std::optional<double>& value, const char* what) {
        if (!value) {
            missing.emplace_back(what);
        }
    };
    need(entry.diameter, "diameter");
    need(entry.totalArea, "total area");
    need(entry.weightPerFoot, "weight");
    need(entry.ratedStrength, "rated strength");
    need(entry.outerThermalCoefficient, "thermal coefficient of the outer strands");

    Conductor conductor;
    if (!entry.curveSet.empty()) {
        const StressStrainCurves* curves = curveSetNamed(catalogue, entry.curveSet);
        if (curves == nullptr) {
            missing.push_back("curve set \"" + entry.curveSet + "\" (no curve-set file gives it)");
        } else {
            // A zero initial polynomial for the core stands for a conductor without one, the test
            // ConductorStretch makes too; the core's coefficient is asked for when there is a core
            // to use it.
            if (!curves->core.initial.isZero()) {
                need(entry.coreThermalCoefficient, "thermal coefficient of the core");
            }
            conductor.stressStrain = *curves;
        }
    } else if (entry.outerInitialModulus || entry.outerFinalModulus || entry.coreInitialModulus ||
               entry.coreFinalModulus) {
        // One modulus of the four leads here, and then both outer ones are required: a row giving
        // nothing but a final core modulus is reported as lacking both outer moduli and the
        // initial core modulus.
        need(entry.outerInitialModulus, "initial modulus of the outer strands");
        need(entry.outerFinalModulus, "final modulus of the outer strands");
        LinearModuli moduli;
        // The zeros stand in for figures already noted as missing; they never reach a design,
        // since a list that is not empty fails below.
        moduli.outer = {entry.outerInitialModulus.value_or(0.0),
                        entry.outerFinalModulus.value_or(0.0)};
        if (entry.coreInitialModulus || entry.coreFinalModulus) {
            need(entry.coreInitialModulus, "initial modulus of the core");
            need(entry.coreFinalModulus, "final modulus of the core");
            need(entry.coreThermalCoefficient, "thermal coefficient of the core");
            moduli.core = {entry.coreInitialModulus.value_or(0.0),
                           entry.coreFinalModulus.value_or(0.0)};
        }
        if (entry.creepStrainPercent) {
            moduli.creep = CreepStrain{*entry.creepStrainPercent};
        } else if (entry.creepEquivalentF) {
            moduli.creep = CreepEquivalentTemperature{*entry.creepEquivalentF};
        }
        conductor.stressStrain = moduli;
    } else {
        missing.emplace_back("stress-strain behaviour (a curve set, or initial and final moduli)");
    }
    // Past this point the optionals dereferenced below hold values, because each of them went
    // through need. A figure newly dereferenced there has to be asked for above as well.
    if (!missing.empty()) {
        return Failure{entry.qualifiedName() + " cannot be designed: the catalogue gives no " +
                       listed(missing) + ". A catalogue file of your own can give " +
                       (missing.size() == 1 ? "it" : "them") + ": a row of code word " +
                       entry.codeWord + " and family " + entry.family + " there replaces this one"};
    }
    conductor.codeWord = entry.codeWord;
    conductor.family = entry.family;
    conductor.size = entry.size;
    conductor.stranding = entry.stranding;
    conductor.diameter = *entry.diameter;
    conductor.totalArea = *entry.totalArea;
    conductor.coreArea = entry.coreArea.value_or(0.0);
    conductor.weightPerFoot = *entry.weightPerFoot;
    conductor.ratedStrength = *entry.ratedStrength;
    conductor.outerThermalCoefficient = *entry.outerThermalCoefficient;
    conductor.coreThermalCoefficient = entry.coreThermalCoefficient.value_or(0.0);
    conductor.source = entry.source;
    return conductor;
}

namespace {

// Shared by the heading and the lines so that the columns match. The widths are minimums: a longer
// text is printed whole and pushes the rest of its line to the right.
constexpr const char* kListFormat = "%-11s %-6s %-12s %-9s %8s %8s %8s %8s  %s";

}  // namespace

std::string conductorListHeading() {
    std::array<char, 256> buffer{};
    std::snprintf(buffer.data(), buffer.size(), kListFormat, "code word", "family", "size",
                  "stranding", "diam in", "area in2", "lb/ft", "RBS lb", "stress-strain");
    return buffer.data();
}

std::string conductorListLine(const CatalogueEntry& entry) {
    std::array<char, 256> buffer{};
    // snprintf cuts a line at 255 characters rather than overrun the buffer. The strings returned
    // by figure and behaviourOf live until the end of this statement, so their c_str() pointers
    // hold through the call.
    std::snprintf(buffer.data(), buffer.size(), kListFormat, entry.codeWord.c_str(),
                  entry.family.c_str(), entry.size.empty() ? "-" : entry.size.c_str(),
                  entry.stranding.empty() ? "-" : entry.stranding.c_str(),
                  figure(entry.diameter, 3).c_str(), figure(entry.totalArea, 4).c_str(),
                  figure(entry.weightPerFoot, 4).c_str(), figure(entry.ratedStrength, 0).c_str(),
                  behaviourOf(entry).c_str());
    return buffer.data();
}

}  // namespace fennimar::weather
