#pragma once
// Where the command line's input comes from: a script, a person at a terminal, or a test. Every
// request for input (a command name, a point, a keyword, a dialog line) reads one line.

#include <optional>
#include <string>
#include <string_view>

namespace fennimar {

struct InputLine {
    std::string text;     // as typed, without the line end
    bool cancel = false;  // the user cancelled (Esc or Ctrl-C; "^C" in a script)
    std::string origin;   // the script's file name, or "terminal"
    int lineNumber = 0;   // line of the script (0 for a terminal)
    // A point clicked on a screen selects within the screen's pick box, given here in drawing
    // units; nothing for typed lines, which select within the host's pick box.
    std::optional<double> pickBoxHalfSize;
};

class LineSource {
  public:
    LineSource() = default;
    virtual ~LineSource() = default;
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;
    LineSource(LineSource&&) = delete;
    LineSource& operator=(LineSource&&) = delete;

    // The next line, read at the given prompt (a source that shows prompts itself, such as a
    // terminal, shows it; a script ignores it). Nothing when the input has ended.
    virtual std::optional<InputLine> readLine(std::string_view prompt) = 0;

    // Why the input ended early (a line refused, a file that could not be read), as a message
    // naming the place; empty when it simply ended or has not ended.
    [[nodiscard]] virtual std::string failure() const { return {}; }
};

}  // namespace fennimar
