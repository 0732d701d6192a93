/*
 * Runs a dialog on a curses screen and shows messages and help as pop-ups over it. run lays the
 * form out once, then redraws everything, waits for a key and hands it to handleKey until the
 * session has ended. The session keeps the texts and the focus; editor_ holds a working copy of
 * the focused edit box's text, which followFocus loads and editFocusedBox replaces only when the
 * session accepts the change. session_ is set only while run is going, and the drawing code uses
 * that to tell whether there is a dialog under a pop-up.
 */
#include "terminal/terminal_dialog_presenter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <curses.h>

#include "framework/dialog_session.h"
#include "framework/window_styles.h"
#include "terminal/terminal_screen.h"
#include "terminal/transcript_view.h"
#include "terminal/word_wrap.h"

namespace fennimar {
namespace {

constexpr std::string_view kDialogHint = " Tab: next  Enter: OK  Esc: Cancel  F1: help ";
constexpr std::string_view kReadOnlyBoxHint =
    " Read-only box  Tab: next  Enter: OK  Esc: Cancel  F1: help ";
constexpr std::string_view kPopUpHint = " Press any key ";
constexpr std::string_view kScrollHint = " Up/Down: scroll  other keys: close ";
constexpr int kPopUpMaxWidth = 72;

struct Frame {
    int top = 0;
    int left = 0;
    int height = 0;  // rows inside the border
    int width = 0;   // columns inside the border
};

// Writes text at a place, cut to the columns from `left` to `right` (exclusive).
void putClipped(int row, int column, std::string_view text, int left, int right) {
    if (row < 0 || row >= LINES) {
        return;
    }
    std::size_t skip = 0;
    if (column < left) {
        skip = static_cast<std::size_t>(left - column);
        column = left;
    }
    // Past this check substr cannot throw and the count below is positive; mvaddnstr would take -1
    // as the whole string, and a string_view need not end in a null.
    if (skip >= text.size() || column >= right) {
        return;
    }
    const std::string_view shown = text.substr(skip);
    mvaddnstr(row, column, shown.data(), std::min(static_cast<int>(shown.size()), right - column));
}

void drawBorder(const Frame& frame, std::string_view title, std::string_view hint) {
    const int top = frame.top;
    const int left = frame.left;
    const int bottom = frame.top + frame.height + 1;
    const int right = frame.left + frame.width + 1;
    for (int row = top; row <= bottom; ++row) {
        mvhline(row, left, ' ', frame.width + 2);
    }
    mvaddch(top, left, ACS_ULCORNER);
    mvaddch(top, right, ACS_URCORNER);
    mvaddch(bottom, left, ACS_LLCORNER);
    mvaddch(bottom, right, ACS_LRCORNER);
    mvhline(top, left + 1, ACS_HLINE, frame.width);
    mvhline(bottom, left + 1, ACS_HLINE, frame.width);
    mvvline(top + 1, left, ACS_VLINE, frame.height);
    mvvline(top + 1, right, ACS_VLINE, frame.height);
    const auto centred = [&](int row, std::string_view text, attr_t attributes) {
        // A text wider than the frame starts at the left end of the inside and loses only its
        // tail. A shorter one is centred: 10 columns in a width of 40 start 15 in.
        const int length = std::min(static_cast<int>(columnsOf(text)), frame.width);
        attron(attributes);
        putClipped(row, left + 1 + (frame.width - length) / 2, text, left + 1, right);
        attroff(attributes);
    };
    if (!title.empty()) {
        centred(top, " " + std::string(title) + " ", A_BOLD);
    }
    if (!hint.empty()) {
        centred(bottom, hint, A_NORMAL);
    }
}

Frame centredFrame(int width, int height) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.left = std::max((COLS - (width + 2)) / 2, 0);
    // Row 0 stays free even when the frame is too high for the screen. On 80 by 24 cells a form of
    // 40 by 10 gets left 19 and top 6; the added 2 is the border.
    frame.top = std::max((LINES - (height + 2)) / 2, 1);
    return frame;
}

// The part of a box's text that shows in its width, and where the caret stands in it.
struct BoxView {
    std::string text;
    int caret = 0;
};

BoxView viewOfBox(const std::string& text, std::size_t caret, int width, bool alignRight) {
    const auto room = static_cast<std::size_t>(std::max(width, 1));
    BoxView view;
    // Strictly less, so that a free cell remains for a caret behind the last character. Four
    // characters aligned right in a width of 10 get a pad of 5, and the caret at the end stands in
    // cell 9, the last.
    if (text.size() < room) {
        const std::size_t pad = alignRight ? room - 1 - text.size() : 0;
        view.text = std::string(pad, ' ') + text;
        view.caret = static_cast<int>(pad + caret);
        return view;
    }
    // Longer texts scroll so that the caret stays in the box.
    const std::size_t first = caret >= room ? caret - room + 1 : 0;
    // With 15 characters, the caret at 15 and room for 10, first is 6: nine characters show and
    // the caret is in cell 9. As long as the caret is within the text, so is first, which substr
    // needs.
    view.text = text.substr(first, room);
    view.caret = static_cast<int>(caret - first);
    return view;
}

}  // namespace

