#include "editor/progress_runs.h"

#include <array>
#include <charconv>
#include <limits>

#include "editor/folded_text_writer.h"
#include "editor/progress_line.h"

namespace fennimar {

namespace {

// progressStatusText into a text kept from line to line: a design prints millions of
// progress lines, and each one changes the status line.
void writeStatusText(std::string& text, std::size_t count, std::string_view latest) {
    std::array<char, std::numeric_limits<std::size_t>::digits10 + 2> digits{};
    const std::to_chars_result written =
        std::to_chars(digits.data(), digits.data() + digits.size(), count);
    text.assign("[");
    text.append(digits.data(), static_cast<std::size_t>(written.ptr - digits.data()));
    text.append(count == 1 ? " progress line] " : " progress lines] ");
    text.append(latest);
}

}  // namespace

std::string progressStatusText(std::size_t count, std::string_view latest) {
    std::string text;
    writeStatusText(text, count, latest);
    return text;
}

const FoldedLine& ProgressRuns::statusLine(std::size_t count, std::string_view latest) {
    writeStatusText(status_.text, count, latest);
    status_.progressLines = count;
    status_.latest.assign(latest);
    return status_;
}

const FoldedLine& ProgressRuns::plainLine() {
    plain_.text.assign(open_);
    return plain_;
}

void ProgressRuns::write(std::string_view text) {
    while (!text.empty()) {
        const std::size_t lineEnd = text.find('\n');
        const std::string_view piece = text.substr(0, lineEnd);
        if (!piece.empty()) {
            open_.append(piece);
            changed_ = true;
        }
        if (lineEnd == std::string_view::npos) {
            break;
        }
        closeLine();
        text.remove_prefix(lineEnd + 1);
    }
    show();
}

// How the view ends, by shown_: notYet, with the status line of the run before the raw line (if
// runBefore_ > 0) and nothing of the raw line; asLine, with the raw line itself, after that
// status line if there is one; inRun, with the status line that counts the raw line.
void ProgressRuns::show() {
    if (!changed_ && shown_ != Shown::notYet) {
        return;
    }
    changed_ = false;
    if (isProgressLine(open_)) {
        if (shown_ == Shown::notYet && runBefore_ == 0) {
            emit(FoldChange::lineAdded, statusLine(1, open_));
        } else {
            if (shown_ == Shown::asLine && runBefore_ > 0) {
                emit(FoldChange::lastLineRemoved, plainLine());
            }
            emit(FoldChange::lastLineReplaced, statusLine(runBefore_ + 1, open_));
        }
        shown_ = Shown::inRun;
        return;
    }
    switch (shown_) {
        case Shown::notYet:
            emit(FoldChange::lineAdded, plainLine());
            break;
        case Shown::asLine:
            emit(FoldChange::lastLineReplaced, plainLine());
            break;
        case Shown::inRun:
            // More text made it another line: the run is as it was before it.
            if (runBefore_ > 0) {
                emit(FoldChange::lastLineReplaced, statusLine(runBefore_, latestBefore_));
                emit(FoldChange::lineAdded, plainLine());
            } else {
                emit(FoldChange::lastLineReplaced, plainLine());
            }
            break;
    }
    shown_ = Shown::asLine;
}

void ProgressRuns::closeLine() {
    show();
    if (shown_ == Shown::inRun) {
        ++runBefore_;
        latestBefore_.swap(open_);  // both keep their room for the next line
    } else {
        runBefore_ = 0;
        latestBefore_.clear();
    }
    open_.clear();
    shown_ = Shown::notYet;
    changed_ = false;
}

std::string foldProgressRuns(std::string_view text) {
    std::string folded;
    FoldedTextWriter writer([&folded](std::string_view piece) { folded += piece; });
    ProgressRuns folding(
        [&writer](FoldChange change, const FoldedLine& line) { writer.apply(change, line); });
    folding.write(text);
    writer.finish();
    return folded;
}

}  // namespace fennimar
