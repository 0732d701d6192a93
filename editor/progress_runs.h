#pragma once
// The command line's text with every run of consecutive progress lines (editor/progress_line.h)
// folded into one status line: how many lines the run has had so far, and the latest of them.
// Prompts, answers and messages stay as they are. Every face of the host shows the command line
// so: the terminal rewrites the status line in place, a script run may write the folded text to
// standard output, the browser face follows the same changes.
//
// ProgressRuns takes the text piece by piece as the transcript is written and tells a listener
// how the folded view changes. The view is a list of lines; it starts as one empty line, and
// only its end ever changes:
//   lineAdded         a new last line (the one before it is finished);
//   lastLineReplaced  the last line reads differently now: a status line with one more progress
//                     line, or a line that text was added to (a prompt and then its answer);
//   lastLineRemoved   the last line goes: it has become a progress line of the run before it.
// A piece that ends inside a line shows that line as it stands. However the text is cut into
// pieces, the view ends as the whole text folded at once (foldProgressRuns).
//
//     ProgressRuns folding([&](FoldChange change, const FoldedLine& line) {
//         switch (change) {
//             case FoldChange::lineAdded: view.push_back(line.text); break;
//             case FoldChange::lastLineReplaced: view.back() = line.text; break;
//             case FoldChange::lastLineRemoved: view.pop_back(); break;
//         }
//     });
//     host.transcript().setListener([&](std::string_view text) { folding.write(text); });

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace fennimar {

struct FoldedLine {
    std::string text;               // as shown: the line itself, or a run's status line
    std::size_t progressLines = 0;  // for a status line, the lines of its run; else 0
    std::string latest;             // for a status line, the run's latest progress line
};

enum class FoldChange { lineAdded, lastLineReplaced, lastLineRemoved };

// "[COUNT progress lines] LATEST" ("line" for one).
[[nodiscard]] std::string progressStatusText(std::size_t count, std::string_view latest);

class ProgressRuns {
  public:
    using Listener = std::function<void(FoldChange change, const FoldedLine& line)>;

    explicit ProgressRuns(Listener listener) : listener_(std::move(listener)) {}

    // Text as the transcript is written: '\n' starts a new line.
    void write(std::string_view text);

  private:
    // How the raw line being written shows in the view: not yet, as itself (after the status
    // line of the run before it, if any), or in the status line of its run.
    enum class Shown { notYet, asLine, inRun };

    // Brings the view's last line in line with the raw line as it stands.
    void show();
    void closeLine();
    void emit(FoldChange change, const FoldedLine& line) const { listener_(change, line); }
    // The lines handed to the listener, kept from one change to the next.
    const FoldedLine& statusLine(std::size_t count, std::string_view latest);
    const FoldedLine& plainLine();

    Listener listener_;
    std::string open_;  // the raw line being written, from its start
    // The view starts with one empty line: the first raw line shows there.
    Shown shown_ = Shown::asLine;
    bool changed_ = false;       // open_ has changed since it was last shown
    std::size_t runBefore_ = 0;  // progress lines finished in the run the raw line follows
    std::string latestBefore_;   // the last of them
    FoldedLine status_;
    FoldedLine plain_;
};

// The whole text folded at once, lines joined by '\n': what ProgressRuns' view ends as.
[[nodiscard]] std::string foldProgressRuns(std::string_view text);

}  // namespace fennimar
