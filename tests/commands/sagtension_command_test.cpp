// The Sagtension command: a line designed for the weather from the catalogue's conductor and a
// loading district or criteria file, drawn at its largest final sag and stored beside the records
// every designed cable carries; refusals that ask again, and designs that end with nothing drawn.

#include "commands/sagtension_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/span_data_record.h"
#include "records/span_link_record.h"
#include "records/span_result_record.h"
#include "records/weather_design_record.h"
#include "tests/commands/drawing_inspection.h"
#include "tests/commands/module_host.h"
#include "tests/editor/drawing_builder.h"

namespace fennimar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Four poles at 200 ft and 20 ft per drawing unit: spans of 300, 340 and 260 ft.
const std::vector<std::string> kPoints = {"1,42", "2.5,42.5", "4.2,41.8", "5.5,42.2", "X"};
// The poles of kPoints again as numbers, in the order they are typed. The tests compare cable ends
// with these exactly, so a change to either list has to be made in the other. Horizontally the
// spans are 1.5, 1.7 and 1.3 units, which at 200 ft per unit gives the 300, 340 and 260 ft used
// below.
const std::vector<AcGePoint2d> kPoles = {{1, 42}, {2.5, 42.5}, {4.2, 41.8}, {5.5, 42.2}};
// The stringing rows: 0 F to 120 F by 10 F.
constexpr int kStringingRows = 13;

// Builds the typed answers of one Sagtension run in the order the command asks for them. Conductor
// and criteria are lists, not single answers, so that a test can put refused answers ahead of the
// one that is accepted.
std::vector<std::string> sagtension(const std::vector<std::string>& conductor,
                                    const std::vector<std::string>& criteria,
                                    const std::vector<std::string>& line = kPoints) {
    std::vector<std::string> lines = {"Sagtension", ""};
    lines.insert(lines.end(), conductor.begin(), conductor.end());
    lines.insert(lines.end(), criteria.begin(), criteria.end());
    // Three empty answers accept defaults between choosing Points and the first pole. Their number
    // has to match the questions asked there, or the pole coordinates would be read as answers to
    // other questions.
    lines.insert(lines.end(), {"Points", "", "", ""});
    lines.insert(lines.end(), line.begin(), line.end());
    return lines;
}

