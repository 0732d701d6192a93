/*
 * Keeps the history as cleaned lines of text and turns them into screen rows on demand, so a
 * change of width needs no stored rows to be rebuilt. Text comes in through append or apply, and
 * both pass it through appendShown, which leaves no control characters. lastRows and rowCount must
 * agree on how lines wrap, since the screen limits its scrolling by one and draws with the other.
 */
#include "terminal/transcript_view.h"

#include <algorithm>
#include <numeric>

namespace fennimar {
namespace {

bool isContinuationByte(char c) {
    // UTF-8 bytes after the first of a character have the form 10xxxxxx. In "é", bytes C3 A9, only
    // C3 counts, which makes one column.
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

}  // namespace

std::size_t columnsOf(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !isContinuationByte(c); }));
}

std::vector<std::string> wrapColumns(std::string_view text, std::size_t width) {
    std::vector<std::string> rows;
    width = std::max<std::size_t>(width, 1);
    std::string row;
    std::size_t columns = 0;
    for (const char c : text) {
        if (!isContinuationByte(c)) {
            // The row is closed only when another character follows, so "abcdef" at width 3 gives
            // two rows and no empty third. Continuation bytes skip this test and stay with their
            // character.
            if (columns == width) {
                rows.push_back(std::move(row));
                row.clear();
                columns = 0;
            }
            ++columns;
        }
        row += c;
    }
    rows.push_back(std::move(row));
    return rows;
}

TranscriptView::TranscriptView(std::size_t lineLimit)
    : lineLimit_(std::max<std::size_t>(lineLimit, 1)) {}

void TranscriptView::startLine() {
    // Adding before removing, with a limit of at least 1, keeps lines_ from ever being empty; the
    // calls to back() rely on that.
    lines_.emplace_back();
    if (lines_.size() > lineLimit_) {
        lines_.pop_front();
    }
}

void TranscriptView::appendShown(std::string_view text) {
    std::string& line = lines_.back();
    for (const char c : text) {
        if (c == '\r') {
            continue;
        }
        if (c == '\t') {
            // The whole line counts, including text from earlier calls: after 5 columns a tab adds
            // 3 blanks, after 8 it adds 8.
            line.append(8 - columnsOf(line) % 8, ' ');
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            line += '?';
        } else {
            line += c;
        }
    }
}

void TranscriptView::append(std::string_view text) {
    while (true) {
        const std::size_t lineEnd = text.find('\n');
        // The first piece continues the last line. Text that ends in '\n' leaves an empty last
        // line, ready for the next call.
        appendShown(text.substr(0, lineEnd));
        if (lineEnd == std::string_view::npos) {
            return;
        }
        startLine();
        text.remove_prefix(lineEnd + 1);
    }
}

void TranscriptView::apply(FoldChange change, std::string_view lineText) {
    switch (change) {
        case FoldChange::lineAdded:
            startLine();
            break;
        case FoldChange::lastLineReplaced:
            lines_.back().clear();
            break;
        case FoldChange::lastLineRemoved:
            // The only line is cleared instead of removed, so that one always remains.
            if (lines_.size() > 1) {
                lines_.pop_back();
            } else {
                lines_.back().clear();
            }
            return;
    }
    appendShown(lineText);
}

std::vector<std::string> TranscriptView::lastRows(std::size_t rows, std::size_t width,
                                                  std::size_t skipped) const {
    std::vector<std::string> shown;
    if (rows == 0) {
        return shown;
    }
    auto line = lines_.rbegin();
    if (line != lines_.rend() && line->empty()) {
        ++line;
    }
    // Walk back from the newest line until enough rows are collected, then put them in order.
    std::vector<std::string> reversed;
    std::size_t toSkip = skipped;
    for (; line != lines_.rend() && reversed.size() < rows; ++line) {
        std::vector<std::string> wrapped = wrapColumns(*line, width);
        for (auto row = wrapped.rbegin(); row != wrapped.rend() && reversed.size() < rows; ++row) {
            // Skipped rows are counted after wrapping. For lines "abcdef" and "gh" at width 4,
            // asking for 2 rows with 1 skipped passes over "gh", collects "ef" and "abcd", and
            // returns them as "abcd", "ef".
            if (toSkip > 0) {
                --toSkip;
            } else {
                reversed.push_back(std::move(*row));
            }
        }
    }
    shown.assign(std::make_move_iterator(reversed.rbegin()),
                 std::make_move_iterator(reversed.rend()));
    return shown;
}

std::size_t TranscriptView::rowCount(std::size_t width) const {
    width = std::max<std::size_t>(width, 1);
    std::size_t count = std::accumulate(
        lines_.begin(), lines_.end(), std::size_t{0},
        [width](std::size_t sum, const std::string& line) {
            // Rounds up as wrapColumns cuts: 81 columns at width 80 make 2 rows, and an empty line
            // still takes one.
            return sum + std::max<std::size_t>((columnsOf(line) + width - 1) / width, 1);
        });
    if (lines_.back().empty()) {
        --count;
    }
    return count;
}

}  // namespace fennimar
