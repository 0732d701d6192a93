#pragma once
// The command line's history as a terminal shows it: lines of text, and the rows of them wrapped
// to the width of the screen. The program feeds it the transcript with its progress runs folded
// (editor/progress_runs.h); knows nothing of the screen itself.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "editor/progress_runs.h"

namespace fennimar {

class TranscriptView {
  public:
    explicit TranscriptView(std::size_t lineLimit = 5000);

    // Text as the transcript grows: '\n' starts a new line, a tab moves to the next multiple of
    // eight columns, '\r' is dropped and other control characters show as '?'. The oldest lines
    // go once there are more than the limit.
    void append(std::string_view text);
    // A change of the folded transcript; the line's text shows as append shows it.
    void apply(FoldChange change, std::string_view lineText);

    // Never empty: the last line is the one text is appended to.
    [[nodiscard]] const std::deque<std::string>& lines() const { return lines_; }

    // The last `rows` rows when every line is wrapped at `width` columns (a column per UTF-8
    // character), oldest first, leaving out the newest `skipped` rows; fewer when there are
    // fewer rows. A trailing empty line is not shown.
    [[nodiscard]] std::vector<std::string> lastRows(std::size_t rows, std::size_t width,
                                                    std::size_t skipped = 0) const;
    // All the rows lastRows could show at that width.
    [[nodiscard]] std::size_t rowCount(std::size_t width) const;

  private:
    void startLine();
    void appendShown(std::string_view text);

    std::size_t lineLimit_;
    std::deque<std::string> lines_{std::string()};
};

// The columns a text takes: its UTF-8 characters.
[[nodiscard]] std::size_t columnsOf(std::string_view text);
// Cuts a text into rows of at most `width` columns (one empty row for an empty text).
[[nodiscard]] std::vector<std::string> wrapColumns(std::string_view text, std::size_t width);

}  // namespace fennimar
