#pragma once
// Everything the command line shows: prompts, the user's inputs, printed lines and messages, in
// order. Tests compare it word for word; the program also sends it to standard output as it
// grows. Only the newest text is kept (a design can print gigabytes of progress lines); places
// in it are counted from the first text ever written.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace fennimar {

class Transcript {
  public:
    using Listener = std::function<void(std::string_view text)>;

    // At least this much of the newest text is kept, from the start of a line where one starts
    // soon enough; the kept text never grows beyond twice as much.
    static constexpr std::size_t kKeptBytes = std::size_t{32} << 20;

    // Text as shown; prompts begin with their own line breaks.
    void write(std::string_view text) {
        text_.append(text);
        written_ += text.size();
        if (text_.size() > 2 * kKeptBytes) {
            dropOldest();
        }
        if (listener_) {
            listener_(text);
        }
    }
    // A prompt followed by the user's answer to it, as a script run shows it: one blank between
    // them (none added when the prompt ends in one). An empty answer (Enter) shows the prompt
    // alone.
    void promptAndAnswer(std::string_view prompt, std::string_view answer) {
        write(prompt);
        if (!answer.empty()) {
            if (!prompt.ends_with(' ')) {
                write(" ");
            }
            write(answer);
        }
    }

    // The text kept.
    [[nodiscard]] const std::string& text() const { return text_; }
    // How much text has been written in all, and where the kept text starts in it.
    [[nodiscard]] std::size_t written() const { return written_; }
    [[nodiscard]] std::size_t keptFrom() const { return written_ - text_.size(); }
    void clear() { text_.clear(); }
    // Called with every piece of text as it is written (the program writes it to stdout).
    void setListener(Listener listener) { listener_ = std::move(listener); }

  private:
    void dropOldest() {
        std::size_t drop = text_.size() - kKeptBytes;
        const std::size_t lineStart = text_.find('\n', drop);
        if (lineStart != std::string::npos && lineStart - drop < kKeptBytes / 2) {
            drop = lineStart;
        }
        text_.erase(0, drop);
    }

    std::string text_;
    std::size_t written_ = 0;
    Listener listener_;
};

}  // namespace fennimar