// ---- Running a dialog ----------------------------------------------------------------------

void TerminalDialogPresenter::run(DialogSession& session) {
    session_ = &session;
    // Cell positions depend only on the template, so they are worked out once; where the frame
    // stands is worked out at every drawing, which lets it follow a change of the screen size.
    layout_ = layOutForm(session.dialogTemplate());
    editing_.reset();
    // Forced, because a dialog that starts with no focus would equal the reset editing_ and leave
    // the editor with the text of an earlier run.
    followFocus(true);
    while (!session.ended()) {
        drawBackground();
        screen_.update();
        const Key key = screen_.readKey();
        if (key.kind == KeyKind::Closed) {
            session.cancel();
            break;
        }
        handleKey(key);
    }
    session_ = nullptr;
    editing_.reset();
}

bool TerminalDialogPresenter::focusIsEdit() const {
    const std::optional<std::size_t> focus = session_->focus();
    return focus && session_->control(*focus).isEdit();
}

int TerminalDialogPresenter::defaultButtonId() const {
    for (std::size_t i = 0; i < session_->controlCount(); ++i) {
        if (session_->control(i).kind == ControlKind::DefaultPushButton) {
            return session_->control(i).id;
        }
    }
    return IDOK;
}

void TerminalDialogPresenter::followFocus(bool force) {
    const std::optional<std::size_t> focus = session_->focus();
    // editing_ names the focused control of any kind, not just an edit box. While it is unchanged
    // the cursor and the selection must survive, so the editor is loaded afresh only for a new
    // focus or when forced.
    if (!force && focus == editing_) {
        return;
    }
    editing_ = focus;
    editor_.start();
    allSelected_ = false;
    if (focus && session_->control(*focus).isEdit()) {
        editor_.insert(session_->text(*focus));
        allSelected_ = true;
    }
}

void TerminalDialogPresenter::moveFocus(int step) {
    const std::vector<std::size_t> order = session_->tabOrder();
    if (order.empty()) {
        return;
    }
    const auto count = static_cast<int>(order.size());
    const std::optional<std::size_t> focus = session_->focus();
    const auto found = focus ? std::find(order.begin(), order.end(), *focus) : order.end();
    int next = 0;
    if (found == order.end()) {
        next = step > 0 ? 0 : count - 1;
    } else {
        // The remainder of a negative number is negative in C++, hence the added count: from 0
        // with step -1 among 5 controls, -1 + 5 gives 4, the last.
        next = ((static_cast<int>(found - order.begin()) + step) % count + count) % count;
    }
    session_->setFocus(order[static_cast<std::size_t>(next)]);
    followFocus(false);
}

void TerminalDialogPresenter::press(int buttonId) {
    session_->pressButton(buttonId);
    // A button that leaves the dialog open may have changed texts, even that of the box in focus,
    // so the editor is loaded again although the focus may be the same.
    if (!session_->ended()) {
        followFocus(true);
    }
}

void TerminalDialogPresenter::handleKey(const Key& key) {
    const std::optional<std::size_t> focus = session_->focus();
    switch (key.kind) {
        case KeyKind::Tab:
        case KeyKind::Down:
            moveFocus(1);
            return;
        case KeyKind::BackTab:
        case KeyKind::Up:
            moveFocus(-1);
            return;
        case KeyKind::Escape:
        case KeyKind::Interrupt:
            session_->cancel();
            return;
        case KeyKind::Enter:
            if (focus && session_->control(*focus).isButton()) {
                press(session_->control(*focus).id);
            } else {
                press(defaultButtonId());
            }
            return;
        case KeyKind::Help:
            if (focus) {
                session_->helpOnControl(*focus);
            }
            return;
        case KeyKind::ContextHelp:
            if (focus) {
                session_->contextMenuOnControl(*focus);
            }
            return;
        case KeyKind::Character:
            if (key.character == ' ' && focus && session_->control(*focus).isButton()) {
                press(session_->control(*focus).id);
                return;
            }
            break;
        default:
            break;
    }
    // Keys without a case above, such as Resize, come here too; editFocusedBox ignores those it
    // does not know and run redraws on its next turn.
    if (focusIsEdit()) {
        editFocusedBox(key);
    }
}

