#pragma once
// The conductor catalogue: the rows of the catalogue files and the stress-strain curve sets they
// name, as the user chooses from them, and the conductor a design takes from a row.
//
// A catalogue file has one conductor per row under the header kCatalogueHeader (its columns are
// described in the shipped resources/weather/conductors.csv); a curve-set file has one curve per
// row under kCurveSetHeader (see resources/weather/stress_strain.csv). An empty cell is a figure
// not known: the row is listed, and the design says what it lacks. Lines that begin with "#"
// are comments.
//
// A file's rows are added to the catalogue; a row of the same code word and family as one read
// before replaces it, and so does a curve set of the same name. Within one file a conductor or a
// curve given twice is refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result/result.h"
#include "weather/conductor.h"
#include "weather/stress_strain.h"

namespace fennimar::weather {

inline constexpr std::string_view kCatalogueHeader =
    "code_word,family,size,stranding,diameter_in,area_total_in2,area_core_in2,weight_lb_per_ft,"
    "rated_strength_lb,thermal_outer_per_F,thermal_core_per_F,curve_set,initial_modulus_outer_psi,"
    "final_modulus_outer_psi,initial_modulus_core_psi,final_modulus_core_psi,creep_strain_percent,"
    "creep_equivalent_F,source";

inline constexpr std::string_view kCurveSetHeader =
    "curve_set,part,curve,a0_psi,a1_psi,a2_psi,a3_psi,a4_psi,strain_limit_percent,temperature_F,"
    "source";

// One row of a catalogue file, as written: every figure may be missing.
struct CatalogueEntry {
    std::string codeWord;
    std::string family;
    std::string size;
    std::string stranding;
    std::optional<double> diameter;                 // in
    std::optional<double> totalArea;                // in^2
    std::optional<double> coreArea;                 // in^2, 0 for a conductor of one material
    std::optional<double> weightPerFoot;            // lb/ft
    std::optional<double> ratedStrength;            // lb
    std::optional<double> outerThermalCoefficient;  // per F
    std::optional<double> coreThermalCoefficient;   // per F
    std::string curveSet;                           // the name of a curve set, or empty
    std::optional<double> outerInitialModulus;      // psi on the total area
    std::optional<double> outerFinalModulus;
    std::optional<double> coreInitialModulus;
    std::optional<double> coreFinalModulus;
    // The ten-year creep at the creep case, as a strain in percent or as the rise in F that
    // lengthens the outer strands as much.
    std::optional<double> creepStrainPercent;
    std::optional<double> creepEquivalentF;
    std::string source;
    std::string fileName;  // where the row was read, and its line
    int line = 0;

    // "Drake/ACSR": the name that tells the row from any other.
    [[nodiscard]] std::string qualifiedName() const { return codeWord + "/" + family; }
};

struct ConductorCatalogue {
    std::vector<CatalogueEntry> entries;  // in the order read
    std::vector<StressStrainCurves> curveSets;
};

// Adds the rows of a catalogue file or a curve-set file, told apart by the header. Fails with
// "FILE line N, column C (NAME): ..." at the first row refused, and leaves the catalogue as it
// was.
[[nodiscard]] Result<void> addCatalogueFile(ConductorCatalogue& catalogue, std::string_view text,
                                            std::string_view fileName);

// Every curve set a row names is in the catalogue; else the row's line and column.
[[nodiscard]] Result<void> checkCurveSetsNamed(const ConductorCatalogue& catalogue);

// The catalogue shipped in FOLDER (resources/weather): conductors.csv and stress_strain.csv.
[[nodiscard]] Result<ConductorCatalogue> readShippedCatalogue(const std::filesystem::path& folder);

// A catalogue or curve-set file of the user's added to it, or nothing added when the file cannot be
// read or a row is refused. Check the curve sets named (checkCurveSetsNamed) once every file is in.
[[nodiscard]] Result<void> addUserCatalogue(ConductorCatalogue& catalogue,
                                            const std::filesystem::path& file);

// The row a user names: its code word (any case), or its code word and family as "Ibis/ACSS"
// when two families share it. Fails naming the nearest code words, or the families to choose
// from.
[[nodiscard]] Result<const CatalogueEntry*> findConductor(const ConductorCatalogue& catalogue,
                                                          std::string_view name);

// The rows of one family (any case), or every row for an empty family.
[[nodiscard]] std::vector<const CatalogueEntry*> conductorsOfFamily(
    const ConductorCatalogue& catalogue, std::string_view family);

// The conductor a design takes from a row; fails saying which figures the row lacks and that a
// catalogue of the user's own can give them.
[[nodiscard]] Result<Conductor> conductorForDesign(const ConductorCatalogue& catalogue,
                                                   const CatalogueEntry& entry);

// One line for a list: code word, family, size, stranding, diameter, area, weight, strength and
// the stress-strain behaviour, "-" for a figure not known; the heading names the columns.
[[nodiscard]] std::string conductorListHeading();
[[nodiscard]] std::string conductorListLine(const CatalogueEntry& entry);

}  // namespace fennimar::weather
