#pragma once
// The folded view of ProgressRuns as text for a consumer that cannot take text back (standard
// output, a pipe, a file): each line is written once it can no longer change, lines joined by
// '\n'. Only the last line changes, and a status line just before it may too (when the last line
// turns out to be one more progress line of its run), so at most those two lines wait; finish
// writes them when the text has ended.
//
//     FoldedTextWriter out([](std::string_view text) { std::fwrite(...); });
//     ProgressRuns folding([&out](FoldChange change, const FoldedLine& line) {
//         out.apply(change, line);
//     });

#include <deque>
#include <functional>
#include <string_view>

#include "editor/progress_runs.h"

namespace fennimar {

class FoldedTextWriter {
  public:
    using Write = std::function<void(std::string_view text)>;

    explicit FoldedTextWriter(Write write) : write_(std::move(write)) {}

    void apply(FoldChange change, const FoldedLine& line);
    // Writes the lines still waiting: the text has ended.
    void finish();

  private:
    void writeFront();

    Write write_;
    // The view's lines not yet written; the view starts as one empty line.
    std::deque<FoldedLine> waiting_{FoldedLine{}};
    bool wroteAny_ = false;
};

}  // namespace fennimar
