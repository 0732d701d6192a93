#pragma once
// The host's HELP command (also "?"; F1 at "Command:" on the terminal):
//   HELP        every command with a line on what it does, the modules' (the first paragraph of
//               the help topic titled with the command's name, in the module's help files) and
//               the host's own, then how to reach the help topics;
//   HELP NAME   the help on one thing: a command, a topic of a help file by its title, or a help
//               file by its name (its contents and the titles of its topics).
// Every face of the host runs it through the command line, and its text goes to the transcript.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/help_file.h"
#include "runtime/command_stack.h"

namespace fennimar {

// A command of the host itself, with its line for HELP.
struct HostCommandSummary {
    std::string name;
    std::string summary;
    std::string alias;  // a shorter name, or none
    std::string topic;  // more help after the line, or none
};

// What the help is asked for: the commands, the help files of the loaded modules, and the files
// that could not be read (each named with what is wrong).
struct HelpSources {
    const std::vector<HostCommandSummary>& hostCommands;
    const CommandStack& commands;
    const std::vector<NamedHelpFile>& helpFiles;
    const std::vector<std::string>& helpFileProblems;
};

// For a line typed at "Command:": the thing the help is asked on ("" for HELP alone), or
// nothing when the line is not HELP or "?" (any case) with or without a name after it.
[[nodiscard]] std::optional<std::string> helpRequest(std::string_view line);

// What HELP writes on the command line, each line starting with a line break.
[[nodiscard]] std::string commandHelp(std::string_view name, const HelpSources& sources);

}  // namespace fennimar
