// A drawing made here goes to a file and back: the same objects under the same handles, the
// same records node by node, links that still name their cables, and the same bytes when the
// drawing read back is saved again.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "dxf/drawing_file.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"
#include "tests/dxf/cable_drawing.h"
#include "tests/dxf/drawing_compare.h"

namespace fennimar {
namespace {

using testing::buildCableDrawing;
using testing::chainOf;
using testing::differences;

std::string linkText(const DrawingDatabase& drawing, const std::string& cable, int j) {
    const auto* polyline =
        drawing.peekAs<AcDbPolyline>(drawing.findByHandle(AcDbHandle(cable.c_str())));
    if (polyline == nullptr) {
        return {};
    }
    const auto* dictionary = drawing.peekAs<AcDbDictionary>(polyline->extensionDictionary());
    if (dictionary == nullptr) {
        return {};
    }
    AcDbObjectId id;
    const std::string name = "QuorvaneSpanHandle" + std::to_string(j);
    if (dictionary->getAt(name.c_str(), id) != Acad::eOk) {
        return {};
    }
    const auto* xrecord = drawing.peekAs<AcDbXrecord>(id);
    const auto chain = chainOf(*xrecord);
    return chain.size() == 1 ? chain.front().text : std::string();
}

TEST(DxfRoundTrip, SavedDrawingReadsBackTheSameAndSavesToTheSameBytes) {
    DrawingDatabase drawing;
    const testing::CableDrawing built = buildCableDrawing(drawing);

    const std::string first = writeDxf(drawing).value();
    ASSERT_FALSE(first.empty());
    auto read = readDxf(first);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(differences(drawing, *read.value()), std::vector<std::string>{});

    const std::string second = writeDxf(*read.value()).value();
    EXPECT_EQ(first, second);

    // Read again from the second text: still the same drawing.
    auto again = readDxf(second);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(differences(drawing, *again.value()), std::vector<std::string>{});
    EXPECT_EQ(writeDxf(*again.value()).value(), first);

    // Every link names its cable by handle text, and the text finds the same cable.
    for (std::size_t j = 0; j < built.cableHandles.size(); ++j) {
        const std::string link =
            linkText(*read.value(), built.cableHandles.front(), static_cast<int>(j + 1));
        EXPECT_EQ(link, built.cableHandles[j]);
        EXPECT_NE(read.value()->peekAs<AcDbPolyline>(
                      read.value()->findByHandle(AcDbHandle(link.c_str()))),
                  nullptr);
    }
}

TEST(DxfRoundTrip, TextsKeepCaretsAndCharactersBeyondAscii) {
    DrawingDatabase drawing;
    const std::vector<std::string> texts = {"load^",
                                            "^",
                                            "a^b^ c",
                                            "^J is not a break",
                                            "tab\tin",
                                            "line\nfeed",
                                            "\u00B0F and \u20AC",
                                            "\xF0\x9F\x93\x90 set square",
                                            " leading and trailing "};
    std::vector<std::string> handles;
    handles.reserve(texts.size());
    for (const std::string& text : texts) {
        handles.push_back(testing::addLabel(drawing, text, 1.0, 2.0, 0, 0, 0.0, false));
    }
    const std::string file = writeDxf(drawing).value();
    EXPECT_EQ(file.find("load^\n"), std::string::npos);  // no value line ends in a caret
    EXPECT_NE(file.find("load^ \n"), std::string::npos);
    EXPECT_NE(file.find("line^Jfeed"), std::string::npos);
    EXPECT_NE(file.find("\xB0"
                        "F and \x80"),
              std::string::npos);                                     // code page 1252
    EXPECT_NE(file.find("\\U+D83D\\U+DCD0 set"), std::string::npos);  // beyond it

    const auto read = readDxf(file);
    ASSERT_TRUE(read) << read.error();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const auto* text = read.value()->peekAs<AcDbText>(
            read.value()->findByHandle(AcDbHandle(handles[k].c_str())));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text->textStringConst()), texts[k]);
    }
}

TEST(DxfRoundTrip, TextRotationsAreDegreesInTheFileAndRadiansInTheDrawing) {
    const double quarterTurn = 2.0 * std::atan(1.0);
    struct Case {
        double radians;
        const char* degreesLine;  // the value line after group 50; none for 0
    };
    const std::vector<Case> cases = {{quarterTurn, "\n90.0\n"},
                                     {3.0 * quarterTurn, "\n270.0\n"},
                                     {0.5, "\n28.64788975654116\n"}};
    for (const Case& c : cases) {
        DrawingDatabase drawing;
        const std::string handle =
            testing::addLabel(drawing, "turned", 1.0, 2.0, 0, 0, c.radians, false);
        const std::string file = writeDxf(drawing).value();
        EXPECT_NE(file.find(std::string(" 50") + c.degreesLine), std::string::npos)
            << c.degreesLine;
        const auto read = readDxf(file);
        ASSERT_TRUE(read) << read.error();
        const auto* text =
            read.value()->peekAs<AcDbText>(read.value()->findByHandle(AcDbHandle(handle.c_str())));
        ASSERT_NE(text, nullptr);
        EXPECT_NEAR(text->rotation(), c.radians, 1e-15);
        EXPECT_EQ(writeDxf(*read.value()).value(), file);
    }
}

