#pragma once
// A test drawing in a host context of its own, with helpers that reach the drawing through the
// host's contract (independently of the module's record code) to build and inspect records.
// Every test ends with no object of the drawing left open.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawing_database.h"
#include "engine/catenary_span.h"
#include "host/dbobjptr.h"
#include "runtime/host_context.h"

namespace fennimar::testing {

// One node of a stored chain, its value taken by the kind of its group code.
struct StoredNode {
    short code = 0;
    std::string text;
    double real = 0.0;
    AcGePoint3d point;
    int integer = 0;
};

class DrawingTest : public ::testing::Test {
  public:
    // A straight polyline through the points, appended to the named block of the working
    // drawing (of the context now current) and closed.
    static AcDbObjectId addPolyline(const std::vector<AcGePoint2d>& points,
                                    const char* space = ACDB_MODEL_SPACE) {
        AcDbDatabase* const working = acdbHostApplicationServices()->workingDatabase();
        AcDbBlockTable* openedTable = nullptr;
        EXPECT_EQ(working->getBlockTable(openedTable, AcDb::kForRead), Acad::eOk);
        AcDbBlockTablePointer table;
        table.acquire(openedTable);
        AcDbBlockTableRecord* openedRecord = nullptr;
        EXPECT_EQ(table->getAt(space, openedRecord, AcDb::kForWrite), Acad::eOk);
        AcDbBlockTableRecordPointer record;
        record.acquire(openedRecord);
        table.close();
        AcDbObjectPointer<AcDbPolyline> polyline;
        polyline.create();
        for (unsigned int i = 0; i < points.size(); ++i) {
            polyline->addVertexAt(i, points[i]);
        }
        AcDbObjectId id;
        EXPECT_EQ(record->appendAcDbEntity(id, polyline.object()), Acad::eOk);
        return id;
    }
    static AcDbObjectId addCable() { return addPolyline({{0.0, 1.0}, {4.0, 1.0}}); }

  protected:
    void TearDown() override { EXPECT_TRUE(drawing().openObjects().empty()); }

    DrawingDatabase& drawing() { return host.drawing(); }

    // Stores a hand-built chain as an xrecord under the name in the owner's extension
    // dictionary.
    static void storeRecord(AcDbObjectId owner, const char* entryName, const resbuf* chain) {
        AcDbObjectId dictionaryId;
        {
            AcDbObjectPointer<AcDbObject> object(owner, AcDb::kForWrite);
            ASSERT_TRUE(object);
            if (object->extensionDictionary().isNull()) {
                ASSERT_EQ(object->createExtensionDictionary(), Acad::eOk);
            }
            dictionaryId = object->extensionDictionary();
        }
        const AcDbDictionaryPointer dictionary(dictionaryId, AcDb::kForWrite);
        ASSERT_TRUE(dictionary);
        AcDbXrecordPointer xrecord;
        xrecord.create();
        if (chain != nullptr) {
            ASSERT_EQ(xrecord->setFromRbChain(*chain), Acad::eOk);
        }
        AcDbObjectId entryId;
        ASSERT_EQ(dictionary->setAt(entryName, xrecord.object(), entryId), Acad::eOk);
    }

    // The names of the entries of the owner's extension dictionary, in order.
    static std::vector<std::string> entryNames(AcDbObjectId owner) {
        std::vector<std::string> names;
        AcDbObjectId dictionaryId;
        {
            const AcDbObjectPointer<AcDbObject> object(owner, AcDb::kForRead);
            EXPECT_TRUE(object);
            dictionaryId = object->extensionDictionary();
        }
        if (dictionaryId.isNull()) {
            return names;
        }
        const AcDbDictionaryPointer dictionary(dictionaryId, AcDb::kForRead);
        EXPECT_TRUE(dictionary);
        const std::vector<AcDbDictionary::Entry>& entries = dictionary->entries();
        names.resize(entries.size());
        std::transform(entries.begin(), entries.end(), names.begin(),
                       [](const AcDbDictionary::Entry& entry) { return entry.name; });
        return names;
    }

    // The nodes of the named xrecord, read by opening it and walking a copy of its chain.
    static std::vector<StoredNode> storedNodes(AcDbObjectId owner, const char* entryName) {
        std::vector<StoredNode> nodes;
        AcDbObjectId dictionaryId;
        {
            const AcDbObjectPointer<AcDbObject> object(owner, AcDb::kForRead);
            EXPECT_TRUE(object);
            dictionaryId = object->extensionDictionary();
        }
        AcDbObjectId entryId;
        {
            const AcDbDictionaryPointer dictionary(dictionaryId, AcDb::kForRead);
            EXPECT_TRUE(dictionary);
            if (!dictionary || dictionary->getAt(entryName, entryId) != Acad::eOk) {
                ADD_FAILURE() << "no entry " << entryName;
                return nodes;
            }
        }
        const AcDbXrecordPointer xrecord(entryId, AcDb::kForRead);
        EXPECT_TRUE(xrecord);
        resbuf* copied = nullptr;
        EXPECT_EQ(xrecord->rbChain(&copied), Acad::eOk);
        const ResbufChain chain(copied);
        for (const resbuf* node = chain.get(); node != nullptr; node = node->rbnext) {
            StoredNode stored;
            stored.code = node->restype;
            switch (acdbGroupCodeValueKind(node->restype)) {
                case AcDbValueKind::text:
                    stored.text = node->resval.rstring == nullptr ? "" : node->resval.rstring;
                    break;
                case AcDbValueKind::real:
                    stored.real = node->resval.rreal;
                    break;
                case AcDbValueKind::point:
                    stored.point = {node->resval.rpoint[0], node->resval.rpoint[1],
                                    node->resval.rpoint[2]};
                    break;
                case AcDbValueKind::int16:
                    stored.integer = node->resval.rint;
                    break;
                default:
                    ADD_FAILURE() << "unexpected group code " << node->restype;
            }
            nodes.push_back(stored);
        }
        return nodes;
    }

    // A span as the Sag command builds it, bound to the cable, with pole loads set.
    static CatenarySpan sampleSpan(AcDbObjectId cable) {
        CatenarySpan span({3.0, 0.5}, {0.0, 1.5}, 59.9, 0.0000096, 0.0005, 2500.0, -20, 120, 3, -10,
                          110, 10, 100, 20, 0.75, 2500.0);
        span.leftPoleLoad = 101.25;
        span.rightPoleLoad = 202.5;
        span.leftPoleHorizLoad = 303.75;
        span.rightPoleHorizLoad = 404.0;
        span.cableObjectId = cable;
        return span;
    }

    HostContext host;
    ScopedHostContext current{host};
};

}  // namespace fennimar::testing
