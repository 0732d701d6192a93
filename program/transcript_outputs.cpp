/*
 * Sends a transcript's pieces to a file, to standard output, or to both. write() puts each piece
 * into the file unfolded, then either prints it directly or passes it to folding_, whose callback
 * feeds foldedOutput_, whose own callback prints. openFile() has to come before the first write(),
 * or the file misses that text, and finish() comes at the end.
 */
#include "program/transcript_outputs.h"

#include <cerrno>
#include <cstring>

namespace fennimar {

// Both callbacks hold this, so the object must stay at one address; the deleted copies and moves
// see to that.
TranscriptOutputs::TranscriptOutputs(Choice choice)
    : choice_(std::move(choice)),
      foldedOutput_([this](std::string_view text) { toStandardOutput(text); }),
      folding_([this](FoldChange change, const FoldedLine& line) {
          foldedOutput_.apply(change, line);
      }) {}

// Closes the file only when finish() has not, since finish() sets file_ to null.
TranscriptOutputs::~TranscriptOutputs() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

std::string TranscriptOutputs::openFile() {
    if (!choice_.file) {
        return {};
    }
    file_ = std::fopen(choice_.file->c_str(), "wb");
    if (file_ == nullptr) {
        return "cannot write the transcript to " + choice_.file->string() + ": " +
               std::strerror(errno) + ".";
    }
    return {};
}

void TranscriptOutputs::toStandardOutput(std::string_view text) const {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (choice_.flushEachPiece) {
        std::fflush(stdout);
    }
}

void TranscriptOutputs::write(std::string_view text) {
    if (finished_) {
        // After the end (a module's word as it unloads): standard output as it is.
        if (choice_.toStandardOutput) {
            toStandardOutput(text);
        }
        return;
    }
    if (file_ != nullptr) {
        std::fwrite(text.data(), 1, text.size(), file_);
        // Line by line: a crash or a signal leaves every line written up to it.
        if (text.find('\n') != std::string_view::npos) {
            std::fflush(file_);
        }
    }
    if (!choice_.toStandardOutput) {
        return;
    }
    if (choice_.foldProgress) {
        folding_.write(text);
    } else {
        toStandardOutput(text);
    }
}

std::string TranscriptOutputs::finish() {
    if (finished_) {
        return {};
    }
    finished_ = true;
    if (choice_.toStandardOutput && choice_.foldProgress) {
        foldedOutput_.finish();
    }
    if (file_ == nullptr) {
        return {};
    }
    std::fputc('\n', file_);  // the end of the last line
    // A stream's error mark stays set, so this one test also covers the earlier writes and
    // flushes, whose results write() does not look at. fclose then reports a failure of the last
    // flush.
    const bool written = std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed) {
        return "the transcript could not be written whole to " + choice_.file->string() + ".";
    }
    return {};
}

}  // namespace fennimar
