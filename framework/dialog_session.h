#pragma once
// A modal dialog while it runs: the windows made from its template, the texts of its controls,
// the focus, and the actions a user can take. A presenter drives the dialog only through this.
// Controls are addressed by their index in the template (ids may repeat, as IDC_STATIC does).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dialog_template.h"
#include "host/afxwin.h"

namespace fennimar {

class DialogFramework;

// What follows the name of a read-only box in the message that refuses typing into it.
inline constexpr std::string_view kReadOnlyBoxRefusal =
    " is read-only: its value cannot be changed here.";

class DialogSession {
  public:
    // Creates the dialog's window and one child window per control of the template. The owner
    // is the window the dialog was made for (nullptr for none).
    DialogSession(DialogFramework& framework, CDialog& dialog, DialogTemplate dialogTemplate,
                  CWnd* owner = nullptr);
    // Destroys the windows: the dialog's and its controls' handles are no longer valid.
    ~DialogSession();
    DialogSession(const DialogSession&) = delete;
    DialogSession& operator=(const DialogSession&) = delete;
    DialogSession(DialogSession&&) = delete;
    DialogSession& operator=(DialogSession&&) = delete;

    // ---- What the dialog looks like
    [[nodiscard]] const DialogTemplate& dialogTemplate() const { return template_; }
    // The caption as the dialog window has it now.
    [[nodiscard]] std::string caption() const;
    [[nodiscard]] std::size_t controlCount() const { return template_.controls.size(); }
    [[nodiscard]] const ControlTemplate& control(std::size_t index) const;
    // The first control with the id.
    [[nodiscard]] std::optional<std::size_t> findControl(int id) const;
    // The control whose member is so named (the dialog's memberNameOf; any case).
    [[nodiscard]] std::optional<std::size_t> findMember(std::string_view name) const;
    // A control named by its member name or by its id written as a number.
    [[nodiscard]] std::optional<std::size_t> findControlByName(std::string_view name) const;
    // The member the control edits, empty when the dialog names none.
    [[nodiscard]] std::string memberName(std::size_t index) const;
    // The label that goes with a control: the nearest label on its row. Empty when none.
    [[nodiscard]] std::string label(std::size_t index) const;
    // The controls reached by Tab, in order.
    [[nodiscard]] std::vector<std::size_t> tabOrder() const;
    // The window of a control (its HWND, its CWnd).
    [[nodiscard]] CWnd& window(std::size_t index) const;
    [[nodiscard]] CDialog& dialog() const { return dialog_; }
    [[nodiscard]] CWnd* owner() const { return owner_; }

    // ---- Texts and focus
    [[nodiscard]] std::string text(std::size_t index) const;
    // Whether the box takes nothing the user types: its template or the dialog made it read-only
    // (ES_READONLY, EM_SETREADONLY). Every face asks here and refuses alike, through setText.
    [[nodiscard]] bool readOnly(std::size_t index) const;
    // The user types a new text into a box (replacing what it held). A read-only box keeps its
    // text: the framework says so in a message naming the box, and the answer is false.
    bool setText(std::size_t index, std::string_view text);
    [[nodiscard]] std::optional<std::size_t> focus() const { return focus_; }
    void setFocus(std::size_t index);
    // Moves the focus to the first control of the tab order (nothing when there is none).
    void focusFirstTabStop();

    // ---- Actions
    // The button with this id is pressed (or Enter/Esc for IDOK/IDCANCEL): the dialog's
    // OnCommand. TRUE when the dialog handled it.
    BOOL pressButton(int id);
    // F1 on a control: the dialog's OnHelpInfo with the control as the window asking.
    BOOL helpOnControl(std::size_t index);
    // The right mouse button on a control: the dialog's OnContextMenu.
    void contextMenuOnControl(std::size_t index);
    // Esc or the close box: the dialog's OnCancel.
    void cancel();

    // ---- The end
    // Ends the dialog with a result (CDialog::EndDialog comes here).
    void end(int result);
    [[nodiscard]] bool ended() const { return ended_; }
    [[nodiscard]] int result() const { return result_; }

    // ---- For the framework's windows
    [[nodiscard]] HWND dialogWindow() const;
    [[nodiscard]] CWnd* controlWindow(int id) const;
    [[nodiscard]] std::optional<std::size_t> indexOfWindow(HWND window) const;
    // Focus on a window of this session; the window that had it, or nullptr.
    CWnd* focusWindow(HWND window);

  private:
    struct Windows;

    DialogFramework& framework_;
    CDialog& dialog_;
    CWnd* owner_;
    DialogTemplate template_;
    std::unique_ptr<Windows> windows_;
    std::optional<std::size_t> focus_;
    bool ended_ = false;
    int result_ = IDCANCEL;
};

}  // namespace fennimar