// Gives a test an empty folder of its own by deleting whatever an earlier run left under that
// name. Two tests sharing a name would delete each other's files.
fs::path freshFolder(const std::string& name) {
    // getenv returns null when the variable is not set, and a path must not be built from null, so
    // the folder for temporary files serves instead.
    const char* const binary = std::getenv("FENNIMAR_BINARY_DIR");
    const fs::path base = binary != nullptr ? fs::path(binary) / "test-output"
                                            : fs::temp_directory_path() / "fennimar-tests";
    fs::path folder = base / "sagtension" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The stream is a temporary that is destroyed at the end of the statement, so the file is flushed
// and closed before its path is handed on. Binary mode keeps the line ends exactly as the test
// wrote them.
fs::path writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// Returns the whole transcript of the module, not just the part added by this run. After a second
// run on the same module the text of the first is still in front.
std::string run(ModuleHost& module) {
    module.runCommandLine();
    return withoutProgressLines(module.transcript());
}

// How far the cable's vertices lie below the straight line between its ends at most, in feet.
double drawnSagOf(const DrawnEntity& cable, double yScale) {
    // The first and last vertices serve as the cable's ends, so the cable needs vertices and two
    // ends at different x. Since the sag is measured at vertices alone, it can fall a little short
    // of the curve's true depth, which is why the caller compares with a tolerance.
    const AcGePoint2d left = cable.vertices.front();
    const AcGePoint2d right = cable.vertices.back();
    // Starting from zero means that vertices on or above the chord add nothing, and a straight
    // cable has a sag of 0.
    double sag = 0.0;
    for (const AcGePoint2d& vertex : cable.vertices) {
        // The share of the horizontal distance covered, from 0 at the left end to 1 at the right.
        // Between (1, 42) and (2.5, 42.5) a vertex at x 1.75 gives 0.5, so the chord there is at
        // 42.25. If that vertex lies at y 41.75, it is 0.5 units below, or 10 ft at 20 ft per
        // unit.
        const double along = (vertex.x - left.x) / (right.x - left.x);
        const double chord = left.y + along * (right.y - left.y);
        sag = std::max(sag, (chord - vertex.y) * yScale);
    }
    return sag;
}

// Follows one heavy loading design from the transcript through the drawn cables to the records
// stored with them. The later checks lean on the earlier ones: the cables have to be three and in
// order from left to right before their handles and records can be compared by index.
TEST(SagtensionCommand, DesignsTheLineDrawsEachSpanAtItsLargestFinalSagAndStoresTheDesign) {
    ModuleHost module(sagtension({"Drake"}, {"Heavy"}));
    const std::string transcript = run(module);
    EXPECT_THAT(transcript, HasSubstr("\nDrake, heavy: ruling span"));
    EXPECT_THAT(transcript, HasSubstr("governed by"));
    EXPECT_THAT(transcript, HasSubstr("\nNESC heavy "));
    EXPECT_THAT(transcript, HasSubstr("\nSagtension drew 3 cables at the largest final sag."));

    const std::vector<DrawnEntity> cables = drawnCables(module.host);
    // An assertion that stops the test, because the code below indexes the cables and the poles by
    // position.
    ASSERT_EQ(cables.size(), 3U);
    // Left to right, each between two neighbouring poles.
    for (std::size_t k = 0; k < cables.size(); ++k) {
        EXPECT_EQ(cables[k].vertices.front(), kPoles[k]) << k;
        EXPECT_EQ(cables[k].vertices.back(), kPoles[k + 1]) << k;
    }

    // The leftmost cable carries the links (span 1 the rightmost) and the ruling span's table.
    const CatenarySpan carrier = spanOf(cables.front().id);
    // Links are numbered from the right while the cables are listed from the left, so j = 1 must
    // hold the handle of cables[2] and j = 3 that of cables[0], the carrier itself.
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(readSpanLink(carrier, "QuorvaneSpanHandle" + std::to_string(j)),
                  cables[3 - static_cast<std::size_t>(j)].handle)
            << j;
    }
    // With three cables a fourth link must be absent, so that whoever follows the links knows
    // where the line ends.
    EXPECT_FALSE(readSpanLink(carrier, "QuorvaneSpanHandle4"));
    const std::optional<WeatherTableRow> first = readWeatherRow(cables.front().id, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->caseName, "NESC heavy");
    EXPECT_EQ(first->state, "initial");
    EXPECT_DOUBLE_EQ(first->ice, 0.5);
    EXPECT_TRUE(readWeatherRow(cables.front().id, 33));  // eleven cases, three states
    EXPECT_FALSE(readWeatherRow(cables.front().id, 34));
    // The second cable must have no table row, which shows that the table is stored with the
    // leftmost cable and not repeated on its neighbour.
    EXPECT_FALSE(readWeatherRow(cables[1].id, 1));

    // Filled in by the loop and compared after it. Every pass overwrites it, so the value checked
    // at the end comes from the last cable's record.
    double rulingSpan = 0.0;
    for (const DrawnEntity& cable : cables) {
        const std::optional<WeatherDesignRecord> design = readWeatherDesign(cable.id);
        ASSERT_TRUE(design) << cable.handle;
        EXPECT_EQ(design->conductor, "Drake");
        EXPECT_EQ(design->criteria, "heavy");
        EXPECT_EQ(design->verticalLoadCase, "NESC heavy");
        EXPECT_EQ(design->transverseLoadCase, "NESC heavy");
        // The hottest case (212 F) or the iced one (32 F ice), in the slacker final state.
        EXPECT_TRUE(design->drawnCase == "212 F" || design->drawnCase == "32 F ice")
            << design->drawnCase;
        EXPECT_NE(design->drawnState, "initial");
        // The cable drawn is the catenary whose sag the record holds.
        EXPECT_NEAR(drawnSagOf(cable, 20.0), design->drawnSag, 0.02 * design->drawnSag)
            << cable.handle;
        // The record holds the ruling span of the line, not the length of this cable's own span.
        rulingSpan = design->rulingSpan;

        // Every span's records of the Parts are there, with the drawn state's tension and the
        // bare conductor's weight.
        const CatenarySpan span = spanOf(cable.id);
        // The leftmost cable is named as the control span in every cable's data, including its
        // own.
        EXPECT_EQ(readSpanDataText(span, "strControlSpanHandle"), cables.front().handle);
        EXPECT_DOUBLE_EQ(readSpanDataReal(span, "cableTension"), design->drawnTension);
        EXPECT_DOUBLE_EQ(readSpanDataReal(span, "weightPerFoot"), 1.094);
        EXPECT_EQ(readSpanDataInt(span, "noConductors"), 3);
        EXPECT_GT(readSpanDataReal(span, "leftPoleLoad"), 0.0);
        EXPECT_GT(readSpanDataReal(span, "leftPoleHorizLoad"), 0.0);
        // Rows count from 1 and go up by 10 F, so row 1 is 0 F and row 13 is 120 F. Row 14 does
        // not exist, and reading it must give -300 instead of a temperature.
        EXPECT_EQ(readSpanResultInt(span, 1, "cableTemperature"), 0);
        EXPECT_EQ(readSpanResultInt(span, kStringingRows, "cableTemperature"), 120);
        EXPECT_EQ(readSpanResultInt(span, kStringingRows + 1, "cableTemperature"), -300);
    }
    // The ruling span is the square root of the sum of the cubed spans over the sum of the spans.
    // Here that is 83,880,000 / 900 = 93,200, whose root is about 305.29 ft, a little more than
    // the plain average of 300 ft because long spans weigh more.
    EXPECT_NEAR(rulingSpan,
                std::sqrt((300.0 * 300 * 300 + 340.0 * 340 * 340 + 260.0 * 260 * 260) /
                          (300.0 + 340.0 + 260.0)),
                1e-6);

    // Every span is strung at the ruling span's initial tension; at 60 F, the everyday
    // condition at which creep is taken, it is the table's initial tension there.
    const std::optional<WeatherTableRow> everyday = readWeatherRow(cables.front().id, 16);
    ASSERT_TRUE(everyday);
    // Every case fills three rows, so row 16 is the first row of the sixth case: 5 x 3 + 1. Name
    // and state are asserted before the tension is used, so that a change in the order of cases
    // fails here and not as a puzzling difference in tension.
    ASSERT_EQ(everyday->caseName, "60 F initial");
    ASSERT_EQ(everyday->state, "initial");
    for (const DrawnEntity& cable : cables) {
        // Stringing row 7 is the one at 60 F, six steps of 10 F above row 1. The tolerance is
        // relative, one part in a million of the tension.
        EXPECT_NEAR(readSpanResultReal(spanOf(cable.id), 7, "cableTension"), everyday->horizontal,
                    1e-6 * everyday->horizontal)
            << cable.handle;
    }
}

