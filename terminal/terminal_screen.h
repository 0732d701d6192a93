#pragma once
// The terminal while the program runs interactively: a title row, the command line's history
// scrolling above the prompt row at the bottom, and the keys the user presses. The history can be
// scrolled back (Page Up, Page Down, the mouse wheel where the terminal reports it); while a
// command runs, the status line of its progress lines is redrawn in place now and then. Curses
// drives one terminal per program: make one screen at a time. It gives the terminal back as it
// found it.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "editor/progress_runs.h"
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
    ScrollUp,  // the mouse wheel
    ScrollDown,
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
    // A change of the folded transcript. A change of a status line (a command is busy solving)
    // is drawn at once when the screen was last drawn a while ago.
    void follow(FoldChange change, const FoldedLine& line);

    // Page Up and Page Down scroll the history back and forward by a page, the mouse wheel by a
    // few rows, within what there is to see; false for any other key.
    bool scrollByKey(const Key& key);
    void scrollToNewest() { scrolledBack_ = 0; }
    void setTitle(std::string title) { title_ = std::move(title); }

    [[nodiscard]] int rows() const;
    [[nodiscard]] int columns() const;

    // Waits for the next key. Once `stopped` answers true (it is asked before each wait and
    // whenever a signal interrupts one), every read answers Closed, as when the terminal is gone.
    Key readKey();
    void setStopCheck(std::function<bool()> stopped) { stopped_ = std::move(stopped); }

    // Draws the title, the history and the prompt row. With an editor, its text follows the
    // prompt and the cursor stands in it; without, the prompt row is empty (a command is busy,
    // showing a dialog, say).
    void drawCommandLine(std::string_view prompt, const LineEditor& editor);
    void drawCommandLine();
    // Puts what was drawn on the terminal.
    void update();

  private:
    // Back (rows > 0) or forward.
    void scrollHistory(int rows);
    void drawTitleAndHistory(std::string_view prompt);
    // Curses draws on one screen at a time: this one, from here on.
    void makeCurrent() const;

    struct Curses;

    std::string title_;
    std::unique_ptr<Curses> curses_;
    TranscriptView transcript_;
    std::size_t scrolledBack_ = 0;  // history rows below the ones shown
    std::chrono::steady_clock::time_point lastUpdate_;
    std::function<bool()> stopped_;
};

}  // namespace fennimar
