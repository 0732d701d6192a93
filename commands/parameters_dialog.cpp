/*
 * Runs the dialog's boxes from the parameter table, whose rows pair a control with a member of
 * `parameters`. OnInitDialog first settles the values, from defaults or from the stored cable, and
 * the base class then calls DoDataExchange to show them. On OK the same exchange runs the other
 * way, and there the rules are checked if the caller asked for it. The caller must set
 * cableObjectId and refusesUnsoundValues before DoModal.
 */
#include "commands/parameters_dialog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <variant>

#include "commands/design/parameter_rules.h"
#include "records/record_values.h"
#include "records/span_data_record.h"
#include "resources/poleline_help_map.h"

namespace fennimar {

namespace {

// The order in which the dialog reads the values of a stored cable: the reals, then the whole
// numbers.
constexpr std::array<ParameterRow, kParameterTable.size()> kStoredReadRows =
    rowsInOrder({&SpanParameters::cableTension, &SpanParameters::coeffExpansion,
                 &SpanParameters::coeff10YearCreep, &SpanParameters::weightPerFoot,
                 &SpanParameters::xScaleFeetperInch, &SpanParameters::yScaleFeetperInch,
                 &SpanParameters::noConductors, &SpanParameters::cableMaxTemperature,
                 &SpanParameters::cableMinTemperature, &SpanParameters::sagTableLowTemperature,
                 &SpanParameters::sagTableHighTemperature, &SpanParameters::sagTableTempIncrement});

constexpr UINT kHelpButtonId = 3;

// WinHelpA takes the help map's address as its data word.
ULONG_PTR helpMap() {
    return reinterpret_cast<ULONG_PTR>(polelineHelpMap);  // NOLINT(*-reinterpret-cast)
}

}  // namespace

ParametersDialog::ParametersDialog(CWnd* parent) : CDialog(kTemplateId, parent) {}

// Reads the record once and picks each value out by its row's key. std::visit is needed because
// the members differ in type. Refusals are only noted here, so the caller must check them before
// showing anything.
void ParametersDialog::readStoredCable() {
    const RecordValues record = readSpanDataRecord(cableObjectId, &storedReadRefusals_);
    for (const ParameterRow& row : kStoredReadRows) {
        std::visit(
            [&](auto member) { readSpanDataValue(record, row.recordKey, parameters.*member); },
            row.member);
    }
}

// Falls back on the table's name when the dialog has no such label, so a message can still name
// the value.
std::string ParametersDialog::labelOf(const ParameterRow& parameter) const {
    const CWnd* const label = GetDlgItem(parameter.labelId);
    return label == nullptr ? std::string(parameter.name) : label->GetWindowText();
}

BOOL ParametersDialog::OnInitDialog() {
    if (cableObjectId.isNull()) {
        // Overwrites whatever a caller put into `parameters` before opening the dialog.
        parameters = SpanParameters{};
    } else {
        readStoredCable();
        if (storedValuesRefused()) {
            // Returns without the base call, so no exchange puts values into the boxes.
            EndDialog(IDCANCEL);
            return FALSE;
        }
        // Shown, never taken: nothing typed over a stored value would be used.
        for (const ParameterRow& row : kParameterTable) {
            SendDlgItemMessage(row.controlId, EM_SETREADONLY, TRUE);
        }
    }
    // Comes last because it copies `parameters` into the boxes; called earlier, it would show
    // values from before the stored ones were read.
    return CDialog::OnInitDialog();
}

void ParametersDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (const ParameterRow& row : kExchangeRows) {
        std::visit([&](auto member) { DDX_Text(pDX, row.controlId, parameters.*member); },
                   row.member);
    }

    // The rules apply only when values come out of the boxes and the caller wants them checked.
    // After a failed exchange the members may not hold what was typed, so a second message about
    // them would mislead.
    if (pDX->m_bSaveAndValidate == FALSE || !refusesUnsoundValues || pDX->failed()) {
        return;
    }
    if (const std::optional<ParameterProblem> problem = findParameterProblem(parameters)) {
        const std::string message = labelOf(problem->parameter) + " " + problem->rule + ".";
        AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
        // Names the box to which Fail returns the focus, so it has to come before Fail.
        pDX->PrepareEditCtrl(problem->parameter.controlId);
        pDX->Fail();
    }
}

void ParametersDialog::OnContextMenu(CWnd* pWnd, CPoint /*point*/) {
    if (pWnd != nullptr) {
        WinHelpA(pWnd->GetSafeHwnd(), kHelpFile, HELP_CONTEXTMENU, helpMap());
    }
}

BOOL ParametersDialog::OnHelpInfo(HELPINFO* pHelpInfo) {
    // Help asked for on the dialog itself, not on one of its controls, opens nothing, yet still
    // counts as handled.
    if (pHelpInfo != nullptr && pHelpInfo->hItemHandle != static_cast<HANDLE>(GetSafeHwnd())) {
        WinHelpA(static_cast<HWND>(pHelpInfo->hItemHandle), kHelpFile, HELP_WM_HELP, helpMap());
    }
    return TRUE;
}

BOOL ParametersDialog::OnCommand(UINT nID) {
    switch (nID) {
        case kHelpButtonId:
            WinHelpA(GetSafeHwnd(), kHelpFile, HELP_FINDER, 0);
            return TRUE;
        case ID_HELP:
            OnHelp();
            return TRUE;
        case ID_DEFAULT_HELP:
            OnHelpIndex();
            return TRUE;
        case ID_HELP_FINDER:
            OnHelpFinder();
            return TRUE;
        default:
            // Everything else, IDOK and IDCANCEL included, is left to the base class.
            return CDialog::OnCommand(nID);
    }
}

const char* ParametersDialog::memberNameOf(int nID) const {
    const auto* const row =
        std::find_if(kParameterTable.begin(), kParameterTable.end(),
                     [nID](const ParameterRow& parameter) { return parameter.controlId == nID; });
    // The table's names are literals, so their data ends with a NUL.
    return row == kParameterTable.end() ? nullptr : row->name.data();
}

}  // namespace fennimar
