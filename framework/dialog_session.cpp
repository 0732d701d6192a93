/*
 * Builds the windows of a running dialog from its template and turns a presenter's actions into
 * calls on the dialog's handlers. One index addresses a control in the template, in the CWnd list
 * and in the handle list, so the three stay parallel for the session's life. Current texts live in
 * the handles; the template keeps the original ones. Actions go to the dialog until end() sets
 * ended_, which is how the presenter learns to stop. The framework and the dialog are held by
 * reference and must outlive the session.
 */
#include "framework/dialog_session.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "framework/control_label.h"
#include "framework/dialog_framework.h"
#include "framework/window_handles.h"
#include "framework/window_styles.h"
#include "host/winuser.h"

namespace fennimar {
namespace {

// Folds ASCII letters only, independent of the locale; other bytes must match exactly. The size
// test first keeps b[i] in range.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Each CWnd and HWND__ has its own heap allocation because raw pointers to them are kept
// elsewhere: growing a vector moves the unique_ptrs, not the objects.
struct DialogSession::Windows {
    HWND__ dialog;
    std::vector<std::unique_ptr<CWnd>> controls;
    std::vector<std::unique_ptr<HWND__>> handles;  // handles[i] is the window of controls[i]
};

DialogSession::DialogSession(DialogFramework& framework, CDialog& dialog,
                             DialogTemplate dialogTemplate, CWnd* owner)
    : framework_(framework),
      dialog_(dialog),
      owner_(owner),
      template_(std::move(dialogTemplate)),
      windows_(std::make_unique<Windows>()) {
    // Reads template_, since the constructor's parameter has already been moved from.
    windows_->dialog = HWND__{this, &dialog_, 0, template_.caption};
    dialog_.m_hWnd = &windows_->dialog;
    framework_.addWindow(dialog_.m_hWnd);
    for (const ControlTemplate& item : template_.controls) {
        auto child = std::make_unique<CWnd>();
        auto handle =
            std::make_unique<HWND__>(HWND__{this, child.get(), item.id, item.text, item.style});
        // Linked and registered by raw pointer before the moves below, which leave the address
        // unchanged. Pushing to both lists in template order keeps the index shared.
        child->m_hWnd = handle.get();
        framework_.addWindow(handle.get());
        windows_->controls.push_back(std::move(child));
        windows_->handles.push_back(std::move(handle));
    }
}

DialogSession::~DialogSession() {
    // Handles are unregistered while they still exist; windows_ is freed after this body. The
    // dialog outlives the session, so its m_hWnd is cleared rather than left dangling.
    for (const auto& handle : windows_->handles) {
        framework_.removeWindow(handle.get());
    }
    framework_.removeWindow(&windows_->dialog);
    dialog_.m_hWnd = nullptr;
}

std::string DialogSession::caption() const {
    return windows_->dialog.text;
}

const ControlTemplate& DialogSession::control(std::size_t index) const {
    // at() throws std::out_of_range for a bad index, which also covers memberName and readOnly.
    return template_.controls.at(index);
}

std::optional<std::size_t> DialogSession::findControl(int id) const {
    for (std::size_t i = 0; i < template_.controls.size(); ++i) {
        if (template_.controls[i].id == id) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> DialogSession::findMember(std::string_view name) const {
    for (std::size_t i = 0; i < template_.controls.size(); ++i) {
        const std::string member = memberName(i);
        // Controls without a member name are passed over, so an empty name matches nothing.
        if (!member.empty() && equalIgnoringCase(member, name)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> DialogSession::findControlByName(std::string_view name) const {
    // A member name wins over a number.
    if (const std::optional<std::size_t> member = findMember(name)) {
        return member;
    }
    int id = 0;
    const auto [last, status] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole name must be the number: "499" looks up id 499, while "499x" stops at the x and
    // finds nothing.
    if (name.empty() || status != std::errc{} || last != name.data() + name.size()) {
        return std::nullopt;
    }
    return findControl(id);
}

std::string DialogSession::memberName(std::size_t index) const {
    const ControlTemplate& box = control(index);
    if (!box.isEdit()) {
        return {};
    }
    // The dialog may answer nullptr, which must not reach the std::string constructor.
    const char* name = dialog_.memberNameOf(box.id);
    return name == nullptr ? std::string() : std::string(name);
}

std::string DialogSession::label(std::size_t index) const {
    const std::optional<std::size_t> labelIndex = labelOfControl(template_, index);
    // Read from the label's window, so a label text changed while the dialog runs is the one
    // returned.
    return labelIndex ? text(*labelIndex) : std::string();
}

std::vector<std::size_t> DialogSession::tabOrder() const {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < template_.controls.size(); ++i) {
        if (template_.controls[i].tabStop() && !template_.controls[i].disabled()) {
            order.push_back(i);
        }
    }
    return order;
}

CWnd& DialogSession::window(std::size_t index) const {
    return *windows_->controls.at(index);
}

std::string DialogSession::text(std::size_t index) const {
    return windows_->handles.at(index)->text;
}

bool DialogSession::readOnly(std::size_t index) const {
    // The kind comes from the template but the flag from the window, so a style changed at run
    // time counts.
    return control(index).isEdit() && (windows_->handles.at(index)->style & ES_READONLY) != 0;
}

bool DialogSession::setText(std::size_t index, std::string_view text) {
    if (readOnly(index)) {
        // The refusal names the box by its label, or by its id when it has none: id 1004 gives
        // "The box 1004 is read-only: ...".
        std::string box = label(index);
        if (box.empty()) {
            box = "The box " + std::to_string(control(index).id);
        }
        framework_.showMessage(box + std::string(kReadOnlyBoxRefusal), MB_ICONEXCLAMATION);
        return false;
    }
    windows_->handles.at(index)->text = std::string(text);
    return true;
}

void DialogSession::setFocus(std::size_t index) {
    // An index out of range leaves the focus where it was. focusWindow relies on focus_ being a
    // valid index or empty.
    if (index < template_.controls.size()) {
        focus_ = index;
    }
}

void DialogSession::focusFirstTabStop() {
    const std::vector<std::size_t> order = tabOrder();
    if (!order.empty()) {
        focus_ = order.front();
    }
}

BOOL DialogSession::pressButton(int id) {
    // Once ended, the dialog's handlers are no longer called; help and context menu requests
    // follow the same rule.
    if (ended_) {
        return FALSE;
    }
    return dialog_.OnCommand(static_cast<UINT>(id));
}

BOOL DialogSession::helpOnControl(std::size_t index) {
    if (ended_ || index >= template_.controls.size()) {
        return FALSE;
    }
    const ControlTemplate& box = template_.controls[index];
    // Describes the control as the window asking for help. The position is its centre in dialog
    // units: x 10 and width 40 give 30.
    HELPINFO info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = box.id;
    info.hItemHandle = windows_->handles[index].get();
    info.MousePos = POINT{box.x + box.width / 2, box.y + box.height / 2};
    return dialog_.OnHelpInfo(&info);
}

void DialogSession::contextMenuOnControl(std::size_t index) {
    if (ended_ || index >= template_.controls.size()) {
        return;
    }
    const ControlTemplate& box = template_.controls[index];
    dialog_.OnContextMenu(windows_->controls[index].get(),
                          CPoint{box.x + box.width / 2, box.y + box.height / 2});
}

void DialogSession::cancel() {
    // Leaves the decision to the dialog: the session stays open unless OnCancel leads to end().
    if (!ended_) {
        dialog_.OnCancel();
    }
}

// Records the result and nothing more; the windows last until the destructor. A later call
// replaces the result, and without any call it stays IDCANCEL.
void DialogSession::end(int result) {
    ended_ = true;
    result_ = result;
}

HWND DialogSession::dialogWindow() const {
    return &windows_->dialog;
}

CWnd* DialogSession::controlWindow(int id) const {
    const std::optional<std::size_t> index = findControl(id);
    return index ? windows_->controls[*index].get() : nullptr;
}

std::optional<std::size_t> DialogSession::indexOfWindow(HWND window) const {
    const auto& handles = windows_->handles;
    // Compares addresses without reading through the handle, so a null or foreign window simply
    // gives nothing.
    const auto found = std::find_if(handles.begin(), handles.end(), [window](const auto& handle) {
        return handle.get() == window;
    });
    return found == handles.end() ? std::nullopt
                                  : std::optional<std::size_t>(found - handles.begin());
}

CWnd* DialogSession::focusWindow(HWND window) {
    // Taken before focus_ changes. Focus on the dialog itself leaves no control focused; an
    // unknown window changes nothing, yet the current holder is still returned.
    CWnd* previous = focus_ ? windows_->controls[*focus_].get() : nullptr;
    if (window == &windows_->dialog) {
        focus_.reset();
    } else if (const std::optional<std::size_t> index = indexOfWindow(window)) {
        focus_ = index;
    }
    return previous;
}

}  // namespace fennimar