// The three conductor answers are a misspelt word, the request for the list and a good word. The
// criteria question is answered with an empty line, which takes its default.
TEST(SagtensionCommand, RefusesAConductorNotInTheCatalogueWithTheNearestAndAsksAgain) {
    ModuleHost module(sagtension({"Drak", "?", "Drake"}, {""}));
    const std::string transcript = run(module);
    // Question, answer and refusal are matched as one text, which also proves that nothing is
    // printed between them.
    EXPECT_THAT(transcript, HasSubstr("\nConductor code word (? lists them): Drak\nNo conductor "
                                      "\"Drak\" in the catalogue; the nearest code words: Drake"));
    EXPECT_THAT(transcript, HasSubstr("Drake"));
    EXPECT_THAT(transcript, HasSubstr("nearest"));
    // The listing, one conductor a line, says which cannot be designed.
    EXPECT_THAT(
        transcript,
        HasSubstr("\nDrake  ACSR 795 kcmil 26/7, 1.108 in, 1.0940 lb/ft, 31500 lb rated\n"));
    EXPECT_THAT(transcript, HasSubstr("(no stress-strain data)"));
    // The three cables show that neither the refusal nor the listing used up an answer meant for a
    // later question.
    EXPECT_EQ(drawnCables(module.host).size(), 3U);
}

