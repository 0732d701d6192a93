#include "program/transcript_outputs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fennimar {
namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file holds every line as soon as it is written, before the transcript ends: a run that
// dies by a crash or a signal leaves every line up to it.
TEST(TranscriptOutputs, TheFileHoldsEveryLineAsSoonAsItIsWritten) {
    const char* const binaryDir = std::getenv("FENNIMAR_BINARY_DIR");
    ASSERT_NE(binaryDir, nullptr);
    const std::filesystem::path file =
        std::filesystem::path(binaryDir) / "test-output" / "transcript-lines.txt";
    std::filesystem::create_directories(file.parent_path());
    TranscriptOutputs outputs({false, false, false, file});
    ASSERT_EQ(outputs.openFile(), "");

    struct Step {
        const char* written;
        const char* fileAfter;
    };
    const Step steps[] = {
        {"Command: Sag", "Command: Sag"},
        {"\nAttach point trial height difference 0.5",
         "Command: Sag\nAttach point trial height"
         " difference 0.5"},
        {"\nPick leftmost poleline attachment point: 0,44.495",
         "Command: Sag\nAttach point trial height difference 0.5\nPick leftmost poleline "
         "attachment point: 0,44.495"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.written);
        outputs.write(step.written);
        if (std::string(step.written).find('\n') != std::string::npos) {
            EXPECT_EQ(contents(file), step.fileAfter);
        }
    }
    EXPECT_EQ(outputs.finish(), "");
    EXPECT_EQ(contents(file), std::string(steps[2].fileAfter) + "\n");
}

}  // namespace
}  // namespace fennimar
