// The fennimar program end to end: the built executable runs scripts on drawings in a folder of
// its own, as a line designer would run it.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/program/program_runner.h"

namespace fennimar::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A line of four poles, the control span the second span, the dialog's defaults.
constexpr const char* kDesignScript =
    "; a line of four poles\n"
    "sag\n"
    "OK\n"
    "0,2\n"
    "1.5,2.5\n"
    "3.2,2\n"
    "4.7,3\n"
    "x\n"
    "1.5,2.5\n"
    "3.2,2\n";

// Counts of the entities of model space, as another program (ezdxf) reads the file; empty when
// ezdxf is not there.
std::map<std::string, int> entityCounts(const std::filesystem::path& folder,
                                        const std::string& drawing) {
    // Prints one line of type=count pairs sorted by type, such as "LWPOLYLINE=3 TEXT=60".
    const std::string script =
        "import sys, collections, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "counts = collections.Counter(e.dxftype() for e in doc.modelspace())\n"
        "print(' '.join('%s=%d' % item for item in sorted(counts.items())))\n";
    writeFile(folder / "count.py", script);
    // The shell goes into the folder first, so the drawing and both output files can be plain
    // names there. Errors go to a file apart, which keeps them out of the counts.
    const std::string command = "cd '" + folder.string() + "' && /usr/bin/python3 count.py '" +
                                drawing + "' > counts.txt 2> counts.err";
    std::map<std::string, int> counts;
    // With no counts, a caller's at() throws and its test fails, so callers ask haveEzdxf() first.
    if (std::system(command.c_str()) != 0) {
        return counts;
    }
    std::istringstream line(readFile(folder / "counts.txt"));
    std::string pair;
    while (line >> pair) {
        // For "TEXT=60" the sign is at 4: the four characters before it are the key, and the rest
        // is read as the number 60.
        const std::size_t equals = pair.find('=');
        counts[pair.substr(0, equals)] = std::stoi(pair.substr(equals + 1));
    }
    return counts;
}

// Gives each test an empty folder of its own and short ways to run the program and to write, find
// and read files there. A skip in SetUp keeps the test's body from running.
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Checked before the program's path, which without a build folder would be a relative one,
        // looked up wherever the tests happen to run.
        if (binaryDir().empty()) {
            GTEST_SKIP() << "FENNIMAR_BINARY_DIR is not set (run the tests with CTest)";
        }
        if (!std::filesystem::exists(programPath())) {
            GTEST_SKIP() << "the program is not built (FENNIMAR_BINARY_DIR: " << binaryDir() << ")";
        }
        // The folder bears the test's name and is emptied here, so files of an earlier run cannot
        // satisfy a check. Two tests of one name would share it.
        folder_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // The program starts inside folder_, so file names in the arguments are relative to it, as are
    // those given to write, exists and read.
    ProgramRun run(const std::vector<std::string>& arguments, const std::string& input = {}) {
        return runProgram(folder_, arguments, input);
    }
    void write(const std::string& name, const std::string& text) {
        writeFile(folder_ / name, text);
    }
    [[nodiscard]] bool exists(const std::string& name) const {
        return std::filesystem::exists(folder_ / name);
    }
    [[nodiscard]] std::string read(const std::string& name) const {
        return readFile(folder_ / name);
    }

    std::filesystem::path folder_;
};

