#include "editor/folded_text_writer.h"

namespace fennimar {

void FoldedTextWriter::writeFront() {
    if (wroteAny_) {
        write_("\n");
    }
    write_(waiting_.front().text);
    wroteAny_ = true;
    waiting_.pop_front();
}

void FoldedTextWriter::apply(FoldChange change, const FoldedLine& line) {
    switch (change) {
        case FoldChange::lineAdded:
            waiting_.push_back(line);
            break;
        case FoldChange::lastLineReplaced:
            waiting_.back() = line;
            break;
        case FoldChange::lastLineRemoved:
            waiting_.pop_back();
            break;
    }
    // All but the last line are final, but a status line just before the last.
    while (waiting_.size() > 2 || (waiting_.size() == 2 && waiting_.front().progressLines == 0)) {
        writeFront();
    }
}

void FoldedTextWriter::finish() {
    while (!waiting_.empty()) {
        writeFront();
    }
}

}  // namespace fennimar
