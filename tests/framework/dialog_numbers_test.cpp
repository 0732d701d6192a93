/*
 * Pins down how numbers turn into the text of a dialog box and back. Formatting and parsing are
 * first checked apart, each against a table of cases, and then together, by reading back what was
 * shown. Parsing takes the whole text or nothing: blanks around a number are allowed, while
 * anything else left over, or a value out of range, gives an empty optional. One test switches the
 * numeric locale of the whole process and puts it back before it checks anything.
 */
#include "framework/dialog_numbers.h"

#include <clocale>
#include <limits>

#include <gtest/gtest.h>

namespace fennimar {
namespace {

TEST(DialogNumbers, RealsShowAsTheFrameworkFormatsThem) {
    // Reals show with up to 15 significant digits and no trailing zeros: 1.0 / 3.0 gives fifteen
    // threes. Small values stay in plain decimals, where printf's %g would turn 0.00001 into
    // 1e-05, while 1e20 does take an exponent.
    const std::vector<std::pair<double, const char*>> cases = {{1.2, "1.2"},
                                                               {0.00001, "0.00001"},
                                                               {0.0002, "0.0002"},
                                                               {1000.0, "1000"},
                                                               {200.0, "200"},
                                                               {20.0, "20"},
                                                               {-1.0, "-1"},
                                                               {1.0 / 3.0, "0.333333333333333"},
                                                               {1234567.25, "1234567.25"},
                                                               {1e20, "1e+20"},
                                                               {0.0, "0"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatDialogDouble(value), text) << value;
    }
}

TEST(DialogNumbers, WholeNumbersShowInDecimal) {
    // The smallest value is the edge case: its positive counterpart does not fit in 32 bits, so a
    // formatter that negates first would overflow.
    const std::vector<std::pair<std::int32_t, const char*>> cases = {
        {220, "220"},   {0, "0"},
        {3, "3"},       {60, "60"},
        {100, "100"},   {4, "4"},
        {-300, "-300"}, {std::numeric_limits<std::int32_t>::min(), "-2147483648"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatDialogInt(value), text);
    }
}

TEST(DialogNumbers, WholeNumbersAreReadFromTheWholeText) {
    // The limits are tested from both sides: 2147483647 is read and 2147483648 is not. The twenty
    // nines do not fit in 64 bits either, so reading into a wider type and checking afterwards
    // would not be enough by itself.
    const std::vector<std::pair<const char*, std::optional<std::int32_t>>> cases = {
        {"12", 12},
        {"  12\t", 12},
        {"+5", 5},
        {"-300", -300},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
        {"+", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(parseDialogInt(text), value) << '"' << text << '"';
    }
}

TEST(DialogNumbers, RealsAreReadFromTheWholeText) {
    // The words inf and nan are refused although strtod accepts them, and 1e999 is refused because
    // it is too large for a double. A point with digits on one side only, as in .5 or 5., is
    // accepted.
    const std::vector<std::pair<const char*, std::optional<double>>> cases = {
        {"1.2", 1.2},          {" 1e-05 ", 0.00001},
        {".5", 0.5},           {"5.", 5.0},
        {"-0.25", -0.25},      {"+3", 3.0},
        {"200", 200.0},        {"1E3", 1000.0},
        {"abc", std::nullopt}, {"1.2.3", std::nullopt},
        {"1,5", std::nullopt}, {"1.5 ft", std::nullopt},
        {"", std::nullopt},    {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1e999", std::nullopt}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(parseDialogDouble(text), value) << '"' << text << '"';
    }
}

TEST(DialogNumbers, RealsShowTheSameInAnyLocale) {
    // Copied into a string, because a later setlocale call may overwrite the text that the
    // returned pointer refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale on this machine";
    }
    const std::string shown = formatDialogDouble(1.2);
    const std::optional<double> read = parseDialogDouble("1.2");
    // Restored before the checks, so that neither their output nor the tests that follow run under
    // the German locale, whose decimal sign is a comma.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(shown, "1.2");
    EXPECT_EQ(read, 1.2);
}

TEST(DialogNumbers, AShownRealReadsBackAsTheSameValue) {
    for (const double value : {1.2, 0.00001, 0.0002, 1.0 / 3.0, 123.456, -9.75e-7}) {
        const std::optional<double> back = parseDialogDouble(formatDialogDouble(value));
        ASSERT_TRUE(back.has_value());
        // Fifteen digits do not identify every double, so the comparison is relative. For 1.0 /
        // 3.0 the shown text is about 3.3e-16 too small, well inside the allowed 3.3e-15.
        EXPECT_NEAR(*back, value, std::abs(value) * 1e-14);
    }
}

}  // namespace
}  // namespace fennimar
