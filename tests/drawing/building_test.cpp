/*
 * Exercises DrawingDatabase the way a file reader fills it: starting blank, taking objects under
 * given handles and owners, and being told afterwards which of them are the block table, the
 * spaces and the root dictionary. The fixture adds the table before its block records, because an
 * owner must exist when its object is added. The tests then follow ownership lists, creation
 * order, the handle seed and the last entity through additions, moves and erasure. They also pin
 * down what a refusal leaves behind, how a handle can be reserved ahead of its object, and how
 * content of foreign types is kept as raw tags.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "drawing/foreign_content.h"

namespace fennimar {
namespace {

// Builds a drawing as a reader of a drawing file does: objects under their own handles.
class BuildingTest : public ::testing::Test {
  protected:
    // Adds an object that must be accepted. addObject takes the pointer by reference and empties
    // it on success, which is how a caller learns that the database now owns the object. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value; after a
    // failure the id comes back as the database left it.
    AcDbObjectId add(std::unique_ptr<AcDbObject> object, std::uint64_t handle,
                     AcDbObjectId ownerId) {
        AcDbObjectId id;
        EXPECT_EQ(database->addObject(object, AcDbHandle(handle), ownerId, id), Acad::eOk);
        EXPECT_EQ(object, nullptr);
        return id;
    }
    static std::unique_ptr<AcDbObject> line() {
        return std::make_unique<ForeignEntity>("LINE", RawTags{{10, "0.0"}, {11, "1.0"}});
    }
    // A block table (handle 1) with model space (1F) and paper space (1B).
    void addTableAndSpaces() {
        // The table comes first, as it owns both records. An ASSERT that fails in here ends just
        // this helper, and the calling test goes on.
        table = add(std::make_unique<AcDbBlockTable>(), 0x1, AcDbObjectId::kNull);
        // Written in capitals on purpose for the tests: later lookups of "*Model_Space" must find
        // this record, so block names are matched without regard to case.
        model = add(DrawingDatabase::newBlockTableRecord("*MODEL_SPACE"), 0x1F, table);
        paper = add(DrawingDatabase::newBlockTableRecord("*Paper_Space"), 0x1B, table);
        // Adding an object does not give it its role; the database is told the ids of the table
        // and the spaces separately.
        ASSERT_EQ(database->setBlockTableId(table), Acad::eOk);
        ASSERT_EQ(database->setModelSpaceId(model), Acad::eOk);
        ASSERT_EQ(database->setPaperSpaceId(paper), Acad::eOk);
    }

    std::unique_ptr<DrawingDatabase> database = DrawingDatabase::createBlank();
    AcDbObjectId table;
    AcDbObjectId model;
    AcDbObjectId paper;
};

TEST_F(BuildingTest, BlankDatabaseHoldsNothing) {
    EXPECT_EQ(database->objectCount(), 0U);
    EXPECT_TRUE(database->blockTableRecords().empty());
    EXPECT_TRUE(database->blockTableId().isNull());
    EXPECT_TRUE(database->namedObjectsDictionaryId().isNull());
    EXPECT_TRUE(database->modelSpaceId().isNull());
    EXPECT_TRUE(database->lastEntity().isNull());
    EXPECT_EQ(database->handleSeed(), AcDbHandle(1));
    AcDbBlockTable* blockTable = nullptr;
    // With no block table id set the call fails on the null id and leaves the pointer null, so
    // there is nothing to close.
    EXPECT_EQ(database->getBlockTable(blockTable, AcDb::kForRead), Acad::eNullObjectId);
    EXPECT_EQ(blockTable, nullptr);
}

TEST_F(BuildingTest, ObjectsKeepTheirHandlesOwnersAndOrder) {
    addTableAndSpaces();
    const AcDbObjectId first = add(line(), 0x40, model);
    // Its handle is lower than that of the line added before it, so the order checks below can
    // tell the order of adding from the order of handles.
    const AcDbObjectId inPaper = add(line(), 0x30, paper);
    const AcDbObjectId second = add(std::make_unique<AcDbPolyline>(), 0x41, model);

    EXPECT_EQ(database->findByHandle(AcDbHandle(0x40)), first);
    EXPECT_EQ(database->handleOf(second), AcDbHandle(0x41));
    EXPECT_EQ(database->peek(inPaper)->ownerId(), paper);
    // Adding with an owner also enters the entity in the owner's list, in the order of adding; the
    // line in paper space stays out of it.
    EXPECT_EQ(database->peekAs<AcDbBlockTableRecord>(model)->entityIds(),
              (std::vector<AcDbObjectId>{first, second}));
    EXPECT_EQ(database->objectsInCreationOrder(),
              (std::vector<AcDbObjectId>{table, model, paper, first, inPaper, second}));
    EXPECT_EQ(database->lastEntity(), second);
    EXPECT_EQ(database->blockTableRecords(), (std::vector<AcDbObjectId>{model, paper}));
    // The seed rose above the highest handle, whatever the order of adding.
    EXPECT_EQ(database->handleSeed(), AcDbHandle(0x42));

    AcDbBlockTable* blockTable = nullptr;
    ASSERT_EQ(database->getBlockTable(blockTable, AcDb::kForRead), Acad::eOk);
    AcDbObjectId found;
    EXPECT_EQ(blockTable->getAt(ACDB_MODEL_SPACE, found), Acad::eOk);
    EXPECT_EQ(found, model);
    EXPECT_EQ(blockTable->close(), Acad::eOk);

    std::vector<std::string> visited;
    EXPECT_EQ(
        database->forEachEntity(model,
                                [&](const AcDbEntity& entity) {
                                    visited.push_back(database->handleOf(entity.objectId()).text());
                                }),
        Acad::eOk);
    EXPECT_EQ(visited, (std::vector<std::string>{"40", "41"}));
    // The table is a valid object but not a block record, so it is refused for its type and the
    // visitor is not called.
    EXPECT_EQ(database->forEachEntity(table, [](const AcDbEntity&) {}), Acad::eWrongObjectType);
}

TEST_F(BuildingTest, RefusalsLeaveTheObjectWithTheCallerAndChangeNothing) {
    addTableAndSpaces();
    add(line(), 0x40, model);
    const std::size_t objects = database->objectCount();
    struct Case {
        const char* name;
        std::unique_ptr<AcDbObject> object;
        std::uint64_t handle;
        AcDbObjectId owner;
        Acad::ErrorStatus expected;
    };
    // Filled by push_back because a Case holds a unique_ptr, which cannot be copied out of an
    // initializer list.
    std::vector<Case> cases;
    cases.push_back({"duplicate handle", line(), 0x40, model, Acad::eDuplicateKey});
    // Differs from the model space record in capitals alone, and still counts as the same name.
    cases.push_back({"duplicate block name", DrawingDatabase::newBlockTableRecord("*Model_Space"),
                     0x50, table, Acad::eDuplicateKey});
    cases.push_back(
        {"owner of no drawing", line(), 0x51, AcDbObjectId(500), Acad::eInvalidOwnerObject});
    cases.push_back({"no object", nullptr, 0x52, model, Acad::eNullObjectPointer});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The raw address is kept to show that the caller still holds the very same object after
        // the refusal.
        const AcDbObject* given = c.object.get();
        // Starts as a non-null id, so the check below proves that a refusal resets it.
        AcDbObjectId id(3);
        EXPECT_EQ(database->addObject(c.object, AcDbHandle(c.handle), c.owner, id), c.expected);
        EXPECT_TRUE(id.isNull());
        EXPECT_EQ(c.object.get(), given);
        EXPECT_EQ(database->objectCount(), objects);
        // A refused object must not leave its handle reserved. Handle 0x40 is exempt because the
        // line added at the start owns it.
        EXPECT_TRUE(database->findByHandle(AcDbHandle(c.handle)).isNull() || c.handle == 0x40);
    }
    EXPECT_EQ(database->peekAs<AcDbBlockTable>(table)->has("*Model_Space"), true);
    EXPECT_EQ(database->peekAs<AcDbBlockTableRecord>(model)->entityIds().size(), 1U);
}

TEST_F(BuildingTest, ForwardReferenceIsFilledUnderItsId) {
    addTableAndSpaces();
    const AcDbObjectId dictionary =
        add(std::make_unique<AcDbDictionary>(), 0xC, AcDbObjectId::kNull);
    ASSERT_EQ(database->setNamedObjectsDictionaryId(dictionary), Acad::eOk);
    // The dictionary names an entry that comes later in the file.
    const AcDbObjectId reserved = database->findOrReserveHandle(AcDbHandle(0x80));
    ASSERT_EQ(database->addDictionaryEntry(dictionary, "ACAD_GROUP", reserved), Acad::eOk);
    // The name alone decides: the entry is a duplicate even though it would hold the same id.
    EXPECT_EQ(database->addDictionaryEntry(dictionary, "ACAD_GROUP", reserved),
              Acad::eDuplicateKey);
    EXPECT_EQ(database->addDictionaryEntry(model, "x", reserved), Acad::eWrongObjectType);
    EXPECT_EQ(database->addDictionaryEntry(dictionary, "", reserved), Acad::eInvalidInput);
    EXPECT_FALSE(database->hasObject(reserved));
    // A reserved id is not counted as an object, so filling it below raises the count by exactly
    // one.
    const std::size_t objects = database->objectCount();

    // The object arrives under the reserved handle and takes over the id given out for it. The
    // dictionary entry made earlier therefore leads to it without being patched.
    const AcDbObjectId filled =
        add(std::make_unique<ForeignObject>("DICTIONARY", RawTags{{281, "1"}}), 0x80, dictionary);
    EXPECT_EQ(filled, reserved);
    EXPECT_EQ(database->objectCount(), objects + 1);
    EXPECT_EQ(database->objectsInCreationOrder().back(), reserved);
    const auto* foreign = database->peekAs<ForeignObject>(reserved);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(foreign->typeName(), "DICTIONARY");
    EXPECT_EQ(foreign->tags(), (RawTags{{281, "1"}}));
    AcDbObjectId entry;
    EXPECT_EQ(database->peekAs<AcDbDictionary>(dictionary)->getAt("ACAD_GROUP", entry), Acad::eOk);
    EXPECT_EQ(entry, reserved);
}

TEST_F(BuildingTest, HandleSeedNeverFallsToAHandleInUse) {
    addTableAndSpaces();
    add(line(), 0x100, model);
    // The seed is the next handle to give, so it must lie above every handle in use. With 0x100
    // taken, 0x100 is refused, and the seed stays at 0x101.
    EXPECT_EQ(database->setHandleSeed(AcDbHandle(0x100)), Acad::eInvalidInput);
    EXPECT_EQ(database->setHandleSeed(AcDbHandle()), Acad::eInvalidInput);
    EXPECT_EQ(database->handleSeed(), AcDbHandle(0x101));
    ASSERT_EQ(database->setHandleSeed(AcDbHandle(0x200)), Acad::eOk);
    AcDbObjectId id;
    std::unique_ptr<AcDbObject> object = line();
    // A null handle asks the database to choose one. It gives the seed, 0x200, and moves the seed
    // on to 0x201.
    ASSERT_EQ(database->addObject(object, AcDbHandle(), model, id), Acad::eOk);
    EXPECT_EQ(database->handleOf(id), AcDbHandle(0x200));
    EXPECT_EQ(database->handleSeed(), AcDbHandle(0x201));
}

TEST_F(BuildingTest, LastHandleLeavesNoneToGive) {
    addTableAndSpaces();
    // The largest 64-bit value. No seed can lie above it, so the database has no handle left to
    // hand out.
    add(line(), 0xFFFFFFFFFFFFFFFF, model);
    AcDbObjectId id;
    std::unique_ptr<AcDbObject> object = line();
    EXPECT_EQ(database->addObject(object, AcDbHandle(), model, id), Acad::eOutOfMemory);
    EXPECT_NE(object, nullptr);
    AcDbObject* opened = nullptr;
    ASSERT_EQ(database->open(opened, model, AcDb::kForWrite), Acad::eOk);
    // The refused append leaves the polyline outside the database, so it still belongs to this
    // test, and its close below is what deletes it.
    auto* polyline = new AcDbPolyline();
    EXPECT_EQ(dynamic_cast<AcDbBlockTableRecord*>(opened)->appendAcDbEntity(id, polyline),
              Acad::eOutOfMemory);
    EXPECT_EQ(polyline->close(), Acad::eOk);
    EXPECT_EQ(opened->close(), Acad::eOk);
}

TEST_F(BuildingTest, OwnersExtensionDictionariesAndErasedFlagsCanBeSetAfterAdding) {
    addTableAndSpaces();
    const AcDbObjectId block = add(DrawingDatabase::newBlockTableRecord("POLE"), 0x20, table);
    const AcDbObjectId entity = add(line(), 0x40, block);
    // The line lies in a block definition, and the last entity is looked for in model and paper
    // space.
    EXPECT_TRUE(database->lastEntity().isNull());

    // Moves the line: it leaves the list of the old block and enters that of the new one, and
    // thereby becomes the last entity.
    ASSERT_EQ(database->setOwner(entity, model), Acad::eOk);
    EXPECT_TRUE(database->peekAs<AcDbBlockTableRecord>(block)->entityIds().empty());
    EXPECT_EQ(database->peekAs<AcDbBlockTableRecord>(model)->entityIds(),
              std::vector<AcDbObjectId>{entity});
    EXPECT_EQ(database->lastEntity(), entity);
    ASSERT_EQ(database->setOwner(entity, model), Acad::eOk);  // already there: stays once
    EXPECT_EQ(database->peekAs<AcDbBlockTableRecord>(model)->entityIds().size(), 1U);

    const AcDbObjectId dictionary = add(std::make_unique<AcDbDictionary>(), 0x41, entity);
    ASSERT_EQ(database->setExtensionDictionary(entity, dictionary), Acad::eOk);
    EXPECT_EQ(database->peek(entity)->extensionDictionary(), dictionary);
    // An id that leads to no object is refused, so the entity keeps the dictionary set before.
    EXPECT_EQ(database->setExtensionDictionary(entity, AcDbObjectId(999)), Acad::eInvalidInput);

    ASSERT_EQ(database->setErased(entity, true), Acad::eOk);
    EXPECT_TRUE(database->lastEntity().isNull());
    // Here the missing object is the one to be changed, which gives a different status from a bad
    // value.
    EXPECT_EQ(database->setOwner(AcDbObjectId(999), model), Acad::eNullObjectPointer);
    // A refusal for the wrong type must leave the earlier setting in place, as the next check
    // shows.
    EXPECT_EQ(database->setModelSpaceId(dictionary), Acad::eWrongObjectType);
    EXPECT_EQ(database->modelSpaceId(), model);
    EXPECT_EQ(database->setBlockTableId(model), Acad::eWrongObjectType);
    EXPECT_EQ(database->setNamedObjectsDictionaryId(model), Acad::eWrongObjectType);
}

TEST_F(BuildingTest, SpacesNamedLaterStillGiveTheLastEntity) {
    table = add(std::make_unique<AcDbBlockTable>(), 0x1, AcDbObjectId::kNull);
    model = add(DrawingDatabase::newBlockTableRecord("*Model_Space"), 0x2, table);
    const AcDbObjectId entity = add(line(), 0x3, model);
    // The name "*Model_Space" is not enough: until the id is set, entities of this record do not
    // count as lying in model space.
    EXPECT_TRUE(database->lastEntity().isNull());
    ASSERT_EQ(database->setModelSpaceId(model), Acad::eOk);
    EXPECT_EQ(database->lastEntity(), entity);
    // Null is accepted and takes the role away again; the record and its line stay in the drawing.
    ASSERT_EQ(database->setModelSpaceId(AcDbObjectId::kNull), Acad::eOk);
    EXPECT_TRUE(database->lastEntity().isNull());
}

TEST_F(BuildingTest, PreservedContentIsKeptPerDrawingAndPerObject) {
    addTableAndSpaces();
    const AcDbObjectId entity = add(line(), 0x40, model);
    // The accessor returns a reference into the drawing, so the section is created and filled in
    // place.
    database->preservedSections()["CLASSES"] = {{0, "CLASS"}, {1, "MLINESTYLE"}};
    ASSERT_NE(database->preservedTags(entity), nullptr);
    database->preservedTags(entity)->push_back({102, "{ACAD_REACTORS"});

    // Reading through a const reference checks the const accessors, which must see what was
    // written through the others.
    const DrawingDatabase& reading = *database;
    EXPECT_EQ(reading.preservedSections().at("CLASSES").size(), 2U);
    EXPECT_EQ(*reading.preservedTags(entity), (RawTags{{102, "{ACAD_REACTORS"}}));
    // An object without preserved tags gives an empty list, while an id without an object gives a
    // null pointer. Callers have to test the pointer before using it.
    EXPECT_TRUE(reading.preservedTags(model)->empty());
    EXPECT_EQ(reading.preservedTags(AcDbObjectId(999)), nullptr);
}

TEST_F(BuildingTest, ForeignContentIsChangedOnlyWhileOpenForWrite) {
    addTableAndSpaces();
    const AcDbObjectId entity = add(line(), 0x40, model);
    AcDbObject* opened = nullptr;
    ASSERT_EQ(database->open(opened, entity, AcDb::kForRead), Acad::eOk);
    auto* foreign = dynamic_cast<ForeignEntity*>(opened);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(foreign->setTags({}), Acad::eNotOpenForWrite);
    // Works because this test is the sole reader; the refused setTags has changed nothing, and the
    // same pointer can now write.
    ASSERT_EQ(foreign->upgradeOpen(), Acad::eOk);
    EXPECT_EQ(foreign->setTags({{10, "5"}}), Acad::eOk);
    EXPECT_EQ(foreign->close(), Acad::eOk);
    EXPECT_EQ(database->peekAs<ForeignEntity>(entity)->tags(), (RawTags{{10, "5"}}));
    AcDbExtents extents;
    // Raw tags are kept without being read as geometry, so a caller that gathers extents must
    // expect this status from foreign entities.
    EXPECT_EQ(database->peekAs<ForeignEntity>(entity)->getGeomExtents(extents),
              Acad::eNotImplementedYet);
}

}  // namespace
}  // namespace fennimar
