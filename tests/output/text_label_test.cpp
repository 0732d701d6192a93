// The text label: its properties, its returned width, and a refused append.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drawing/text_extents.h"
#include "output/text_label.h"
#include "tests/output/drawn_texts.h"
#include "tests/records/drawing_fixture.h"

namespace fennimar {
namespace {

using testing::DrawingTest;
using testing::DrawnText;

// Calls addTextLabel directly and reads the result back from the drawing: the properties of the
// text, the width returned and what remains after a refused append. Before each test SetUp adds a
// cable, so the drawing is not empty when the first label comes.
class TextLabelTest : public DrawingTest {
  protected:
    void SetUp() override { addCable(); }  // a last entity in model space
};

TEST_F(TextLabelTest, TheTextCarriesTheStringPointsModesHeightAndRotation) {
    const double quarterTurn = 2.0 * std::atan(1.0);
    addTextLabel("Span Sag (Ft)", {1.25, 2.5}, {1.25, 2.5}, AcDb::kTextLeft, AcDb::kTextTop,
                 quarterTurn);
    // Position and alignment point differ here, so a mix-up of the two would show; the first label
    // uses the same point for both.
    addTextLabel("  110.00 lbs<", {3.0, 1.0}, {3.5, 1.5}, AcDb::kTextRight, AcDb::kTextVertMid,
                 3.0 * quarterTurn);

    const std::vector<DrawnText> texts = testing::drawnTexts(drawing());
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(texts[0].text, "Span Sag (Ft)");
    EXPECT_EQ(texts[0].position.x, 1.25);
    EXPECT_EQ(texts[0].position.y, 2.5);
    EXPECT_EQ(texts[0].position.z, 0.0);
    EXPECT_EQ(texts[0].alignmentPoint.x, 1.25);
    EXPECT_EQ(texts[0].alignmentPoint.y, 2.5);
    EXPECT_EQ(texts[0].horizontalMode, AcDb::kTextLeft);
    EXPECT_EQ(texts[0].verticalMode, AcDb::kTextTop);
    EXPECT_EQ(texts[0].rotation, quarterTurn);
    EXPECT_EQ(texts[0].height, 0.1);
    // No text style is set on a label.
    EXPECT_TRUE(texts[0].style.isNull());
    EXPECT_EQ(texts[0].owner, drawing().modelSpaceId());

    EXPECT_EQ(texts[1].text, "  110.00 lbs<");  // not trimmed
    EXPECT_EQ(texts[1].position.x, 3.0);
    EXPECT_EQ(texts[1].alignmentPoint.x, 3.5);
    EXPECT_EQ(texts[1].alignmentPoint.y, 1.5);
    EXPECT_EQ(texts[1].horizontalMode, AcDb::kTextRight);
    EXPECT_EQ(texts[1].verticalMode, AcDb::kTextVertMid);
    EXPECT_EQ(texts[1].rotation, 3.0 * quarterTurn);
}

TEST_F(TextLabelTest, TheWidthIsTheXExtentOfTheTextAsDrawn) {
    const double upright =
        addTextLabel("1234.500", {0.0, 0.0}, {0.0, 0.0}, AcDb::kTextLeft, AcDb::kTextBase, 0.0);
    const double turned = addTextLabel("1234.500", {0.0, 0.0}, {0.0, 0.0}, AcDb::kTextLeft,
                                       AcDb::kTextTop, 2.0 * std::atan(1.0));
    EXPECT_NEAR(upright, textWidth("1234.500", kLabelHeight), 1e-12);
    // 8 glyphs fill 27 units and the gaps 7 * 3 = 21, together 48; with a height of 0.1 the width
    // is about 0.533.
    EXPECT_NEAR(upright, 48.0 / 9.0 * kLabelHeight, 1e-12);  // glyphs 27 font units wide, 7 spacings of 3
    // Turned by a quarter, the x-extent is about the height, not the length.
    EXPECT_NEAR(turned, kLabelHeight, 1e-12);
    const std::vector<DrawnText> texts = testing::drawnTexts(drawing());
    ASSERT_EQ(texts.size(), 2U);
    // The returned width must agree with the extents read from the stored text, whichever way it
    // is turned.
    EXPECT_DOUBLE_EQ(upright, texts[0].width);
    EXPECT_DOUBLE_EQ(turned, texts[1].width);
}

TEST_F(TextLabelTest, ARefusedAppendDrawsNothingAndGivesNoWidth) {
    const std::size_t objects = drawing().objectCount();
    // Set here and not earlier, because the cable of SetUp is appended as well and would take the
    // fault.
    drawing().failNext(DatabaseFault::appendEntity);
    EXPECT_EQ(addTextLabel("20", {0.0, 0.0}, {0.0, 0.0}, AcDb::kTextRight, AcDb::kTextBase, 0.0),
              0.0);
    // The refused text must not stay behind as an object of the drawing.
    EXPECT_EQ(drawing().objectCount(), objects);
}

}  // namespace
}  // namespace fennimar
