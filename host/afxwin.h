#pragma once
// The dialog framework: modules that carry dialog resources, windows, modal dialogs built from a
// dialog template, and data exchange between a dialog's members and its text boxes.
//
// Message handling is by virtual functions: a dialog overrides OnInitDialog, DoDataExchange,
// OnContextMenu (right mouse button on a control), OnHelpInfo (F1 on a control) and OnCommand
// (a button pressed) as it needs.

#include <memory>
#include <string>

#include "host/afxdefs.h"
#include "host/winuser.h"

// ---- Modules -------------------------------------------------------------------------------

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HINSTANCE hModule = nullptr;
    HINSTANCE hResource = nullptr;
};

// Attaches a module to the framework so that its resources can be found. FALSE on failure.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule);
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);

// Puts an attached module on the framework's list of modules searched for resources, for as long
// as the object lives.
class CDynLinkLibrary {
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    ~CDynLinkLibrary();
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary(CDynLinkLibrary&&) = delete;
    CDynLinkLibrary& operator=(CDynLinkLibrary&&) = delete;

private:
    HINSTANCE hModule_;
};

// Shows a message to the user; returns the button pressed (IDOK for a plain message).
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);

// ---- Windows -------------------------------------------------------------------------------

struct CPoint {
    LONG x = 0;
    LONG y = 0;
};

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    CWnd(CWnd&&) = delete;
    CWnd& operator=(CWnd&&) = delete;

    [[nodiscard]] HWND GetSafeHwnd() const { return m_hWnd; }
    // The control with the given id of this dialog, or nullptr.
    [[nodiscard]] CWnd* GetDlgItem(int nID) const;
    [[nodiscard]] int GetDlgCtrlID() const;
    void SetWindowText(const char* text);
    [[nodiscard]] std::string GetWindowText() const;
    CWnd* SetFocus();
    // Sends a message to the control with the given id of this dialog; the message's result, 0
    // when there is no such control or it does not take the message (EM_SETREADONLY is taken).
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // The framework's own help handlers: the application's help file, its contents, its finder.
    void OnHelp();
    void OnHelpIndex();
    void OnHelpFinder();

    HWND m_hWnd = nullptr;
};

// ---- Dialogs -------------------------------------------------------------------------------

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // Names the control whose value is exchanged next: a failure puts the focus on it.
    HWND PrepareEditCtrl(int nIDC);
    // Marks the exchange as failed: the remaining exchanges do nothing and UpdateData answers
    // FALSE with the focus on the control prepared last.
    void Fail();
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] int lastControlId() const { return lastControlId_; }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

private:
    int lastControlId_ = 0;
    bool failed_ = false;
};

// Moves a value between a member and the text of a box. Saving, a text that is not a whole
// number (or not a number) shows the framework's message and fails the exchange.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;
    CDialog(CDialog&&) = delete;
    CDialog& operator=(CDialog&&) = delete;

    // Runs the dialog until it ends; IDOK or IDCANCEL, or -1 when the template cannot be found.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // TRUE to read the boxes into the members, FALSE to show the members in the boxes.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnContextMenu(CWnd* pWnd, CPoint point);
    virtual BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    // A button of the template was pressed. IDOK and IDCANCEL go to OnOK and OnCancel; the
    // framework's help command ids to OnHelp, OnHelpIndex and OnHelpFinder.
    virtual BOOL OnCommand(UINT nID);
    // The name of the member that control nID edits (such as "cableTension"), or nullptr; a
    // scripted run of the dialog names its boxes by it.
    [[nodiscard]] virtual const char* memberNameOf(int nID) const;

    [[nodiscard]] UINT templateId() const { return templateId_; }

private:
    UINT templateId_;
    CWnd* parent_;
    struct Session;
    std::unique_ptr<Session> session_;
};
