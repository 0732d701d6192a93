/*
 * Open state lives in each object as one writer flag and a count of readers, and database_ decides
 * which rules apply. With no database, read and write are both allowed; otherwise the flags are
 * consulted, and steps that touch shared records, such as closing, upgrading and erasing, are
 * handed to the database.
 */
#include "drawing/drawing_database.h"
#include "host/acdb.h"

// An object not in a database belongs to its creator, who may change it freely; close() deletes
// it. An object in a database is changed only while open for write.

AcDbObject::~AcDbObject() = default;

AcDbObjectId AcDbObject::objectId() const {
    return id_;
}

AcDbObjectId AcDbObject::ownerId() const {
    return owner_;
}

AcDbDatabase* AcDbObject::database() const {
    return database_;
}

void AcDbObject::getAcDbHandle(AcDbHandle& handle) const {
    handle = handle_;
}

Acad::ErrorStatus AcDbObject::close() {
    if (database_ == nullptr) {
        // The object is gone after this, so a caller must not use its pointer once close has
        // returned.
        delete this;
        return Acad::eOk;
    }
    return database_->closeObject(*this);
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
    if (database_ == nullptr) {
        return Acad::eOk;
    }
    return database_->upgradeOpen(*this);
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
    if (database_ == nullptr) {
        return Acad::eOk;
    }
    if (!writer_) {
        return Acad::eNotOpenForWrite;
    }
    // The writer becomes exactly one reader. The object was already in the database's set of open
    // objects and stays there, so the set needs no change.
    writer_ = false;
    readers_ = 1;
    return Acad::eOk;
}

bool AcDbObject::isReadEnabled() const {
    return database_ == nullptr || writer_ || readers_ > 0;
}

bool AcDbObject::isWriteEnabled() const {
    return database_ == nullptr || writer_;
}

bool AcDbObject::isNewObject() const {
    return database_ == nullptr || database_->isNewObject(*this);
}

bool AcDbObject::isErased() const {
    return erased_;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
    // Erasing only sets a flag in a database; an object outside one is disposed of with close
    // instead.
    if (database_ == nullptr) {
        return Acad::eNotInDatabase;
    }
    if (!writer_) {
        return Acad::eNotOpenForWrite;
    }
    return database_->eraseObject(*this, erasing);
}

AcDbObjectId AcDbObject::extensionDictionary() const {
    return extensionDictionary_;
}

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
    if (database_ == nullptr) {
        return Acad::eNotInDatabase;
    }
    if (!writer_) {
        return Acad::eNotOpenForWrite;
    }
    return database_->createExtensionDictionary(*this);
}
