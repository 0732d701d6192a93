/*
 * Holds a drawing's objects in memory and lends them out under the host's open and close rules.
 * Each object sits in a slot whose position gives its id, and a handle can be bound to a slot
 * before its object arrives. A drawing is built directly through addObject and the setters, while
 * appendEntity, setAt and addLayer serve the host classes and leave the new object open for write;
 * both ways meet in place, which lists the object with its owner. Opening for write and the direct
 * setters call noteChanging before they touch an object, so that its former state can still be
 * seen.
 */
#include "drawing/drawing_database.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "drawing/block_names.h"

namespace fennimar {
namespace {

// Layer "0" of a drawing made here is white (black on paper).
constexpr Adesk::UInt16 kLayerZeroColour = 7;

// More readers than this at once means a caller that never closes.
constexpr int kMaxReaders = std::numeric_limits<std::uint16_t>::max();

// The enumerator's value is the fault's position in faults_, so the two must keep the same size
// and order.
constexpr std::size_t faultIndex(DatabaseFault fault) {
    return static_cast<std::size_t>(fault);
}

// The refusal failNext arranges when the caller names none. Some equal what the real condition
// returns: openForRead gives eAtMaxReaders, as a full reader count does.
Acad::ErrorStatus usualStatus(DatabaseFault fault) {
    switch (fault) {
        case DatabaseFault::openForRead:
            return Acad::eAtMaxReaders;
        case DatabaseFault::openForWrite:
            return Acad::eWasOpenForRead;
        case DatabaseFault::appendEntity:
            return Acad::eOutOfMemory;
        case DatabaseFault::createExtensionDictionary:
            return Acad::eCreateFailed;
        case DatabaseFault::setAt:
            return Acad::eOutOfMemory;
    }
    // Reached only by a value outside the enumeration.
    return Acad::eOutOfMemory;
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------

DrawingDatabase::DrawingDatabase(Blank /*blank*/) {}

// Makes the fixed objects of an empty drawing. The block table has to be placed before the two
// space records, because a record is listed in its owner at the moment it is placed and an owner
// not yet there would never list it.
DrawingDatabase::DrawingDatabase() {
    const auto add = [this](std::unique_ptr<AcDbObject> object, AcDbObjectId ownerId) {
        AcDbObjectId id;
        addObject(object, AcDbHandle(), ownerId, id);
        return id;
    };
    blockTable_ = add(std::make_unique<AcDbBlockTable>(), AcDbObjectId::kNull);
    modelSpace_ = add(newBlockTableRecord(ACDB_MODEL_SPACE), blockTable_);
    paperSpace_ = add(newBlockTableRecord(ACDB_PAPER_SPACE), blockTable_);
    namedObjects_ = add(std::make_unique<AcDbDictionary>(), AcDbObjectId::kNull);
}

// Starts without the block table, spaces and named objects dictionary the default constructor
// makes; whoever fills the drawing adds them and names them through the set...Id methods.
std::unique_ptr<DrawingDatabase> DrawingDatabase::createBlank() {
    return std::unique_ptr<DrawingDatabase>(new DrawingDatabase(Blank{}));
}

DrawingDatabase::~DrawingDatabase() = default;

std::unique_ptr<AcDbBlockTableRecord> DrawingDatabase::newBlockTableRecord(std::string name) {
    auto record = std::make_unique<AcDbBlockTableRecord>();
    record->name_ = std::move(name);
    return record;
}

std::unique_ptr<AcDbLayerTableRecord> DrawingDatabase::newLayerTableRecord(
    std::string name, Adesk::UInt16 colorIndex) {
    auto record = std::make_unique<AcDbLayerTableRecord>();
    record->name_ = std::move(name);
    record->color_.setColorIndex(colorIndex);
    return record;
}

// ---- Slots and handles -------------------------------------------------------------------

DrawingDatabase::Slot* DrawingDatabase::slotOf(AcDbObjectId id) {
    // Serials start at 1, so serial 5 is slots_[4]. The test must come first, as a null id has no
    // slot to index.
    return isOfThisDatabase(id) ? &slots_[id.serial() - 1] : nullptr;
}

const DrawingDatabase::Slot* DrawingDatabase::slotOf(AcDbObjectId id) const {
    return isOfThisDatabase(id) ? &slots_[id.serial() - 1] : nullptr;
}

// Belonging is judged by range alone: with three slots, serials 1 to 3 pass and 4 does not. A slot
// whose handle is bound but which holds no object passes too, so callers that need the object test
// for null as well.
bool DrawingDatabase::isOfThisDatabase(AcDbObjectId id) const {
    return !id.isNull() && id.serial() <= slots_.size();
}

AcDbObject* DrawingDatabase::objectOf(AcDbObjectId id) {
    Slot* slot = slotOf(id);
    return slot == nullptr ? nullptr : slot->object.get();
}

// Looks at an object without opening it, so no reader is counted and erased objects are returned
// as well. Null means an unknown id or a slot still waiting for its object.
const AcDbObject* DrawingDatabase::peek(AcDbObjectId id) const {
    const Slot* slot = slotOf(id);
    return slot == nullptr ? nullptr : slot->object.get();
}

bool DrawingDatabase::hasObject(AcDbObjectId id) const {
    return peek(id) != nullptr;
}

std::vector<AcDbObjectId> DrawingDatabase::blockTableRecords() const {
    const auto* table = peekAs<AcDbBlockTable>(blockTable_);
    return table == nullptr ? std::vector<AcDbObjectId>() : table->records_;
}

// Also finds handles that are bound but have no object yet; hasObject tells the two apart.
AcDbObjectId DrawingDatabase::findByHandle(AcDbHandle handle) const {
    const auto found = serialByHandle_.find(handle.value());
    return found == serialByHandle_.end() ? AcDbObjectId::kNull : AcDbObjectId(found->second);
}

AcDbHandle DrawingDatabase::handleOf(AcDbObjectId id) const {
    const Slot* slot = slotOf(id);
    return slot == nullptr ? AcDbHandle() : slot->handle;
}

// The seed must lie above every handle in use, or a later allocation would repeat one: with 47 the
// highest, 47 is refused and 48 accepted.
Acad::ErrorStatus DrawingDatabase::setHandleSeed(AcDbHandle seed) {
    if (seed.isNull() || seed.value() <= highestHandle_) {
        return Acad::eInvalidInput;
    }
    if (!recording_) {
        changedOutsideCommand();
    }
    nextHandle_ = seed.value();
    return Acad::eOk;
}

// Only reads the next handle. It moves on when the handle is bound, so two calls without a
// bindHandle between them give the same value.
AcDbHandle DrawingDatabase::allocateHandle() const {
    return AcDbHandle(nextHandle_);
}

void DrawingDatabase::noteHandleUsed(AcDbHandle handle) {
    highestHandle_ = std::max(highestHandle_, handle.value());
    // Moves the seed only when the handle reaches it: with 10 next, handle 7 leaves it at 10 and
    // handle 20 makes it 21. The test for 0 keeps a used-up range used up; without it, any further
    // handle would start the count again.
    if (nextHandle_ != 0 && handle.value() >= nextHandle_) {
        nextHandle_ = handle.value() + 1;  // 0 after the last handle: none is left
    }
}

// Appends the slot first, so that the new size is the serial of the id. The handle must be neither
// null nor bound already, since emplace would keep the older entry while a second slot existed for
// it.
AcDbObjectId DrawingDatabase::bindHandle(AcDbHandle handle) {
    slots_.emplace_back();
    slots_.back().handle = handle;
    const AcDbObjectId id(slots_.size());
    serialByHandle_.emplace(handle.value(), id.serial());
    noteHandleUsed(handle);
    noteBound(id);
    return id;
}

Acad::ErrorStatus DrawingDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                                   const AcDbHandle& handle,
                                                   Adesk::UInt32 /*xRefId*/) {
    id.setNull();
    if (handle.isNull()) {
        return Acad::eInvalidInput;
    }
    const AcDbObjectId found = findByHandle(handle);
    if (!found.isNull()) {
        id = found;
        return Acad::eOk;
    }
    if (!createIfNotFound) {
        return Acad::eUnknownHandle;
    }
    // Binding an unknown handle yields an id that references can use before the object exists.
    // When addObject later brings an object with this handle, it fills the same slot and those ids
    // stay valid.
    id = bindHandle(handle);
    return Acad::eOk;
}

// The status is dropped: a null handle simply gives a null id.
AcDbObjectId DrawingDatabase::findOrReserveHandle(AcDbHandle handle) {
    AcDbObjectId id;
    getAcDbObjectId(id, true, handle);
    return id;
}

// ---- Residence ---------------------------------------------------------------------------

AcDbObject& DrawingDatabase::place(std::unique_ptr<AcDbObject> object, AcDbObjectId id,
                                   AcDbObjectId ownerId) {
    // The slot must exist and be empty, and the object must not be null; the callers check this.
    // Owner, id and handle are set before listInOwner and updateLastEntityCandidate run, because
    // both read them from the object.
    Slot& slot = slots_[id.serial() - 1];
    AcDbObject& placed = *object;
    placed.database_ = this;
    placed.id_ = id;
    placed.owner_ = ownerId;
    placed.handle_ = slot.handle;
    slot.isEntity = dynamic_cast<const AcDbEntity*>(&placed) != nullptr;
    // The place in creation order can differ from the serial: a slot bound early may get its
    // object after later slots have theirs. lastEntity depends on this order.
    slot.sequence = creationOrder_.size();
    creationOrder_.push_back(id);
    slot.object = std::move(object);
    listInOwner(*slot.object);
    updateLastEntityCandidate(*slot.object);
    notePlaced(id);
    return *slot.object;
}

// A record of a named table: block records in the block table, layers in the layer table.
template <class Table, class Record>
void DrawingDatabase::listRecord(AcDbObject* owner, const AcDbObject& object) {
    // Does nothing unless owner and object are both of the types asked for, so callers can try
    // each kind of table in turn without testing first. A null owner fails the cast as well.
    auto* table = dynamic_cast<Table*>(owner);
    const auto* record = dynamic_cast<const Record*>(&object);
    if (table != nullptr && record != nullptr) {
        table->records_.push_back(object.objectId());
        // emplace keeps an earlier record of the same name, which is why clashes are tested before
        // an object is placed or moved.
        table->recordsByName_.emplace(blockNameKey(record->name_), object.objectId());
    }
}

template <class Table, class Record>
void DrawingDatabase::unlistRecord(AcDbObject* owner, const AcDbObject& object) {
    auto* table = dynamic_cast<Table*>(owner);
    const auto* record = dynamic_cast<const Record*>(&object);
    if (table != nullptr && record != nullptr) {
        std::erase(table->records_, object.objectId());
        const auto named = table->recordsByName_.find(blockNameKey(record->name_));
        // The name is dropped only if it leads to this very object, so that unlisting one record
        // cannot hide another listed under the same key.
        if (named != table->recordsByName_.end() && named->second == object.objectId()) {
            table->recordsByName_.erase(named);
        }
    }
}

template <class Table, class Record>
bool DrawingDatabase::clashesInTable(const AcDbObject* owner, const AcDbObject& object) {
    const auto* table = dynamic_cast<const Table*>(owner);
    const auto* record = dynamic_cast<const Record*>(&object);
    if (table == nullptr || record == nullptr) {
        return false;
    }
    // An object's own entry is no clash. Case is ignored, so "Wires" clashes with "WIRES", and an
    // erased record still holds its name because erasing does not unlist it.
    const auto named = table->recordsByName_.find(blockNameKey(record->name_));
    return named != table->recordsByName_.end() && named->second != object.objectId();
}

void DrawingDatabase::listInOwner(AcDbObject& object) {
    // The owner must already have its object. A null owner, or one whose slot is still empty,
    // lists nothing.
    AcDbObject* owner = objectOf(object.owner_);
    if (auto* record = dynamic_cast<AcDbBlockTableRecord*>(owner);
        record != nullptr && dynamic_cast<const AcDbEntity*>(&object) != nullptr) {
        record->entities_.push_back(object.id_);
    }
    listRecord<AcDbBlockTable, AcDbBlockTableRecord>(owner, object);
    listRecord<AcDbLayerTable, AcDbLayerTableRecord>(owner, object);
}

void DrawingDatabase::unlistFromOwner(AcDbObject& object) {
    AcDbObject* owner = objectOf(object.owner_);
    if (auto* record = dynamic_cast<AcDbBlockTableRecord*>(owner); record != nullptr) {
        // Trying the end first saves searching the whole list when entities are taken back in
        // reverse order.
        if (!record->entities_.empty() && record->entities_.back() == object.id_) {
            record->entities_.pop_back();  // the last appended, as UNDO takes entities back
        } else {
            std::erase(record->entities_, object.id_);
        }
    }
    unlistRecord<AcDbBlockTable, AcDbBlockTableRecord>(owner, object);
    unlistRecord<AcDbLayerTable, AcDbLayerTableRecord>(owner, object);
}

bool DrawingDatabase::wouldClashInTable(const AcDbObject& object, AcDbObjectId ownerId) const {
    const AcDbObject* owner = peek(ownerId);
    return clashesInTable<AcDbBlockTable, AcDbBlockTableRecord>(owner, object) ||
           clashesInTable<AcDbLayerTable, AcDbLayerTableRecord>(owner, object);
}

// Brings the object's place in lastEntityCandidates_ in line with its present state, so it must
// run after every change of owner or erased flag. Repeated calls do no harm, as inserting a
// present number or erasing an absent one changes nothing.
void DrawingDatabase::updateLastEntityCandidate(const AcDbObject& object) {
    const Slot* slot = slotOf(object.id_);
    if (slot == nullptr) {
        return;
    }
    // The null test matters in a drawing without spaces: there modelSpace_ is null, and an object
    // without an owner would otherwise seem to lie in it.
    const bool inLayout =
        !object.owner_.isNull() && (object.owner_ == modelSpace_ || object.owner_ == paperSpace_);
    if (slot->isEntity && !object.erased_ && inLayout) {
        lastEntityCandidates_.insert(slot->sequence);
    } else {
        lastEntityCandidates_.erase(slot->sequence);
    }
}

// For a record that becomes a space or stops being one: its entities have not changed, but whether
// they count for lastEntity has.
void DrawingDatabase::updateLastEntityCandidates(AcDbObjectId recordId) {
    const auto* record = peekAs<AcDbBlockTableRecord>(recordId);
    if (record == nullptr) {
        return;
    }
    for (const AcDbObjectId entityId : record->entities_) {
        if (const AcDbObject* entity = peek(entityId); entity != nullptr) {
            updateLastEntityCandidate(*entity);
        }
    }
}

void DrawingDatabase::markOpenForWrite(AcDbObject& object) {
    object.writer_ = true;
    open_.insert(object.id_);
}

// The callers must have checked that nextHandle_ is not 0. The object is left open for write, so
// whoever asked for it has to close it, and isNew stays set until that close.
AcDbObjectId DrawingDatabase::addNew(std::unique_ptr<AcDbObject> object, AcDbObjectId ownerId) {
    const AcDbObjectId id = bindHandle(allocateHandle());
    AcDbObject& placed = place(std::move(object), id, ownerId);
    markOpenForWrite(placed);
    slots_[id.serial() - 1].isNew = true;
    return id;
}

// ---- Building a drawing ------------------------------------------------------------------

Acad::ErrorStatus DrawingDatabase::addObject(std::unique_ptr<AcDbObject>& object, AcDbHandle handle,
                                             AcDbObjectId ownerId, AcDbObjectId& id) {
    // The object is taken by reference and moved only once every check has passed, so after a
    // refusal the caller still owns it.
    id.setNull();
    if (object == nullptr) {
        return Acad::eNullObjectPointer;
    }
    if (object->database_ != nullptr) {
        return Acad::eAlreadyInDb;
    }
    if (!ownerId.isNull() && !isOfThisDatabase(ownerId)) {
        return Acad::eInvalidOwnerObject;
    }
    AcDbObjectId target;
    if (handle.isNull()) {
        if (nextHandle_ == 0) {
            return Acad::eOutOfMemory;
        }
    } else {
        // A handle bound earlier without an object is welcome, and its slot is used. One that
        // already has its object is refused, even if that object is erased.
        target = findByHandle(handle);
        if (hasObject(target)) {
            return Acad::eDuplicateKey;
        }
    }
    // Tested before a handle is bound, so a refused record uses up no handle.
    if (wouldClashInTable(*object, ownerId)) {
        return Acad::eDuplicateKey;
    }
    if (target.isNull()) {
        target = bindHandle(handle.isNull() ? allocateHandle() : handle);
    }
    place(std::move(object), target, ownerId);
    id = target;
    return Acad::eOk;
}

Acad::ErrorStatus DrawingDatabase::setOwner(AcDbObjectId id, AcDbObjectId ownerId) {
    AcDbObject* object = objectOf(id);
    if (object == nullptr) {
        return Acad::eNullObjectPointer;
    }
    if (!ownerId.isNull() && !isOfThisDatabase(ownerId)) {
        return Acad::eInvalidOwnerObject;
    }
    // Returning here keeps an unchanged object from being noted as changed and from moving to the
    // end of its owner's list.
    if (ownerId == object->owner_) {
        return Acad::eOk;
    }
    if (wouldClashInTable(*object, ownerId)) {
        return Acad::eDuplicateKey;
    }
    // The order is needed: the change is noted while the old owner still stands, unlisting reads
    // that owner from the object, and listing reads the new one.
    noteChanging(*object);
    unlistFromOwner(*object);
    object->owner_ = ownerId;
    listInOwner(*object);
    updateLastEntityCandidate(*object);
    return Acad::eOk;
}

// Stores the link only; the dictionary's own owner is not touched.
Acad::ErrorStatus DrawingDatabase::setExtensionDictionary(AcDbObjectId id,
                                                          AcDbObjectId dictionaryId) {
    AcDbObject* object = objectOf(id);
    if (object == nullptr) {
        return Acad::eNullObjectPointer;
    }
    if (!dictionaryId.isNull() && !isOfThisDatabase(dictionaryId)) {
        return Acad::eInvalidInput;
    }
    noteChanging(*object);
    object->extensionDictionary_ = dictionaryId;
    return Acad::eOk;
}

Acad::ErrorStatus DrawingDatabase::addDictionaryEntry(AcDbObjectId dictionaryId,
                                                      std::string_view name, AcDbObjectId entryId) {
    auto* dictionary = dynamic_cast<AcDbDictionary*>(objectOf(dictionaryId));
    if (dictionary == nullptr) {
        return Acad::eWrongObjectType;
    }
    // The entry's object may still be missing, as long as its id has a slot. Names are matched
    // exactly, letter case included, unlike those of table records.
    if (name.empty() || !isOfThisDatabase(entryId)) {
        return Acad::eInvalidInput;
    }
    std::string key(name);
    if (dictionary->positions_.contains(key)) {
        return Acad::eDuplicateKey;
    }
    noteChanging(*dictionary);
    dictionary->entries_.push_back({key, entryId});
    // The position is the index of the entry just appended: the third entry gets 2. It holds only
    // while entries_ keeps its order.
    dictionary->positions_.emplace(std::move(key), dictionary->entries_.size() - 1);
    return Acad::eOk;
}

// Only the flag changes. The object keeps its slot, handle and listings, so the same call with
// false brings it back.
Acad::ErrorStatus DrawingDatabase::setErased(AcDbObjectId id, bool erased) {
    AcDbObject* object = objectOf(id);
    if (object == nullptr) {
        return Acad::eNullObjectPointer;
    }
    noteChanging(*object);
    object->erased_ = erased;
    updateLastEntityCandidate(*object);
    return Acad::eOk;
}

// A null id is accepted and leaves the drawing without a block table; any other must belong to an
// object of that type.
Acad::ErrorStatus DrawingDatabase::setBlockTableId(AcDbObjectId id) {
    if (!id.isNull() && peekAs<AcDbBlockTable>(id) == nullptr) {
        return Acad::eWrongObjectType;
    }
    noteRootChange();
    blockTable_ = id;
    return Acad::eOk;
}

Acad::ErrorStatus DrawingDatabase::setNamedObjectsDictionaryId(AcDbObjectId id) {
    if (!id.isNull() && peekAs<AcDbDictionary>(id) == nullptr) {
        return Acad::eWrongObjectType;
    }
    noteRootChange();
    namedObjects_ = id;
    return Acad::eOk;
}

Acad::ErrorStatus DrawingDatabase::setModelSpaceId(AcDbObjectId id) {
    if (!id.isNull() && peekAs<AcDbBlockTableRecord>(id) == nullptr) {
        return Acad::eWrongObjectType;
    }
    noteRootChange();
    // The new id is in place before the entities are looked at again, because their test compares
    // owners with the current spaces. Entities of the former record then drop out and those of the
    // new one come in.
    const AcDbObjectId former = std::exchange(modelSpace_, id);
    updateLastEntityCandidates(former);
    updateLastEntityCandidates(id);
    return Acad::eOk;
}

Acad::ErrorStatus DrawingDatabase::setLayerTableId(AcDbObjectId id) {
    if (!id.isNull() && peekAs<AcDbLayerTable>(id) == nullptr) {
        return Acad::eWrongObjectType;
    }
    if (!recording_) {
        changedOutsideCommand();
    }
    layerTable_ = id;
    return Acad::eOk;
}

Acad::ErrorStatus DrawingDatabase::setPaperSpaceId(AcDbObjectId id) {
    if (!id.isNull() && peekAs<AcDbBlockTableRecord>(id) == nullptr) {
        return Acad::eWrongObjectType;
    }
    noteRootChange();
    const AcDbObjectId former = std::exchange(paperSpace_, id);
    updateLastEntityCandidates(former);
    updateLastEntityCandidates(id);
    return Acad::eOk;
}

// The tags belong to the slot, so they can be kept for a handle whose object is not there yet.
RawTags* DrawingDatabase::preservedTags(AcDbObjectId id) {
    Slot* slot = slotOf(id);
    return slot == nullptr ? nullptr : &slot->preservedTags;
}

const RawTags* DrawingDatabase::preservedTags(AcDbObjectId id) const {
    const Slot* slot = slotOf(id);
    return slot == nullptr ? nullptr : &slot->preservedTags;
}

// ---- Opening and closing -----------------------------------------------------------------

Acad::ErrorStatus DrawingDatabase::open(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                        bool openErased) {
    // The pointer is null on every refusal. An object may have several readers or one writer,
    // never both, and an erased object opens only on request.
    object = nullptr;
    if (id.isNull()) {
        return Acad::eNullObjectId;
    }
    if (!isOfThisDatabase(id) || (mode != AcDb::kForRead && mode != AcDb::kForWrite)) {
        return Acad::eInvalidInput;
    }
    AcDbObject* target = objectOf(id);
    if (target == nullptr) {
        return Acad::eNullObjectPointer;
    }
    if (target->erased_ && !openErased) {
        return Acad::eWasErased;
    }
    if (target->writer_) {
        return Acad::eWasOpenForWrite;
    }
    if (mode == AcDb::kForWrite) {
        if (target->readers_ > 0) {
            return Acad::eWasOpenForRead;
        }
        // The arranged fault is asked for after the real conditions, so an open that would have
        // failed anyway does not use it up.
        if (const auto refusal = takeFault(DatabaseFault::openForWrite)) {
            return *refusal;
        }
        // Noted before the object is handed out, while it still has the state from before the
        // caller's changes.
        noteChanging(*target);
        target->writer_ = true;
    } else {
        if (target->readers_ >= kMaxReaders) {
            return Acad::eAtMaxReaders;
        }
        if (const auto refusal = takeFault(DatabaseFault::openForRead)) {
            return *refusal;
        }
        ++target->readers_;
    }
    open_.insert(id);
    object = target;
    return Acad::eOk;
}

std::vector<AcDbObjectId> DrawingDatabase::openObjects() const {
    return {open_.begin(), open_.end()};
}

Acad::ErrorStatus DrawingDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
    return openAs(table, blockTable_, mode);
}

// Ends one opening. With two readers the first close leaves the object in open_ and the second
// takes it out; closing a writer also ends its time as a new object.
Acad::ErrorStatus DrawingDatabase::closeObject(AcDbObject& object) {
    if (object.writer_) {
        object.writer_ = false;
        if (Slot* slot = slotOf(object.id_); slot != nullptr) {
            slot->isNew = false;
        }
    } else if (object.readers_ > 0) {
        --object.readers_;
    } else {
        return Acad::eNotOpenForRead;
    }
    // A writer passes this test at once, since nobody can hold the object for read while it is
    // open for write.
    if (object.readers_ == 0) {
        open_.erase(object.id_);
    }
    return Acad::eOk;
}

Acad::ErrorStatus DrawingDatabase::upgradeOpen(AcDbObject& object) {
    if (object.writer_) {
        return Acad::eOk;
    }
    if (object.readers_ == 0) {
        return Acad::eNotOpenForRead;
    }
    // Only a sole reader can become the writer; with two, the other would see the object change
    // under it.
    if (object.readers_ > 1) {
        return Acad::eWasOpenForRead;
    }
    if (const auto refusal = takeFault(DatabaseFault::openForWrite)) {
        return *refusal;
    }
    noteChanging(object);
    // The reader turns into the writer instead of being added to it, so one close is enough
    // afterwards. The id is already in open_.
    object.readers_ = 0;
    object.writer_ = true;
    return Acad::eOk;
}

bool DrawingDatabase::isNewObject(const AcDbObject& object) const {
    const Slot* slot = slotOf(object.id_);
    return slot != nullptr && slot->isNew;
}

// ---- Changes through the host classes ----------------------------------------------------

Acad::ErrorStatus DrawingDatabase::eraseObject(AcDbObject& object, bool erasing) {
    // Erasing twice is refused, whereas restoring an object that is not erased passes without
    // effect.
    if (erasing && object.erased_) {
        return Acad::eWasErased;
    }
    object.erased_ = erasing;
    updateLastEntityCandidate(object);
    return Acad::eOk;
}

Acad::ErrorStatus DrawingDatabase::createExtensionDictionary(AcDbObject& object) {
    if (!object.extensionDictionary_.isNull()) {
        return Acad::eAlreadyHasExtensionDictionary;
    }
    // Checked here because the status of addObject below is not read; with no handle left, the
    // link would be set to a null id.
    if (nextHandle_ == 0) {
        return Acad::eOutOfMemory;
    }
    if (const auto refusal = takeFault(DatabaseFault::createExtensionDictionary)) {
        return *refusal;
    }
    AcDbObjectId id;
    std::unique_ptr<AcDbObject> dictionary = std::make_unique<AcDbDictionary>();
    // The object becomes the owner of its dictionary. Unlike what addNew makes, the dictionary is
    // not left open.
    addObject(dictionary, AcDbHandle(), object.id_, id);
    object.extensionDictionary_ = id;
    return Acad::eOk;
}

Acad::ErrorStatus DrawingDatabase::setAt(AcDbDictionary& dictionary, const char* entryName,
                                         AcDbObject* newValue, AcDbObjectId& newId) {
    // Takes over newValue only on success; until addNew below, each refusal leaves it with the
    // caller. A name already present has its object replaced, and the new one is left open for
    // write.
    newId.setNull();
    if (!dictionary.writer_) {
        return Acad::eNotOpenForWrite;
    }
    if (entryName == nullptr || *entryName == '\0') {
        return Acad::eInvalidInput;
    }
    if (newValue == nullptr) {
        return Acad::eNullObjectPointer;
    }
    if (newValue->database_ != nullptr) {
        return Acad::eAlreadyInDb;
    }
    std::string name(entryName);
    const auto existing = dictionary.positions_.find(name);
    AcDbObject* replaced = nullptr;
    if (existing != dictionary.positions_.end()) {
        // Stays null when the entry's id has no object yet; then there is nothing to erase and the
        // entry just gets its new id.
        replaced = objectOf(dictionary.entries_[existing->second].id);
    }
    // The replaced object is erased, which cannot happen under someone who has it open.
    if (replaced != nullptr && replaced->writer_) {
        return Acad::eWasOpenForWrite;
    }
    if (replaced != nullptr && replaced->readers_ > 0) {
        return Acad::eWasOpenForRead;
    }
    if (nextHandle_ == 0) {
        return Acad::eOutOfMemory;
    }
    if (const auto refusal = takeFault(DatabaseFault::setAt)) {
        return *refusal;
    }
    const AcDbObjectId id = addNew(std::unique_ptr<AcDbObject>(newValue), dictionary.id_);
    if (existing != dictionary.positions_.end()) {
        // The entry keeps its name and position and only its id changes. The former object is
        // erased rather than removed, so its id and handle still lead to it.
        dictionary.entries_[existing->second].id = id;
        if (replaced != nullptr && !replaced->erased_) {
            noteChanging(*replaced);
            replaced->erased_ = true;
            updateLastEntityCandidate(*replaced);
        }
    } else {
        dictionary.entries_.push_back({name, id});
        dictionary.positions_.emplace(std::move(name), dictionary.entries_.size() - 1);
    }
    newId = id;
    return Acad::eOk;
}

// The record itself is not written here: place finds it again through its id and appends the
// entity to its list. The entity is owned by the database from addNew on, and stays with the
// caller if refused.
Acad::ErrorStatus DrawingDatabase::appendEntity(const AcDbBlockTableRecord& record,
                                                AcDbObjectId& entityId, AcDbEntity* entity) {
    entityId.setNull();
    if (!record.writer_) {
        return Acad::eNotOpenForWrite;
    }
    if (entity == nullptr) {
        return Acad::eNullObjectPointer;
    }
    if (entity->database_ != nullptr) {
        return Acad::eAlreadyInDb;
    }
    if (nextHandle_ == 0) {
        return Acad::eOutOfMemory;
    }
    if (const auto refusal = takeFault(DatabaseFault::appendEntity)) {
        return *refusal;
    }
    entityId = addNew(std::unique_ptr<AcDbObject>(entity), record.id_);
    return Acad::eOk;
}

Acad::ErrorStatus DrawingDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
    table = nullptr;
    // The layer table is made at the first request, even one for reading, and takes two handles:
    // one for itself and one for layer "0". From then on, layerTable_ leads to it.
    if (layerTable_.isNull()) {
        AcDbObjectId tableId;
        std::unique_ptr<AcDbObject> made = std::make_unique<AcDbLayerTable>();
        if (const Acad::ErrorStatus status =
                addObject(made, AcDbHandle(), AcDbObjectId::kNull, tableId);
            status != Acad::eOk) {
            return status;
        }
        std::unique_ptr<AcDbObject> record = newLayerTableRecord("0", kLayerZeroColour);
        AcDbObjectId recordId;
        addObject(record, AcDbHandle(), tableId, recordId);
        layerTable_ = tableId;
    }
    return openAs(table, layerTable_, mode);
}

