#include "editor/progress_runs.h"

#include "editor/folded_text_writer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace fennimar {
namespace {

struct FoldCase {
    std::string name;
    std::string text;
    std::string folded;
};

void PrintTo(const FoldCase& row, std::ostream* out) {
    *out << row.name;
}

class FoldProgressRuns : public testing::TestWithParam<FoldCase> {};

TEST_P(FoldProgressRuns, EachRunBecomesOneStatusLineAndOtherLinesStay) {
    EXPECT_EQ(foldProgressRuns(GetParam().text), GetParam().folded);
}

const FoldCase kFolds[] = {
    {"Empty", "", ""},
    {"NoProgress", "Opened a.dxf.\nCommand: Sag\n", "Opened a.dxf.\nCommand: Sag\n"},
    {"RunBetweenPrompts",
     "Command: Sag\nPick next control span attachment point: 6.1,4\niteration 100\n"
     "Attach point trial height difference at iteration 100: 0.001234\nCommand: ",
     "Command: Sag\nPick next control span attachment point: 6.1,4\n"
     "[2 progress lines] Attach point trial height difference at iteration 100: 0.001234\n"
     "Command: "},
    {"RunOfOne", "a\niteration 100\nb", "a\n[1 progress line] iteration 100\nb"},
    {"RunAtTheStartAndAtTheEnd", "iteration 100\niteration 200\nSaved.\niteration 300",
     "[2 progress lines] iteration 200\nSaved.\n[1 progress line] iteration 300"},
    {"AMessageEndsARun", "iteration 100\nSag stopped.\niteration 200\niteration 300\n",
     "[1 progress line] iteration 100\nSag stopped.\n[2 progress lines] iteration 300\n"},
    {"AnEmptyLineEndsARun", "iteration 100\n\niteration 200",
     "[1 progress line] iteration 100\n\n[1 progress line] iteration 200"},
    {"LinesAlmostLikeProgressStay", "iteration 100\niteration 100 done\niteration 1e5",
     "[1 progress line] iteration 100\niteration 100 done\niteration 1e5"},
};

INSTANTIATE_TEST_SUITE_P(Texts, FoldProgressRuns, testing::ValuesIn(kFolds),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

// A view kept from the changes alone, as a face keeps it; and the same written as text by a
// FoldedTextWriter, which never takes back what it wrote.
class FoldedView {
  public:
    FoldedView()
        : writer_([this](std::string_view text) { written_ += text; }),
          folding_([this](FoldChange change, const FoldedLine& line) {
              writer_.apply(change, line);
              changes_.push_back(change);
              switch (change) {
                  case FoldChange::lineAdded:
                      lines_.push_back(line);
                      break;
                  case FoldChange::lastLineReplaced:
                      lines_.back() = line;
                      break;
                  case FoldChange::lastLineRemoved:
                      lines_.pop_back();
                      break;
              }
          }) {}

    void write(std::string_view text) { folding_.write(text); }
    [[nodiscard]] const std::string& finishWriting() {
        writer_.finish();
        return written_;
    }
    [[nodiscard]] const std::vector<FoldedLine>& lines() const { return lines_; }
    [[nodiscard]] const std::vector<FoldChange>& changes() const { return changes_; }
    [[nodiscard]] std::string text() const {
        std::string joined;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            joined += (i == 0 ? "" : "\n") + lines_[i].text;
        }
        return joined;
    }

  private:
    std::vector<FoldedLine> lines_{FoldedLine{}};
    std::vector<FoldChange> changes_;
    std::string written_;
    FoldedTextWriter writer_;
    ProgressRuns folding_;
};

// A transcript as a design writes it: prompts, then their answers, then progress lines, each in
// a piece of its own that starts with its line break.
const std::vector<std::string> kPieces = {
    "Opened line.dxf.",
    "\nCommand: ",
    "Sag",
    "\nPick next control span attachment point: ",
    "4,1.9",
    "\nAttach point trial height difference at iteration 100: 0.001234",
    "\niteration 100",
    "\niteration 200",
    "\nCable length difference at iteration 2001:  -0.000010",
    "\nThe control span is not a span of this line.",
    "\niteration 100",
    "\nCommand: ",
};

TEST(ProgressRuns, TheStatusLineIsReplacedInPlaceAsTheRunGrows) {
    FoldedView view;
    for (const std::string& piece : kPieces) {
        view.write(piece);
    }
    ASSERT_EQ(view.lines().size(), 7U);
    const FoldedLine& run = view.lines()[3];
    EXPECT_EQ(run.progressLines, 4U);
    EXPECT_EQ(run.latest, "Cable length difference at iteration 2001:  -0.000010");
    EXPECT_EQ(run.text, "[4 progress lines] " + run.latest);
    EXPECT_EQ(view.lines()[2].progressLines, 0U);
    EXPECT_EQ(view.lines()[4].text, "The control span is not a span of this line.");
    EXPECT_EQ(view.lines()[5].progressLines, 1U);
    EXPECT_EQ(view.lines()[6].text, "Command: ");

    // Four pieces of the run: the status line added once, then replaced three times.
    const std::vector<FoldChange>& changes = view.changes();
    const std::vector<FoldChange> runChanges(changes.begin() + 5, changes.begin() + 9);
    EXPECT_EQ(runChanges, (std::vector<FoldChange>{
                              FoldChange::lineAdded, FoldChange::lastLineReplaced,
                              FoldChange::lastLineReplaced, FoldChange::lastLineReplaced}));
}

// However the text is cut (at every place into two pieces, and character by character), the
// view ends as the whole text folded at once: a line that reads as a progress line only once
// more text comes joins its run, and one that stops reading as one leaves it.
TEST(ProgressRuns, TheViewIsTheSameHoweverTheTextIsCut) {
    std::string whole;
    for (const std::string& piece : kPieces) {
        whole += piece;
    }
    whole += "\niteration 1\niteration 10 done\n\niteration 5\n";
    const std::string folded = foldProgressRuns(whole);

    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        FoldedView view;
        view.write(whole.substr(0, cut));
        view.write(whole.substr(cut));
        ASSERT_EQ(view.text(), folded) << "cut at " << cut;
        ASSERT_EQ(view.finishWriting(), folded) << "cut at " << cut;
    }
    FoldedView byCharacter;
    for (const char c : whole) {
        byCharacter.write(std::string_view(&c, 1));
    }
    EXPECT_EQ(byCharacter.text(), folded);
    EXPECT_EQ(byCharacter.finishWriting(), folded);
    EXPECT_EQ(folded,
              "Opened line.dxf.\nCommand: Sag\nPick next control span attachment point: 4,1.9\n"
              "[4 progress lines] Cable length difference at iteration 2001:  -0.000010\n"
              "The control span is not a span of this line.\n"
              "[1 progress line] iteration 100\nCommand: \n"
              "[1 progress line] iteration 1\niteration 10 done\n\n"
              "[1 progress line] iteration 5\n");
}

}  // namespace
}  // namespace fennimar
