#pragma once
// Where a run's transcript goes besides the terminal's screen: for a script run, standard output
// (every line as it is, or with each run of progress lines folded into one status line, for
// --fold-progress); and for --transcript FILE, the whole of it, every line, into that file as it
// is written, flushed at every line break.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "editor/folded_text_writer.h"
#include "editor/progress_runs.h"

namespace fennimar {

class TranscriptOutputs {
  public:
    struct Choice {
        bool toStandardOutput = false;  // a script run
        bool foldProgress = false;
        // Flushes standard output after every piece: someone may be watching or answering.
        bool flushEachPiece = false;
        std::optional<std::filesystem::path> file;
    };

    explicit TranscriptOutputs(Choice choice);
    ~TranscriptOutputs();
    TranscriptOutputs(const TranscriptOutputs&) = delete;
    TranscriptOutputs& operator=(const TranscriptOutputs&) = delete;
    TranscriptOutputs(TranscriptOutputs&&) = delete;
    TranscriptOutputs& operator=(TranscriptOutputs&&) = delete;

    // Creates the transcript file (empty), when one was asked for: the message why it cannot be
    // written, or empty.
    [[nodiscard]] std::string openFile();
    void write(std::string_view text);
    // The transcript has ended: the folded lines still waiting go to standard output and the
    // file is closed. The message why the file could not be written whole, or empty.
    [[nodiscard]] std::string finish();

  private:
    void toStandardOutput(std::string_view text) const;

    Choice choice_;
    FoldedTextWriter foldedOutput_;
    ProgressRuns folding_;
    std::FILE* file_ = nullptr;
    bool finished_ = false;
};

}  // namespace fennimar
