// The Stringchart command on a line designed by Sag: the file holds the rows of every span from
// left to right at the crew's temperatures, computed from the stored design, whichever cable is
// picked; the picture draws them, once per line; a file that cannot be written leaves nothing
// behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/design/stringing_chart.h"
#include "commands/design/stringing_rows.h"
#include "commands/stringchart_command.h"
#include "drawing/text_extents.h"
#include "records/span_result_record.h"
#include "records/stored_span.h"
#include "tests/commands/drawing_inspection.h"
#include "tests/commands/module_host.h"
#include "tests/editor/drawing_builder.h"

namespace fennimar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Four poles with spans of 300, 340 and 260 ft. The two points after X choose the control span,
// which is the middle one.
const std::vector<std::string> kDesign = {"Sag",      "OK", "1,42",     "2.5,42.5", "4.2,41.8",
                                          "5.5,42.2", "X",  "2.5,42.5", "4.2,41.8"};

// Empties the folder as well as creating it, since tests here check that a file exists or that
// nothing was left behind, and remains of an earlier run would spoil both.
fs::path freshFolder(const std::string& name) {
    const char* const binary = std::getenv("FENNIMAR_BINARY_DIR");
    const fs::path base = binary != nullptr ? fs::path(binary) / "test-output"
                                            : fs::temp_directory_path() / "fennimar-tests";
    fs::path folder = base / "stringchart" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A file that cannot be opened gives an empty text and no error, so tests that compare two files
// should also make sure that the text is not empty.
std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Splits at every comma and gives quotation marks no special meaning, so a quoted field keeps its
// quotes. The tests assert the number of fields before relying on positions near the end.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream values(line);
        for (std::string field; std::getline(values, field, ',');) {
            fields.push_back(field);
        }
        // getline reports no field after a final comma: "a,b," would give two fields and not
        // three. Chart rows with an empty remark end this way and would otherwise come out one
        // field short.
        if (line.ends_with(',')) {
            fields.emplace_back();  // an empty last field
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

// Every test starts with a line already designed by Sag. Members are initialised before the
// constructor's body runs, so module_ already holds the answers of kDesign when the constructor
// executes them.
class StringchartCommand : public testing::Test {
  protected:
    StringchartCommand() { module_.runCommandLine(); }
    std::string run(std::vector<std::string> lines) {
        // Remembering the length first lets run() return the output of this command alone, without
        // the design or earlier runs.
        const std::size_t before = module_.transcript().size();
        module_.setInput(std::move(lines));
        module_.runCommandLine();
        return withoutProgressLines(module_.transcript().substr(before));
    }

    ModuleHost module_{kDesign};
    // Named after the running test, so that tests cannot disturb each other's files.
    fs::path folder_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// The chart's rows, without the heading.
std::vector<std::vector<std::string>> dataRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows = csvRows(text);
    // Removes the lines starting with #, but the line of column names stays as row 0. Data
    // therefore begin at index 1, and the expected counts below are one higher than the number of
    // chart rows.
    std::erase_if(rows, [](const std::vector<std::string>& row) {
        // A blank line splits into no fields at all, and front() must not be called on it.
        return !row.empty() && row.front().starts_with("#");
    });
    return rows;
}

// The cables of the line, left to right.
std::vector<DrawnEntity> lineCables(HostContext& host) {
    // drawnCables also returns the curves and frame of a chart, so polylines on the chart's layer
    // are taken out.
    std::vector<DrawnEntity> cables = drawnCables(host);
    std::erase_if(cables, [&host](const DrawnEntity& cable) {
        return std::string(host.drawing().peekAs<AcDbEntity>(cable.id)->layer()) == "STRINGCHART";
    });
    // The drawing does not hold the cables in this order, as the control cable comes first.
    // Sorting by the left end makes the index agree with the chart's span numbers.
    std::sort(cables.begin(), cables.end(), [](const DrawnEntity& a, const DrawnEntity& b) {
        return a.vertices.front().x < b.vertices.front().x;
    });
    return cables;
}

// Checks the same rows in two ways: calculated directly, where they must equal the stored values
// exactly, and read from the file, where they may differ by the rounding of the printed digits.
TEST_F(StringchartCommand, AtTheSagTableTemperaturesTheRowsAreTheStoredRows) {
    // The rows computed from the stored design agree with those Sag stored, to the last bit.
    const std::vector<DrawnEntity> cables = lineCables(module_.host);
    ASSERT_EQ(cables.size(), 3U);
    // The middle cable, from 2.5 to 4.2, is the control span chosen in kDesign.
    const CatenarySpan control = spanFromStoredCable(cables[1].id);
    const std::vector<std::int32_t> temperatures = stringingTemperatures(60, 100, 4);
    // The control span comes first because the rows of the other spans are derived from its rows.
    const std::vector<StringingRow> controlRows = controlStringingRows(control, temperatures);
    for (const DrawnEntity& cable : cables) {
        const CatenarySpan stored = spanFromStoredCable(cable.id);
        // The control span uses its own rows as they are. The others are worked out from those
        // rows and the greatest tension allowed for the control span, not for themselves.
        const std::vector<StringingRow> rows =
            cable.id == control.cableObjectId
                ? controlRows
                : spanStringingRows(stored, control.getMaxCableTensionAllowed(), controlRows);
        // 60 to 100 F by 4 F gives 11 temperatures, and the loop below indexes that many.
        ASSERT_EQ(rows.size(), 11U);
        for (int k = 1; k <= 11; ++k) {
            // Stored rows count from 1 and the vector from 0, hence k - 1.
            const ResultRow& row = rows[k - 1].row;
            EXPECT_TRUE(rows[k - 1].withinDesign);
            EXPECT_EQ(row.cableTemperature, readSpanResultInt(stored, k, "cableTemperature"));
            // Exact equality of doubles is intended. Even a harmless reordering of the arithmetic
            // in one of the two calculations could make it fail.
            EXPECT_EQ(row.cableTension, readSpanResultReal(stored, k, "cableTension"));
            EXPECT_EQ(row.spanSag, readSpanResultReal(stored, k, "spanSag"));
            EXPECT_EQ(row.spanApparentSag, readSpanResultReal(stored, k, "spanApparentSag"));
            EXPECT_EQ(row.totalCableLength, readSpanResultReal(stored, k, "totalCableLength"));
        }
    }

    // And so does the file, to the digits it writes.
    const fs::path file = folder_ / "chart.csv";
    // After the picked point come the lowest and highest temperature and the step. The empty
    // answers take feet as the unit and the place beside the line, before and after the file name.
    run({"Stringchart", "2.5,42.5", "60", "100", "4", "", file.string(), ""});
    const std::vector<std::vector<std::string>> rows = dataRows(readText(file));
    // One row of column names and 3 x 11 data rows.
    ASSERT_EQ(rows.size(), 34U);
    // Runs on through all three spans without being reset, because the file lists the spans one
    // after the other. It starts at 1 to pass over the column names.
    std::size_t next = 1;
    for (std::size_t span = 0; span < 3; ++span) {
        const CatenarySpan stored = spanOf(cables[span].id);
        for (int k = 1; k <= 11; ++k, ++next) {
            const std::vector<std::string>& row = rows[next];
            ASSERT_EQ(row.size(), 17U);
            EXPECT_EQ(std::stoi(row[0]), static_cast<int>(span) + 1);
            EXPECT_EQ(std::stoi(row[8]), readSpanResultInt(stored, k, "cableTemperature"));
            const double tension = readSpanResultReal(stored, k, "cableTension");
            // Rounding to a whole pound moves the tension by half a pound at most.
            EXPECT_NEAR(std::stod(row[9]), tension, 0.5);
            EXPECT_EQ(row[9].find('.'), std::string::npos) << "tension to the pound";
            EXPECT_NEAR(std::stod(row[10]), readSpanResultReal(stored, k, "spanSag"), 0.005);
            // Counts from the decimal point to the end of the field: "12.34" has length 5 and its
            // point at index 2, which leaves 3, the point and two digits.
            EXPECT_EQ(row[10].size() - row[10].find('.'), 3U) << "sag to the hundredth";
            // Worked out again from the file's own field 6, the stored tension and the cable's
            // weight of 1.2 lb/ft. Two printed decimals allow a difference of 0.005.
            EXPECT_NEAR(std::stod(row[13]), returnWaveTime(std::stod(row[6]), tension, 1.2), 0.005);
        }
    }
}

// Answers every question that has a default with an empty line, so a changed default shows up in
// the prompts, the row count or the temperatures.
TEST_F(StringchartCommand, TheStringingSeasonAndTheStateByDefault) {
    const fs::path file = folder_ / "chart.csv";
    const std::string transcript = run({"Stringchart", "1,42", "", "", "", "", file.string(), ""});
    // The prompts are matched as one text, which fixes their order as well as their wording. The
    // 39 rows are 3 spans at 13 temperatures, 0 to 120 F by 10.
    EXPECT_THAT(transcript,
                HasSubstr("\nSelect a cable of the line: 1,42"
                          "\nLowest stringing temperature (F) <0>:"
                          "\nHighest stringing temperature (F) <120>:"
                          "\nTemperature step (F) <10>:"
                          "\nWrite sags in [Feet/feet-Inches] <Feet>:"
                          "\nStringing chart file <stringing-chart.csv>: " +
                          file.string() +
                          "\nLower left corner of the chart <beside the line>:"
                          "\nStringing chart of 3 spans and 39 rows, initial (before creep), "
                          "written to " +
                          file.string() + ".\nCommand: "));
    const std::string text = readText(file);
    EXPECT_TRUE(
        text.starts_with("# Stringing chart, initial (before creep)\n# Conductor: "
                         "weightPerFoot 1.2 lb/ft, coeffExpansion 0.00001 per deg F, "
                         "coeff10YearCreep 0.0002\n# Number of conductors: 3\n"
                         "# Design tension: 1000 lb at 0 F (design temperatures 0 to 220 "
                         "F)\n# Control span: 340.00 ft\n" +
                         stringingChartHeader(SagUnit::feet) + "\n"))
        << text;
    const std::vector<std::vector<std::string>> rows = dataRows(text);
    ASSERT_EQ(rows.size(), 40U);
    // Looks at the 13 rows of the first span, which follow the column names directly.
    for (int k = 0; k < 13; ++k) {
        EXPECT_EQ(rows[1 + k][8], std::to_string(10 * k));
    }
    // Colder is tighter: the sag grows with the temperature.
    EXPECT_LT(std::stod(rows[1][10]), std::stod(rows[13][10]));

    // The title may stand anywhere among the entities, so the whole drawing is searched for it.
    bool titled = false;
    for (const DrawnEntity& entity : drawnEntities(module_.host)) {
        titled = titled ||
                 entity.text == "Stringing chart: sag against temperature, initial (before creep)";
    }
    EXPECT_TRUE(titled);
}

// The range reaches past the design at both ends. The steps are -20, 20, 60, 100, 140, 180, 220
// and 260 F, so two of the eight are outside, and 220 tests the limit itself.
TEST_F(StringchartCommand, RowsOutsideTheDesignTemperaturesAreSaidAndMarked) {
    // The design runs from 0 to 220 F.
    const fs::path file = folder_ / "chart.csv";
    const std::string transcript =
        run({"Stringchart", "1,42", "-20", "260", "40", "I", file.string(), ""});
    EXPECT_THAT(transcript, HasSubstr("\nRows at -20, 260 F lie outside the design temperatures "
                                      "(0 to 220 F); the file marks them so.\nCommand: "));
    const std::vector<std::vector<std::string>> rows = dataRows(readText(file));
    ASSERT_EQ(rows.size(), 1U + 3 * 8) << "-20 to 260 F by 40";
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const int temperature = std::stoi(rows[k][8]);
        // The limits belong to the design: a row at exactly 220 F must carry no remark.
        const bool outside = temperature < 0 || temperature > 220;
        // Rows inside the design end in an empty remark, which csvRows adds as the seventeenth
        // field.
        ASSERT_EQ(rows[k].size(), 17U) << temperature;
        EXPECT_EQ(rows[k].back(), outside ? "outside the design temperatures (0 to 220 F)" : "");
        // Inches are written with a quotation mark, which obliges a CSV field to be quoted, so the
        // sag begins with one.
        EXPECT_TRUE(rows[k][10].starts_with("\"")) << "sags in feet and inches";
    }
}

// Mixes a fraction, values below the lowest temperature and a number out of range. A refused
// highest temperature repeats its own question alone, and the 40 accepted as the lowest stays in
// force throughout.
TEST_F(StringchartCommand, TheTemperaturesAreAskedUntilTheyAreSound) {
    const fs::path file = folder_ / "chart.csv";
    const std::string transcript = run({"Stringchart", "1,42", "10.5", "40", "30", "0", "100000",
                                        "1", "x", "", file.string(), ""});
    EXPECT_THAT(transcript,
                HasSubstr("\nLowest stringing temperature (F) <0>: 10.5"
                          "\nRequires a whole number of degrees from -32768 to 32767."
                          "\nLowest stringing temperature (F) <0>: 40"
                          "\nHighest stringing temperature (F) <120>: 30"
                          "\nThe highest temperature must not be below the lowest, 40 F."
                          "\nHighest stringing temperature (F) <120>: 0"
                          "\nThe highest temperature must not be below the lowest, 40 F."
                          "\nHighest stringing temperature (F) <120>: 100000"
                          "\nRequires a whole number of degrees from -32768 to 32767."
                          "\nHighest stringing temperature (F) <120>: 1"
                          "\nThe highest temperature must not be below the lowest, 40 F."));
    // Five answers are refused by then, which leaves four for the five questions still open, from
    // the highest temperature to the corner. The run cannot finish, so no file may appear.
    EXPECT_FALSE(fs::exists(file));
}

// The second run picks the other end of the line and places the chart at a given corner. It must
// still recognise the first chart as belonging to the same line.
TEST_F(StringchartCommand, RunAgainOnTheLineItReplacesItsChart) {
    const auto onChartLayer = [this] {
        std::size_t count = 0;
        for (const DrawnEntity& entity : drawnEntities(module_.host)) {
            count += std::string(module_.host.drawing().peekAs<AcDbEntity>(entity.id)->layer()) ==
                             "STRINGCHART"
                         ? 1
                         : 0;
        }
        return count;
    };
    run({"Stringchart", "1,42", "", "", "", "", (folder_ / "a.csv").string(), ""});
    const std::size_t first = onChartLayer();
    ASSERT_GT(first, 0U);
    run({"Stringchart", "5.5,42.2", "", "", "", "", (folder_ / "b.csv").string(), "8,30"});
    // An equal count means that the old chart was taken away. Had it been left standing, the
    // number would have doubled.
    EXPECT_EQ(onChartLayer(), first);
    // Neither the cable picked nor the place of the picture may affect what is written in the
    // file.
    EXPECT_EQ(readText(folder_ / "a.csv"), readText(folder_ / "b.csv"));
}

// Lets the host refuse one open for write at a time, at every position in turn, to show that
// removing the old chart happens completely or not at all.
TEST_F(StringchartCommand, AHostThatRefusesToEraseTheLastChartLeavesItWhole) {
    const auto chartIds = [this] {
        std::vector<AcDbObjectId> ids;
        for (const DrawnEntity& entity : drawnEntities(module_.host)) {
            if (std::string(module_.host.drawing().peekAs<AcDbEntity>(entity.id)->layer()) ==
                "STRINGCHART") {
                ids.push_back(entity.id);
            }
        }
        // The ids come in drawing order, so comparing two such lists reveals a missing, added or
        // replaced entity.
        return ids;
    };
    run({"Stringchart", "1,42", "", "", "", "", (folder_ / "a.csv").string(), ""});
    const std::size_t drawn = chartIds().size();
    ASSERT_GT(drawn, 2U);
    // The host refuses the first, the second, ... open for write of a run again, up to those of
    // the new chart: while the run says the chart is not drawn, the last one stands whole.
    int refusedAmongTheMarks = 0;
    // skip is the number of opens that succeed before one is refused. The upper bound merely keeps
    // the loop finite, as it normally leaves through the break.
    for (int skip = 0; skip < 1000; ++skip) {
        // Taken anew on each pass, because a run that was not stopped at the old chart may have
        // drawn another one with new ids.
        const std::vector<AcDbObjectId> before = chartIds();
        module_.host.drawing().failNext(DatabaseFault::openForWrite, skip);
        const std::string transcript =
            run({"Stringchart", "1,42", "", "", "", "", (folder_ / "b.csv").string(), ""});
        // A fault that was not reached would otherwise remain set and strike during a later run.
        module_.host.drawing().clearFaults();
        // Without this message the refusal struck somewhere else. Before any refusal among the
        // marks it came too early, and the search goes on. After one it has passed the last mark,
        // and the loop is done.
        if (transcript.find("make room for the chart") == std::string::npos) {
            if (refusedAmongTheMarks > 0) {
                break;
            }
            continue;
        }
        ++refusedAmongTheMarks;
        EXPECT_EQ(chartIds(), before) << "refused at open " << skip;
    }
    // More than one refusal is needed: from the second on, some marks had already been opened when
    // the host refused, and those are the cases where a half-removed chart could be left.
    EXPECT_GT(refusedAmongTheMarks, 1);
    // A run without faults has to leave exactly one complete chart, whatever the interrupted runs
    // before it did.
    run({"Stringchart", "1,42", "", "", "", "", (folder_ / "b.csv").string(), ""});
    EXPECT_EQ(chartIds().size(), drawn) << "one chart once the host lets it be";
}

// Draws the chart three times, putting an obstacle where the title stood after the first and after
// the second. Each time the new chart has to lie further right and touch nothing.
TEST_F(StringchartCommand, BesideTheLineTheChartMovesClearOfOtherTextsAndLines) {
    const auto chartTexts = [this] {
        std::vector<AcDbExtents> boxes;
        for (const DrawnEntity& entity : drawnEntities(module_.host)) {
            // peekAs gives null for entities that are not texts, which leaves the curves and the
            // frame out.
            const auto* text = module_.host.drawing().peekAs<AcDbText>(entity.id);
            if (text != nullptr && std::string(text->layer()) == "STRINGCHART") {
                boxes.push_back(layOutText(*text).extents());
            }
        }
        return boxes;
    };
    run({"Stringchart", "1,42", "", "", "", "", (folder_ / "a.csv").string(), ""});
    const std::vector<AcDbExtents> alone = chartTexts();
    ASSERT_FALSE(alone.empty());
    // A note of the user's where the chart's title stood.
    const AcDbExtents title = alone[alone.size() - 3 - 1];
    // The title is found by position, fourth from the end in drawing order with three texts after
    // it. If the chart's texts are drawn in another order, this index has to follow.
    const AcDbObjectId note = testing_drawing::addText(
        module_.host.drawing(), AcGePoint3d(title.minPoint().x, title.minPoint().y, 0.0),
        "survey notes: see sheet 2", 0.1);
    run({"Stringchart", "1,42", "", "", "", "", (folder_ / "b.csv").string(), ""});
    const AcDbExtents noted = layOutText(*module_.host.drawing().peekAs<AcDbText>(note)).extents();
    const std::vector<AcDbExtents> moved = chartTexts();
    // The same number of texts shows that the old chart was replaced, and lets the front texts be
    // compared as the same item of both charts.
    ASSERT_EQ(moved.size(), alone.size());
    EXPECT_GT(moved.front().minPoint().x, alone.front().minPoint().x) << "moved right";
    for (const AcDbExtents& box : moved) {
        // Two boxes overlap when, in x and in y, each begins before the other ends. The
        // comparisons are strict, so boxes that merely touch are accepted.
        EXPECT_FALSE(
            box.minPoint().x < noted.maxPoint().x && noted.minPoint().x < box.maxPoint().x &&
            box.minPoint().y < noted.maxPoint().y && noted.minPoint().y < box.maxPoint().y);
    }

    // Then a line of the user's, up through the middle of where the title stands now.
    const AcDbExtents movedTitle = moved[moved.size() - 3 - 1];
    // The middle of the title, so that the chart cannot stay where it is without the line crossing
    // its text.
    const double lineX = (movedTitle.minPoint().x + movedTitle.maxPoint().x) / 2.0;
    // The line runs from one unit below the chart's first text to one unit above the title, so
    // moving a little up or down would not avoid it.
    const double bottom = moved.front().minPoint().y - 1.0;
    const double top = movedTitle.maxPoint().y + 1.0;
    testing_drawing::addPolyline(module_.host.drawing(), {{lineX, bottom}, {lineX, top}});
    run({"Stringchart", "1,42", "", "", "", "", (folder_ / "c.csv").string(), ""});
    const std::vector<AcDbExtents> clear = chartTexts();
    ASSERT_EQ(clear.size(), alone.size());
    EXPECT_GT(clear.front().minPoint().x, moved.front().minPoint().x) << "moved right again";
    for (const AcDbExtents& box : clear) {
        // The overlap test again, for an obstacle without width: the line's x must not fall
        // strictly inside a box whose height it shares.
        EXPECT_FALSE(box.minPoint().x < lineX && lineX < box.maxPoint().x &&
                     box.minPoint().y < top && bottom < box.maxPoint().y);
    }
}

// The picks are collected before the first chart is drawn, because drawnCables would count the
// chart's polylines as well.
TEST_F(StringchartCommand, ACablePickedAnywhereOnTheLineGivesTheSameChart) {
    // Each cable picked at its middle vertex, the control cable first.
    std::vector<std::string> picks;
    for (const DrawnEntity& cable : drawnCables(module_.host)) {
        // A middle vertex belongs to one cable alone, whereas a point at a pole could be taken for
        // either neighbour.
        const AcGePoint2d middle = cable.vertices[cable.vertices.size() / 2];
        picks.push_back(std::to_string(middle.x) + "," + std::to_string(middle.y));
    }
    ASSERT_EQ(picks.size(), 3U);
    std::vector<std::string> charts;
    for (std::size_t k = 0; k < picks.size(); ++k) {
        const fs::path file = folder_ / ("from-" + std::to_string(k) + ".csv");
        run({"Stringchart", picks[k], "", "", "", "", file.string(), ""});
        charts.push_back(readText(file));
    }
    // Two unreadable files would also compare as equal, so the first text must have content.
    ASSERT_FALSE(charts.front().empty());
    EXPECT_EQ(charts[1], charts[0]);
    EXPECT_EQ(charts[2], charts[0]);
}

TEST_F(StringchartCommand, DrawsOneLabelledCurvePerSpanOnItsOwnLayer) {
    // New entities are added behind the existing ones, so everything from this index on belongs to
    // the chart.
    const std::size_t before = drawnEntities(module_.host).size();
    run({"Stringchart", "1,42", "60", "100", "4", "", (folder_ / "chart.csv").string(), "8,40"});
    const std::vector<DrawnEntity> all = drawnEntities(module_.host);
    std::vector<std::string> labels;
    int curves = 0;
    for (std::size_t k = before; k < all.size(); ++k) {
        const auto* entity = module_.host.drawing().peekAs<AcDbEntity>(all[k].id);
        EXPECT_STREQ(entity->layer(), "STRINGCHART");
        // A curve has one vertex per temperature, 11 for 60 to 100 F by 4 F, and that number tells
        // it from the frame. Other temperatures would need another number here.
        curves += all[k].vertices.size() == 11 ? 1 : 0;
        if (all[k].text.starts_with("Span ")) {
            labels.push_back(all[k].text);
        }
    }
    EXPECT_EQ(curves, 3);
    // Sorted so that the check does not depend on the order in which the labels are drawn.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Span 1 (300 ft)", "Span 2 (340 ft)", "Span 3 (260 ft)"}));
    // The picked corner is the plot's lower left corner: its frame starts there.
    EXPECT_EQ(all[before].vertices.front(), AcGePoint2d(8, 40));
}

// Four spans but two different lengths, so the chart needs two curves, and one label has to name
// three spans that are not all neighbours.
TEST(StringchartCurves, SpansOfEqualLengthAndTensionShareOneCurveEachCurveItsColour) {
    // Five poles: spans of 300, 300, 340 and 300 ft, level; the control span the third.
    ModuleHost module(
        {"Sag", "OK", "1,42", "2.5,42", "4,42", "5.7,42", "7.2,42", "X", "4,42", "5.7,42"});
    module.runCommandLine();
    module.setInput({"Stringchart", "1,42", "", "", "", "",
                     (freshFolder("curves") / "chart.csv").string(), ""});
    module.runCommandLine();
    std::vector<std::pair<std::string, int>> labels;
    std::set<int> curveColours;
    for (const DrawnEntity& entity : drawnEntities(module.host)) {
        // The blank after "Span" is left out here, so that the plural label of the shared curve
        // matches too.
        if (entity.text.starts_with("Span") && entity.text.ends_with(" ft)")) {
            labels.emplace_back(entity.text, entity.colour);
        }
        // 13 vertices stand for the default temperatures, 0 to 120 F by 10, and separate the
        // curves from the other polylines in the drawing.
        if (entity.isCable && entity.vertices.size() == 13) {
            curveColours.insert(entity.colour);
        }
    }
    // A blank sorts before the letter s, so the label for the single span comes first and the
    // plural one second.
    std::sort(labels.begin(), labels.end());
    ASSERT_EQ(labels.size(), 2U);
    EXPECT_EQ(labels[0].first, "Span 3 (340 ft)");
    EXPECT_EQ(labels[1].first, "Spans 1, 2, 4 (300 ft)");
    EXPECT_NE(labels[0].second, labels[1].second);
    // Comparing sets proves both directions: no curve has a colour without a label, and no label
    // names a colour that is not drawn.
    EXPECT_EQ(curveColours, (std::set<int>{labels[0].second, labels[1].second}))
        << "each label in its curve's colour";
}

// Tries a path in a folder that does not exist, then a path that is itself a folder, then a
// cancelled question. The drawing is compared with its state before the first of them.
TEST_F(StringchartCommand, AFileThatCannotBeWrittenIsSaidSoAndNothingIsLeft) {
    const std::size_t before = drawnEntities(module_.host).size();
    const fs::path missing = folder_ / "no such folder" / "chart.csv";
    EXPECT_THAT(run({"Stringchart", "1,42", "", "", "", "", missing.string(), ""}),
                HasSubstr("\nStringchart ended: cannot write " + missing.string() +
                          ": No such file or directory; nothing was written."));
    EXPECT_THAT(run({"Stringchart", "1,42", "", "", "", "", folder_.string(), ""}),
                HasSubstr("cannot write " + folder_.string() + ": it is a folder"));
    // Still empty after both attempts: the missing folder was not created and no partly written
    // file remains.
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_EQ(drawnEntities(module_.host).size(), before) << "no chart drawn";
    EXPECT_THAT(run({"Stringchart", "1,42", "^C"}),
                HasSubstr("*Cancel*\nStringchart cancelled; nothing was written."));
}

TEST_F(StringchartCommand, TheDefaultFileLiesBesideTheDrawing) {
    // The drawing's extension gives way to "-stringing.csv" in the same folder. A name without an
    // extension is simply extended, and a drawing without a name gets a fixed one.
    EXPECT_EQ(defaultChartFile("out/line.dxf"), fs::path("out/line-stringing.csv"));
    EXPECT_EQ(defaultChartFile("line"), fs::path("line-stringing.csv"));
    EXPECT_EQ(defaultChartFile(""), fs::path("stringing-chart.csv"));
    // The full path places the default file in the test's own folder. With a bare name it would be
    // written to the current directory.
    module_.host.setDrawingFileName((folder_ / "profile.dxf").string());
    // The empty sixth answer after the command accepts the proposed file, so the prompt and the
    // file on disk must both use the expected path.
    const std::string transcript = run({"Stringchart", "1,42", "", "", "", "", "", ""});
    const fs::path expected = folder_ / "profile-stringing.csv";
    EXPECT_THAT(transcript, HasSubstr("\nStringing chart file <" + expected.string() + ">:\n"));
    EXPECT_TRUE(fs::exists(expected));
}

}  // namespace
}  // namespace fennimar