Acad::ErrorStatus DrawingDatabase::addLayer(const AcDbLayerTable& table, AcDbObjectId& recordId,
                                            AcDbLayerTableRecord* record) {
    recordId.setNull();
    if (!table.writer_) {
        return Acad::eNotOpenForWrite;
    }
    if (record == nullptr) {
        return Acad::eNullObjectPointer;
    }
    if (record->database_ != nullptr) {
        return Acad::eAlreadyInDb;
    }
    if (record->name_.empty()) {
        return Acad::eInvalidInput;
    }
    // The key ignores letter case, so "wires" is refused beside "WIRES". The new record gets into
    // this index when addNew places it.
    if (table.recordsByName_.contains(blockNameKey(record->name_))) {
        return Acad::eDuplicateRecordName;
    }
    if (nextHandle_ == 0) {
        return Acad::eOutOfMemory;
    }
    recordId = addNew(std::unique_ptr<AcDbObject>(record), table.id_);
    return Acad::eOk;
}

// ---- Entity names ------------------------------------------------------------------------

bool DrawingDatabase::entityName(AcDbObjectId id, ads_name name) const {
    // Cleared first, so a refusal leaves a null name. Otherwise name[0] is the id's serial and
    // name[1] stays 0, which idFromEntityName relies on when it reads the name back.
    name[0] = 0;
    name[1] = 0;
    const Slot* slot = slotOf(id);
    if (slot == nullptr || slot->object == nullptr || !slot->isEntity || slot->object->erased_) {
        return false;
    }
    name[0] = static_cast<std::int64_t>(id.serial());
    return true;
}

