#pragma once
// The command line's history as a terminal shows it: the transcript's text cut into lines, and
// the last rows of it wrapped to the width of the screen. Knows nothing of the screen itself.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace fennimar {

class TranscriptView {
  public:
    explicit TranscriptView(std::size_t lineLimit = 5000);

    // Text as the transcript grows: '\n' starts a new line, a tab moves to the next multiple of
    // eight columns, '\r' is dropped and other control characters show as '?'. The oldest lines
    // go once there are more than the limit.
    void append(std::string_view text);

    // Never empty: the last line is the one text is appended to.
    [[nodiscard]] const std::deque<std::string>& lines() const { return lines_; }

    // The last `rows` rows when every line is wrapped at `width` columns (a column per UTF-8
    // character), oldest first; fewer when there are fewer rows. A trailing empty line is not
    // shown.
    [[nodiscard]] std::vector<std::string> lastRows(std::size_t rows, std::size_t width) const;

  private:
    std::size_t lineLimit_;
    std::deque<std::string> lines_{std::string()};
};

// The columns a text takes: its UTF-8 characters.
[[nodiscard]] std::size_t columnsOf(std::string_view text);
// Cuts a text into rows of at most `width` columns (one empty row for an empty text).
[[nodiscard]] std::vector<std::string> wrapColumns(std::string_view text, std::size_t width);

}  // namespace fennimar
