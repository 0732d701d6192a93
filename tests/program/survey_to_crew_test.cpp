// From survey to crew, as a line designer runs it: the example survey drawn as a profile by the
// program's profile mode, the example script designing the line on it, checking its clearance
// and writing its stringing chart; the drawings opened by ezdxf and LibreCAD. And the profile
// mode's refusals.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/program/program_runner.h"
#include "tests/shell_command.h"

namespace fennimar::testing {
namespace {

using ::testing::HasSubstr;

// The path is made absolute because the program and the shell commands run in the test's own
// folder, where a relative path would point elsewhere. Without the variable, the test's current
// directory is taken as the source tree.
std::filesystem::path sourcePath(const std::string& relative) {
    const char* const source = std::getenv("FENNIMAR_SOURCE_DIR");
    return std::filesystem::absolute(source == nullptr ? "." : source) / relative;
}

// A tool counts as present when the probing command exits with 0; what it prints is dropped.
bool present(const std::string& command) {
    std::string output;
    return run(command, output) == 0;
}

// The attachment points the profile mode listed ("  P1           0.0000,44.4950"), as "x,y".
std::vector<std::string> listedAttachments(const std::string& standardOutput) {
    std::vector<std::string> points;
    std::istringstream lines(standardOutput);
    for (std::string line; std::getline(lines, line);) {
        // Pole lines are known by two spaces and a P, so a pole whose label begins with another
        // letter would not be listed. The point is what follows the last space of the line.
        if (line.starts_with("  P")) {
            points.push_back(line.substr(line.rfind(' ') + 1));
        }
    }
    return points;
}

// The points the script gives Sag for the line, from its first point to the X.
std::vector<std::string> scriptedLine(const std::string& script) {
    std::vector<std::string> points;
    std::istringstream lines(script);
    bool inLine = false;
    for (std::string line; std::getline(lines, line);) {
        // OK closes Sag's parameters, so the points begin on the line after it. From there every
        // line but a comment is taken, without a check that it holds a point.
        if (line == "OK") {
            inLine = true;
        } else if (line == "X") {
            // The first X ends the line; the picks of the control span that come after it must not
            // be counted as poles.
            break;
        } else if (inLine && !line.starts_with(';')) {
            points.push_back(line);
        }
    }
    return points;
}

// "0,44.495" and "0.0000,44.4950" are the same point.
bool samePoint(const std::string& a, const std::string& b) {
    // Both halves are compared as doubles, exactly: "44.4950" and "44.495" parse to the same
    // value, so trailing zeros do not matter but a differing digit does. Text that is not a number
    // makes stod throw, which fails the test.
    const auto coordinates = [](const std::string& text) {
        const std::size_t comma = text.find(',');
        return std::pair(std::stod(text.substr(0, comma)), std::stod(text.substr(comma + 1)));
    };
    return coordinates(a) == coordinates(b);
}

// Each test works in a fresh folder named after it, so fixed names such as profile.dxf do not
// clash between tests, and a file found there was written by that test.
class SurveyToCrew : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running, so the tests below can rely on
        // the program and the folder being there.
        if (binaryDir().empty() || !std::filesystem::exists(programPath())) {
            GTEST_SKIP() << "the program is not built, or FENNIMAR_BINARY_DIR is not set";
        }
        folder_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    ProgramRun fennimar(const std::vector<std::string>& arguments) {
        return runProgram(folder_, arguments);
    }

