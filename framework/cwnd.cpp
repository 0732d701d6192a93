/*
 * Carries out a CWnd's operations through its handle, m_hWnd. The handle is looked up in the
 * current framework on each call, so once the window is gone the calls answer null, zero or an
 * empty string, or do nothing. Text, style and control id are kept in the window's record, while
 * finding a control and moving the focus are left to the dialog's session. The help handlers pass
 * the program's help file to winHelp.
 */
#include "framework/dialog_framework.h"
#include "framework/dialog_session.h"
#include "framework/window_handles.h"
#include "framework/window_styles.h"
#include "host/afxwin.h"

using fennimar::currentDialogFramework;

CWnd::CWnd() = default;
CWnd::~CWnd() = default;

CWnd* CWnd::GetDlgItem(int nID) const {
    const fennimar::DialogSession* session = currentDialogFramework().sessionOf(m_hWnd);
    // A handle can belong to a session without being its dialog window; controls are looked up
    // only from the dialog window itself.
    if (session == nullptr || session->dialogWindow() != m_hWnd) {
        return nullptr;
    }
    return session->controlWindow(nID);
}

int CWnd::GetDlgCtrlID() const {
    const HWND window = currentDialogFramework().liveWindow(m_hWnd);
    // 0 stands for a window that no longer exists.
    return window == nullptr ? 0 : window->controlId;
}

// NOLINTNEXTLINE(readability-make-member-function-const): the platform's signature
void CWnd::SetWindowText(const char* text) {
    const HWND window = currentDialogFramework().liveWindow(m_hWnd);
    if (window != nullptr) {
        // Null is stored as empty text, because a std::string cannot be assigned from a null
        // pointer.
        window->text = text == nullptr ? "" : text;
    }
}

std::string CWnd::GetWindowText() const {
    const HWND window = currentDialogFramework().liveWindow(m_hWnd);
    return window == nullptr ? std::string() : window->text;
}

// NOLINTNEXTLINE(readability-make-member-function-const): the platform's signature
CWnd* CWnd::SetFocus() {
    fennimar::DialogSession* session = currentDialogFramework().sessionOf(m_hWnd);
    return session == nullptr ? nullptr : session->focusWindow(m_hWnd);
}

// NOLINTNEXTLINE(readability-make-member-function-const): the platform's signature
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    const CWnd* item = GetDlgItem(nID);
    // GetDlgItem answers null for an unknown id, so item is tested before its handle is read.
    const HWND window =
        item == nullptr ? nullptr : currentDialogFramework().liveWindow(item->m_hWnd);
    if (window == nullptr) {
        return 0;
    }
    switch (message) {
        case EM_SETREADONLY:
            // Only the read-only bit changes and the other style bits are kept: a nonzero wParam
            // sets it, zero clears it. Messages other than this one are answered with 0 and change
            // nothing.
            window->style = wParam != 0 ? window->style | fennimar::ES_READONLY
                                        : window->style & ~fennimar::ES_READONLY;
            return TRUE;
        default:
            return 0;
    }
}

// The program's help file: its contents for help and the help index, its finder for the finder.
// NOLINTNEXTLINE(readability-make-member-function-const): the platform's signature
void CWnd::OnHelp() {
    fennimar::DialogFramework& framework = currentDialogFramework();
    framework.winHelp(m_hWnd, framework.applicationHelpFile().c_str(), HELP_CONTENTS, 0);
}

// NOLINTNEXTLINE(readability-make-member-function-const): the platform's signature
void CWnd::OnHelpIndex() {
    fennimar::DialogFramework& framework = currentDialogFramework();
    framework.winHelp(m_hWnd, framework.applicationHelpFile().c_str(), HELP_CONTENTS, 0);
}

// NOLINTNEXTLINE(readability-make-member-function-const): the platform's signature
void CWnd::OnHelpFinder() {
    fennimar::DialogFramework& framework = currentDialogFramework();
    framework.winHelp(m_hWnd, framework.applicationHelpFile().c_str(), HELP_FINDER, 0);
}
