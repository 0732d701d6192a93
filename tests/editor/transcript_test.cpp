// The transcript keeps its newest text only, so that a design printing gigabytes of progress
// lines does not take the memory with it.

#include <gtest/gtest.h>

#include <string>

#include "editor/transcript.h"

namespace fennimar {
namespace {

TEST(Transcript, KeepsAllOfAShortSession) {
    Transcript transcript;
    transcript.write("Command: ");
    // One space is put between the prompt and its answer, and written() counts it too.
    transcript.promptAndAnswer("\nPick a point:", "1,2");
    EXPECT_EQ(transcript.text(), "Command: \nPick a point: 1,2");
    EXPECT_EQ(transcript.written(), transcript.text().size());
    EXPECT_EQ(transcript.keptFrom(), 0U);
}

TEST(Transcript, KeepsTheNewestTextOfALongSessionFromALineStart) {
    Transcript transcript;
    std::size_t heard = 0;
    transcript.setListener([&heard](std::string_view text) { heard += text.size(); });
    const std::string progress = "\nAttach point trial height difference at iteration 100: 0.5";
    std::size_t written = 0;
    while (written < 5 * Transcript::kKeptBytes) {
        transcript.write(progress);
        written += progress.size();
        // The text may grow to twice kKeptBytes before it is cut, and the checks below show that
        // at least kKeptBytes stay.
        ASSERT_LE(transcript.text().size(), 2 * Transcript::kKeptBytes);
    }
    transcript.write("\nSag ended.");
    // The line break and the ten characters after it.
    written += 11;

    EXPECT_EQ(heard, written) << "the listener hears everything";
    EXPECT_EQ(transcript.written(), written);
    EXPECT_GE(transcript.text().size(), Transcript::kKeptBytes);
    // keptFrom() is the position of the first kept byte within everything written, so adding the
    // kept size gives the total.
    EXPECT_EQ(transcript.keptFrom() + transcript.text().size(), written);
    EXPECT_TRUE(transcript.text().ends_with(progress + "\nSag ended."));
    EXPECT_TRUE(transcript.text().starts_with(progress)) << "the kept text starts a line";
}

TEST(Transcript, KeepsTheEndOfOneHugeWrite) {
    Transcript transcript;
    const std::string huge(3 * Transcript::kKeptBytes, 'x');
    transcript.write(huge);
    // With no line break in the text there is no line start to cut at, so exactly the last
    // kKeptBytes remain and the first two thirds are dropped.
    EXPECT_EQ(transcript.text().size(), Transcript::kKeptBytes);
    EXPECT_EQ(transcript.keptFrom(), huge.size() - Transcript::kKeptBytes);
}

}  // namespace
}  // namespace fennimar
