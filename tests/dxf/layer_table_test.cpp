// The layer table in drawing files: the layers a drawing made here is given are written with
// their colours and come back; a file's layers are read into the table, kept tag for tag, and
// written back byte for byte, with new layers beside them.

#include <cstdint>
#include <memory>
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

// Returns void because the ASSERT macros leave by a plain return. They leave only this function:
// the calling test goes on after a failure.
void addLayer(DrawingDatabase& drawing, const char* name, Adesk::UInt16 colour) {
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(drawing.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto record = std::make_unique<AcDbLayerTableRecord>();
    ASSERT_EQ(record->setName(name), Acad::eOk);
    AcCmColor color;
    ASSERT_EQ(color.setColorIndex(colour), Acad::eOk);
    record->setColor(color);
    AcDbObjectId id;
    // The drawing takes over the record only when add succeeds. Until then the unique_ptr still
    // owns it and frees it if an assertion returns early, so release comes after this check.
    ASSERT_EQ(table->add(id, record.get()), Acad::eOk);
    record.release()->close();
    // Both the record and the table are closed here, since an object left open for write can't be
    // opened again by a later call.
    table->close();
}

// The layers of the drawing's table: "NAME=colour", in the table's order.
std::vector<std::string> layersOf(const DrawingDatabase& drawing) {
    std::vector<std::string> layers;
    const auto* table = drawing.peekAs<AcDbLayerTable>(drawing.layerTableId());
    // An empty list differs from {"0=7"}, so a drawing without a layer table is told apart from
    // one that holds just layer 0.
    if (table == nullptr) {
        return layers;
    }
    for (const AcDbObjectId id : table->recordIds()) {
        const auto* layer = drawing.peekAs<AcDbLayerTableRecord>(id);
        std::string name;
        layer->getName(name);
        layers.push_back(name + "=" + std::to_string(layer->color().colorIndex()));
    }
    return layers;
}

std::string between(const std::string& text, const std::string& before, const std::string& after,
                    std::size_t from = 0) {
    // `before` must occur at or past `from`. The search for `after` starts behind it, so in
    // "a[b]c" the marks "[" and "]" give start 2, length 1 and "b". Without a later `after` the
    // rest of the text is returned.
    const std::size_t start = text.find(before, from) + before.size();
    return text.substr(start, text.find(after, start) - start);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string written(const DrawingDatabase& drawing) {
    Result<std::string> text = writeDxf(drawing);
    // EXPECT is used because ASSERT can't return from a function that gives back a value. A failed
    // write is recorded and yields an empty text.
    EXPECT_TRUE(text) << text.error();
    return text ? *text : std::string();
}

std::unique_ptr<DrawingDatabase> read(const std::string& text) {
    Result<std::unique_ptr<DrawingDatabase>> drawing = readDxf(text);
    EXPECT_TRUE(drawing) << drawing.error();
    // A failed read gives an empty drawing instead of null, so the tests can dereference the
    // result at once.
    return drawing ? std::move(*drawing) : std::make_unique<DrawingDatabase>();
}

TEST(LayerTableFile, ADrawingMadeHereKeepsTheLayersItWasGiven) {
    DrawingDatabase drawing;
    testing::buildCableDrawing(drawing);
    // Saved before any layer is added, for the last check of this test.
    const std::string without = written(drawing);
    addLayer(drawing, "GROUND", 3);
    addLayer(drawing, "POLES", 8);
    const std::string text = written(drawing);
    // The searched text stops after group code 390, which leaves the value that follows it open.
    EXPECT_TRUE(contains(text,
                         "\nAcDbLayerTableRecord\n  2\nGROUND\n 70\n0\n 62\n3\n"
                         "  6\nContinuous\n370\n-3\n390\n"));
    EXPECT_TRUE(contains(text, "\nAcDbLayerTableRecord\n  2\nPOLES\n 70\n0\n 62\n8\n"));
    // One LAYER table, not the standard one beside it.
    const std::size_t tables = [&] {
        std::size_t count = 0;
        // Moving on by one character gets past the match just found; searching from `at` again
        // would find it forever.
        for (std::size_t at = text.find("TABLE\n  2\nLAYER\n"); at != std::string::npos;
             at = text.find("TABLE\n  2\nLAYER\n", at + 1)) {
            ++count;
        }
        return count;
    }();
    EXPECT_EQ(tables, 1U);

    const std::unique_ptr<DrawingDatabase> back = read(text);
    EXPECT_EQ(layersOf(*back), (std::vector<std::string>{"0=7", "GROUND=3", "POLES=8"}));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both whole files.
    EXPECT_TRUE(written(*back) == text) << "the same bytes when saved again";
    EXPECT_EQ(layersOf(*read(without)), (std::vector<std::string>{"0=7"}))
        << "the standard table read back is the drawing's layer table";
}

// A layer as another program writes it, owned by the table of that handle.
std::string layer(std::uint64_t handle, const std::string& table, const std::string& name,
                  const std::string& rest) {
    // Begins at the 0 tag and ends with `rest`, which must be whole lines, so several layers can
    // be joined end to end.
    return "  0\nLAYER\n  5\n" + AcDbHandle(handle).text() + "\n330\n" + table +
           "\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\n" + name + "\n" + rest;
}

// Our file with the layers another program gave it beside layer 0: "Poles" off (a negative
// colour) with a lineweight of its own, "Notes", and "NOTES", which a layer table cannot hold
// beside "Notes".
std::string otherProgramsDrawing(std::string& otherLayers) {
    DrawingDatabase made;
    testing::buildCableDrawing(made);
    std::string text = written(made);
    const std::size_t table = text.find("  0\nTABLE\n  2\nLAYER\n");
    // Searching from the table's start finds this table's own handle, not that of an earlier
    // record.
    const std::string tableHandle = between(text, "  5\n", "\n", table);
    const std::string seedText = between(text, "$HANDSEED\n  5\n", "\n");
    // The seed is the first free handle, so the three layers take seed to seed + 2, and the file's
    // seed must rise to seed + 3.
    const std::uint64_t seed = AcDbHandle(seedText.c_str()).value();
    otherLayers = layer(seed, tableHandle, "Poles", " 70\n0\n 62\n-3\n  6\nContinuous\n370\n35\n") +
                  layer(seed + 1, tableHandle, "Notes", " 70\n0\n 62\n2\n  6\nContinuous\n") +
                  layer(seed + 2, tableHandle, "NOTES", " 70\n0\n 62\n4\n  6\nContinuous\n");
    text.insert(text.find("  0\nENDTAB\n", table), otherLayers);
    const std::size_t count = text.find(" 70\n", table);
    // The first 70 group after the table's start is its count, ahead of the layers' own. Adding 4
    // skips " 70\n" to reach the value, which becomes 4: layer 0 and the three new ones.
    text.replace(count, text.find("\n", count + 4) - count, " 70\n4");
    const std::size_t seedAt = text.find("$HANDSEED\n  5\n") + 14;
    // The mark is 14 characters long. The old value's length is what gets replaced, since the new
    // one can be longer: FFE + 3 is 1001.
    text.replace(seedAt, seedText.size(), AcDbHandle(seed + 3).text());
    return text;
}

TEST(LayerTableFile, AFilesLayersComeBackByteForByteWithTheNewOnesBeside) {
    std::string otherLayers;
    const std::string original = otherProgramsDrawing(otherLayers);
    std::unique_ptr<DrawingDatabase> drawing = read(original);
    // Poles has colour -3 in the file but is listed as 3, since the sign marks it as off and is
    // not part of the colour index.
    EXPECT_EQ(layersOf(*drawing), (std::vector<std::string>{"0=7", "Poles=3", "Notes=2"}))
        << "the second Notes is kept as it came";
    EXPECT_TRUE(written(*drawing) == original) << "the same bytes when saved again";

    addLayer(*drawing, "CLEARANCE", 3);
    const std::string added = written(*drawing);
    // The new layer must follow directly after the file's three, with NOTES still among them.
    EXPECT_TRUE(contains(added, otherLayers + "  0\nLAYER\n"));
    EXPECT_TRUE(contains(added, "\n  2\nCLEARANCE\n 70\n0\n 62\n3\n"));
    EXPECT_TRUE(contains(added, "\n  2\nLAYER\n  5\n"));
    // Looks only at the table's head, before its first layer, so a layer's own 70 group can't
    // match. The count of five includes NOTES, which the list below leaves out.
    EXPECT_TRUE(contains(between(added, "\n  2\nLAYER\n", "\n  0\nLAYER"), "\n 70\n5"))
        << "the table counts its five layers";
    EXPECT_EQ(layersOf(*read(added)),
              (std::vector<std::string>{"0=7", "Poles=3", "Notes=2", "CLEARANCE=3"}));
}

}  // namespace
}  // namespace fennimar
