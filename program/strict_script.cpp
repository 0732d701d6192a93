/*
 * Hands script lines on one at a time and judges each only when the next is asked for, by
 * searching the text written in between for a fixed list of phrases. readLine remembers the line
 * it gave out and the transcript position at that moment. findRefusal reduces the text since then
 * to one message line, and a message found there ends the input for good.
 */
#include "program/strict_script.h"

#include <algorithm>
#include <array>

#include "framework/dialog_session.h"

namespace fennimar {
namespace {

// How the host answers an input it does not take (the command line, the point, selection, real
// and text requests, the scripted dialogs).
constexpr std::array<std::string_view, 16> kRefusals{
    "\nUnknown command \"",
    "\nInvalid point.",
    "\nPoint or option keyword required.",
    "\nNothing found.",
    "\nRequires numeric value",
    "\nValue must be nonzero.",
    "\nValue must be positive.",
    "\nThe text is longer than ",
    "\nInvalid option keyword.",
    "Message: Not understood: ",
    "Message: There is no box ",
    "Message: There is no control ",
    "is not a box to type into.",
    kReadOnlyBoxRefusal,
    "Message: This dialog has no HELP button.",
    "Message: Name the control: ",
};

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string findRefusal(std::string_view transcriptText) {
    std::size_t earliest = std::string_view::npos;
    for (const std::string_view refusal : kRefusals) {
        // npos is the largest std::size_t, so phrases that are not found drop out of the minimum.
        // In "ok\nNothing found.\nInvalid point." the match at 2 wins over the one at 17, whatever
        // the order of the list.
        earliest = std::min(earliest, transcriptText.find(refusal));
    }
    if (earliest == std::string_view::npos) {
        return {};
    }
    // The whole line of the transcript that holds the refusal.
    std::size_t start = transcriptText.rfind('\n', earliest);
    start = start == std::string_view::npos ? 0 : start + 1;
    if (transcriptText.substr(earliest).starts_with('\n')) {
        start = earliest + 1;
    }
    const std::size_t end = transcriptText.find('\n', start);
    return std::string(trimmed(transcriptText.substr(
        start, end == std::string_view::npos ? std::string_view::npos : end - start)));
}

std::optional<InputLine> StrictScript::readLine(std::string_view prompt) {
    if (!failure_.empty()) {
        return std::nullopt;
    }
    const std::string& text = transcript_.text();
    if (previous_) {
        // What the transcript no longer keeps was long past the answer to the last line.
        const std::size_t from = std::max(checkedUpTo_, transcript_.keptFrom());
        // Positions count all text ever written, while text holds only the kept part. With
        // checkedUpTo_ 500 and keptFrom() 200 the search starts at offset 300; with keptFrom() 620
        // it starts at 0.
        const std::string answer =
            findRefusal(std::string_view(text).substr(from - transcript_.keptFrom()));
        if (!answer.empty()) {
            failure_ = previous_->origin + ":" + std::to_string(previous_->lineNumber) + ": \"" +
                       std::string(trimmed(previous_->text)) + "\" was not accepted (" + answer +
                       "); the script stops there.";
            return std::nullopt;
        }
    }
    std::optional<InputLine> line = script_.readLine(prompt);
    previous_ = line;
    // Taken after the read, so that text written while the line was fetched does not count as its
    // answer.
    checkedUpTo_ = transcript_.written();
    return line;
}

}  // namespace fennimar
