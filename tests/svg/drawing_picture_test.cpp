/*
 * Checks how a drawing becomes a picture: sceneOfDrawing turns the database into items with a
 * colour and a shape, svgOfDrawing gives the SVG text, and writeSvgFile puts that text into a
 * file. The tests build small drawings in memory with the helpers below and mostly examine the
 * scene, where shapes and colours compare as plain values. The SVG text is read only for what the
 * scene cannot show, such as escaping and the place of each character. Tests that write files work
 * in a temporary folder of their own and remove it.
 */
#include "svg/drawing_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <variant>

#include <gtest/gtest.h>
#include <unistd.h>

#include "drawing/drawing_database.h"
#include "drawing/foreign_content.h"
#include "drawing/text_extents.h"

namespace fennimar {
namespace {

// Passes the object to the database under the given owner and returns its id. It uses EXPECT_EQ
// because the ASSERT macros return without a value and so do not compile in a function that
// returns one.
AcDbObjectId add(DrawingDatabase& drawing, std::unique_ptr<AcDbObject> object, AcDbObjectId owner) {
    AcDbObjectId id;
    EXPECT_EQ(drawing.addObject(object, AcDbHandle(), owner, id), Acad::eOk);
    return id;
}

std::unique_ptr<AcDbObject> polyline(std::initializer_list<AcGePoint2d> points,
                                     Adesk::UInt16 colour, const char* layer = "0") {
    auto entity = std::make_unique<AcDbPolyline>();
    unsigned int index = 0;
    for (const AcGePoint2d& point : points) {
        // The index equals the number of vertices so far, so each point goes in at the end and the
        // order of the list is kept.
        entity->addVertexAt(index++, point);
    }
    entity->setColorIndex(colour);
    entity->setLayer(layer);
    return entity;
}

// Position and alignment point are both set to the same place, so the text is anchored there
// whichever of them its modes use. The rotation is in radians. The height of 0.1 is repeated in
// the widths the tests expect, so change them together.
std::unique_ptr<AcDbText> text(const char* string, AcGePoint2d at, AcDb::TextHorzMode horizontal,
                               AcDb::TextVertMode vertical, double rotation) {
    auto entity = std::make_unique<AcDbText>(AcGePoint3d(at.x, at.y, 0.0), string);
    entity->setHorizontalMode(horizontal);
    entity->setVerticalMode(vertical);
    entity->setAlignmentPoint(AcGePoint3d(at.x, at.y, 0.0));
    entity->setHeight(0.1);
    entity->setRotation(rotation);
    return entity;
}

// The text between two markers, after the first of them.
std::string between(const std::string& svg, const std::string& before, const std::string& after) {
    const std::size_t start = svg.find(before);
    // A missing first marker gives "(none)", which shows up clearly in a failed comparison. A
    // missing second marker gives the rest of the text, since substr cuts an overlong count at the
    // end.
    if (start == std::string::npos) {
        return "(none)";
    }
    const std::size_t first = start + before.size();
    return svg.substr(first, svg.find(after, first) - first);
}

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened gives
// an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(DrawingPicture, CablesAreDrawnInTheirColoursAndByLayerFollowsTheLayer) {
    DrawingDatabase drawing;
    const AcDbObjectId model = drawing.modelSpaceId();
    // A layer kept as raw DXF tags: code 2 is its name and 62 its colour. The minus sign of "-3"
    // means the layer is switched off, and the colour index is 3.
    add(drawing, std::make_unique<ForeignObject>("LAYER", RawTags{{2, "Poles"}, {62, "-3"}}),
        AcDbObjectId::kNull);
    add(drawing, polyline({{0, 0}, {1.5, -0.2}, {3, 0}}, AcDb::kColorByLayer), model);
    add(drawing, polyline({{3, 0}, {4.5, 0.5}}, 1), model);
    // Written "poles" while the layer is "Poles": layer names have to match without regard to
    // case.
    add(drawing, polyline({{4.5, 0.5}, {6, 1}}, AcDb::kColorByLayer, "poles"), model);
    add(drawing, polyline({{100, 100}, {200, 200}}, 5), drawing.paperSpaceId());

