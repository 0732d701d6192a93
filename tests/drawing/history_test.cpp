// The drawing's history of commands: what a command changed is taken back so that the drawing
// is saved again as it was before it, byte for byte, and made again as it was after it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"
#include "drawing/foreign_content.h"
#include "drawing/resbuf_copy.h"
#include "dxf/dxf_writer.h"
#include "host/acutbuildlist.h"
#include "host/adscodes.h"
#include "tests/drawing/drawing_fixture.h"

namespace fennimar {
namespace {

// Public, so that the table of cases below can drive it.
class DrawingHistory : public testing::DrawingTest {
  public:
    using DrawingTest::appendToModelSpace;
    using DrawingTest::change;
    using DrawingTest::database;

    // Writes the whole drawing as DXF text, which the tests compare as a string. A failed write is
    // reported as a test failure and yields an empty text, so the caller runs on instead of
    // reading a value that is not there.
    std::string saved() const {
        const Result<std::string> text = writeDxf(database);
        EXPECT_TRUE(text) << text.error();
        return text ? text.value() : std::string();
    }

    // Runs the change as one command.
    void command(const std::string& name, const std::function<void()>& change) {
        // The steps are in this order so that whatever the change does falls inside one recorded
        // step. A fatal assertion in the change only returns from that lambda, so endCommand()
        // still runs and no command stays open.
        database.beginCommand(name);
        change();
        database.endCommand();
    }

