#pragma once
// Our host's drawing database: the objects of one drawing, their ids, handles, owners and open
// states, and the access the DXF reader and writer, the picture and the runtime need.
//
// Ids are serial numbers of this database (AcDbObjectId(serial), from 1); an id never changes
// meaning while the database lives. Each id is bound to one handle, unique in the drawing and
// never reused; handles are given upward from the handle seed. An id may be bound to a handle
// with no object behind it yet (getAcDbObjectId with createIfNotFound, or findOrReserveHandle):
// opening it gives eNullObjectPointer until addObject puts an object under that handle.
// Objects stay in the database once added; erasing only marks them. Only UNDO takes an object
// out again (see "The history of commands" below).
//
// Every lookup by id, handle or entity name takes constant time; nothing but the explicit
// iterations walks the objects.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drawing/foreign_content.h"
#include "host/acdb.h"

namespace fennimar {

// The host operations that failNext can make refuse once.
enum class DatabaseFault {
    openForRead,                // open for read (also AcDbDictionary::getAt, getBlockTable ...)
    openForWrite,               // open for write, and upgradeOpen
    appendEntity,               // AcDbBlockTableRecord::appendAcDbEntity
    createExtensionDictionary,  // AcDbObject::createExtensionDictionary
    setAt,                      // AcDbDictionary::setAt
};

class DrawingDatabase final : public AcDbDatabase {
  public:
    // A new drawing: a block table holding "*Model_Space" and "*Paper_Space", and an empty
    // named objects dictionary, all closed.
    DrawingDatabase();
    // A database with no objects at all and the handle seed 1, for a reader that builds the
    // whole drawing itself.
    [[nodiscard]] static std::unique_ptr<DrawingDatabase> createBlank();
    ~DrawingDatabase() override;
    DrawingDatabase(const DrawingDatabase&) = delete;
    DrawingDatabase& operator=(const DrawingDatabase&) = delete;
    DrawingDatabase(DrawingDatabase&&) = delete;
    DrawingDatabase& operator=(DrawingDatabase&&) = delete;

