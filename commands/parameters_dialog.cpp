#include "commands/parameters_dialog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "commands/design/parameter_rules.h"
#include "records/record_values.h"
#include "records/span_data_record.h"
#include "resources/poleline_help_map.h"

namespace fennimar {

namespace {

// The boxes of the template, in the order the data exchange binds them.
struct Box {
    SpanParameter parameter;
    int controlId;
    // cppcheck-suppress unusedStructMember ; read through memberNameOf
    const char* memberName;
    const char* label;  // the label beside the box, as the user reads it
};

constexpr std::array<Box, 12> kBoxes = {{
    {SpanParameter::cableTension, 1008, "cableTension", "Maximum Tension"},
    {SpanParameter::cableMaxTemperature, 1018, "cableMaxTemperature", "Maximum Temperature"},
    {SpanParameter::cableMinTemperature, 1019, "cableMinTemperature", "Minimum Temperature"},
    {SpanParameter::sagTableHighTemperature, 1022, "sagTableHighTemperature", "High Sag Temp (F)"},
    {SpanParameter::sagTableLowTemperature, 1021, "sagTableLowTemperature", "Low Sag Temp (F)"},
    {SpanParameter::sagTableTempIncrement, 1025, "sagTableTempIncrement", "Sag Table Increment"},
    {SpanParameter::xScaleFeetperInch, 1010, "xScaleFeetperInch", "X Scale (ft/in)"},
    {SpanParameter::yScaleFeetperInch, 1011, "yScaleFeetperInch", "Y Scale (ft/in)"},
    {SpanParameter::noConductors, 1020, "noConductors", "Number of Conductors"},
    {SpanParameter::weightPerFoot, -1, "weightPerFoot", "Weight per Foot (lbs)"},
    {SpanParameter::coeffExpansion, 1002, "coeffExpansion", "Coefficient of Expansion"},
    {SpanParameter::coeff10YearCreep, 1005, "coeff10YearCreep", "Coefficient of Creepage"},
}};

constexpr UINT kHelpButtonId = 3;

const Box& boxOf(SpanParameter parameter) {
    const auto* const box = std::find_if(kBoxes.begin(), kBoxes.end(), [parameter](const Box& b) {
        return b.parameter == parameter;
    });
    return box == kBoxes.end() ? kBoxes.front() : *box;
}

// WinHelpA takes the help map's address as its data word.
ULONG_PTR helpMap() {
    return reinterpret_cast<ULONG_PTR>(polelineHelpMap);  // NOLINT(*-reinterpret-cast)
}

}  // namespace

ParametersDialog::ParametersDialog(CWnd* parent) : CDialog(kTemplateId, parent) {}

SpanParameters ParametersDialog::spanParameters() const {
    SpanParameters parameters;
    parameters.cableMaxTemperature = cableMaxTemperature;
    parameters.cableTension = cableTension;
    parameters.cableMinTemperature = cableMinTemperature;
    parameters.sagTableHighTemperature = sagTableHighTemperature;
    parameters.sagTableLowTemperature = sagTableLowTemperature;
    parameters.sagTableTempIncrement = sagTableTempIncrement;
    parameters.xScaleFeetperInch = xScaleFeetperInch;
    parameters.yScaleFeetperInch = yScaleFeetperInch;
    parameters.noConductors = noConductors;
    parameters.weightPerFoot = weightPerFoot;
    parameters.coeffExpansion = coeffExpansion;
    parameters.coeff10YearCreep = coeff10YearCreep;
    return parameters;
}

void ParametersDialog::setMembers(const SpanParameters& parameters) {
    cableMaxTemperature = parameters.cableMaxTemperature;
    cableTension = parameters.cableTension;
    cableMinTemperature = parameters.cableMinTemperature;
    sagTableHighTemperature = parameters.sagTableHighTemperature;
    sagTableLowTemperature = parameters.sagTableLowTemperature;
    sagTableTempIncrement = parameters.sagTableTempIncrement;
    xScaleFeetperInch = parameters.xScaleFeetperInch;
    yScaleFeetperInch = parameters.yScaleFeetperInch;
    noConductors = parameters.noConductors;
    weightPerFoot = parameters.weightPerFoot;
    coeffExpansion = parameters.coeffExpansion;
    coeff10YearCreep = parameters.coeff10YearCreep;
}

void ParametersDialog::readStoredCable() {
    const RecordValues record = readSpanDataRecord(cableObjectId, &storedReadRefusals_);
    cableTension = readSpanDataReal(record, "cableTension");
    coeffExpansion = readSpanDataReal(record, "coeffExpansion");
    coeff10YearCreep = readSpanDataReal(record, "coeff10YearCreep");
    weightPerFoot = readSpanDataReal(record, "weightPerFoot");
    xScaleFeetperInch = readSpanDataReal(record, "xScaleFeetperInch");
    yScaleFeetperInch = readSpanDataReal(record, "yScaleFeetperInch");
    noConductors = readSpanDataInt(record, "noConductors");
    cableMaxTemperature = readSpanDataInt(record, "cableMaxTemperature");
    cableMinTemperature = readSpanDataInt(record, "cableMinTemperature");
    sagTableLowTemperature = readSpanDataInt(record, "sagTableLowTemperature");
    sagTableHighTemperature = readSpanDataInt(record, "sagTableHighTemperature");
    sagTableTempIncrement = readSpanDataInt(record, "sagTableTempIncrement");
}

BOOL ParametersDialog::OnInitDialog() {
    if (cableObjectId.isNull()) {
        setMembers(SpanParameters{});
    } else {
        readStoredCable();
        if (storedValuesRefused()) {
            EndDialog(IDCANCEL);
            return FALSE;
        }
    }
    return CDialog::OnInitDialog();
}

void ParametersDialog::DoDataExchange(CDataExchange* pDX) {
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

    if (pDX->m_bSaveAndValidate == FALSE || !refusesUnsoundValues || pDX->failed()) {
        return;
    }
    if (const std::optional<ParameterProblem> problem = findParameterProblem(spanParameters())) {
        const Box& box = boxOf(problem->parameter);
        const std::string message = std::string(box.label) + " " + problem->rule + ".";
        AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
        pDX->PrepareEditCtrl(box.controlId);
        pDX->Fail();
    }
}

void ParametersDialog::OnContextMenu(CWnd* pWnd, CPoint /*point*/) {
    if (pWnd != nullptr) {
        WinHelpA(pWnd->GetSafeHwnd(), kHelpFile, HELP_CONTEXTMENU, helpMap());
    }
}

BOOL ParametersDialog::OnHelpInfo(HELPINFO* pHelpInfo) {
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
            return CDialog::OnCommand(nID);
    }
}

const char* ParametersDialog::memberNameOf(int nID) const {
    const auto* const box = std::find_if(kBoxes.begin(), kBoxes.end(),
                                         [nID](const Box& b) { return b.controlId == nID; });
    return box == kBoxes.end() ? nullptr : box->memberName;
}

}  // namespace fennimar