TEST(DxfRoundTrip, EntitiesAddedAfterReadingTakeHandlesAboveEveryHandleOfTheFile) {
    DrawingDatabase drawing;
    buildCableDrawing(drawing, 2, 5, 2);
    const std::string file = writeDxf(drawing).value();
    auto read = readDxf(file);
    ASSERT_TRUE(read) << read.error();

    std::uint64_t highest = 0;
    for (const AcDbObjectId id : read.value()->objectsInCreationOrder()) {
        highest = std::max(highest, read.value()->handleOf(id).value());
    }
    const std::string added = testing::addCable(*read.value(), 7, 3, 1, "");
    EXPECT_GT(AcDbHandle(added.c_str()).value(), highest);
    // The first new handle is the file's handle seed, which lies above the handles the save
    // gave the standard content (the block begins and ends, the layouts, ...).
    const std::string seedMark = "$HANDSEED\n  5\n";
    const std::size_t seedAt = file.find(seedMark);
    ASSERT_NE(seedAt, std::string::npos);
    const std::size_t valueAt = seedAt + seedMark.size();
    EXPECT_EQ(file.substr(valueAt, file.find('\n', valueAt) - valueAt), added);

    const auto again = readDxf(writeDxf(*read.value()).value());
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(differences(*read.value(), *again.value()), std::vector<std::string>{});
    const auto* cable =
        again.value()->peekAs<AcDbPolyline>(again.value()->findByHandle(AcDbHandle(added.c_str())));
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(cable->ownerId(), again.value()->modelSpaceId());
}

// A large drawing is written by several threads, each a slice of its entities and objects;
// the text must not depend on how it was cut. A drawing read from a file (its records kept as
// they were read, a section of another program kept whole) with cables added after reading,
// written by one to five writers, in memory and to a sink.
TEST(DxfRoundTrip, TheTextIsTheSameWhateverTheNumberOfWriters) {
    DrawingDatabase built;
    buildCableDrawing(built, 6, 21, 3);
    std::string file = writeDxf(built).value();
    const std::string end = "  0\nEOF\n";
    ASSERT_EQ(file.substr(file.size() - end.size()), end);
    file.insert(file.size() - end.size(),
                "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n0\n  0\nENDSEC\n");
    auto read = readDxf(file);
    ASSERT_TRUE(read) << read.error();
    testing::addCable(*read.value(), 7, 9, 2, "");
    testing::addCable(*read.value(), 8, 3, 1, "");

    const std::string byOne = writeDxf(*read.value(), DxfWriteOptions{1}).value();
    ASSERT_FALSE(byOne.empty());
    EXPECT_NE(byOne.find("THUMBNAILIMAGE"), std::string::npos);
    for (unsigned writers = 2; writers <= 5; ++writers) {
        EXPECT_EQ(writeDxf(*read.value(), DxfWriteOptions{writers}).value(), byOne) << writers;
        std::string sunk;
        const Result<void> result = writeDxf(
            *read.value(),
            [&sunk](std::string_view piece) {
                sunk += piece;
                return true;
            },
            DxfWriteOptions{writers});
        EXPECT_TRUE(result) << result.error();
        EXPECT_EQ(sunk, byOne) << writers;
    }
    // More writers than entities and objects: the empty slices add nothing.
    DrawingDatabase empty;
    EXPECT_EQ(writeDxf(empty, DxfWriteOptions{4}).value(),
              writeDxf(empty, DxfWriteOptions{1}).value());
    const auto again = readDxf(byOne);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(differences(*read.value(), *again.value()), std::vector<std::string>{});
}

// A sink that refuses a piece fails the write, whichever slice the piece belongs to.
TEST(DxfRoundTrip, ARefusedPieceFailsASlicedWrite) {
    DrawingDatabase drawing;
    buildCableDrawing(drawing, 6, 21, 3);
    const std::size_t pieces = [&drawing] {
        std::size_t count = 0;
        static_cast<void>(writeDxf(
            drawing,
            [&count](std::string_view) {
                ++count;
                return true;
            },
            DxfWriteOptions{3}));
        return count;
    }();
    ASSERT_GE(pieces, 3U);
    for (std::size_t refused = 0; refused < pieces; ++refused) {
        std::size_t seen = 0;
        const Result<void> result = writeDxf(
            drawing, [&](std::string_view) { return seen++ != refused; }, DxfWriteOptions{3});
        EXPECT_FALSE(result) << refused;
        EXPECT_FALSE(result.error().empty()) << refused;
    }
}

TEST(DxfRoundTrip, SaveAndOpenGoThroughAFile) {
    DrawingDatabase drawing;
    buildCableDrawing(drawing, 3, 11, 4);
    const auto folder = testing::scratchFolder("save-and-open");
    const auto path = folder / "line.dxf";
    const Result<void> saved = saveDrawing(drawing, path);
    ASSERT_TRUE(saved) << saved.error();
    const auto opened = openDrawing(path);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(differences(drawing, *opened.value()), std::vector<std::string>{});
    // Saving over the file replaces it with the same content; no temporary is left behind.
    ASSERT_TRUE(saveDrawing(*opened.value(), path));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
    }
    EXPECT_EQ(files, 1U);
}

}  // namespace
}  // namespace fennimar
