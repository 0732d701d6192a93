// The conductor catalogue: its rows and curve sets read, every bad row refused with its line and
// column, a user's file added to the shipped one, a conductor found by its code word, and the
// conductor a design takes from a row (or what the row lacks).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/weather/conductors.h"
#include "weather/conductor_catalogue.h"
#include "weather/csv_rows.h"

namespace fennimar::weather {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Without FENNIMAR_SOURCE_DIR the path is relative, so the tests must then run from the root of
// the source tree.
std::filesystem::path shippedFolder() {
    const char* const source = std::getenv("FENNIMAR_SOURCE_DIR");
    return std::filesystem::path(source == nullptr ? "." : source) / "resources" / "weather";
}

// A catalogue that cannot be read fails the calling test, which then goes on with an empty one.
// The check is an EXPECT because a failing ASSERT returns without a value, which a function with a
// result does not allow.
ConductorCatalogue shipped() {
    Result<ConductorCatalogue> catalogue = readShippedCatalogue(shippedFolder());
    EXPECT_TRUE(catalogue) << (catalogue ? "" : catalogue.error());
    return catalogue ? std::move(catalogue).value() : ConductorCatalogue{};
}

std::string catalogueText(const std::string& rows) {
    return std::string(kCatalogueHeader) + "\n" + rows;
}

// addCatalogueFile takes both kinds of file and tells them apart by this first line; a first line
// that is neither header is refused.
std::string curveSetText(const std::string& rows) {
    return std::string(kCurveSetHeader) + "\n" + rows;
}

// A conductor of one material given by linear moduli, with its creep as a strain.
const std::string kLinearRow =
    "Mine,AAC,4/0 AWG,7,0.522,0.1662,0,0.1984,3822,12.8e-6,,,8.0e6,8.5e6,,,0.05,,my tests\n";

// Reads two rows, one with the figures a design by linear moduli needs and one nearly bare, then
// makes a Conductor of the first.
TEST(ConductorCatalogue, ReadsARowAndLeavesAFigureNotKnownEmpty) {
    ConductorCatalogue catalogue;
    ASSERT_TRUE(addCatalogueFile(
        catalogue,
        catalogueText(kLinearRow + "Bare,AAC,,,0.3,,,0.1,,,,,,,,,,,\"a page, partly read\"\n"),
        "mine.csv"));
    ASSERT_EQ(catalogue.entries.size(), 2U);
    const CatalogueEntry& mine = catalogue.entries[0];
    EXPECT_EQ(mine.qualifiedName(), "Mine/AAC");
    EXPECT_EQ(mine.size, "4/0 AWG");
    EXPECT_EQ(mine.totalArea, 0.1662);
    // The row writes this 0, so it is a known figure: there is no core. The core's thermal
    // coefficient, whose field is empty, must stay unset.
    EXPECT_EQ(mine.coreArea, 0.0);
    EXPECT_EQ(mine.outerThermalCoefficient, 12.8e-6);
    EXPECT_FALSE(mine.coreThermalCoefficient);
    EXPECT_EQ(mine.outerFinalModulus, 8.5e6);
    EXPECT_EQ(mine.creepStrainPercent, 0.05);
    EXPECT_EQ(mine.fileName, "mine.csv");
    EXPECT_EQ(mine.line, 2);
    const CatalogueEntry& bare = catalogue.entries[1];
    EXPECT_FALSE(bare.totalArea);
    EXPECT_FALSE(bare.ratedStrength);
    // The field is quoted in the file because it holds a comma; unquoted, the row would have 20
    // values and be refused like the oneTooMany case.
    EXPECT_EQ(bare.source, "a page, partly read");

    const Result<Conductor> conductor = conductorForDesign(catalogue, mine);
    ASSERT_TRUE(conductor) << conductor.error();
    // The fields filled in decide the kind of stress-strain data: moduli from column 13 on give
    // LinearModuli, while a set's name in column 12 gives StressStrainCurves.
    const auto* moduli = std::get_if<LinearModuli>(&conductor->stressStrain);
    ASSERT_NE(moduli, nullptr);
    EXPECT_EQ(moduli->outer.initial, 8.0e6);
    EXPECT_EQ(moduli->outer.final, 8.5e6);
    // The row leaves the core's moduli empty, which is allowed for a conductor without a core;
    // they come out as 0.
    EXPECT_EQ(moduli->core.initial, 0.0);
    // Column 17 gives the creep as a strain in percent, so 0.05 passes through unscaled. A figure
    // in column 18 would give a CreepEquivalentTemperature, and filling both is refused.
    ASSERT_TRUE(std::holds_alternative<CreepStrain>(moduli->creep));
    EXPECT_EQ(std::get<CreepStrain>(moduli->creep).percent, 0.05);
}

// One bad file and the two pieces of the message it must bring: the error reads "bad.csv", then
// where, then a colon and a text that holds what.
struct Refusal {
    std::string name;
    std::string text;  // the whole file
    std::string where;
    std::string what;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter instead
// of the bytes of the struct.
void PrintTo(const Refusal& refusal, std::ostream* os) {
    *os << refusal.name;
}

class CatalogueRefusal : public testing::TestWithParam<Refusal> {};

// A good file goes in first, so that the catalogue is seen to keep its one entry and to gain
// nothing from the refused file.
TEST_P(CatalogueRefusal, NamesTheLineAndColumnAndAddsNothing) {
    const Refusal& refusal = GetParam();
    ConductorCatalogue catalogue;
    ASSERT_TRUE(addCatalogueFile(catalogue, catalogueText(kLinearRow), "first.csv"));
    const Result<void> added = addCatalogueFile(catalogue, refusal.text, "bad.csv");
    ASSERT_FALSE(added);
    EXPECT_THAT(added.error(), StartsWith("bad.csv" + refusal.where + ": "));
    EXPECT_THAT(added.error(), HasSubstr(refusal.what));
    EXPECT_EQ(catalogue.entries.size(), 1U);
    // In coreAlone the good set "mine" stands ahead of the refused "two", so a file must be
    // checked to its end before any of it is added.
    EXPECT_TRUE(catalogue.curveSets.empty());
}

// A good curve set of one material: outer initial, creep and final.
const std::string kOneMaterial =
    "mine,outer,initial,0,50000,-2000,0,0,0.5,70,t\n"
    "mine,outer,creep,0,40000,0,0,0,0.5,70,t\n"
    "mine,outer,final,-9000,60000,0,0,0,0.5,70,t\n";

// A catalogue row has 19 columns: missingField has 18 and oneTooMany 20. The 9OO of notANumber
// ends in two letters O, not zeros. curveThatDecreases is judged on the outer and core curves
// added together: their slope, 86170 - 23600 e - 1728000 e^2, reaches zero near e = 0.217 %, which
// fits the 0.2 in the message, while the outer curve alone would turn at about 0.16 %.
const Refusal kRefusals[] = {
    {"missingField", catalogueText("A,AAC,,,0.3,0.1,0,0.1,900,,,,,,,,,\n"),
     " line 2, column 19 (source)", "the value is missing"},
    {"oneTooMany", catalogueText("A,AAC,,,0.3,0.1,0,0.1,900,,,,,,,,,,,x\n"), " line 2, column 20",
     "holds 20 values"},
    {"noCodeWord", catalogueText(",AAC,,,0.3,0.1,0,0.1,900,,,,,,,,,,\n"),
     " line 2, column 1 (code_word)", "no code word"},
    {"noFamily", catalogueText("A,,,,0.3,0.1,0,0.1,900,,,,,,,,,,\n"), " line 2, column 2 (family)",
     "A has no family"},
    {"notANumber", catalogueText("A,AAC,,,0.3,0.1,0,0.1,9OO,,,,,,,,,,\n"),
     " line 2, column 9 (rated_strength_lb)", "\"9OO\" is not a number"},
    {"negativeArea", catalogueText("A,AAC,,,0.3,-0.1,0,0.1,900,,,,,,,,,,\n"),
     " line 2, column 6 (area_total_in2)", "\"-0.1\" is negative"},
    {"weightOfZero", catalogueText("A,AAC,,,0.3,0.1,0,0,900,,,,,,,,,,\n"),
     " line 2, column 8 (weight_lb_per_ft)", "\"0\" is 0"},
    {"coreAsLargeAsTheWhole", catalogueText("A,ACSR,,,0.3,0.1,0.1,0.1,900,,,,,,,,,,\n"),
     " line 2, column 7 (area_core_in2)", "is not below the total area"},
    {"thermalCoefficientNotPerDegree", catalogueText("A,AAC,,,0.3,0.1,0,0.1,900,12.8,,,,,,,,,\n"),
     " line 2, column 10 (thermal_outer_per_F)", "is no thermal coefficient"},
    {"curvesAndModuli", catalogueText("A,AAC,,,0.3,0.1,0,0.1,900,,,set,1e7,1e7,,,,,\n"),
     " line 2, column 12 (curve_set)", "both a curve set and moduli"},
    {"creepBothWays", catalogueText("A,AAC,,,0.3,0.1,0,0.1,900,,,,1e7,1e7,,,0.1,20,\n"),
     " line 2, column 18 (creep_equivalent_F)", "both as a strain and as a temperature"},
    {"negativeCreep", catalogueText("A,AAC,,,0.3,0.1,0,0.1,900,,,,1e7,1e7,,,-0.1,,\n"),
     " line 2, column 17 (creep_strain_percent)", "is negative"},
    {"sameConductorTwice",
     catalogueText(
         "A,AAC,,,0.3,0.1,0,0.1,900,,,,,,,,,,\n# again\na,aac,,,0.3,0.1,0,0.1,900,,,,,,,,,,\n"),
     " line 4, column 1 (code_word)", "is listed on line 2 already"},
    {"unknownHeader", "code,family\nA,AAC\n", " line 1", "neither a conductor catalogue's"},
    {"unknownPart", curveSetText("mine,steel,initial,0,50000,0,0,0,0.5,70,t\n"),
     " line 2, column 2 (part)", "\"steel\" is no part"},
    {"unknownCurve", curveSetText("mine,outer,loading,0,50000,0,0,0,0.5,70,t\n"),
     " line 2, column 3 (curve)", "\"loading\" is no curve"},
    {"coefficientNotANumber", curveSetText("mine,outer,initial,0,5e4x,0,0,0,0.5,70,t\n"),
     " line 2, column 5 (a1_psi)", "\"5e4x\" is not a number"},
    {"strainLimitOfZero", curveSetText("mine,outer,initial,0,50000,0,0,0,0,70,t\n"),
     " line 2, column 9 (strain_limit_percent)", "is no strain limit"},
    {"curveGivenTwice", curveSetText(kOneMaterial + "mine,outer,creep,0,41000,0,0,0,0.5,70,t\n"),
     " line 5, column 3 (curve)", "the creep curve of the outer of \"mine\" is given on line 3"},
    {"temperatureDiffersInASet",
     curveSetText(
         "mine,outer,initial,0,50000,0,0,0,0.5,70,t\nmine,outer,creep,0,4e4,0,0,0,0.5,75,t\n"),
     " line 3, column 10 (temperature_F)", "share one strain limit and one temperature"},
    {"noCreepCurve",
     curveSetText(
         "mine,outer,initial,0,50000,0,0,0,0.5,70,t\nmine,outer,final,0,6e4,0,0,0,0.5,70,t\n"),
     " line 2", "\"mine\" has no creep curve"},
    {"coreAlone",
     curveSetText(kOneMaterial + "two,core,initial,0,37150,0,0,0,0.5,70,t\n"
                                 "two,outer,creep,0,4e4,0,0,0,0.5,70,t\n"
                                 "two,outer,final,0,6e4,0,0,0,0.5,70,t\n"),
     " line 5, column 2 (part)", "give the core alone"},
    {"allThreeParts",
     curveSetText(kOneMaterial + "mine,core,final,0,38600,0,0,0,0.5,70,t\n"
                                 "mine,composite,final,0,107550,0,0,0,0.5,70,t\n"),
     " line 6, column 2 (part)", "given for both parts and the composite"},
    // The 26/7 composite rises to 0.5 % strain; a cubic term ten times as large turns it down
    // before the curves' limit.
    {"curveThatDecreases",
     curveSetText("mine,outer,initial,-512,49020,-11800,-576000,0,0.5,72.5,t\n"
                  "mine,core,initial,0,37150,0,0,0,0.5,72.5,t\n"
                  "mine,composite,creep,0,53450,0,0,0,0.5,72.5,t\n"
                  "mine,outer,final,-17000,68950,0,0,0,0.5,72.5,t\n"
                  "mine,core,final,-650,38600,0,0,0,0.5,72.5,t\n"),
     " line 2, columns 4 to 8 (a0_psi to a4_psi)",
     "the initial curve of \"mine\" does not rise at 0.2"},
    {"finalLineThatFalls",
     curveSetText(
         "mine,outer,initial,0,50000,0,0,0,0.5,70,t\nmine,outer,creep,0,4e4,0,0,0,0.5,70,t\n"
         "mine,outer,final,0,-6e4,0,0,0,0.5,70,t\n"),
     " line 4, columns 4 to 8 (a0_psi to a4_psi)", "the final line of \"mine\" does not rise"},
};

INSTANTIATE_TEST_SUITE_P(Rows, CatalogueRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& param) {
                             // The name becomes part of the test's name, so each must be unique
                             // and hold only letters, digits and underscores.
                             return param.param.name;
                         });

// The shipped Drake is the handbook's, and its curve set splits the published 26/7 curves into
// the parts as the weather design's own published-case tests take them.
TEST(ShippedCatalogue, DrakeIsTheHandbooksWithThe26x7Curves) {
    const ConductorCatalogue catalogue = shipped();
    const Result<const CatalogueEntry*> entry = findConductor(catalogue, "Drake");
    ASSERT_TRUE(entry) << entry.error();
    // The first star opens the Result, the second follows the pointer it holds, so the ASSERT on
    // entry has to come first.
    const Result<Conductor> conductor = conductorForDesign(catalogue, **entry);
    ASSERT_TRUE(conductor) << conductor.error();
    const Conductor expected = weather_test::drake();
    // These figures are compared exactly: each must arrive as the very double that is expected,
    // with no conversion on the way that could round it.
    EXPECT_EQ(conductor->diameter, expected.diameter);
    EXPECT_EQ(conductor->totalArea, expected.totalArea);
    EXPECT_EQ(conductor->coreArea, expected.coreArea);
    EXPECT_EQ(conductor->weightPerFoot, expected.weightPerFoot);
    EXPECT_EQ(conductor->ratedStrength, expected.ratedStrength);
    EXPECT_EQ(conductor->outerThermalCoefficient, expected.outerThermalCoefficient);
    EXPECT_EQ(conductor->coreThermalCoefficient, expected.coreThermalCoefficient);
    const auto* curves = std::get_if<StressStrainCurves>(&conductor->stressStrain);
    ASSERT_NE(curves, nullptr);
    const StressStrainCurves published = weather_test::acsr26x7();
    EXPECT_EQ(curves->name, "26/7 ACSR");
    EXPECT_EQ(curves->temperatureF, published.temperatureF);
    EXPECT_EQ(curves->outer.initial.a, published.outer.initial.a);
    EXPECT_EQ(curves->outer.creep.a, published.outer.creep.a);
    // A curve set gives the final line's slope per percent of strain and the modulus is per unit
    // strain, a factor of 100. EXPECT_DOUBLE_EQ leaves room for the rounding of such a step.
    EXPECT_DOUBLE_EQ(curves->outer.finalModulus, published.outer.finalModulus);
    EXPECT_EQ(curves->core.initial.a, published.core.initial.a);
    // The creep curve stands wholly on the outer part, so the core's must be zero for the two to
    // add up to it.
    EXPECT_TRUE(curves->core.creep.isZero());
    EXPECT_DOUBLE_EQ(curves->core.finalModulus, published.core.finalModulus);
}

// The source keys of a text: "[PDIC]; thermal [H]" holds [PDIC] and [H].
std::vector<std::string> sourceKeys(const std::string& text) {
    std::vector<std::string> keys;
    // The search goes on one character after the last opening bracket, so a bracket that never
    // closes adds no key and does not stall the loop.
    for (std::size_t open = text.find('['); open != std::string::npos;
         open = text.find('[', open + 1)) {
        const std::size_t close = text.find(']', open);
        if (close != std::string::npos) {
            // Both brackets are kept: in the example above the second key opens at 16 and closes
            // at 18, which gives the 3 characters [H].
            keys.push_back(text.substr(open, close - open + 1));
        }
    }
    return keys;
}

// Every row names its source, by keys the file's comments list; no row is a guess.
TEST(ShippedCatalogue, EveryRowNamesASourceTheFileLists) {
    const std::filesystem::path path = shippedFolder() / "conductors.csv";
    // The file is read as plain text besides being read as a catalogue, since the sources are
    // listed in its comments and not in its rows.
    const Result<std::string> text = readTextFile(path.string());
    ASSERT_TRUE(text) << text.error();
    std::set<std::string> listed;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        // A source's listing: "# [KEY]  its title ...".
        if (line.rfind("# [", 0) == 0) {
            // Only the key at the start counts, not brackets further on in the title. It must
            // close on the same line, as front() needs at least one key.
            listed.insert(sourceKeys(line).front());
        }
    }
    const ConductorCatalogue catalogue = shipped();
    // Without this floor an empty catalogue would pass the loop below with nothing checked.
    ASSERT_GT(catalogue.entries.size(), 50U);
    for (const CatalogueEntry& entry : catalogue.entries) {
        SCOPED_TRACE(entry.qualifiedName());
        // For a source without brackets sourceKeys gives nothing and the inner loop checks
        // nothing; this line is what catches such a row.
        EXPECT_THAT(entry.source, StartsWith("["));
        for (const std::string& key : sourceKeys(entry.source)) {
            EXPECT_EQ(listed.count(key), 1U) << key;
        }
    }
    for (const char* family : {"ACSR", "AAC", "AAAC", "ACSS"}) {
        EXPECT_FALSE(conductorsOfFamily(catalogue, family).empty()) << family;
    }
}

