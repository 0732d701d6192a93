/*
 * Runs a full-screen curses display: a title row, the transcript's latest rows, and a prompt row
 * at the bottom. Keys come in through readKey, which turns curses codes and characters into Key
 * values; host output comes in through follow, which feeds the transcript view. The draw methods
 * only fill curses' window, and update puts it on the terminal, so a caller draws first and then
 * updates. How far the history is scrolled back is kept between draws and decides which rows
 * appear. Curses works on one current screen, so methods select their own before using it.
 */
#include "terminal/terminal_screen.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <curses.h>
#include <unistd.h>

#include "terminal/line_editor.h"

namespace fennimar {
namespace {

// How long curses waits after an Esc for the rest of a key's sequence, in milliseconds.
constexpr int kEscapeDelay = 25;
// How often a busy command's status line is drawn at most.
constexpr std::chrono::milliseconds kStatusRedraw{100};
// The history rows one step of the mouse wheel scrolls.
constexpr int kWheelRows = 3;
// The rows above and below the history: the title row and the prompt row.
constexpr int kRowsBesideHistory = 2;

std::string_view lastLineOf(std::string_view prompt) {
    const std::size_t lineEnd = prompt.rfind('\n');
    return lineEnd == std::string_view::npos ? prompt : prompt.substr(lineEnd + 1);
}

// For "\nFirst point: " this is empty, so a leading line break adds no row above the prompt; for
// "a\nb\nc" it is "a\nb".
std::string_view earlierLinesOf(std::string_view prompt) {
    const std::size_t lineEnd = prompt.rfind('\n');
    return lineEnd == std::string_view::npos ? std::string_view() : prompt.substr(0, lineEnd);
}

// The mouse reports only its wheel (mousemask in the constructor).
Key wheelKey() {
    MEVENT event{};
    // getmouse takes the event off curses' queue; if there is none to take, the key is reported as
    // one that does nothing.
    if (getmouse(&event) != OK) {
        return {KeyKind::Other};
    }
    if ((event.bstate & BUTTON4_PRESSED) != 0) {
        return {KeyKind::ScrollUp};
    }
    if ((event.bstate & BUTTON5_PRESSED) != 0) {
        return {KeyKind::ScrollDown};
    }
    return {KeyKind::Other};
}

Key keyOfCode(int code) {
    switch (code) {
        case KEY_LEFT:
            return {KeyKind::Left};
        case KEY_RIGHT:
            return {KeyKind::Right};
        case KEY_HOME:
        // Some terminals send Find and Select for Home and End, and a keypad sends its upper and
        // lower left corners (A1 and C1).
        case KEY_FIND:
        case KEY_A1:
            return {KeyKind::Home};
        case KEY_END:
        case KEY_SELECT:
        case KEY_C1:
            return {KeyKind::End};
        case KEY_BACKSPACE:
            return {KeyKind::Backspace};
        case KEY_DC:
            return {KeyKind::Delete};
        case KEY_UP:
            return {KeyKind::Up};
        case KEY_DOWN:
            return {KeyKind::Down};
        case KEY_PPAGE:
            return {KeyKind::PageUp};
        case KEY_NPAGE:
            return {KeyKind::PageDown};
        case KEY_BTAB:
            return {KeyKind::BackTab};
        case KEY_ENTER:
            return {KeyKind::Enter};
        case KEY_RESIZE:
            return {KeyKind::Resize};
        case KEY_MOUSE:
            return wheelKey();
        default:
            break;
    }
    if (code == KEY_F(1)) {
        return {KeyKind::Help};
    }
    // Terminals commonly number shifted function keys on from F12, so Shift-F10 is 12 + 10 = 22.
    if (code == KEY_F(22)) {  // Shift-F10
        return {KeyKind::ContextHelp};
    }
    return {KeyKind::Other};
}

// Control characters are the letter's place in the alphabet: Ctrl-A is 1 and Ctrl-U is 21.
// Backspace arrives as 8 or 127 and Enter as 10 or 13, depending on the terminal and its modes.
Key keyOfCharacter(wint_t character) {
    switch (character) {
        case 1:
            return {KeyKind::Home};
        case 3:
            return {KeyKind::Interrupt};
        case 4:
            return {KeyKind::EndOfInput};
        case 5:
            return {KeyKind::End};
        case 8:
        case 127:
            return {KeyKind::Backspace};
        case 9:
            return {KeyKind::Tab};
        case 10:
        case 13:
            return {KeyKind::Enter};
        case 12:
            return {KeyKind::Redraw};
        case 21:
            return {KeyKind::ClearLine};
        case 27:
            return {KeyKind::Escape};
        default:
            break;
    }
    // Printable ASCII alone passes, so the cast to char loses nothing and each typed character
    // takes one byte and one column. drawCommandLine counts on that when it places the cursor.
    if (character >= 0x20 && character < 0x7F) {
        return {KeyKind::Character, static_cast<char>(character)};
    }
    return {KeyKind::Other};
}

}  // namespace

bool TerminalScreen::isInteractive() {
    return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
}

struct TerminalScreen::Curses {
    SCREEN* screen = nullptr;
};

TerminalScreen::TerminalScreen(std::string title)
    : title_(std::move(title)), curses_(std::make_unique<Curses>()) {
    if (!isInteractive()) {
        throw std::runtime_error("Standard input and output are not a terminal.");
    }
    // Characters only: numbers keep the C locale's decimal point.
    std::setlocale(LC_CTYPE, "");
    // newterm reports failure by returning null, where initscr would end the program. If the
    // constructor throws, the destructor does not run, so endwin is not called for a screen that
    // was never opened.
    curses_->screen = newterm(nullptr, stdout, stdin);
    if (curses_->screen == nullptr) {
        throw std::runtime_error("The terminal cannot be used (is TERM set?).");
    }
    set_term(curses_->screen);
    // Raw mode delivers Ctrl-C as character 3 instead of raising a signal, which lets
    // keyOfCharacter report it as Interrupt.
    raw();
    noecho();
    keypad(stdscr, TRUE);
    set_escdelay(kEscapeDelay);
    mousemask(BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr);
    // Without a click interval curses does not hold a press back to see whether it becomes a
    // click, so wheel steps arrive at once.
    mouseinterval(0);
}

TerminalScreen::~TerminalScreen() {
    // endwin restores the terminal's modes and must come before delscreen frees the screen it
    // works on.
    endwin();
    delscreen(curses_->screen);
}

// stdscr, LINES and COLS belong to whichever screen curses has current, so this comes before any
// use of them.
void TerminalScreen::makeCurrent() const {
    set_term(curses_->screen);
}

int TerminalScreen::rows() const {
    makeCurrent();
    return LINES;
}

int TerminalScreen::columns() const {
    makeCurrent();
    return COLS;
}

Key TerminalScreen::readKey() {
    makeCurrent();
    while (true) {
        // Asked before every read, so a signal that interrupts a waiting read also leads back to
        // this question.
        if (stopped_ && stopped_()) {
            return {KeyKind::Closed};
        }
        wint_t character = 0;
        // Cleared so that an EINTR left by an earlier call cannot make a real failure look like an
        // interruption and keep the loop running.
        errno = 0;
        const int result = wget_wch(stdscr, &character);
        if (result == KEY_CODE_YES) {
            return keyOfCode(static_cast<int>(character));
        }
        if (result == OK) {
            return keyOfCharacter(character);
        }
        if (errno != EINTR) {
            return {KeyKind::Closed};
        }
    }
}

void TerminalScreen::follow(FoldChange change, const FoldedLine& line) {
    transcript_.apply(change, line.text);
    if (line.progressLines > 0 && std::chrono::steady_clock::now() - lastUpdate_ >= kStatusRedraw) {
        drawCommandLine();
        update();
    }
}

// Moves the position but draws nothing. True means the key was a scrolling key, even when the
// history was already at its end.
bool TerminalScreen::scrollByKey(const Key& key) {
    makeCurrent();
    // A page keeps one row of the last one in view.
    const int page = std::max(LINES - kRowsBesideHistory - 1, 1);
    switch (key.kind) {
        case KeyKind::PageUp:
            scrollHistory(page);
            return true;
        case KeyKind::PageDown:
            scrollHistory(-page);
            return true;
        case KeyKind::ScrollUp:
            scrollHistory(kWheelRows);
            return true;
        case KeyKind::ScrollDown:
            scrollHistory(-kWheelRows);
            return true;
        default:
            return false;
    }
}

void TerminalScreen::scrollHistory(int rows) {
    makeCurrent();
    const std::size_t shown = static_cast<std::size_t>(std::max(LINES - kRowsBesideHistory, 0));
    // Rows are counted as wrapped at the present width. With 24 lines on the screen, 22 show
    // history; of 100 rows, at most 78 can be scrolled back.
    const std::size_t all = transcript_.rowCount(static_cast<std::size_t>(COLS));
    const std::size_t most = all > shown ? all - shown : 0;
    if (rows >= 0) {
        scrolledBack_ = std::min(scrolledBack_ + static_cast<std::size_t>(rows), most);
    } else {
        // Widened before negating, since the lowest int has no positive counterpart. The limit
        // applies when scrolling down too, because a wider window wraps the history into fewer
        // rows.
        const auto back = static_cast<std::size_t>(-static_cast<long long>(rows));
        scrolledBack_ = back > scrolledBack_ ? 0 : std::min(scrolledBack_ - back, most);
    }
}

void TerminalScreen::drawTitleAndHistory(std::string_view prompt) {
    makeCurrent();
    erase();
    const int width = COLS;
    const int height = LINES;
    attron(A_REVERSE);
    mvhline(0, 0, ' ', width);
    mvaddnstr(0, 1, title_.c_str(), width - 2);
    if (scrolledBack_ > 0) {
        const std::string where =
            "history, " + std::to_string(scrolledBack_) + " rows back (Page Down) ";
        const int column = width - static_cast<int>(where.size());
        // The position is left out rather than written over the title. On 80 columns a text of 33
        // characters starts at column 47, which leaves room for a title of up to 44.
        if (column > static_cast<int>(title_.size()) + 2) {
            mvaddstr(0, column, where.c_str());
        }
    }
    attroff(A_REVERSE);

    std::vector<std::string> extra;
    const std::string_view earlier = earlierLinesOf(prompt);
    if (!earlier.empty()) {
        // A temporary view wraps the prompt's earlier lines by the same rules as the history they
        // are shown beneath.
        TranscriptView promptLines;
        promptLines.append(earlier);
        extra =
            promptLines.lastRows(static_cast<std::size_t>(height), static_cast<std::size_t>(width));
    }
    const int historyRows = std::max(height - kRowsBesideHistory, 0);
    const auto available = static_cast<std::size_t>(historyRows);
    std::vector<std::string> shown;
    if (scrolledBack_ > 0) {
        // Scrolled back, the history fills every row: the prompt's earlier lines are newer.
        shown = transcript_.lastRows(available, static_cast<std::size_t>(width), scrolledBack_);
        extra.clear();
    } else {
        // The prompt's rows are given room first: with 22 available and 3 taken by the prompt, the
        // history shows its last 19.
        shown = transcript_.lastRows(available > extra.size() ? available - extra.size() : 0,
                                     static_cast<std::size_t>(width));
    }
    for (std::string& row : extra) {
        if (shown.size() >= available) {
            shown.erase(shown.begin());
        }
        shown.push_back(std::move(row));
    }
    // Aligns the rows to the bottom: 5 rows on a 24-line screen start at 1 + 22 - 5 = 18 and end
    // at 22, just above the prompt row.
    int row = 1 + historyRows - static_cast<int>(shown.size());
    for (const std::string& text : shown) {
        mvaddstr(row++, 0, text.c_str());
    }
}

void TerminalScreen::drawCommandLine(std::string_view prompt, const LineEditor& editor) {
    drawTitleAndHistory(prompt);
    const int width = COLS;
    // One blank between the prompt and the answer, as the transcript has it.
    std::string line(lastLineOf(prompt));
    if (!line.empty() && line.back() != ' ') {
        line += ' ';
    }
    line += editor.text();
    const std::size_t cursor = line.size() - editor.text().size() + editor.cursor();
    // A line longer than the screen scrolls so that the cursor stays in view.
    const std::size_t room = width > 1 ? static_cast<std::size_t>(width - 1) : 1;
    // On 80 columns room is 79: a cursor at 100 drops the first 21 characters and stands in the
    // last column, while one at 79 or less drops none.
    const std::size_t first = cursor > room ? cursor - room : 0;
    mvaddnstr(LINES - 1, 0, line.c_str() + first, width);
    // Comes after all the text, since every write moves the cursor curses will show.
    move(LINES - 1, static_cast<int>(cursor - first));
    curs_set(1);
}

void TerminalScreen::drawCommandLine() {
    // A command is running and asks nothing of the command line: its prompt row stays empty.
    drawTitleAndHistory({});
    curs_set(0);
}

void TerminalScreen::update() {
    makeCurrent();
    refresh();
    // Every update restarts the interval follow measures, not just those follow asked for.
    lastUpdate_ = std::chrono::steady_clock::now();
}

}  // namespace fennimar
