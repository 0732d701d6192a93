// Text exchange between a dialog's members and its boxes.
#include "framework/dialog_numbers.h"
#include "host/afxwin.h"

// The id is recorded before the control is looked up, so lastControlId names the requested box
// even when the dialog lacks it. UpdateData uses it to place the focus after a failure.
HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    lastControlId_ = nIDC;
    const CWnd* control = m_pDlgWnd == nullptr ? nullptr : m_pDlgWnd->GetDlgItem(nIDC);
    return control == nullptr ? nullptr : control->GetSafeHwnd();
}

void CDataExchange::Fail() {
    failed_ = true;
}

namespace {

// The box of the exchange, prepared for a failure; nullptr (and the exchange failed) when the
// dialog has no such control.
CWnd* prepareBox(CDataExchange& exchange, int nIDC) {
    exchange.PrepareEditCtrl(nIDC);
    CWnd* box = exchange.m_pDlgWnd == nullptr ? nullptr : exchange.m_pDlgWnd->GetDlgItem(nIDC);
    if (box == nullptr) {
        AfxMessageBox(("The dialog has no control " + std::to_string(nIDC) + ".").c_str(),
                      MB_ICONEXCLAMATION);
        exchange.Fail();
    }
    return box;
}

// Moves one value between a member and its box, in the direction given by m_bSaveAndValidate:
// FALSE writes the formatted value to the box, anything else parses the box into the value.
template <typename Value, typename Parse, typename Format>
void exchangeText(CDataExchange* pDX, int nIDC, Value& value, Parse parse, Format format,
                  const char* notANumber) {
    // After one failure the remaining exchanges do nothing, so the user sees one message and the
    // last control id stays that of the failing box.
    if (pDX == nullptr || pDX->failed()) {
        return;
    }
    CWnd* box = prepareBox(*pDX, nIDC);
    if (box == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate == FALSE) {
        box->SetWindowText(format(value).c_str());
        return;
    }
    const std::optional<Value> parsed = parse(box->GetWindowText());
    if (!parsed) {
        AfxMessageBox(notANumber, MB_ICONEXCLAMATION);
        pDX->Fail();
        return;
    }
    // Reached only after a successful parse, so a bad entry such as "abc" leaves the member as it
    // was. Members exchanged before a later failure keep their new values.
    value = *parsed;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    exchangeText(pDX, nIDC, value, fennimar::parseDialogInt, fennimar::formatDialogInt,
                 "Please enter an integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    exchangeText(pDX, nIDC, value, fennimar::parseDialogDouble, fennimar::formatDialogDouble,
                 "Please enter a number.");
}
