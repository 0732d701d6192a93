/*
 * Reads one input by repeating draw, key and effect: each turn redraws the prompt with the text so
 * far, waits for a key, and offers it first to the screen for scrolling, then to the F1 check, and
 * last to applyEditKey. That function turns the key into an edit or an outcome, and the outcome
 * decides whether the loop goes on or returns. An empty optional means that the input has ended,
 * which callers must tell apart from a cancelled prompt.
 */
#include "terminal/terminal_line_source.h"

#include <string>

#include "runtime/command_line.h"

namespace fennimar {

EditOutcome applyEditKey(LineEditor& editor, const Key& key) {
    switch (key.kind) {
        case KeyKind::Character:
            editor.insert(key.character);
            break;
        case KeyKind::Enter:
            return EditOutcome::Accepted;
        case KeyKind::Escape:
        case KeyKind::Interrupt:
            return EditOutcome::Cancelled;
        case KeyKind::EndOfInput:
            // The same key ends the input only when there is no text to lose; otherwise it deletes
            // at the cursor.
            if (editor.text().empty()) {
                return EditOutcome::Ended;
            }
            editor.deleteForward();
            break;
        case KeyKind::Closed:
            return EditOutcome::Ended;
        case KeyKind::ClearLine:
            // The loop deletes backward from the cursor, so it must start at the end or text to
            // the right would stay.
            editor.moveEnd();
            while (editor.cursor() > 0) {
                editor.deleteBackward();
            }
            break;
        case KeyKind::Left:
            editor.moveLeft();
            break;
        case KeyKind::Right:
            editor.moveRight();
            break;
        case KeyKind::Home:
            editor.moveHome();
            break;
        case KeyKind::End:
            editor.moveEnd();
            break;
        case KeyKind::Backspace:
            editor.deleteBackward();
            break;
        case KeyKind::Delete:
            editor.deleteForward();
            break;
        case KeyKind::Up:
            editor.historyPrevious();
            break;
        case KeyKind::Down:
            editor.historyNext();
            break;
        case KeyKind::PageUp:
        case KeyKind::PageDown:
        case KeyKind::ScrollUp:
        case KeyKind::ScrollDown:
        case KeyKind::Tab:
        case KeyKind::BackTab:
        case KeyKind::Help:
        case KeyKind::ContextHelp:
        case KeyKind::Redraw:
        case KeyKind::Resize:
        case KeyKind::Other:
            break;
    }
    return EditOutcome::Editing;
}

namespace {

// Keys that leave the history where it is scrolled to.
bool keepsTheHistoryScrolled(KeyKind kind) {
    return kind == KeyKind::Resize || kind == KeyKind::Redraw || kind == KeyKind::Other;
}

}  // namespace

std::optional<InputLine> TerminalLineSource::readLine(std::string_view prompt) {
    editor_.start();
    while (true) {
        screen_.drawCommandLine(prompt, editor_);
        screen_.update();
        const Key key = screen_.readKey();
        // Scroll keys never reach the editor; the next turn redraws the history at its new offset.
        if (screen_.scrollByKey(key)) {
            continue;
        }
        if (!keepsTheHistoryScrolled(key.kind)) {
            screen_.scrollToNewest();
        }
        // At other prompts F1 goes on to applyEditKey, which leaves the text alone. The typed text
        // is copied before the editor starts afresh: "LINE" gives "HELP LINE".
        if (key.kind == KeyKind::Help && prompt == kCommandPrompt) {
            // F1 at "Command:" asks for help: on the command typed, if any.
            const std::string typed = editor_.text();
            editor_.start();
            return InputLine{typed.empty() ? "HELP" : "HELP " + typed, false, "terminal", 0,
                             std::nullopt};
        }
        switch (applyEditKey(editor_, key)) {
            case EditOutcome::Editing:
                break;
            case EditOutcome::Accepted:
                return InputLine{editor_.accept(), false, "terminal", 0, std::nullopt};
            case EditOutcome::Cancelled:
                editor_.start();
                // The true flag tells a cancelled prompt from an empty line given with Enter,
                // which carries false.
                return InputLine{"", true, "terminal", 0, std::nullopt};
            case EditOutcome::Ended:
                return std::nullopt;
        }
    }
}

}  // namespace fennimar
