// The scripted presenter: dialog lines from the input, what the dialog shows in the transcript.
#include "framework/scripted_dialog_presenter.h"

#include <gtest/gtest.h>

#include "tests/framework/framework_test_support.h"
#include "tests/framework/poleline_test_dialog.h"

namespace fennimar::test {
namespace {

// What the presenter writes as the dialog opens: the title, then one line per box with its
// caption, its member name in brackets and its text. The values are the defaults, since
// OnInitDialog resets the parameters first. A transcript line begins with its newline instead of
// ending in one, so a test can append the next expected line directly.
const std::string opening =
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
    "\n  Y Scale (ft/in) [yScaleFeetperInch]: 20";

// Runs the test dialog on typed lines and keeps everything the presenter wrote. framework_ has to
// stay the first member, because module_ is initialised through it.
class ScriptedPresenter : public testing::Test {
  protected:
    ScriptedPresenter() : module_(framework_->createModuleHandle("fennimar.arx", resourcesDir())) {
        // Template 101 and the help file are resources of this module, so it must be the current
        // resource handle before a dialog opens.
        framework_->pushResourceHandle(module_);
    }

    // Runs the dialog on these input lines; the dialog's result.
    INT_PTR run(const std::vector<std::string>& lines) {
        source_ = std::make_unique<FixedLineSource>(lines);
        auto presenter = std::make_unique<ScriptedDialogPresenter>(*source_, transcript_);
        // The framework takes ownership in the next line; the plain pointer lets a test ask
        // inputEnded() after the dialog has closed.
        presenter_ = presenter.get();
        framework_->setPresenter(std::move(presenter));
        return dialog_.DoModal();
    }

    // The transcript after the dialog's opening lines.
    [[nodiscard]] std::string afterOpening() const {
        const std::string& text = transcript_.text();
        EXPECT_TRUE(text.starts_with(opening)) << text;
        // EXPECT_TRUE does not stop the test, so a transcript with another opening comes back
        // whole. Cutting it regardless could throw when it is shorter than the opening.
        return text.starts_with(opening) ? text.substr(opening.size()) : text;
    }

