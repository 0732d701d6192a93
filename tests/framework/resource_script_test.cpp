/*
 * Checks the resource script parser from three sides: the real poleline.rc compared field by field
 * with a table of expected controls, a small script that packs in the less common syntax, and a
 * list of bad scripts that must be refused. A parse gives either a script or an error text, and
 * the tests look at whichever side they expect. The style constants below are the full values a
 * control has after parsing, defaults included, so a change to the parser's defaults shows up in
 * the template 101 comparison.
 */
#include "framework/resource_script.h"

#include <gtest/gtest.h>

#include "framework/text_file.h"
#include "tests/framework/framework_test_support.h"

namespace fennimar {
namespace {

// The part shared by the expected controls; the other constants add what belongs to their kind.
constexpr DWORD child = WS_CHILD | WS_VISIBLE;
constexpr DWORD defaultButton = child | BS_DEFPUSHBUTTON | WS_TABSTOP;
// BS_PUSHBUTTON is zero, as are SS_LEFT below and the left alignment of edit boxes. They are named
// for the reader and add no bits, so button and defaultButton differ only in BS_DEFPUSHBUTTON.
constexpr DWORD button = child | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD rightLabel = child | SS_RIGHT | WS_GROUP;
constexpr DWORD leftLabel = child | SS_LEFT | WS_GROUP;
constexpr DWORD leftBox = child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Right-aligned boxes differ from the left-aligned ones in ES_RIGHT alone.
constexpr DWORD rightBox = leftBox | ES_RIGHT;

// One expected row. The id is signed because a box in the template has the id -1. There is no
// field for the extended style, since the test expects zero for every control.
struct ExpectedControl {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, width, height;
    DWORD style;
};

using K = ControlKind;

// Template 101 in template order.
const std::vector<ExpectedControl> template101 = {
    {1, K::DefaultPushButton, "OK", 133, 89, 50, 14, defaultButton},
    {2, K::PushButton, "Cancel", 185, 89, 50, 14, button},
    {1003, K::RightText, "Weight per Foot (lbs)", 27, 8, 70, 8, rightLabel},
    {1000, K::RightText, "Coefficient of Expansion", 15, 20, 82, 8, rightLabel},
    {-1, K::EditText, "", 99, 7, 32, 12, leftBox},
    {1002, K::EditText, "", 99, 19, 32, 12, leftBox},
    {1001, K::RightText, "Coefficient of Creepage", 15, 32, 82, 8, rightLabel},
    {1005, K::EditText, "", 99, 31, 32, 12, leftBox},
    {1007, K::RightText, "Maximum Tension", 15, 44, 82, 8, rightLabel},
    {1008, K::EditText, "", 99, 43, 32, 12, leftBox},
    {1018, K::EditText, "", 133, 7, 32, 12, rightBox},
    {1019, K::EditText, "", 133, 19, 32, 12, rightBox},
    {1020, K::EditText, "", 133, 31, 32, 12, rightBox},
    {1021, K::EditText, "", 133, 43, 32, 12, rightBox},
    {1022, K::EditText, "", 133, 55, 32, 12, rightBox},
    {1009, K::LeftText, "Maximum Temperature", 170, 9, 82, 8, leftLabel},
    {1013, K::LeftText, "Minimum Temperature", 170, 21, 82, 8, leftLabel},
    {1014, K::LeftText, "Number of Conductors", 170, 33, 80, 8, leftLabel},
    {1015, K::LeftText, "Low Sag Temp (F)", 170, 45, 82, 8, leftLabel},
    {1016, K::LeftText, "High Sag Temp (F)", 170, 57, 82, 8, leftLabel},
    {1025, K::EditText, "", 133, 67, 32, 12, rightBox},
    {1024, K::LeftText, "Sag Table Increment", 169, 69, 82, 8, leftLabel},
    {3, K::PushButton, "HELP", 32, 90, 50, 14, button},
    {1010, K::EditText, "", 99, 55, 32, 12, leftBox},
    {1011, K::EditText, "", 99, 67, 32, 12, leftBox},
    {1030, K::RightText, "Y Scale (ft/in)", 15, 68, 82, 8, rightLabel},
    {1031, K::RightText, "X Scale (ft/in)", 15, 56, 82, 8, rightLabel},
};

// Parses the real script for the template 101 tests. It returns a value, so it can't use ASSERT;
// on failure it reports and returns an empty script, and the callers' check for exactly one dialog
// then stops them before they index into it.
ResourceScript polelineScript() {
    const std::optional<std::string> text = readTextFile(test::resourcesDir() / "poleline.rc");
    EXPECT_TRUE(text.has_value());
    ResourceScriptResult parsed = parseResourceScript(text.value_or(""), "poleline.rc");
    EXPECT_TRUE(parsed.script.has_value()) << parsed.error;
    return parsed.script.value_or(ResourceScript{});
}

TEST(ResourceScript, Template101HasItsFrame) {
    const ResourceScript script = polelineScript();
    ASSERT_EQ(script.dialogs.size(), 1U);
    const DialogTemplate& dialog = script.dialogs[0];
    EXPECT_EQ(dialog.id, 101U);
    EXPECT_FALSE(dialog.extended);
    EXPECT_EQ(dialog.caption, "Poleline Parameters");
    EXPECT_EQ(dialog.fontSize, 8);
    EXPECT_EQ(dialog.fontName, "MS Sans Serif");
    // Compares position and size in one check. The extra parentheses are needed because the
    // preprocessor would otherwise split the macro's arguments at the commas inside the braces.
    EXPECT_EQ((std::array{dialog.x, dialog.y, dialog.width, dialog.height}),
              (std::array{0, 0, 259, 118}));
    EXPECT_EQ(dialog.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(dialog.exStyle, 0U);
    EXPECT_TRUE(script.strings.empty());
}

// The order of the controls is part of what is tested, so rows are matched by position and not by
// id. A control moved in poleline.rc has to be moved in template101 too.
TEST(ResourceScript, Template101HasEveryControlInTemplateOrder) {
    const ResourceScript script = polelineScript();
    ASSERT_EQ(script.dialogs.size(), 1U);
    const std::vector<ControlTemplate>& controls = script.dialogs[0].controls;
    // Equal sizes are a precondition of the loop, which uses one index for both lists.
    ASSERT_EQ(controls.size(), template101.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& control = controls[i];
        const ExpectedControl& expected = template101[i];
        // Adds the position and the expected id to each failure inside the loop, since the checks
        // themselves print only the differing values.
        SCOPED_TRACE("control #" + std::to_string(i) + " id " + std::to_string(expected.id));
        EXPECT_EQ(control.id, expected.id);
        EXPECT_EQ(control.kind, expected.kind);
        EXPECT_EQ(control.text, expected.text);
        EXPECT_EQ((std::array{control.x, control.y, control.width, control.height}),
                  (std::array{expected.x, expected.y, expected.width, expected.height}));
        EXPECT_EQ(control.style, expected.style);
        EXPECT_EQ(control.exStyle, 0U);
    }
}

// The script mixes forms the parser must accept: decimal and hex #defines, a comment after a
// value, DISCARDABLE, a fifth number after the dialog's size, a negative position, a bare number
// as a style flag, braces in place of BEGIN and END, and string entries with and without a comma.
TEST(ResourceScript, SymbolsDefinesFlagsAndStringsAreResolved) {
    const ResourceScriptResult parsed = parseResourceScript(
        "#define IDD_TEST 0x12C  // 300\n"
        "#define IDC_VALUE 1200\n"
        "IDD_TEST DIALOGEX DISCARDABLE 10, -20, 100, 50, 77\n"
        "STYLE WS_POPUP | 0x4\n"
        "EXSTYLE WS_EX_CONTEXTHELP\n"
        "CAPTION \"Say \"\"when\"\"\\t\\\\\"\n"
        "FONT 9, \"Tahoma\", 400, 0, 1\n"
        "{\n"
        "    LTEXT \"Value\",IDC_STATIC,1,2,3,4\n"
        "    EDITTEXT IDC_VALUE,5,6,7,8,ES_NUMBER | NOT WS_TABSTOP | NOT WS_BORDER\n"
        "    PUSHBUTTON \"&Close\",IDCANCEL,9,10,11,12,WS_DISABLED,WS_EX_CONTEXTHELP\n"
        "}\n"
        "STRINGTABLE\n"
        "BEGIN\n"
        "    IDC_VALUE \"value\"\n"
        "    1, \"one\"\n"
        "END\n",
        "symbols.rc");
    ASSERT_TRUE(parsed.script.has_value()) << parsed.error;
    // Refers into parsed, which therefore has to live as long as script and dialog are used.
    const ResourceScript& script = *parsed.script;
    ASSERT_EQ(script.dialogs.size(), 1U);
    const DialogTemplate& dialog = script.dialogs[0];
    // The symbol is defined as 0x12C, which is 1 * 256 + 2 * 16 + 12 = 300.
    EXPECT_EQ(dialog.id, 300U);
    EXPECT_TRUE(dialog.extended);
    EXPECT_EQ((std::array{dialog.x, dialog.y}), (std::array{10, -20}));
    // The STYLE line does not name DS_SETFONT; the dialog has it because of its FONT statement.
    EXPECT_EQ(dialog.style, WS_POPUP | 0x4U | DS_SETFONT);
    EXPECT_EQ(dialog.exStyle, WS_EX_CONTEXTHELP);
    // In the script a doubled quote stands for one quote, \t for a tab and two backslashes for
    // one.
    EXPECT_EQ(dialog.caption, "Say \"when\"\t\\");
    EXPECT_EQ(dialog.fontName, "Tahoma");
    ASSERT_EQ(dialog.controls.size(), 3U);
    // IDC_STATIC is known to the parser without a #define and stands for -1.
    EXPECT_EQ(dialog.controls[0].id, -1);
    EXPECT_EQ(dialog.controls[0].line, 9);
    EXPECT_EQ(dialog.controls[1].id, 1200);
    // NOT takes a flag away from the defaults. An edit box starts with a border and a tab stop,
    // both are removed here, and ES_NUMBER is added to what is left.
    EXPECT_EQ(dialog.controls[1].style, WS_CHILD | WS_VISIBLE | ES_NUMBER);
    EXPECT_EQ(dialog.controls[2].id, IDCANCEL);
    EXPECT_EQ(dialog.controls[2].text, "&Close");
    EXPECT_TRUE(dialog.controls[2].disabled());
    EXPECT_EQ(dialog.controls[2].exStyle, WS_EX_CONTEXTHELP);
    ASSERT_EQ(script.strings.size(), 2U);
    EXPECT_EQ(script.findString(1200)->text, "value");
    EXPECT_EQ(script.findString(1)->text, "one");
}

// Points at string literals, which live for the whole program, so gtest can copy the cases freely.
struct BadScript {
    const char* text;   // cppcheck-suppress unusedStructMember
    const char* error;  // cppcheck-suppress unusedStructMember
};

// Carries no state of its own; it exists so that GetParam can supply one case to each run.
class BadResourceScript : public testing::TestWithParam<BadScript> {};

// The whole message is compared, file name and line number included, so rewording an error in the
// parser means changing its case below.
TEST_P(BadResourceScript, IsRefusedWithItsLine) {
    const ResourceScriptResult parsed = parseResourceScript(GetParam().text, "bad.rc");
    EXPECT_FALSE(parsed.script.has_value());
    EXPECT_EQ(parsed.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadResourceScript,
    testing::Values(
        BadScript{"// fine\n101 DIALOG 0, 0, 259\n",
                  "bad.rc line 2: expected ',' before the height, found the end of the line"},
        BadScript{"LANGUAGE 9, 1\n",
                  "bad.rc line 1: unknown statement 'LANGUAGE': expected a dialog (ID DIALOG x, "
                  "y, width, height) or STRINGTABLE"},
        BadScript{"101 MENU\n",
                  "bad.rc line 1: expected DIALOG or DIALOGEX after the resource id 101, found "
                  "'MENU'"},
        BadScript{"1 DIALOG 0, 0, 10, 10\nBEGIN\n  EDITBOX 1, 2, 3, 4, 5\nEND\n",
                  "bad.rc line 3: unknown control statement 'EDITBOX' (DEFPUSHBUTTON, "
                  "PUSHBUTTON, LTEXT, RTEXT, CTEXT, GROUPBOX or EDITTEXT)"},
        BadScript{"1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_FANCY\n",
                  "bad.rc line 2: unknown style flag 'WS_FANCY'"},
        BadScript{"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\",1,2,3,4,5\n",
                  "bad.rc line 1: dialog 1 is not closed by END"},
        BadScript{"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"open,1,2,3,4,5\nEND\n",
                  "bad.rc line 3: the string is not closed by a \""},
        BadScript{"1 DIALOG 0, 0, 10, 10\nBEGIN\n  EDITTEXT IDC_NAME,1,2,3,4\nEND\n",
                  "bad.rc line 3: unknown symbol 'IDC_NAME' for control id"},
        BadScript{"1 DIALOG 0,0,1,1\nBEGIN\nEND\n1 DIALOG 0,0,1,1\n",
                  "bad.rc line 4: dialog 1 is defined twice"},
        BadScript{"1 DIALOG 0,0,1,1\nCAPTION \"a\"\nCAPTION \"b\"\n",
                  "bad.rc line 3: a second CAPTION for dialog 1"},
        BadScript{"1 DIALOG 0,0,1,1\nBEGIN\n  EDITTEXT 1,2,3,4,5 6\nEND\n",
                  "bad.rc line 3: unexpected '6' after EDITTEXT"},
        BadScript{"1 DIALOG 0,0,1,1\n  LTEXT \"a\",1,2,3,4,5\n",
                  "bad.rc line 2: expected STYLE, EXSTYLE, CAPTION, FONT or BEGIN in dialog 1, "
                  "found 'LTEXT'"},
        BadScript{"END\n", "bad.rc line 1: END without BEGIN"},
        BadScript{"#include \"resource.h\"\n",
                  "bad.rc line 1: only #define is supported among the # directives"},
        BadScript{"/* old */\n", "bad.rc line 1: block comments (/* */) are not supported; use //"},
        BadScript{"1 DIALOG 0, 0, -5, 10\n",
                  "bad.rc line 1: the width -5 is out of range (0 to 32767)"},
        BadScript{"1 DIALOG 0, 0, 99999999999, 10\n",
                  "bad.rc line 1: the number 99999999999 is too large"},
        BadScript{"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\" 1,2,3,4,5\nEND\n",
                  "bad.rc line 3: expected ',' before the control id, found '1'"},
        BadScript{"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT 1,2,3,4,5\nEND\n",
                  "bad.rc line 3: expected the LTEXT text in double quotes, found '1'"},
        BadScript{"1 DIALOG 0, 0, 10, 10\nBEGIN\n  EDITTEXT 1,2,3,4,5,\nEND\n",
                  "bad.rc line 3: missing a style flag"},
        BadScript{"1 DIALOG 0, 0, 12abc, 10\n", "bad.rc line 1: '12a' is not a number"},
        BadScript{"1 DIALOG 0, 0, 10, 10 @\n", "bad.rc line 1: unexpected character '@'"},
        BadScript{"STRINGTABLE\nBEGIN\n  1, \"a\"\n  1, \"b\"\nEND\n",
                  "bad.rc line 4: string 1 is defined twice"},
        BadScript{"STRINGTABLE\nBEGIN\n  1, \"a\"\n",
                  "bad.rc line 1: STRINGTABLE is not closed by END"},
        BadScript{"#define A 1\n#define A 2\n", "bad.rc line 2: 'A' is already defined as 1"},
        BadScript{"1 DIALOG 0, 0, 10, 10\nCAPTION \"a\\q\"\n",
                  "bad.rc line 2: unknown escape \\q in a string"}));

}  // namespace
}  // namespace fennimar
