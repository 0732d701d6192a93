#pragma once
// The command line: reads a command name at the prompt "\nCommand: " and runs it, until the
// input ends.
//   - HELP and "?", alone or followed by a name, are the host's help (runtime/command_help.h).
//   - A name is looked up among the host's own commands (addHostCommand, with their aliases) and
//     then in the command stack, without regard to case; an unknown one is answered
//     "\nUnknown command \"NAME\".  Press F1 for help.". A host command that takes an argument
//     reads the rest of its line after a blank ("UNDO 3") as argument().
//   - UNDO, REDO and ERASE are there from the start (runtime/undo_commands.h,
//     runtime/erase_command.h). Each command is one step of the drawing's history (what it
//     changed, which UNDO takes back); a command that changed nothing leaves no step, and one
//     that fails with an exception has its changes taken back at once.
//   - Enter repeats the last command (a host command without its argument: UNDO after "UNDO
//     3"); a cancel shows "*Cancel*".
//   - After each command: a pending acedInitGet is dropped; resource handles it pushed and did
//     not pop are popped, and objects of the drawing it left open are closed, each with an error
//     line naming them; when the input ended while the command was asking, the run stops there.
//   - An exception out of a command is reported as an error line and the run goes on.
//
// The program runs a script so:
//     fennimar::HostContext host;
//     fennimar::ModuleLoader modules(host);
//     modules.load("fennimar_module.so");   // a Result: check it, and its error()
//     std::string error;
//     auto script = fennimar::ScriptLineSource::open("design.scr", error);
//     host.setLineSource(script.get());
//     fennimar::CommandLine commandLine(host);
//     commandLine.addHostCommand("QUIT", [](fennimar::CommandLine& line) { line.stop(); });
//     const fennimar::RunResult result = commandLine.run();

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace fennimar {

class HostContext;

inline constexpr std::string_view kCommandPrompt = "\nCommand: ";

enum class RunStatus {
    completed,           // the input ended at the command prompt, or a command stopped the run
    endedInsideCommand,  // the input ended while a command was asking
    inputFailed,         // the input could not be read on (a script line refused, say)
};

struct RunResult {
    RunStatus status = RunStatus::completed;
    // For endedInsideCommand and inputFailed: "ORIGIN:LINE: what happened".
    std::string message;
    // The number of commands that left objects open or resource handles pushed (each reported
    // on the transcript).
    int commandsLeavingState = 0;
};

// What HELP says of a host command besides its line, and how it is typed.
struct HostCommandDetails {
    std::string alias;           // a shorter name ("U" for UNDO), or none
    std::string topic;           // the help that HELP NAME shows after the line
    bool takesArgument = false;  // reads the rest of its line as argument()
};

class CommandLine {
  public:
    using HostCommand = std::function<void(CommandLine&)>;

    explicit CommandLine(HostContext& context);

    // A command of the host itself, with its line for HELP; found before the modules'
    // commands. Replaces one of the same name (any case).
    void addHostCommand(std::string name, HostCommand command, std::string summary = {},
                        HostCommandDetails details = {});
    // The rest of the line of the host command now running ("3" for "UNDO 3"), blanks at either
    // end removed; empty when there is none.
    [[nodiscard]] const std::string& argument() const { return argument_; }
    // Ends the run once the current command returns (the QUIT command).
    void stop() { stopped_ = true; }

    // Reads and runs one command. False when the run is over (see result()).
    bool runNext();
    // Runs commands until the input ends or a command stops the run.
    RunResult run();
    [[nodiscard]] const RunResult& result() const { return result_; }
    [[nodiscard]] HostContext& context() const { return context_; }

  private:
    struct NameLess {
        bool operator()(std::string_view a, std::string_view b) const;
        using is_transparent = void;
    };
    struct HostCommandEntry {
        HostCommand run;
        std::string summary;
        HostCommandDetails details;
    };
    [[nodiscard]] const HostCommandEntry* findHostCommand(std::string_view name,
                                                          std::string& foundName) const;
    // Runs the command of that line; false when there is none. `ran` is what Enter repeats: the
    // command without its argument.
    bool runCommand(const std::string& line, std::string& ran);
    void writeHelp(std::string_view name);
    void checkAfterCommand(const std::string& name, std::size_t resourceDepth);
    void endRun(RunStatus status, std::string message);

    HostContext& context_;
    std::map<std::string, HostCommandEntry, NameLess> hostCommands_;
    std::map<std::string, std::string, NameLess> aliases_;  // alias -> name
    std::string argument_;
    std::string lastCommand_;
    bool stopped_ = false;
    bool over_ = false;
    RunResult result_;
};

}  // namespace fennimar