    // ---- The host's database --------------------------------------------------------------

    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) override;
    // A drawing that has no layer table yet (one made here, before anything asked for its
    // layers) is given one at the first call, holding the layer "0" (colour 7), so that a drawing
    // nobody gives a layer keeps its handles as they were.
    Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) override;
    // The layer table, or the null id while the drawing has none.
    [[nodiscard]] AcDbObjectId layerTableId() const { return layerTable_; }
    // A known handle gives its id (also for an erased object). An unknown one gives, with
    // createIfNotFound, a fresh id bound to it with no object behind it; without, eUnknownHandle
    // and the null id, and nothing changes. The null handle gives eInvalidInput. xRefId is not
    // used.
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                      const AcDbHandle& handle, Adesk::UInt32 xRefId = 0) override;
    [[nodiscard]] AcDbObjectId blockTableId() const override { return blockTable_; }
    [[nodiscard]] AcDbObjectId namedObjectsDictionaryId() const override { return namedObjects_; }
    [[nodiscard]] AcDbObjectId modelSpaceId() const { return modelSpace_; }
    [[nodiscard]] AcDbObjectId paperSpaceId() const { return paperSpace_; }

    // ---- Opening and closing -------------------------------------------------------------

    // Opens an object: any number of readers, or one writer. Refusals (object stays as it was,
    // object set to nullptr):
    //   eNullObjectId       the null id
    //   eInvalidInput       an id that is not of this database, or mode kForNotify
    //   eNullObjectPointer  an id bound to a handle with no object behind it
    //   eWasErased          an erased object, unless openErased
    //   eWasOpenForWrite    the object is open for write (for read or for write)
    //   eWasOpenForRead     opening for write while it is open for read
    // close() on the object ends one open; upgradeOpen works for the sole reader only.
    Acad::ErrorStatus open(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                           bool openErased = false);
    // The record of a table of this database (a block or layer table) named so, opened as
    // openAs opens it; the table's getAt(name, id, openErased) answers when there is none.
    template <class Table, class Record>
    static Acad::ErrorStatus openRecordOf(const Table& table, const char* name, Record*& record,
                                          AcDb::OpenMode mode, bool openErased) {
        record = nullptr;
        AcDbObjectId id;
        if (const Acad::ErrorStatus found = table.getAt(name, id, openErased); found != Acad::eOk) {
            return found;
        }
        DrawingDatabase* database = of(table);
        return database == nullptr ? Acad::eNotInDatabase
                                   : database->openAs(record, id, mode, openErased);
    }

    // Opens an object as open() does, as the kind T: eWrongObjectType (and nothing left open)
    // for an object of another kind.
    template <class T>
    Acad::ErrorStatus openAs(T*& object, AcDbObjectId id, AcDb::OpenMode mode,
                             bool openErased = false) {
        object = nullptr;
        AcDbObject* opened = nullptr;
        const Acad::ErrorStatus status = open(opened, id, mode, openErased);
        if (status != Acad::eOk) {
            return status;
        }
        object = dynamic_cast<T*>(opened);
        if (object == nullptr) {
            opened->close();
            return Acad::eWrongObjectType;
        }
        return Acad::eOk;
    }
    // The objects now open (for read or write), in id order; the host reports those left open
    // at the end of a command.
    [[nodiscard]] std::vector<AcDbObjectId> openObjects() const;
    [[nodiscard]] std::size_t openObjectCount() const { return open_.size(); }

    // ---- Entity names and the last entity ------------------------------------------------

    // The entity name of a live entity (in this database, not erased) is {serial, 0}. Gives
    // false, and {0, 0}, for any other id.
    bool entityName(AcDbObjectId id, ads_name name) const;
    // The id of a live entity's name; the null id for a name of no live entity.
    [[nodiscard]] AcDbObjectId idFromEntityName(const ads_name name) const;
    // The most recently created entity of model space or paper space that is not erased; the
    // null id when there is none. Entities of other block records (block definitions) are not
    // drawn on their own and do not count.
    [[nodiscard]] AcDbObjectId lastEntity() const;

    // ---- Handles and ids -----------------------------------------------------------------

    // The id bound to a handle (with or without an object behind it), or the null id.
    [[nodiscard]] AcDbObjectId findByHandle(AcDbHandle handle) const;
    // The handle of an id of this database, or the null handle.
    [[nodiscard]] AcDbHandle handleOf(AcDbObjectId id) const;
    // True when the id is of this database and has an object behind it.
    [[nodiscard]] bool hasObject(AcDbObjectId id) const;
    // The number of objects in the database (erased ones included, bare handles not).
    [[nodiscard]] std::size_t objectCount() const { return creationOrder_.size(); }

    // The handle the next new object gets (the null handle once every handle is used: adding
    // then gives eOutOfMemory). setHandleSeed refuses (eInvalidInput, seed
    // unchanged) a seed at or below a handle already bound; a seed above gives a gap.
    [[nodiscard]] AcDbHandle handleSeed() const { return AcDbHandle(nextHandle_); }
    Acad::ErrorStatus setHandleSeed(AcDbHandle seed);

    // ---- Looking without opening ---------------------------------------------------------

    // The object of an id, whatever its open state, erased or not; nullptr when the id has no
    // object behind it. The pointer stays valid while the database lives. Every const member
    // of the host classes works on it (AcDbXrecord::rbChain included).
    [[nodiscard]] const AcDbObject* peek(AcDbObjectId id) const;
    template <class T>
    [[nodiscard]] const T* peekAs(AcDbObjectId id) const {
        return dynamic_cast<const T*>(peek(id));
    }

    // The chain an xrecord stores, itself rather than the copy rbChain gives (nullptr when it
    // is empty), for the DXF writer.
    [[nodiscard]] static const resbuf* storedChain(const AcDbXrecord& xrecord) {
        return xrecord.chain_.get();
    }
    // Gives an xrecord the chain to store, as setFromRbChain stores a copy, for the DXF reader
    // that has just made the chain. Every node must be of a known kind with its text set.
    static void adoptChain(AcDbXrecord& xrecord, ResbufChain chain) {
        xrecord.chain_ = std::move(chain);
    }

    // Every object in the order of creation (the order in which each was added), erased ones
    // included; bare handles are not objects and are not listed.
    [[nodiscard]] const std::vector<AcDbObjectId>& objectsInCreationOrder() const {
        return creationOrder_;
    }

    // The records of the block table, in their order (empty when there is no block table).
    [[nodiscard]] std::vector<AcDbObjectId> blockTableRecords() const;

    // Visits the entities of a block table record that are not erased, in their order, as
    // visit(const AcDbEntity&). eWrongObjectType when the id is not of a block table record.
    template <class Visit>
    Acad::ErrorStatus forEachEntity(AcDbObjectId recordId, Visit&& visit) const {
        const auto* record = peekAs<AcDbBlockTableRecord>(recordId);
        if (record == nullptr) {
            return Acad::eWrongObjectType;
        }
        for (const AcDbObjectId entityId : record->entityIds()) {
            const auto* entity = peekAs<AcDbEntity>(entityId);
            if (entity != nullptr && !entity->isErased()) {
                visit(*entity);
            }
        }
        return Acad::eOk;
    }

    // ---- Building a drawing (the DXF reader) ---------------------------------------------
    //
    // These operations bypass open states: the objects they touch need not be open.

    // Adds an object, closed, under the given handle (the null handle: the next from the seed)
    // and owner (may be null, or an id bound to a handle not yet filled). On success the
    // database takes the object (object becomes empty) and id is its id; the seed rises above
    // the handle. When the owner has an object behind it:
    //   - an entity owned by a block table record is appended to the record's entities;
    //   - a block table record owned by a block table is listed in it under its name.
    // So add a block table before its records and a record before its entities (setOwner
    // lists an entity later). An id bound to the handle without an object (a forward
    // reference) is filled and keeps its id.
    // Refusals, which leave the object with the caller and change nothing:
    //   eNullObjectPointer   no object
    //   eAlreadyInDb         the object is already in a database
    //   eDuplicateKey        the handle already has an object, or the block table already
    //                        has a record of that name
    //   eInvalidOwnerObject  the owner is not an id of this database
    //   eOutOfMemory         no handle is left above the seed
    Acad::ErrorStatus addObject(std::unique_ptr<AcDbObject>& object, AcDbHandle handle,
                                AcDbObjectId ownerId, AcDbObjectId& id);
    // A new block table record of the given name, not yet in a database. Names of the block
    // table compare without regard to ASCII letter case ("*MODEL_SPACE" is "*Model_Space").
    [[nodiscard]] static std::unique_ptr<AcDbBlockTableRecord> newBlockTableRecord(
        std::string name);
    // A new layer table record of the given name and colour index (1 to 255), not yet in a
    // database: a file's layer, whose name need not follow the rules of setName.
    [[nodiscard]] static std::unique_ptr<AcDbLayerTableRecord> newLayerTableRecord(
        std::string name, Adesk::UInt16 colorIndex);
    // The id bound to a handle, binding a fresh id to it when it is unknown (as
    // getAcDbObjectId with createIfNotFound); the null id for the null handle.
    AcDbObjectId findOrReserveHandle(AcDbHandle handle);

    // Changes an object's owner. An entity leaves the entity list of its former block table
    // record and is appended to the new one's (when the new owner is a block table record).
    // eNullObjectPointer when the id has no object, eInvalidOwnerObject for an owner not of
    // this database.
    Acad::ErrorStatus setOwner(AcDbObjectId id, AcDbObjectId ownerId);
    // Sets an object's extension dictionary id (null to clear; may be a forward reference).
    Acad::ErrorStatus setExtensionDictionary(AcDbObjectId id, AcDbObjectId dictionaryId);
    // Appends an entry to a dictionary (the entry may be a forward reference). The entry's
    // owner is not changed. eWrongObjectType when the dictionary id is not of a dictionary,
    // eDuplicateKey when the name is taken, eInvalidInput for an empty name or an entry id not
    // of this database.
    Acad::ErrorStatus addDictionaryEntry(AcDbObjectId dictionaryId, std::string_view name,
                                         AcDbObjectId entryId);
    // Marks an object erased or not, whatever its open state (a drawing file's erased flag).
    Acad::ErrorStatus setErased(AcDbObjectId id, bool erased);

    // The drawing's root objects. Each takes the null id or an id whose object is of the
    // right type (AcDbBlockTable, AcDbDictionary, AcDbBlockTableRecord, AcDbLayerTable);
    // eWrongObjectType otherwise, and nothing changes. A layer table record owned by a layer
    // table is listed in it under its name, as a block record is in the block table.
    Acad::ErrorStatus setBlockTableId(AcDbObjectId id);
    Acad::ErrorStatus setNamedObjectsDictionaryId(AcDbObjectId id);
    Acad::ErrorStatus setModelSpaceId(AcDbObjectId id);
    Acad::ErrorStatus setPaperSpaceId(AcDbObjectId id);
    Acad::ErrorStatus setLayerTableId(AcDbObjectId id);

    // ---- Content kept for the DXF writer -------------------------------------------------

    // Whole sections of a drawing file that our host does not model, by section name.
    [[nodiscard]] std::map<std::string, RawTags>& preservedSections() { return sections_; }
    [[nodiscard]] const std::map<std::string, RawTags>& preservedSections() const {
        return sections_;
    }
    // Tags the DXF layer keeps for an object it models only in part (empty at first); nullptr
    // for an id not of this database.
    [[nodiscard]] RawTags* preservedTags(AcDbObjectId id);
    [[nodiscard]] const RawTags* preservedTags(AcDbObjectId id) const;

    // ---- The history of commands (UNDO and REDO) ------------------------------------------
    //
    // Between beginCommand and endCommand the database records what a command changes: the
    // state each object had before it was first opened for write (or changed without opening:
    // an entry replaced by setAt, the building operations), each object it added and handle it
    // bound, and the handle seed. A command that changed anything becomes one step of the
    // history; undo puts the drawing back as it was before the step, object for object and
    // handle for handle (the objects it added leave the database, their handles are free
    // again), and redo makes the step again. A new step drops the steps undone before it, and
    // the history keeps the latest historyLimit steps, dropping the oldest first.
    //
    // A change outside a command is not recorded: it empties the history, which could no
    // longer give back the drawing as it was; so does a command that changes an object of a
    // kind whose state drawing/object_state.h cannot copy, or the drawing's root objects.

    static constexpr std::size_t kDefaultHistoryLimit = 100;

    // The name is what UNDO and REDO say they take back or make again.
    void beginCommand(std::string name);
    // Ends the command's recording: one step when it changed anything, none otherwise.
    void endCommand();
    // Takes back whatever the command changed so far and ends its recording, leaving no step
    // (a command that failed). True when it had changed anything.
    bool abandonCommand();

    // Takes back up to `steps` steps, latest first, as one group that redo makes again whole;
    // the number taken back (0 when there is none, or while an object is open).
    std::size_t undo(std::size_t steps = 1);
    // Makes again the group the last undo took back (one step of it when the history was
    // bounded since); the number made again.
    std::size_t redo();
    [[nodiscard]] std::size_t undoSteps() const { return applied_; }
    [[nodiscard]] std::size_t redoSteps() const { return steps_.size() - applied_; }
    // The name of a step undo can take back (0 the latest), and of one redo can make again (0
    // the next); "" when there is none.
    [[nodiscard]] std::string_view undoName(std::size_t back = 0) const {
        return back < applied_ ? std::string_view(steps_[applied_ - 1 - back].name)
                               : std::string_view();
    }
    [[nodiscard]] std::string_view redoName(std::size_t ahead = 0) const {
        return ahead < redoSteps() ? std::string_view(steps_[applied_ + ahead].name)
                                   : std::string_view();
    }
    void setHistoryLimit(std::size_t steps);
    // A number naming the drawing's content: each change gives a new one, and undo and redo
    // give back the number of the content they return to.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

    // ---- Fault injection (tests of the callers' handling of refusals) --------------------

    // Makes the next operation of the given kind refuse, after `skip` of them have succeeded:
    // it returns `status` (by default: openForRead eAtMaxReaders, openForWrite eWasOpenForRead,
    // appendEntity eOutOfMemory, createExtensionDictionary eCreateFailed, setAt eOutOfMemory)
    // and changes nothing. Only operations that would otherwise succeed are counted. One
    // pending fault per kind; a later call replaces it.
    void failNext(DatabaseFault fault, int skip = 0,
                  std::optional<Acad::ErrorStatus> status = std::nullopt);
    void clearFaults();
    // Whether a fault of that kind is still waiting (its refusal has not happened yet).
    [[nodiscard]] bool faultPending(DatabaseFault fault) const;

  private:
    friend class ::AcDbObject;
    friend class ::AcDbDictionary;
    friend class ::AcDbBlockTableRecord;
    friend class ::AcDbBlockTable;
    friend class ::AcDbLayerTable;

    struct Blank {};
    explicit DrawingDatabase(Blank /*blank*/);

    struct Slot {
        std::unique_ptr<AcDbObject> object;  // null while the handle is only reserved
        AcDbHandle handle;
        std::size_t sequence = 0;  // position in creationOrder_
        bool isEntity = false;
        bool isNew = false;  // appended in the open that is still current
        RawTags preservedTags;
    };
    struct PendingFault {
        int skip = 0;
        Acad::ErrorStatus status = Acad::eOk;
    };

    // One change of a step, in the order made: a handle bound (to a new id), an object placed
    // under a bound handle, both at once (a new object: `added`), or an object changed. For a
    // changed object, `other` holds the state it does not have now (before the step while the
    // step is made, after it once undone); for a placed one, the object itself while the step is
    // undone.
    enum class ChangeKind { bound, placed, added, changed };
    struct Change {
        ChangeKind kind = ChangeKind::changed;
        AcDbObjectId id;
        std::unique_ptr<AcDbObject> other;
    };
    // What the database holds besides its objects that a command can change.
    struct Counters {
        std::uint64_t nextHandle = 0;
        std::uint64_t highestHandle = 0;
        AcDbObjectId layerTable;
    };
    struct Step {
        std::string name;
        std::size_t undoneWith = 0;  // the last step an undo took back: the size of its group
        std::vector<Change> changes;
        Counters before;
        Counters after;
        std::uint64_t revisionBefore = 0;
        std::uint64_t revisionAfter = 0;
    };
    struct Recording {
        Step step;
        std::unordered_map<std::uint64_t, std::size_t> recorded;  // serials already imaged
        bool exact = true;  // false once an object of an unknown kind was changed
    };
    static constexpr std::size_t kFaultKinds = 5;

    static DrawingDatabase* of(const AcDbObject& object) { return object.database_; }

    Slot* slotOf(AcDbObjectId id);
    [[nodiscard]] const Slot* slotOf(AcDbObjectId id) const;
    [[nodiscard]] bool isOfThisDatabase(AcDbObjectId id) const;
    AcDbObject* objectOf(AcDbObjectId id);
    // True when the object is a block table record whose name another record of the block
    // table of ownerId has.
    [[nodiscard]] bool wouldClashInTable(const AcDbObject& object, AcDbObjectId ownerId) const;
    std::optional<Acad::ErrorStatus> takeFault(DatabaseFault fault);
    [[nodiscard]] AcDbHandle allocateHandle() const;
    void noteHandleUsed(AcDbHandle handle);
    AcDbObjectId bindHandle(AcDbHandle handle);
    // Puts a checked, not yet resident object under a bound id.
    AcDbObject& place(std::unique_ptr<AcDbObject> object, AcDbObjectId id, AcDbObjectId ownerId);
    void listInOwner(AcDbObject& object);
    // A record of a named table: block records in the block table, layers in the layer table.
    template <class Table, class Record>
    static void listRecord(AcDbObject* owner, const AcDbObject& object);
    template <class Table, class Record>
    static void unlistRecord(AcDbObject* owner, const AcDbObject& object);
    template <class Table, class Record>
    static bool clashesInTable(const AcDbObject* owner, const AcDbObject& object);
    void unlistFromOwner(AcDbObject& object);
    void updateLastEntityCandidate(const AcDbObject& object);
    void updateLastEntityCandidates(AcDbObjectId recordId);
    void markOpenForWrite(AcDbObject& object);
    // Adds a new object under a fresh handle, open for write.
    AcDbObjectId addNew(std::unique_ptr<AcDbObject> object, AcDbObjectId ownerId);

    // The recording of a command's changes (drawing_history.cpp).
    [[nodiscard]] bool canMoveInHistory() const;
    [[nodiscard]] Counters counters() const;
    void restoreCounters(const Counters& counters);
    void noteChanging(const AcDbObject& object);
    void noteBound(AcDbObjectId id);
    void notePlaced(AcDbObjectId id);
    void changedOutsideCommand();
    // A root object of the drawing changed (its block table, say): no step can take that back.
    void noteRootChange();
    void clearHistory();
    void takeBack(Step& step);
    void makeAgain(Step& step);
    void detach(Change& change);
    void attach(Change& change);
    void exchangeState(Change& change);

    // The operations behind the host classes' members.
    Acad::ErrorStatus closeObject(AcDbObject& object);
    Acad::ErrorStatus upgradeOpen(AcDbObject& object);
    Acad::ErrorStatus eraseObject(AcDbObject& object, bool erasing);
    Acad::ErrorStatus createExtensionDictionary(AcDbObject& object);
    [[nodiscard]] bool isNewObject(const AcDbObject& object) const;
    Acad::ErrorStatus setAt(AcDbDictionary& dictionary, const char* entryName, AcDbObject* newValue,
                            AcDbObjectId& newId);
    Acad::ErrorStatus appendEntity(const AcDbBlockTableRecord& record, AcDbObjectId& entityId,
                                   AcDbEntity* entity);
    Acad::ErrorStatus addLayer(const AcDbLayerTable& table, AcDbObjectId& recordId,
                               AcDbLayerTableRecord* record);

    std::vector<Slot> slots_;  // slot of serial s at s - 1
    std::unordered_map<std::uint64_t, std::uint64_t> serialByHandle_;
    std::vector<AcDbObjectId> creationOrder_;
    // Sequences of the live entities of model and paper space; the last is the last entity.
    std::set<std::size_t> lastEntityCandidates_;
    std::set<AcDbObjectId> open_;
    std::uint64_t nextHandle_ = 1;  // 0 once every handle is used
    std::uint64_t highestHandle_ = 0;
    AcDbObjectId blockTable_;
    AcDbObjectId namedObjects_;
    AcDbObjectId modelSpace_;
    AcDbObjectId paperSpace_;
    AcDbObjectId layerTable_;
    std::map<std::string, RawTags> sections_;
    std::array<std::optional<PendingFault>, kFaultKinds> faults_{};

    std::optional<Recording> recording_;
    std::vector<Step> steps_;  // oldest first; those from applied_ on are undone
    std::size_t applied_ = 0;  // the steps not undone
    std::size_t historyLimit_ = kDefaultHistoryLimit;
    std::uint64_t revision_ = 0;
    std::uint64_t lastRevision_ = 0;
};

}  // namespace fennimar
