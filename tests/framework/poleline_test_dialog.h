#pragma once
// A dialog of the tests on template 101: the twelve values of a pole line, bound to their boxes
// by the parameter table in the order the parameters dialog binds them, with its context help and
// the read-only boxes a test asks for.

#include <variant>
#include <vector>

#include "host/afxwin.h"
#include "host/winuser.h"
#include "parameters/parameter_table.h"
#include "parameters/span_parameters.h"
#include "resources/poleline_help_map.h"

namespace fennimar::test {

class PolelineTestDialog : public CDialog {
  public:
    PolelineTestDialog() : CDialog(101) {}

    BOOL OnInitDialog() override {
        parameters = SpanParameters{};
        for (const int box : readOnlyBoxes) {
            SendDlgItemMessage(box, EM_SETREADONLY, TRUE);
        }
        return CDialog::OnInitDialog();
    }

    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        for (const ParameterRow& row : kExchangeRows) {
            std::visit([&](auto member) { DDX_Text(pDX, row.controlId, parameters.*member); },
                       row.member);
        }
    }

    void OnContextMenu(CWnd* pWnd, CPoint /*point*/) override {
        WinHelpA(pWnd->GetSafeHwnd(), "poleline", HELP_CONTEXTMENU, helpMap());
    }

    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override {
        if (pHelpInfo->hItemHandle != GetSafeHwnd()) {
            WinHelpA(static_cast<HWND>(pHelpInfo->hItemHandle), "poleline", HELP_WM_HELP,
                     helpMap());
        }
        return TRUE;
    }

    BOOL OnCommand(UINT nID) override {
        if (nID == 3) {
            WinHelpA(GetSafeHwnd(), "poleline", HELP_FINDER, 0);
            return TRUE;
        }
        return CDialog::OnCommand(nID);
    }

    [[nodiscard]] const char* memberNameOf(int nID) const override {
        for (const ParameterRow& row : kParameterTable) {
            if (row.controlId == nID) {
                return row.name.data();
            }
        }
        return nullptr;
    }

    SpanParameters parameters;
    // The boxes the dialog makes read-only when it opens.
    std::vector<int> readOnlyBoxes;

  private:
    static ULONG_PTR helpMap() {
        // The platform passes the help map through the call's integer argument.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
        return reinterpret_cast<ULONG_PTR>(polelineHelpMap);
    }
};

}  // namespace fennimar::test
