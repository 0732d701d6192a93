// What another program put into a drawing and our drawing does not model stays in the file:
// unchanged when its object is unchanged, and in its place beside the new values when the
// object changes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "drawing/foreign_content.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"
#include "tests/dxf/cable_drawing.h"

namespace fennimar {
namespace {

// Inserts `what` after the first occurrence of `after` at or past `from`; gives the position
// after the insertion.
std::size_t insertAfter(std::string& text, const std::string& after, const std::string& what,
                        std::size_t from = 0) {
    const std::size_t at = text.find(after, from);
    if (at == std::string::npos) {
        throw std::runtime_error("not found: " + after);
    }
    text.insert(at + after.size(), what);
    return at + after.size() + what.size();
}

// The tags of the record that starts at the 0 tag of the given type and handle.
std::string recordOf(const std::string& text, const std::string& type, const std::string& handle) {
    const std::size_t begin = text.find("  0\n" + type + "\n  5\n" + handle + "\n");
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, text.find("\n  0\n", begin + 1) + 1 - begin);
}

struct ForeignFile {
    std::string text;
    std::string cable;
    std::string label;
};

// A file of ours with what other programs add: a thumbnail section, a line type and a line
// weight and extended data on a cable, a width factor and an oblique angle on a text, an
// extension dictionary entry owned hard, an xrecord with a flat point and a 102 tag among its
// data.
ForeignFile foreignFile() {
    DrawingDatabase drawing;
    ForeignFile file;
    file.cable = testing::addCable(drawing, 0, 4, 1, "");
    file.label = testing::addLabel(drawing, "a label^", 1.0, 1.0, 0, 0, 0.0, false);
    std::string text = writeDxf(drawing).value();

    const std::size_t cable = text.find("LWPOLYLINE\n  5\n" + file.cable + "\n");
    insertAfter(text, "100\nAcDbEntity\n  8\n0\n", "  6\nDASHED\n370\n25\n", cable);
    const std::size_t cableEnd = text.find("\n  0\n", cable) + 1;
    text.insert(cableEnd, "1001\nACAD\n1000\nkept as it was\n1070\n7\n");

    const std::size_t label = text.find("TEXT\n  5\n" + file.label + "\n");
    insertAfter(text, "  1\na label^ \n", " 41\n0.8\n 51\n0.25\n", label);

    const std::size_t entry = text.find("  3\nQuorvaneSpanRecord1\n350\n");
    text.replace(entry + 24, 3, "360");

    const std::size_t objects = text.find("  0\nSECTION\n  2\nOBJECTS\n");
    const std::size_t dictionary = text.find("  0\nXRECORD\n", objects);
    text.insert(dictionary,
                "  0\nXRECORD\n  5\nFFF0\n330\n0\n100\nAcDbXrecord\n280\n1\n  1\nflat\n"
                " 10\n1.5\n 20\n2.5\n102\n{data, not a group\n");
    // Keeps the handle seed above the handle given by hand.
    const std::size_t seed = text.find("$HANDSEED\n  5\n") + 14;
    text.replace(seed, text.find('\n', seed) - seed, "FFF1");

    text.insert(text.rfind("  0\nEOF\n"),
                "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n4\n310\nDEADBEEF\n  0\nENDSEC\n");
    file.text = text;
    return file;
}

template <class T>
T* openForWrite(DrawingDatabase& drawing, const std::string& handle) {
    AcDbObject* object = nullptr;
    EXPECT_EQ(
        drawing.open(object, drawing.findByHandle(AcDbHandle(handle.c_str())), AcDb::kForWrite),
        Acad::eOk);
    return dynamic_cast<T*>(object);
}

TEST(DxfKeptTags, AnUnchangedDrawingIsWrittenBackByteForByte) {
    const ForeignFile file = foreignFile();
    const auto read = readDxf(file.text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(writeDxf(*read.value()).value(), file.text);

    // The modelled objects are still ours to use.
    const auto* cable = read.value()->peekAs<AcDbPolyline>(
        read.value()->findByHandle(AcDbHandle(file.cable.c_str())));
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(cable->numVerts(), 4U);
    const auto* label =
        read.value()->peekAs<AcDbText>(read.value()->findByHandle(AcDbHandle(file.label.c_str())));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->textStringConst(), "a label^");
    // The xrecord with a flat point is kept whole.
    const auto* flat =
        read.value()->peekAs<ForeignObject>(read.value()->findByHandle(AcDbHandle(0xFFF0)));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->typeName(), "XRECORD");
}

