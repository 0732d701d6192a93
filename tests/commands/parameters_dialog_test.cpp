/*
 * Runs the parameters dialog with scripted user actions and checks its result, its parameters and
 * the transcript. Each script is the list of lines given to ModuleHost; the presenter reads them
 * one by one, and the last one closes the dialog with OK or Cancel. Without a cable the dialog
 * starts from the SpanParameters defaults and copies the boxes into its parameters on OK. With
 * cableObjectId set before DoModal it shows what is stored on that entity instead, and on a stored
 * cable it refuses typing. The help tests swap in a presenter that records requests before passing
 * them on.
 */
#include "commands/parameters_dialog.h"

#include <gtest/gtest.h>
#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "commands/extension_module.h"
#include "output/entity_space.h"
#include "records/span_data_record.h"
#include "tests/commands/module_host.h"

namespace fennimar {
namespace {

// Shows everything as the scripted presenter does and keeps each help request.
class HelpRecordingPresenter : public DialogPresenter {
  public:
    // The inner presenter gets the caller's source and transcript, so scripts and output work as
    // they do without the recording.
    HelpRecordingPresenter(LineSource& source, Transcript& transcript)
        : scripted_(source, transcript) {}
    void run(DialogSession& session) override { scripted_.run(session); }
    int showMessage(std::string_view text, UINT type) override {
        return scripted_.showMessage(text, type);
    }
    void showHelp(const HelpDisplay& help) override {
        // Stores a copy, so the request can still be checked after the dialog has closed.
        helps.push_back(help);
        scripted_.showHelp(help);
    }
    std::vector<HelpDisplay> helps;