// Swan is in the catalogue but cannot be designed. The sign of its refusal is that the same
// question appears a second time, answered with Drake, and that the line is then drawn in full.
TEST(SagtensionCommand, AConductorThatCannotBeDesignedSaysWhatItLacksAndAsksAgain) {
    ModuleHost module(sagtension({"Swan", "Drake"}, {""}));
    const std::string transcript = run(module);
    EXPECT_THAT(transcript, HasSubstr("\nConductor code word (? lists them): Swan\n"));
    EXPECT_THAT(transcript, HasSubstr("\nConductor code word (? lists them): Drake"));
    EXPECT_EQ(drawnCables(module.host).size(), 3U);
}

// The two files differ in a single field, the total area, which is negative in the bad one.
// Whatever is refused must therefore be due to that field.
TEST(SagtensionCommand, AddsACatalogueOfTheUsersOwnAndRefusesABadRowWithItsLineAndColumn) {
    const fs::path folder = freshFolder("OwnCatalogue");
    const std::string header =
        "code_word,family,size,stranding,diameter_in,area_total_in2,area_core_in2,"
        "weight_lb_per_ft,rated_strength_lb,thermal_outer_per_F,thermal_core_per_F,curve_set,"
        "initial_modulus_outer_psi,final_modulus_outer_psi,initial_modulus_core_psi,"
        "final_modulus_core_psi,creep_strain_percent,creep_equivalent_F,source\n";
    const fs::path bad =
        writeFile(folder / "bad.csv", header +
                                          "Heron,ACSR,795 kcmil,26/7,1.108,-0.7264,0.1019,1.094,"
                                          "31500,12.8e-6,6.4e-6,26/7 ACSR,,,,,,,ours\n");
    const fs::path own =
        writeFile(folder / "own.csv", header +
                                          "Heron,ACSR,795 kcmil,26/7,1.108,0.7264,0.1019,1.094,"
                                          "31500,12.8e-6,6.4e-6,26/7 ACSR,,,,,,,ours\n");
    // Written out instead of built with sagtension(), which always answers the catalogue question
    // with an empty line. Here that question receives the bad file first and the good one when it
    // is asked again.
    ModuleHost module({"Sagtension", bad.string(), own.string(), "Heron", "Heavy", "Points", "", "",
                       "", "1,42", "2.5,42.5", "X"});
    const std::string transcript = run(module);
    // The bad row is refused where it stands; the question comes again.
    EXPECT_THAT(transcript, HasSubstr("line 2, column 6"));
    // The conductor question following directly on the second file name shows that this file was
    // accepted without a further message.
    EXPECT_THAT(transcript, HasSubstr("\nConductor catalogue file of your own <none>: " +
                                      own.string() + "\nConductor code word"));
    EXPECT_THAT(transcript, HasSubstr("\nHeron, heavy: ruling span 300.0 ft"));
    const std::vector<DrawnEntity> cables = drawnCables(module.host);
    // Two poles make one span, so the ruling span in the transcript is simply its length, 1.5 x
    // 200 = 300 ft.
    ASSERT_EQ(cables.size(), 1U);
    EXPECT_EQ(readWeatherDesign(cables.front().id)->conductor, "Heron");
}

TEST(SagtensionCommand, RefusesABadCriteriaRowWithItsLineAndColumnAndAsksAgain) {
    const fs::path folder = freshFolder("BadCriteria");
    const fs::path bad =
        writeFile(folder / "bad.csv",
                  "case,temperature_F,ice_in,wind_psf,k_lb_per_ft,state,limit,limit_on,creep\n"
                  "cold,0,0.5,4,0.3,initial,60%,,\n"
                  "hot,warm,0,0,0,,,,\n");
    // Medium answers the criteria question when it comes back after the refused file. The design
    // must then use it and nothing from the file, whose first case was readable.
    ModuleHost module(sagtension({"Drake"}, {bad.string(), "Medium"}));
    const std::string transcript = run(module);
    EXPECT_THAT(transcript, HasSubstr("line 3, column 2"));
    EXPECT_THAT(transcript, HasSubstr("\nDrake, medium: ruling span"));
    EXPECT_EQ(drawnCables(module.host).size(), 3U);
}