    const Scene scene = sceneOfDrawing(drawing);
    ASSERT_EQ(scene.items.size(), 3U);               // paper space is not drawn
    EXPECT_EQ(scene.items[0].colour, kBlack);        // layer "0" has no colour here
    EXPECT_EQ(scene.items[1].colour, aciColour(1));  // the control cable's red
    EXPECT_EQ(scene.items[2].colour, aciColour(3));  // the layer's green, switched off or not
    EXPECT_EQ(std::get<PrimitivePath>(scene.items[0].shape).vertices.size(), 3U);
}

TEST(DrawingPicture, ByLayerFollowsTheDrawingsOwnLayers) {
    DrawingDatabase drawing;
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(drawing.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto ground = std::make_unique<AcDbLayerTableRecord>();
    ground->setName("GROUND");
    AcCmColor green;
    green.setColorIndex(3);
    ground->setColor(green);
    AcDbObjectId id;
    ASSERT_EQ(table->add(id, ground.get()), Acad::eOk);
    // The unique_ptr keeps the record until add has succeeded, so a failed assertion still frees
    // it. Afterwards it must let go, because the record now belongs to the table and is closed,
    // not deleted.
    ground.release()->close();
    table->close();
    // The record is named "GROUND", so this lookup too must ignore case.
    add(drawing, polyline({{0, 0}, {3, 0}}, AcDb::kColorByLayer, "Ground"), drawing.modelSpaceId());
    add(drawing, polyline({{0, 1}, {3, 1}}, AcDb::kColorByLayer), drawing.modelSpaceId());

    const Scene scene = sceneOfDrawing(drawing);
    ASSERT_EQ(scene.items.size(), 2U);
    EXPECT_EQ(scene.items[0].colour, aciColour(3));
    EXPECT_EQ(scene.items[1].colour, aciColour(7)) << "layer 0 of the table is white";
}

TEST(DrawingPicture, TextsStandWhereTheDrawingsTextModelPutsThem) {
    DrawingDatabase drawing;
    const AcDbObjectId model = drawing.modelSpaceId();
    // A pole-load label at the left end of a line: right, top, turned by 3π/2.
    std::unique_ptr<AcDbText> label = text("  523.40 lbs>", {1.335, 2.1}, AcDb::kTextRight,
                                           AcDb::kTextTop, 3.0 * std::numbers::pi / 2.0);
    // Laid out before the move below, which leaves label empty. The box then supplies the expected
    // values, so the test checks that scene and text model agree and does not fix coordinates of
    // its own.
    const TextBox box = layOutText(*label);
    add(drawing, std::move(label), model);

    const Scene scene = sceneOfDrawing(drawing);
    ASSERT_EQ(scene.items.size(), 1U);
    const auto& shown = std::get<PrimitiveText>(scene.items.front().shape);
    EXPECT_EQ(shown.characters, "  523.40 lbs>");
    EXPECT_NEAR(shown.baselineStart.x, box.baselineStart().x, 1e-12);
    EXPECT_NEAR(shown.baselineStart.y, box.baselineStart().y, 1e-12);
    // The two leading spaces count towards the length, as the whole string is measured.
    EXPECT_NEAR(shown.length, textWidth("  523.40 lbs>", 0.1), 1e-12);
    EXPECT_NEAR(shown.height, 0.1, 1e-12);
    EXPECT_EQ(shown.starts, shownText("  523.40 lbs>", 0.1).starts);

    // The picture's extents are the text's extents as the database gives them.
    const PlaneExtents bounds = sceneExtents(scene);
    const AcDbExtents extents = box.extents();
    EXPECT_NEAR(bounds.minX, extents.minPoint().x, 1e-9);
    EXPECT_NEAR(bounds.maxX, extents.maxPoint().x, 1e-9);
    EXPECT_NEAR(bounds.minY, extents.minPoint().y, 1e-9);
    EXPECT_NEAR(bounds.maxY, extents.maxPoint().y, 1e-9);

    const std::string svg = svgOfDrawing(drawing);
    const std::string places = between(svg, "<text x=\"", "\"");
    // The x attribute lists one place per character, separated by spaces: 2 spaces, "523.40", 1
    // space and "lbs>" make 13 places and so 12 separators.
    EXPECT_EQ(std::count(places.begin(), places.end(), ' '), 12) << "13 characters: " << places;
    // The inner call takes everything from the attributes to the closing tag. The outer one starts
    // after the first ">", which ends the opening tag, and stops at the line's end. The label's
    // own ">" must come out escaped.
    EXPECT_EQ(between(between(svg, "<text ", "</text>"), ">", "\n"), "  523.40 lbs&gt;");
}

TEST(DrawingPicture, EntitiesOfOtherProgramsAreDrawnByTheirGeometryAndOthersSkipped) {
    DrawingDatabase drawing;
    const AcDbObjectId model = drawing.modelSpaceId();
    // Codes 10 and 20 are the start and 11 and 21 the end, so this runs from (0, 1.5) to (2, 1.5).
    // The end's z, code 31, is absent and must not matter.
    add(drawing,
        std::make_unique<ForeignEntity>(
            "LINE", RawTags{{10, "0.0"}, {20, "1.5"}, {30, "0.0"}, {11, "2.0"}, {21, "1.5"}}),
        model);
    add(drawing,
        std::make_unique<ForeignEntity>("CIRCLE", RawTags{{10, "5"}, {20, "5"}, {40, "0.25"}}),
        model);
    // A kind of entity the picture does not draw. It has to be passed over without disturbing the
    // others.
    add(drawing, std::make_unique<ForeignEntity>("HATCH", RawTags{{10, "9"}, {20, "9"}}), model);
    // The start's x is not a number, so the whole line is dropped and not drawn from some default
    // point.
    add(drawing,
        std::make_unique<ForeignEntity>("LINE",
                                        RawTags{{10, "x"}, {20, "0"}, {11, "1"}, {21, "1"}}),
        model);

    const Scene scene = sceneOfDrawing(drawing);
    ASSERT_EQ(scene.items.size(), 2U);
    EXPECT_EQ(std::get<PrimitivePath>(scene.items[0].shape).vertices[1].point.x, 2.0);
    // The curve's point at angle zero is the centre's x plus the radius: 5 + 0.25 = 5.25. Both
    // terms are exact in binary, so plain equality will do.
    EXPECT_EQ(std::get<PrimitiveCurve>(scene.items[1].shape).atZero.x, 5.25);
}

TEST(DrawingPicture, ThePictureIsWellFormedXml) {
    DrawingDatabase drawing;
    // Covers the characters that XML needs escaped, and two that escaping cannot help: \x01 is not
    // allowed in XML 1.0 at all, and the byte \xff never occurs in UTF-8.
    add(drawing, text("a < b & \"c\" \x01 \xff", {0, 0}, AcDb::kTextLeft, AcDb::kTextBase, 0.0),
        drawing.modelSpaceId());
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fennimar-svg-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "picture.svg";
    const Result<void> written = writeSvgFile(drawing, file);
    ASSERT_TRUE(written) << written.error();
    // Tries the interpreter first, so that a machine without python3 skips the test and does not
    // fail it. The folder is removed beforehand because GTEST_SKIP returns at once.
    if (std::system("/usr/bin/python3 -c 'pass' >/dev/null 2>&1") != 0) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "python3 is needed to parse the picture";
    }
    const std::string command =
        "/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as t; t.parse(sys.argv[1])' '" +
        file.string() + "'";
    // The parser raises an exception on malformed XML, which gives a non-zero exit status. The
    // failure message then shows the whole picture.
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(file);
    std::filesystem::remove_all(folder);
}

TEST(WriteSvgFile, ReplacesAWholeFileOrLeavesEverythingAsItWas) {
    DrawingDatabase drawing;
    add(drawing, polyline({{0, 0}, {1, 1}}, 3), drawing.modelSpaceId());
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fennimar-svg-w-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left, since the count at the
    // end relies on an empty start.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "picture.svg";
    {
        // The inner block closes the stream, so the old text is on disk before the picture
        // replaces it.
        std::ofstream old(file);
        old << "old picture";
    }

    const Result<void> written = writeSvgFile(drawing, file);
    EXPECT_TRUE(written) << written.error();
    EXPECT_EQ(readFile(file), svgOfDrawing(drawing));
    // Other users must be able to read the picture. A temporary file created with owner-only
    // permissions and renamed into place would fail here.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::others_read);

    // A missing parent folder is an error that names the path. It must not be created on the way.
    const std::filesystem::path missing = folder / "no such folder" / "picture.svg";
    const Result<void> refused = writeSvgFile(drawing, missing);
    EXPECT_NE(refused.error().find("Cannot write the picture " + missing.string()),
              std::string::npos)
        << refused.error();
    // Here the target is the folder itself, which must be refused and left in place with its
    // contents.
    EXPECT_NE(writeSvgFile(drawing, folder).error().find("it is a folder"), std::string::npos);

    // Nothing but the picture is left in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++entries;
    }
    // The one entry is picture.svg: a leftover temporary file or a newly made "no such folder"
    // would raise the count.
    EXPECT_EQ(entries, 1);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace fennimar
