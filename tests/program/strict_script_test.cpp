// A script stops at the first line the host refuses, however much the commands printed
// between that line and the next.

#include <gtest/gtest.h>

#include <string>

#include "editor/transcript.h"
#include "editor/vector_line_source.h"
#include "program/strict_script.h"

namespace fennimar {
namespace {

// Plays the host to a StrictScript: a test writes to the Transcript what a host would print, then
// asks for the next script line. A refusal comes to light in that next readLine, which gives no
// line and leaves a failure naming the line handed out before it.
void printProgress(Transcript& transcript, std::size_t bytes) {
    const std::string line = "\niteration 100";
    // One line is 14 characters, so the loop writes at least the bytes asked for and at most 13
    // more.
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
    // Without this the test could pass while the transcript still held all its text.
    ASSERT_GT(transcript.keptFrom(), 0U);
    transcript.write("\nUnknown command \"SGATABLE\".  Press F1 for help.");

    EXPECT_FALSE(script.readLine("\nCommand: ").has_value());
    EXPECT_EQ(script.failure(),
              "line.scr:2: \"Sgatable\" was not accepted (Unknown command \"SGATABLE\".  Press F1 "
              "for help.); the script stops there.");
}

TEST(StrictScript, StopsAtARealOrTextTheHostRefuses) {
    for (const char* refusal :
         {"\nRequires numeric value.", "\nRequires numeric value or option keyword.",
          "\nValue must be nonzero.", "\nValue must be positive.",
          "\nThe text is longer than 4095 characters."}) {
        VectorLineSource lines({"Clearance", "x", "18.5"}, "line.scr");
        Transcript transcript;
        StrictScript script(lines, transcript);
        ASSERT_TRUE(script.readLine("\nCommand: ").has_value());
        ASSERT_TRUE(script.readLine("\nMinimum clearance (ft) <18.50>:").has_value());
        transcript.write(refusal);
        EXPECT_FALSE(script.readLine("\nMinimum clearance (ft) <18.50>:").has_value()) << refusal;
        // The first 27 characters end inside "accepted": they hold the line number and the entry,
        // and leave out the quoted refusal, which differs from case to case.
        EXPECT_EQ(script.failure().substr(0, 27), "line.scr:2: \"x\" was not acc") << refusal;
    }
}

}  // namespace
}  // namespace fennimar
