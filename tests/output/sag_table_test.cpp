// The sag table: five columns of stored rows above the higher attachment point, each column
// ending at its own first missing value, each with a turned heading above it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "output/sag_table.h"
#include "records/span_data_record.h"
#include "records/span_result_record.h"
#include "tests/output/drawn_texts.h"
#include "tests/records/drawing_fixture.h"

namespace fennimar {
namespace {

using testing::DrawingTest;
using testing::DrawnText;

// Stores span data and numbered result rows for a cable, calls drawSagTable and compares the texts
// in the order they were created. The table starts 0.2 right of the left point and 0.2 above the
// higher one; its rows climb by 0.1675, and each column is finished with its heading before the
// next begins. Where a column stands depends on the width of the values before it, so widestOf
// measures the drawn texts instead of the test fixing those positions. storedSpan must run before
// drawSagTable, as it writes the records.
struct Row {
    int temperature;
    double length;
    double tension;
    double sag;
    double apparentSag;
};

// x and y stand for the alignment point as well, which has to equal the position.
struct ExpectedText {
    std::string text;
    double x;
    double y;
    AcDb::TextHorzMode horizontalMode;
    AcDb::TextVertMode verticalMode;
    double rotation;
};

const double kQuarterTurn = 2.0 * std::atan(1.0);

class SagTableTest : public DrawingTest {
  protected:
    // A cable with span data for the points and the rows given.
    static CatenarySpan storedSpan(AcGePoint2d left, AcGePoint2d right,
                                   const std::vector<Row>& rows) {
        CatenarySpan span = sampleSpan(addPolyline({left, right}));
        // The sample's own points are replaced by the ends of the polyline, because the place of
        // the table follows from them.
        span.catenaryStartXY = left;
        span.catenaryEndXY = right;
        EXPECT_EQ(writeSpanData(span, "1A"), Acad::eOk);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const Row& row = rows[r];
            // Rows are stored under numbers from 1, so rows[0] becomes row 1, the lowest line of
            // the table.
            EXPECT_EQ(writeSpanResult(span, static_cast<int>(r) + 1, row.temperature, row.length,
                                      row.tension, row.sag, row.apparentSag),
                      Acad::eOk);
        }
        return span;
    }

    static void expectTexts(const std::vector<DrawnText>& drawn,
                            const std::vector<ExpectedText>& expected) {
        // Keeps the loop from reading past the end of drawn. A failure leaves only this helper,
        // not the test.
        ASSERT_EQ(drawn.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const ExpectedText& e = expected[i];
            EXPECT_EQ(drawn[i].text, e.text) << i;
            EXPECT_NEAR(drawn[i].position.x, e.x, 1e-12) << i << " " << e.text;
            EXPECT_NEAR(drawn[i].position.y, e.y, 1e-12) << i << " " << e.text;
            EXPECT_EQ(drawn[i].alignmentPoint.x, drawn[i].position.x) << i;
            EXPECT_EQ(drawn[i].alignmentPoint.y, drawn[i].position.y) << i;
            EXPECT_EQ(drawn[i].horizontalMode, e.horizontalMode) << i << " " << e.text;
            EXPECT_EQ(drawn[i].verticalMode, e.verticalMode) << i << " " << e.text;
            EXPECT_EQ(drawn[i].rotation, e.rotation) << i << " " << e.text;
            EXPECT_EQ(drawn[i].height, 0.1) << i;
        }
    }

