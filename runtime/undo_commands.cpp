#include "runtime/undo_commands.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"

namespace fennimar {
namespace {

constexpr const char* kUndoSummary = "Takes back the last command; UNDO N takes back the last N.";
std::string undoTopic() {
    return "UNDO takes back the last command that changed the drawing: every entity it drew, "
           "changed\n"
           "or erased and every record it stored, so that the drawing is again as it was before "
           "the\n"
           "command, down to its handles. It asks nothing. UNDO N (on the same line) takes back "
           "the\n"
           "last N commands. A command that changed nothing (HELP, SAVE, a cancelled one) is not\n"
           "counted, and saving does not end the history.\n"
           "\n"
           "The history begins when the drawing is opened and keeps the last " +
           std::to_string(DrawingDatabase::kDefaultHistoryLimit) +
           " commands; the\n"
           "oldest goes first. UNDO is also how to take back a second sag table or a second set "
           "of\n"
           "pole loads drawn by mistake.";
}
constexpr const char* kRedoSummary = "Makes again what the last UNDO took back.";
constexpr const char* kRedoTopic =
    "REDO makes again what the last UNDO took back, all of it after an UNDO N, without asking;\n"
    "REDO again makes again what the UNDO before it took back. A command that changes the\n"
    "drawing after an UNDO ends what REDO can make again.";

// How many steps each UNDO took back, the last at the end: what each REDO makes again.
struct UndoneGroups {
    std::vector<std::size_t> counts;

    // The groups match the steps to redo unless the history changed since (a command that
    // changed the drawing drops the steps to redo).
    void follow(const DrawingDatabase& drawing) {
        if (std::accumulate(counts.begin(), counts.end(), std::size_t{0}) != drawing.redoSteps()) {
            counts.clear();
        }
    }
};

// The count of "UNDO N": a whole number from 1 (a count beyond what any drawing holds means
// every step); nothing for any other text.
std::optional<std::size_t> undoCount(const std::string& argument) {
    if (argument.empty()) {
        return 1;
    }
    std::size_t count = 0;
    const char* const end = argument.data() + argument.size();
    const auto [stop, error] = std::from_chars(argument.data(), end, count);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range) ||
        argument.front() == '-' || argument.front() == '+') {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        return std::numeric_limits<std::size_t>::max();
    }
    return count == 0 ? std::nullopt : std::optional(count);
}

void undo(CommandLine& line, UndoneGroups& groups) {
    HostContext& host = line.context();
    const std::optional<std::size_t> count = undoCount(line.argument());
    if (!count) {
        host.transcript().write(
            "\nUNDO takes the number of commands to take back, a whole number "
            "from 1, not \"" +
            line.argument() + "\".");
        return;
    }
    DrawingDatabase& drawing = host.drawing();
    groups.follow(drawing);
    std::size_t undone = 0;
    while (undone < *count) {
        const std::string name(drawing.undoName());
        if (!drawing.undo()) {
            break;
        }
        host.transcript().write("\nUndone: " + name);
        ++undone;
    }
    if (undone == 0) {
        host.transcript().write("\nNothing to undo.");
        return;
    }
    if (undone < *count) {
        host.transcript().write("\nNothing more to undo.");
    }
    groups.counts.push_back(undone);
}

void redo(CommandLine& line, UndoneGroups& groups) {
    HostContext& host = line.context();
    DrawingDatabase& drawing = host.drawing();
    groups.follow(drawing);
    std::size_t count = 1;
    if (!groups.counts.empty()) {
        count = groups.counts.back();
        groups.counts.pop_back();
    }
    std::size_t redone = 0;
    while (redone < count) {
        const std::string name(drawing.redoName());
        if (!drawing.redo()) {
            break;
        }
        host.transcript().write("\nRedone: " + name);
        ++redone;
    }
    if (redone == 0) {
        host.transcript().write("\nNothing to redo.");
    }
}

}  // namespace

void addUndoCommands(CommandLine& commandLine) {
    const auto groups = std::make_shared<UndoneGroups>();
    commandLine.addHostCommand("UNDO", [groups](CommandLine& line) { undo(line, *groups); },
                               kUndoSummary, {"U", undoTopic(), true});
    commandLine.addHostCommand("REDO", [groups](CommandLine& line) { redo(line, *groups); },
                               kRedoSummary, {"", kRedoTopic, false});
}

}  // namespace fennimar
