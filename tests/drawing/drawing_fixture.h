#pragma once
// A new drawing and small helpers to put entities into it.

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"

namespace fennimar::testing {

class DrawingTest : public ::testing::Test {
  protected:
    // Appends a one-vertex polyline to a block table record and closes both; the new id.
    AcDbObjectId appendPolyline(AcDbObjectId recordId) {
        AcDbObject* opened = nullptr;
        EXPECT_EQ(database.open(opened, recordId, AcDb::kForWrite), Acad::eOk);
        auto* record = dynamic_cast<AcDbBlockTableRecord*>(opened);
        EXPECT_NE(record, nullptr);
        if (record == nullptr) {
            return AcDbObjectId::kNull;
        }
        auto* polyline = new AcDbPolyline(1);
        polyline->addVertexAt(0, AcGePoint2d(1.0, 2.0));
        AcDbObjectId id;
        EXPECT_EQ(record->appendAcDbEntity(id, polyline), Acad::eOk);
        EXPECT_EQ(polyline->close(), Acad::eOk);
        EXPECT_EQ(record->close(), Acad::eOk);
        return id;
    }
    AcDbObjectId appendToModelSpace() { return appendPolyline(database.modelSpaceId()); }

    // Opens, runs change on the open object and closes it; the status of the open.
    template <class T, class Change>
    Acad::ErrorStatus change(AcDbObjectId id, Change&& changeObject) {
        AcDbObject* opened = nullptr;
        const Acad::ErrorStatus status = database.open(opened, id, AcDb::kForWrite);
        if (status != Acad::eOk) {
            return status;
        }
        auto* object = dynamic_cast<T*>(opened);
        EXPECT_NE(object, nullptr);
        if (object != nullptr) {
            changeObject(*object);
        }
        EXPECT_EQ(opened->close(), Acad::eOk);
        return Acad::eOk;
    }

    DrawingDatabase database;
};

}  // namespace fennimar::testing
