#pragma once
// Dialogs, messages and help on the terminal. A dialog is a form laid out from its template
// (terminal/dialog_layout.h): labels and boxes where the template puts them, the boxes in
// brackets. Keys:
//   Tab, Shift-Tab (also Down, Up)  next and previous control, in template order
//   typing                          replaces the text of a box just entered, else edits it
//                                   (Left, Right, Home, End, Backspace, Delete); a read-only
//                                   box (drawn without the underline) refuses it in a pop-up
//   Enter                           presses the button that has the focus, else the default
//                                   button (OK); Space presses a button that has the focus
//   Esc, Ctrl-C                     Cancel
//   F1                              the help topic of the control that has the focus
//   Shift-F10                       the control's context-menu help
// The framework's messages and help topics show in pop-ups that any key closes (Up, Down,
// Page Up and Page Down scroll a long one).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/dialog_presenter.h"
#include "terminal/dialog_layout.h"
#include "terminal/line_editor.h"

namespace fennimar {

class TerminalScreen;
struct Key;

class TerminalDialogPresenter : public DialogPresenter {
  public:
    explicit TerminalDialogPresenter(TerminalScreen& screen) : screen_(screen) {}

    void run(DialogSession& session) override;
    int showMessage(std::string_view text, UINT type) override;
    void showHelp(const HelpDisplay& help) override;

  private:
    // Brings the box being edited in line with the session's focus; `force` reloads it even
    // when the focus has not moved (after the framework refused the box's text).
    void followFocus(bool force);
    void moveFocus(int step);
    void press(int buttonId);
    void handleKey(const Key& key);
    void editFocusedBox(const Key& key);
    [[nodiscard]] bool focusIsEdit() const;
    [[nodiscard]] int defaultButtonId() const;

    void drawBackground();
    void drawDialog();
    void popUp(std::string_view title, std::string_view text, std::string_view hint);

    TerminalScreen& screen_;
    DialogSession* session_ = nullptr;  // the dialog running now
    FormLayout layout_;
    std::optional<std::size_t> editing_;  // the box whose text editor_ holds
    LineEditor editor_{0};
    bool allSelected_ = false;  // the box was just entered: typing replaces its text
};

}  // namespace fennimar