// The second run has only the saved file to work from, so its picks and the values it shows prove
// that the first run stored the cables and their data in the drawing.
TEST_F(ProgramTest, DesignsALineIntoANewDrawingAndWorksOnItInASecondRun) {
    write("design.scr", kDesignScript);
    const ProgramRun design = run({"line.dxf", "--script", "design.scr"});
    // Stops the test here on failure, since everything below needs the drawing this run saves.
    ASSERT_EQ(design.exitCode, 0) << design.standardOutput << design.standardError;
    EXPECT_EQ(design.standardError, "");
    EXPECT_THAT(design.standardOutput, HasSubstr("New drawing line.dxf."));
    // The transcript echoes each answer after its question, so these strings check both the
    // wording and the order of the dialogue.
    EXPECT_THAT(design.standardOutput, HasSubstr("Command: sag\nDialog \"Poleline Parameters\""));
    EXPECT_THAT(design.standardOutput,
                HasSubstr("Pick next poleline attachment point(eXit): 4.7,3\n"
                          "Pick next poleline attachment point(eXit): x\n"
                          "Pick leftmost control span attachment point: 1.5,2.5\n"
                          "Pick next control span attachment point: 3.2,2"));
    EXPECT_THAT(design.standardOutput, HasSubstr("Saved line.dxf."));
    ASSERT_TRUE(exists("line.dxf"));
    // Kept whole, to compare byte for byte after the second run.
    const std::string designed = read("line.dxf");

    // Without ezdxf only the counts of entities are left out; the rest of the test still runs.
    const bool ezdxf = haveEzdxf();
    if (ezdxf) {
        const std::map<std::string, int> counts = entityCounts(folder_, "line.dxf");
        EXPECT_EQ(counts.at("LWPOLYLINE"), 3);     // three spans
        EXPECT_EQ(counts.at("TEXT"), 11 * 5 + 5);  // the control span's table: 11 rows, headings
    }

    // The second run picks cables by points on them: the line's first attachment point lies on
    // the first cable only, its last on the last cable only.
    write("report.scr",
          "Sagtable\n0,2\n"
          "Poleload\n4.7,3\n"
          "SpanData\n0,2\nCancel\n");
    // Opens line.dxf but saves under another name, so both drawings can be looked at afterwards.
    const ProgramRun report =
        run({"line.dxf", "--script", "report.scr", "--output", "report.dxf", "--svg", "line.svg"});
    ASSERT_EQ(report.exitCode, 0) << report.standardOutput << report.standardError;
    EXPECT_THAT(report.standardOutput, HasSubstr("Opened line.dxf."));
    EXPECT_THAT(report.standardOutput, HasSubstr("Select span cable: 0,2"));
    EXPECT_THAT(report.standardOutput, HasSubstr("Pick span of sag span set: 4.7,3"));
    // SpanData shows what the Sag run stored with the cable.
    EXPECT_THAT(report.standardOutput, HasSubstr("Weight per Foot (lbs) [weightPerFoot]: 1.2"));
    EXPECT_THAT(report.standardOutput, HasSubstr("Sag Table Increment [sagTableTempIncrement]: 4"));
    // A pick that missed its cable would say this, so its absence shows that the three picks each
    // hit one.
    EXPECT_THAT(report.standardOutput, Not(HasSubstr("Nothing found.")));
    EXPECT_THAT(report.standardOutput, HasSubstr("Saved report.dxf."));
    EXPECT_THAT(report.standardOutput, HasSubstr("Picture written to line.svg."));

    // --output leaves the drawing that was opened as it was.
    EXPECT_EQ(read("line.dxf"), designed);
    EXPECT_THAT(read("line.svg"), HasSubstr("<svg "));
    if (ezdxf) {
        const std::map<std::string, int> counts = entityCounts(folder_, "report.dxf");
        // The table and the pole loads add texts but no polylines, so the spans are still three.
        // The texts come to 2 * 60 + 6 = 126.
        EXPECT_EQ(counts.at("LWPOLYLINE"), 3);
        // A second table (60 texts) and the pole loads: two at each end, one at each of the two
        // shared poles.
        EXPECT_EQ(counts.at("TEXT"), 2 * (11 * 5 + 5) + 2 + 2 + 2);
    }
}

// One run that must fail: what the script holds, how the program is called, and what it must
// answer.
struct FailureCase {
    const char* name;
    std::string script;  // empty: no script file is written
    // The test adds --svg new.svg after these.
    std::vector<std::string> arguments;
    // 1 when the run itself fails, as in a script, a file or a module; 2 when the command line is
    // refused.
    int exitCode;
    std::vector<std::string> messages;  // each in standard error
};

