/*
 * Reads scripts line by line, from memory and once from disk, until readLine returns nothing. That
 * happens at the end of the text and also at a line that is too long; failure() tells the two
 * apart, being empty after a plain end and holding a message after a refusal.
 */
#include "editor/script_line_source.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fennimar {
namespace {

// The parts of an InputLine that the tests compare as a whole; the origin has its own test below.
struct Read {
    std::string text;
    bool cancel;
    int lineNumber;
    bool operator==(const Read&) const = default;
};

std::vector<Read> readAll(LineSource& source) {
    std::vector<Read> lines;
    while (const std::optional<InputLine> line = source.readLine("\nCommand: ")) {
        lines.push_back({line->text, line->cancel, line->lineNumber});
    }
    return lines;
}

TEST(ScriptLineSource, SkipsCommentsKeepsBlankLinesAndReadsCancels) {
    std::istringstream text("Sag\r\n; a comment\n  ;another\n\n1,2\n ^C \nlast");
    ScriptLineSource source(text, "design.scr");
    // Skipped comments still count, so the blank line after two of them is number 4. The carriage
    // return is dropped from "Sag", while the blanks around ^C stay in the text and do not hide
    // the cancel.
    EXPECT_EQ(readAll(source), (std::vector<Read>{{"Sag", false, 1},
                                                  {"", false, 4},
                                                  {"1,2", false, 5},
                                                  {" ^C ", true, 6},
                                                  {"last", false, 7}}));
    EXPECT_EQ(source.failure(), "");
    EXPECT_FALSE(source.readLine("").has_value()) << "and stays ended";
}

TEST(ScriptLineSource, EveryLineCarriesTheScriptName) {
    std::istringstream text("Sag\n");
    ScriptLineSource source(text, "design.scr");
    EXPECT_EQ(source.readLine("")->origin, "design.scr");
}

TEST(ScriptLineSource, ALineAtTheBoundIsRead) {
    const std::string longest(kMaxScriptLineLength, 'a');
    // The first line ends in a carriage return that must not count towards its length, or it would
    // be one over; the second ends with the text itself.
    std::istringstream text(longest + "\r\n" + longest);
    ScriptLineSource source(text, "long.scr");
    EXPECT_EQ(source.readLine("")->text, longest);
    EXPECT_EQ(source.readLine("")->text, longest);
    EXPECT_EQ(source.failure(), "");
}

TEST(ScriptLineSource, ALongerLineStopsTheScriptWithAMessage) {
    std::istringstream text("Sag\n" + std::string(kMaxScriptLineLength + 1, 'a') + "\nQUIT\n");
    ScriptLineSource source(text, "long.scr");
    EXPECT_EQ(source.readLine("")->text, "Sag");
    EXPECT_FALSE(source.readLine("").has_value());
    EXPECT_EQ(source.failure(),
              "long.scr:2: the line is longer than 4096 characters; the script stops here.");
    EXPECT_FALSE(source.readLine("").has_value()) << "nothing after the refused line runs";
}

TEST(ScriptLineSource, OpensAFileAndRefusesAMissingOne) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fennimar-script-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "run.scr";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the script is opened.
    std::ofstream(file) << "Sag\n1,1\n";

    std::string error;
    const std::unique_ptr<ScriptLineSource> source = ScriptLineSource::open(file.string(), error);
    ASSERT_NE(source, nullptr) << error;
    EXPECT_EQ(source->name(), file.string());
    EXPECT_EQ(readAll(*source).size(), 2U);

    const std::string missing = (folder / "missing.scr").string();
    EXPECT_EQ(ScriptLineSource::open(missing, error), nullptr);
    EXPECT_EQ(error, "Cannot open the script \"" + missing + "\".");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace fennimar