// Works through a file on disk, as addUserCatalogue takes a path where addCatalogueFile takes the
// text itself.
TEST(ConductorCatalogue, AUsersFileReplacesTheRowOfTheSameConductorAndAddsTheRest) {
    ConductorCatalogue catalogue = shipped();
    const std::size_t shippedRows = catalogue.entries.size();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "fennimar-catalogue-test";
    // Accepts a folder that is there already, such as one left by an earlier run.
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "mine.csv";
    // The unnamed stream closes at the end of the statement, so the text is written out before it
    // is read back. Opening it also empties the file, which lets the second write below replace
    // this one.
    std::ofstream(file) << catalogueText(
        kLinearRow +
        "penguin,acsr,4/0 AWG,6/1,0.563,0.1939,0.0280,0.2921,8420,12.8e-6,6.4e-6,,"
        "1e7,1.1e7,4e6,4.2e6,,20,our lab\n");
    ASSERT_TRUE(addUserCatalogue(catalogue, file));
    // Two rows but one entry more: Mine/AAC is new, while penguin,acsr matches the shipped
    // Penguin/ACSR whatever the case and takes its place.
    EXPECT_EQ(catalogue.entries.size(), shippedRows + 1);
    const Result<const CatalogueEntry*> penguin = findConductor(catalogue, "Penguin");
    ASSERT_TRUE(penguin) << penguin.error();
    EXPECT_EQ((*penguin)->source, "our lab");
    const Result<Conductor> conductor = conductorForDesign(catalogue, **penguin);
    ASSERT_TRUE(conductor) << conductor.error();
    const auto& moduli = std::get<LinearModuli>(conductor->stressStrain);
    EXPECT_EQ(moduli.core.final, 4.2e6);
    // Column 18 is filled and column 17 empty, so the creep comes out as a temperature.
    EXPECT_EQ(std::get<CreepEquivalentTemperature>(moduli.creep).degreesF, 20.0);

    // A file refused, or not there, adds nothing.
    std::ofstream(file) << catalogueText(kLinearRow + "Other,AAC,,,0.3,-1,0,0.1,900,,,,,,,,,,\n");
    const Result<void> refused = addUserCatalogue(catalogue, file);
    ASSERT_FALSE(refused);
    EXPECT_THAT(refused.error(), StartsWith(file.string() + " line 3, column 6"));
    // A file that is not there is reported as an error, not taken for an empty catalogue.
    EXPECT_THAT(addUserCatalogue(catalogue, folder / "none.csv").error(),
                StartsWith("cannot read " + (folder / "none.csv").string()));
    EXPECT_EQ(catalogue.entries.size(), shippedRows + 1);
    // Not reached when an ASSERT above fails; the folder then stays, and the next run writes over
    // its file.
    std::filesystem::remove_all(folder);
}