    // Appends a LINE held as raw tags rather than as a typed class, and returns its id. If the
    // model space cannot be opened, the failure is reported and the id comes back as it was
    // constructed.
    AcDbObjectId addForeignEntity() {
        AcDbBlockTableRecord* record = nullptr;
        EXPECT_EQ(database.openAs(record, database.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        if (record != nullptr) {
            auto* line =
                new ForeignEntity("LINE", {{10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "1.0"}});
            EXPECT_EQ(record->appendAcDbEntity(id, line), Acad::eOk);
            // Both the entity and its block record are closed here, because undo() is refused
            // while an object is open.
            line->close();
            record->close();
        }
        return id;
    }

    // Stores an xrecord holding the text under the name in the object's extension dictionary.
    void storeRecord(AcDbObjectId owner, const char* name, const char* text) {
        // Set while the owner is open and used after it is closed, so the owner and its dictionary
        // are never open for write together here.
        AcDbObjectId dictionaryId;
        change<AcDbObject>(owner, [&](AcDbObject& object) {
            // Created only when missing, so a second call for the same owner adds its record to
            // the dictionary the first call made.
            if (object.extensionDictionary().isNull()) {
                EXPECT_EQ(object.createExtensionDictionary(), Acad::eOk);
            }
            dictionaryId = object.extensionDictionary();
        });
        change<AcDbDictionary>(dictionaryId, [&](AcDbDictionary& dictionary) {
            auto* record = new AcDbXrecord();
            // The final 0 ends the argument list. The chain holds one item, group code 5 with the
            // text, and is released by hand once the record has been filled from it.
            resbuf* chain = acutBuildList(5, text, 0);
            record->setFromRbChain(*chain);
            acutRelRb(chain);
            AcDbObjectId recordId;
            // A name already in the dictionary gets the new record in place of the old one; the
            // RecordReplacedUnderItsName case depends on this.
            EXPECT_EQ(dictionary.setAt(name, record, recordId), Acad::eOk);
            record->close();
        });
    }
};

// One row of the table. Both functions receive the same vector of ids: the first puts in what it
// made, and the second finds its objects there by position.
struct HistoryCase {
    // Serves as the command's name and as the last part of the test's name, so it must be unique
    // and hold only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Makes what the drawing holds before the command (not recorded), then the command's change.
    std::function<void(DrawingHistory&, std::vector<AcDbObjectId>&)> before;
    std::function<void(DrawingHistory&, std::vector<AcDbObjectId>&)> change;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of as
// raw bytes.
void PrintTo(const HistoryCase& historyCase, std::ostream* out) {
    *out << historyCase.name;
}

class EachChange : public DrawingHistory, public ::testing::WithParamInterface<HistoryCase> {};

// The kinds of change a command makes: new entities and records, changed ones, erased ones, and
// the drawing's first layer table.
const HistoryCase kCases[] = {
    {"NewEntity", [](DrawingHistory&, std::vector<AcDbObjectId>&) {},
     [](DrawingHistory& test, std::vector<AcDbObjectId>& ids) {
         ids.push_back(test.appendToModelSpace());
         ids.push_back(test.addForeignEntity());
     }},
    {"ErasedEntity",
     [](DrawingHistory& test, std::vector<AcDbObjectId>& ids) {
         ids.push_back(test.appendToModelSpace());
         ids.push_back(test.appendToModelSpace());
     },
     [](DrawingHistory& test, std::vector<AcDbObjectId>& ids) {
         // Erases the entity appended last, so the check of lastEntity() after the undo shows that
         // it is the last one again.
         test.change<AcDbEntity>(ids.back(), [](AcDbEntity& entity) { entity.erase(); });
     }},
    {"ChangedPolylineAndForeignEntity",
     [](DrawingHistory& test, std::vector<AcDbObjectId>& ids) {
         ids.push_back(test.appendToModelSpace());
         ids.push_back(test.addForeignEntity());
     },
     [](DrawingHistory& test, std::vector<AcDbObjectId>& ids) {
         test.change<AcDbPolyline>(ids[0], [](AcDbPolyline& polyline) {
             polyline.addVertexAt(1, AcGePoint2d(5.0, 6.0), 0.5);
             polyline.setColorIndex(3);
             polyline.setLayer("CABLES");
         });
         // Replaces the whole tag list: the line from (0, 0) to (1, 1) becomes one from (2, 2) to
         // (3, 3).
         test.change<ForeignEntity>(ids[1], [](ForeignEntity& line) {
             line.setTags({{10, "2.0"}, {20, "2.0"}, {11, "3.0"}, {21, "3.0"}});
         });
     }},
    {"RecordsInANewExtensionDictionary",
     [](DrawingHistory& test, std::vector<AcDbObjectId>& ids) {
         ids.push_back(test.appendToModelSpace());
     },
     [](DrawingHistory& test, std::vector<AcDbObjectId>& ids) {
         // The first call creates the extension dictionary and the second reuses it, so one step
         // has to take back a dictionary together with both its records.
         test.storeRecord(ids[0], "Link1", "1F");
         test.storeRecord(ids[0], "Link2", "20");
     }},
    {"RecordReplacedUnderItsName",
     [](DrawingHistory& test, std::vector<AcDbObjectId>& ids) {
         ids.push_back(test.appendToModelSpace());
         test.storeRecord(ids[0], "Link1", "1F");
     },
     [](DrawingHistory& test, std::vector<AcDbObjectId>& ids) {
         // The dictionary exists already, so the command only puts the record "2A" where "1F" was.
         test.storeRecord(ids[0], "Link1", "2A");
     }},
    {"FirstLayerTableAndALayer", [](DrawingHistory&, std::vector<AcDbObjectId>&) {},
     [](DrawingHistory& test, std::vector<AcDbObjectId>&) {
         AcDbLayerTable* table = nullptr;
         ASSERT_EQ(test.database.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
         auto* layer = new AcDbLayerTableRecord();
         // Named before it is added, since a symbol table keeps its records by name.
         layer->setName("CABLES");
         AcDbObjectId layerId;
         EXPECT_EQ(table->add(layerId, layer), Acad::eOk);
         layer->close();
         table->close();
     }},
};

// Runs a case through undo, redo and undo again, comparing the saved text each time with the one
// taken before or after the command.
TEST_P(EachChange, UndoSavesTheDrawingOfBeforeAndRedoTheDrawingOfAfter) {
    std::vector<AcDbObjectId> ids;
    GetParam().before(*this, ids);
    // Taken after the preparation, which runs outside a command and so leaves no step; the command
    // is then the only step counted below.
    const std::string before = saved();
    const std::size_t objectsBefore = database.objectCount();
    const AcDbObjectId lastBefore = database.lastEntity();
    const std::uint64_t revisionBefore = database.revision();

    command(GetParam().name, [&] { GetParam().change(*this, ids); });
    const std::string after = saved();
    // A command that altered nothing in the saved text would let the comparisons below pass
    // without proving anything.
    ASSERT_NE(after, before);
    ASSERT_EQ(database.undoSteps(), 1U);
    EXPECT_EQ(database.undoName(), GetParam().name);

    ASSERT_TRUE(database.undo());
    EXPECT_EQ(saved(), before);
    // The counters are compared as well as the text, since undo must also bring back the object
    // count, the last entity and the revision.
    EXPECT_EQ(database.objectCount(), objectsBefore);
    EXPECT_EQ(database.lastEntity(), lastBefore);
    EXPECT_EQ(database.revision(), revisionBefore);
    EXPECT_EQ(database.redoSteps(), 1U);

    ASSERT_TRUE(database.redo());
    EXPECT_EQ(saved(), after);
    ASSERT_TRUE(database.undo());
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(database.openObjectCount(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachChange, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HistoryCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(DrawingHistory, AnUndoneEntitysHandleIsGivenAgainAndItsStepCannotBeRedone) {
    AcDbObjectId first;
    command("First", [&] { first = appendToModelSpace(); });
    // Read before the undo, because afterwards the id no longer names an object in the database.
    const AcDbHandle handle = database.handleOf(first);
    ASSERT_TRUE(database.undo());
    EXPECT_FALSE(database.hasObject(first));
    EXPECT_TRUE(database.findByHandle(handle).isNull());
    // The seed is the next handle to be given, so the undo has moved it back to the one the first
    // entity had.
    EXPECT_EQ(database.handleSeed(), handle);

    AcDbObjectId second;
    command("Second", [&] { second = appendToModelSpace(); });
    EXPECT_EQ(database.handleOf(second), handle);
    EXPECT_EQ(database.findByHandle(handle), second);
    EXPECT_NE(second, first);  // an id keeps its meaning
    // A new command discards the undone step, whose entity would otherwise need the handle that
    // now belongs to the second one.
    EXPECT_EQ(database.redoSteps(), 0U);
    EXPECT_FALSE(database.redo());
    EXPECT_EQ(database.undoName(), "Second");
}

// Opening an object for read and closing it inside a command records nothing, so there is no empty
// step to undo.
TEST_F(DrawingHistory, ACommandThatChangesNothingLeavesNoStep) {
    const AcDbObjectId id = appendToModelSpace();
    command("Looks", [&] {
        AcDbObject* object = nullptr;
        ASSERT_EQ(database.open(object, id, AcDb::kForRead), Acad::eOk);
        object->close();
    });
    EXPECT_EQ(database.undoSteps(), 0U);
    EXPECT_FALSE(database.undo());
}

TEST_F(DrawingHistory, AnAbandonedCommandIsTakenBackAndLeavesNoStep) {
    const std::string before = saved();
    const std::uint64_t revision = database.revision();
    // Begun by hand, since command() would end it and keep the step.
    database.beginCommand("Fails");
    appendToModelSpace();
    storeRecord(appendToModelSpace(), "Link1", "1F");
    EXPECT_TRUE(database.abandonCommand());
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(database.revision(), revision);
    EXPECT_EQ(database.undoSteps(), 0U);
}

TEST_F(DrawingHistory, StepsAreTakenBackLastFirstAndTheOldestIsDroppedBeyondTheLimit) {
    database.setHistoryLimit(3);
    // states[k] is the drawing after step k, and states[0] the one before any step.
    std::vector<std::string> states{saved()};
    for (int step = 1; step <= 5; ++step) {
        command("Step" + std::to_string(step), [&] { appendToModelSpace(); });
        states.push_back(saved());
    }
    EXPECT_EQ(database.undoSteps(), 3U);
    // Of five steps the limit of 3 keeps 3, 4 and 5. Undoing step 5 must give states[4], and the
    // loop stops after step 3 at states[2].
    for (int step = 5; step > 2; --step) {
        EXPECT_EQ(database.undoName(), "Step" + std::to_string(step));
        ASSERT_TRUE(database.undo());
        EXPECT_EQ(saved(), states[static_cast<std::size_t>(step - 1)]);
    }
    EXPECT_FALSE(database.undo());  // steps 1 and 2 were dropped
    // Redoes until redo() reports that nothing is left, which brings the drawing from states[2]
    // back to states[5].
    while (database.redo()) {
    }
    EXPECT_EQ(saved(), states.back());
}

// A change made with no command open still raises a different revision, but it clears the steps
// already recorded, so the earlier command can no longer be undone either.
TEST_F(DrawingHistory, AChangeOutsideACommandEndsTheHistory) {
    command("Drawn", [&] { appendToModelSpace(); });
    const std::uint64_t revision = database.revision();
    appendToModelSpace();
    EXPECT_NE(database.revision(), revision);
    EXPECT_EQ(database.undoSteps(), 0U);
    EXPECT_FALSE(database.undo());
}

// An entity of a kind the drawing does not know the state of.
class OddEntity : public AcDbEntity {};

TEST_F(DrawingHistory, ACommandThatChangesAnObjectOfAnUnknownKindEndsTheHistory) {
    command("Drawn", [&] { appendToModelSpace(); });
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(database.openAs(space, database.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId odd;
    auto* entity = new OddEntity();
    ASSERT_EQ(space->appendAcDbEntity(odd, entity), Acad::eOk);
    entity->close();
    space->close();
    command("Drawn", [&] { appendToModelSpace(); });
    ASSERT_EQ(database.undoSteps(), 1U);  // the odd entity's appending, outside, ended the first

    const std::uint64_t revision = database.revision();
    // This change cannot be recorded, so the command leaves no step of its own and also drops the
    // one before it. The changed revision shows that the drawing still counts as altered.
    command("Odd", [&] { change<AcDbEntity>(odd, [](AcDbEntity& e) { e.setColorIndex(1); }); });
    EXPECT_EQ(database.undoSteps(), 0U);
    EXPECT_FALSE(database.undo());
    EXPECT_NE(database.revision(), revision);
}

// Even an object open for read blocks the undo. The refusal keeps the step, so the same call
// succeeds once the object is closed.
TEST_F(DrawingHistory, NothingIsTakenBackWhileAnObjectIsOpen) {
    AcDbObjectId id;
    command("Drawn", [&] { id = appendToModelSpace(); });
    AcDbObject* object = nullptr;
    ASSERT_EQ(database.open(object, id, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(database.undo());
    object->close();
    EXPECT_TRUE(database.undo());
}

}  // namespace
}  // namespace fennimar
