// The weather design's faces of the program: "fennimar conductors" lists the catalogue,
// "fennimar sagtension" prints the table, writes its CSV and says which limit governs; input it
// cannot use is refused with exit code 2, and nothing is written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/program/program_runner.h"

namespace fennimar {
namespace {

using testing::freshFolder;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ProgramRun;
using testing::readFile;
using testing::runProgram;
using ::testing::StartsWith;
using testing::writeFile;

// Runs the program's two commands as a user would and judges them by exit code, output text and
// the files left behind. Each test takes a folder of its own, writes the CSV files the run will
// read, starts the program with names relative to that folder, then cuts the output into lines and
// fields to check single figures. The refused inputs share one parameterized body, which lays out
// the same files for each of them, so a row of the table only has to name the file it wants. The
// iced load and the ruling span are worked out here again, apart from the program.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Splits at each comma and knows nothing of quotes, so it suits only rows whose texts hold no
// comma. An empty field between commas is kept, but one after the last comma is lost: "a,,b" gives
// three fields, "a,b," gives two. A count of fields therefore also proves the last one is filled.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

// The nineteen columns of a catalogue file, in order. The rows below are written by position
// against it, and the refusals quote that position: rated_strength_lb is column 9, source is
// column 19. Moving a column means changing the rows and the expected messages too.
constexpr const char* kCatalogueHeader =
    "code_word,family,size,stranding,diameter_in,area_total_in2,area_core_in2,weight_lb_per_ft,"
    "rated_strength_lb,thermal_outer_per_F,thermal_core_per_F,curve_set,initial_modulus_outer_psi,"
    "final_modulus_outer_psi,initial_modulus_core_psi,final_modulus_core_psi,creep_strain_percent,"
    "creep_equivalent_F,source\n";

// The nine columns of a criteria file. A case without a limit leaves the last four empty, which is
// why such a row ends in four commas.
constexpr const char* kCriteriaHeader =
    "case,temperature_F,ice_in,wind_psf,k_lb_per_ft,state,limit,limit_on,creep\n";

TEST(ConductorsFace, ListsTheCatalogueOrOneFamilyALineEach) {
    const std::filesystem::path folder = freshFolder("conductors-list");
    const ProgramRun all = runProgram(folder, {"conductors"});
    ASSERT_EQ(all.exitCode, 0) << all.standardError;
    const std::vector<std::string> lines = linesOf(all.standardOutput);
    ASSERT_GT(lines.size(), 50U);
    EXPECT_THAT(lines.front(), StartsWith("code word   family size"));
    EXPECT_THAT(all.standardOutput, HasSubstr("\nDrake       ACSR   795 kcmil    26/7"));

    const ProgramRun aaac = runProgram(folder, {"conductors", "aaac"});
    ASSERT_EQ(aaac.exitCode, 0) << aaac.standardError;
    const std::vector<std::string> aaacLines = linesOf(aaac.standardOutput);
    ASSERT_GT(aaacLines.size(), 10U);
    // Starts at 1 to pass over the heading. The code word fills the first 12 characters and the
    // family the next 6, so the padded "AAAC  " must match in full. The family was asked for in
    // lower case and is still found.
    for (std::size_t k = 1; k < aaacLines.size(); ++k) {
        EXPECT_EQ(aaacLines[k].substr(12, 6), "AAAC  ") << aaacLines[k];
    }

    // A family the catalogue lacks is an error, not an empty list: nothing goes to standard
    // output, and the message names the families there are.
    const ProgramRun unknown = runProgram(folder, {"conductors", "ACAR"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.standardOutput, "");
    EXPECT_THAT(unknown.standardError,
                HasSubstr("no conductor of the family \"ACAR\"; its families: ACSR, ACSS, AAC"));
}

TEST(ConductorsFace, AddsAUsersCatalogueOrRefusesItsBadRow) {
    const std::filesystem::path folder = freshFolder("conductors-user");
    // Only the code word, family, stranding, diameter, total area, weight, strength and source are
    // filled in. The row is still accepted, so the columns left empty here are optional for a
    // listing.
    writeFile(folder / "mine.csv",
              std::string(kCatalogueHeader) +
                  "Zebra,ACSR,,54/7,1.108,0.7261,,1.093,28500,,,,,,,,,,our sheet\n");
    writeFile(folder / "more.csv", std::string(kCatalogueHeader) +
                                       "Zulu,ACSR,,54/7,1.108,0.7261,,1.093,28500,,,,,,,,,,ours\n");
    // Each --conductors takes one file: the family after it is the family listed.
    const ProgramRun mine = runProgram(
        folder, {"conductors", "--conductors", "mine.csv", "--conductors", "more.csv", "ACSR"});
    ASSERT_EQ(mine.exitCode, 0) << mine.standardError;
    EXPECT_THAT(mine.standardOutput, HasSubstr("\nZebra       ACSR"));
    EXPECT_THAT(mine.standardOutput, HasSubstr("\nZulu        ACSR"));
    // The spaces around the name matter: they keep AAAC from matching. The check shows that the
    // family filter still works when user files are added to the catalogue.
    EXPECT_THAT(mine.standardOutput, Not(HasSubstr(" AAC ")));

    // The same Zebra row as above but with no text for the source, the one thing that makes it
    // unacceptable.
    writeFile(folder / "bad.csv", std::string(kCatalogueHeader) +
                                      "Zebra,ACSR,,54/7,1.108,0.7261,,1.093,28500,,,,,,,,,\n");
    const ProgramRun bad = runProgram(folder, {"conductors", "--conductors", "bad.csv"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.standardOutput, "");
    EXPECT_THAT(bad.standardError,
                HasSubstr("bad.csv line 2, column 19 (source): the value is missing"));
}

// Drake at 700 ft under the NESC heavy district: a table line per case, the governing limit met
// exactly, and the same figures in the CSV, a row per case and state.
TEST(SagtensionFace, PrintsTheTableWritesItsCsvAndSaysWhichLimitGoverns) {
    const std::filesystem::path folder = freshFolder("sagtension-drake");
    // The conductor is given in lower case and without its family; the output must name it in full
    // as Drake/ACSR.
    const ProgramRun run = runProgram(folder, {"sagtension", "--conductor", "drake", "--span",
                                               "700", "--loading", "heavy", "--csv", "t.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    const std::string& out = run.standardOutput;
    EXPECT_THAT(out, StartsWith("Conductor Drake/ACSR: 795 kcmil 26/7"));
    EXPECT_THAT(out, HasSubstr("Span 700 ft, level; criteria NESC heavy loading"));
    EXPECT_THAT(out, HasSubstr("\nThe limit of \""));
    EXPECT_THAT(out, HasSubstr("\" governs: "));
    EXPECT_THAT(out, HasSubstr("\nEveryday tension "));
    EXPECT_THAT(out, HasSubstr("Table written to t.csv."));
    int governing = 0;
    std::vector<std::string> caseLines;
    // Counts the marked lines and collects the lines of four cases. A name counts only at the
    // start of a line, since rfind with position 0 looks nowhere else, so a sentence that merely
    // mentions a case is passed over. Exactly one line may carry the mark.
    for (const std::string& line : linesOf(out)) {
        governing += line.find("<- governs") != std::string::npos ? 1 : 0;
        for (const char* name : {"NESC heavy ", "32 F ice ", "-20 F ", "212 F "}) {
            if (line.rfind(name, 0) == 0) {
                caseLines.push_back(line);
            }
        }
    }
    EXPECT_EQ(governing, 1);
    EXPECT_EQ(caseLines.size(), 4U);

    const std::vector<std::string> rows = linesOf(readFile(folder / "t.csv"));
    // One heading, then 11 cases with 3 states each: 34 lines. This must stop the test on failure,
    // as rows are read by fixed index further down.
    ASSERT_EQ(rows.size(), 1U + 11U * 3U);
    EXPECT_EQ(rows[0],
              "case,temperature_F,ice_in,wind_psf,k_lb_per_ft,load_lb_per_ft,state,horizontal_lb,"
              "support_lb,sag_ft,percent_rated");
    const char* const states[] = {"initial", "final-creep", "final-load"};
    double largestInitialShare = 0.0;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const std::vector<std::string> fields = fieldsOf(rows[k]);
        ASSERT_EQ(fields.size(), 11U) << rows[k];
        // The states repeat in a fixed order within each case: row 1 is initial, row 2
        // final-creep, row 3 final-load, and row 4 is initial again for the next case.
        EXPECT_EQ(fields[6], states[(k - 1) % 3]) << rows[k];
        const double horizontal = std::stod(fields[7]);
        const double support = std::stod(fields[8]);
        EXPECT_GT(horizontal, 0.0);
        // The tension at a support has the horizontal tension as one component and the weight
        // carried there as the other, so it cannot be the smaller of the two.
        EXPECT_GE(support, horizontal) << rows[k];
        // No row may pass 60 % of the rated strength; the tiny allowance is for rounding when a
        // limit is met exactly.
        EXPECT_LE(std::stod(fields[10]), 60.0 + 1e-9) << rows[k];
        // Case and state must both match, because the case named "60 F initial" has rows for the
        // final states as well.
        if (fields[6] == "initial" && fields[0] == "60 F initial") {
            largestInitialShare = std::stod(fields[10]);
        }
    }
    // The heavy file's unloaded limits are 33.3 % initial and 25 % final, both on the support
    // tension at 60 F; one of them is the one met.
    const std::vector<std::string> hot = fieldsOf(rows[1 + 3 * 10]);
    EXPECT_EQ(hot[0], "212 F");
    EXPECT_EQ(hot[1], "212");
    EXPECT_LE(largestInitialShare, 33.3 + 0.01);
    // The first case follows the heading directly, so row 1 is its initial state.
    const std::vector<std::string> heavy = fieldsOf(rows[1]);
    EXPECT_EQ(heavy[0], "NESC heavy");
    EXPECT_EQ(heavy[2], "0.5");
    EXPECT_EQ(heavy[4], "0.3");
    // 1.094 lb/ft with 0.5 in of ice at 57 lb/ft^3 and 4 psf on the iced diameter, plus K 0.30.
    const double ice = 57.0 * M_PI / 4.0 * (2.108 * 2.108 - 1.108 * 1.108) / 144.0;
    // Ice half an inch thick all round makes the diameter 1.108 + 2 x 0.5 = 2.108 in. The ice
    // weighs about 1.000 lb/ft, so the vertical load is 2.094 and the wind 4 x 2.108 / 12 = 0.703
    // lb/ft. Together they give 2.209, and K is added after that, not inside the root: 2.509
    // lb/ft.
    const double load = std::hypot(1.094 + ice, 4.0 * 2.108 / 12.0) + 0.30;
    EXPECT_NEAR(std::stod(heavy[5]), load, 1e-4);
}

TEST(SagtensionFace, ARunOfSpansIsDesignedAsItsRulingSpan) {
    const std::filesystem::path folder = freshFolder("sagtension-run");
    const ProgramRun run = runProgram(folder, {"sagtension", "--conductor", "Ibis/ACSR", "--spans",
                                               "500,700,600", "--loading", "medium"});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    // The ruling span is the root of the sum of the cubed spans over the sum of the spans:
    // 684,000,000 / 1800 = 380,000, whose root is 616.4 ft. The plain average would be 600, so the
    // two cannot be confused.
    const double ruling =
        std::sqrt((500.0 * 500.0 * 500.0 + 700.0 * 700.0 * 700.0 + 600.0 * 600.0 * 600.0) / 1800.0);
    std::array<char, 32> shown{};
    // Rounded to one decimal, as the program prints it, so that the texts can be compared.
    std::snprintf(shown.data(), shown.size(), "%.1f", ruling);
    EXPECT_THAT(run.standardOutput, HasSubstr("Ruling span " + std::string(shown.data()) +
                                              " ft of the spans 500, 700, 600 ft"));
    EXPECT_THAT(run.standardOutput, HasSubstr("\n  span 1: "));
    EXPECT_THAT(run.standardOutput, HasSubstr("\n  span 3: "));
}

// An inclined span: the higher support carries more than the level span's, and the copper's
// missing creep is said.
TEST(SagtensionFace, AnInclinedSpanIsSolvedAsItHangs) {
    const std::filesystem::path folder = freshFolder("sagtension-inclined");
    // Runs the span with the given rise and returns the output with the support tension of the
    // first case's initial row (column 8, counted from 0). Both runs write the same t.csv, so the
    // figure is read before the next run replaces it. A missing row or field throws through at()
    // instead of reading past the end.
    const auto supportAtHeavy = [&folder](const std::string& rise) {
        const ProgramRun run =
            runProgram(folder, {"sagtension", "--conductor", "CU-2/0-7", "--span", "300", "--rise",
                                rise, "--loading", "light", "--csv", "t.csv"});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_THAT(run.standardOutput,
                    HasSubstr("The catalogue gives no creep for CU-2/0-7: final-creep is taken "
                              "without creep."));
        return std::make_pair(run.standardOutput,
                              std::stod(fieldsOf(linesOf(readFile(folder / "t.csv")).at(1)).at(8)));
    };
    const auto [levelOut, level] = supportAtHeavy("0");
    const auto [inclinedOut, inclined] = supportAtHeavy("-40");
    EXPECT_THAT(levelOut, HasSubstr("Span 300 ft, level;"));
    // A negative rise puts the right support below the left one, and the text gives the size
    // without its sign.
    EXPECT_THAT(inclinedOut, HasSubstr("Span 300 ft, the right support 40 ft lower;"));
    EXPECT_GT(inclined, 0.0);
    EXPECT_NE(inclined, level);
}

// One refused command line. The name also becomes part of the test's name and of its folder's, so
// it must be unique and made of letters and digits only. The message need only be a part of what
// the program prints.
struct BadInput {
    std::string name;
    std::vector<std::string> arguments;  // after "sagtension"
    std::string message;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of BadInput. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const BadInput& input, std::ostream* os) {
    *os << input.name;
}

class SagtensionRefusal : public ::testing::TestWithParam<BadInput> {};

TEST_P(SagtensionRefusal, SaysWhyExitsWith2AndWritesNothing) {
    const BadInput& input = GetParam();
    const std::filesystem::path folder = freshFolder("sagtension-bad-" + input.name);
    writeFile(folder / "kept.csv", "a table written before\n");
    writeFile(folder / "crit.csv", std::string(kCriteriaHeader) +
                                       "hot,212,0,0,0,,,,\n"
                                       "cold,-20,0,0,0,initial,-5%,,\n");
    // The first limit is an ordinary share of the strength, the second so low that no tension
    // meets it; the refusal has to name the case at fault, "everyday".
    writeFile(folder / "unmet.csv", std::string(kCriteriaHeader) +
                                        "heavy,0,0.5,4,0.3,initial,60%,,\n"
                                        "everyday,60,0,0,0,final,1,,yes\n");
    writeFile(folder / "nolimit.csv", std::string(kCriteriaHeader) + "hot,212,0,0,0,,,,\n");
    writeFile(folder / "cat.csv",
              std::string(kCatalogueHeader) + "Mine,AAC,,,0.3,0.1,0,0.1,-900,,,,,,,,,,t\n");
    std::vector<std::string> arguments{"sagtension"};
    arguments.insert(arguments.end(), input.arguments.begin(), input.arguments.end());
    // Each input is tried with a table that does not exist yet and with one that does: a refused
    // run must neither create the first nor touch the second.
    for (const char* csv : {"new.csv", "kept.csv"}) {
        SCOPED_TRACE(csv);
        std::vector<std::string> withCsv = arguments;
        withCsv.insert(withCsv.end(), {"--csv", csv});
        const ProgramRun run = runProgram(folder, withCsv);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_THAT(run.standardError, HasSubstr(input.message));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "new.csv"));
    EXPECT_EQ(readFile(folder / "kept.csv"), "a table written before\n");
    // The five are the input files written above together with kept.csv. Writing another file for
    // a new case means raising this number.
    const auto files = std::distance(std::filesystem::directory_iterator(folder),
                                     std::filesystem::directory_iterator());
    EXPECT_EQ(files, 5) << "no temporary file is left";
}

// Each row departs from a usable command in one respect, so that its message can come from that
// alone. The CSV names refer to files the test body writes, except none.csv, which must stay
// absent. In "7OO" the last two characters are letters, while "-1e6" does read as a number and is
// refused for its size.
const BadInput kBadInputs[] = {
    {"unknownConductor",
     {"--conductor", "Drak", "--span", "700", "--loading", "heavy"},
     "no conductor \"Drak\" in the catalogue; the nearest code words: Drake"},
    {"spanNotANumber",
     {"--conductor", "Drake", "--span", "7OO", "--loading", "heavy"},
     "--span \"7OO\" is not a number of feet"},
    {"spanOfZero",
     {"--conductor", "Drake", "--span", "0", "--loading", "heavy"},
     "--span \"0\" is no span; a span is longer than 0 ft"},
    {"riseBeyondAnySpan",
     {"--conductor", "Drake", "--span", "700", "--rise", "-1e6", "--loading", "heavy"},
     "--rise \"-1e6\" lies beyond any span (52800 ft either way)"},
    {"riseNotANumber",
     {"--conductor", "Drake", "--span", "700", "--rise", "up", "--loading", "heavy"},
     "--rise \"up\" is not a number of feet"},
    {"aSpanOfTheRunMissing",
     {"--conductor", "Drake", "--spans", "300,,400", "--loading", "heavy"},
     "--spans: span 2 \"\" is not a number of feet"},
    {"unknownDistrict",
     {"--conductor", "Drake", "--span", "700", "--loading", "arctic"},
     "--loading \"arctic\" is no NESC loading district"},
    {"criteriaRowRefused",
     {"--conductor", "Drake", "--span", "700", "--criteria", "crit.csv"},
     "crit.csv line 3, column 7 (limit): \"-5%\" is no share of the rated strength"},
    {"criteriaFileMissing",
     {"--conductor", "Drake", "--span", "700", "--criteria", "none.csv"},
     "cannot read none.csv"},
    {"catalogueRowRefused",
     {"--conductor", "Drake", "--span", "700", "--loading", "heavy", "--conductors", "cat.csv"},
     "cat.csv line 2, column 9 (rated_strength_lb): \"-900\" is negative"},
    {"conductorWithoutStressStrain",
     {"--conductor", "Penguin", "--span", "300", "--loading", "heavy"},
     "Penguin/ACSR cannot be designed: the catalogue gives no stress-strain behaviour"},
    {"limitsNoTensionMeets",
     {"--conductor", "Drake", "--span", "700", "--criteria", "unmet.csv"},
     "the limit of case \"everyday\""},
    {"noLimit",
     {"--conductor", "Drake", "--span", "700", "--criteria", "nolimit.csv"},
     "no case has a tension limit"},
    {"moreSpansThanAnyRun",
     {"--conductor", "Drake", "--spans",
      [] {
          std::string spans = "300";
          // One span to begin with and 10000 more make 10001, the smallest run over the limit.
          for (int k = 0; k < 10000; ++k) {
              spans += ",300";
          }
          return spans;
      }(),
      "--loading", "heavy"},
     "--spans holds more than 10000 spans"},
    {"riseWithARun",
     {"--conductor", "Drake", "--spans", "300,400", "--rise", "5", "--loading", "heavy"},
     "--rise goes with --span"},
    {"noWeather", {"--conductor", "Drake", "--span", "700"}, "sagtension needs the weather"},
    {"noSpan", {"--conductor", "Drake", "--loading", "heavy"}, "sagtension needs the span"},
};

// Names each test after its input, where GoogleTest would otherwise only number them.
INSTANTIATE_TEST_SUITE_P(Inputs, SagtensionRefusal, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& param) {
                             return param.param.name;
                         });

TEST(SagtensionFace, RefusesACsvThatWouldOverwriteAFileItReads) {
    const std::filesystem::path folder = freshFolder("sagtension-clobber");
    const std::string criteria = std::string(kCriteriaHeader) + "a,60,0,0,0,initial,20%,,\n";
    writeFile(folder / "crit.csv", criteria);
    // The same file is spelled in two ways, "crit.csv" and "./crit.csv", so comparing the
    // arguments as texts would not reveal the clash. The criteria are valid, which leaves the
    // clash as the reason for refusal.
    const ProgramRun run =
        runProgram(folder, {"sagtension", "--conductor", "Drake", "--span", "700", "--criteria",
                            "crit.csv", "--csv", "./crit.csv"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.standardError, HasSubstr("--csv names a file the design reads"));
    EXPECT_EQ(readFile(folder / "crit.csv"), criteria);
}

}  // namespace
}  // namespace fennimar
