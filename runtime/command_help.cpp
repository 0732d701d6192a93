/*
 * Recognises a request for help and builds the answer as one string, leaving the printing to the
 * caller. helpRequest splits the line into HELP or "?" and the name asked on. commandHelp then
 * tries that name in a fixed order and answers with the first match: no name for the listing, HELP
 * itself, host commands, module commands, topic titles, and last the names of help files. Topics
 * of module commands and topics asked for directly are both found by title through findTopic.
 */
#include "runtime/command_help.h"

#include <algorithm>

#include "editor/point_input.h"

namespace fennimar {
namespace {

constexpr std::string_view kHelpSummary =
    "Lists the commands (so does F1 at an empty prompt); HELP NAME shows the help on one.";

// Both pointers are set or both are null, so testing topic is enough. They point into the vector
// that was searched and hold only while it stays unchanged.
struct TopicFound {
    const NamedHelpFile* file = nullptr;
    const HelpTopic* topic = nullptr;
};

// Files are searched in their order in the vector, so when two of them have a topic of the same
// title the earlier file wins.
TopicFound findTopic(const std::vector<NamedHelpFile>& files, std::string_view title) {
    for (const NamedHelpFile& file : files) {
        for (const HelpTopic& topic : file.file.topics) {
            if (sameNameIgnoringCase(topic.title, title)) {
                return {&file, &topic};
            }
        }
    }
    return {};
}

// A command's topic is titled with its global or its local name.
TopicFound commandTopic(const std::vector<NamedHelpFile>& files, const RegisteredCommand& command) {
    // The global name is tried in all the files before the local name is tried in any, so a topic
    // under the global name wins even from a later file.
    const TopicFound global = findTopic(files, command.globalName);
    return global.topic != nullptr ? global : findTopic(files, command.localName);
}

// The first paragraph of a topic, on one line.
std::string firstParagraph(std::string_view text) {
    // Without a blank line find gives npos and substr takes the whole text. "Draws
    // a\nspan.\n\nMore" gives "Draws a span."
    const std::size_t end = text.find("\n\n");
    std::string paragraph(text.substr(0, end));
    std::replace(paragraph.begin(), paragraph.end(), '\n', ' ');
    return paragraph;
}

std::string indented(std::string_view text) {
    std::string lines;
    std::size_t start = 0;
    // The bound is inclusive so that an empty last line is still written; end is capped at the
    // size, so start then passes it and the loop ends. "a\n\nb" becomes "\n  a\n\n  b": a blank
    // line gets no indent.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        lines += line.empty() ? "\n" : "\n  " + std::string(line);
        start = end + 1;
    }
    return lines;
}

std::string entry(std::string_view name, std::size_t width, std::string_view summary) {
    std::string line = "\n  " + std::string(name);
    // The width must not be smaller than the name's length, because the subtraction is unsigned.
    // With a width of 10, "UNDO" is followed by 6 blanks; a name as long as the width still gets
    // one.
    line.append(std::max<std::size_t>(width - name.size(), 1), ' ');
    return line + std::string(summary);
}

// A host command as the listing names it: "UNDO, U".
std::string listedName(const HostCommandSummary& command) {
    return command.alias.empty() ? command.name : command.name + ", " + command.alias;
}

std::string listing(const HelpSources& sources) {
    // Starts from the entry for HELP, 7 characters, which is listed whatever commands are loaded.
    // If no name is longer, the 3 added below make a column of 10.
    std::size_t width = std::string_view("HELP, ?").size();
    for (const CommandGroup& group : sources.commands.groups()) {
        for (const RegisteredCommand& command : group.commands) {
            width = std::max(width, command.globalName.size());
        }
    }
    for (const HostCommandSummary& command : sources.hostCommands) {
        width = std::max(width, listedName(command).size());
    }
    width += 3;

    std::string text;
    std::string example;  // a command that has a topic
    for (const CommandGroup& group : sources.commands.groups()) {
        for (const RegisteredCommand& command : group.commands) {
            // An empty text doubles as the sign that no module command has been listed yet, so the
            // heading is left out when there is none.
            if (text.empty()) {
                text = "\nCommands (type one at \"Command:\", in any case):";
            }
            const TopicFound topic = commandTopic(sources.helpFiles, command);
            // The first command with a topic serves as the example in the closing hint, so the
            // HELP line it suggests has something to show. Without one the hint reads on without
            // an example.
            if (topic.topic != nullptr && example.empty()) {
                example = " (HELP " + command.globalName + ")";
            }
            text += entry(
                command.globalName, width,
                topic.topic != nullptr ? firstParagraph(topic.topic->text) : "(no help topic)");
        }
    }
    text += "\nCommands of the program itself:";
    text += entry("HELP, ?", width, kHelpSummary);
    for (const HostCommandSummary& command : sources.hostCommands) {
        text += entry(listedName(command), width, command.summary);
    }
    text +=
        "\nHELP NAME shows the topic of a command" + example + ", or any help topic by its title.";
    for (const NamedHelpFile& file : sources.helpFiles) {
        text += "\nHELP " + file.name + " lists the topics of the help file " + file.name + ".";
    }
    text +=
        "\nIn a dialog, F1 shows the topic of the box you are in, and its HELP button the "
        "help's contents.";
    for (const std::string& problem : sources.helpFileProblems) {
        text += "\n" + problem;
    }
    return text;
}

// Both pointers of found must be set; the callers test topic first.
std::string topicText(const TopicFound& found) {
    return "\n" + found.topic->title + " (help file " + found.file->name + ")" +
           indented(found.topic->text);
}

std::string helpFileContents(const NamedHelpFile& file) {
    // Views suffice because file outlives them. Sorting the views leaves the topics in their own
    // order; the comparison is by character code, so capitals come before small letters.
    std::vector<std::string_view> titles(file.file.topics.size());
    std::transform(file.file.topics.begin(), file.file.topics.end(), titles.begin(),
                   [](const HelpTopic& topic) { return std::string_view(topic.title); });
    std::sort(titles.begin(), titles.end());
    std::string text = "\n" + file.file.contents.title + " (help file " + file.name + ")" +
                       indented(file.file.contents.text) + "\n\n  Topics (HELP TITLE shows one):";
    for (const std::string_view title : titles) {
        text += "\n    " + std::string(title);
    }
    return text;
}

}  // namespace