AcDbObjectId DrawingDatabase::idFromEntityName(const ads_name name) const {
    if (name == nullptr || name[0] <= 0 || name[1] != 0) {
        return AcDbObjectId::kNull;
    }
    const AcDbObjectId id(static_cast<std::uint64_t>(name[0]));
    const Slot* slot = slotOf(id);
    // Looked up afresh each time, so a name taken earlier stops working when its entity is erased
    // and works again once it is restored.
    if (slot == nullptr || slot->object == nullptr || !slot->isEntity || slot->object->erased_) {
        return AcDbObjectId::kNull;
    }
    return id;
}

AcDbObjectId DrawingDatabase::lastEntity() const {
    // The largest sequence is the newest entity. With candidates 4 and 7 the answer is
    // creationOrder_[7]; once that one is erased, it is creationOrder_[4] again.
    return lastEntityCandidates_.empty() ? AcDbObjectId::kNull
                                         : creationOrder_[*lastEntityCandidates_.rbegin()];
}

// ---- Faults ------------------------------------------------------------------------------

void DrawingDatabase::failNext(DatabaseFault fault, int skip,
                               std::optional<Acad::ErrorStatus> status) {
    // A fault has to refuse, so a requested eOk is replaced by the usual status.
    const Acad::ErrorStatus refusal =
        status.has_value() && *status != Acad::eOk ? *status : usualStatus(fault);
    // Each kind holds one pending fault, and a new one replaces it. A skip of 2 lets two calls
    // through and refuses the third; a negative skip counts as 0.
    faults_.at(faultIndex(fault)) = PendingFault{std::max(skip, 0), refusal};
}

void DrawingDatabase::clearFaults() {
    for (auto& fault : faults_) {
        fault.reset();
    }
}

bool DrawingDatabase::faultPending(DatabaseFault fault) const {
    return faults_.at(faultIndex(fault)).has_value();
}

// Called by the operations just before they act. It counts down the skips, then gives the refusal
// once and clears it, so the following call goes through.
std::optional<Acad::ErrorStatus> DrawingDatabase::takeFault(DatabaseFault fault) {
    auto& pending = faults_.at(faultIndex(fault));
    if (!pending.has_value()) {
        return std::nullopt;
    }
    if (pending->skip > 0) {
        --pending->skip;
        return std::nullopt;
    }
    const Acad::ErrorStatus status = pending->status;
    pending.reset();
    return status;
}

}  // namespace fennimar
