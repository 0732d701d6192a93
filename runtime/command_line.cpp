/*
 * Runs the command prompt. runNext reads one line, deals with the end of the input, cancelling,
 * repetition and help, and gives the rest to runCommand, which finds the command and runs it as
 * one step of the drawing between beginCommand and endCommand or abandonCommand. After the
 * command, checkAfterCommand puts right what it left behind and notes it in result_. endRun sets
 * over_ with the final status; from then on runNext returns false, and run gives result_ back.
 */
#include "runtime/command_line.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>
#include <vector>

#include "drawing/drawing_database.h"
#include "editor/point_input.h"
#include "runtime/command_help.h"
#include "runtime/erase_command.h"
#include "runtime/host_context.h"
#include "runtime/undo_commands.h"

namespace fennimar {
namespace {

// The lambda takes an unsigned char because std::toupper is undefined for negative values, which a
// plain char above 127 can have.
std::string upperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string place(const std::string& origin, int lineNumber) {
    return origin + ":" + std::to_string(lineNumber);
}

// Closes the objects a command left open and names them by handle; empty when none were open.
std::string closeLeftOpen(DrawingDatabase& drawing) {
    // A copy of the list, so closing objects in the loop cannot disturb the iteration.
    const std::vector<AcDbObjectId> open = drawing.openObjects();
    std::string handles;
    for (const AcDbObjectId id : open) {
        handles += (handles.empty() ? "" : ", ") + drawing.handleOf(id).text();
        // The database gives open objects out only by opening them; these are open already.
        auto* const object = const_cast<AcDbObject*>(drawing.peek(id));  // NOLINT
        // An object may be open for read several times and each opening needs its own close, hence
        // the loop. A close that is refused ends it, which keeps it from running forever.
        while (object != nullptr && (object->isReadEnabled() || object->isWriteEnabled()) &&
               object->close() == Acad::eOk) {
        }
    }
    return handles;
}

}  // namespace

// Names that differ only in case are equivalent under this order: neither "undo" nor "UNDO" is
// less than the other.
bool CommandLine::NameLess::operator()(std::string_view a, std::string_view b) const {
    return upperCase(a) < upperCase(b);
}

// Both calls get the object from within its own constructor; the command tables exist by then,
// since members are constructed before the body runs.
CommandLine::CommandLine(HostContext& context) : context_(context) {
    addUndoCommands(*this);
    addEraseCommand(*this);
}

void CommandLine::addHostCommand(std::string name, HostCommand command, std::string summary,
                                 HostCommandDetails details) {
    // The alias is stored first because name and details are moved away below. Adding a name or an
    // alias a second time replaces the earlier one.
    if (!details.alias.empty()) {
        aliases_.insert_or_assign(details.alias, name);
    }
    hostCommands_.insert_or_assign(
        std::move(name),
        HostCommandEntry{std::move(command), std::move(summary), std::move(details)});
}

// A command's own name goes before an alias. foundName gets the name the command is registered
// under, not the one typed, and is left alone when nothing matches. The pointer leads into the
// table, so it holds only while that entry stays there.
const CommandLine::HostCommandEntry* CommandLine::findHostCommand(std::string_view name,
                                                                  std::string& foundName) const {
    auto found = hostCommands_.find(name);
    if (found == hostCommands_.end()) {
        if (const auto alias = aliases_.find(name); alias != aliases_.end()) {
            found = hostCommands_.find(alias->second);
        }
    }
    if (found == hostCommands_.end()) {
        return nullptr;
    }
    foundName = found->first;
    return &found->second;
}

void CommandLine::writeHelp(std::string_view name) {
    std::vector<HostCommandSummary> hostCommands;
    for (const auto& [commandName, command] : hostCommands_) {
        hostCommands.push_back(
            {commandName, command.summary, command.details.alias, command.details.topic});
    }
    // Kept in a local because HelpSources holds references to its vectors while the text is built.
    const DialogFramework::ModuleHelpFiles helpFiles = context_.dialogFramework().moduleHelpFiles();
    context_.transcript().write(commandHelp(
        name, {hostCommands, context_.commandStack(), helpFiles.files, helpFiles.problems}));
}

void CommandLine::endRun(RunStatus status, std::string message) {
    over_ = true;
    result_.status = status;
    result_.message = std::move(message);
}

bool CommandLine::runNext() {
    if (over_) {
        return false;
    }
    // A stop takes effect here, before another line is read, and counts as a completed run.
    if (stopped_) {
        endRun(RunStatus::completed, {});
        return false;
    }
    const ScopedHostContext current(context_);
    CommandInput& input = context_.input();
    Transcript& transcript = context_.transcript();
    // Drops input options set for an earlier request, so they do not apply to reading the command
    // name.
    input.clearInitGet();
    const std::optional<InputLine> line = input.readLine(kCommandPrompt);
    // No line means that the input is over. The failure text of the source, if it has one, decides
    // between inputFailed and completed.
    if (!line) {
        transcript.write(kCommandPrompt);
        const LineSource* const source = input.lineSource();
        const std::string failure = source == nullptr ? std::string() : source->failure();
        if (!failure.empty()) {
            transcript.write("\n" + failure);
            endRun(RunStatus::inputFailed, failure);
        } else {
            endRun(RunStatus::completed, {});
        }
        return false;
    }
    const std::string name(trimBlanks(line->text));
    // Cancelling leaves lastCommand_ as it is, so an empty line afterwards still repeats the
    // command before it.
    if (line->cancel || name == "^C") {
        transcript.promptAndAnswer(kCommandPrompt, "*Cancel*");
        return true;
    }
    transcript.promptAndAnswer(kCommandPrompt, name);
    const std::string& chosen = name.empty() ? lastCommand_ : name;
    if (chosen.empty()) {
        return true;
    }
    // Copied because chosen may be lastCommand_ itself, which is assigned below.
    const std::string command = chosen;
    // Tested before any lookup, so HELP and "?" reach the help even if a command has that name.
    // The line is remembered with its topic, and an empty line shows the same help again.
    if (const std::optional<std::string> topic = helpRequest(command)) {
        writeHelp(*topic);
        lastCommand_ = command;
        return true;
    }
    std::string ran;
    if (!runCommand(command, ran)) {
        transcript.write("\nUnknown command \"" + upperCase(command) + "\".  Press F1 for help.");
        return true;
    }
    // This is the name without its argument, so an empty line repeats the command with argument_
    // empty. An unknown command does not get this far and leaves the earlier one in place.
    lastCommand_ = ran;
    return !over_;
}

// Tries the whole line as a host command, then as a module command, and only then its first word,
// which must be a host command that takes an argument. For such a command "NAME 12" runs NAME with
// "12" in argument_. False means that nothing matched and nothing was run.
bool CommandLine::runCommand(const std::string& line, std::string& ran) {
    HostCommand hostCommand;
    AcRxFunctionPtr moduleCommand = nullptr;
    std::string name = line;
    std::string stepName;
    argument_.clear();
    const std::size_t blank = line.find_first_of(" \t");
    std::string hostName;
    if (const HostCommandEntry* found = findHostCommand(line, hostName)) {
        hostCommand = found->run;  // a copy: the command may change the table
        stepName = hostName;
    } else if (const RegisteredCommand* registered = context_.commandStack().lookup(line)) {
        moduleCommand = registered->function;
        stepName = registered->globalName;
    } else if (const HostCommandEntry* withArgument =
                   blank == std::string::npos
                       ? nullptr
                       : findHostCommand(std::string_view(line).substr(0, blank), hostName);
               withArgument != nullptr && withArgument->details.takesArgument) {
        hostCommand = withArgument->run;
        stepName = hostName;
        name = line.substr(0, blank);
        argument_ = trimBlanks(std::string_view(line).substr(blank));
    } else {
        return false;
    }
    // The name as typed, also used in the messages, whereas stepName is the registered one: if U
    // is an alias of UNDO, typing U gives "U" here and "UNDO" for the step.
    ran = name;

    CommandInput& input = context_.input();
    input.clearEndedInsideRequest();
    // The mark for what the command itself pushes: with 2 before and 5 after, checkAfterCommand
    // reports and pops 3.
    const std::size_t resourceDepth = context_.documentManager().resourceDepth();
    DrawingDatabase& drawing = context_.drawing();
    drawing.beginCommand(stepName);
    bool failed = false;
    // Exceptions stop here, so a command that fails does not take the prompt loop down with it.
    try {
        if (hostCommand) {
            hostCommand(*this);
        } else {
            moduleCommand();
        }
    } catch (const std::exception& error) {
        failed = true;
        context_.transcript().write("\nError: the command \"" + name +
                                    "\" failed: " + error.what());
    } catch (...) {
        failed = true;
        context_.transcript().write("\nError: the command \"" + name + "\" failed.");
    }
    // Done for failed commands too, and while the step begun above is still in progress.
    checkAfterCommand(name, resourceDepth);
    if (!failed) {
        drawing.endCommand();
    } else if (drawing.abandonCommand()) {
        context_.transcript().write("\nWhat it had changed in the drawing is taken back.");
    }
    argument_.clear();
    // True says that a command was found and started, not that it succeeded; a failed one can be
    // repeated with an empty line as well.
    return true;
}

void CommandLine::checkAfterCommand(const std::string& name, std::size_t resourceDepth) {
    CommandInput& input = context_.input();
    Transcript& transcript = context_.transcript();
    input.clearInitGet();
    bool leftState = false;

    DocumentManager& documents = context_.documentManager();
    // Only a greater depth counts, which also keeps the unsigned difference below from wrapping.
    if (documents.resourceDepth() > resourceDepth) {
        transcript.write("\nError: the command \"" + name + "\" left " +
                         std::to_string(documents.resourceDepth() - resourceDepth) +
                         " resource handle(s) pushed; they are popped.");
        documents.restoreResourceDepth(resourceDepth);
        leftState = true;
    }
    if (const std::string handles = closeLeftOpen(context_.drawing()); !handles.empty()) {
        transcript.write("\nError: the command \"" + name + "\" left objects open (handles " +
                         handles + "); they are closed.");
        leftState = true;
    }
    // Counts commands, not findings: one that leaves both resources and open objects adds 1.
    if (leftState) {
        ++result_.commandsLeavingState;
    }

    // The input ran out while the command was asking for something, so no further line can be
    // expected and the run ends here, with the source's own failure taking precedence over the
    // general message.
    if (const std::optional<InputEnd>& end = input.endedInsideRequest()) {
        const LineSource* const source = input.lineSource();
        const std::string failure = source == nullptr ? std::string() : source->failure();
        if (!failure.empty()) {
            transcript.write("\n" + failure);
            endRun(RunStatus::inputFailed, failure);
        } else {
            // Reads like "plan.scr:12: the input ended while the command "NAME" was asking."
            std::string message = place(end->origin, end->lineNumber) +
                                  ": the input ended while the command \"" + name +
                                  "\" was asking.";
            transcript.write("\n" + message);
            endRun(RunStatus::endedInsideCommand, std::move(message));
        }
        // Cleared last, after the origin and line number in end have been used.
        input.clearEndedInsideRequest();
    }
}

RunResult CommandLine::run() {
    while (runNext()) {
    }
    return result_;
}

}  // namespace fennimar