TEST(DxfKeptTags, AChangedObjectKeepsWhatItDoesNotModelInItsPlace) {
    const ForeignFile file = foreignFile();
    auto read = readDxf(file.text);
    ASSERT_TRUE(read) << read.error();
    DrawingDatabase& drawing = *read.value();

    auto* cable = openForWrite<AcDbPolyline>(drawing, file.cable);
    ASSERT_NE(cable, nullptr);
    cable->setColorIndex(5);
    cable->addVertexAt(cable->numVerts(), AcGePoint2d(200.0, 10.0));
    cable->close();
    auto* label = openForWrite<AcDbText>(drawing, file.label);
    ASSERT_NE(label, nullptr);
    label->setTextString("changed^");
    label->close();

    const std::string text = writeDxf(drawing).value();
    const std::string cableRecord = recordOf(text, "LWPOLYLINE", file.cable);
    EXPECT_NE(cableRecord.find("100\nAcDbEntity\n  8\n0\n 62\n5\n  6\nDASHED\n370\n25\n100\n"),
              std::string::npos)
        << cableRecord;
    EXPECT_NE(
        cableRecord.find(" 10\n200.0\n 20\n10.0\n1001\nACAD\n1000\nkept as it was\n1070\n7\n"),
        std::string::npos)
        << cableRecord;
    const std::string labelRecord = recordOf(text, "TEXT", file.label);
    EXPECT_NE(labelRecord.find("  1\nchanged^ \n"), std::string::npos) << labelRecord;
    EXPECT_NE(labelRecord.find(" 41\n0.8\n 51\n0.25\n100\nAcDbText\n"), std::string::npos)
        << labelRecord;
    EXPECT_NE(text.find("310\nDEADBEEF\n"), std::string::npos);

    const auto again = readDxf(text);
    ASSERT_TRUE(again) << again.error();
    const auto* cableAgain = again.value()->peekAs<AcDbPolyline>(
        again.value()->findByHandle(AcDbHandle(file.cable.c_str())));
    ASSERT_NE(cableAgain, nullptr);
    EXPECT_EQ(cableAgain->colorIndex(), 5);
    EXPECT_EQ(cableAgain->numVerts(), 5U);
    // And once more: the same bytes.
    EXPECT_EQ(writeDxf(*again.value()).value(), text);
}

}  // namespace
}  // namespace fennimar

namespace fennimar {
namespace {

TEST(DxfKeptTags, DegreesThatRadiansWouldNotGiveBackAreKept) {
    // Not every double of degrees survives the way through radians; such a rotation, written
    // by another program, is kept as it stands while the text is unchanged.
    DrawingDatabase drawing;
    const std::string handle = testing::addLabel(drawing, "turned", 1.0, 2.0, 0, 0, 1.0, false);
    std::string text = writeDxf(drawing).value();
    const std::size_t at = text.find(" 50\n", text.find("TEXT\n  5\n" + handle + "\n")) + 4;
    text.replace(at, text.find('\n', at) - at, "341.7484330413519");
    const auto read = readDxf(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(writeDxf(*read.value()).value(), text);
    const auto* label =
        read.value()->peekAs<AcDbText>(read.value()->findByHandle(AcDbHandle(handle.c_str())));
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->rotation(), 341.7484330413519 * 3.141592653589793 / 180.0, 1e-14);
}

}  // namespace
}  // namespace fennimar
