/*
 * Each helper builds one entity in memory, hands it to the drawing through append and returns the
 * id it got there, which a test can then compare with what was picked. The block table is opened
 * for reading only, and just the record of the chosen space is opened for writing.
 */
#pragma once
// Small drawings for the tests of selection: polylines and texts appended to model or paper
// space through the drawing database itself (no host context needed).

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "drawing/drawing_database.h"
#include "host/acdb.h"

namespace fennimar::testing_drawing {

inline AcDbObjectId append(DrawingDatabase& drawing, std::unique_ptr<AcDbEntity> entity,
                           const char* space = ACDB_MODEL_SPACE) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(drawing.getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(table->getAt(space, record, AcDb::kForWrite), Acad::eOk);
    table->close();
    AcDbObjectId id;
    // Ownership leaves the unique_ptr here, since an appended entity belongs to the database;
    // close() then ends its open state and does not delete it.
    AcDbEntity* const appended = entity.release();
    EXPECT_EQ(record->appendAcDbEntity(id, appended), Acad::eOk);
    appended->close();
    record->close();
    return id;
}

inline AcDbObjectId addPolyline(DrawingDatabase& drawing, std::initializer_list<AcGePoint2d> points,
                                double bulge = 0.0, const char* space = ACDB_MODEL_SPACE) {
    auto polyline = std::make_unique<AcDbPolyline>();
    for (const AcGePoint2d& point : points) {
        // Using numVerts() as the index puts each vertex after the last, so the order of the list
        // is kept.
        polyline->addVertexAt(polyline->numVerts(), point, bulge);
    }
    return append(drawing, std::move(polyline), space);
}

inline AcDbObjectId addText(DrawingDatabase& drawing, const AcGePoint3d& position, const char* text,
                            double height, double rotation = 0.0) {
    return append(
        drawing, std::make_unique<AcDbText>(position, text, AcDbObjectId::kNull, height, rotation));
}

}  // namespace fennimar::testing_drawing
