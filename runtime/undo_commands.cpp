/*
 * Puts UNDO and REDO on the command line as a thin layer over the history the working drawing
 * keeps. Each handler reaches the drawing through the command line's context, has it move its
 * steps and gets back how many moved. It then reads the names of those steps from the opposite
 * side of the history and writes a line for each to the transcript. UNDO's argument is checked
 * first, so a bad count is refused before the drawing is touched.
 */
#include "runtime/undo_commands.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "drawing/drawing_database.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"

namespace fennimar {
namespace {

constexpr const char* kUndoSummary = "Takes back the last command; UNDO N takes back the last N.";
constexpr const char* kRedoSummary = "Makes again what the last UNDO took back.";
constexpr const char* kRedoTopic =
    "REDO makes again what the last UNDO took back, all of it after an UNDO N, without asking;\n"
    "REDO again makes again what the UNDO before it took back. A command that changes the\n"
    "drawing after an UNDO ends what REDO can make again.";

// Built at run time because the limit comes from DrawingDatabase, so the help text follows that
// constant when it changes.
std::string undoTopic() {
    return "UNDO takes back the last command that changed the drawing: every entity it drew,\n"
           "changed or erased and every record it stored, so that the drawing is again as it was\n"
           "before the command, down to its handles. It asks nothing. UNDO N (on the same line)\n"
           "takes back the last N commands. A command that changed nothing (HELP, SAVE, a\n"
           "cancelled one) is not counted, and saving does not end the history.\n"
           "\n"
           "The history begins when the drawing is opened and keeps the last " +
           std::to_string(DrawingDatabase::kDefaultHistoryLimit) +
           " commands; the oldest\n"
           "goes first. UNDO is also how to take back a second sag table or a second set of pole\n"
           "loads drawn by mistake.";
}

// The count of "UNDO N": a whole number from 1 (a count beyond what any drawing holds means
// every step); nothing for any other text.
std::optional<std::size_t> undoCount(const std::string& argument) {
    if (argument.empty()) {
        return 1;
    }
    std::size_t count = 0;
    const char* const end = argument.data() + argument.size();
    // from_chars skips no blanks and stops at the first character that is not a digit, so "3x"
    // leaves stop short of end and is refused. A number too large still has all its digits
    // consumed: stop equals end, and the error alone tells that case apart.
    const auto [stop, error] = std::from_chars(argument.data(), end, count);
    if (stop != end || argument.front() == '-' || argument.front() == '+' ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        return std::numeric_limits<std::size_t>::max();
    }
    return count == 0 ? std::nullopt : std::optional(count);
}

void undo(CommandLine& line) {
    HostContext& host = line.context();
    const std::optional<std::size_t> count = undoCount(line.argument());
    if (!count) {
        host.transcript().write(
            "\nUNDO takes the number of commands to take back, a whole number from 1, not \"" +
            line.argument() + "\".");
        return;
    }
    DrawingDatabase& drawing = host.drawing();
    const std::size_t undone = drawing.undo(*count);
    if (undone == 0) {
        host.transcript().write("\nNothing to undo.");
        return;
    }
    // Latest first, as they were taken back.
    for (std::size_t step = undone; step > 0; --step) {
        // The undone steps now lie on the redo side, where index 0 is the one taken back last.
        // With two steps in the history, UNDO 3 writes redoName(1), then redoName(0), then the
        // closing line below.
        host.transcript().write("\nUndone: " + std::string(drawing.redoName(step - 1)));
    }
    if (undone < *count) {
        host.transcript().write("\nNothing more to undo.");
    }
}

void redo(CommandLine& line) {
    HostContext& host = line.context();
    DrawingDatabase& drawing = host.drawing();
    const std::size_t redone = drawing.redo();
    if (redone == 0) {
        host.transcript().write("\nNothing to redo.");
        return;
    }
    for (std::size_t step = redone; step > 0; --step) {
        // Here index 0 is the step made again last, so counting down lists the commands in the
        // order they were redone.
        host.transcript().write("\nRedone: " + std::string(drawing.undoName(step - 1)));
    }
}

}  // namespace

void addUndoCommands(CommandLine& commandLine) {
    commandLine.addHostCommand("UNDO", undo, kUndoSummary, {"U", undoTopic(), true});
    commandLine.addHostCommand("REDO", redo, kRedoSummary, {"", kRedoTopic, false});
}

}  // namespace fennimar
