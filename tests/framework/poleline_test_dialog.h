#pragma once
// A dialog of the tests on template 101: the twelve values of a pole line as members, bound in
// the order the parameters dialog binds them, with its context help.

#include <string_view>

#include "host/afxwin.h"
#include "host/winuser.h"
#include "resources/poleline_help_map.h"

namespace fennimar::test {

class PolelineTestDialog : public CDialog {
  public:
    PolelineTestDialog() : CDialog(101) {}

    BOOL OnInitDialog() override {
        cableMaxTemperature = 220;
        cableTension = 1000.0;
        cableMinTemperature = 0;
        sagTableHighTemperature = 100;
        sagTableLowTemperature = 60;
        sagTableTempIncrement = 4;
        xScaleFeetperInch = 200.0;
        yScaleFeetperInch = 20.0;
        noConductors = 3;
        weightPerFoot = 1.2;
        coeffExpansion = 0.00001;
        coeff10YearCreep = 0.0002;
        return CDialog::OnInitDialog();
    }

    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, 1008, cableTension);
        DDX_Text(pDX, 1018, cableMaxTemperature);
        DDX_Text(pDX, 1019, cableMinTemperature);
        DDX_Text(pDX, 1022, sagTableHighTemperature);
        DDX_Text(pDX, 1021, sagTableLowTemperature);
        DDX_Text(pDX, 1025, sagTableTempIncrement);
        DDX_Text(pDX, 1010, xScaleFeetperInch);
        DDX_Text(pDX, 1011, yScaleFeetperInch);
        DDX_Text(pDX, 1020, noConductors);
        DDX_Text(pDX, -1, weightPerFoot);
        DDX_Text(pDX, 1002, coeffExpansion);
        DDX_Text(pDX, 1005, coeff10YearCreep);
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
        switch (nID) {
            case 1018:
                return "cableMaxTemperature";
            case 1008:
                return "cableTension";
            case 1019:
                return "cableMinTemperature";
            case 1022:
                return "sagTableHighTemperature";
            case 1021:
                return "sagTableLowTemperature";
            case 1025:
                return "sagTableTempIncrement";
            case 1010:
                return "xScaleFeetperInch";
            case 1011:
                return "yScaleFeetperInch";
            case 1020:
                return "noConductors";
            case -1:
                return "weightPerFoot";
            case 1002:
                return "coeffExpansion";
            case 1005:
                return "coeff10YearCreep";
            default:
                return nullptr;
        }
    }

    int cableMaxTemperature = 0;
    double cableTension = 0;
    int cableMinTemperature = 0;
    int sagTableHighTemperature = 0;
    int sagTableLowTemperature = 0;
    int sagTableTempIncrement = 0;
    double xScaleFeetperInch = 0;
    double yScaleFeetperInch = 0;
    int noConductors = 0;
    double weightPerFoot = 0;
    double coeffExpansion = 0;
    double coeff10YearCreep = 0;

  private:
    static ULONG_PTR helpMap() {
        // The platform passes the help map through the call's integer argument.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
        return reinterpret_cast<ULONG_PTR>(polelineHelpMap);
    }
};

}  // namespace fennimar::test
