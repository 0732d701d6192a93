#include "editor/progress_runs.h"

#include "editor/folded_text_writer.h"
#include "editor/progress_line.h"

namespace fennimar {

std::string progressStatusText(std::size_t count, std::string_view latest) {
    return "[" + std::to_string(count) + (count == 1 ? " progress line] " : " progress lines] ") +
           std::string(latest);
}

namespace {

FoldedLine statusLine(std::size_t count, std::string_view latest) {
    return {progressStatusText(count, latest), count, std::string(latest)};
}

}  // namespace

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
    const FoldedLine line{open_, 0, {}};
    if (isProgressLine(open_)) {
        const FoldedLine status = statusLine(runBefore_ + 1, open_);
        if (shown_ == Shown::notYet && runBefore_ == 0) {
            emit(FoldChange::lineAdded, status);
        } else {
            if (shown_ == Shown::asLine && runBefore_ > 0) {
                emit(FoldChange::lastLineRemoved, line);
            }
            emit(FoldChange::lastLineReplaced, status);
        }
        shown_ = Shown::inRun;
        return;
    }
    switch (shown_) {
        case Shown::notYet:
            emit(FoldChange::lineAdded, line);
            break;
        case Shown::asLine:
            emit(FoldChange::lastLineReplaced, line);
            break;
        case Shown::inRun:
            // More text made it another line: the run is as it was before it.
            if (runBefore_ > 0) {
                emit(FoldChange::lastLineReplaced, statusLine(runBefore_, latestBefore_));
                emit(FoldChange::lineAdded, line);
            } else {
                emit(FoldChange::lastLineReplaced, line);
            }
            break;
    }
    shown_ = Shown::asLine;
}

void ProgressRuns::closeLine() {
    show();
    if (shown_ == Shown::inRun) {
        ++runBefore_;
        latestBefore_ = std::move(open_);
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