// All the cases share one folder, cleared between them, and each must leave nothing there but its
// own script.
TEST_F(ProgramTest, ARunThatDoesNotEndWellSaysWhereAndWritesNothing) {
    // The number after run.scr is the script's line, counted from 1 with comment lines included:
    // "Sagtabel" follows seven accepted lines and is reported at 8. When the input ends too early,
    // the number is that of the last line, so six lines give 6.
    const std::vector<FailureCase> cases = {
        {"a command name mistyped",
         "Sag\nOK\n0,2\n1.5,2.5\nx\n0,2\n1.5,2.5\nSagtabel\n0,2\n",
         {"new.dxf", "--script", "run.scr"},
         1,
         {R"(run.scr:8: "Sagtabel" was not accepted (Unknown command "SAGTABEL".)",
          "nothing was saved"}},
        {"a point that is not one",
         "Sag\nOK\n0,2\n1.5;2.5\n",
         {"new.dxf", "--script", "run.scr"},
         1,
         {"run.scr:4: \"1.5;2.5\" was not accepted (Point or option keyword required.)"}},
        {"a script that ends while a command asks",
         "Sag\nOK\n0,2\n1.5,2.5\nx\n0,2\n",
         {"new.dxf", "--script", "run.scr"},
         1,
         {"run.scr:6: the input ended while the command \"Sag\" was asking.", "nothing was saved"}},
        {"a script that ends in the dialog",
         "; only the dialog\nSag\ncableTension=1500\n",
         {"new.dxf", "--script", "run.scr"},
         1,
         {"run.scr:3:"}},
        {"a box SpanData shows typed into",
         "Sag\nOK\n0,2\n1.5,2.5\nx\n0,2\n1.5,2.5\nSpanData\n0,2\nweightPerFoot=2\nOK\n",
         {"new.dxf", "--script", "run.scr"},
         1,
         {"run.scr:10: \"weightPerFoot=2\" was not accepted (Message: Weight per Foot (lbs) is "
          "read-only: its value cannot be changed here.)",
          "nothing was saved"}},
        {"a line the dialog does not understand",
         "Sag\nweight=2\nOK\n",
         {"new.dxf", "--script", "run.scr"},
         1,
         {"run.scr:2: \"weight=2\" was not accepted (Message: There is no box weight.)"}},
        {"a script line that is too long",
         "Sag\n" + std::string(5000, 'x') + "\n",
         {"new.dxf", "--script", "run.scr"},
         1,
         {"run.scr:2: the line is longer than"}},
        {"a script that does not exist",
         "",
         {"new.dxf", "--script", "missing.scr"},
         1,
         {"missing.scr"}},
        {"a folder to save in that does not exist",
         "Sag\nCancel\n",
         {"nowhere/new.dxf", "--script", "run.scr"},
         1,
         {"nowhere/new.dxf", "does not exist"}},
        {"a module that does not exist",
         "Sag\nCancel\n",
         {"new.dxf", "--script", "run.scr", "--module", "no-module.so"},
         1,
         {"no-module.so"}},
        {"nowhere to save", "Sag\nCancel\n", {"--script", "run.scr"}, 2, {"DRAWING"}},
        {"an option not known", "", {"new.dxf", "--scrip", "run.scr"}, 2, {"--help"}},
        {"serve with a script",
         "Sag\nCancel\n",
         {"--script", "run.scr", "serve", "new.dxf"},
         2,
         {"serve runs the workbench; it takes no --script."}},
        {"serve on a port out of range",
         "",
         {"serve", "new.dxf", "--port", "70000"},
         2,
         {"--port"}},
        {"serve with nowhere to save", "", {"serve"}, 2, {"DRAWING"}},
        {"serve with its transcript on the drawing",
         "",
         {"serve", "new.dxf", "--transcript", "new.dxf"},
         2,
         {"--transcript names the same file as DRAWING"}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case, so what one case left behind cannot fail the next or be taken
        // for its script.
        std::filesystem::remove(folder_ / "new.dxf");
        std::filesystem::remove(folder_ / "new.svg");
        std::filesystem::remove(folder_ / "run.scr");
        // Without a script no run.scr exists, which suits the cases that name another file or are
        // refused for their arguments.
        if (!c.script.empty()) {
            write("run.scr", c.script);
        }
        std::vector<std::string> arguments = c.arguments;
        // Every case asks for a picture too, so the missing new.svg below shows that a failed run
        // writes none. The serve cases get the option as well and must still give their own
        // message.
        arguments.insert(arguments.end(), {"--svg", "new.svg"});
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.standardOutput << result.standardError;
        // Looked for as parts of standard error, so the text around them may change freely.
        for (const std::string& message : c.messages) {
            EXPECT_THAT(result.standardError, HasSubstr(message)) << result.standardOutput;
        }
        EXPECT_FALSE(exists("new.dxf"));
        EXPECT_FALSE(exists("new.svg"));
        // Nothing half-written is left either.
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            // The files runProgram uses for the standard streams are gone by now, so they need no
            // exception. A folder "nowhere" made by the program would be caught here as well.
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "run.scr") << "left behind: " << name;
        }
    }
}

