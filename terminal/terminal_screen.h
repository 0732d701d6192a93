#pragma once
// The terminal while the program runs interactively: a title row, the command line's history
// scrolling above the prompt row at the bottom, and the keys the user presses. Curses drives one
// terminal per program: make one screen at a time. It gives the terminal back as it found it.

#include <memory>
#include <string>
#include <string_view>

#include "terminal/transcript_view.h"

namespace fennimar {

class LineEditor;

enum class KeyKind {
    Character,  // a printable ASCII character
    Enter,
    Escape,
    Interrupt,   // Ctrl-C
    EndOfInput,  // Ctrl-D
    Redraw,      // Ctrl-L
    ClearLine,   // Ctrl-U
    Left,
    Right,
    Home,  // also Ctrl-A
    End,   // also Ctrl-E
    Backspace,
    Delete,
    Up,
    Down,
    PageUp,
    PageDown,
    Tab,
    BackTab,      // Shift-Tab
    Help,         // F1
    ContextHelp,  // Shift-F10, the context-menu key of a control
    Resize,
    Closed,  // the terminal has gone
    Other,
};

struct Key {
    KeyKind kind = KeyKind::Other;
    char character = 0;
};

class TerminalScreen {
  public:
    // Takes over the terminal. Fails (std::runtime_error) when standard input and output are not
    // a terminal that curses can drive.
    explicit TerminalScreen(std::string title);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;
    TerminalScreen(TerminalScreen&&) = delete;
    TerminalScreen& operator=(TerminalScreen&&) = delete;

    // Whether standard input and output are both a terminal.
    [[nodiscard]] static bool isInteractive();

    [[nodiscard]] TranscriptView& transcript() { return transcript_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    [[nodiscard]] int rows() const;
    [[nodiscard]] int columns() const;

    // Waits for the next key.
    Key readKey();

    // Draws the title, the history and the prompt row. With an editor, its text follows the
    // prompt and the cursor stands in it; without, the prompt row is empty (a command is busy,
    // showing a dialog, say).
    void drawCommandLine(std::string_view prompt, const LineEditor& editor);
    void drawCommandLine();
    // Puts what was drawn on the terminal.
    void update();

  private:
    void drawTitleAndHistory(std::string_view prompt);
    // Curses draws on one screen at a time: this one, from here on.
    void makeCurrent() const;

    struct Curses;

    std::string title_;
    std::unique_ptr<Curses> curses_;
    TranscriptView transcript_;
};

}  // namespace fennimar
