/*
 * Checks how a transcript is kept as lines and cut into rows for a terminal. Text goes in through
 * append, as raw pieces, or through apply, as changes to the last line. The width comes with each
 * call to lastRows or rowCount, so one view can be asked for several widths. The last tests take
 * the free functions that wrap text at spaces and join the lines of a paragraph.
 */
#include "terminal/transcript_view.h"

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "terminal/word_wrap.h"

namespace fennimar {
namespace {

using Rows = std::vector<std::string>;

TEST(TranscriptView, TheLastRowsAreShownWrappedToTheWidth) {
    TranscriptView view;
    view.append("\nCommand: Sag");
    view.append("\nPick leftmost poleline attachment point: 1,2");
    view.append("\nCommand: ");
    // The line "Command: " was left open, so this piece continues it instead of starting a new
    // one. At width 20 the line before it is cut after "Pick leftmost poleli", and that first part
    // falls outside the three rows asked for.
    view.append("Poleload\n");
    // The empty line after the last line end is where text goes next; it is not a row.
    EXPECT_EQ(view.lastRows(3, 20), (Rows{"ne attachment point:", " 1,2", "Command: Poleload"}));
    EXPECT_EQ(view.lastRows(2, 80),
              (Rows{"Pick leftmost poleline attachment point: 1,2", "Command: Poleload"}));
    EXPECT_EQ(view.lastRows(10, 80).size(), 4U);  // the first row is the empty line at the start
    EXPECT_EQ(view.lastRows(0, 80), Rows{});
}

TEST(TranscriptView, ControlCharactersAndTabsShowAsTheyWould) {
    TranscriptView view;
    // The literal is split because a hex escape takes in all hex digits that follow: "\x07c" and
    // "\xb0d" would each be read as one longer escape.
    view.append(
        "a\tb\r\x07"
        "c\xc2\xb0"
        "d");
    EXPECT_EQ(view.lines().back(),
              "a       b?c\xc2\xb0"
              "d");
    // The tab fills columns 2 to 8, so b stands in column 9; the bell's question mark, c, the
    // degree sign and d make 13. The carriage return takes no column.
    EXPECT_EQ(columnsOf(view.lines().back()), 13U);
    // A character of two bytes takes one column and is never cut.
    EXPECT_EQ(wrapColumns("ab\xc2\xb0"
                          "cd",
                          3),
              (Rows{"ab\xc2\xb0", "cd"}));
}

TEST(TranscriptView, FollowsTheFoldedTranscriptAndShowsItsLinesAsAppendWould) {
    TranscriptView view;
    // A new view already holds one empty line, which the first replacement fills.
    view.apply(FoldChange::lastLineReplaced, "Command: Sag");
    view.apply(FoldChange::lineAdded, "[1 progress line] iteration 100");
    view.apply(FoldChange::lastLineReplaced, "[2 progress lines] iteration 200");
    view.apply(FoldChange::lineAdded, "iteration 3");
    view.apply(FoldChange::lastLineRemoved, "");
    view.apply(FoldChange::lastLineReplaced, "[3 progress lines] iteration 3");
    view.apply(FoldChange::lineAdded, "a\tb\x07");
    EXPECT_EQ(view.lines(), (std::deque<std::string>{
                                "Command: Sag", "[3 progress lines] iteration 3", "a       b?"}));
}

// Scrolled back, the rows end that many rows before the newest; rowCount counts them all.
TEST(TranscriptView, TheRowsBeforeTheNewestAreShownWhenScrolledBack) {
    TranscriptView view;
    view.append("one\ntwo\nthree is long\nfour\n");
    EXPECT_EQ(view.rowCount(5), 6U);  // "three is long" takes three rows; the empty last none
    EXPECT_EQ(view.lastRows(2, 5, 0), (Rows{"ong", "four"}));
    // Of the six rows, "four" and "ong" are skipped, and the two before them are shown.
    EXPECT_EQ(view.lastRows(2, 5, 2), (Rows{"three", " is l"}));
    EXPECT_EQ(view.lastRows(3, 5, 4), (Rows{"one", "two"}));
    // Nine rows back is more than there are, which gives no rows.
    EXPECT_EQ(view.lastRows(3, 5, 9), Rows{});
}

TEST(TranscriptView, OldLinesGoBeyondTheLimit) {
    TranscriptView view(3);
    view.append("1\n2\n3\n4\n5");
    EXPECT_EQ(view.lines().size(), 3U);
    EXPECT_EQ(view.lines().front(), "3");
}

TEST(WrapWords, LinesBreakAtSpacesAndLongWordsAreCut) {
    // "The weight of one" would take 17 columns, so the row ends before "one", and the space at
    // the break is dropped.
    EXPECT_EQ(wrapWords("The weight of one foot of one conductor.", 16),
              (Rows{"The weight of", "one foot of one", "conductor."}));
    EXPECT_EQ(wrapWords("first\n\nthird", 20), (Rows{"first", "", "third"}));
    EXPECT_EQ(wrapWords("abcdefghij", 4), (Rows{"abcd", "efgh", "ij"}));
    EXPECT_EQ(wrapWords("  indented text", 10), (Rows{"  indented", "text"}));
    // Empty text still gives one row, an empty one.
    EXPECT_EQ(wrapWords("", 10), (Rows{""}));
    EXPECT_EQ(wrapWords("a b c d", 3), (Rows{"a b", "c d"}));
}

TEST(JoinParagraphLines, LinesOfAParagraphJoinAndOthersKeepTheirBreaks) {
    // The empty line, the list items and the indented line keep their breaks; the break inside the
    // first sentence becomes a space.
    EXPECT_EQ(joinParagraphLines("The ten-year creep of the\nconductor, as a fraction.\n\nTypical "
                                 "values:\n- ACSR 0.0001\n- AAC 0.0006\n  indented"),
              "The ten-year creep of the conductor, as a fraction.\n\nTypical values:\n"
              "- ACSR 0.0001\n- AAC 0.0006\n  indented");
    EXPECT_EQ(joinParagraphLines("one line"), "one line");
    EXPECT_EQ(joinParagraphLines(""), "");
}

}  // namespace
}  // namespace fennimar
