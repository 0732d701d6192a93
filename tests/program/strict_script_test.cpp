// A script stops at the first line the host refuses, however much the commands printed
// between that line and the next.

#include <gtest/gtest.h>

#include <string>

#include "editor/transcript.h"
#include "editor/vector_line_source.h"
#include "program/strict_script.h"

namespace fennimar {
namespace {

void printProgress(Transcript& transcript, std::size_t bytes) {
    const std::string line = "\niteration 100";
    for (std::size_t written = 0; written < bytes; written += line.size()) {
        transcript.write(line);
    }
}

TEST(StrictScript, FindsARefusalAfterMoreTextThanTheTranscriptKeeps) {
    VectorLineSource lines({"Sag", "Sgatable", "Poleload"}, "line.scr");
    Transcript transcript;
    StrictScript script(lines, transcript);

    ASSERT_TRUE(script.readLine("\nCommand: ").has_value());
    printProgress(transcript, 3 * Transcript::kKeptBytes);
    ASSERT_TRUE(script.readLine("\nCommand: ").has_value()) << "no refusal in the progress lines";
    ASSERT_GT(transcript.keptFrom(), 0U);
    transcript.write("\nUnknown command \"SGATABLE\".  Press F1 for help.");

    EXPECT_FALSE(script.readLine("\nCommand: ").has_value());
    EXPECT_EQ(script.failure(),
              "line.scr:2: \"Sgatable\" was not accepted (Unknown command \"SGATABLE\".  Press F1 "
              "for help.); the script stops there.");
}

}  // namespace
}  // namespace fennimar
