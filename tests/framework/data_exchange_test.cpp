// Modal dialogs built from a template, and text exchange with their members.
#include <map>

#include <gtest/gtest.h>

#include "tests/framework/poleline_fixture.h"

namespace fennimar::test {
namespace {

using DataExchange = PolelineFixture;

// Gathers the edit boxes' texts by control id; labels and buttons are skipped. A second edit box
// with the same id would overwrite the first, so the map relies on the ids of the edit boxes being
// distinct.
std::map<int, std::string> boxTexts(const DialogSession& session) {
    std::map<int, std::string> texts;
    for (std::size_t i = 0; i < session.controlCount(); ++i) {
        if (session.control(i).isEdit()) {
            texts[session.control(i).id] = session.text(i);
        }
    }
    return texts;
}

TEST_F(DataExchange, TheDefaultsShowAsTheFrameworkFormatsThem) {
    PolelineTestDialog dialog;
    std::map<int, std::string> shown;
    std::optional<std::size_t> focus;
    std::string caption;
    // The shown values are copied out while the session is open and checked after run returns.
    const INT_PTR result = run(dialog, [&](DialogSession& session) {
        shown = boxTexts(session);
        focus = session.focus();
        caption = session.caption();
        session.pressButton(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(caption, "Poleline Parameters");
    // The whole map is compared, so an extra or missing edit box fails the test as well as a wrong
    // text. Changing a default of the dialog means changing its entry here.
    const std::map<int, std::string> expected = {{-1, "1.2"},    {1002, "0.00001"}, {1005, "0.0002"},
                                                 {1008, "1000"}, {1010, "200"},   {1011, "20"},
                                                 {1018, "220"},  {1019, "0"},     {1020, "3"},
                                                 {1021, "60"},   {1022, "100"},   {1025, "4"}};
    EXPECT_EQ(shown, expected);
    // The 0 is a control index, as findControl gives it, not a control id.
    EXPECT_EQ(focus, std::optional<std::size_t>(0)) << "the focus starts on OK, the first tab stop";
    EXPECT_TRUE(presenter_.messages.empty());
}

// The parameter table and template 101 agree: each parameter's box is a text box, and the label
// the table names for it is the one the dialog shows beside it.
TEST_F(DataExchange, TheParameterTableNamesTheTemplatesBoxesAndTheirLabels) {
    PolelineTestDialog dialog;
    run(dialog, [](DialogSession& session) {
        for (const ParameterRow& row : kParameterTable) {
            const std::optional<std::size_t> box = session.findControl(row.controlId);
            const std::optional<std::size_t> label = session.findControl(row.labelId);
            // A failed ASSERT leaves only this lambda. The cancel below is then skipped, and the
            // dialog, left open, counts as cancelled, so the test still ends.
            ASSERT_TRUE(box && label) << row.name;
            EXPECT_TRUE(session.control(*box).isEdit()) << row.name;
            // Two independent routes to the label are compared: the one the session pairs with the
            // box, and the control whose id the table names.
            EXPECT_EQ(session.label(*box), session.text(*label)) << row.name;
            EXPECT_EQ(session.memberName(*box), row.name);
        }
        session.cancel();
    });
}

TEST_F(DataExchange, OkReadsEveryBoxIntoItsMember) {
    PolelineTestDialog dialog;
    const INT_PTR result = run(dialog, [](DialogSession& session) {
        // Every value differs from the default its box opens with, so a box that was not read
        // would show up below. The texts also vary in form: blanks around an exponent, a leading
        // plus, a negative number, and whole numbers typed into boxes that hold reals, such as 10
        // for the y scale.
        const std::vector<std::pair<int, const char*>> typed = {
            {-1, "0.75"},   {1002, " 6.4e-6 "}, {1005, "0.0005"}, {1008, "2500.5"},
            {1010, "12.7"}, {1011, "10"},       {1018, "120"},    {1019, "-20"},
            {1020, "+4"},   {1021, "30"},       {1022, "90"},     {1025, "10"}};
        for (const auto& [id, text] : typed) {
            session.setText(indexOf(session, id), text);
        }
        session.pressButton(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(presenter_.messages.empty());
    EXPECT_DOUBLE_EQ(dialog.parameters.weightPerFoot, 0.75);
    EXPECT_DOUBLE_EQ(dialog.parameters.coeffExpansion, 6.4e-6);
    EXPECT_DOUBLE_EQ(dialog.parameters.coeff10YearCreep, 0.0005);
    EXPECT_DOUBLE_EQ(dialog.parameters.cableTension, 2500.5);
    EXPECT_DOUBLE_EQ(dialog.parameters.xScaleFeetperInch, 12.7);
    EXPECT_DOUBLE_EQ(dialog.parameters.yScaleFeetperInch, 10.0);
    EXPECT_EQ(dialog.parameters.cableMaxTemperature, 120);
    EXPECT_EQ(dialog.parameters.cableMinTemperature, -20);
    EXPECT_EQ(dialog.parameters.noConductors, 4);
    EXPECT_EQ(dialog.parameters.sagTableLowTemperature, 30);
    EXPECT_EQ(dialog.parameters.sagTableHighTemperature, 90);
    EXPECT_EQ(dialog.parameters.sagTableTempIncrement, 10);
}

// The dialog makes a box read-only (the platform's EM_SETREADONLY); the framework then refuses
// the user's typing into it, whatever the face, with a message naming the box, and the program
// can still set its text.
TEST_F(DataExchange, AReadOnlyBoxRefusesTypingWithAMessageNamingIt) {
    PolelineTestDialog dialog;
    dialog.readOnlyBoxes = {1008};
    std::vector<bool> readOnly;
    // Starts as true, the opposite of what is expected, so that only a refusal by setText can make
    // it false. For the same reason noSuchBox starts at -1 and typedWhenEditable at false.
    bool typed = true;
    std::string kept;
    LRESULT noSuchBox = -1;
    bool typedWhenEditable = false;
    run(dialog, [&](DialogSession& session) {
        // Two boxes that were not listed are read too, to show that the setting reaches 1008
        // alone.
        for (const int id : {1008, -1, 1018}) {
            readOnly.push_back(session.readOnly(indexOf(session, id)));
        }
        typed = session.setText(indexOf(session, 1008), "5000");
        kept = session.text(indexOf(session, 1008));
        // No control has the id 4242, so the message reaches no window and the answer is 0,
        // against TRUE for the box that exists.
        noSuchBox = dialog.SendDlgItemMessage(4242, EM_SETREADONLY, TRUE);
        EXPECT_EQ(dialog.SendDlgItemMessage(1008, EM_SETREADONLY, FALSE), TRUE);
        // Uses the same box as the refused typing, so the different answer comes from the
        // EM_SETREADONLY just sent. OK then carries 1500 into the member, which shows that the
        // text really changed.
        typedWhenEditable = session.setText(indexOf(session, 1008), "1500");
        session.pressButton(IDOK);
    });
    EXPECT_EQ(readOnly, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(typed);
    EXPECT_EQ(kept, "1000");
    // Exactly one message is expected: the refusal gives it, while the call for the missing
    // control and the later accepted typing add none.
    EXPECT_EQ(messageTexts(),
              std::vector<std::string>{
                  "Maximum Tension is read-only: its value cannot be changed here."});
    EXPECT_EQ(noSuchBox, 0);
    EXPECT_TRUE(typedWhenEditable);
    EXPECT_DOUBLE_EQ(dialog.parameters.cableTension, 1500.0);
}

// Without OK nothing is read back: the 5000 reaches only the box, and the member keeps its default
// of 1000.
TEST_F(DataExchange, CancelLeavesTheMembersAsTheDialogShowedThem) {
    PolelineTestDialog dialog;
    const INT_PTR result = run(dialog, [](DialogSession& session) {
        session.setText(indexOf(session, 1008), "5000");
        session.cancel();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_DOUBLE_EQ(dialog.parameters.cableTension, 1000.0);
}

// One refused input: the control id of the box, the text typed into it and the message expected.
// The pointers own nothing, so a case must use string literals or other text that outlives the
// tests.
struct BadBox {
    int id;
    const char* text;
    const char* message;
};

// Adds the parameter to the shared fixture, so each case gets a framework and a presenter of its
// own and its messages can be counted from zero.
class DataExchangeRefuses : public PolelineFixture, public testing::WithParamInterface<BadBox> {};

// Presses OK twice in one run: first with the bad text, which must leave the dialog open, then
// with a good one, which must close it. What the first OK did is copied into locals at once, since
// the second changes the session.
TEST_P(DataExchangeRefuses, ATextThatIsNotANumberOfItsKind) {
    const BadBox bad = GetParam();
    PolelineTestDialog dialog;
    bool stayedOpen = false;
    std::optional<std::size_t> focus;
    std::optional<std::size_t> boxIndex;
    std::string kept;
    std::vector<std::string> messagesAtFirstOk;
    const INT_PTR result = run(dialog, [&](DialogSession& session) {
        const std::size_t box = indexOf(session, bad.id);
        // Kept as an optional so that it compares directly with session.focus(), which may hold no
        // index.
        boxIndex = box;
        session.setText(box, bad.text);
        session.pressButton(IDOK);
        stayedOpen = !session.ended();
        focus = session.focus();
        kept = session.text(box);
        messagesAtFirstOk = messageTexts();
        // Mended, the dialog closes.
        session.setText(box, "7");
        // A 7 reads both as a whole number and as a real, so the same mending serves every case
        // whatever kind of box it names.
        session.pressButton(IDOK);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messagesAtFirstOk, std::vector<std::string>{bad.message});
    EXPECT_EQ(presenter_.messages.at(0).type, MB_ICONEXCLAMATION);
    EXPECT_EQ(kept, bad.text);
    EXPECT_EQ(focus, boxIndex) << "the focus goes to the box that could not be read";
    EXPECT_EQ(result, IDOK);
    // Still one message after the second OK, so the mended text was accepted without another
    // complaint.
    EXPECT_EQ(presenter_.messages.size(), 1U);
}

// The first four boxes hold whole numbers and the last three reals, which decides the message. For
// example, 4.5 is a number but not a whole one, 3000000000 is whole but above the 32-bit limit of
// 2147483647, and in 2,0 the comma is not a decimal point.
INSTANTIATE_TEST_SUITE_P(Cases, DataExchangeRefuses,
                         testing::Values(BadBox{1018, "abc", "Please enter an integer."},
                                         BadBox{1025, "4.5", "Please enter an integer."},
                                         BadBox{1020, "3000000000", "Please enter an integer."},
                                         BadBox{1019, "", "Please enter an integer."},
                                         BadBox{1008, "1000 lb", "Please enter a number."},
                                         BadBox{-1, "one", "Please enter a number."},
                                         BadBox{1011, "2,0", "Please enter a number."}));

TEST_F(DataExchange, TheExchangeStopsAtTheFirstBoxItCannotRead) {
    PolelineTestDialog dialog;
    run(dialog, [](DialogSession& session) {
        // In exchange order 1018 comes before 1010; the x scale is not read.
        session.setText(indexOf(session, 1018), "hot");
        // A valid text, so it would have been stored had the exchange gone on; the member staying
        // at 200 shows that it stopped first.
        session.setText(indexOf(session, 1010), "500");
        // A second bad box, which would give a second message if the exchange did not stop at the
        // first one.
        session.setText(indexOf(session, 1020), "many");
        session.pressButton(IDOK);
        session.cancel();
    });
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Please enter an integer."});
    EXPECT_DOUBLE_EQ(dialog.parameters.xScaleFeetperInch, 200.0);
}

// Looks at the windows from inside the run and again after it. The handle and the texts seen
// inside are copied to locals, because the dialog answers null for its own window and for its
// boxes once the run is over.
TEST_F(DataExchange, TheWindowsLiveWhileTheDialogRuns) {
    PolelineTestDialog dialog;
    CWnd* weightBox = nullptr;
    int weightId = 0;
    std::string weightText;
    HWND dialogWindow = nullptr;
    run(dialog, [&](DialogSession& session) {
        dialogWindow = dialog.GetSafeHwnd();
        weightBox = dialog.GetDlgItem(-1);
        weightId = weightBox == nullptr ? 0 : weightBox->GetDlgCtrlID();
        weightText = weightBox == nullptr ? "" : weightBox->GetWindowText();
        EXPECT_EQ(dialog.GetDlgItem(4242), nullptr);
        // Both routes must lead to the same window object, not to two objects for one control.
        EXPECT_EQ(weightBox, &session.window(indexOf(session, -1)));
        EXPECT_EQ(weightBox->GetDlgItem(1), nullptr) << "a box has no items of its own";
        // SetFocus answers the window that had the focus.
        EXPECT_EQ(weightBox->SetFocus(), dialog.GetDlgItem(IDOK));
        EXPECT_EQ(session.focus(), std::optional<std::size_t>(indexOf(session, -1)));
        session.pressButton(IDCANCEL);
    });
    EXPECT_NE(dialogWindow, nullptr);
    EXPECT_EQ(weightId, -1);
    EXPECT_EQ(weightText, "1.2");
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(-1), nullptr);
    // TRUE asks for the direction from the boxes to the members, which needs the windows that are
    // now gone.
    EXPECT_EQ(dialog.UpdateData(TRUE), FALSE) << "no exchange without the windows";
}

// The action types but neither presses a button nor cancels, so the presenter's run returns with
// the dialog still open. DoModal must then answer IDCANCEL instead of waiting or running the
// presenter again.
TEST_F(DataExchange, APresenterThatReturnsEarlyCancelsTheDialog) {
    PolelineTestDialog dialog;
    EXPECT_EQ(run(dialog, [](DialogSession& session) { session.setText(0, "x"); }), IDCANCEL);
    EXPECT_EQ(presenter_.runs, 1);
}

// The -1 tells a dialog that could not be created from one that the user closed. The presenter is
// asked for the message only, never to run a session.
TEST_F(DataExchange, AMissingTemplateGivesMinusOneAndAMessage) {
    class Missing : public CDialog {
      public:
        Missing() : CDialog(4711) {}
    } dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"The dialog template 4711 was not found."});
    EXPECT_EQ(presenter_.runs, 0);
}

// Opens the dialog that the other tests show without trouble; the one difference is the resource
// handle taken off beforehand, so the failure comes from the lookup of the template.
TEST_F(DataExchange, NoTemplateIsFoundWithoutTheModuleResources) {
    framework_->popResourceHandle();
    PolelineTestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(presenter_.runs, 0);
}

// EndDialog is called before there is anything to show, so its result becomes DoModal's and the
// presenter is not run.
TEST_F(DataExchange, AnInitialisationThatEndsTheDialogShowsNothing) {
    class EndsAtOnce : public CDialog {
      public:
        EndsAtOnce() : CDialog(101) {}
        BOOL OnInitDialog() override {
            EndDialog(IDOK);
            return TRUE;
        }
    } dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(presenter_.runs, 0);
}

TEST_F(DataExchange, ABoxTheTemplateLacksFailsTheExchange) {
    class Unbound : public CDialog {
      public:
        Unbound() : CDialog(101) {}
        // Binds the member to an id that template 101 does not have, so the exchange fails on the
        // framework's side, not through a text the user typed.
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 4242, value); }
        int value = 5;
    } dialog;
    // DoModal is called directly below, so the actions have to be set first. They only cancel,
    // which reads nothing back, so the message comes from the exchange that fills the boxes on
    // opening.
    presenter_.setActions([](DialogSession& session) { session.cancel(); });
    // The answer is that of a cancelled dialog, not the -1 of a missing template: a failed binding
    // does not stop the dialog from being created.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"The dialog has no control 4242."});
}

}  // namespace
}  // namespace fennimar::test
