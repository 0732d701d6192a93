// The span result records: one sag-table row per numbered entry, five pairs each.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "records/span_result_record.h"
#include "tests/records/drawing_fixture.h"

namespace fennimar {
namespace {

using testing::DrawingTest;
using ::testing::ElementsAre;
using testing::StoredNode;

// Covers the numbered rows that writeSpanResult stores on a span's cable and the two readers that
// fetch one value by row number and key. The row number becomes part of the entry name, so each
// row is an xrecord of its own and can be replaced without touching the others. Both readers
// answer -300 for whatever they cannot find or cannot read as their kind, including reals, where
// the span data readers give -1.0.
class SpanResultRecordTest : public DrawingTest {};

TEST_F(SpanResultRecordTest, ARowIsFivePairsInTenNodes) {
    const AcDbObjectId cable = addCable();
    const CatenarySpan span = sampleSpan(cable);
    // After the row number come temperature, cable length, tension, sag and apparent sag, in the
    // order in which they are stored. Four of them are plain doubles, so swapped arguments would
    // compile; the distinct values here expose that.
    ASSERT_EQ(writeSpanResult(span, 1, -20, 301.25, 2450.5, 3.75, 3.5), Acad::eOk);

    const std::vector<StoredNode> nodes = storedNodes(cable, "QuorvaneSpanRecord1");
    ASSERT_EQ(nodes.size(), 10U);
    const char* const keys[] = {"cableTemperature", "totalCableLength", "cableTension", "spanSag",
                                "spanApparentSag"};
    const short codes[] = {170, 140, 140, 140, 140};
    // Pair n has its key at node 2n and its value at node 2n + 1, so "spanSag", pair 3, has its
    // key at node 6 and 3.75 at node 7.
    for (std::size_t pair = 0; pair < 5; ++pair) {
        EXPECT_EQ(nodes[2 * pair].code, 5) << pair;
        EXPECT_EQ(nodes[2 * pair].text, keys[pair]) << pair;
        EXPECT_EQ(nodes[2 * pair + 1].code, codes[pair]) << pair;
    }
    EXPECT_EQ(nodes[1].integer, -20);
    EXPECT_EQ(nodes[3].real, 301.25);
    EXPECT_EQ(nodes[5].real, 2450.5);
    EXPECT_EQ(nodes[7].real, 3.75);
    EXPECT_EQ(nodes[9].real, 3.5);
}

TEST_F(SpanResultRecordTest, RowsAreNamedByTheirNumberWithoutLeadingZeros) {
    const AcDbObjectId cable = addCable();
    const CatenarySpan span = sampleSpan(cable);
    ASSERT_EQ(writeSpanResult(span, 1, 60, 300.0, 2000.0, 4.0, 3.9), Acad::eOk);
    // Rows need not be consecutive: 12 is written straight after 1 and no entries appear for the
    // numbers between.
    ASSERT_EQ(writeSpanResult(span, 12, 104, 301.0, 1900.0, 4.5, 4.4), Acad::eOk);
    EXPECT_THAT(entryNames(cable), ElementsAre("QuorvaneSpanRecord1", "QuorvaneSpanRecord12"));
    EXPECT_EQ(readSpanResultInt(span, 12, "cableTemperature"), 104);
    EXPECT_EQ(readSpanResultReal(span, 12, "spanSag"), 4.5);
}

TEST_F(SpanResultRecordTest, EveryKeyReadsBackAndAMissingRowReadsAsMinus300) {
    const AcDbObjectId cable = addCable();
    const CatenarySpan span = sampleSpan(cable);
    ASSERT_EQ(writeSpanResult(span, 1, -20, 301.25, 2450.5, 3.75, 3.5), Acad::eOk);
    // Row 2 stores a temperature of 0, which must read back as 0 and not be mistaken for a missing
    // value.
    ASSERT_EQ(writeSpanResult(span, 2, 0, 301.5, 2400.0, 3.8, 3.6), Acad::eOk);

    EXPECT_EQ(readSpanResultInt(span, 1, "cableTemperature"), -20);
    EXPECT_EQ(readSpanResultReal(span, 1, "totalCableLength"), 301.25);
    EXPECT_EQ(readSpanResultReal(span, 1, "cableTension"), 2450.5);
    EXPECT_EQ(readSpanResultReal(span, 1, "spanSag"), 3.75);
    EXPECT_EQ(readSpanResultReal(span, 1, "spanApparentSag"), 3.5);
    EXPECT_EQ(readSpanResultInt(span, 2, "cableTemperature"), 0);

    // The row after the last, a key not stored, a key of the wrong case, a bare entity.
    CatenarySpan bare;
    bare.cableObjectId = addCable();
    // Only rows 1 and 2 exist, so -300 for row 3 is what tells a caller counting upwards that the
    // table has ended.
    EXPECT_EQ(readSpanResultInt(span, 3, "cableTemperature"), -300);
    EXPECT_EQ(readSpanResultReal(span, 3, "totalCableLength"), -300.0);
    EXPECT_EQ(readSpanResultReal(span, 1, "spanLength"), -300.0);
    // Row 1 does hold "cableTemperature"; the capital C alone makes the lookup fail, as keys are
    // matched by case.
    EXPECT_EQ(readSpanResultInt(span, 1, "CableTemperature"), -300);
    EXPECT_EQ(readSpanResultInt(bare, 1, "cableTemperature"), -300);
    EXPECT_EQ(readSpanResultReal(bare, 1, "cableTension"), -300.0);
}

TEST_F(SpanResultRecordTest, WritingARowAgainReplacesIt) {
    const AcDbObjectId cable = addCable();
    const CatenarySpan span = sampleSpan(cable);
    ASSERT_EQ(writeSpanResult(span, 1, 60, 300.0, 2000.0, 4.0, 3.9), Acad::eOk);
    ASSERT_EQ(writeSpanResult(span, 1, 70, 310.0, 2100.0, 4.1, 4.0), Acad::eOk);
    EXPECT_THAT(entryNames(cable), ElementsAre("QuorvaneSpanRecord1"));
    // Ten nodes, not twenty, show that the second row took the place of the first.
    EXPECT_EQ(storedNodes(cable, "QuorvaneSpanRecord1").size(), 10U);
    EXPECT_EQ(readSpanResultInt(span, 1, "cableTemperature"), 70);
    EXPECT_EQ(readSpanResultReal(span, 1, "totalCableLength"), 310.0);
}

TEST_F(SpanResultRecordTest, ValuesOfAnotherKindReadAsMinus300) {
    const AcDbObjectId cable = addCable();
    // The four pairs hold a real for an integer key, an integer for a real key, a text for a real
    // key, and a key with nothing after it. The 300 under "totalCableLength" is not converted to
    // 300.0.
    const ResbufChain chain(acutBuildList(5, "cableTemperature", 140, 60.0,  //
                                          5, "totalCableLength", 170, 300,   //
                                          5, "cableTension", 5, "2000",      //
                                          5, "spanSag", 0));
    ASSERT_TRUE(chain);
    storeRecord(cable, "QuorvaneSpanRecord1", chain.get());
    CatenarySpan span;
    span.cableObjectId = cable;
    EXPECT_EQ(readSpanResultInt(span, 1, "cableTemperature"), -300);
    EXPECT_EQ(readSpanResultReal(span, 1, "totalCableLength"), -300.0);
    EXPECT_EQ(readSpanResultReal(span, 1, "cableTension"), -300.0);
    EXPECT_EQ(readSpanResultReal(span, 1, "spanSag"), -300.0);
}

TEST_F(SpanResultRecordTest, ARefusedWriteReportsItsStatus) {
    const AcDbObjectId cable = addCable();
    // The fault strikes when the new row is entered in the dictionary, and the write must hand
    // back the host's own status.
    drawing().failNext(DatabaseFault::setAt);
    EXPECT_EQ(writeSpanResult(sampleSpan(cable), 1, 60, 300.0, 2000.0, 4.0, 3.9),
              Acad::eOutOfMemory);
    // The row was never entered, so it reads as missing rather than as a partly written one.
    EXPECT_EQ(readSpanResultInt(sampleSpan(cable), 1, "cableTemperature"), -300);
}

}  // namespace
}  // namespace fennimar
