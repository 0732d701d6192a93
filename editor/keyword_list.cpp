/*
 * Splits the declaration into words once, at construction, and answers each typed text by trying
 * those words in declared order. Typed text is compared through one case-folding equality, first
 * with the whole word, then with its capitals, then with a longer beginning. The caller gets a
 * copy in the declared spelling, whatever was typed.
 */
#include "editor/keyword_list.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace fennimar {
namespace {

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
bool isUpper(char c) {
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes go first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

bool matches(std::string_view keyword, std::string_view text) {
    if (equalIgnoringCase(keyword, text)) {
        return true;
    }
    std::string abbreviation;
    std::copy_if(keyword.begin(), keyword.end(), std::back_inserter(abbreviation), isUpper);
    if (abbreviation.empty()) {
        return false;
    }
    if (equalIgnoringCase(abbreviation, text)) {
        return true;
    }
    // Capitals at the start of the word: any longer beginning of the word also chooses it.
    const bool leadingCapitals = keyword.substr(0, abbreviation.size()) == abbreviation;
    // "LType" has the capitals "LT", so "lty" passes here; "eXit" begins with "e", not "X", so
    // "ex" does not.
    return leadingCapitals && text.size() > abbreviation.size() && text.size() <= keyword.size() &&
           equalIgnoringCase(keyword.substr(0, text.size()), text);
}

}  // namespace

KeywordList::KeywordList(std::string_view keywords) {
    std::size_t position = 0;
    while (position < keywords.size()) {
        // After the last word find gives npos, which min turns into the size; doubled spaces give
        // end == position and add nothing.
        const std::size_t end = std::min(keywords.find(' ', position), keywords.size());
        if (end > position) {
            keywords_.emplace_back(keywords.substr(position, end - position));
        }
        position = end + 1;
    }
}

std::optional<std::string> KeywordList::match(std::string_view text) const {
    if (text.empty()) {
        return std::nullopt;
    }
    const auto found = std::find_if(keywords_.begin(), keywords_.end(),
                                    [text](const std::string& k) { return matches(k, text); });
    if (found == keywords_.end()) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace fennimar