TEST(ConductorCatalogue, ACurveSetNamedButNotGivenIsRefusedAtItsRow) {
    ConductorCatalogue catalogue;
    ASSERT_TRUE(addCatalogueFile(
        catalogue, catalogueText("\nA,AAC,,,0.3,0.1,0,0.1,900,1e-5,,theirs,,,,,,,t\n"), "a.csv"));
    // This separate step holds the rows against the sets added so far, so it belongs after the
    // last file.
    EXPECT_EQ(checkCurveSetsNamed(catalogue).error(),
              "a.csv line 3, column 12 (curve_set): A names the curve set \"theirs\", which no "
              "curve-set file gives");
    ASSERT_TRUE(addCatalogueFile(catalogue, curveSetText(kOneMaterial), "sets.csv"));
    // The set "mine" does not answer for "theirs", so a second one is made: substr skips the four
    // letters of "mine" and takes on the coefficients and limits of its first row. Both numbers
    // depend on the text of kOneMaterial and must follow any change to that row.
    ASSERT_TRUE(addCatalogueFile(catalogue,
                                 curveSetText("theirs" + kOneMaterial.substr(4, 40) + "\n" +
                                              "theirs,outer,creep,0,40000,0,0,0,0.5,70,t\n"
                                              "theirs,outer,final,-9000,60000,0,0,0,0.5,70,t\n"),
                                 "more.csv"));
    EXPECT_TRUE(checkCurveSetsNamed(catalogue));
    const Result<Conductor> conductor = conductorForDesign(catalogue, catalogue.entries.front());
    ASSERT_TRUE(conductor) << conductor.error();
    const auto& curves = std::get<StressStrainCurves>(conductor->stressStrain);
    // Index 2 is the a2_psi column, -2000 in the set's initial curve.
    EXPECT_EQ(curves.outer.initial.a[2], -2000.0);
    // 60000 psi per percent of strain is 6e6 psi per unit strain; the line's offset of -9000 plays
    // no part in the modulus.
    EXPECT_EQ(curves.outer.finalModulus, 6e6);
    // A set of one material gives curves for the outer alone, and the core's are left at zero.
    EXPECT_TRUE(curves.core.initial.isZero());
}

