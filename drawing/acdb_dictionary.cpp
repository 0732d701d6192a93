/*
 * A dictionary maps names to object ids with two members that must agree: entries_ holds the pairs
 * in order and positions_ holds each name's index into it. Lookups and removal work on these two
 * directly, while opening an entry or storing a new object goes through the owning
 * DrawingDatabase.
 */
#include <string>

#include "drawing/drawing_database.h"
#include "host/acdb.h"

// Entries keep the order of their first setAt; positions_ finds an entry's place by its name.

AcDbDictionary::AcDbDictionary() = default;

AcDbDictionary::~AcDbDictionary() = default;

Acad::ErrorStatus AcDbDictionary::getAt(const char* entryName, AcDbObjectId& id) const {
    id.setNull();
    if (entryName == nullptr) {
        return Acad::eInvalidInput;
    }
    const auto found = positions_.find(entryName);
    if (found == positions_.end()) {
        return Acad::eKeyNotFound;
    }
    id = entries_[found->second].id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const char* entryName, AcDbObject*& entry,
                                        AcDb::OpenMode mode) const {
    entry = nullptr;
    AcDbObjectId id;
    // The lookup by name does not ask whether the object is erased or already open; the database's
    // open judges that.
    const Acad::ErrorStatus found = getAt(entryName, id);
    if (found != Acad::eOk) {
        return found;
    }
    fennimar::DrawingDatabase* database = fennimar::DrawingDatabase::of(*this);
    if (database == nullptr) {
        return Acad::eNotInDatabase;
    }
    return database->open(entry, id, mode);
}

Acad::ErrorStatus AcDbDictionary::setAt(const char* entryName, AcDbObject* newValue,
                                        AcDbObjectId& newId) {
    newId.setNull();
    fennimar::DrawingDatabase* database = fennimar::DrawingDatabase::of(*this);
    if (database == nullptr) {
        return Acad::eNotInDatabase;
    }
    // The database checks the name and the value, because storing also places the object.
    // Ownership of newValue passes only on eOk, and the object is then open for write.
    return database->setAt(*this, entryName, newValue, newId);
}

bool AcDbDictionary::has(const char* entryName) const {
    return entryName != nullptr && positions_.find(entryName) != positions_.end();
}

std::size_t AcDbDictionary::numEntries() const {
    return entries_.size();
}

// The entry goes; its object stays in the database, as it was.
Acad::ErrorStatus AcDbDictionary::remove(const char* entryName) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    if (entryName == nullptr) {
        return Acad::eInvalidInput;
    }
    const auto found = positions_.find(entryName);
    if (found == positions_.end()) {
        return Acad::eKeyNotFound;
    }
    // The index is copied first because erasing from positions_ invalidates the iterator.
    const std::size_t position = found->second;
    positions_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    // Entries behind the gap have moved forward by one and their indices must follow. With A, B, C
    // at 0, 1, 2, removing A puts B at 0 and C at 1.
    for (std::size_t later = position; later < entries_.size(); ++later) {
        positions_[entries_[later].name] = later;
    }
    return Acad::eOk;
}

const std::vector<AcDbDictionary::Entry>& AcDbDictionary::entries() const {
    return entries_;
}
