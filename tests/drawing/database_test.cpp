/*
 * Pins down the rules by which DrawingDatabase shares its objects. Callers reach an object through
 * its id, handle or entity name, open it for reading or writing, and close it to give the access
 * back. Several readers or one writer may hold an object at a time, and changes need write access.
 * Ownership passes to the database when an object is appended or added; until then closing deletes
 * it. The last tests cover which entity counts as the newest and how injected faults make a chosen
 * operation fail after a set number of successes.
 */
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "tests/drawing/drawing_fixture.h"

namespace fennimar::testing {
namespace {

// An entity that counts its destructions, to see who deletes it.
class ProbeEntity : public AcDbEntity {
  public:
    // Keeps a reference to the counter, so the counter has to outlive the probe, including one
    // owned by a drawing.
    explicit ProbeEntity(int& destroyed) : destroyed_(destroyed) {}
    ~ProbeEntity() override { ++destroyed_; }
    // A copy would add a destruction of its own and spoil the count, so copying and moving are
    // ruled out.
    ProbeEntity(const ProbeEntity&) = delete;
    ProbeEntity& operator=(const ProbeEntity&) = delete;
    ProbeEntity(ProbeEntity&&) = delete;
    ProbeEntity& operator=(ProbeEntity&&) = delete;

  private:
    int& destroyed_;
};

TEST_F(DrawingTest, NewDrawingHoldsBlockTableSpacesAndRootDictionary) {
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(database.getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId model;
    AcDbObjectId paper;
    EXPECT_EQ(table->getAt(ACDB_MODEL_SPACE, model), Acad::eOk);
    EXPECT_EQ(table->getAt(ACDB_PAPER_SPACE, paper), Acad::eOk);
    EXPECT_EQ(table->close(), Acad::eOk);

    EXPECT_EQ(model, database.modelSpaceId());
    EXPECT_EQ(paper, database.paperSpaceId());
    EXPECT_NE(database.peekAs<AcDbDictionary>(database.namedObjectsDictionaryId()), nullptr);
    EXPECT_EQ(database.peek(model)->ownerId(), database.blockTableId());

    // A set drops repeats, so four entries prove that the block table, the two spaces and the root
    // dictionary all have different handles.
    std::set<std::string> handles;
    for (const AcDbObjectId id : database.objectsInCreationOrder()) {
        handles.insert(database.handleOf(id).text());
    }
    EXPECT_EQ(handles.size(), 4U);
    EXPECT_EQ(database.objectCount(), 4U);
    EXPECT_EQ(database.openObjectCount(), 0U);
    EXPECT_TRUE(database.lastEntity().isNull());
}

TEST(HandleText, ConvertsBothWays) {
    struct Case {
        const char* text;
        std::uint64_t value;
        const char* written;
    };
    // Text is read as hexadecimal in either case, and leading zeros are dropped when it is
    // written: "00C" gives 0xC and comes back as "C". Sixteen digits F fill all 64 bits; the
    // 17-digit text would overflow and gives the null handle instead of a cut-off value.
    const std::vector<Case> cases = {
        {"1", 1, "1"},
        {"2A", 0x2A, "2A"},
        {"ff", 0xFF, "FF"},
        {"00C", 0xC, "C"},
        {"7FFFFFFFFFFFFFFF", 0x7FFFFFFFFFFFFFFF, "7FFFFFFFFFFFFFFF"},
        {"FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFF, "FFFFFFFFFFFFFFFF"},
        // Not handles: the null handle.
        {"", 0, "0"},
        {"G1", 0, "0"},
        {"-1", 0, "0"},
        {"1 ", 0, "0"},
        {"10000000000000000", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const AcDbHandle handle(c.text);
        EXPECT_EQ(handle.value(), c.value);
        EXPECT_EQ(handle.text(), c.written);
        // Sixteen hexadecimal digits of a 64-bit value and the ending null character.
        char buffer[17] = {};
        EXPECT_TRUE(handle.getIntoAsciiBuffer(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.written);
        // Holds for the refused texts too: they are written as "0", which reads back as the null
        // handle.
        EXPECT_EQ(AcDbHandle(handle.text().c_str()), handle);
    }
    // "123" needs four bytes and two are given. Filling the buffer first shows that the failure
    // writes an empty string and does not leave a truncated handle.
    char small[2] = {'x', 'x'};
    EXPECT_FALSE(AcDbHandle(0x123).getIntoAsciiBuffer(small, sizeof small));
    EXPECT_EQ(small[0], '\0');
}

TEST_F(DrawingTest, NamesIdsAndHandlesOfEntitiesConvertBothWays) {
    const std::vector<AcDbObjectId> ids = {appendToModelSpace(), appendToModelSpace(),
                                           appendPolyline(database.paperSpaceId())};
    std::set<std::uint64_t> handleValues;
    for (const AcDbObjectId id : ids) {
        const AcDbObject* object = database.peek(id);
        ASSERT_NE(object, nullptr);
        AcDbHandle handle;
        object->getAcDbHandle(handle);
        handleValues.insert(handle.value());

        AcDbObjectId found;
        // The second argument forbids creating an id for a handle that is not known yet.
        ASSERT_EQ(database.getAcDbObjectId(found, false, AcDbHandle(handle.text().c_str())),
                  Acad::eOk);
        EXPECT_EQ(found, id);

        // An entity name is two words: the serial number of the id and a zero. The conversion back
        // reads the serial from the first word.
        ads_name name = {0, 0};
        ASSERT_TRUE(database.entityName(id, name));
        EXPECT_EQ(name[0], static_cast<std::int64_t>(id.serial()));
        EXPECT_EQ(name[1], 0);
        EXPECT_EQ(database.idFromEntityName(name), id);
    }
    // Equal handles would merge in the set, so this proves that entities of different spaces do
    // not share one.
    EXPECT_EQ(handleValues.size(), ids.size());
}

TEST_F(DrawingTest, NamesOfNoLiveEntityConvertToNothing) {
    const AcDbObjectId erased = appendToModelSpace();
    ASSERT_EQ(change<AcDbEntity>(erased, [](AcDbEntity& e) { EXPECT_EQ(e.erase(), Acad::eOk); }),
              Acad::eOk);
    // Has an id but no object, so it must be refused like an erased entity.
    const AcDbObjectId reserved = database.findOrReserveHandle(AcDbHandle(0x9999));
    const std::vector<std::pair<const char*, AcDbObjectId>> ids = {
        {"null id", AcDbObjectId::kNull},
        {"erased entity", erased},
        {"dictionary", database.namedObjectsDictionaryId()},
        {"bare handle", reserved},
        {"not of this drawing", AcDbObjectId(1000)},
    };
    for (const auto& [what, id] : ids) {
        SCOPED_TRACE(what);
        // Starts with other values, so the zero found below must have been written by the refusal.
        ads_name name = {7, 7};
        EXPECT_FALSE(database.entityName(id, name));
        EXPECT_EQ(name[0], 0);
        // Builds by hand the name such an id would have. The conversion must check that a live
        // entity stands behind the serial, not just take the number over.
        const ads_name guessed = {static_cast<std::int64_t>(id.serial()), 0};
        EXPECT_TRUE(database.idFromEntityName(guessed).isNull());
    }
    const AcDbObjectId live = appendToModelSpace();
    // The serial is that of a live entity, so the second word alone causes the refusal.
    const ads_name wrongSecondWord = {static_cast<std::int64_t>(live.serial()), 1};
    EXPECT_TRUE(database.idFromEntityName(wrongSecondWord).isNull());
    // Words of a name are signed and serials are not, so a negative word must not be turned into
    // some large serial.
    const ads_name negative = {-1, 0};
    EXPECT_TRUE(database.idFromEntityName(negative).isNull());
}

TEST_F(DrawingTest, UnknownHandleResolvesToNullIdAndCreatesNothing) {
    const std::size_t objects = database.objectCount();
    const AcDbHandle seed = database.handleSeed();
    const AcDbHandle unknown(0x5000);

    // A non-null start shows that a failed lookup resets the id, so a caller cannot go on with an
    // old one.
    AcDbObjectId id(77);
    EXPECT_EQ(database.getAcDbObjectId(id, false, unknown), Acad::eUnknownHandle);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(database.objectCount(), objects);
    EXPECT_EQ(database.handleSeed(), seed);
    EXPECT_TRUE(database.findByHandle(unknown).isNull());

    // The null handle is invalid input, not an unknown handle, and gets a status of its own.
    EXPECT_EQ(database.getAcDbObjectId(id, false, AcDbHandle()), Acad::eInvalidInput);
    EXPECT_TRUE(id.isNull());

    // Asked to create: a fresh id bound to the handle, with no object behind it.
    ASSERT_EQ(database.getAcDbObjectId(id, true, unknown), Acad::eOk);
    EXPECT_FALSE(id.isNull());
    EXPECT_EQ(database.findByHandle(unknown), id);
    EXPECT_EQ(database.objectCount(), objects);
    AcDbObject* opened = nullptr;
    // The id is valid, but nothing can be opened behind it. Opening must therefore be checked even
    // when looking up the id has succeeded.
    EXPECT_EQ(database.open(opened, id, AcDb::kForRead), Acad::eNullObjectPointer);
    EXPECT_EQ(opened, nullptr);
    // The handle is taken: new objects get handles above it.
    EXPECT_GT(database.handleOf(appendToModelSpace()).value(), unknown.value());
}

TEST_F(DrawingTest, OpeningTwiceFollowsReadersOrOneWriter) {
    struct Case {
        AcDb::OpenMode first;
        AcDb::OpenMode second;
        Acad::ErrorStatus expected;
    };
    const std::vector<Case> cases = {
        {AcDb::kForRead, AcDb::kForRead, Acad::eOk},
        {AcDb::kForRead, AcDb::kForWrite, Acad::eWasOpenForRead},
        {AcDb::kForWrite, AcDb::kForRead, Acad::eWasOpenForWrite},
        {AcDb::kForWrite, AcDb::kForWrite, Acad::eWasOpenForWrite},
    };
    // One entity serves all the cases, so each case has to close everything it opened before the
    // next begins.
    const AcDbObjectId id = appendToModelSpace();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.first) + " then " +
                     ::testing::PrintToString(c.second));
        AcDbObject* first = nullptr;
        ASSERT_EQ(database.open(first, id, c.first), Acad::eOk);
        AcDbObject* second = nullptr;
        EXPECT_EQ(database.open(second, id, c.second), c.expected);
        // The pointer is set exactly when the open succeeds, so after a refusal there is nothing
        // to close.
        EXPECT_EQ(second == nullptr, c.expected != Acad::eOk);
        EXPECT_EQ(first->isWriteEnabled(), c.first == AcDb::kForWrite);
        if (second != nullptr) {
            EXPECT_EQ(second->close(), Acad::eOk);
        }
        EXPECT_EQ(first->close(), Acad::eOk);
        EXPECT_EQ(database.openObjectCount(), 0U);
        // The pointer is still good after the close because the database owns the entity; a second
        // close is refused and does not push the open count below zero.
        EXPECT_EQ(first->close(), Acad::eNotOpenForRead);
    }
}

TEST_F(DrawingTest, OpeningRefusesBadIdsAndErasedObjects) {
    const AcDbObjectId erased = appendToModelSpace();
    ASSERT_EQ(change<AcDbEntity>(erased, [](AcDbEntity& e) { e.erase(); }), Acad::eOk);
    AcDbObject* opened = nullptr;
    EXPECT_EQ(database.open(opened, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
    // An id the database has not given out is invalid input, unlike the null id above and the
    // erased object below.
    EXPECT_EQ(database.open(opened, AcDbObjectId(999), AcDb::kForRead), Acad::eInvalidInput);
    EXPECT_EQ(database.open(opened, erased, AcDb::kForRead), Acad::eWasErased);
    EXPECT_EQ(opened, nullptr);
    // The last argument lets erased objects be opened, which is the way to bring one back:
    // erase(false) clears the flag, and a plain open works again.
    ASSERT_EQ(database.open(opened, erased, AcDb::kForWrite, true), Acad::eOk);
    EXPECT_TRUE(opened->isErased());
    EXPECT_EQ(opened->erase(false), Acad::eOk);
    EXPECT_EQ(opened->close(), Acad::eOk);
    EXPECT_EQ(database.open(opened, erased, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(opened->close(), Acad::eOk);
}

TEST_F(DrawingTest, UpgradeOpenWorksForTheSoleReaderOnly) {
    const AcDbObjectId id = appendToModelSpace();
    AcDbObject* first = nullptr;
    AcDbObject* second = nullptr;
    ASSERT_EQ(database.open(first, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(database.open(second, id, AcDb::kForRead), Acad::eOk);
    // A second reader blocks the upgrade. The refusal keeps the first one's read access, so it
    // still has to be closed.
    EXPECT_EQ(first->upgradeOpen(), Acad::eWasOpenForRead);
    EXPECT_FALSE(first->isWriteEnabled());
    EXPECT_EQ(second->close(), Acad::eOk);

    EXPECT_EQ(first->upgradeOpen(), Acad::eOk);
    EXPECT_TRUE(first->isWriteEnabled());
    // Once upgraded, the object is closed to new readers like one opened for writing from the
    // start.
    EXPECT_EQ(database.open(second, id, AcDb::kForRead), Acad::eWasOpenForWrite);
    // Gives up write access without closing: the object stays open for reading and still needs its
    // close.
    EXPECT_EQ(first->downgradeOpen(), Acad::eOk);
    EXPECT_FALSE(first->isWriteEnabled());
    EXPECT_TRUE(first->isReadEnabled());
    EXPECT_EQ(first->close(), Acad::eOk);
    EXPECT_EQ(database.openObjectCount(), 0U);
}

TEST_F(DrawingTest, ObjectsLeftOpenAreListed) {
    const AcDbObjectId entity = appendToModelSpace();
    AcDbObject* table = nullptr;
    AcDbObject* polyline = nullptr;
    ASSERT_EQ(database.open(table, database.blockTableId(), AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(database.open(polyline, entity, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(database.openObjects(), (std::vector<AcDbObjectId>{database.blockTableId(), entity}));
    EXPECT_EQ(database.openObjectCount(), 2U);
    EXPECT_EQ(polyline->close(), Acad::eOk);
    // Closing the polyline removes its id and leaves the table's, so the list names just the
    // objects still waiting for a close.
    EXPECT_EQ(database.openObjects(), std::vector<AcDbObjectId>{database.blockTableId()});
    EXPECT_EQ(table->close(), Acad::eOk);
    EXPECT_TRUE(database.openObjects().empty());
}

TEST_F(DrawingTest, ChangesNeedTheObjectOpenForWrite) {
    const AcDbObjectId id = appendToModelSpace();
    AcDbObject* opened = nullptr;
    ASSERT_EQ(database.open(opened, id, AcDb::kForRead), Acad::eOk);
    auto* polyline = dynamic_cast<AcDbPolyline*>(opened);
    ASSERT_NE(polyline, nullptr);
    // Each refused change is matched by a check below that the polyline still has its old colour
    // and its single vertex; a status alone would not show a partial change.
    EXPECT_EQ(polyline->setColorIndex(3), Acad::eNotOpenForWrite);
    EXPECT_EQ(polyline->addVertexAt(1, AcGePoint2d(5.0, 5.0)), Acad::eNotOpenForWrite);
    EXPECT_EQ(polyline->erase(), Acad::eNotOpenForWrite);
    EXPECT_EQ(polyline->createExtensionDictionary(), Acad::eNotOpenForWrite);
    EXPECT_EQ(polyline->colorIndex(), AcDb::kColorByLayer);
    EXPECT_EQ(polyline->numVerts(), 1U);
    EXPECT_EQ(polyline->close(), Acad::eOk);
}

TEST_F(DrawingTest, AppendedEntityIsResidentOwnedAndOpenForWrite) {
    AcDbObject* opened = nullptr;
    ASSERT_EQ(database.open(opened, database.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* record = dynamic_cast<AcDbBlockTableRecord*>(opened);
    ASSERT_NE(record, nullptr);
    // Not in a drawing yet, so this test owns the text until the append succeeds.
    auto* text = new AcDbText(AcGePoint3d(1.0, 2.0, 0.0), "label");
    EXPECT_TRUE(text->isNewObject());
    AcDbObjectId id;
    // On success the database takes the text over and sets its id, owner and database. The text
    // stays open for writing, so its properties can still be set, and the caller must close it.
    ASSERT_EQ(record->appendAcDbEntity(id, text), Acad::eOk);
    EXPECT_EQ(text->objectId(), id);
    EXPECT_EQ(text->ownerId(), database.modelSpaceId());
    EXPECT_EQ(text->blockId(), database.modelSpaceId());
    EXPECT_EQ(text->database(), &database);
    EXPECT_TRUE(text->isWriteEnabled());
    // Being appended does not end the new state; the first close does, as the check after it
    // shows.
    EXPECT_TRUE(text->isNewObject());
    EXPECT_EQ(record->entityIds().back(), id);
    // A second append would list the entity twice under its owner, so it is refused by its
    // membership in the database.
    EXPECT_EQ(record->appendAcDbEntity(id, text), Acad::eAlreadyInDb);
    EXPECT_EQ(text->setHeight(0.1), Acad::eOk);
    EXPECT_EQ(text->close(), Acad::eOk);
    EXPECT_FALSE(text->isNewObject());
    EXPECT_EQ(record->close(), Acad::eOk);

    // The same record opened for reading cannot take an entity, because appending changes the
    // record's list.
    ASSERT_EQ(database.open(opened, database.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    auto* entity = new AcDbPolyline();
    EXPECT_EQ(dynamic_cast<AcDbBlockTableRecord*>(opened)->appendAcDbEntity(id, entity),
              Acad::eNotOpenForWrite);
    EXPECT_EQ(entity->close(), Acad::eOk);  // not in a database: deleted
    EXPECT_EQ(opened->close(), Acad::eOk);
}

TEST(Closing, DeletesOnlyObjectsNotInADatabase) {
    int destroyed = 0;
    // An object made with new is already open for writing, so it can be closed without having been
    // opened through a database.
    auto* loose = new ProbeEntity(destroyed);
    EXPECT_TRUE(loose->isWriteEnabled());
    EXPECT_EQ(loose->close(), Acad::eOk);
    EXPECT_EQ(destroyed, 1);

    {
        // The inner scope ends the drawing's life before the last count is read.
        DrawingDatabase drawing;
        AcDbObject* opened = nullptr;
        ASSERT_EQ(drawing.open(opened, drawing.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* resident = new ProbeEntity(destroyed);
        AcDbObjectId id;
        ASSERT_EQ(dynamic_cast<AcDbBlockTableRecord*>(opened)->appendAcDbEntity(id, resident),
                  Acad::eOk);
        EXPECT_EQ(resident->close(), Acad::eOk);
        EXPECT_EQ(opened->close(), Acad::eOk);
        // Still the one destruction of the loose entity: closing a resident gives back access and
        // leaves the object alive.
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(drawing.peek(id), resident);
    }
    EXPECT_EQ(destroyed, 2);  // the drawing deleted its entity

    // Objects of other kinds, with content of their own, are freed as well (ASan sees leaks).
    auto* xrecord = new AcDbXrecord();
    ResbufChain chain(acutBuildList(1, "text", 0));
    ASSERT_EQ(xrecord->setFromRbChain(*chain), Acad::eOk);
    EXPECT_EQ(xrecord->close(), Acad::eOk);
    // Closed straight after being made, it is deleted at once, so no pointer to it needs to be
    // kept.
    EXPECT_EQ((new AcDbDictionary())->close(), Acad::eOk);
}

TEST_F(DrawingTest, LastEntityIsTheNewestLiveEntityOfModelOrPaperSpace) {
    EXPECT_TRUE(database.lastEntity().isNull());
    const AcDbObjectId inModel = appendToModelSpace();
    EXPECT_EQ(database.lastEntity(), inModel);
    const AcDbObjectId inPaper = appendPolyline(database.paperSpaceId());
    EXPECT_EQ(database.lastEntity(), inPaper);

    // Objects that are not entities, and entities of block definitions, do not count.
    AcDbObjectId block;
    std::unique_ptr<AcDbObject> record = DrawingDatabase::newBlockTableRecord("POLE");
    // The null handle leaves the choice to the database, and a record added under the block table
    // becomes a block definition.
    ASSERT_EQ(database.addObject(record, AcDbHandle(), database.blockTableId(), block), Acad::eOk);
    appendPolyline(block);
    // Creates an object newer than the entity, which must not take its place as the last entity.
    ASSERT_EQ(change<AcDbEntity>(inPaper, [](AcDbEntity& e) { e.createExtensionDictionary(); }),
              Acad::eOk);
    EXPECT_EQ(database.lastEntity(), inPaper);

    ASSERT_EQ(change<AcDbEntity>(inPaper, [](AcDbEntity& e) { e.erase(); }), Acad::eOk);
    // With the newest entity erased, the one before it counts again.
    EXPECT_EQ(database.lastEntity(), inModel);
    // Bringing the entity back restores its old place: it is newer than the one in model space by
    // creation, not because it was changed last.
    ASSERT_EQ(database.setErased(inPaper, false), Acad::eOk);
    EXPECT_EQ(database.lastEntity(), inPaper);
    ASSERT_EQ(database.setErased(inPaper, true), Acad::eOk);
    ASSERT_EQ(database.setErased(inModel, true), Acad::eOk);
    EXPECT_TRUE(database.lastEntity().isNull());
}

TEST_F(DrawingTest, InjectedFaultsRefuseOnceAfterTheSkippedSuccessesAndChangeNothing) {
    const AcDbObjectId entity = appendToModelSpace();
    struct Case {
        const char* name;
        DatabaseFault fault;
        Acad::ErrorStatus usual;
        // Runs the operation once; its status. Undoes a success so that it can run again.
        std::function<Acad::ErrorStatus()> run;
        // True when a refused run left the drawing as it was.
        std::function<bool()> unchanged;
    };
    // Opens and closes at once, so repeated runs do not pile up readers. After a refusal the
    // pointer is null and there is nothing to close.
    const auto openAndClose = [this, entity](AcDb::OpenMode mode) {
        AcDbObject* opened = nullptr;
        const Acad::ErrorStatus status = database.open(opened, entity, mode);
        if (opened != nullptr) {
            opened->close();
        }
        return status;
    };
    const std::size_t before = database.objectCount();
    // Follows the objects that successful runs leave behind. Undoing a success takes the object
    // out of its place, but the drawing still counts it, so a comparison with the first count
    // would fail.
    std::size_t expectedObjects = before;
    const std::vector<Case> cases = {
        {"open for read", DatabaseFault::openForRead, Acad::eAtMaxReaders,
         [&] { return openAndClose(AcDb::kForRead); },
         [&] { return database.openObjectCount() == 0; }},
        {"open for write", DatabaseFault::openForWrite, Acad::eWasOpenForRead,
         [&] { return openAndClose(AcDb::kForWrite); },
         [&] { return database.openObjectCount() == 0; }},
        {"upgrade open", DatabaseFault::openForWrite, Acad::eWasOpenForRead,
         [&] {
             AcDbObject* opened = nullptr;
             database.open(opened, entity, AcDb::kForRead);
             // An upgrade is hit by the same fault as an open for writing. The open for reading
             // before it does not use the fault up, as that one is set for another kind of access.
             const Acad::ErrorStatus status = opened->upgradeOpen();
             EXPECT_EQ(opened->isWriteEnabled(), status == Acad::eOk);
             opened->close();
             return status;
         },
         [&] { return database.openObjectCount() == 0; }},
        {"append entity", DatabaseFault::appendEntity, Acad::eOutOfMemory,
         [&] {
             AcDbObject* opened = nullptr;
             database.open(opened, database.modelSpaceId(), AcDb::kForWrite);
             auto* polyline = new AcDbPolyline();
             AcDbObjectId id;
             const Acad::ErrorStatus status =
                 dynamic_cast<AcDbBlockTableRecord*>(opened)->appendAcDbEntity(id, polyline);
             EXPECT_EQ(id.isNull(), status != Acad::eOk);
             // Serves both outcomes: a refused polyline is deleted here, and an accepted one is
             // merely closed and stays in the drawing.
             polyline->close();
             opened->close();
             if (status == Acad::eOk) {
                 ++expectedObjects;
             }
             return status;
         },
         [&] { return database.objectCount() == expectedObjects; }},
        {"create extension dictionary", DatabaseFault::createExtensionDictionary,
         Acad::eCreateFailed,
         [&] {
             AcDbObject* opened = nullptr;
             database.open(opened, entity, AcDb::kForWrite);
             const Acad::ErrorStatus status = opened->createExtensionDictionary();
             if (status == Acad::eOk) {
                 ++expectedObjects;
                 // Detaches the new dictionary so that the next run can create one again. The
                 // object itself remains, which is why the expected count goes up.
                 database.setExtensionDictionary(entity, AcDbObjectId::kNull);
             }
             opened->close();
             return status;
         },
         [&] {
             return database.objectCount() == expectedObjects &&
                    database.peek(entity)->extensionDictionary().isNull();
         }},
        {"set at", DatabaseFault::setAt, Acad::eOutOfMemory,
         [&] {
             AcDbObject* opened = nullptr;
             database.open(opened, database.namedObjectsDictionaryId(), AcDb::kForWrite);
             auto* xrecord = new AcDbXrecord();
             AcDbObjectId id;
             const Acad::ErrorStatus status =
                 dynamic_cast<AcDbDictionary*>(opened)->setAt("ENTRY", xrecord, id);
             // Like the polyline above, the record is freed here after a refusal and stays with
             // the drawing after a success.
             xrecord->close();
             if (status == Acad::eOk) {
                 ++expectedObjects;
                 // Takes the name out again, so the later check for a missing entry speaks about
                 // the refused run and not about an earlier success.
                 dynamic_cast<AcDbDictionary*>(opened)->remove("ENTRY");
             }
             opened->close();
             return status;
         },
         [&] {
             return database.objectCount() == expectedObjects &&
                    !database.peekAs<AcDbDictionary>(database.namedObjectsDictionaryId())
                         ->has("ENTRY");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets two runs pass and refuses the third with the usual status of the operation. The
        // fourth succeeds again, so a fault strikes once and is then gone.
        database.failNext(c.fault, 2);
        EXPECT_EQ(c.run(), Acad::eOk);
        EXPECT_EQ(c.run(), Acad::eOk);
        EXPECT_EQ(c.run(), c.usual);
        EXPECT_TRUE(c.unchanged());
        EXPECT_EQ(c.run(), Acad::eOk);

        // With nothing to skip, the very next run is refused, and the given status replaces the
        // usual one.
        database.failNext(c.fault, 0, Acad::eInvalidInput);
        EXPECT_EQ(c.run(), Acad::eInvalidInput);
        EXPECT_TRUE(c.unchanged());

        // The fault is set and cleared before it can strike, so the next run must succeed.
        database.failNext(c.fault);
        database.clearFaults();
        EXPECT_EQ(c.run(), Acad::eOk);
    }
    // Refusals of their own are not counted as skipped successes.
    AcDbObject* writer = nullptr;
    ASSERT_EQ(database.open(writer, entity, AcDb::kForWrite), Acad::eOk);
    // Set while a writer holds the entity. The next open is refused because of that writer, and
    // the fault stays waiting. It strikes on the first open after the writer has closed, and the
    // one after that succeeds.
    database.failNext(DatabaseFault::openForRead);
    EXPECT_EQ(openAndClose(AcDb::kForRead), Acad::eWasOpenForWrite);
    writer->close();
    EXPECT_EQ(openAndClose(AcDb::kForRead), Acad::eAtMaxReaders);
    EXPECT_EQ(openAndClose(AcDb::kForRead), Acad::eOk);
}

}  // namespace
}  // namespace fennimar::testing
