#pragma once
// AcDbObjectPointer: an open object that closes itself. It opens an object by id, or creates a
// new one, or takes one the caller has open; at the end of its scope it closes the object (an
// object not yet in a database is deleted by close()).

#include <utility>

#include "host/acdb.h"

template <class T>
class AcDbObjectPointer {
public:
    AcDbObjectPointer() = default;
    AcDbObjectPointer(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
        open(id, mode, openErased);
    }
    ~AcDbObjectPointer() { close(); }

    AcDbObjectPointer(const AcDbObjectPointer&) = delete;
    AcDbObjectPointer& operator=(const AcDbObjectPointer&) = delete;
    AcDbObjectPointer(AcDbObjectPointer&& other) noexcept
        : object_(std::exchange(other.object_, nullptr)),
          status_(std::exchange(other.status_, Acad::eNullObjectPointer)) {}
    AcDbObjectPointer& operator=(AcDbObjectPointer&& other) noexcept {
        if (this != &other) {
            close();
            object_ = std::exchange(other.object_, nullptr);
            status_ = std::exchange(other.status_, Acad::eNullObjectPointer);
        }
        return *this;
    }

    Acad::ErrorStatus open(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
        close();
        status_ = acdbOpenObject(object_, id, mode, openErased);
        return status_;
    }
    // Makes a new object, not yet in a database.
    Acad::ErrorStatus create() {
        close();
        object_ = new T();
        status_ = Acad::eOk;
        return status_;
    }
    // Takes an object that the caller has open (or has just made); the pointer closes it.
    Acad::ErrorStatus acquire(T*& object) {
        close();
        object_ = std::exchange(object, nullptr);
        status_ = object_ == nullptr ? Acad::eNullObjectPointer : Acad::eOk;
        return status_;
    }
    // Gives the open object back to the caller, who must close it.
    Acad::ErrorStatus release(T*& object) {
        object = std::exchange(object_, nullptr);
        status_ = Acad::eNullObjectPointer;
        return Acad::eOk;
    }
    Acad::ErrorStatus close() {
        if (object_ == nullptr) {
            return Acad::eOk;
        }
        const Acad::ErrorStatus status = std::exchange(object_, nullptr)->close();
        status_ = Acad::eNullObjectPointer;
        return status;
    }

    [[nodiscard]] Acad::ErrorStatus openStatus() const { return status_; }
    [[nodiscard]] T* object() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
    Acad::ErrorStatus status_ = Acad::eNullObjectPointer;
};

using AcDbEntityPointer = AcDbObjectPointer<AcDbEntity>;
using AcDbDictionaryPointer = AcDbObjectPointer<AcDbDictionary>;
using AcDbXrecordPointer = AcDbObjectPointer<AcDbXrecord>;
using AcDbBlockTablePointer = AcDbObjectPointer<AcDbBlockTable>;
using AcDbBlockTableRecordPointer = AcDbObjectPointer<AcDbBlockTableRecord>;
