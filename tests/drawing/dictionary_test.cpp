/*
 * Exercises name lookup and ownership in a drawing's dictionaries and block table. Tests that need
 * a dictionary to write to get one from openExtensionDictionary, which hangs it on a fresh
 * polyline, and fill it through put, which closes each xrecord it stores. Results are then read
 * from two sides: through the open dictionary pointer, and through database.peek, which looks at
 * an object without opening it. Whatever a test opens it closes again, and two tests check through
 * openObjectCount that nothing stays open.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "tests/drawing/drawing_fixture.h"

namespace fennimar::testing {
namespace {

// GoogleTest builds a new fixture object for each test, so the inherited database starts afresh
// and no ids or entries carry over from one test to the next.
class DictionaryTest : public DrawingTest {
  protected:
    // The extension dictionary of a new model-space entity, open for write.
    AcDbDictionary* openExtensionDictionary() {
        const AcDbObjectId entity = appendToModelSpace();
        // change returns only the status of opening the entity, so the result of
        // createExtensionDictionary needs its own check inside the lambda. The entity is closed
        // again when change returns, which leaves the dictionary as the one object the caller has
        // to close.
        EXPECT_EQ(
            change<AcDbEntity>(
                entity, [](AcDbEntity& e) { EXPECT_EQ(e.createExtensionDictionary(), Acad::eOk); }),
            Acad::eOk);
        const AcDbObjectId dictionaryId = database.peek(entity)->extensionDictionary();
        AcDbObject* opened = nullptr;
        EXPECT_EQ(database.open(opened, dictionaryId, AcDb::kForWrite), Acad::eOk);
        // The cast gives null if the object is not a dictionary, so callers assert on the pointer
        // before they use it.
        return dynamic_cast<AcDbDictionary*>(opened);
    }

    // Puts a new xrecord under the name and closes it; its id.
    static AcDbObjectId put(AcDbDictionary& dictionary, const char* name) {
        // Once setAt succeeds the xrecord belongs to the database, so it is closed here and not
        // deleted.
        auto* xrecord = new AcDbXrecord();
        AcDbObjectId id;
        EXPECT_EQ(dictionary.setAt(name, xrecord, id), Acad::eOk);
        // setAt leaves the new object open for write. Without the close below, a later put under
        // the same name would have to erase an object that is still open.
        EXPECT_TRUE(xrecord->isWriteEnabled());
        EXPECT_EQ(xrecord->close(), Acad::eOk);
        return id;
    }
};

TEST_F(DictionaryTest, ExtensionDictionaryIsCreatedOnceAndOwnedByTheObject) {
    const AcDbObjectId entity = appendToModelSpace();
    EXPECT_TRUE(database.peek(entity)->extensionDictionary().isNull());
    ASSERT_EQ(change<AcDbEntity>(entity,
                                 [](AcDbEntity& e) {
                                     // Both calls run during one open of the entity: the second
                                     // must report the existing dictionary and not put a new one
                                     // in its place.
                                     EXPECT_EQ(e.createExtensionDictionary(), Acad::eOk);
                                     EXPECT_EQ(e.createExtensionDictionary(),
                                               Acad::eAlreadyHasExtensionDictionary);
                                 }),
              Acad::eOk);
    const AcDbObjectId dictionaryId = database.peek(entity)->extensionDictionary();
    const auto* dictionary = database.peekAs<AcDbDictionary>(dictionaryId);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->ownerId(), entity);
    EXPECT_EQ(dictionary->numEntries(), 0U);
    // Neither creating the dictionary nor peeking at it may leave an object open.
    EXPECT_EQ(database.openObjectCount(), 0U);

    // This xrecord was never added to a drawing, so the unique_ptr still owns it and there is no
    // database to hold a dictionary for it.
    auto loose = std::make_unique<AcDbXrecord>();
    EXPECT_EQ(loose->createExtensionDictionary(), Acad::eNotInDatabase);
}

TEST_F(DictionaryTest, SetAtReplacesTheEntryOfTheSameNameAndErasesTheFormerObject) {
    AcDbDictionary* dictionary = openExtensionDictionary();
    ASSERT_NE(dictionary, nullptr);
    // Three puts under two names: the third reuses the first name, so two entries remain and the
    // xrecord of the first put is erased.
    const AcDbObjectId first = put(*dictionary, "QuorvaneSpanData");
    const AcDbObjectId other = put(*dictionary, "QuorvaneSpanRecord1");
    const AcDbObjectId second = put(*dictionary, "QuorvaneSpanData");

    EXPECT_NE(first, second);
    EXPECT_EQ(dictionary->numEntries(), 2U);
    AcDbObjectId found;
    ASSERT_EQ(dictionary->getAt("QuorvaneSpanData", found), Acad::eOk);
    EXPECT_EQ(found, second);
    // An erased object can still be peeked at by its id; only its erased flag tells it from a live
    // one.
    EXPECT_TRUE(database.peek(first)->isErased());
    EXPECT_FALSE(database.peek(second)->isErased());
    EXPECT_EQ(database.peek(second)->ownerId(), dictionary->objectId());
    // The replaced entry keeps its place.
    ASSERT_EQ(dictionary->entries().size(), 2U);
    EXPECT_EQ(dictionary->entries()[0].name, "QuorvaneSpanData");
    EXPECT_EQ(dictionary->entries()[0].id, second);
    EXPECT_EQ(dictionary->entries()[1].id, other);
    EXPECT_EQ(dictionary->close(), Acad::eOk);
    EXPECT_EQ(database.openObjectCount(), 0U);
}

TEST_F(DictionaryTest, NamesCompareExactly) {
    AcDbDictionary* dictionary = openExtensionDictionary();
    ASSERT_NE(dictionary, nullptr);
    const AcDbObjectId id = put(*dictionary, "QuorvaneSpanHandle1");
    struct Case {
        const char* name;
        Acad::ErrorStatus expected;
    };
    // The misses differ from the stored name by letter case, a missing last character, a trailing
    // space or another digit. A null name is an input error, not a missing key.
    const std::vector<Case> cases = {
        {"QuorvaneSpanHandle1", Acad::eOk},          {"quorvanespanhandle1", Acad::eKeyNotFound},
        {"QuorvaneSpanHandle", Acad::eKeyNotFound},  {"QuorvaneSpanHandle1 ", Acad::eKeyNotFound},
        {"QuorvaneSpanHandle2", Acad::eKeyNotFound}, {nullptr, Acad::eInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name == nullptr ? "null" : c.name);
        // The id starts as 55, not null, so the check below proves that a failed getAt resets it
        // and does not merely leave it alone.
        AcDbObjectId found(55);
        EXPECT_EQ(dictionary->getAt(c.name, found), c.expected);
        EXPECT_EQ(found, c.expected == Acad::eOk ? id : AcDbObjectId::kNull);
        EXPECT_EQ(dictionary->has(c.name), c.expected == Acad::eOk);
    }
    // This overload opens the entry as well as finding it, so the entry needs its own close.
    AcDbObject* entry = nullptr;
    ASSERT_EQ(dictionary->getAt("QuorvaneSpanHandle1", entry, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(entry->objectId(), id);
    EXPECT_EQ(entry->close(), Acad::eOk);
    EXPECT_EQ(dictionary->close(), Acad::eOk);
}

TEST_F(DictionaryTest, SetAtRefusalsLeaveTheNewObjectWithTheCaller) {
    AcDbDictionary* dictionary = openExtensionDictionary();
    ASSERT_NE(dictionary, nullptr);
    const AcDbObjectId held = put(*dictionary, "held");
    AcDbObject* reader = nullptr;
    // The reader stays open throughout the loop below; that is what makes replacing "held" fail.
    ASSERT_EQ(database.open(reader, held, AcDb::kForRead), Acad::eOk);

    struct Case {
        const char* name;
        bool giveObject;
        Acad::ErrorStatus expected;
    };
    const std::vector<Case> cases = {
        {"", true, Acad::eInvalidInput},
        {nullptr, true, Acad::eInvalidInput},
        {"new", false, Acad::eNullObjectPointer},
        {"held", true, Acad::eWasOpenForRead},  // would erase an object someone reads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name == nullptr ? "null" : c.name);
        auto* xrecord = c.giveObject ? new AcDbXrecord() : nullptr;
        // A non-null start value shows that a refused setAt clears the id.
        AcDbObjectId id(9);
        EXPECT_EQ(dictionary->setAt(c.name, xrecord, id), c.expected);
        EXPECT_TRUE(id.isNull());
        if (xrecord != nullptr) {
            // A null database shows that the refused xrecord did not become resident, so it is
            // still up to the caller to dispose of it.
            EXPECT_EQ(xrecord->database(), nullptr);
            EXPECT_EQ(xrecord->close(), Acad::eOk);
        }
    }
    EXPECT_EQ(dictionary->numEntries(), 1U);
    EXPECT_FALSE(database.peek(held)->isErased());
    EXPECT_EQ(reader->close(), Acad::eOk);

    // A resident object cannot be set again; a closed dictionary refuses.
    AcDbObject* resident = nullptr;
    // This open for write comes after the reader's close, since the same object is opened here.
    ASSERT_EQ(database.open(resident, held, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(dictionary->setAt("again", resident, id), Acad::eAlreadyInDb);
    EXPECT_EQ(resident->close(), Acad::eOk);
    EXPECT_EQ(dictionary->close(), Acad::eOk);
    auto* xrecord = new AcDbXrecord();
    // The pointer is used after its close on purpose: the database keeps the dictionary, and the
    // call must be refused for lack of write access.
    EXPECT_EQ(dictionary->setAt("closed", xrecord, id), Acad::eNotOpenForWrite);
    EXPECT_EQ(xrecord->close(), Acad::eOk);

    // A dictionary outside any drawing has no database to put the new object into.
    AcDbDictionary loose;
    auto* orphan = new AcDbXrecord();
    EXPECT_EQ(loose.setAt("x", orphan, id), Acad::eNotInDatabase);
    EXPECT_EQ(orphan->close(), Acad::eOk);
}

TEST_F(DictionaryTest, RemoveKeepsTheOrderAndTheLookupOfTheOthers) {
    AcDbDictionary* dictionary = openExtensionDictionary();
    ASSERT_NE(dictionary, nullptr);
    std::vector<AcDbObjectId> ids;
    for (const char* name : {"a", "b", "c", "d"}) {
        ids.push_back(put(*dictionary, name));
    }
    EXPECT_EQ(dictionary->remove("b"), Acad::eOk);
    EXPECT_EQ(dictionary->remove("b"), Acad::eKeyNotFound);
    // remove takes away only the entry. The xrecord itself stays unerased, unlike the former
    // object when setAt replaces an entry.
    EXPECT_FALSE(database.peek(ids[1])->isErased());
    ASSERT_EQ(dictionary->numEntries(), 3U);
    const std::vector<std::pair<const char*, AcDbObjectId>> expected = {
        {"a", ids[0]}, {"c", ids[2]}, {"d", ids[3]}};
    // Position and lookup are checked together, because removing "b" moves "c" from index 1 + 1 to
    // index 1, and a lookup by name must still reach the right id.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(dictionary->entries()[i].name, expected[i].first);
        AcDbObjectId found;
        EXPECT_EQ(dictionary->getAt(expected[i].first, found), Acad::eOk);
        EXPECT_EQ(found, expected[i].second);
    }
    EXPECT_EQ(dictionary->close(), Acad::eOk);
}

TEST_F(DictionaryTest, ManyEntriesKeepTheirOrderAndAreFoundByName) {
    AcDbDictionary* dictionary = openExtensionDictionary();
    ASSERT_NE(dictionary, nullptr);
    constexpr int kLinks = 10000;
    std::vector<AcDbObjectId> ids;
    for (int j = 1; j <= kLinks; ++j) {
        ids.push_back(put(*dictionary, ("QuorvaneSpanHandle" + std::to_string(j)).c_str()));
    }
    ASSERT_EQ(dictionary->numEntries(), static_cast<std::size_t>(kLinks));
    // Samples eleven names from the end, 10000, 9003 and so on down to 30. Names count from 1 and
    // positions from 0, hence j - 1.
    for (int j = kLinks; j >= 1; j -= 997) {
        AcDbObjectId found;
        ASSERT_EQ(dictionary->getAt(("QuorvaneSpanHandle" + std::to_string(j)).c_str(), found),
                  Acad::eOk);
        EXPECT_EQ(found, ids[static_cast<std::size_t>(j - 1)]);
        EXPECT_EQ(dictionary->entries()[static_cast<std::size_t>(j - 1)].id, found);
    }
    EXPECT_FALSE(dictionary->has("QuorvaneSpanHandle10001"));
    EXPECT_EQ(dictionary->close(), Acad::eOk);
}

TEST_F(DictionaryTest, ResidentXrecordTakesAChainOnlyWhileOpenForWrite) {
    AcDbDictionary* dictionary = openExtensionDictionary();
    ASSERT_NE(dictionary, nullptr);
    auto* xrecord = new AcDbXrecord();
    ResbufChain first(acutBuildList(5, "first", 0));
    // The xrecord is not yet in a drawing, and setting its chain is allowed in that state.
    ASSERT_EQ(xrecord->setFromRbChain(*first), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(dictionary->setAt("QuorvaneSpanData", xrecord, id), Acad::eOk);
    EXPECT_EQ(xrecord->close(), Acad::eOk);
    EXPECT_EQ(dictionary->close(), Acad::eOk);

    AcDbObject* opened = nullptr;
    ASSERT_EQ(database.open(opened, id, AcDb::kForRead), Acad::eOk);
    ResbufChain second(acutBuildList(5, "second", 0));
    // Resident and open only for read, the same call is refused. The final check for "first" shows
    // that the refused chain left the old one in place.
    EXPECT_EQ(dynamic_cast<AcDbXrecord*>(opened)->setFromRbChain(*second), Acad::eNotOpenForWrite);
    EXPECT_EQ(opened->close(), Acad::eOk);

    // The DXF writer reads chains of objects it only peeks at.
    resbuf* out = nullptr;
    ASSERT_EQ(database.peekAs<AcDbXrecord>(id)->rbChain(&out), Acad::eOk);
    const ResbufChain copy(out);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->resval.rstring, "first");
}

// Uses the plain DrawingTest fixture, as no dictionary is involved. Unlike dictionary keys, block
// names match in any letter case, but the whole name must still match: one extra "0" at the end is
// a miss.
TEST_F(DrawingTest, BlockTableFindsRecordsWithoutRegardToLetterCase) {
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(database.getBlockTable(table, AcDb::kForRead), Acad::eOk);
    for (const char* name : {"*Model_Space", "*MODEL_SPACE", "*model_space"}) {
        SCOPED_TRACE(name);
        AcDbObjectId id;
        EXPECT_EQ(table->getAt(name, id), Acad::eOk);
        EXPECT_EQ(id, database.modelSpaceId());
        EXPECT_TRUE(table->has(name));
    }
    AcDbObjectId id;
    EXPECT_EQ(table->getAt("*Model_Space0", id), Acad::eKeyNotFound);
    EXPECT_EQ(table->getAt(nullptr, id), Acad::eInvalidInput);
    AcDbBlockTableRecord* record = nullptr;
    // The record can be opened for write through a table that is itself open only for read. Each
    // of the two has its own close.
    ASSERT_EQ(table->getAt(ACDB_PAPER_SPACE, record, AcDb::kForWrite), Acad::eOk);
    std::string name;
    EXPECT_EQ(record->getName(name), Acad::eOk);
    EXPECT_EQ(name, ACDB_PAPER_SPACE);
    EXPECT_TRUE(record->isWriteEnabled());
    EXPECT_EQ(record->close(), Acad::eOk);
    EXPECT_EQ(table->close(), Acad::eOk);

    // An erased record is found only when asked for erased ones.
    ASSERT_EQ(database.setErased(database.paperSpaceId(), true), Acad::eOk);
    EXPECT_FALSE(database.peekAs<AcDbBlockTable>(database.blockTableId())->has(ACDB_PAPER_SPACE));
    EXPECT_EQ(
        database.peekAs<AcDbBlockTable>(database.blockTableId())->getAt(ACDB_PAPER_SPACE, id, true),
        Acad::eOk);
}

}  // namespace
}  // namespace fennimar::testing