TEST(ShippedCatalogue, FindsAConductorByItsCodeWordOrSaysTheNearest) {
    const ConductorCatalogue catalogue = shipped();
    struct Lookup {
        const char* typed;
        const char* found;  // the qualified name, or empty for a refusal
        // The start of the error, compared only when a refusal is expected.
        const char* message;
    };
    for (const Lookup& lookup : {
             // Case does not matter, and the family after a slash is needed only when rows share a
             // code word, as Ibis/ACSR and Ibis/ACSS do. A code word may hold a slash of its own:
             // CU-4/0-7 must be found whole, as CU-4/0-7/copper, and not be split there.
             Lookup{"Drake", "Drake/ACSR", ""},
             Lookup{"dRAKE", "Drake/ACSR", ""},
             Lookup{"Ibis/ACSS", "Ibis/ACSS", ""},
             Lookup{"ibis/acsr", "Ibis/ACSR", ""},
             Lookup{"CU-4/0-7", "CU-4/0-7/copper", ""},
             Lookup{"Ibis", "", "Ibis is the code word of Ibis/ACSR and Ibis/ACSS; give one"},
             Lookup{"Drak", "",
                    "no conductor \"Drak\" in the catalogue; the nearest code words: "
                    "Drake, "},
             Lookup{"Drake/AAC", "", "no conductor \"Drake/AAC\""},
             Lookup{"", "", "no conductor \"\" in the catalogue"},
         }) {
        SCOPED_TRACE(lookup.typed);
        const Result<const CatalogueEntry*> found = findConductor(catalogue, lookup.typed);
        if (*lookup.found != '\0') {
            ASSERT_TRUE(found) << found.error();
            EXPECT_EQ((*found)->qualifiedName(), lookup.found);
        } else {
            ASSERT_FALSE(found);
            EXPECT_THAT(found.error(), StartsWith(lookup.message));
        }
    }
}