void TerminalDialogPresenter::editFocusedBox(const Key& key) {
    // Brings editing_ in line with the focused box, which the caller has checked, so *editing_ is
    // valid below even if the session moved the focus by itself.
    followFocus(false);
    const bool replaces = allSelected_;
    // The key is tried on a copy: a box that refuses the new text goes on showing its own while
    // the framework says why.
    LineEditor edited = editor_;
    switch (key.kind) {
        case KeyKind::Character:
            if (replaces) {
                edited.start();
            }
            edited.insert(key.character);
            break;
        case KeyKind::Backspace:
        case KeyKind::Delete:
            if (replaces) {
                edited.start();
            } else if (key.kind == KeyKind::Backspace) {
                edited.deleteBackward();
            } else {
                edited.deleteForward();
            }
            break;
        case KeyKind::ClearLine:
            edited.start();
            break;
        case KeyKind::Left:
            // The cursor stands at the end of a selected text; Left goes to its start, while Right
            // stays at the end.
            replaces ? edited.moveHome() : edited.moveLeft();
            break;
        case KeyKind::Right:
            edited.moveRight();
            break;
        case KeyKind::Home:
            edited.moveHome();
            break;
        case KeyKind::End:
            edited.moveEnd();
            break;
        default:
            return;
    }
    // Moving the cursor leaves the text equal, so setText is called only for a real change. When
    // it refuses, editor_ and allSelected_ stay as they were before the key.
    if (edited.text() != session_->text(*editing_) &&
        !session_->setText(*editing_, edited.text())) {
        return;
    }
    editor_ = std::move(edited);
    allSelected_ = false;
}

// ---- Drawing -------------------------------------------------------------------------------

void TerminalDialogPresenter::drawBackground() {
    screen_.drawCommandLine();
    // popUp also comes here, and it may be shown with no dialog running.
    if (session_ != nullptr) {
        drawDialog();
    }
}

void TerminalDialogPresenter::drawDialog() {
    const Frame frame = centredFrame(layout_.width, layout_.height);
    const std::optional<std::size_t> focus = session_->focus();
    const bool onReadOnlyBox = focus && session_->readOnly(*focus);
    drawBorder(frame, session_->caption(), onReadOnlyBox ? kReadOnlyBoxHint : kDialogHint);
    const int clientLeft = frame.left + 1;
    const int clientRight = clientLeft + frame.width;
    int caretRow = -1;
    int caretColumn = -1;

    for (std::size_t i = 0; i < session_->controlCount() && i < layout_.controls.size(); ++i) {
        const ControlTemplate& control = session_->control(i);
        const CellBox& box = layout_.controls[i];
        const int row = frame.top + 1 + box.row;
        const int column = clientLeft + box.column;
        const bool focused = focus == i;
        if (control.isLabel()) {
            const std::string& text = control.text;
            const int length = static_cast<int>(columnsOf(text));
            int start = column;
            if (control.kind == ControlKind::RightText) {
                start = column + box.width - length;
            } else if (control.kind == ControlKind::CenterText) {
                start = column + (box.width - length) / 2;
            }
            putClipped(row, start, text, clientLeft, clientRight);
        } else if (control.isEdit()) {
            const bool alignRight = (control.style & ES_RIGHT) != 0;
            const bool readOnly = session_->readOnly(i);
            const bool editingThis = focused && editing_ == i;
            const std::string text = editingThis ? editor_.text() : session_->text(i);
            const std::size_t caret = editingThis ? editor_.cursor() : 0;
            const BoxView view = viewOfBox(text, caret, box.width, alignRight);
            // The brackets stand one cell outside the box, so the limits here include the border:
            // a box in column 0 puts its opening bracket on the border line.
            putClipped(row, column - 1, "[", frame.left, clientRight + 1);
            putClipped(row, column + box.width, "]", frame.left, clientRight + 1);
            // A box to type into is underlined, a read-only one is not.
            const attr_t field = readOnly ? A_NORMAL : A_UNDERLINE;
            attr_t attributes = field;
            if (focused) {
                attributes = allSelected_ && !readOnly ? A_REVERSE : field | A_BOLD;
            }
            attron(attributes);
            // Fills the full width first, so the underline or the reverse also covers cells
            // without text.
            mvhline(row, column, ' ', box.width);
            putClipped(row, column, view.text, column, column + box.width);
            attroff(attributes);
            if (editingThis) {
                // Only noted here, since drawing the remaining controls moves the curses cursor.
                caretRow = row;
                caretColumn = column + std::min(view.caret, box.width - 1);
            }
        } else if (control.isButton()) {
            const int inner = std::max(box.width - 2, 0);
            const int length = std::min(static_cast<int>(columnsOf(control.text)), inner);
            std::string face = "[" + std::string(static_cast<std::size_t>(inner), ' ') + "]";
            const int start = 1 + (inner - length) / 2;
            // Replaces as many spaces as it puts in, so the brackets stay in place: a width of 12
            // and the text OK give inner 10 and start 5, with four spaces on either side.
            face.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length),
                         control.text.substr(0, static_cast<std::size_t>(length)));
            attr_t attributes = control.kind == ControlKind::DefaultPushButton ? A_BOLD : A_NORMAL;
            if (focused) {
                attributes |= A_REVERSE;
            }
            attron(attributes);
            putClipped(row, column, face, clientLeft, clientRight);
            attroff(attributes);
        } else if (control.kind == ControlKind::GroupBox) {
            putClipped(row, column, control.text, clientLeft, clientRight);
        }
    }
    if (caretRow >= 0) {
        move(caretRow, caretColumn);
        curs_set(1);
    } else {
        curs_set(0);
    }
}

