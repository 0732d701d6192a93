// The span links on the control span's cable: one text node per span of the line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "records/record_names.h"
#include "records/span_link_record.h"
#include "tests/records/drawing_fixture.h"

namespace fennimar {
namespace {

using testing::DrawingTest;
using testing::StoredNode;

// Covers the links that tie a control span's cable to the spans of its line: writeSpanLink stores
// one handle text under a numbered entry name and readSpanLink fetches it by the same name. A
// missing link gives no value instead of a default text, so a caller can count upwards from 1 and
// stop at the first gap. Raw nodes are inspected or planted through the fixture.
class SpanLinkRecordTest : public DrawingTest {};

// The number is appended without padding. These names are stored in drawings, so a change to them
// would make existing links and result rows unfindable.
TEST_F(SpanLinkRecordTest, EntryNamesCarryTheNumberInDecimal) {
    EXPECT_EQ(spanLinkEntryName(1), "QuorvaneSpanHandle1");
    EXPECT_EQ(spanLinkEntryName(10), "QuorvaneSpanHandle10");
    EXPECT_EQ(spanResultEntryName(1), "QuorvaneSpanRecord1");
    EXPECT_EQ(spanResultEntryName(12), "QuorvaneSpanRecord12");
}

TEST_F(SpanLinkRecordTest, ALinkIsOneTextNode) {
    const AcDbObjectId control = addCable();
    ASSERT_EQ(writeSpanLink(sampleSpan(control), "QuorvaneSpanHandle1", "2F"), Acad::eOk);
    const std::vector<StoredNode> nodes = storedNodes(control, "QuorvaneSpanHandle1");
    // Unlike the span data, a link has no key node: its single node of code 5 is the value itself.
    ASSERT_EQ(nodes.size(), 1U);
    EXPECT_EQ(nodes[0].code, 5);
    EXPECT_EQ(nodes[0].text, "2F");
}

TEST_F(SpanLinkRecordTest, FourLinksReadBackAndTheFifthIsAbsent) {
    const AcDbObjectId control = addCable();
    const CatenarySpan span = sampleSpan(control);
    const std::vector<std::string> handles = {"2A", "2B", "2C", "2D"};
    for (std::size_t j = 0; j < handles.size(); ++j) {
        // Entry numbers start at 1 while j starts at 0, so handles[0] goes under
        // "QuorvaneSpanHandle1" and handles[3] under "QuorvaneSpanHandle4".
        ASSERT_EQ(writeSpanLink(span, spanLinkEntryName(static_cast<int>(j) + 1), handles[j]),
                  Acad::eOk);
    }
    for (std::size_t j = 0; j < handles.size(); ++j) {
        EXPECT_EQ(readSpanLink(span, spanLinkEntryName(static_cast<int>(j) + 1)), handles[j]);
    }
    EXPECT_EQ(readSpanLink(span, "QuorvaneSpanHandle5"), std::nullopt);
    EXPECT_EQ(entryNames(control).size(), 4U);
}

TEST_F(SpanLinkRecordTest, ACableThatIsNotAControlCableHasNoLinks) {
    // Apart from its id this cable is bare, without even an extension dictionary, and still reads
    // as having no link.
    CatenarySpan span;
    span.cableObjectId = addCable();
    EXPECT_EQ(readSpanLink(span, "QuorvaneSpanHandle1"), std::nullopt);
}

TEST_F(SpanLinkRecordTest, ALinkIsReplacedByWritingItAgain) {
    const AcDbObjectId control = addCable();
    const CatenarySpan span = sampleSpan(control);
    ASSERT_EQ(writeSpanLink(span, "QuorvaneSpanHandle1", "2A"), Acad::eOk);
    ASSERT_EQ(writeSpanLink(span, "QuorvaneSpanHandle1", "3C"), Acad::eOk);
    EXPECT_EQ(readSpanLink(span, "QuorvaneSpanHandle1"), "3C");
    EXPECT_EQ(entryNames(control).size(), 1U);
}

TEST_F(SpanLinkRecordTest, ALinkWhoseNodeHoldsNoTextOrNoNodeReadsAsAbsent) {
    const AcDbObjectId control = addCable();
    const ResbufChain integer(acutBuildList(170, 42, 0));
    const ResbufChain real(acutBuildList(140, 2.5, 0));
    storeRecord(control, "QuorvaneSpanHandle1", integer.get());
    storeRecord(control, "QuorvaneSpanHandle2", real.get());
    // A null chain leaves an xrecord without nodes, so the entry exists but there is no first node
    // to take a text from.
    storeRecord(control, "QuorvaneSpanHandle3", nullptr);
    const CatenarySpan span = sampleSpan(control);
    for (const char* entry :
         {"QuorvaneSpanHandle1", "QuorvaneSpanHandle2", "QuorvaneSpanHandle3"}) {
        EXPECT_EQ(readSpanLink(span, entry), std::nullopt) << entry;
    }
}

}  // namespace
}  // namespace fennimar