// An incomplete row stays in the catalogue and can be found; it is refused only when a design asks
// for it, with the figures it lacks named in one message.
TEST(ShippedCatalogue, ARowWithoutWhatTheDesignNeedsSaysWhatIsMissing) {
    const ConductorCatalogue catalogue = shipped();
    struct Missing {
        const char* name;
        // Only the start of the error is compared, so a text may stop in mid-sentence, as the last
        // two do.
        const char* message;
    };
    for (const Missing& missing : {
             // Penguin lacks just the stress-strain data, which is what the user's penguin row
             // supplies in the test of a user's file.
             Missing{"Penguin",
                     "Penguin/ACSR cannot be designed: the catalogue gives no stress-strain "
                     "behaviour (a curve set, or initial and final moduli). A catalogue file of "
                     "your own can give it: a row of code word Penguin and family ACSR there "
                     "replaces this one"},
             Missing{"Parakeet",
                     "Parakeet/ACSR cannot be designed: the catalogue gives no total area and "
                     "stress-strain behaviour"},
             Missing{"Goldenrod",
                     "Goldenrod/AAC cannot be designed: the catalogue gives no total area, rated "
                     "strength, thermal coefficient of the outer strands and stress-strain"},
         }) {
        SCOPED_TRACE(missing.name);
        const Result<const CatalogueEntry*> entry = findConductor(catalogue, missing.name);
        ASSERT_TRUE(entry) << entry.error();
        const Result<Conductor> conductor = conductorForDesign(catalogue, **entry);
        ASSERT_FALSE(conductor);
        EXPECT_THAT(conductor.error(), StartsWith(missing.message));
    }
}

TEST(ShippedCatalogue, ListsAConductorALineWithADashForAFigureNotKnown) {
    const ConductorCatalogue catalogue = shipped();
    // Opens the result without checking it first, so this relies on Drake being in the shipped
    // catalogue, which the test of the handbook's Drake asserts.
    const std::string drake = conductorListLine(**findConductor(catalogue, "Drake"));
    // The runs of spaces are part of what is expected: a change to a column's width shows up here.
    EXPECT_THAT(drake, StartsWith("Drake       ACSR   795 kcmil    26/7"));
    EXPECT_THAT(drake, HasSubstr("1.108   0.7264   1.0940    31500  curves 26/7 ACSR"));
    const std::string goldenrod = conductorListLine(**findConductor(catalogue, "Goldenrod"));
    // The dashes stand for the total area and the rated strength, two of the figures the design
    // refuses Goldenrod for. They are set to the right like the numbers they replace, so the
    // columns stay in line.
    EXPECT_THAT(goldenrod, HasSubstr("1.126        -   0.8950        -  no stress-strain"));
}

}  // namespace
}  // namespace fennimar::weather
