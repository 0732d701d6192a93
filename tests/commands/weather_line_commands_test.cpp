// Clearance and Stringchart on a line designed by Sagtension: the clearance of each cable as it
// is drawn, and the crew's rows from the conductor stored with the line, for a conductor of
// published curves and one of linear moduli.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "records/span_result_record.h"
#include "records/weather_design_record.h"
#include "tests/commands/drawing_inspection.h"
#include "tests/commands/module_host.h"
#include "tests/editor/drawing_builder.h"

namespace fennimar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr double kFeetUp = 20.0;  // per drawing unit

std::vector<std::string> design(const std::string& conductor) {
    return {"Sagtension", "",     conductor,  "Heavy",    "Points",   "", "",
            "",           "1,42", "2.5,42.5", "4.2,41.8", "5.5,42.2", "X"};
}

fs::path freshFolder(const std::string& name) {
    const char* const binary = std::getenv("FENNIMAR_BINARY_DIR");
    const fs::path base = binary != nullptr ? fs::path(binary) / "test-output"
                                            : fs::temp_directory_path() / "fennimar-tests";
    fs::path folder = base / "weather-line" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The data rows of a chart: the fields of each line that is neither heading nor header.
std::vector<std::vector<std::string>> chartRows(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#") || line.starts_with("Span,")) {
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream values(line);
        for (std::string field; std::getline(values, field, ',');) {
            fields.push_back(field);
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

std::string headingOf(const fs::path& file) {
    std::ifstream in(file);
    std::string heading;
    for (std::string line; std::getline(in, line) && line.starts_with("#");) {
        heading += line + "\n";
    }
    return heading;
}

class WeatherLineCommands : public testing::TestWithParam<const char*> {
  protected:
    WeatherLineCommands() : module_(design(GetParam())) {
        module_.runCommandLine();
        cables_ = drawnCables(module_.host);
    }
    std::string run(std::vector<std::string> lines) {
        const std::size_t before = module_.transcript().size();
        module_.setInput(std::move(lines));
        module_.runCommandLine();
        return withoutProgressLines(module_.transcript().substr(before));
    }

    ModuleHost module_;
    std::vector<DrawnEntity> cables_;
};

TEST_P(WeatherLineCommands, StringchartGivesTheStoredRowsAtTheStoredTemperaturesAndAnyOthers) {
    ASSERT_EQ(cables_.size(), 3U);
    const fs::path folder = freshFolder(std::string("Stringchart") + GetParam());
    const fs::path season = folder / "season.csv";
    run({"Stringchart", "1,42", "", "", "", "", season.string(), ""});
    // At 0 to 120 F by 10 F: the rows every cable stores, span by span from the left.
    const std::vector<std::vector<std::string>> rows = chartRows(season);
    ASSERT_EQ(rows.size(), 3U * 13U);
    for (std::size_t span = 0; span < 3; ++span) {
        const CatenarySpan stored = spanOf(cables_[span].id);
        for (int k = 1; k <= 13; ++k) {
            const std::vector<std::string>& row = rows[span * 13 + static_cast<std::size_t>(k) - 1];
            EXPECT_EQ(std::stoi(row[8]), readSpanResultInt(stored, k, "cableTemperature"));
            EXPECT_NEAR(std::stod(row[9]), readSpanResultReal(stored, k, "cableTension"), 0.5);
            EXPECT_NEAR(std::stod(row[10]), readSpanResultReal(stored, k, "spanSag"), 0.005);
        }
    }
    const std::string heading = headingOf(season);
    EXPECT_THAT(heading, HasSubstr(std::string("# Conductor: ") + GetParam()));
    EXPECT_THAT(heading, HasSubstr("criteria heavy"));
    EXPECT_THAT(heading, HasSubstr("# Ruling span: "));

    // Beyond the design's coldest (-20 F) and hottest (212 F) cases the rows say so.
    const fs::path wide = folder / "wide.csv";
    EXPECT_THAT(run({"Stringchart", "1,42", "-40", "240", "70", "", wide.string(), ""}),
                HasSubstr("\nRows at -40, 240 F lie outside the design temperatures (-20 to "
                          "212 F); the file marks them so."));
    const std::vector<std::vector<std::string>> wideRows = chartRows(wide);
    ASSERT_EQ(wideRows.size(), 3U * 5U);
    EXPECT_EQ(wideRows.front().back(), "outside the design temperatures (-20 to 212 F)");
    // Warmer, slacker: the tension falls from one temperature to the next.
    for (std::size_t k = 1; k < 5; ++k) {
        EXPECT_LT(std::stod(wideRows[k][9]), std::stod(wideRows[k - 1][9])) << k;
    }
}

TEST_P(WeatherLineCommands, ClearanceChecksEachCableAsItIsDrawn) {
    ASSERT_EQ(cables_.size(), 3U);
    // Level ground at 30 ft below the lowest attachment, under the whole line.
    testing_drawing::addPolyline(module_.host.drawing(), {{0.5, 40.3}, {6.0, 40.3}});
    const std::string transcript = run({"Clearance", "1,42", "3,40.3", "", ""});
    for (int span = 1; span <= 3; ++span) {
        const DrawnEntity& cable = cables_[static_cast<std::size_t>(span) - 1];
        double lowest = cable.vertices.front().y;
        for (const AcGePoint2d& vertex : cable.vertices) {
            lowest = std::min(lowest, vertex.y);
        }
        const std::string said = "\nSpan " + std::to_string(span) + ": ";
        const std::size_t at = transcript.find(said);
        ASSERT_NE(at, std::string::npos) << transcript;
        const double clearance = std::stod(transcript.substr(at + said.size()));
        // The drawn cable's lowest vertex lies within the sampling of the catenary's lowest point.
        EXPECT_NEAR(clearance, (lowest - 40.3) * kFeetUp, 0.05) << span;
    }
}

INSTANTIATE_TEST_SUITE_P(Conductors, WeatherLineCommands, testing::Values("Drake", "CU-4/0-7"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return param.index == 0 ? std::string("Curves")
                                                     : std::string("LinearModuli");
                         });

}  // namespace
}  // namespace fennimar