// Here the answers are well formed and it is the design that fails, so the command ends instead of
// asking again.
TEST(SagtensionCommand, LimitsNoTensionMeetsEndTheCommandWithTheCaseAndDrawNothing) {
    const fs::path folder = freshFolder("UnmetLimit");
    // A final tension of 30 lb on Drake at 700 ft would let it hang some two thousand feet.
    const fs::path criteria =
        writeFile(folder / "tight.csv",
                  "case,temperature_F,ice_in,wind_psf,k_lb_per_ft,state,limit,limit_on,creep\n"
                  "everyday,60,0,0,0,final,30,,yes\n");
    // For the line typed here the parabola gives the scale: weight times span squared over eight
    // times the tension is 1.094 x 93,200 / 240, or about 425 ft of sag at 30 lb.
    ModuleHost module(sagtension({"Drake"}, {criteria.string()}));
    const std::string transcript = run(module);
    EXPECT_THAT(transcript, HasSubstr("\nSagtension ended: "));
    EXPECT_THAT(transcript, HasSubstr("everyday"));
    EXPECT_THAT(transcript, HasSubstr("; nothing was drawn."));
    // Counts entities of every kind, not just cables, so that a table drawn before the failure
    // would be noticed as well.
    EXPECT_TRUE(drawnEntities(module.host).empty());
}

// The first run stops at the catalogue question, the second at the criteria, and the third ends
// its line after a single pole, which leaves no span to design.
TEST(SagtensionCommand, ACancelledQuestionOrALineOfOnePointDrawsNothing) {
    const std::vector<std::vector<std::string>> runs = {
        {"Sagtension"},
        {"Sagtension", "", "Drake"},
        {"Sagtension", "", "Drake", "Heavy", "Points", "", "", "", "1,42", "X"},
    };
    for (const std::vector<std::string>& lines : runs) {
        ModuleHost module(lines);
        const std::string transcript = run(module);
        // The number of typed lines, 1, 3 or 10, tells which of the runs failed.
        EXPECT_THAT(transcript, HasSubstr("nothing was drawn.")) << lines.size();
        EXPECT_TRUE(drawnEntities(module.host).empty()) << lines.size();
    }
}

// Starts from a line drawn by Sag and goes through the replacing question twice on the same
// drawing, first declining and then accepting. The order matters, since the declined run has to
// find the Sag cables untouched.
TEST(SagtensionCommand, ReplacesTheCablesOfALineDesignedBySagOnlyWhenAskedTo) {
    ModuleHost module(
        {"Sag", "OK", "1,42", "2.5,42.5", "4.2,41.8", "5.5,42.2", "X", "2.5,42.5", "4.2,41.8"});
    module.runCommandLine();
    // Kept as copies, so that their handles can still be compared once the cables themselves have
    // been replaced.
    const std::vector<DrawnEntity> sagCables = drawnCables(module.host);
    ASSERT_EQ(sagCables.size(), 3U);

    module.setInput({"Sagtension", "", "Drake", "Heavy", "Cable", "1,42", "No"});
    EXPECT_THAT(run(module), HasSubstr("\nSagtension ended; the line stays as it was."));
    EXPECT_EQ(drawnCables(module.host).size(), 3U);

    module.setInput({"Sagtension", "", "Drake", "Heavy", "Cable", "1,42", "Yes"});
    EXPECT_THAT(run(module), HasSubstr("Replace the 3 cables of this line? [Yes/No] <No>: Yes"));
    const std::vector<DrawnEntity> cables = drawnCables(module.host);
    ASSERT_EQ(cables.size(), 3U);
    for (std::size_t k = 0; k < cables.size(); ++k) {
        // No new cable may have the handle of an old one. This separates cables that were erased
        // and drawn again from old ones that were merely changed.
        EXPECT_TRUE(std::ranges::none_of(
            sagCables, [&](const DrawnEntity& old) { return old.handle == cables[k].handle; }));
        EXPECT_TRUE(readWeatherDesign(cables[k].id)) << k;
        EXPECT_EQ(cables[k].vertices.front(), kPoles[k]) << k;
    }
}

