/*
 * Reads a stream character by character into lines of bounded length and hands them on as input
 * lines. readPhysicalLine finds the line ends, counts lines and records why reading stopped;
 * readLine calls it until a line is not a comment. Once ended_ is set, by the end of input or a
 * refusal, later calls return nothing without touching the stream.
 */
#include "editor/script_line_source.h"

#include <iostream>
#include <utility>

#include "editor/point_input.h"

namespace fennimar {

ScriptLineSource::ScriptLineSource(std::istream& input, std::string name)
    : input_(input), name_(std::move(name)) {}

// input_ refers to the stream file_ owns, so file_ must stay declared before input_ to be
// initialised first.
ScriptLineSource::ScriptLineSource(std::unique_ptr<std::ifstream> file, std::string name)
    : file_(std::move(file)), input_(*file_), name_(std::move(name)) {}

std::unique_ptr<ScriptLineSource> ScriptLineSource::open(const std::string& path,
                                                         std::string& error) {
    if (path == "-") {
        return std::make_unique<ScriptLineSource>(std::cin, "standard input");
    }
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!file->is_open()) {
        error = "Cannot open the script \"" + path + "\".";
        return nullptr;
    }
    return std::unique_ptr<ScriptLineSource>(new ScriptLineSource(std::move(file), path));
}

std::optional<std::string> ScriptLineSource::readPhysicalLine() {
    if (ended_) {
        return std::nullopt;
    }
    const auto refuse = [this](const std::string& why) {
        ended_ = true;
        failure_ = name_ + ":" + std::to_string(lineNumber_ + 1) + ": " + why;
        return std::nullopt;
    };
    const std::string tooLong = "the line is longer than " + std::to_string(kMaxScriptLineLength) +
                                " characters; the script stops here.";
    std::string line;
    bool any = false;
    for (int c = input_.get(); c != std::char_traits<char>::eof(); c = input_.get()) {
        any = true;
        if (c == '\n') {
            break;
        }
        // One more than the bound, for a '\r' before the line end.
        if (line.size() > kMaxScriptLineLength) {
            return refuse(tooLong);
        }
        line.push_back(static_cast<char>(c));
    }
    if (!any) {
        if (input_.bad()) {
            return refuse("the script cannot be read.");
        }
        ended_ = true;
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    // The loop stores up to 4097 characters. With a final '\r' removed that is 4096 and passes;
    // without one the line is refused here.
    if (line.size() > kMaxScriptLineLength) {
        return refuse(tooLong);
    }
    // Comment and blank lines count too, so the number matches the place in the script.
    ++lineNumber_;
    return line;
}

std::optional<InputLine> ScriptLineSource::readLine(std::string_view /*prompt*/) {
    while (std::optional<std::string> text = readPhysicalLine()) {
        const std::string_view content = trimBlanks(*text);
        // A blank line is not skipped: it goes to the caller as an empty answer.
        if (!content.empty() && content.front() == ';') {
            continue;
        }
        InputLine line;
        // content is a view into text, so it must be used before text is moved from.
        line.cancel = content == "^C";
        line.text = std::move(*text);
        line.origin = name_;
        line.lineNumber = lineNumber_;
        return line;
    }
    return std::nullopt;
}

}  // namespace fennimar
