// The program on older and damaged drawings, as a user meets them: a line designed on the
// release 12 example (it says it will save it as release 2000, and does), and a damaged drawing
// refused as it is, then recovered with --recover to a file of its own, each repair on a line.

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/program/program_runner.h"

namespace fennimar::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::filesystem::path sourceDir() {
    const char* const dir = std::getenv("FENNIMAR_SOURCE_DIR");
    return dir == nullptr ? std::filesystem::path(".") : std::filesystem::path(dir);
}

// After examples/demo.scr: the clearance over the ground (the seven lines from pole to pole,
// picked by their middles) at the default minimum, and the stringing chart at its defaults.
constexpr const char* kClearanceAndChart =
    "Clearance\n0,2.25\n-0.3,0.475\n1.15,1.0\n3.05,1.25\n4.95,1.625\n6.85,2.0\n8.35,1.5\n"
    "9.4,1.225\n\n\n"
    "Stringchart\n0,2.25\n\n\n\n\n\n\n";

class OlderAndDamagedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (binaryDir().empty() || !std::filesystem::exists(programPath())) {
            GTEST_SKIP() << "the program is not built, or CTest did not say where";
        }
        folder_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void copy(const std::filesystem::path& from, const std::string& name) const {
        std::filesystem::copy_file(from, folder_ / name);
    }
    [[nodiscard]] std::string read(const std::string& name) const {
        return readFile(folder_ / name);
    }

    std::filesystem::path folder_;
};

TEST_F(OlderAndDamagedTest, ALineIsDesignedOnTheRelease12ExampleAndSavedAsRelease2000) {
    copy(sourceDir() / "examples/release12-poles.dxf", "poles.dxf");
    writeFile(folder_ / "design.scr",
              readFile(sourceDir() / "examples/demo.scr") + kClearanceAndChart);
    const ProgramRun run =
        runProgram(folder_, {"poles.dxf", "--script", "design.scr", "--output", "line.dxf"});
    ASSERT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
    EXPECT_THAT(run.standardOutput,
                HasSubstr("Opened poles.dxf.\n"
                          "poles.dxf is a release 12 drawing; it will be saved as release 2000."));
    EXPECT_THAT(run.standardOutput, HasSubstr("Pick span of sag span set: 0,2.25"));
    EXPECT_THAT(run.standardOutput, HasSubstr("2 of 5 spans checked are below 18.50 ft."));
    EXPECT_THAT(run.standardOutput, HasSubstr("Stringing chart of 5 spans"));
    EXPECT_THAT(run.standardOutput, HasSubstr("Saved line.dxf."));
    const std::string saved = read("line.dxf");
    EXPECT_THAT(saved, HasSubstr("$ACADVER\n  1\nAC1015\n"));
    EXPECT_EQ(read("poles.dxf"), readFile(sourceDir() / "examples/release12-poles.dxf"));

    // The designed drawing opens as one of release 2000, and its cables carry their records.
    writeFile(folder_ / "report.scr", "SpanData\n0,2.25\nCancel\n");
    const ProgramRun again =
        runProgram(folder_, {"line.dxf", "--script", "report.scr", "--output", "again.dxf"});
    ASSERT_EQ(again.exitCode, 0) << again.standardOutput << again.standardError;
    EXPECT_THAT(again.standardOutput, Not(HasSubstr("release 12")));
    EXPECT_THAT(again.standardOutput,
                HasSubstr("Weight per Foot (lbs) [weightPerFoot]: 1.2  (read-only)"));
}

TEST_F(OlderAndDamagedTest, ADamagedDrawingIsRefusedAndRecoveredOnlyIntoTheFileNamed) {
    const std::filesystem::path damaged =
        sourceDir() / "tests/dxf/drawings/damaged/handle_twice.dxf";
    copy(damaged, "damaged.dxf");
    writeFile(folder_ / "empty.scr", "");

    const ProgramRun strict = runProgram(folder_, {"damaged.dxf", "--script", "empty.scr"});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_THAT(strict.standardError,
                HasSubstr("\"damaged.dxf\", line 95: the handle 10 is given twice"));
    EXPECT_THAT(strict.standardError, HasSubstr("fennimar --recover damaged.dxf --output"));

    const ProgramRun recovered =
        runProgram(folder_, {"--recover", "damaged.dxf", "--output", "recovered.dxf"});
    ASSERT_EQ(recovered.exitCode, 0) << recovered.standardOutput << recovered.standardError;
    EXPECT_THAT(recovered.standardOutput,
                HasSubstr("Opened damaged.dxf.\nRepaired: line 95: the handle 10 is given twice "
                          "(first on line 65); the LINE gets the new handle 101.\n"));
    EXPECT_THAT(recovered.standardOutput, HasSubstr("Saved recovered.dxf."));
    EXPECT_EQ(read("damaged.dxf"), readFile(damaged));
    const ProgramRun reopened = runProgram(folder_, {"recovered.dxf", "--script", "empty.scr"});
    EXPECT_EQ(reopened.exitCode, 0) << reopened.standardError;

    // Named as the output, the damaged file itself is replaced.
    const ProgramRun inPlace =
        runProgram(folder_, {"--recover", "damaged.dxf", "--output", "damaged.dxf"});
    ASSERT_EQ(inPlace.exitCode, 0) << inPlace.standardError;
    EXPECT_EQ(read("damaged.dxf"), read("recovered.dxf"));
}

TEST_F(OlderAndDamagedTest, RecoverNeedsADrawingThatExistsAndAnOutput) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--recover", "damaged.dxf"}, 2, "give both"},
        {{"--recover", "--output", "new.dxf"}, 2, "give both"},
        {{"--recover", "missing.dxf", "--output", "new.dxf"}, 1, "there is no such file"},
        {{"profile", "survey.csv", "--output", "p.dxf", "--recover"}, 2, "--recover"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(folder_, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_THAT(run.standardError, HasSubstr(c.message));
        EXPECT_FALSE(std::filesystem::exists(folder_ / "new.dxf"));
    }
}

}  // namespace
}  // namespace fennimar::testing
