/*
 * Keeps track of whether the drawing differs from its saved state and carries out SAVE and QUIT.
 * Session compares the drawing's present revision with the one its ChangeTracker holds, and a
 * successful save moves that mark. quit() records in ending_ why the run ends and returns true; a
 * false return leaves ending_ as it was and the command line running.
 */
#include "program/drawing_session.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "drawing/drawing_database.h"
#include "dxf/drawing_file.h"
#include "editor/input_request.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"

namespace fennimar {
namespace {

// Drops whitespace anywhere in the text, not just at its ends, and raises the rest to capitals: "
// yes " gives "YES".
std::string upperTrimmed(std::string_view text) {
    std::string result;
    for (const char c : text) {
        // The cast matters because isspace and toupper are undefined for a negative char, which a
        // byte above 127 can be.
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return result;
}

}  // namespace

// The drawing counts as unchanged from this moment, so what is done to it before the tracker is
// made does not show as a change.
ChangeTracker::ChangeTracker(const DrawingDatabase& drawing) : saved_(drawing.revision()) {}

bool ChangeTracker::changed(const DrawingDatabase& drawing) const {
    return drawing.revision() != saved_;
}

void ChangeTracker::markSaved(const DrawingDatabase& drawing) {
    saved_ = drawing.revision();
}

Session::Session(HostContext& host, std::filesystem::path target)
    : host_(host), target_(std::move(target)), tracker_(host.drawing()) {}

bool Session::changed() const {
    return tracker_.changed(host_.drawing());
}

bool Session::save() {
    // On failure the mark stays where it was, so the drawing still counts as changed and QUIT asks
    // again.
    if (const Result<void> saved = saveDrawing(host_.drawing(), target_); !saved) {
        host_.transcript().write("\n" + saved.error());
        return false;
    }
    tracker_.markSaved(host_.drawing());
    saved_ = true;
    host_.transcript().write("\nSaved " + target_.string() + ".");
    return true;
}

bool Session::quit() {
    if (!changed()) {
        ending_ = Ending::quitUnchanged;
        return true;
    }
    const std::string prompt = "\nSave changes to " + target_.string() + "? [Yes/No/Cancel] <Yes>:";
    while (true) {
        // The answers as keywords, for a face that offers them to click.
        const std::optional<InputLine> line = host_.input().readRequestLine(
            prompt, InputRequest{RequestKind::text, std::nullopt, {"Yes", "No", "Cancel"}});
        // No line means the input has ended. Nobody is left to answer, so the run ends without
        // saving, and inputGone sets this apart from a chosen No.
        if (!line) {
            host_.transcript().write(prompt);
            ending_ = Ending::inputGone;
            return true;
        }
        if (line->cancel) {
            host_.transcript().promptAndAnswer(prompt, "*Cancel*");
            return false;
        }
        host_.transcript().promptAndAnswer(prompt, line->text);
        const std::string answer = upperTrimmed(line->text);
        if (answer.empty() || answer == "Y" || answer == "YES") {
            // When saving fails the program goes on running, so the user does not lose the changes
            // by having answered Yes.
            if (save()) {
                ending_ = Ending::quitSaved;
                return true;
            }
            return false;
        }
        if (answer == "N" || answer == "NO") {
            host_.transcript().write("\nThe changes were not saved.");
            ending_ = Ending::quitDiscarded;
            return true;
        }
        if (answer == "C" || answer == "CANCEL") {
            return false;
        }
        host_.transcript().write("\nInvalid option keyword.");
    }
}

void Session::addHostCommands(CommandLine& commandLine) {
    // Both handlers capture this, so the Session must live as long as the command line can call
    // them.
    commandLine.addHostCommand(
        "SAVE", [this](CommandLine& /*line*/) { save(); }, "Saves the drawing.");
    commandLine.addHostCommand(
        "QUIT",
        [this](CommandLine& line) {
            if (quit()) {
                line.stop();
            }
        },
        "Ends the program; with unsaved changes it asks first whether to save them.");
}

}  // namespace fennimar
