/*
 * Edits one line of text in place around cursor_, a byte offset kept between 0 and text_.size().
 * Recalled history entries are copied into text_, so changing one leaves the history as it was;
 * start or accept puts the position back past the newest entry.
 */
#include "terminal/line_editor.h"

#include <utility>

namespace fennimar {

void LineEditor::start() {
    text_.clear();
    cursor_ = 0;
    draft_.clear();
    historyPosition_ = history_.size();
}

void LineEditor::insert(char character) {
    text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(cursor_), character);
    ++cursor_;
}

void LineEditor::insert(std::string_view text) {
    text_.insert(cursor_, text);
    cursor_ += text.size();
}

void LineEditor::moveLeft() {
    if (cursor_ > 0) {
        --cursor_;
    }
}

void LineEditor::moveRight() {
    if (cursor_ < text_.size()) {
        ++cursor_;
    }
}

void LineEditor::moveHome() {
    cursor_ = 0;
}

void LineEditor::moveEnd() {
    cursor_ = text_.size();
}

void LineEditor::deleteBackward() {
    if (cursor_ > 0) {
        --cursor_;
        text_.erase(cursor_, 1);
    }
}

void LineEditor::deleteForward() {
    if (cursor_ < text_.size()) {
        text_.erase(cursor_, 1);
    }
}

void LineEditor::historyPrevious() {
    if (historyPosition_ == 0) {
        return;
    }
    if (historyPosition_ == history_.size()) {
        // Only on leaving the new line: a further step up must not overwrite the draft with a
        // history entry.
        draft_ = text_;
    }
    --historyPosition_;
    show(history_[historyPosition_]);
}

void LineEditor::historyNext() {
    if (historyPosition_ >= history_.size()) {
        return;
    }
    ++historyPosition_;
    show(historyPosition_ == history_.size() ? draft_ : history_[historyPosition_]);
}

std::string LineEditor::accept() {
    std::string accepted = std::exchange(text_, {});
    cursor_ = 0;
    if (!accepted.empty() && (history_.empty() || history_.back() != accepted)) {
        history_.push_back(accepted);
        // One entry goes in at a time, so dropping the oldest one is enough to keep the limit.
        if (history_.size() > historyLimit_) {
            history_.erase(history_.begin());
        }
    }
    draft_.clear();
    // Taken after the push and the trim, which both change the size.
    historyPosition_ = history_.size();
    return accepted;
}

void LineEditor::show(std::string text) {
    text_ = std::move(text);
    cursor_ = text_.size();
}

}  // namespace fennimar
