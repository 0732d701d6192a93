#include "terminal/transcript_view.h"

#include <algorithm>

namespace fennimar {
namespace {

bool isContinuationByte(char c) {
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

void TranscriptView::append(std::string_view text) {
    for (const char c : text) {
        std::string& line = lines_.back();
        if (c == '\n') {
            lines_.emplace_back();
            if (lines_.size() > lineLimit_) {
                lines_.pop_front();
            }
        } else if (c == '\r') {
            continue;
        } else if (c == '\t') {
            line.append(8 - columnsOf(line) % 8, ' ');
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            line += '?';
        } else {
            line += c;
        }
    }
}

std::vector<std::string> TranscriptView::lastRows(std::size_t rows, std::size_t width) const {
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
    for (; line != lines_.rend() && reversed.size() < rows; ++line) {
        std::vector<std::string> wrapped = wrapColumns(*line, width);
        for (auto row = wrapped.rbegin(); row != wrapped.rend() && reversed.size() < rows; ++row) {
            reversed.push_back(std::move(*row));
        }
    }
    shown.assign(std::make_move_iterator(reversed.rbegin()),
                 std::make_move_iterator(reversed.rend()));
    return shown;
}

}  // namespace fennimar
