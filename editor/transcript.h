#pragma once
// Everything the command line shows: prompts, the user's inputs, printed lines and messages, in
// order. Tests compare it word for word; the program also sends it to standard output as it
// grows.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace fennimar {

class Transcript {
  public:
    using Listener = std::function<void(std::string_view text)>;

    // Text as shown; prompts begin with their own line breaks.
    void write(std::string_view text) {
        text_.append(text);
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

    [[nodiscard]] const std::string& text() const { return text_; }
    void clear() { text_.clear(); }
    // Called with every piece of text as it is written (the program writes it to stdout).
    void setListener(Listener listener) { listener_ = std::move(listener); }

  private:
    std::string text_;
    Listener listener_;
};

}  // namespace fennimar