// The entities of model space on the layer.
std::size_t onLayer(ModuleHost& module, const std::string& layer) {
    const std::vector<DrawnEntity> entities = drawnEntities(module.host);
    return static_cast<std::size_t>(std::ranges::count_if(entities, [&](const DrawnEntity& entity) {
        // The right-hand side is a std::string, so the names are compared by their text and not by
        // address.
        return module.host.drawing().peekAs<AcDbEntity>(entity.id)->layer() == layer;
    }));
}

// Draws everything that can hang on a line (table, clearances, chart) and an object of the user's,
// then replaces the line. The first group has to disappear with the old line, while the user's
// object has to stay.
TEST(SagtensionCommand, ReplacingALineTakesAwayItsTableClearancesAndChart) {
    const fs::path folder = freshFolder("ReplacingMarks");
    ModuleHost module(sagtension({"Drake"}, {"Heavy"}));
    module.runCommandLine();
    // The title and twelve lines of twelve cells (the heading and eleven cases).
    constexpr std::size_t kTableTexts = 1 + 12 * 12;
    // Cables and table share layer 0, so the cables are taken off the count to leave the texts: 1
    // + 144 = 145.
    ASSERT_EQ(onLayer(module, "0") - drawnCables(module.host).size(), kTableTexts);
    // The ground lies below the line and passes through (3, 40.3), the second point given to
    // Clearance.
    const AcDbObjectId ground =
        testing_drawing::addPolyline(module.host.drawing(), {{0.5, 40.3}, {6.0, 40.3}});
    // One input holds two commands in a row, with empty answers taking the defaults of each.
    module.setInput({"Clearance", "1,42", "3,40.3", "", "", "Stringchart", "1,42", "", "", "", "",
                     (folder / "chart.csv").string(), ""});
    module.runCommandLine();
    // Without marks on these layers beforehand, finding none after the replacement would prove
    // nothing.
    ASSERT_GT(onLayer(module, "CLEARANCE"), 0U);
    ASSERT_GT(onLayer(module, "STRINGCHART"), 0U);

    // A different conductor, so that the record read at the end can come only from the new design.
    module.setInput({"Sagtension", "", "Ibis/ACSR", "Heavy", "Cable", "1,42", "Yes"});
    module.runCommandLine();
    EXPECT_EQ(onLayer(module, "CLEARANCE"), 0U);
    EXPECT_EQ(onLayer(module, "STRINGCHART"), 0U);
    // The new line's cables and table, and the ground the user drew.
    EXPECT_EQ(onLayer(module, "0"), 3 + kTableTexts + 1);
    EXPECT_NE(module.host.drawing().peekAs<AcDbEntity>(ground), nullptr);
    // drawnCables returns the ground polyline too, so the first of the new cables is at index 1.
    const std::vector<DrawnEntity> polylines = drawnCables(module.host);
    ASSERT_EQ(polylines.size(), 4U);  // the ground, drawn before the new cables
    const std::optional<WeatherDesignRecord> design = readWeatherDesign(polylines[1].id);
    ASSERT_TRUE(design);
    EXPECT_EQ(design->conductor, "Ibis");
}

// Poleload reads what Sagtension stored, so the line has to be designed in the same drawing first.
TEST(SagtensionCommand, PoleloadSaysTheLoadsOfAWeatherLineComeFromItsLoadedCases) {
    ModuleHost module(sagtension({"Drake"}, {"Heavy"}));
    module.runCommandLine();
    // The transcript keeps growing, so its length before the second command marks where that
    // command's own output begins.
    const std::size_t before = module.transcript().size();
    module.setInput({"Poleload", "1,42"});
    module.runCommandLine();
    EXPECT_THAT(module.transcript().substr(before),
                HasSubstr("\nThe loads of a line designed for the weather: vertical from the "
                          "heaviest load, case \"NESC heavy\"; horizontal, across the line, from "
                          "the wind of case \"NESC heavy\"."));
}

}  // namespace
}  // namespace fennimar