// The message must name the file, and the damaged drawing must keep its bytes. A folder with a
// drawing's name has to fail in the same way, with status 1.
TEST_F(ProgramTest, ADrawingThatCannotBeReadIsNamedAndLeftAsItWas) {
    // The value of group 10, a coordinate of the LINE, is text where a number belongs.
    const std::string damaged = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n";
    write("damaged.dxf", damaged);
    write("run.scr", "Sag\nCancel\n");
    const ProgramRun result = run({"damaged.dxf", "--script", "run.scr"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.standardError, HasSubstr("damaged.dxf"));
    EXPECT_THAT(result.standardError, HasSubstr("line"));
    EXPECT_EQ(read("damaged.dxf"), damaged);

    std::filesystem::create_directories(folder_ / "folder.dxf");
    const ProgramRun folder = run({"folder.dxf", "--script", "run.scr"});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_THAT(folder.standardError, HasSubstr("folder.dxf"));
}

// Sagtable gets its answer here and Poleload does not. The failure must drop the whole run, the
// finished command's work included.
TEST_F(ProgramTest, AFailedScriptLeavesTheDrawingAsItWasSaved) {
    write("design.scr", kDesignScript);
    ASSERT_EQ(run({"line.dxf", "--script", "design.scr"}).exitCode, 0);
    const std::string saved = read("line.dxf");

    write("more.scr", "Sagtable\n0,2\nPoleload\n");
    const ProgramRun result = run({"line.dxf", "--script", "more.scr"});
    EXPECT_EQ(result.exitCode, 1);
    // Poleload is the third and last line, so the input ends while that command is asking.
    EXPECT_THAT(result.standardError, HasSubstr("more.scr:3:"));
    EXPECT_EQ(read("line.dxf"), saved);
}

// Four scripts make the same changes and differ in how they answer the question QUIT asks: No,
// Enter, Cancel, and no answer at all.
TEST_F(ProgramTest, QuitAsksWhetherToSaveChangesAndSaveSaves) {
    // Changes, then QUIT: No ends without saving; the run still ended as the script asked.
    write("no.scr", "Sag\nOK\n0,2\n1.5,2.5\nx\n0,2\n1.5,2.5\nQUIT\nNo\nSag\n");
    // The Sag after No must stay unread: were it run, the script would end inside its dialog and
    // the status would be 1.
    const ProgramRun no = run({"no.dxf", "--script", "no.scr"});
    EXPECT_EQ(no.exitCode, 0) << no.standardError;
    EXPECT_THAT(no.standardOutput,
                HasSubstr("Command: QUIT\nSave changes to no.dxf? [Yes/No/Cancel] <Yes>: No\n"
                          "The changes were not saved."));
    EXPECT_FALSE(exists("no.dxf"));

    // Enter takes the default, Yes.
    write("yes.scr", "Sag\nOK\n0,2\n1.5,2.5\nx\n0,2\n1.5,2.5\nquit\n\n");
    // The empty line at the script's end is the Enter. The command is in small letters here, which
    // must work as well.
    const ProgramRun yes = run({"yes.dxf", "--script", "yes.scr"});
    EXPECT_EQ(yes.exitCode, 0) << yes.standardError;
    EXPECT_THAT(yes.standardOutput, HasSubstr("Saved yes.dxf."));
    EXPECT_TRUE(exists("yes.dxf"));

    // Cancel goes back to the command line; SAVE saves there and then.
    write("cancel.scr", "Sag\nOK\n0,2\n1.5,2.5\nx\n0,2\n1.5,2.5\nQUIT\nC\nSAVE\nQUIT\n");
    // C stands for Cancel. After SAVE nothing is left to save, so the second QUIT must end without
    // asking; the script has no line to answer with, and a question would make the status 1.
    const ProgramRun cancel = run({"cancel.dxf", "--script", "cancel.scr"});
    EXPECT_EQ(cancel.exitCode, 0) << cancel.standardError;
    EXPECT_THAT(cancel.standardOutput,
                HasSubstr("<Yes>: C\nCommand: SAVE\nSaved cancel.dxf.\nCommand: QUIT"));

    // A script that ends at the question has not run to its end.
    write("open.scr", "Sag\nOK\n0,2\n1.5,2.5\nx\n0,2\n1.5,2.5\nQUIT\n");
    const ProgramRun open = run({"open.dxf", "--script", "open.scr"});
    EXPECT_EQ(open.exitCode, 1);
    EXPECT_THAT(open.standardError, HasSubstr("open.scr:8:"));
    EXPECT_FALSE(exists("open.dxf"));
}

// The script name "-" stands for standard input, which runProgram fills from the second argument.
// No DRAWING is given, so --output alone says where to save.
TEST_F(ProgramTest, AScriptCanComeFromStandardInput) {
    const ProgramRun result = run({"--output", "piped.dxf", "--script", "-"}, kDesignScript);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_THAT(result.standardOutput, HasSubstr("Saved piped.dxf."));
    EXPECT_TRUE(exists("piped.dxf"));
}

TEST_F(ProgramTest, HelpAndVersionSayWhatTheProgramIs) {
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Only the words a user must find are checked, not the layout of the help.
    for (const char* text :
         {"DRAWING", "--script", "--output", "--svg", "--module", "QUIT", "SAVE", "Exit status"}) {
        EXPECT_THAT(help.standardOutput, HasSubstr(text));
    }
    const ProgramRun version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The blank at the end calls for something after the name without fixing which version it is.
    EXPECT_THAT(version.standardOutput, HasSubstr("fennimar "));
}

// Standard input is an empty file here, not a terminal. The program must refuse with the status of
// a wrong command line and point to --script.
TEST_F(ProgramTest, WithoutAScriptTheProgramNeedsATerminal) {
    const ProgramRun result = run({"new.dxf"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.standardError, HasSubstr("--script"));
    EXPECT_FALSE(exists("new.dxf"));
}

}  // namespace
}  // namespace fennimar::testing
