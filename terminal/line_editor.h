#pragma once
// The editing state of one command-line input: the text typed so far, the cursor within it, and
// the history of earlier inputs that Up and Down bring back. Knows nothing of the screen.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fennimar {

class LineEditor {
  public:
    explicit LineEditor(std::size_t historyLimit = 500) : historyLimit_(historyLimit) {}

    // Starts a new, empty input; the history position goes back past the newest entry.
    void start();

    void insert(char character);
    void insert(std::string_view text);
    void moveLeft();
    void moveRight();
    void moveHome();
    void moveEnd();
    void deleteBackward();
    void deleteForward();

    // Up: the previous history entry (the line typed so far is kept and comes back after the
    // newest entry). Down: the next one.
    void historyPrevious();
    void historyNext();

    // Ends the input and gives its text. A non-empty text different from the newest history
    // entry is added to the history.
    std::string accept();

    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] std::size_t cursor() const { return cursor_; }
    [[nodiscard]] const std::vector<std::string>& history() const { return history_; }

  private:
    void show(std::string text);

    std::size_t historyLimit_;
    std::vector<std::string> history_;
    // history_.size() while editing a new line; otherwise the index of the entry shown.
    std::size_t historyPosition_ = 0;
    std::string draft_;
    std::string text_;
    std::size_t cursor_ = 0;
};

}  // namespace fennimar