// ---- Pop-ups -------------------------------------------------------------------------------

void TerminalDialogPresenter::popUp(std::string_view title, std::string_view text,
                                    std::string_view hint) {
    std::size_t scroll = 0;
    while (true) {
        // Wrapping and size are worked out again on every turn, since a Resize changes COLS and
        // LINES.
        const int widest = std::min({kPopUpMaxWidth, COLS - 6});
        const std::vector<std::string> lines =
            wrapWords(text, static_cast<std::size_t>(std::max(widest, 10)));
        int width = static_cast<int>(columnsOf(title)) + 4;
        for (const std::string& line : lines) {
            width = std::max(width, static_cast<int>(columnsOf(line)));
        }
        // COLS - 4 leaves room for two border columns and a blank on either side of the text: on
        // 80 columns width is at most 76, and the frame is 78 inside, 80 with its border.
        width =
            std::min(std::max(width, static_cast<int>(kScrollHint.size())), std::max(COLS - 4, 10));
        const int room = std::max(LINES - 4, 1);
        const int height = std::min(static_cast<int>(lines.size()), room);
        const bool scrolls = static_cast<int>(lines.size()) > height;
        // Thirty lines on a 24-line screen give room 20 and lastScroll 10, the offset at which the
        // final line stands in the bottom row.
        const std::size_t lastScroll = lines.size() - static_cast<std::size_t>(height);
        scroll = std::min(scroll, lastScroll);

        drawBackground();
        Frame frame = centredFrame(width + 2, height);
        drawBorder(frame, title, scrolls ? kScrollHint : hint);
        for (int row = 0; row < height; ++row) {
            putClipped(frame.top + 1 + row, frame.left + 2,
                       lines[scroll + static_cast<std::size_t>(row)], frame.left + 1,
                       frame.left + 1 + frame.width);
        }
        // drawBackground may have turned the caret on for an edit box underneath.
        curs_set(0);
        screen_.update();

        const Key key = screen_.readKey();
        switch (key.kind) {
            // Here continue goes to the while loop, which draws anew; return closes the pop-up.
            case KeyKind::Resize:
            case KeyKind::Redraw:
                continue;
            case KeyKind::Up:
                if (scrolls) {
                    scroll = scroll > 0 ? scroll - 1 : 0;
                    continue;
                }
                return;
            case KeyKind::Down:
                if (scrolls) {
                    scroll = std::min(scroll + 1, lastScroll);
                    continue;
                }
                return;
            case KeyKind::PageUp:
                if (scrolls) {
                    // Compared first because the subtraction is unsigned and would wrap: from 5
                    // with height 20 it goes to 0.
                    scroll = scroll > static_cast<std::size_t>(height)
                                 ? scroll - static_cast<std::size_t>(height)
                                 : 0;
                    continue;
                }
                return;
            case KeyKind::PageDown:
                if (scrolls) {
                    scroll = std::min(scroll + static_cast<std::size_t>(height), lastScroll);
                    continue;
                }
                return;
            default:
                return;
        }
    }
}

int TerminalDialogPresenter::showMessage(std::string_view text, UINT /*type*/) {
    popUp("Fennimar", text, kPopUpHint);
    // The type is not looked at; whichever key closes the pop-up, the answer is IDOK.
    return IDOK;
}

void TerminalDialogPresenter::showHelp(const HelpDisplay& help) {
    std::string title = help.title;
    if (title.empty()) {
        title = help.style == HelpStyle::Contents ? "Help Contents" : "Help";
    }
    // An empty text still opens a pop-up, with a line that says so.
    const std::string text = help.text.empty() ? "No help topic." : joinParagraphLines(help.text);
    popUp(title, text, kPopUpHint);
}

}  // namespace fennimar
