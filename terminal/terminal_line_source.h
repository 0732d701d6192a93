#pragma once
// The command line on a terminal: the prompt at the bottom of the screen, line editing (Left,
// Right, Home, End, Backspace, Delete), the history of earlier inputs (Up, Down), Enter to give
// the line (an empty one too), Esc or Ctrl-C to cancel the prompt, Ctrl-D on an empty line to end
// the input. Page Up, Page Down and the mouse wheel scroll the command line's history; any key
// that edits brings it back to the newest line. F1 at "Command:" gives the line "HELP" (with the
// command name typed so far, "HELP NAME"). Typed lines take the same forms as the lines of a
// script.

#include "editor/line_source.h"
#include "terminal/line_editor.h"
#include "terminal/terminal_screen.h"

namespace fennimar {

class TerminalLineSource : public LineSource {
  public:
    explicit TerminalLineSource(TerminalScreen& screen) : screen_(screen) {}

    std::optional<InputLine> readLine(std::string_view prompt) override;

  private:
    TerminalScreen& screen_;
    LineEditor editor_;
};

// What a key does to a line being edited (keys that edit nothing, such as Resize, leave it
// Editing).
enum class EditOutcome { Editing, Accepted, Cancelled, Ended };
EditOutcome applyEditKey(LineEditor& editor, const Key& key);

}  // namespace fennimar
