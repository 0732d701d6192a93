#include "editor/keyword_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace fennimar {
namespace {

struct KeywordCase {
    const char* keywords;
    const char* typed;
    std::optional<std::string> chosen;
};

class KeywordMatch : public testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordMatch, ChoosesTheDeclaredKeyword) {
    const KeywordCase& c = GetParam();
    EXPECT_EQ(KeywordList(c.keywords).match(c.typed), c.chosen) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordMatch,
    testing::Values(
        // The abbreviation in the middle of the word: the capitals or the whole word.
        KeywordCase{"eXit", "x", "eXit"}, KeywordCase{"eXit", "X", "eXit"},
        KeywordCase{"eXit", "exit", "eXit"}, KeywordCase{"eXit", "EXIT", "eXit"},
        KeywordCase{"eXit", "eX", std::nullopt}, KeywordCase{"eXit", "exi", std::nullopt},
        KeywordCase{"eXit", "e", std::nullopt}, KeywordCase{"eXit", "exits", std::nullopt},
        KeywordCase{"eXit", "", std::nullopt},
        // Capitals at the start: every longer beginning too.
        KeywordCase{"LType", "lt", "LType"}, KeywordCase{"LType", "lty", "LType"},
        KeywordCase{"LType", "LTYPE", "LType"}, KeywordCase{"LType", "l", std::nullopt},
        KeywordCase{"LType", "ltypes", std::nullopt},
        // No capitals: the whole word only.
        KeywordCase{"done", "done", "done"}, KeywordCase{"done", "d", std::nullopt},
        // Several keywords, extra spaces; the first that matches wins.
        KeywordCase{"  Undo  eXit ", "u", "Undo"}, KeywordCase{"Undo eXit", "x", "eXit"},
        KeywordCase{"Close Continue", "c", "Close"}, KeywordCase{"Undo eXit", "y", std::nullopt},
        KeywordCase{"", "x", std::nullopt}));

}  // namespace
}  // namespace fennimar
