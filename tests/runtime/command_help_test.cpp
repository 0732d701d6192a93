// The host's HELP command on the command line: the commands with a line each, the module's from
// its help file, and the help on one command or topic.

#include "runtime/command_help.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/vector_line_source.h"
#include "host/aced.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"

namespace fennimar {
namespace {

// Stands in as the body of the module's commands. The tests only list these commands or ask for
// help on them, so no line they feed in ever runs it.
void doNothing() {}

// A result of nullopt means the line is no request for help, while an empty text means help with
// no name. Blanks around the name are dropped and those inside it stay, so "? Maximum Tension"
// gives "Maximum Tension". The request word has to stand alone: "HELPER" and "?Sag" are both
// turned down.
TEST(HelpRequest, IsHelpOrAQuestionMarkWithOrWithoutAName) {
    EXPECT_EQ(helpRequest("HELP"), "");
    EXPECT_EQ(helpRequest(" help "), "");
    EXPECT_EQ(helpRequest("?"), "");
    EXPECT_EQ(helpRequest("Help  Sag "), "Sag");
    EXPECT_EQ(helpRequest("? Maximum Tension"), "Maximum Tension");
    EXPECT_EQ(helpRequest("HELPER"), std::nullopt);
    EXPECT_EQ(helpRequest("?Sag"), std::nullopt);
    EXPECT_EQ(helpRequest("Sag"), std::nullopt);
    EXPECT_EQ(helpRequest(""), std::nullopt);
}

// Sets up a host with one good help file, one broken one, two module commands and one host
// command. Each test feeds lines through run() and compares what the transcript then holds.
class HelpCommand : public testing::Test {
  public:
    HelpCommand() {
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder, which the destructor deletes.
        folder_ = std::filesystem::temp_directory_path() /
                  ("fennimar-help-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // The Hello topic has a first paragraph broken over two lines and then a second one. The
        // listing has to join the first and leave out the second, while HELP hello shows both.
        std::ofstream(folder_ / "widgets.hlp.txt")
            << "@contents Widget Help\nAll about widgets.\n\n"
               "@topic 7 Hello\nSays hello on the\ncommand line.\n\nNothing else.\n"
               "@topic 8 Widget Width\nThe width of a widget.\n";
        std::ofstream(folder_ / "broken.hlp.txt") << "no heading\n";
        // Ties the folder to a module handle. The help files are read through it, which is why
        // releasing the handle makes them disappear.
        module_ = host_.dialogFramework().createModuleHandle("widgets.so", folder_);
        // Hello has a topic of the same title and Ask has none, so both forms of a listing line
        // appear.
        host_.commandStack().addCommand("Widgets", "Hello", "Hello", ACRX_CMD_MODAL, doNothing);
        host_.commandStack().addCommand("Widgets", "Ask", "Ask", ACRX_CMD_MODAL, doNothing);
        commandLine_.addHostCommand(
            "SAVE", [](CommandLine& /*line*/) {}, "Saves the drawing.");
    }
    ~HelpCommand() override { std::filesystem::remove_all(folder_); }
    HelpCommand(const HelpCommand&) = delete;
    HelpCommand& operator=(const HelpCommand&) = delete;
    HelpCommand(HelpCommand&&) = delete;
    HelpCommand& operator=(HelpCommand&&) = delete;

  protected:
    // Returns the whole transcript so far, not just the part these lines added, so a test that
    // compares it in full calls this once.
    std::string run(std::vector<std::string> lines) {
        // The host is handed a plain pointer, so the fixture keeps the source alive while the
        // command line reads from it.
        source_ = std::make_unique<VectorLineSource>(std::move(lines), "help.scr");
        host_.setLineSource(source_.get());
        commandLine_.run();
        return host_.transcript().text();
    }

    std::filesystem::path folder_;
    HostContext host_;
    HINSTANCE module_ = nullptr;
    // Built from host_, so it has to be declared after it.
    CommandLine commandLine_{host_};
    std::unique_ptr<VectorLineSource> source_;
};

TEST_F(HelpCommand, ListsTheCommandsWithTheFirstParagraphOfTheirTopics) {
    const std::string listing =
        "\nCommands (type one at \"Command:\", in any case):"
        "\n  Hello      Says hello on the command line."
        "\n  Ask        (no help topic)"
        "\nCommands of the program itself:"
        "\n  HELP, ?    Lists the commands (so does F1 at an empty prompt); HELP NAME shows the "
        "help on one."
        "\n  ERASE, E   Erases the entities you pick (Enter ends the picking)."
        "\n  REDO       Makes again what the last UNDO took back."
        "\n  SAVE       Saves the drawing."
        "\n  UNDO, U    Takes back the last command; UNDO N takes back the last N."
        "\nHELP NAME shows the topic of a command (HELP Hello), or any help topic by its title."
        "\nHELP widgets lists the topics of the help file widgets."
        "\nIn a dialog, F1 shows the topic of the box you are in, and its HELP button the help's "
        "contents."
        "\nbroken.hlp.txt line 1: text before the first @contents or @topic";
    // Both spellings must give the same listing. The last "Command: " is the prompt that met the
    // end of the input.
    EXPECT_EQ(run({"HELP", "?"}),
              "\nCommand: HELP" + listing + "\nCommand: ?" + listing + "\nCommand: ");
}

// Goes through what a name can lead to: a command's topic, a topic no command has, a whole help
// file, a command without a topic, a host command's own line, and nothing at all. Case never
// matters, and a topic keeps its line breaks, indented by two blanks.
TEST_F(HelpCommand, ShowsTheHelpOnACommandATopicOrAHelpFile) {
    EXPECT_EQ(run({"help hello", "? widget WIDTH", "HELP widgets", "HELP ask", "help save",
                   "HELP nothing", "HELPER"}),
              "\nCommand: help hello"
              "\nHello (help file widgets)"
              "\n  Says hello on the"
              "\n  command line."
              "\n"
              "\n  Nothing else."
              "\nCommand: ? widget WIDTH"
              "\nWidget Width (help file widgets)"
              "\n  The width of a widget."
              "\nCommand: HELP widgets"
              "\nWidget Help (help file widgets)"
              "\n  All about widgets."
              "\n"
              "\n  Topics (HELP TITLE shows one):"
              "\n    Hello"
              "\n    Widget Width"
              "\nCommand: HELP ask"
              "\nAsk: the command has no help topic."
              "\nCommand: help save"
              "\nSAVE: Saves the drawing."
              "\nCommand: HELP nothing"
              "\nNo help on \"nothing\". HELP lists the commands."
              "\nCommand: HELPER"
              "\nUnknown command \"HELPER\".  Press F1 for help."
              "\nCommand: ");
}

// A module that is unloaded takes its help files with it.
TEST_F(HelpCommand, AnUnloadedModulesHelpFilesAreNotRead) {
    // Only the module handle goes. The command Hello stays registered, so the answer is that it
    // has no topic, not that the name is unknown.
    host_.dialogFramework().releaseModuleHandle(module_);
    const std::string transcript = run({"HELP hello"});
    EXPECT_NE(transcript.find("\nHello: the command has no help topic."), std::string::npos)
        << transcript;
}

}  // namespace
}  // namespace fennimar