// The whole first word has to match, so "HELPX" is no request, while "help  span" gives "span".
std::optional<std::string> helpRequest(std::string_view line) {
    line = trimBlanks(line);
    const std::size_t wordEnd = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, wordEnd);
    if (!sameNameIgnoringCase(word, "HELP") && word != "?") {
        return std::nullopt;
    }
    // HELP alone needs its own case: substr throws for a position of npos.
    return std::string(
        trimBlanks(wordEnd == std::string_view::npos ? std::string_view() : line.substr(wordEnd)));
}

std::string commandHelp(std::string_view name, const HelpSources& sources) {
    if (name.empty()) {
        return listing(sources);
    }
    // Meets "HELP HELP" and "HELP ?". Standing ahead of the searches, it answers even if a module
    // has a command or topic of that name.
    if (helpRequest(name)) {
        return "\nHELP, ?: " + std::string(kHelpSummary);
    }
    for (const HostCommandSummary& command : sources.hostCommands) {
        // An empty alias means that the command has none, so it is left out of the comparison.
        if (sameNameIgnoringCase(command.name, name) ||
            (!command.alias.empty() && sameNameIgnoringCase(command.alias, name))) {
            std::string text = "\n" + listedName(command) + ": " + command.summary;
            if (!command.topic.empty()) {
                text += "\n" + indented(command.topic);
            }
            return text;
        }
    }
    const std::vector<NamedHelpFile>& files = sources.helpFiles;
    // A registered command ends the search even when it has no topic; a help file of the same name
    // is then not looked at.
    if (const RegisteredCommand* command = sources.commands.lookup(name)) {
        const TopicFound topic = commandTopic(files, *command);
        if (topic.topic == nullptr) {
            return "\n" + command->globalName + ": the command has no help topic.";
        }
        return topicText(topic);
    }
    // Reached for names that are not commands. Topic titles go before file names, so a topic
    // titled like a help file hides that file's list of topics.
    if (const TopicFound topic = findTopic(files, name); topic.topic != nullptr) {
        return topicText(topic);
    }
    const auto file = std::find_if(files.begin(), files.end(), [name](const NamedHelpFile& f) {
        return sameNameIgnoringCase(f.name, name);
    });
    if (file != files.end()) {
        return helpFileContents(*file);
    }
    return "\nNo help on \"" + std::string(name) + "\". HELP lists the commands.";
}

}  // namespace fennimar
