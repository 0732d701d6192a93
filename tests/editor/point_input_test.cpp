/*
 * Runs tables of typed text through the two parsers: parseReal for a single number, and
 * parsePointInput for a whole answer, which yields a kind together with a point or a keyword. An
 * answer that does not fit as a whole is refused, with no part of it used.
 */
#include "editor/point_input.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace fennimar {
namespace {

struct RealCase {
    const char* text;
    std::optional<double> value;
};

class RealParsing : public testing::TestWithParam<RealCase> {};

TEST_P(RealParsing, ReadsTheCNotationOnly) {
    const RealCase& c = GetParam();
    // The optionals are compared exactly, so a number must read as the very double that the
    // compiler makes of the literal.
    EXPECT_EQ(parseReal(c.text), c.value) << '"' << c.text << '"';
}

// The C function strtod would take "0x10", "inf" and "nan", and the first part of "12abc"; all of
// these must be refused here, as must "1e999", which is too large for a double.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealParsing,
    testing::Values(RealCase{"0", 0.0}, RealCase{"12", 12.0}, RealCase{"-1.5", -1.5},
                    RealCase{"+2", 2.0}, RealCase{".5", 0.5}, RealCase{"5.", 5.0},
                    RealCase{"3e-2", 0.03}, RealCase{"-2.5E+3", -2500.0}, RealCase{"  7.25 ", 7.25},
                    RealCase{"", std::nullopt}, RealCase{"-", std::nullopt},
                    RealCase{"+-1", std::nullopt}, RealCase{"--1", std::nullopt},
                    RealCase{"1e", std::nullopt}, RealCase{"1.2.3", std::nullopt},
                    RealCase{"1,5", std::nullopt}, RealCase{"0x10", std::nullopt},
                    RealCase{"inf", std::nullopt}, RealCase{"nan", std::nullopt},
                    RealCase{"1e999", std::nullopt}, RealCase{"1 2", std::nullopt},
                    RealCase{"12abc", std::nullopt}));

TEST(RealParsing, IgnoresTheLocale) {
    // A locale with a decimal comma must not change how "1.5" reads; not every machine has one.
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the text behind the pointer.
    const std::string saved = previous == nullptr ? "C" : previous;
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale here";
    }
    EXPECT_EQ(parseReal("1.5"), 1.5);
    EXPECT_EQ(parseReal("1,5"), std::nullopt);
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECTs so that a failed one still gets here.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

struct PointCase {
    const char* text;
    PointInputKind kind;
    AcGePoint3d point;
    const char* keyword;
};

class PointParsing : public testing::TestWithParam<PointCase> {};

TEST_P(PointParsing, ReadsOneAnswer) {
    const PointCase& c = GetParam();
    // No coordinate is zero, so an answer relative to this point differs from an absolute one on
    // each axis: "1,2" gets z 0, "@1,2" gets z 5.
    const AcGePoint3d last(10.0, 20.0, 5.0);
    const PointInput input = parsePointInput(c.text, last, KeywordList("eXit Undo"));
    EXPECT_EQ(input.kind, c.kind) << '"' << c.text << '"';
    // In the other kinds the table leaves the point at its default, and it is not compared.
    if (c.kind == PointInputKind::point) {
        EXPECT_DOUBLE_EQ(input.point.x, c.point.x) << c.text;
        EXPECT_DOUBLE_EQ(input.point.y, c.point.y) << c.text;
        EXPECT_DOUBLE_EQ(input.point.z, c.point.z) << c.text;
    }
    EXPECT_EQ(input.keyword, c.keyword) << c.text;
}

using K = PointInputKind;
// "@ -1,-2,-5" gives 10 - 1, 20 - 2 and 5 - 5, and "@" alone is the last point itself. "exi" is
// refused because eXit answers to its capital or the whole word only.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointParsing,
    testing::Values(
        PointCase{"1,2", K::point, {1, 2, 0}, ""}, PointCase{"1,2,3", K::point, {1, 2, 3}, ""},
        PointCase{"  -1.5 , +2e1 ", K::point, {-1.5, 20, 0}, ""},
        PointCase{"\t3,4\t", K::point, {3, 4, 0}, ""}, PointCase{"@1,2", K::point, {11, 22, 5}, ""},
        PointCase{"@ -1,-2,-5", K::point, {9, 18, 0}, ""},
        PointCase{"@", K::point, {10, 20, 5}, ""}, PointCase{"x", K::keyword, {}, "eXit"},
        PointCase{"EXIT", K::keyword, {}, "eXit"}, PointCase{"u", K::keyword, {}, "Undo"},
        PointCase{"", K::empty, {}, ""}, PointCase{"   ", K::empty, {}, ""},
        PointCase{"^C", K::cancel, {}, ""}, PointCase{"1", K::invalid, {}, ""},
        PointCase{"1,", K::invalid, {}, ""}, PointCase{",2", K::invalid, {}, ""},
        PointCase{"1,2,3,4", K::invalid, {}, ""}, PointCase{"1;2", K::invalid, {}, ""},
        PointCase{"a,b", K::invalid, {}, ""}, PointCase{"@x", K::invalid, {}, ""},
        PointCase{"@1", K::invalid, {}, ""}, PointCase{"nan,1", K::invalid, {}, ""},
        PointCase{"exi", K::invalid, {}, ""}));

TEST(PointParsing, WithoutKeywordsAWordIsInvalid) {
    EXPECT_EQ(parsePointInput("x", {}, KeywordList()).kind, PointInputKind::invalid);
}

}  // namespace
}  // namespace fennimar
