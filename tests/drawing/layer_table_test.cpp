// The layer table: layer "0" from the start, layers added by name and colour, and a drawing
// that no one gives a layer keeping its handles.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"

namespace fennimar {
namespace {

// The caller closes the returned table. A failed open is recorded but does not stop the test, so a
// null pointer can come back.
AcDbLayerTable* openLayers(DrawingDatabase& drawing, AcDb::OpenMode mode) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(drawing.getLayerTable(table, mode), Acad::eOk);
    return table;
}

// A new record named and coloured, not yet in a table.
std::unique_ptr<AcDbLayerTableRecord> layer(const char* name, Adesk::UInt16 colour) {
    auto record = std::make_unique<AcDbLayerTableRecord>();
    EXPECT_EQ(record->setName(name), Acad::eOk);
    AcCmColor color;
    EXPECT_EQ(color.setColorIndex(colour), Acad::eOk);
    EXPECT_EQ(record->setColor(color), Acad::eOk);
    return record;
}

// Creation is lazy, and the handle seed is what reveals it: making an object uses up handles, so
// an unchanged seed means nothing was made.
TEST(LayerTable, ANewDrawingGetsItsTableWithLayerZeroWhenFirstAsked) {
    DrawingDatabase drawing;
    const AcDbHandle seed = drawing.handleSeed();
    EXPECT_TRUE(drawing.layerTableId().isNull());
    EXPECT_EQ(drawing.handleSeed(), seed) << "nothing is made before it is asked for";

    // Opening for read is enough to make the table; write mode is not needed.
    AcDbLayerTable* table = openLayers(drawing, AcDb::kForRead);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->objectId(), drawing.layerTableId());
    EXPECT_TRUE(table->has("0"));
    AcDbLayerTableRecord* zero = nullptr;
    ASSERT_EQ(table->getAt("0", zero, AcDb::kForRead), Acad::eOk);
    std::string name;
    zero->getName(name);
    EXPECT_EQ(name, "0");
    EXPECT_EQ(zero->color().colorIndex(), 7);
    EXPECT_EQ(zero->ownerId(), table->objectId());
    zero->close();
    table->close();

    // Asked again: the same table, nothing more made.
    const AcDbHandle afterwards = drawing.handleSeed();
    // This table is closed at once, because an object left open would still be listed in
    // openObjects() below.
    openLayers(drawing, AcDb::kForRead)->close();
    EXPECT_EQ(drawing.handleSeed(), afterwards);
    EXPECT_TRUE(drawing.openObjects().empty());
}

TEST(LayerTable, LayersAreAddedByNameOnceWithoutRegardToCase) {
    DrawingDatabase drawing;
    AcDbLayerTable* table = openLayers(drawing, AcDb::kForWrite);
    AcDbObjectId ground;
    std::unique_ptr<AcDbLayerTableRecord> record = layer("GROUND", 3);
    ASSERT_EQ(table->add(ground, record.get()), Acad::eOk);
    // A successful add hands the record to the table, so the unique_ptr lets go only after the
    // assertion above. From here the record is closed, not deleted.
    AcDbLayerTableRecord* added = record.release();
    EXPECT_TRUE(added->isWriteEnabled()) << "the added record is open for write";
    EXPECT_EQ(added->setName("SOIL"), Acad::eInvalidInput) << "a listed name stays";
    added->close();

    // "ground" differs from the listed "GROUND" only in case. The refused record stays with its
    // unique_ptr, and the id passed in stays null.
    std::unique_ptr<AcDbLayerTableRecord> again = layer("ground", 5);
    AcDbObjectId second;
    EXPECT_EQ(table->add(second, again.get()), Acad::eDuplicateRecordName);
    EXPECT_TRUE(second.isNull());
    // A record on the stack can be passed here only because the add is refused; an accepted one
    // would belong to the table.
    AcDbLayerTableRecord unnamed;
    EXPECT_EQ(table->add(second, &unnamed), Acad::eInvalidInput);
    table->close();

    AcDbLayerTable* reading = openLayers(drawing, AcDb::kForRead);
    AcDbObjectId found;
    EXPECT_EQ(reading->getAt("Ground", found), Acad::eOk);
    EXPECT_EQ(found, ground);
    // The two records are "0" and "GROUND", so the refused adds left nothing behind.
    EXPECT_EQ(reading->recordIds().size(), 2U);
    EXPECT_EQ(reading->getAt("POLES", found), Acad::eKeyNotFound);
    std::unique_ptr<AcDbLayerTableRecord> more = layer("POLES", 8);
    // The name is free and the record valid, so the open mode alone causes this refusal.
    EXPECT_EQ(reading->add(found, more.get()), Acad::eNotOpenForWrite);
    reading->close();
    EXPECT_TRUE(drawing.openObjects().empty());
}

TEST(LayerTable, NamesAndColoursOutsideTheRulesAreRefused) {
    AcDbLayerTableRecord record;
    // Empty names, characters such as / : * and quotes, and control characters are refused, while
    // the spaces and digits of "Road crossing 1" below pass.
    for (const char* bad : {"", "A/B", "x:y", "a*", "quote\"", "tab\t"}) {
        EXPECT_EQ(record.setName(bad), Acad::eInvalidInput) << bad;
    }
    EXPECT_EQ(record.setName(nullptr), Acad::eInvalidInput);
    EXPECT_EQ(record.setName(std::string(256, 'L').c_str()), Acad::eInvalidInput);
    EXPECT_EQ(record.setName("Road crossing 1"), Acad::eOk);
    AcCmColor color;
    EXPECT_EQ(color.setColorIndex(0), Acad::eInvalidInput);
    EXPECT_EQ(color.setColorIndex(256), Acad::eInvalidInput);
    // The accepted range is 1 to 255. A refused index leaves the colour as it was, here the
    // initial 7.
    EXPECT_EQ(color.colorIndex(), 7);
    EXPECT_EQ(color.setColorIndex(255), Acad::eOk);
}

}  // namespace
}  // namespace fennimar
