// The Stringchart command on a line designed by Sag: the file holds the stored rows of every span
// from left to right, whichever cable is picked; the picture draws them; a file that cannot be
// written leaves nothing behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/design/stringing_chart.h"
#include "commands/stringchart_command.h"
#include "records/span_result_record.h"
#include "tests/commands/drawing_inspection.h"
#include "tests/commands/module_host.h"

namespace fennimar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Input of the session that designs the line before each test. The four points after OK stand at x
// 1, 2.5, 4.2 and 5.5 and bound three spans. The row test repeats them in its poles table and the
// label test in its span lengths, so a point moved here has to be moved there too.
const std::vector<std::string> kDesign = {"Sag",      "OK", "1,42",     "2.5,42.5", "4.2,41.8",
                                          "5.5,42.2", "X",  "2.5,42.5", "4.2,41.8"};

// Empties the folder of one test and makes it anew, so that a chart left by an earlier run cannot
// satisfy a check. Without the environment variable the folder lies under the system's temporary
// folder.
fs::path freshFolder(const std::string& name) {
    const char* const binary = std::getenv("FENNIMAR_BINARY_DIR");
    const fs::path base = binary != nullptr ? fs::path(binary) / "test-output"
                                            : fs::temp_directory_path() / "fennimar-tests";
    fs::path folder = base / "stringchart" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Binary mode keeps the line ends as written. A file that cannot be opened gives an empty string
// and no error, so a test that compares two texts must first rule out that both are empty.
std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Splits at every comma and knows no quoting. An empty field at the end of a line is lost, since
// getline finds nothing after the last comma: "1,2," gives two fields, while "1,,2" gives three.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream values(line);
        for (std::string field; std::getline(values, field, ',');) {
            fields.push_back(field);
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

class StringchartCommand : public testing::Test {
  protected:
    // The members are built before this body runs, so the module already holds kDesign as its
    // input, and every test starts with the cables drawn.
    StringchartCommand() { module_.runCommandLine(); }
    std::string run(std::vector<std::string> lines) {
        // The transcript grows over the whole session; cutting it at its old length leaves the
        // output of this run alone, without that of the design.
        const std::size_t before = module_.transcript().size();
        module_.setInput(std::move(lines));
        module_.runCommandLine();
        return withoutProgressLines(module_.transcript().substr(before));
    }

    ModuleHost module_{kDesign};
    // Named after the running test, so tests of this fixture do not see each other's files.
    fs::path folder_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(StringchartCommand, TheRowsAreTheStoredRowsOfEverySpanFromLeftToRight) {
    const fs::path file = folder_ / "chart.csv";
    // The point 2.5,42.5 is the pole shared by spans 1 and 2, yet all three spans are expected.
    // The empty last answer takes the default shown in angle brackets.
    const std::string transcript = run({"Stringchart", "2.5,42.5", file.string(), ""});
    EXPECT_THAT(transcript,
                HasSubstr("\nStringing chart file <stringing-chart.csv>: " + file.string() +
                          "\nLower left corner of the chart <beside the line>:"
                          "\nStringing chart of 3 spans and 33 rows written to " +
                          file.string() + "."));
    const std::vector<std::vector<std::string>> rows = csvRows(readText(file));
    // One heading line and 3 spans of 11 rows: 1 + 33 = 34.
    ASSERT_EQ(rows.size(), 34U);
    std::vector<DrawnEntity> cables = drawnCables(module_.host);
    cables.resize(3);  // the chart's lines come after the cables
    // The cables come in the order they were drawn, which need not run from left to right, while
    // the chart numbers its spans by position. Sorting by the first vertex makes cables[0] the
    // cable of span 1.
    std::sort(cables.begin(), cables.end(), [](const DrawnEntity& a, const DrawnEntity& b) {
        return a.vertices.front().x < b.vertices.front().x;
    });
    // Pole positions in drawing units. The checks below scale x by 200 and y by 20: span 1 starts
    // at 1 * 200 = 200 and 42 * 20 = 840, ends at 2.5 * 200 = 500 and rises (42.5 - 42) * 20 = 10.
    const double poles[][2] = {{1, 42}, {2.5, 42.5}, {4.2, 41.8}, {5.5, 42.2}};
    // Starts past the heading line and runs on across the spans, so the rows must follow each
    // other without gaps.
    std::size_t next = 1;
    for (std::size_t span = 0; span < 3; ++span) {
        const CatenarySpan stored = spanOf(cables[span].id);
        // Stored rows are numbered from 1, not 0.
        for (int k = 1; k <= 11; ++k, ++next) {
            const std::vector<std::string>& row = rows[next];
            ASSERT_EQ(row.size(), 15U);
            EXPECT_EQ(std::stoi(row[0]), static_cast<int>(span) + 1);
            EXPECT_NEAR(std::stod(row[1]), poles[span][0] * 200, 0.005);
            EXPECT_NEAR(std::stod(row[2]), poles[span][1] * 20, 0.005);
            EXPECT_NEAR(std::stod(row[3]), poles[span + 1][0] * 200, 0.005);
            EXPECT_NEAR(std::stod(row[6]), (poles[span + 1][1] - poles[span][1]) * 20, 0.005);
            EXPECT_EQ(std::stoi(row[7]), readSpanResultInt(stored, k, "cableTemperature"));
            const double tension = readSpanResultReal(stored, k, "cableTension");
            EXPECT_NEAR(std::stod(row[8]), tension, 0.0005);
            EXPECT_NEAR(std::stod(row[9]), readSpanResultReal(stored, k, "spanSag"), 0.0005);
            EXPECT_NEAR(std::stod(row[10]), readSpanResultReal(stored, k, "spanApparentSag"),
                        0.0005);
            EXPECT_NEAR(std::stod(row[11]), readSpanResultReal(stored, k, "totalCableLength"),
                        0.0005);
            const double length = std::stod(row[5]);
            // The wave time is worked out again from the length and tension printed in the same
            // row, so the file has to agree with itself. The last column is five times that time.
            EXPECT_NEAR(std::stod(row[12]), returnWaveTime(length, tension, 1.2), 0.005);
            EXPECT_NEAR(std::stod(row[14]), 5 * returnWaveTime(length, tension, 1.2), 0.005);
        }
    }
}

TEST_F(StringchartCommand, ACablePickedAnywhereOnTheLineGivesTheSameChart) {
    // Each cable picked at its middle vertex, the control cable first.
    std::vector<std::string> picks;
    for (const DrawnEntity& cable : drawnCables(module_.host)) {
        const AcGePoint2d middle = cable.vertices[cable.vertices.size() / 2];
        picks.push_back(std::to_string(middle.x) + "," + std::to_string(middle.y));
    }
    ASSERT_EQ(picks.size(), 3U);
    std::vector<std::string> charts;
    // Every run draws its chart into the same drawing, so the later picks also show that charts
    // already drawn do not disturb the search for the cables.
    for (std::size_t k = 0; k < picks.size(); ++k) {
        const fs::path file = folder_ / ("from-" + std::to_string(k) + ".csv");
        run({"Stringchart", picks[k], file.string(), ""});
        charts.push_back(readText(file));
    }
    // Three unreadable files would compare equal as empty strings; this rules that out.
    ASSERT_FALSE(charts.front().empty());
    EXPECT_EQ(charts[1], charts[0]);
    EXPECT_EQ(charts[2], charts[0]);
}

TEST_F(StringchartCommand, DrawsOneLabelledCurvePerSpanOnItsOwnLayer) {
    // Entities are listed in drawing order, so those from this index on belong to the chart.
    const std::size_t before = drawnEntities(module_.host).size();
    run({"Stringchart", "1,42", (folder_ / "chart.csv").string(), "8,40"});
    const std::vector<DrawnEntity> all = drawnEntities(module_.host);
    std::vector<std::string> labels;
    int curves = 0;
    for (std::size_t k = before; k < all.size(); ++k) {
        const auto* entity = module_.host.drawing().peekAs<AcDbEntity>(all[k].id);
        EXPECT_STREQ(entity->layer(), "STRINGCHART");
        // A curve is known by its 11 vertices, one for each stored row of its span. A frame or
        // grid line given 11 vertices would be counted as well.
        curves += all[k].vertices.size() == 11 ? 1 : 0;
        if (all[k].text.starts_with("Span ")) {
            labels.push_back(all[k].text);
        }
    }
    EXPECT_EQ(curves, 3);
    std::sort(labels.begin(), labels.end());
    // The lengths are the distances between poles times 200: 1.5 gives 300, 1.7 gives 340 and 1.3
    // gives 260.
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Span 1 (300 ft)", "Span 2 (340 ft)", "Span 3 (260 ft)"}));
    // The picked corner is the plot's lower left corner: its frame starts there.
    EXPECT_EQ(all[before].vertices.front(), AcGePoint2d(8, 40));
}

TEST_F(StringchartCommand, AFileThatCannotBeWrittenIsSaidSoAndNothingIsLeft) {
    const std::size_t before = drawnEntities(module_.host).size();
    // The parent folder does not exist, and the command is expected to report that, not to create
    // it.
    const fs::path missing = folder_ / "no such folder" / "chart.csv";
    EXPECT_THAT(run({"Stringchart", "1,42", missing.string(), ""}),
                HasSubstr("\nStringchart ended: cannot write " + missing.string() +
                          ": No such file or directory; nothing was written."));
    EXPECT_THAT(run({"Stringchart", "1,42", folder_.string(), ""}),
                HasSubstr("cannot write " + folder_.string() + ": it is a folder"));
    // Also catches a partly written or temporary file left beside the target.
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_EQ(drawnEntities(module_.host).size(), before) << "no chart drawn";
    EXPECT_THAT(run({"Stringchart", "1,42", "^C"}),
                HasSubstr("*Cancel*\nStringchart cancelled; nothing was written."));
}

TEST_F(StringchartCommand, TheDefaultFileLiesBesideTheDrawing) {
    // The extension is dropped and "-stringing.csv" is added to the rest of the path, so the
    // folder is kept. A drawing without a name gets a fixed file name instead.
    EXPECT_EQ(defaultChartFile("out/line.dxf"), fs::path("out/line-stringing.csv"));
    EXPECT_EQ(defaultChartFile("line"), fs::path("line-stringing.csv"));
    EXPECT_EQ(defaultChartFile(""), fs::path("stringing-chart.csv"));
    module_.host.setDrawingFileName((folder_ / "profile.dxf").string());
    const std::string transcript = run({"Stringchart", "1,42", "", ""});
    const fs::path expected = folder_ / "profile-stringing.csv";
    EXPECT_THAT(transcript, HasSubstr("\nStringing chart file <" + expected.string() + ">:\n"));
    EXPECT_TRUE(fs::exists(expected));
}

}  // namespace
}  // namespace fennimar
