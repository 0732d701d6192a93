#pragma once
// Lines of a script file or of standard input ("-"). A line whose first non-blank character is
// ';' is a comment and is skipped; "^C" is a cancel; a '\r' before the line end is dropped.
// A line longer than kMaxScriptLineLength characters is refused: the input ends there, and
// failure() names the file and the line, so that nothing after it runs out of step.

#include <cstddef>
#include <fstream>
#include <istream>
#include <memory>
#include <string>

#include "editor/line_source.h"

namespace fennimar {

inline constexpr std::size_t kMaxScriptLineLength = 4096;

class ScriptLineSource : public LineSource {
  public:
    // Reads a stream that the caller keeps alive; name is what messages call it.
    ScriptLineSource(std::istream& input, std::string name);
    // Opens a file, or standard input for "-". Nothing, and a message in error, when the file
    // cannot be opened.
    [[nodiscard]] static std::unique_ptr<ScriptLineSource> open(const std::string& path,
                                                                std::string& error);

    std::optional<InputLine> readLine(std::string_view prompt) override;
    [[nodiscard]] std::string failure() const override { return failure_; }

    [[nodiscard]] const std::string& name() const { return name_; }
    // The number of the last line read.
    [[nodiscard]] int lineNumber() const { return lineNumber_; }

  private:
    explicit ScriptLineSource(std::unique_ptr<std::ifstream> file, std::string name);
    // One physical line, or nothing at the end (or after a refusal).
    std::optional<std::string> readPhysicalLine();

    std::unique_ptr<std::ifstream> file_;
    std::istream& input_;
    std::string name_;
    int lineNumber_ = 0;
    bool ended_ = false;
    std::string failure_;
};

}  // namespace fennimar
