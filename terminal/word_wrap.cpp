/*
 * Breaks text at spaces to fit a column width, and undoes hard line breaks in text that was
 * already wrapped. wrapWords handles each line of its input as a paragraph of its own, so text
 * with fixed line breaks has to go through joinParagraphLines first if it is to fill the new
 * width. Widths are counted in UTF-8 characters, by the same functions that the transcript uses.
 */
#include "terminal/word_wrap.h"

#include <algorithm>

#include "terminal/transcript_view.h"

namespace fennimar {
namespace {

// Greedy filling of one paragraph (a line of the text); its leading spaces are kept as an indent.
void wrapParagraph(std::string_view paragraph, std::size_t width, std::vector<std::string>& lines) {
    const std::size_t indentEnd = std::min(paragraph.find_first_not_of(' '), paragraph.size());
    // The indent stops one column short of the width, so the first word has at least one column.
    // This needs a width of 1 or more, which wrapWords ensures.
    std::string line(std::min(indentEnd, width - 1), ' ');
    std::size_t columns = line.size();
    bool lineHasWords = false;
    std::size_t start = indentEnd;
    while (start < paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos) {
            end = paragraph.size();
        }
        const std::string_view word = paragraph.substr(start, end - start);
        start = end + 1;
        // Two spaces in a row give an empty word; skipping it reduces the run to one blank.
        if (word.empty()) {
            continue;
        }
        const std::size_t wordColumns = columnsOf(word);
        if (lineHasWords && columns + 1 + wordColumns <= width) {
            line += ' ';
            line += word;
            columns += 1 + wordColumns;
            continue;
        }
        if (lineHasWords) {
            lines.push_back(std::move(line));
            line.clear();
            columns = 0;
        }
        // A word too long for a line is cut into pieces that fill whole lines.
        std::vector<std::string> pieces = wrapColumns(word, width - columns);
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            lines.push_back(line + pieces[i]);
            line.clear();
            columns = 0;
        }
        // The last piece stays open for more words: at width 6, "ab cdefghijk x" gives "ab",
        // "cdefgh" and "ijk x".
        line += pieces.back();
        columns += columnsOf(pieces.back());
        lineHasWords = true;
    }
    // Runs for an empty paragraph too, which is how blank lines of the text survive.
    lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> wrapWords(std::string_view text, std::size_t width) {
    width = std::max<std::size_t>(width, 2);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        wrapParagraph(
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start),
            width, lines);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

std::string joinParagraphLines(std::string_view text) {
    std::string joined;
    bool previousEmpty = true;
    std::size_t start = 0;
    // The bound includes the end of the text, so a final '\n' is followed by one more, empty line
    // and is kept in the result.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        const bool empty = line.find_first_not_of(' ') == std::string_view::npos;
        const bool keepsItsLine =
            !line.empty() && (line.front() == ' ' || line.front() == '\t' ||
                              line.starts_with("- ") || line.starts_with("* "));
        if (start > 0) {
            // Joining is the default, and a break stays around blank lines and before indented
            // lines or list items. "a\nb\n\nc" becomes "a b\n\nc", while "- x\ny" becomes "- x y",
            // since a plain line continues the item above it.
            joined += (empty || previousEmpty || keepsItsLine) ? '\n' : ' ';
        }
        joined += empty ? std::string_view() : line;
        previousEmpty = empty;
        start = end + 1;
    }
    return joined;
}

}  // namespace fennimar
