// The span data record: its stored chain, reading it back key by key, the defaults, rewriting,
// values of the wrong kind, and refusals of the host.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/record_values.h"
#include "records/span_data_record.h"
#include "tests/records/drawing_fixture.h"

namespace fennimar {
namespace {

using testing::DrawingTest;
using testing::StoredNode;

// Exercises the record that writeSpanData stores on a span's cable and the readers that fetch it
// back by key. Some tests write through the module and inspect the raw nodes with the fixture,
// which pins the stored format; others plant hand-built chains and read them through the module,
// which pins how damaged data is treated. The readers locate the record through the span's
// cableObjectId and take values from the drawing, not from the span's own members. Faults armed on
// the drawing make chosen host calls fail, and must be cleared before later steps that need those
// calls to work.
class SpanDataRecordTest : public DrawingTest {};

// One key with the group code its value must carry; the key itself is stored under group code 5.
struct ExpectedPair {
    const char* key;
    short valueCode;
};

// The stored order: drawings written by other installations depend on every line.
constexpr ExpectedPair kSpanDataLayout[] = {
    {"catenaryStartXY", 10},
    {"catenaryEndXY", 10},
    {"cableTemperature", 170},
    {"coeffExpansion", 140},
    {"coeff10YearCreep", 140},
    {"cableTension", 140},
    {"cableMinTemperature", 170},
    {"cableMaxTemperature", 170},
    {"noConductors", 170},
    {"sagTableLowTemperature", 170},
    {"sagTableHighTemperature", 170},
    {"sagTableTempIncrement", 170},
    {"xScaleFeetperInch", 140},
    {"yScaleFeetperInch", 140},
    {"weightPerFoot", 140},
    {"maxCableTensionAllowed", 140},
    {"rightPoleLoad", 140},
    {"leftPoleLoad", 140},
    {"rightPoleHorizLoad", 140},
    {"leftPoleHorizLoad", 140},
    {"strControlSpanHandle", 5},
};

TEST_F(SpanDataRecordTest, TheChainIs21PairsIn42NodesInTheStoredOrder) {
    const AcDbObjectId cable = addCable();
    const CatenarySpan span = sampleSpan(cable);
    ASSERT_EQ(writeSpanData(span, "2F"), Acad::eOk);

    const std::vector<StoredNode> nodes = storedNodes(cable, "QuorvaneSpanData");
    ASSERT_EQ(nodes.size(), 42U);
    // Pair n occupies nodes 2n and 2n + 1. For example, pair 5 is "cableTension", with its key at
    // node 10 and its value at node 11.
    for (std::size_t pair = 0; pair < std::size(kSpanDataLayout); ++pair) {
        EXPECT_EQ(nodes[2 * pair].code, 5) << pair;
        EXPECT_EQ(nodes[2 * pair].text, kSpanDataLayout[pair].key) << pair;
        EXPECT_EQ(nodes[2 * pair + 1].code, kSpanDataLayout[pair].valueCode) << pair;
    }
    // The values, node by node: the left point first with z = 0.0, integers as 16-bit values.
    EXPECT_EQ(nodes[1].point.x, 0.0);
    EXPECT_EQ(nodes[1].point.y, 1.5);
    EXPECT_EQ(nodes[1].point.z, 0.0);
    EXPECT_EQ(nodes[3].point.x, 3.0);
    EXPECT_EQ(nodes[3].point.y, 0.5);
    EXPECT_EQ(nodes[3].point.z, 0.0);
    // The span was built with 59.9; the fraction is cut off on the way to the 16-bit integer, not
    // rounded to 60.
    EXPECT_EQ(nodes[5].integer, 59);
    EXPECT_EQ(nodes[7].real, 0.0000096);
    EXPECT_EQ(nodes[9].real, 0.0005);
    EXPECT_EQ(nodes[11].real, 2500.0);
    EXPECT_EQ(nodes[13].integer, -20);
    EXPECT_EQ(nodes[15].integer, 120);
    EXPECT_EQ(nodes[17].integer, 3);
    EXPECT_EQ(nodes[19].integer, -10);
    EXPECT_EQ(nodes[21].integer, 110);
    EXPECT_EQ(nodes[23].integer, 10);
    EXPECT_EQ(nodes[25].real, 100.0);
    EXPECT_EQ(nodes[27].real, 20.0);
    EXPECT_EQ(nodes[29].real, 0.75);
    EXPECT_EQ(nodes[31].real, 2500.0);
    // The right pole comes before the left one in the stored order. All four loads differ, so a
    // swapped pair shows up here.
    EXPECT_EQ(nodes[33].real, 202.5);
    EXPECT_EQ(nodes[35].real, 101.25);
    EXPECT_EQ(nodes[37].real, 404.0);
    EXPECT_EQ(nodes[39].real, 303.75);
    EXPECT_EQ(nodes[41].text, "2F");
}

TEST_F(SpanDataRecordTest, EveryKeyReadsBackWithItsReader) {
    const AcDbObjectId cable = addCable();
    const CatenarySpan span = sampleSpan(cable);
    ASSERT_EQ(writeSpanData(span, "1A"), Acad::eOk);

    struct IntCase {
        const char* key;
        std::int32_t expected;
    };
    // The types of the readers follow the stored group codes: these seven keys hold 16-bit
    // integers, and the eleven further down hold reals.
    for (const IntCase& c :
         {IntCase{"cableTemperature", 59}, IntCase{"cableMinTemperature", -20},
          IntCase{"cableMaxTemperature", 120}, IntCase{"noConductors", 3},
          IntCase{"sagTableLowTemperature", -10}, IntCase{"sagTableHighTemperature", 110},
          IntCase{"sagTableTempIncrement", 10}}) {
        EXPECT_EQ(readSpanDataInt(span, c.key), c.expected) << c.key;
    }
    struct RealCase {
        const char* key;
        double expected;
    };
    for (const RealCase& c :
         {RealCase{"coeffExpansion", 0.0000096}, RealCase{"coeff10YearCreep", 0.0005},
          RealCase{"cableTension", 2500.0}, RealCase{"xScaleFeetperInch", 100.0},
          RealCase{"yScaleFeetperInch", 20.0}, RealCase{"weightPerFoot", 0.75},
          RealCase{"maxCableTensionAllowed", 2500.0}, RealCase{"rightPoleLoad", 202.5},
          RealCase{"leftPoleLoad", 101.25}, RealCase{"rightPoleHorizLoad", 404.0},
          RealCase{"leftPoleHorizLoad", 303.75}}) {
        EXPECT_EQ(readSpanDataReal(span, c.key), c.expected) << c.key;
    }
    // The four named load readers must agree with the lookup by key just above.
    EXPECT_EQ(readRightPoleLoad(span), 202.5);
    EXPECT_EQ(readLeftPoleLoad(span), 101.25);
    EXPECT_EQ(readRightPoleHorizLoad(span), 404.0);
    EXPECT_EQ(readLeftPoleHorizLoad(span), 303.75);

    // The points were given right to left; the span stored the left one first.
    const AcGePoint2d start = readSpanDataPoint(span, "catenaryStartXY");
    const AcGePoint2d end = readSpanDataPoint(span, "catenaryEndXY");
    EXPECT_EQ(start.x, 0.0);
    EXPECT_EQ(start.y, 1.5);
    EXPECT_EQ(end.x, 3.0);
    EXPECT_EQ(end.y, 0.5);
    EXPECT_EQ(readSpanDataText(span, "strControlSpanHandle"), "1A");
}

TEST_F(SpanDataRecordTest, TheLimitsOfThe16BitIntegersReadBackWithTheirSign) {
    const AcDbObjectId cable = addCable();
    CatenarySpan span = sampleSpan(cable);
    // These are the lowest and highest values a signed 16-bit node can hold. Read back as
    // unsigned, -32768 would come out as 32768.
    span.cableMinTemperature = -32768;
    span.cableMaxTemperature = 32767;
    ASSERT_EQ(writeSpanData(span, "1A"), Acad::eOk);
    EXPECT_EQ(readSpanDataInt(span, "cableMinTemperature"), -32768);
    EXPECT_EQ(readSpanDataInt(span, "cableMaxTemperature"), 32767);
}

TEST_F(SpanDataRecordTest, AbsentRecordsAndKeysGiveTheDefaults) {
    const AcDbObjectId bare = addCable();          // no extension dictionary
    const AcDbObjectId otherRecords = addCable();  // a dictionary without span data
    const AcDbObjectId withRecord = addCable();
    // A null chain stores an empty xrecord under another name, which gives this cable an extension
    // dictionary that lacks the span data entry.
    storeRecord(otherRecords, "SomethingElse", nullptr);
    ASSERT_EQ(writeSpanData(sampleSpan(withRecord), "1A"), Acad::eOk);

    struct Case {
        const char* name = nullptr;
        AcDbObjectId cable;
        const char* key = nullptr;
    };
    // The cases stop the lookup at successive points: no cable, no dictionary, no entry, and
    // finally no matching key in a complete record.
    for (const Case& c : {Case{"no extension dictionary", bare, "noConductors"},
                          Case{"no span data entry", otherRecords, "noConductors"},
                          Case{"null cable id", AcDbObjectId::kNull, "noConductors"},
                          Case{"key differs in case only", withRecord, "NoConductors"},
                          Case{"key not stored", withRecord, "spanSag"}}) {
        CatenarySpan span;
        span.cableObjectId = c.cable;
        // Each reader has its own default: -300 for integers, -1.0 for reals, the origin for
        // points and an empty text. A caller of these readers cannot tell an absent key from a
        // stored value equal to the default.
        EXPECT_EQ(readSpanDataInt(span, c.key), -300) << c.name;
        EXPECT_EQ(readSpanDataReal(span, c.key), -1.0) << c.name;
        const AcGePoint2d point = readSpanDataPoint(span, c.key);
        EXPECT_EQ(point.x, 0.0) << c.name;
        EXPECT_EQ(point.y, 0.0) << c.name;
        EXPECT_EQ(readSpanDataText(span, c.key), "") << c.name;
        // This reader brings its own key and ignores c.key, so the two cases with a complete
        // record give the stored 101.25 and the others the default.
        EXPECT_EQ(readLeftPoleLoad(span), c.cable == withRecord ? 101.25 : -1.0) << c.name;
    }
}

// Read once, the record answers every key without the drawing, and tells a stored value that
// equals a reader's default from a key that is not there.
TEST_F(SpanDataRecordTest, ARecordReadOnceKeepsWhatItHoldsApartFromWhatItLacks) {
    const AcDbObjectId cable = addCable();
    // Each pair is a key under code 5 followed by a value code and its value, and the final 0 ends
    // the argument list. The three stored values equal the defaults of their readers on purpose.
    const ResbufChain chain(acutBuildList(5, "noConductors", 170, -300,      //
                                          5, "weightPerFoot", 140, -1.0,     //
                                          5, "strControlSpanHandle", 5, "",  //
                                          0));
    ASSERT_TRUE(chain);
    storeRecord(cable, "QuorvaneSpanData", chain.get());

    const RecordValues record = readSpanDataRecord(cable);
    // The armed fault serves as a detector: the next opening for read would use it up, so finding
    // it still pending at the end shows that the lookups ran on the values already read.
    drawing().failNext(DatabaseFault::openForRead);
    EXPECT_EQ(record.int16("noConductors"), -300);
    EXPECT_EQ(record.int16("cableTemperature"), std::nullopt);
    EXPECT_EQ(record.real("weightPerFoot"), -1.0);
    EXPECT_EQ(record.real("cableTension"), std::nullopt);
    EXPECT_EQ(record.text("strControlSpanHandle"), "");
    EXPECT_EQ(record.text("noConductors"), std::nullopt) << "a value of another kind";
    // The readers with defaults also accept a record, and there the distinction is lost: the
    // stored -300 and the missing key give the same result.
    EXPECT_EQ(readSpanDataInt(record, "noConductors"), readSpanDataInt(record, "noSuchKey"));
    EXPECT_EQ(readLeftPoleLoad(record), -1.0);
    EXPECT_TRUE(drawing().faultPending(DatabaseFault::openForRead)) << "the drawing was opened";
    // A fault left armed would hit the next opening for read, so it is cleared before the drawing
    // is used again.
    drawing().clearFaults();

    // A null id gives an empty record that can be queried like any other.
    EXPECT_EQ(readSpanDataRecord(AcDbObjectId::kNull).int16("noConductors"), std::nullopt);
}

TEST_F(SpanDataRecordTest, WritingAgainReplacesTheRecord) {
    const AcDbObjectId cable = addCable();
    CatenarySpan span = sampleSpan(cable);
    ASSERT_EQ(writeSpanData(span, "1A"), Acad::eOk);
    span.noConductors = 5;
    span.leftPoleLoad = 7.5;
    ASSERT_EQ(writeSpanData(span, "2B"), Acad::eOk);

    // One entry of 42 nodes after two writes shows that the second chain took the place of the
    // first instead of being appended to it or stored beside it.
    EXPECT_THAT(entryNames(cable), ::testing::ElementsAre("QuorvaneSpanData"));
    EXPECT_EQ(storedNodes(cable, "QuorvaneSpanData").size(), 42U);
    EXPECT_EQ(readSpanDataInt(span, "noConductors"), 5);
    EXPECT_EQ(readLeftPoleLoad(span), 7.5);
    EXPECT_EQ(readSpanDataText(span, "strControlSpanHandle"), "2B");
}

// A hand-edited or damaged record: each key is followed by a value of another kind than its
// reader wants, or by nothing.
TEST_F(SpanDataRecordTest, AValueOfAnotherKindReadsAsTheDefault) {
    const AcDbObjectId cable = addCable();
    // The value types passed here must match their group codes, since a variable argument list is
    // not converted: a 140 needs a double such as 59.0, a 170 an integer.
    const ResbufChain chain(
        acutBuildList(5, "cableTemperature", 140, 59.0,             // an integer key holding a real
                      5, "noConductors", 5, "3",                    // an integer key holding a text
                      5, "cableTension", 170, 2500,                 // a real key holding an integer
                      5, "weightPerFoot", 5, "0.75",                // a real key holding a text
                      5, "catenaryStartXY", 140, 1.0,               // a point key holding a real
                      5, "strControlSpanHandle", 170, 47,           // a text key holding an integer
                      5, "catenaryEndXY", 5, "4,1",                 // a point key holding a text
                      5, "leftPoleLoad", 10, AcGePoint3d(1, 2, 3),  // a real key holding a point
                      5, "rightPoleLoad", 140, 1.5,                 // a key that appears twice:
                      5, "rightPoleLoad", 140, 2.5,                 // the first match wins
                      5, "maxCableTensionAllowed", 0));             // a key as the last node
    ASSERT_TRUE(chain);
    storeRecord(cable, "QuorvaneSpanData", chain.get());

    CatenarySpan span;
    span.cableObjectId = cable;
    EXPECT_EQ(readSpanDataInt(span, "cableTemperature"), -300);
    EXPECT_EQ(readSpanDataInt(span, "noConductors"), -300);
    // The integer 2500 is not widened to a real, just as the real 59.0 above is not narrowed to an
    // integer.
    EXPECT_EQ(readSpanDataReal(span, "cableTension"), -1.0);
    EXPECT_EQ(readSpanDataReal(span, "weightPerFoot"), -1.0);
    EXPECT_EQ(readSpanDataPoint(span, "catenaryStartXY").x, 0.0);
    EXPECT_EQ(readSpanDataPoint(span, "catenaryEndXY").x, 0.0);
    EXPECT_EQ(readSpanDataText(span, "strControlSpanHandle"), "");
    EXPECT_EQ(readLeftPoleLoad(span), -1.0);
    // The first of the two pairs gives 1.5; the later 2.5 is ignored.
    EXPECT_EQ(readRightPoleLoad(span), 1.5);
    // The key is the last node, so there is no value node to read and the default applies.
    EXPECT_EQ(readSpanDataReal(span, "maxCableTensionAllowed"), -1.0);
}

TEST_F(SpanDataRecordTest, AnEntryThatIsNotAnXrecordReadsAsAbsent) {
    const AcDbObjectId cable = addCable();
    const AcDbObjectId other = addCable();
    // Put a dictionary (the other cable's extension dictionary) where the record should be.
    storeRecord(other, "Placeholder", nullptr);
    AcDbObjectId foreignDictionary;
    {
        const AcDbObjectPointer<AcDbObject> object(other, AcDb::kForRead);
        foreignDictionary = object->extensionDictionary();
    }
    // The cable needs an extension dictionary of its own before the foreign entry can be added to
    // it.
    storeRecord(cable, "Placeholder", nullptr);
    {
        AcDbObjectId dictionaryId;
        {
            const AcDbObjectPointer<AcDbObject> object(cable, AcDb::kForRead);
            dictionaryId = object->extensionDictionary();
        }
        // The entry is added through the drawing because storeRecord can only place xrecords. The
        // name is then found, but the object behind it is of another class.
        ASSERT_EQ(drawing().addDictionaryEntry(dictionaryId, "QuorvaneSpanData", foreignDictionary),
                  Acad::eOk);
    }
    CatenarySpan span;
    span.cableObjectId = cable;
    EXPECT_EQ(readSpanDataInt(span, "noConductors"), -300);
    EXPECT_EQ(readSpanDataText(span, "strControlSpanHandle"), "");
}

TEST_F(SpanDataRecordTest, ARefusedWriteReportsItsStatusAndKeepsTheEarlierRecord) {
    const AcDbObjectId cable = addCable();
    CatenarySpan span = sampleSpan(cable);
    ASSERT_EQ(writeSpanData(span, "1A"), Acad::eOk);
    // The span now differs from the stored record, which still holds 3. Reading 3 after a refused
    // write shows that nothing of the new values reached the drawing.
    span.noConductors = 9;

    struct Case {
        const char* name;
        DatabaseFault fault;
    };
    // The two faults strike at different stages, when the cable is opened and when the finished
    // record is entered in the dictionary. In both the old record must survive whole.
    for (const Case& c : {Case{"cable not opened for write", DatabaseFault::openForWrite},
                          Case{"entry refused", DatabaseFault::setAt}}) {
        drawing().failNext(c.fault);
        EXPECT_NE(writeSpanData(span, "2B"), Acad::eOk) << c.name;
        // Clearing comes before the read-back, so that a leftover fault cannot affect the checks
        // or the next case.
        drawing().clearFaults();
        EXPECT_EQ(readSpanDataInt(span, "noConductors"), 3) << c.name;
        EXPECT_EQ(readSpanDataText(span, "strControlSpanHandle"), "1A") << c.name;
        // Checked inside the loop as well as at teardown, so that an object left open is reported
        // with the case that caused it.
        EXPECT_TRUE(drawing().openObjects().empty()) << c.name;
    }
}

TEST_F(SpanDataRecordTest, ARefusedExtensionDictionaryEndsTheWriteWithItsStatus) {
    const AcDbObjectId cable = addCable();
    // A new cable has no extension dictionary, so the write has to create one and meets the fault
    // there. The status of the host is passed on unchanged and no entry appears.
    drawing().failNext(DatabaseFault::createExtensionDictionary);
    EXPECT_EQ(writeSpanData(sampleSpan(cable), "1A"), Acad::eCreateFailed);
    EXPECT_TRUE(entryNames(cable).empty());
    EXPECT_TRUE(drawing().openObjects().empty());
}

TEST_F(SpanDataRecordTest, NothingStaysOpenWhileAnotherObjectIsOpen) {
    // A reader must not disturb an object the caller holds open, nor leave its own open.
    const AcDbObjectId cable = addCable();
    const CatenarySpan span = sampleSpan(cable);
    ASSERT_EQ(writeSpanData(span, "1A"), Acad::eOk);
    // The pointer holds the model space open for the rest of the test and closes it at the end of
    // the body, before teardown expects an empty list.
    const AcDbObjectPointer<AcDbObject> held(drawing().modelSpaceId(), AcDb::kForRead);
    EXPECT_EQ(readSpanDataInt(span, "noConductors"), 3);
    // The list must hold exactly the caller's object: an extra id would mean the reader left
    // something open, and an empty list that it closed what it did not open.
    EXPECT_THAT(drawing().openObjects(), ::testing::ElementsAre(drawing().modelSpaceId()));
}

}  // namespace
}  // namespace fennimar