    // The widest of the drawn texts whose strings are given.
    static double widestOf(const std::vector<DrawnText>& drawn,
                           const std::vector<std::string>& strings) {
        double widest = 0.0;
        for (const DrawnText& text : drawn) {
            // Texts are matched by string alone, so the strings passed in must not occur in
            // another column. With no match the result is 0.0.
            if (std::find(strings.begin(), strings.end(), text.text) != strings.end()) {
                widest = std::max(widest, text.width);
            }
        }
        return widest;
    }
};

TEST_F(SagTableTest, TheColumnsStandSideBySideAboveTheHigherPoint) {
    // The right point is the higher: the table starts above it, right of the left point. The
    // apparent sag of row 3 is 0.0, which ends column 5 there.
    const CatenarySpan span = storedSpan({1.0, 2.0}, {5.0, 2.5},
                                         {{-20, 1234.5, 2450.0, 3.4, 3.3},
                                          {0, 1234.75, 2300.125, 3.55, 3.45},
                                          {20, 1235.0, 2200.0, 13.7, 0.0}});
    drawSagTable(span);
    const std::vector<DrawnText> drawn = testing::drawnTexts(drawing());

    // 0.2 right of the left point's x = 1.0; y0 is 0.2 above the right point's y = 2.5, the higher
    // of the two.
    const double x1 = 1.2;
    const double y0 = 2.7;
    const double pitch = 0.1675;
    // Column 1 is right-aligned and grows to the left of x1, so its width does not matter here and
    // the step is a fixed 0.1.
    const double x2 = x1 + 0.1;
    // From here on a column starts 0.1 beyond the widest value of the one before it; the headings
    // do not count.
    const double x3 = x2 + widestOf(drawn, {"1234.500", "1234.750", "1235.000"}) + 0.1;
    const double x4 = x3 + widestOf(drawn, {"2450.000", "2300.125", "2200.000"}) + 0.1;
    const double x5 = x4 + widestOf(drawn, {"3.40", "3.55", "13.70"}) + 0.1;
    // If widestOf matched nothing, x3 would be exactly x2 + 0.1 and the positions would no longer
    // show that widths are used.
    EXPECT_GT(x3, x2 + 0.1);
    const auto value = [&](const char* text, double x, int row, AcDb::TextHorzMode mode) {
        // Row 0 is the lowest; row 2 lies at 2.7 + 2 * 0.1675 = 3.035.
        return ExpectedText{text, x, y0 + row * pitch, mode, AcDb::kTextBase, 0.0};
    };
    const auto heading = [&](const char* text, double x, int rows, AcDb::TextVertMode mode) {
        // The heading takes the line after the column's last value. Column 5 has only two values,
        // so its heading is at 3.035 while the others are at 3.2025.
        return ExpectedText{text, x, y0 + rows * pitch, AcDb::kTextLeft, mode, kQuarterTurn};
    };
    // A text turned by a quarter has its top towards the left. Aligned at its base, the first
    // heading therefore lies left of x1, over the right-aligned values; the others, aligned at the
    // top, lie right of their x, over left-aligned ones.
    expectTexts(drawn, {
                           value("-20", x1, 0, AcDb::kTextRight),
                           value("0", x1, 1, AcDb::kTextRight),
                           value("20", x1, 2, AcDb::kTextRight),
                           heading("Sag Temperature (F)", x1, 3, AcDb::kTextBase),
                           value("1234.500", x2, 0, AcDb::kTextLeft),
                           value("1234.750", x2, 1, AcDb::kTextLeft),
                           value("1235.000", x2, 2, AcDb::kTextLeft),
                           heading("Cable Length (Ft)", x2, 3, AcDb::kTextTop),
                           value("2450.000", x3, 0, AcDb::kTextLeft),
                           value("2300.125", x3, 1, AcDb::kTextLeft),
                           value("2200.000", x3, 2, AcDb::kTextLeft),
                           heading("Sag Tension (lbs)", x3, 3, AcDb::kTextTop),
                           value("3.40", x4, 0, AcDb::kTextLeft),
                           value("3.55", x4, 1, AcDb::kTextLeft),
                           value("13.70", x4, 2, AcDb::kTextLeft),
                           heading("Span Sag (Ft)", x4, 3, AcDb::kTextTop),
                           value("3.30", x5, 0, AcDb::kTextLeft),
                           value("3.45", x5, 1, AcDb::kTextLeft),
                           heading("Span Apparent Sag (Ft)", x5, 2, AcDb::kTextTop),
                       });
}

TEST_F(SagTableTest, ACableWithoutRowsGetsTheFiveHeadingsAlone) {
    const CatenarySpan span = storedSpan({1.0, 3.0}, {5.0, 2.5}, {});
    drawSagTable(span);
    // This time the left point is the higher, 3.0 + 0.2. Without values the columns have no width
    // and stand 0.1 apart.
    const double y0 = 3.2;
    expectTexts(
        testing::drawnTexts(drawing()),
        {{"Sag Temperature (F)", 1.2, y0, AcDb::kTextLeft, AcDb::kTextBase, kQuarterTurn},
         {"Cable Length (Ft)", 1.3, y0, AcDb::kTextLeft, AcDb::kTextTop, kQuarterTurn},
         {"Sag Tension (lbs)", 1.4, y0, AcDb::kTextLeft, AcDb::kTextTop, kQuarterTurn},
         {"Span Sag (Ft)", 1.5, y0, AcDb::kTextLeft, AcDb::kTextTop, kQuarterTurn},
         {"Span Apparent Sag (Ft)", 1.6, y0, AcDb::kTextLeft, AcDb::kTextTop, kQuarterTurn}});
}

// Each column reads its rows on its own: a temperature of -273 or below ends column 1 only, a
// real of 0.0 or below ends its own column only.
TEST_F(SagTableTest, EachColumnEndsAtItsOwnFirstMissingValue) {
    // Read down the columns: -273 stops the temperatures, so the 10 after it is not drawn. The
    // tension starts with 0.0 and gets its heading alone, although 5.0 and 6.0 follow. The sag
    // stops at -1.0 after one value, the length at 0.0 after two, and the apparent sag runs
    // through all three rows.
    const CatenarySpan span = storedSpan(
        {0.0, 0.0}, {4.0, 0.0},
        {{-272, 100.0, 0.0, 1.0, 1.0}, {-273, 100.5, 5.0, -1.0, 1.5}, {10, 0.0, 6.0, 2.0, 2.0}});
    drawSagTable(span);
    const std::vector<std::string> strings = testing::drawnStrings(drawing());
    EXPECT_EQ(strings,
              (std::vector<std::string>{"-272", "Sag Temperature (F)",  //
                                        "100.000", "100.500", "Cable Length (Ft)",
                                        "Sag Tension (lbs)",      //
                                        "1.00", "Span Sag (Ft)",  //
                                        "1.00", "1.50", "2.00", "Span Apparent Sag (Ft)"}));
}

TEST_F(SagTableTest, ElevenRowsRunFromTheLowTemperatureAtTheBottomToTheHighAtTheTop) {
    std::vector<Row> rows;
    // 60 to 100 in steps of 4 makes eleven rows; the other values stay above zero, so no column
    // ends early.
    for (int temperature = 60; temperature <= 100; temperature += 4) {
        rows.push_back({temperature, 300.0 + temperature / 100.0, 2000.0 - temperature, 4.0, 3.9});
    }
    const CatenarySpan span = storedSpan({0.0, 1.0}, {4.0, 1.0}, rows);
    drawSagTable(span);
    const std::vector<DrawnText> drawn = testing::drawnTexts(drawing());
    // Eleven temperatures and their heading, the twelve texts indexed below.
    ASSERT_GE(drawn.size(), 12U);
    EXPECT_EQ(drawn[0].text, "60");
    EXPECT_NEAR(drawn[0].position.y, 1.2, 1e-12);
    EXPECT_EQ(drawn[10].text, "100");
    EXPECT_NEAR(drawn[10].position.y, 1.2 + 10 * 0.1675, 1e-12);
    EXPECT_EQ(drawn[11].text, "Sag Temperature (F)");
    EXPECT_NEAR(drawn[11].position.y, 1.2 + 11 * 0.1675, 1e-12);
}

TEST_F(SagTableTest, DrawingTheTableTwiceDrawsItTwice) {
    const CatenarySpan span = storedSpan({0.0, 1.0}, {4.0, 1.0}, {{60, 300.0, 2000.0, 4.0, 3.9}});
    drawSagTable(span);
    drawSagTable(span);
    const std::vector<DrawnText> drawn = testing::drawnTexts(drawing());
    // One row gives five values and five headings, ten texts for each table.
    ASSERT_EQ(drawn.size(), 20U);
    for (std::size_t i = 0; i < 10; ++i) {
        // The second table must land exactly on the first, so text i is paired with text i + 10.
        EXPECT_EQ(drawn[i].text, drawn[i + 10].text);
        EXPECT_EQ(drawn[i].position.x, drawn[i + 10].position.x);
        EXPECT_EQ(drawn[i].position.y, drawn[i + 10].position.y);
    }
}

}  // namespace
}  // namespace fennimar