    ScopedFramework framework_;
    HINSTANCE module_;
    Transcript transcript_;
    std::unique_ptr<FixedLineSource> source_;
    ScriptedDialogPresenter* presenter_ = nullptr;
    PolelineTestDialog dialog_;
};

// Typing only changes the text of a box, so "hot" is shown as typed and is refused at OK, when the
// exchange needs an integer. The dialog then stays open with the focus on that box, and the
// corrected value lets the second OK through. Names and commands are matched without regard to
// case, and blanks around the equals sign are dropped.
TEST_F(ScriptedPresenter, ASessionFromOpeningToOk) {
    const INT_PTR result = run({"cableMaxTemperature=hot", "cableTension = 1500", "OK",
                                "cablemaxtemperature=180", "RCLICK xScaleFeetperInch", "ok"});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(
        transcript_.text(),
        opening +
            "\nPoleline Parameters: cableMaxTemperature=hot"
            "\n  Maximum Temperature [cableMaxTemperature]: hot"
            "\nPoleline Parameters: cableTension = 1500"
            "\n  Maximum Tension [cableTension]: 1500"
            "\nPoleline Parameters: OK"
            "\n  Message: Please enter an integer."
            "\n  Focus: Maximum Temperature [cableMaxTemperature]"
            "\nPoleline Parameters: cablemaxtemperature=180"
            "\n  Maximum Temperature [cableMaxTemperature]: 180"
            "\nPoleline Parameters: RCLICK xScaleFeetperInch"
            "\n  What's This? 55: X Scale"
            "\n    The horizontal scale of the profile drawing, in feet per drawing unit (the"
            "\n    dialog says ft/in: feet per inch of the plotted profile). Distances between"
            "\n    the picked attachment points are multiplied by it. Whole feet are used: 12.7"
            "\n    counts as 12."
            "\n"
            "\n    Typical values: 100 or 200 ft/in for a plan-and-profile sheet, 50 ft/in for"
            "\n    short spans in town. Default 200."
            "\nPoleline Parameters: ok"
            "\nDialog \"Poleline Parameters\" closed: OK");
    // The 1500 typed before the refused OK is still there at the accepted one.
    EXPECT_EQ(dialog_.parameters.cableTension, 1500.0);
    EXPECT_EQ(dialog_.parameters.cableMaxTemperature, 180);
    // The last "ok" closed the dialog before the presenter had to ask for a line that was not
    // there.
    EXPECT_FALSE(presenter_->inputEnded());
}

struct LineCase {
    const char* line;
    const char* shown;  // what the line adds to the transcript after its own echo
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ScriptedLine : public ScriptedPresenter, public testing::WithParamInterface<LineCase> {};

TEST_P(ScriptedLine, ShowsItsEffect) {
    const LineCase& input = GetParam();
    // Cancel closes the dialog after the one line under test; without it the message about the
    // ended input would join the transcript.
    EXPECT_EQ(run({input.line, "Cancel"}), IDCANCEL);
    // The transcript shows an empty line as the prompt alone.
    const std::string echo = *input.line == '\0' ? "" : std::string(" ") + input.line;
    // The whole rest of the transcript is compared, so a line that shows anything beyond its
    // expected effect fails too.
    EXPECT_EQ(afterOpening(), "\nPoleline Parameters:" + echo + input.shown +
                                  "\nPoleline Parameters: Cancel"
                                  "\nDialog \"Poleline Parameters\" closed: Cancel");
}

// A box answers to its member name or its control id: weightPerFoot and -1 reach the same one. An
// empty value is accepted and clears the box, as 1025= shows. Control 1003 is a caption: help can
// be asked for it, but nothing can be typed into it. A command with words it does not take, such
// as "OK now", is not understood at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedLine,
    testing::Values(
        LineCase{"weightPerFoot=0.5", "\n  Weight per Foot (lbs) [weightPerFoot]: 0.5"},
        LineCase{"-1=2.5", "\n  Weight per Foot (lbs) [weightPerFoot]: 2.5"},
        LineCase{"1025=", "\n  Sag Table Increment [sagTableTempIncrement]: "},
        LineCase{"nosuch=1", "\n  Message: There is no box nosuch."},
        LineCase{"1003=x", "\n  Message: Weight per Foot (lbs) is not a box to type into."},
        LineCase{"sag",
                 "\n  Message: Not understood: \"sag\". Type NAME=VALUE, OK, Cancel, HELP, "
                 "F1 NAME or RCLICK NAME."},
        LineCase{"",
                 "\n  Message: Not understood: \"\". Type NAME=VALUE, OK, Cancel, HELP, F1 "
                 "NAME or RCLICK NAME."},
        LineCase{"OK now",
                 "\n  Message: Not understood: \"OK now\". Type NAME=VALUE, OK, Cancel, "
                 "HELP, F1 NAME or RCLICK NAME."},
        LineCase{"RCLICK", "\n  Message: Name the control: RCLICK NAME."},
        LineCase{"F1 nosuch", "\n  Message: There is no control nosuch."},
        LineCase{"RCLICK 1003",
                 "\n  What's This?\n    No help topic is associated with this item."},
        LineCase{"F1", "\n  Help\n    No help topic is associated with this item."},
        LineCase{"F1 noConductors",
                 "\n  Help 520: Number of Conductors"
                 "\n    The number of conductors strung on the poles of the line (phase wires,"
                 "\n    neutral, shield wire), all of the same cable. The pole loads are those of"
                 "\n    all the conductors together. Give at least 1."
                 "\n"
                 "\n    Typical values: 1 to 4 (3 for a three-phase line, 4 with its neutral)."
                 "\n    Default 3."}));

TEST_F(ScriptedPresenter, TheHelpButtonShowsTheContents) {
    // The line reaches the dialog as command 3, which opens the help contents. Only the beginning
    // of the contents and of the index is checked below, so the rest of the help text may change
    // freely.
    run({"help", "Cancel"});
    const std::string shown = afterOpening();
    EXPECT_TRUE(
        shown.starts_with("\nPoleline Parameters: help"
                          "\n  Help contents: Poleline Parameters Help"
                          "\n    The Poleline Parameters dialog holds"))
        << shown;
    EXPECT_NE(shown.find("\n    Index:\n      Clearance\n      Coefficient of Creepage"),
              std::string::npos)
        << shown;
}

TEST_F(ScriptedPresenter, ACancelledLineIsEsc) {
    // The OK after ^C is never read, because the dialog has closed by then.
    EXPECT_EQ(run({"cableTension=5", "^C", "OK"}), IDCANCEL);
    EXPECT_EQ(afterOpening(),
              "\nPoleline Parameters: cableTension=5"
              "\n  Maximum Tension [cableTension]: 5"
              "\nPoleline Parameters: ^C"
              "\nDialog \"Poleline Parameters\" closed: Cancel");
    // The 5 stood in the box only: cancelling does not carry it to the member, which keeps its
    // default.
    EXPECT_EQ(dialog_.parameters.cableTension, 1000.0);
}

TEST_F(ScriptedPresenter, TheEndOfTheInputCancelsTheDialog) {
    // The result is that of a cancelled dialog, but the transcript says why, and no prompt is
    // shown for the line that never came.
    EXPECT_EQ(run({"cableTension=5"}), IDCANCEL);
    EXPECT_EQ(afterOpening(),
              "\nPoleline Parameters: cableTension=5"
              "\n  Maximum Tension [cableTension]: 5"
              "\n  The input ended with the dialog open: it is cancelled."
              "\nDialog \"Poleline Parameters\" closed: Cancel");
    EXPECT_TRUE(presenter_->inputEnded());
}

TEST_F(ScriptedPresenter, BoxesWithoutMemberNamesGoByTheirIds) {
    class Unnamed : public CDialog {
      public:
        // This dialog has neither member names nor a data exchange, so its boxes open empty and
        // show their control ids in brackets.
        Unnamed() : CDialog(101) {}
    } unnamed;
    // run() opens dialog_, so this test sets up its own source and presenter, sharing only the
    // transcript.
    FixedLineSource source({"1008=12", "cableTension=3", "Cancel"});
    framework_->setPresenter(std::make_unique<ScriptedDialogPresenter>(source, transcript_));
    EXPECT_EQ(unnamed.DoModal(), IDCANCEL);
    const std::string& text = transcript_.text();
    EXPECT_NE(text.find("\n  Weight per Foot (lbs) [-1]: \n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nPoleline Parameters: 1008=12\n  Maximum Tension [1008]: 12\n"),
              std::string::npos)
        << text;
    // A name that works in the other tests is unknown here, while the id 1008 still reaches the
    // same box.
    EXPECT_NE(text.find("\n  Message: There is no box cableTension."), std::string::npos);
}

TEST_F(ScriptedPresenter, AReadOnlyBoxIsMarkedAndRefusesWhatIsTypedIntoIt) {
    // Must be set before run(), as OnInitDialog goes through the list while the dialog opens. The
    // id -1 is the weight box.
    dialog_.readOnlyBoxes = {-1};
    EXPECT_EQ(run({"weightPerFoot=2", "OK"}), IDOK);
    const std::string& text = transcript_.text();
    // The line after it is part of the search, to show that the mark stays off a box that can be
    // edited.
    EXPECT_NE(text.find("\n  Weight per Foot (lbs) [weightPerFoot]: 1.2  (read-only)"
                        "\n  Coefficient of Expansion [coeffExpansion]: 0.00001\n"),
              std::string::npos)
        << text;
    // The next prompt follows the message directly: a refused value does not show the box again.
    EXPECT_NE(text.find("\nPoleline Parameters: weightPerFoot=2"
                        "\n  Message: Weight per Foot (lbs) is read-only: its value cannot be "
                        "changed here."
                        "\nPoleline Parameters: OK"),
              std::string::npos)
        << text;
    EXPECT_EQ(dialog_.parameters.weightPerFoot, 1.2);
}

TEST_F(ScriptedPresenter, MessagesOutsideADialogAreNotIndented) {
    // The presenter is called directly with no dialog open. Its source has no lines, so the
    // message is answered IDOK without any input.
    FixedLineSource source({});
    ScriptedDialogPresenter presenter(source, transcript_);
    EXPECT_EQ(presenter.showMessage("Hello.", MB_OK), IDOK);
    EXPECT_EQ(transcript_.text(), "\nMessage: Hello.");
}

}  // namespace
}  // namespace fennimar::test
