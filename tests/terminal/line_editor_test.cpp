/*
 * Checks the editing of one input line, either key by key through applyEditKey, whose outcome
 * tells whether editing goes on, the line is accepted or cancelled, or the input ends, or through
 * the LineEditor's own methods. A line begins with start(), and accept() returns it and may add it
 * to the history, which outlives the line and which historyPrevious() and historyNext() walk.
 */
#include "terminal/line_editor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "terminal/terminal_line_source.h"

namespace fennimar {
namespace {

Key character(char c) {
    return {KeyKind::Character, c};
}
Key key(KeyKind kind) {
    return {kind, 0};
}

struct EditCase {
    const char* name;
    std::vector<Key> keys;
    std::string text;
    std::size_t cursor;
};

TEST(LineEditor, KeysEditTheLineAsACommandLineDoes) {
    // In "backspace and delete", Left puts the cursor at 2 in "abc"; Backspace takes the b and
    // leaves it at 1, and Delete takes the c, so "a" and 1 remain.
    const std::vector<EditCase> cases = {
        {"typing", {character('S'), character('a'), character('g')}, "Sag", 3},
        {"left then insert",
         {character('1'), character('2'), key(KeyKind::Left), character(',')},
         "1,2",
         2},
        {"home and end",
         {character('b'), key(KeyKind::Home), character('a'), key(KeyKind::End), character('c')},
         "abc",
         3},
        {"backspace at the start does nothing",
         {character('x'), key(KeyKind::Home), key(KeyKind::Backspace)},
         "x",
         0},
        {"backspace and delete",
         {character('a'), character('b'), character('c'), key(KeyKind::Left),
          key(KeyKind::Backspace), key(KeyKind::Delete)},
         "a",
         1},
        {"right stops at the end", {character('a'), key(KeyKind::Right)}, "a", 1},
        {"Ctrl-U clears", {character('a'), character('b'), key(KeyKind::ClearLine)}, "", 0},
        {"Ctrl-D deletes under the cursor",
         {character('a'), character('b'), key(KeyKind::Home), key(KeyKind::EndOfInput)},
         "b",
         0},
    };
    for (const EditCase& c : cases) {
        LineEditor editor;
        editor.start();
        for (const Key& k : c.keys) {
            // A key that finds nothing to do, such as Right at the end, still reports Editing.
            EXPECT_EQ(applyEditKey(editor, k), EditOutcome::Editing) << c.name;
        }
        EXPECT_EQ(editor.text(), c.text) << c.name;
        EXPECT_EQ(editor.cursor(), c.cursor) << c.name;
    }
}

TEST(LineEditor, EnterEscapeAndCtrlDEndTheInputEachInItsWay) {
    LineEditor editor;
    editor.start();
    EXPECT_EQ(applyEditKey(editor, key(KeyKind::Enter)), EditOutcome::Accepted);
    EXPECT_EQ(applyEditKey(editor, key(KeyKind::Escape)), EditOutcome::Cancelled);
    EXPECT_EQ(applyEditKey(editor, key(KeyKind::Interrupt)), EditOutcome::Cancelled);
    // The line is empty here, so Ctrl-D ends the input; with text in the line it deletes, as the
    // table above shows.
    EXPECT_EQ(applyEditKey(editor, key(KeyKind::EndOfInput)), EditOutcome::Ended);
    EXPECT_EQ(applyEditKey(editor, key(KeyKind::Closed)), EditOutcome::Ended);
}

TEST(LineEditor, UpAndDownWalkTheHistoryAndKeepTheLineBeingTyped) {
    LineEditor editor;
    for (const char* line : {"Sag", "1,2", "1,2", "", "x"}) {
        editor.start();
        editor.insert(line);
        // The line is returned even when the history does not keep it.
        EXPECT_EQ(editor.accept(), line);
    }
    // Empty lines and repeats of the newest entry are not kept.
    EXPECT_EQ(editor.history(), (std::vector<std::string>{"Sag", "1,2", "x"}));

    editor.start();
    editor.insert("Po");
    editor.historyPrevious();
    EXPECT_EQ(editor.text(), "x");
    EXPECT_EQ(editor.cursor(), 1U);
    editor.historyPrevious();
    editor.historyPrevious();
    editor.historyPrevious();  // past the oldest: stays
    EXPECT_EQ(editor.text(), "Sag");
    // One step down from the oldest entry gives "1,2" at once, so the extra step up above was not
    // counted.
    editor.historyNext();
    EXPECT_EQ(editor.text(), "1,2");
    editor.historyNext();
    editor.historyNext();
    EXPECT_EQ(editor.text(), "Po");  // the line being typed comes back
    editor.historyNext();
    EXPECT_EQ(editor.text(), "Po");
}

TEST(LineEditor, TheHistoryKeepsItsNewestEntries) {
    // With room for 2 entries, the third accepted line pushes out "a", the oldest.
    LineEditor editor(2);
    for (const char* line : {"a", "b", "c"}) {
        editor.start();
        editor.insert(line);
        editor.accept();
    }
    EXPECT_EQ(editor.history(), (std::vector<std::string>{"b", "c"}));
}

}  // namespace
}  // namespace fennimar
