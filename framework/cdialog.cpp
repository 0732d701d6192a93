/*
 * Runs a modal dialog from its template to its result. DoModal finds the template and a presenter,
 * opens a session, lets OnInitDialog fill the boxes, hands the session to the presenter and
 * returns the result the session ended with. OnOK and OnCancel close the dialog through EndDialog,
 * OnOK only once UpdateData has accepted the boxes. session_ is the state they share: it is set
 * while DoModal runs, and without it EndDialog and UpdateData have no effect.
 */
#include "framework/dialog_framework.h"
#include "framework/dialog_session.h"
#include "host/afxwin.h"

using fennimar::currentDialogFramework;

struct CDialog::Session {
    Session(fennimar::DialogFramework& framework, CDialog& dialog,
            fennimar::DialogTemplate dialogTemplate, CWnd* owner)
        : running(framework, dialog, std::move(dialogTemplate), owner) {}
    fennimar::DialogSession running;
};

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : templateId_(nIDTemplate), parent_(pParentWnd) {}

// Defaulted here, below the definition of Session, because destroying session_ needs the complete
// type.
CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    fennimar::DialogFramework& framework = currentDialogFramework();
    // A second DoModal on the same object while the first still runs would replace the session in
    // use, so it is refused with -1.
    if (session_) {
        framework.showMessage("The dialog is already open.", MB_ICONEXCLAMATION);
        return -1;
    }
    std::optional<fennimar::DialogTemplate> found = framework.findDialogTemplate(templateId_);
    if (!found) {
        framework.showMessage(
            "The dialog template " + std::to_string(templateId_) + " was not found.",
            MB_ICONEXCLAMATION);
        return -1;
    }
    fennimar::DialogPresenter* presenter = framework.presenter();
    if (presenter == nullptr) {
        framework.showMessage("The dialog \"" + found->caption + "\" cannot be shown here.",
                              MB_ICONEXCLAMATION);
        return -1;
    }
    // The session must exist before OnInitDialog, whose UpdateData returns FALSE without one. The
    // template is moved into it, so found must not be used after this.
    session_ = std::make_unique<Session>(framework, *this, std::move(*found), parent_);
    fennimar::DialogSession& session = session_->running;
    // As the platform does: TRUE from the initialisation puts the focus on the first tab stop.
    if (OnInitDialog() != FALSE && !session.ended()) {
        session.focusFirstTabStop();
    }
    // OnInitDialog may already have ended the dialog; the presenter is then never run and the
    // result given there stands.
    if (!session.ended()) {
        presenter->run(session);
    }
    if (!session.ended()) {
        // The presenter gave up: cancelled, and closed even if the dialog's OnCancel refuses.
        OnCancel();
        if (!session.ended()) {
            session.end(IDCANCEL);
        }
    }
    // The result is read first because session refers into session_, which the reset destroys.
    // After the reset DoModal can be called again.
    const int result = session.result();
    session_.reset();
    return result;
}

void CDialog::EndDialog(int nResult) {
    // Only ends the session; the object itself lives on until DoModal resets it, so a handler can
    // still use the dialog after this call.
    if (session_) {
        session_->running.end(nResult);
    }
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    if (!session_) {
        return FALSE;
    }
    CDataExchange exchange(this, bSaveAndValidate);
    DoDataExchange(&exchange);
    // exchangeText skips every box after a failed one, so the last control id is that of the box
    // that failed, and the focus goes there for the user to correct it.
    if (exchange.failed()) {
        if (CWnd* control = GetDlgItem(exchange.lastControlId())) {
            control->SetFocus();
        }
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

void CDialog::OnOK() {
    // A box that does not parse keeps the dialog open.
    if (UpdateData(TRUE) == FALSE) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::OnContextMenu(CWnd* /*pWnd*/, CPoint /*point*/) {}

BOOL CDialog::OnHelpInfo(HELPINFO* /*pHelpInfo*/) {
    return FALSE;
}

// TRUE means the command was handled here; FALSE leaves any other id to the caller.
BOOL CDialog::OnCommand(UINT nID) {
    switch (nID) {
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        case ID_HELP:
            OnHelp();
            return TRUE;
        case ID_HELP_INDEX:
        case ID_DEFAULT_HELP:
            OnHelpIndex();
            return TRUE;
        case ID_HELP_FINDER:
            OnHelpFinder();
            return TRUE;
        default:
            return FALSE;
    }
}

const char* CDialog::memberNameOf(int /*nID*/) const {
    return nullptr;
}
