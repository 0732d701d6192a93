/*
 * Parses a help file in one pass over its lines, each being a comment, a heading or text of the
 * current topic. A heading closes the topic before it and opens the next; the end of the input
 * closes the last. Lines are kept as views into the caller's text and copied when a topic closes.
 * The first error ends the parse with a message and no file.
 */
#include "framework/help_file.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace fennimar {
namespace {

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Drops one '\r', so files with CRLF line ends parse like those with LF.
std::string_view withoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// The word must end there: "@topical" is not "@topic" and is refused later as an unknown heading.
bool startsWithWord(std::string_view line, std::string_view word) {
    return line.starts_with(word) &&
           (line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t');
}

// Drops blank lines at both ends and joins the rest.
std::string joinText(const std::vector<std::string_view>& lines) {
    std::size_t first = 0;
    std::size_t end = lines.size();
    while (first < end && trimmed(lines[first]).empty()) {
        ++first;
    }
    while (end > first && trimmed(lines[end - 1]).empty()) {
        --end;
    }
    std::string text;
    for (std::size_t i = first; i < end; ++i) {
        if (i > first) {
            text += '\n';
        }
        // Cuts trailing blanks. For a blank line find_last_not_of gives npos, and npos + 1 wraps
        // to 0, leaving it empty: "", "a ", "", "b" become "a\n\nb".
        text.append(lines[i].substr(0, lines[i].find_last_not_of(" \t") + 1));
    }
    return text;
}

}  // namespace

HelpFileResult parseHelpFile(std::string_view text, std::string_view fileName) {
    HelpFile file;
    // Points into file, either at contents or at the last element of topics, so it goes stale when
    // topics grows.
    HelpTopic* topic = nullptr;
    bool haveContents = false;
    std::vector<std::string_view> lines;
    int lineNumber = 0;
    const auto failure = [&](int line, const std::string& what) {
        return HelpFileResult{
            std::nullopt, std::string(fileName) + " line " + std::to_string(line) + ": " + what};
    };
    // Before the first heading there is no topic and this merely clears the empty buffer.
    const auto finishTopic = [&] {
        if (topic != nullptr) {
            topic->text = joinText(lines);
        }
        lines.clear();
    };

    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = withoutLineEnd(text.substr(start, end - start));
        // Moves past the newline. A last line without one puts start beyond the size and ends the
        // loop; a final newline adds no extra line.
        start = end + 1;
        ++lineNumber;
        // Counted above before being skipped, so error line numbers match the file. The ';' must
        // be the first character.
        if (line.starts_with(';')) {
            continue;
        }
        if (startsWithWord(line, "@contents")) {
            if (haveContents) {
                return failure(lineNumber, "a second @contents");
            }
            finishTopic();
            haveContents = true;
            file.contents.title = std::string(trimmed(line.substr(9)));
            if (file.contents.title.empty()) {
                return failure(lineNumber, "@contents needs a title");
            }
            topic = &file.contents;
            continue;
        }
        if (startsWithWord(line, "@topic")) {
            // 6 is the length of "@topic". "@topic 499 Weight per Foot" leaves "499 Weight per
            // Foot", so idEnd is 3 and the title is what follows.
            const std::string_view rest = trimmed(line.substr(6));
            const std::size_t idEnd = rest.find_first_of(" \t");
            const std::string_view idText = rest.substr(0, idEnd);
            // Wider than DWORD so that 4294967296 parses and then fails the range test. Zero is
            // refused because it marks the contents and displays without a topic.
            std::uint64_t id = 0;
            const auto [last, status] =
                std::from_chars(idText.data(), idText.data() + idText.size(), id);
            if (idText.empty() || status != std::errc{} || last != idText.data() + idText.size() ||
                id == 0 || id > std::numeric_limits<DWORD>::max()) {
                return failure(lineNumber,
                               "@topic needs a context id (a whole number from 1 to 4294967295), "
                               "found '" +
                                   std::string(idText) + "'");
            }
            const std::string_view title =
                idEnd == std::string_view::npos ? std::string_view{} : trimmed(rest.substr(idEnd));
            if (title.empty()) {
                return failure(lineNumber, "topic " + std::to_string(id) + " needs a title");
            }
            if (file.findTopic(static_cast<DWORD>(id)) != nullptr) {
                return failure(lineNumber, "topic " + std::to_string(id) + " is defined twice");
            }
            // Must come before push_back, which may reallocate topics and leave the topic pointer
            // dangling.
            finishTopic();
            file.topics.push_back({static_cast<DWORD>(id), std::string(title), {}});
            topic = &file.topics.back();
            continue;
        }
        // Both known headings were handled above, so topic text cannot have a line starting with
        // '@'; an indented one is text.
        if (line.starts_with('@')) {
            return failure(lineNumber, "unknown heading '" +
                                           std::string(line.substr(0, line.find_first_of(" \t"))) +
                                           "' (@contents or @topic)");
        }
        if (topic == nullptr) {
            if (trimmed(line).empty()) {
                continue;
            }
            return failure(lineNumber, "text before the first @contents or @topic");
        }
        lines.push_back(line);
    }
    finishTopic();
    if (!haveContents) {
        return failure(lineNumber, "the file has no @contents topic");
    }
    return {std::move(file), {}};
}

}  // namespace fennimar