    std::filesystem::path folder_;
};

TEST_F(SurveyToCrew, TheExampleRunsFromTheSurveyToTheStringingChart) {
    const ProgramRun profile = fennimar({"profile", sourcePath("examples/survey.csv").string(),
                                         "--output", "profile.dxf", "--svg", "profile.svg"});
    // Fatal, since the design run below opens the profile.dxf this run writes.
    ASSERT_EQ(profile.exitCode, 0) << profile.standardError;
    EXPECT_THAT(profile.standardOutput,
                HasSubstr("Profile of 41 ground points and 10 poles written to profile.dxf"));
    // The script picks the points the profile drew: it is in step with the survey.
    const std::string script = readFile(sourcePath("examples/survey-to-crew.scr"));
    const std::vector<std::string> listed = listedAttachments(profile.standardOutput);
    const std::vector<std::string> picked = scriptedLine(script);
    // The counts are fixed before the loop indexes both lists side by side.
    ASSERT_EQ(listed.size(), 10U) << profile.standardOutput;
    ASSERT_EQ(picked.size(), listed.size());
    for (std::size_t k = 0; k < listed.size(); ++k) {
        EXPECT_TRUE(samePoint(listed[k], picked[k])) << listed[k] << " " << picked[k];
    }

    const ProgramRun design =
        fennimar({"profile.dxf", "--script", sourcePath("examples/survey-to-crew.scr").string(),
                  "--output", "line.dxf", "--svg", "line.svg"});
    ASSERT_EQ(design.exitCode, 0) << design.standardError;
    EXPECT_THAT(design.standardOutput, HasSubstr("\nSpan 5: "));
    EXPECT_THAT(design.standardOutput, HasSubstr("\n1 of 9 spans checked is below 18.50 ft."));
    EXPECT_THAT(
        design.standardOutput,
        HasSubstr("\nStringing chart of 9 spans and 117 rows, initial (before creep), written to "
                  "line-stringing.csv."));
    // The chart's name comes from the drawing's: line.dxf gives line-stringing.csv, in the same
    // folder.
    const std::string chart = readFile(folder_ / "line-stringing.csv");
    // The count is 5 + 1 + 9 x 13 = 123, which also requires the last row to end with a newline.
    EXPECT_EQ(std::count(chart.begin(), chart.end(), '\n'), 123)
        << "a heading of 5 lines, the header and 9 x 13 rows";
    // The poles the profile labelled, for each span and for the control span.
    EXPECT_THAT(chart, HasSubstr("\n# Control span: P5-P6, 320.00 ft\n"));
    // The chart is in feet, so the drawing's points are scaled back: P1 at 0,44.495 gives the
    // elevation 44.495 x 20 = 889.90, and P2 at 1.4,44.06 gives the station 1.4 x 200 = 280.00 and
    // the elevation 881.20.
    EXPECT_THAT(chart, HasSubstr("\n1,P1-P2,0.00,889.90,280.00,881.20,280.00,"));
    EXPECT_THAT(chart, HasSubstr("\n9,P9-P10,"));

    // The skip comes this late so that the checks above run on a machine without ezdxf too; a
    // failure among them still fails the test.
    if (!present("/usr/bin/python3 -c 'import ezdxf'")) {
        GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
    }
    std::string checked;
    // The script gets bare file names, hence the change of folder first; the paths are quoted for
    // the shell.
    const int audit =
        run("cd " + quoted(folder_) + " && /usr/bin/python3 " +
                quoted(sourcePath("tests/program/profile_check.py")) + " profile.dxf line.dxf",
            checked);
    EXPECT_EQ(audit, 0) << checked;
    EXPECT_THAT(checked, HasSubstr("profile.dxf: audit ok"));
    EXPECT_THAT(checked, HasSubstr("line.dxf: audit ok"));
    // The layers, with their colours, in both drawings (ezdxf adds its Defpoints).
    EXPECT_THAT(checked, HasSubstr("layers 0=7 GROUND=3 POLES=8 Defpoints"));
    // The space after the last colour keeps 5 from matching a longer number such as 50.
    EXPECT_THAT(checked, HasSubstr("layers 0=7 GROUND=3 POLES=8 CLEARANCE=6 STRINGCHART=5 "));
    EXPECT_THAT(checked, HasSubstr("LINE@POLES=10"));
    EXPECT_THAT(checked, HasSubstr("POINT@POLES=10"));
    EXPECT_THAT(checked, HasSubstr("LWPOLYLINE@GROUND=1"));
    // No number is given for the clearance marks and the chart's texts; it is enough that the
    // layers hold some.
    EXPECT_THAT(checked, HasSubstr("LWPOLYLINE@CLEARANCE="));
    EXPECT_THAT(checked, HasSubstr("TEXT@STRINGCHART="));

    if (!present("command -v librecad") || !present("command -v xvfb-run")) {
        GTEST_SKIP() << "librecad or xvfb-run is not installed";
    }
    std::string drawn;
    // HOME is the test's folder, so LibreCAD does not use the user's own settings. xvfb-run
    // supplies a display where there is none, with -a choosing a free server number, and timeout
    // ends a hung run after 180 seconds with a status other than 0.
    EXPECT_EQ(
        run("cd " + quoted(folder_) + " && HOME=" + quoted(folder_) +
                " timeout 180 xvfb-run -a librecad dxf2pdf -a -t " + quoted(folder_) + " line.dxf",
            drawn),
        0)
        << drawn;
    // The file is looked for as well, so an exit status of 0 without a PDF does not pass.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "line.pdf")) << drawn;
}

// The points a script picks for the line: from the first point after `start` to the X.
std::vector<std::string> pickedPoints(const std::string& script, const std::string& start) {
    // Unlike scriptedLine, this one takes only lines with a comma, because other answers, blank
    // ones among them, can stand between the start line and the first point.
    std::vector<std::string> points;
    std::istringstream lines(script);
    bool inLine = false;
    for (std::string line; std::getline(lines, line);) {
        // The whole line has to equal the start; an X met before it ends the search with no
        // points.
        if (line == start) {
            inLine = true;
        } else if (line == "X") {
            break;
        } else if (inLine && line.find(',') != std::string::npos && !line.starts_with(';')) {
            points.push_back(line);
        }
    }
    return points;
}

TEST_F(SurveyToCrew, TheExampleIsDesignedForTheWeatherCheckedAndCharted) {
    const ProgramRun profile = fennimar(
        {"profile", sourcePath("examples/survey.csv").string(), "--output", "profile.dxf"});
    ASSERT_EQ(profile.exitCode, 0) << profile.standardError;
    const std::string script = readFile(sourcePath("examples/survey-sagtension.scr"));
    const std::vector<std::string> listed = listedAttachments(profile.standardOutput);
    // "Points" is the answer after which the script picks the line's attachment points.
    const std::vector<std::string> picked = pickedPoints(script, "Points");
    ASSERT_EQ(picked.size(), listed.size());
    for (std::size_t k = 0; k < listed.size(); ++k) {
        EXPECT_TRUE(samePoint(listed[k], picked[k])) << listed[k] << " " << picked[k];
    }

    // The design is saved under a name of its own, which the chart's name follows:
    // weather-line-stringing.csv.
    const ProgramRun design =
        fennimar({"profile.dxf", "--script", sourcePath("examples/survey-sagtension.scr").string(),
                  "--output", "weather-line.dxf"});
    ASSERT_EQ(design.exitCode, 0) << design.standardError;
    EXPECT_THAT(design.standardOutput, HasSubstr("\nPartridge, heavy: ruling span 283.6 ft"));
    EXPECT_THAT(design.standardOutput,
                HasSubstr("\nSagtension drew 9 cables at the largest final sag."));
    // Here every span clears the limit, where the other example script leaves one of the nine
    // below it.
    EXPECT_THAT(design.standardOutput, HasSubstr("\n0 of 9 spans checked are below 18.50 ft."));
    const std::string chart = readFile(folder_ / "weather-line-stringing.csv");
    EXPECT_THAT(chart, HasSubstr("# Conductor: Partridge (ACSR), 0.3668 lb/ft; criteria heavy\n"));
    EXPECT_EQ(std::count(chart.begin(), chart.end(), '\n'), 123)
        << "a heading of 5 lines, the header and 9 x 13 rows";

    if (!present("/usr/bin/python3 -c 'import ezdxf'")) {
        GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
    }
    std::string checked;
    const int audit =
        run("cd " + quoted(folder_) + " && /usr/bin/python3 " +
                quoted(sourcePath("tests/program/profile_check.py")) + " weather-line.dxf",
            checked);
    EXPECT_EQ(audit, 0) << checked;
    EXPECT_THAT(checked, HasSubstr("weather-line.dxf: audit ok"));
}

TEST_F(SurveyToCrew, ABadSurveyIsRefusedWithItsLineAndNothingIsWritten) {
    writeFile(folder_ / "bad.csv",
              "station,elevation,pole,pole_height,attachment_height\n0,850,P1,40,38\n"
              "100,849\n90,848\n");
    const ProgramRun refused = fennimar({"profile", "bad.csv", "--output", "bad.dxf"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.standardError,
                HasSubstr("fennimar: bad.csv line 4: station \"90\" does not follow station "
                          "\"100\" of line 3; the stations must increase along the line; "
                          "nothing was written."));
    // The first rows were good, so this shows that a survey is refused whole rather than drawn up
    // to the bad row.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "bad.dxf"));
}

TEST_F(SurveyToCrew, AProfileNeverReplacesAFile) {
    writeFile(folder_ / "line.csv",
              "station,elevation,pole,pole_height,attachment_height\n0,850,P1,40,38\n"
              "300,849,P2,40,38\n");
    // The content need not be a drawing: the refusal rests on the file's existence, and a plain
    // text makes any change to it easy to see.
    writeFile(folder_ / "designed.dxf", "a designed line");
    const ProgramRun refused = fennimar({"profile", "line.csv", "--output", "designed.dxf"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.standardError, HasSubstr("designed.dxf exists already"));
    EXPECT_EQ(readFile(folder_ / "designed.dxf"), "a designed line");

    // Exit code 1 is for a run that fails on its files, 2 for a command line that is refused: a
    // missing --output, a scale of 0, or a script given along with a profile.
    EXPECT_EQ(fennimar({"profile", "missing.csv", "--output", "new.dxf"}).exitCode, 1);
    EXPECT_EQ(fennimar({"profile", "line.csv"}).exitCode, 2) << "--output is needed";
    EXPECT_EQ(fennimar({"profile", "line.csv", "--output", "a.dxf", "--x-scale", "0"}).exitCode, 2);
    EXPECT_EQ(fennimar({"profile", "line.csv", "--output", "a.dxf", "--script", "x.scr"}).exitCode,
              2);
    // This run writes the a.dxf that the refused ones named, so it also shows that they left no
    // such file behind; an existing one would be refused.
    const ProgramRun scaled =
        fennimar({"profile", "line.csv", "--output", "a.dxf", "--x-scale", "100"});
    EXPECT_EQ(scaled.exitCode, 0) << scaled.standardError;
    // Only the horizontal scale changed: 300 / 100 = 3, while the height keeps the default of 20,
    // (849 + 38) / 20 = 44.35.
    EXPECT_THAT(scaled.standardOutput, HasSubstr("  P2           3.0000,44.3500"));
}

}  // namespace
}  // namespace fennimar::testing
