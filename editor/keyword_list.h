#pragma once
// The keywords that acedInitGet declares for the next request, and how typed text matches them.
//
// A keyword's capital letters are its abbreviation: "eXit" is chosen by "x" or by "exit". When
// the capitals begin the word ("LType"), every longer beginning of the word chooses it too ("lt",
// "lty", ...). Matching ignores case; a keyword without capitals is chosen by its whole word
// only. The first keyword that matches wins.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fennimar {

class KeywordList {
  public:
    KeywordList() = default;
    // Keywords separated by spaces, as acedInitGet takes them.
    explicit KeywordList(std::string_view keywords);

    // The keyword (as declared) that the text chooses, or nothing.
    [[nodiscard]] std::optional<std::string> match(std::string_view text) const;
    [[nodiscard]] bool empty() const { return keywords_.empty(); }
    [[nodiscard]] const std::vector<std::string>& keywords() const { return keywords_; }

  private:
    std::vector<std::string> keywords_;
};

}  // namespace fennimar