  private:
    ScriptedDialogPresenter scripted_;
};

// Runs the dialog on the module's resources with the given user actions.
INT_PTR runDialog(ParametersDialog& dialog) {
    // Has to live until DoModal returns, so that the module's resources are current while the
    // dialog is created and run.
    const ModuleResourceScope resources;
    return dialog.DoModal();
}

TEST(ParametersDialog, ShowsTheDefaultsAndTakesThemOnOk) {
    ModuleHost module({"OK"});
    ParametersDialog dialog;
    EXPECT_EQ(runDialog(dialog), IDOK);
    // Compares the whole transcript, which fixes the order of the boxes, their captions and the
    // number format: the expansion coefficient appears as 0.00001, not as 1e-05.
    EXPECT_EQ(module.transcript(),
              "\nDialog \"Poleline Parameters\""
              "\n  Weight per Foot (lbs) [weightPerFoot]: 1.2"
              "\n  Coefficient of Expansion [coeffExpansion]: 0.00001"
              "\n  Coefficient of Creepage [coeff10YearCreep]: 0.0002"
              "\n  Maximum Tension [cableTension]: 1000"
              "\n  Maximum Temperature [cableMaxTemperature]: 220"
              "\n  Minimum Temperature [cableMinTemperature]: 0"
              "\n  Number of Conductors [noConductors]: 3"
              "\n  Low Sag Temp (F) [sagTableLowTemperature]: 60"
              "\n  High Sag Temp (F) [sagTableHighTemperature]: 100"
              "\n  Sag Table Increment [sagTableTempIncrement]: 4"
              "\n  X Scale (ft/in) [xScaleFeetperInch]: 200"
              "\n  Y Scale (ft/in) [yScaleFeetperInch]: 20"
              "\nPoleline Parameters: OK"
              "\nDialog \"Poleline Parameters\" closed: OK");
    // The defaults have gone out to text and back on OK. Exact comparison holds because a text
    // such as 1.2 is read back as the same double.
    const SpanParameters defaults;
    const SpanParameters taken = dialog.parameters;
    EXPECT_EQ(taken.weightPerFoot, defaults.weightPerFoot);
    EXPECT_EQ(taken.cableTension, defaults.cableTension);
    EXPECT_EQ(taken.sagTableTempIncrement, defaults.sagTableTempIncrement);
    EXPECT_EQ(taken.yScaleFeetperInch, 20.0);
}

TEST(ParametersDialog, OkReadsEveryBoxIntoItsMember) {
    // Every value differs from the default shown in the test above, so a box that is not read back
    // makes its check fail. The script also covers exponent notation and negative temperatures.
    ModuleHost module({"weightPerFoot=0.66", "coeffExpansion=1.1e-05", "coeff10YearCreep=0.0003",
                       "cableTension=2500", "cableMaxTemperature=180", "cableMinTemperature=-20",
                       "noConductors=1", "sagTableLowTemperature=-10",
                       "sagTableHighTemperature=120", "sagTableTempIncrement=10",
                       "xScaleFeetperInch=100", "yScaleFeetperInch=10", "OK"});
    ParametersDialog dialog;
    ASSERT_EQ(runDialog(dialog), IDOK);
    EXPECT_EQ(dialog.parameters.weightPerFoot, 0.66);
    EXPECT_EQ(dialog.parameters.coeffExpansion, 1.1e-05);
    EXPECT_EQ(dialog.parameters.coeff10YearCreep, 0.0003);
    EXPECT_EQ(dialog.parameters.cableTension, 2500.0);
    EXPECT_EQ(dialog.parameters.cableMaxTemperature, 180);
    EXPECT_EQ(dialog.parameters.cableMinTemperature, -20);
    EXPECT_EQ(dialog.parameters.noConductors, 1);
    EXPECT_EQ(dialog.parameters.sagTableLowTemperature, -10);
    EXPECT_EQ(dialog.parameters.sagTableHighTemperature, 120);
    EXPECT_EQ(dialog.parameters.sagTableTempIncrement, 10);
    EXPECT_EQ(dialog.parameters.xScaleFeetperInch, 100.0);
    EXPECT_EQ(dialog.parameters.yScaleFeetperInch, 10.0);
}

TEST(ParametersDialog, CancelDoesNotReadTheBoxesBack) {
    // The 5 reaches the box but not the member, which keeps its default of 1.2.
    ModuleHost module({"weightPerFoot=5", "Cancel"});
    ParametersDialog dialog;
    EXPECT_EQ(runDialog(dialog), IDCANCEL);
    EXPECT_EQ(dialog.parameters.weightPerFoot, 1.2);
}

TEST(ParametersDialog, ANonNumberKeepsTheDialogOpenWithTheFrameworksMessage) {
    // The first OK fails on "three" and leaves the dialog open, so the script needs a corrected
    // value and a second OK.
    ModuleHost module({"noConductors=three", "OK", "noConductors=2", "OK"});
    ParametersDialog dialog;
    EXPECT_EQ(runDialog(dialog), IDOK);
    // The expected text runs on to the next action, which shows that the dialog went on reading
    // input after moving the focus to the faulty box.
    EXPECT_NE(module.transcript().find("\nPoleline Parameters: OK"
                                       "\n  Message: Please enter an integer."
                                       "\n  Focus: Number of Conductors [noConductors]"
                                       "\nPoleline Parameters: noConductors=2"),
              std::string::npos)
        << module.transcript();
    EXPECT_EQ(dialog.parameters.noConductors, 2);
}

TEST(ParametersDialog, WithoutTheSagCommandsChecksItRefusesNothing) {
    // Zero converts as a valid number in both boxes, and the plain dialog has no range check of
    // its own, so its caller can receive a weight or an increment of 0.
    ModuleHost module({"weightPerFoot=0", "sagTableTempIncrement=0", "OK"});
    ParametersDialog dialog;
    EXPECT_EQ(runDialog(dialog), IDOK);
    EXPECT_EQ(dialog.parameters.weightPerFoot, 0.0);
    EXPECT_EQ(module.transcript().find("Message:"), std::string::npos);
}

// The action is one script line; style and contextId are what the presenter should be asked for.
// GoogleTest builds the test name from name, so it must be unique and hold only letters, digits
// and underscores.
struct HelpCase {
    std::string name;
    std::string action;
    HelpStyle style;
    DWORD contextId;
};

// Names the case in test listings.
void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.name;
}

class ParametersDialogHelp : public testing::TestWithParam<HelpCase> {};

TEST_P(ParametersDialogHelp, AsksTheHelpFilePolelineWithTheHelpMap) {
    // Asking for help does not close the dialog, so Cancel has to follow the action.
    ModuleHost module({GetParam().action, "Cancel"});
    // Built on the module's present line source. setInput destroys that object when it installs a
    // new one, so it must not be called after this point.
    auto presenter =
        std::make_unique<HelpRecordingPresenter>(module.input(), module.host.transcript());
    // Taken before the move, which leaves the unique_ptr empty. The framework then owns the
    // presenter, and the reference serves to read the recorded requests.
    HelpRecordingPresenter& recording = *presenter;
    module.host.dialogFramework().setPresenter(std::move(presenter));
    ParametersDialog dialog;
    runDialog(dialog);
    // Ends the test unless there is exactly one request, which makes the index 0 below valid.
    ASSERT_EQ(recording.helps.size(), 1U) << module.transcript();
    EXPECT_EQ(recording.helps[0].helpFile, "poleline");
    EXPECT_EQ(recording.helps[0].style, GetParam().style);
    EXPECT_EQ(recording.helps[0].contextId, GetParam().contextId);
}

// A right click asks for the context menu style and F1 for the popup, with the context number
// belonging to the box: weightPerFoot gives 499 either way. "F1 -1" names that same box by its
// control id. The help button asks for the contents, with context 0.
const HelpCase kHelpCases[] = {
    {"RightClickXScale", "RCLICK xScaleFeetperInch", HelpStyle::ContextMenu, 55},
    {"RightClickYScale", "RCLICK yScaleFeetperInch", HelpStyle::ContextMenu, 511},
    {"RightClickWeight", "RCLICK weightPerFoot", HelpStyle::ContextMenu, 499},
    {"RightClickIncrement", "RCLICK sagTableTempIncrement", HelpStyle::ContextMenu, 525},
    {"F1OnTension", "F1 cableTension", HelpStyle::Popup, 508},
    {"F1OnWeightById", "F1 -1", HelpStyle::Popup, 499},
    {"HelpButton", "HELP", HelpStyle::Contents, 0},
};

// Uses the case's name as the suffix, as in
// Cases/ParametersDialogHelp.AsksTheHelpFilePolelineWithTheHelpMap/HelpButton.
INSTANTIATE_TEST_SUITE_P(Cases, ParametersDialogHelp, testing::ValuesIn(kHelpCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

TEST(ParametersDialog, NamesTheMemberOfEveryBox) {
    const ParametersDialog dialog;
    // The id -1 is a real entry, the weight box, and not a marker for a missing one; an unknown id
    // gives nullptr.
    const std::vector<std::pair<int, std::string>> boxes = {
        {1008, "cableTension"},           {1018, "cableMaxTemperature"},
        {1019, "cableMinTemperature"},    {1022, "sagTableHighTemperature"},
        {1021, "sagTableLowTemperature"}, {1025, "sagTableTempIncrement"},
        {1010, "xScaleFeetperInch"},      {1011, "yScaleFeetperInch"},
        {1020, "noConductors"},           {-1, "weightPerFoot"},
        {1002, "coeffExpansion"},         {1005, "coeff10YearCreep"}};
    for (const auto& [id, member] : boxes) {
        // Checked first, because the comparison below needs a name to read.
        ASSERT_NE(dialog.memberNameOf(id), nullptr) << id;
        EXPECT_EQ(dialog.memberNameOf(id), member);
    }
    // 1 is IDOK, a button and not a box, so it has no member name.
    EXPECT_EQ(dialog.memberNameOf(1), nullptr);
    EXPECT_EQ(dialog.memberNameOf(1003), nullptr);
    EXPECT_EQ(dialog.templateId(), 101U);
    EXPECT_TRUE(dialog.cableObjectId.isNull());
}

// A polyline in model space carrying a span data record written from the span.
AcDbObjectId storedCable(CatenarySpan& span) {
    // The caller's span is changed: it leaves with cableObjectId set to the new polyline. Once
    // appended, the polyline belongs to the drawing database, so it is closed here and never
    // deleted.
    auto* polyline = new AcDbPolyline(2);
    polyline->addVertexAt(0, span.getStartPoint());
    polyline->addVertexAt(1, span.getEndPoint());
    AcDbObjectId id;
    EXPECT_EQ(appendToSpace(ACDB_MODEL_SPACE, *polyline, id), Acad::eOk);
    // Closed before the record is written, since an object still open for write cannot be opened
    // again in ObjectARX.
    polyline->close();
    // Must come before writeSpanData, which gets no other reference to the cable than the one in
    // the span.
    span.cableObjectId = id;
    EXPECT_EQ(writeSpanData(span, "2A"), Acad::eOk);
    return id;
}

// The tension box shows the tension entered ("maxCableTensionAllowed"), not the tension of the
// cable's last state ("cableTension"); every box refuses typing.
TEST(ParametersDialog, OpenedOnAStoredCableShowsItsStoredValues) {
    ModuleHost module({"cableTension=5", "OK"});
    // The two tensions differ on purpose of the check: 917.25 is that of the last state and 2500
    // the one entered, so showing the wrong one fails below.
    CatenarySpan span({1, 2}, {2.5, 2.2}, -20.0, 1.1e-05, 0.0003, 917.25, -20, 180, 2, -10, 90, 5,
                      150, 15, 0.66, 2500.0);
    ParametersDialog dialog;
    // Set before the dialog runs, because the stored values are loaded when it opens.
    dialog.cableObjectId = storedCable(span);
    ASSERT_EQ(runDialog(dialog), IDOK);

    // Neither the 917.25 of the last state nor the 5 typed by the script may arrive here.
    EXPECT_EQ(dialog.parameters.cableTension, 2500.0);
    EXPECT_EQ(dialog.parameters.coeffExpansion, 1.1e-05);
    EXPECT_EQ(dialog.parameters.coeff10YearCreep, 0.0003);
    EXPECT_EQ(dialog.parameters.weightPerFoot, 0.66);
    EXPECT_EQ(dialog.parameters.xScaleFeetperInch, 150.0);
    EXPECT_EQ(dialog.parameters.yScaleFeetperInch, 15.0);
    EXPECT_EQ(dialog.parameters.noConductors, 2);
    EXPECT_EQ(dialog.parameters.cableMaxTemperature, 180);
    EXPECT_EQ(dialog.parameters.cableMinTemperature, -20);
    EXPECT_EQ(dialog.parameters.sagTableLowTemperature, -10);
    EXPECT_EQ(dialog.parameters.sagTableHighTemperature, 90);
    EXPECT_EQ(dialog.parameters.sagTableTempIncrement, 5);
    EXPECT_NE(module.transcript().find("\n  Maximum Tension [cableTension]: 2500  (read-only)"
                                       "\n  Maximum Temperature [cableMaxTemperature]: 180  "
                                       "(read-only)"),
              std::string::npos)
        << module.transcript();
    // The refused entry is answered with a message and the dialog stays open, so the OK that
    // follows still closes it.
    EXPECT_NE(module.transcript().find("\nPoleline Parameters: cableTension=5"
                                       "\n  Message: Maximum Tension is read-only: its value "
                                       "cannot be changed here.\nPoleline Parameters: OK"),
              std::string::npos)
        << module.transcript();
}

TEST(ParametersDialog, OpenedOnAnEntityWithoutRecordsShowsTheReadersDefaults) {
    ModuleHost module({"OK"});
    // This polyline gets no span data record, so the reader finds nothing to load.
    auto* polyline = new AcDbPolyline(2);
    polyline->addVertexAt(0, {0, 0});
    AcDbObjectId id;
    ASSERT_EQ(appendToSpace(ACDB_MODEL_SPACE, *polyline, id), Acad::eOk);
    polyline->close();
    ParametersDialog dialog;
    dialog.cableObjectId = id;
    ASSERT_EQ(runDialog(dialog), IDOK);
    // The reader's own values for absent data replace the dialog's defaults: -1 instead of 1.2 for
    // the weight, and -300 instead of 3 for the conductors. Code that takes parameters from such
    // an entity receives these numbers as they are, even after OK.
    EXPECT_EQ(dialog.parameters.weightPerFoot, -1.0);
    EXPECT_EQ(dialog.parameters.cableTension, -1.0);
    EXPECT_EQ(dialog.parameters.noConductors, -300);
    EXPECT_EQ(dialog.parameters.sagTableTempIncrement, -300);
}

}  // namespace
}  // namespace fennimar
