// Finding a cable by its stored handle text, without adding anything to the drawing.

#include <gtest/gtest.h>

#include <optional>

#include "records/cable_handle.h"
#include "tests/records/drawing_fixture.h"

namespace fennimar {
namespace {

using testing::DrawingTest;

// Checks that findCableByHandle turns a stored handle text back into the object id of a live
// entity, and gives no value for other texts without changing the drawing. Each test gets a fresh
// drawing from the fixture, which also checks at teardown that no object was left open.
class CableHandleTest : public DrawingTest {};

TEST_F(CableHandleTest, TheHandleTextOfACableFindsIt) {
    const AcDbObjectId cable = addCable();
    const std::string handle = drawing().handleOf(cable).text();
    EXPECT_EQ(findCableByHandle(handle), cable);
}

TEST_F(CableHandleTest, TextsThatNameNoEntityFindNothingAndAddNothing) {
    const AcDbObjectId cable = addCable();
    const std::size_t objects = drawing().objectCount();
    // The seed is compared as well as the count, because a lookup that reserved a handle could
    // move the seed without adding an object.
    const AcDbHandle seed = drawing().handleSeed();
    const std::string dictionary = drawing().handleOf(drawing().namedObjectsDictionaryId()).text();

    // The 17-digit text is one hex digit longer than a 64-bit handle can hold, and the
    // dictionary's handle is valid but belongs to an object that is not an entity.
    for (const std::string& text :
         {std::string("FFFF"), std::string(""), std::string("xyz"), std::string("0"),
          std::string("12345678901234567"), dictionary}) {
        EXPECT_EQ(findCableByHandle(text), std::nullopt) << text;
    }
    EXPECT_TRUE(drawing().findByHandle(AcDbHandle(0xFFFFU)).isNull());
    EXPECT_EQ(drawing().objectCount(), objects);
    EXPECT_EQ(drawing().handleSeed(), seed);

    {
        // The inner block closes the cable before the lookup; the erased cable still has a handle
        // text, yet it must no longer be found.
        AcDbObjectPointer<AcDbEntity> entity(cable, AcDb::kForWrite);
        ASSERT_EQ(entity->erase(), Acad::eOk);
    }
    EXPECT_EQ(findCableByHandle(drawing().handleOf(cable).text()), std::nullopt);
}

}  // namespace
}  // namespace fennimar
