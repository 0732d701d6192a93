#pragma once
// The "Poleline Parameters" dialog (template 101): the twelve values of a line. Opened by the
// Sag command with the defaults, or on a stored cable (cableObjectId set before DoModal) to show
// the values entered when it was designed, in boxes that are read-only then. Its boxes, their
// members and the rules come from the parameter table (parameters/parameter_table.h).

#include <string>

#include "host/acdb_ids.h"
#include "host/afxwin.h"
#include "parameters/parameter_table.h"
#include "parameters/span_parameters.h"
#include "records/read_refusals.h"

namespace fennimar {

class ParametersDialog : public CDialog {
  public:
    static constexpr UINT kTemplateId = 101;
    // The help file of the dialog's context help.
    static constexpr const char* kHelpFile = "poleline";

    explicit ParametersDialog(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    BOOL OnCommand(UINT nID) override;
    [[nodiscard]] const char* memberNameOf(int nID) const override;

    // The values the boxes show, and after OK the values typed into them.
    SpanParameters parameters;
    // The cable whose stored values are shown; null for the defaults.
    AcDbObjectId cableObjectId;
    // When set (the Sag command), OK refuses values with which the design would hang or break:
    // it names the box and the rule in a message and keeps the dialog open on that box.
    bool refusesUnsoundValues = false;

    // Whether the host refused to open the stored cable's records when the dialog opened; the
    // dialog then closes at once (Cancel) rather than show defaults as stored values.
    [[nodiscard]] bool storedValuesRefused() const { return storedReadRefusals_.any(); }

  private:
    void readStoredCable();
    // The text of the label beside the parameter's box, as the dialog shows it.
    [[nodiscard]] std::string labelOf(const ParameterRow& parameter) const;

    ReadRefusals storedReadRefusals_;
};

}  // namespace fennimar
