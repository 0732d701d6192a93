// Marking the control cable: the next colour index, wrapping after 7.

#include <gtest/gtest.h>

#include "output/control_cable.h"
#include "tests/records/drawing_fixture.h"

namespace fennimar {
namespace {

using testing::DrawingTest;

// Each test puts a cable in the fixture drawing, calls markControlCable on it and reads the colour
// index back from the drawing, so both the returned status and the stored colour are checked. A
// cable that needs a known starting colour comes from cableOfColour.
class ControlCableTest : public DrawingTest {
  protected:
    static AcDbObjectId cableOfColour(Adesk::UInt16 colour) {
        const AcDbObjectId cable = addCable();
        // The pointer closes the cable when the function returns, so markControlCable can open it
        // for write afterwards.
        AcDbEntityPointer entity(cable, AcDb::kForWrite);
        EXPECT_EQ(entity->setColorIndex(colour), Acad::eOk);
        return cable;
    }
    Adesk::UInt16 colourOf(AcDbObjectId cable) {
        return drawing().peekAs<AcDbEntity>(cable)->colorIndex();
    }
};

TEST_F(ControlCableTest, TheColourStepsUpAndWrapsToOneAfterSeven) {
    struct Case {
        Adesk::UInt16 before;
        Adesk::UInt16 after;
    };
    // Indexes 0 to 6 step up by one; 7 and everything tried above it, up to ByLayer's 256, give 1.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{3, 4}, Case{6, 7}, Case{7, 1}, Case{8, 1},
                          Case{255, 1}, Case{256, 1}}) {
        const AcDbObjectId cable = cableOfColour(c.before);
        EXPECT_EQ(markControlCable(cable), Acad::eOk) << c.before;
        EXPECT_EQ(colourOf(cable), c.after) << c.before;
    }
}

TEST_F(ControlCableTest, ANewCableByLayerBecomesColourOne) {
    const AcDbObjectId cable = addCable();
    ASSERT_EQ(colourOf(cable), AcDb::kColorByLayer);
    EXPECT_EQ(markControlCable(cable), Acad::eOk);
    EXPECT_EQ(colourOf(cable), 1);
}

TEST_F(ControlCableTest, ARefusalLeavesTheColourAndClosesTheCable) {
    const AcDbObjectId cable = cableOfColour(3);
    // Set only now, because cableOfColour opens the cable for write too.
    drawing().failNext(DatabaseFault::openForWrite);
    EXPECT_NE(markControlCable(cable), Acad::eOk);
    EXPECT_EQ(colourOf(cable), 3);
    EXPECT_NE(markControlCable(AcDbObjectId::kNull), Acad::eOk);
}

}  // namespace
}  // namespace fennimar
