#pragma once
// Help files of our help system: plain text, one topic per help context id.
//
//   ; a comment line
//   @contents Poleline Parameters Help
//   The text of the contents topic, any number of lines.
//   @topic 499 Weight per Foot
//   The text of the topic with context id 499.
//
// A line beginning with "@contents" starts the contents topic (exactly one per file); a line
// beginning with "@topic", followed by the context id (a whole number from 1 to 4294967295) and
// the title, starts a topic. The lines up to the next "@" line are the topic's text; blank lines
// at its start and end are dropped, blank lines inside it are kept. Comment lines are skipped
// anywhere. Anything else (text before the first topic, a bad or repeated context id, a topic
// without a title) is refused with the file name and line number.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/afxdefs.h"

namespace fennimar {

struct HelpTopic {
    DWORD contextId = 0;
    std::string title;
    std::string text;  // lines separated by '\n'
};

struct HelpFile {
    HelpTopic contents;             // context id 0
    std::vector<HelpTopic> topics;  // in file order

    [[nodiscard]] const HelpTopic* findTopic(DWORD contextId) const {
        const auto found = std::find_if(
            topics.begin(), topics.end(),
            [contextId](const HelpTopic& topic) { return topic.contextId == contextId; });
        return found == topics.end() ? nullptr : &*found;
    }
};

// A help file of a module by its name ("poleline" for "poleline.hlp.txt").
struct NamedHelpFile {
    std::string name;
    HelpFile file;
};

struct HelpFileResult {
    std::optional<HelpFile> file;
    std::string error;  // "<file> line <n>: <what is wrong>" when file is empty
};

[[nodiscard]] HelpFileResult parseHelpFile(std::string_view text, std::string_view fileName);

}  // namespace fennimar
