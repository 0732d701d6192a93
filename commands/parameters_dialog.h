#pragma once
// The "Poleline Parameters" dialog (template 101): the twelve values of a line. Opened by the
// Sag command with the defaults, or on a stored cable (cableObjectId set before DoModal) to show
// the values stored with it.

#include <cstdint>

#include "commands/design/span_parameters.h"
#include "host/acdb_ids.h"
#include "host/afxwin.h"
#include "records/read_refusals.h"

namespace fennimar {

class ParametersDialog : public CDialog {
  public:
    static constexpr UINT kTemplateId = 101;
    // The help file of the dialog's context help.
    static constexpr const char* kHelpFile = "poleline";

    explicit ParametersDialog(CWnd* parent = nullptr);

    // The values as the members hold them.
    [[nodiscard]] SpanParameters spanParameters() const;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    BOOL OnCommand(UINT nID) override;
    [[nodiscard]] const char* memberNameOf(int nID) const override;

    std::int32_t cableMaxTemperature = SpanParameters{}.cableMaxTemperature;
    double cableTension = SpanParameters{}.cableTension;
    std::int32_t cableMinTemperature = SpanParameters{}.cableMinTemperature;
    std::int32_t sagTableHighTemperature = SpanParameters{}.sagTableHighTemperature;
    std::int32_t sagTableLowTemperature = SpanParameters{}.sagTableLowTemperature;
    std::int32_t sagTableTempIncrement = SpanParameters{}.sagTableTempIncrement;
    double xScaleFeetperInch = SpanParameters{}.xScaleFeetperInch;
    double yScaleFeetperInch = SpanParameters{}.yScaleFeetperInch;
    std::int32_t noConductors = SpanParameters{}.noConductors;
    double weightPerFoot = SpanParameters{}.weightPerFoot;
    double coeffExpansion = SpanParameters{}.coeffExpansion;
    double coeff10YearCreep = SpanParameters{}.coeff10YearCreep;
    // The cable whose stored values are shown; null for the defaults.
    AcDbObjectId cableObjectId;
    // When set (the Sag command), OK refuses values with which the design would hang or break:
    // it names the box and the rule in a message and keeps the dialog open on that box.
    bool refusesUnsoundValues = false;

    // Whether the host refused to open the stored cable's records when the dialog opened; the
    // dialog then closes at once (Cancel) rather than show defaults as stored values.
    [[nodiscard]] bool storedValuesRefused() const { return storedReadRefusals_.any(); }

  private:
    void setMembers(const SpanParameters& parameters);
    void readStoredCable();

    ReadRefusals storedReadRefusals_;
};

}  // namespace fennimar
