/*
 * Reaches an xrecord in three hops: the owner object, its extension dictionary and the named
 * entry. Reading goes through findRecordEntry and ends in a copied chain; writing opens the first
 * two for write and stores a new xrecord. The smart pointers close each object when their scope
 * ends, early returns included. Reads give an empty result and note the status of a failed open or
 * copy, whereas the write returns its status to the caller.
 */
#include "records/record_entry.h"

#include <string>

#include "host/dbobjptr.h"

namespace fennimar {

namespace {

// The object's extension dictionary id; the null id when there is none or the object cannot
// be opened.
AcDbObjectId extensionDictionaryOf(AcDbObjectId owner, ReadRefusals* refusals) {
    const AcDbObjectPointer<AcDbObject> object(owner, AcDb::kForRead);
    if (!object) {
        noteRefusal(refusals, object.openStatus());
        return AcDbObjectId::kNull;
    }
    return object->extensionDictionary();
}

}  // namespace

std::optional<AcDbObjectId> findRecordEntry(AcDbObjectId owner, std::string_view entryName,
                                            ReadRefusals* refusals) {
    const AcDbObjectId dictionaryId = extensionDictionaryOf(owner, refusals);
    if (dictionaryId.isNull()) {
        return std::nullopt;
    }
    const AcDbDictionaryPointer dictionary(dictionaryId, AcDb::kForRead);
    if (!dictionary) {
        noteRefusal(refusals, dictionary.openStatus());
        return std::nullopt;
    }
    AcDbObjectId entryId;
    // The name is copied into a string first because a string_view need not end in a null
    // character, which the pointer passed to getAt needs.
    if (dictionary->getAt(std::string(entryName).c_str(), entryId) != Acad::eOk ||
        entryId.isNull()) {
        return std::nullopt;
    }
    return entryId;
}

bool hasRecordEntry(AcDbObjectId owner, std::string_view entryName, ReadRefusals* refusals) {
    return findRecordEntry(owner, entryName, refusals).has_value();
}

ResbufChain copyRecordChain(AcDbObjectId owner, std::string_view entryName,
                            ReadRefusals* refusals) {
    const std::optional<AcDbObjectId> entryId = findRecordEntry(owner, entryName, refusals);
    if (!entryId) {
        return nullptr;
    }
    const AcDbXrecordPointer xrecord(*entryId, AcDb::kForRead);
    if (!xrecord) {
        noteRefusal(refusals, xrecord.openStatus());
        return nullptr;
    }
    resbuf* chain = nullptr;
    // The list that rbChain allocates belongs to the caller, so whatever a failed copy left behind
    // is released here; on success ResbufChain takes it over.
    if (const Acad::ErrorStatus copied = xrecord->rbChain(&chain); copied != Acad::eOk) {
        noteRefusal(refusals, copied);
        acutRelRb(chain);
        return nullptr;
    }
    return ResbufChain(chain);
}

Acad::ErrorStatus writeRecordChain(AcDbObjectId owner, std::string_view entryName,
                                   const resbuf& chain) {
    // The id is declared outside the block so that it outlives it: the end of the block closes the
    // owner, which is then not held open for write while the dictionary and the xrecord are worked
    // on.
    AcDbObjectId dictionaryId;
    {
        AcDbObjectPointer<AcDbObject> object(owner, AcDb::kForWrite);
        if (!object) {
            return object.openStatus();
        }
        if (object->extensionDictionary().isNull()) {
            const Acad::ErrorStatus created = object->createExtensionDictionary();
            if (created != Acad::eOk) {
                return created;
            }
        }
        dictionaryId = object->extensionDictionary();
    }
    const AcDbDictionaryPointer dictionary(dictionaryId, AcDb::kForWrite);
    if (!dictionary) {
        return dictionary.openStatus();
    }
    AcDbXrecordPointer xrecord;
    xrecord.create();
    // The xrecord is filled before it enters the dictionary, so a chain the host rejects leaves an
    // entry already stored under that name untouched. An extension dictionary created above stays.
    if (const Acad::ErrorStatus filled = xrecord->setFromRbChain(chain); filled != Acad::eOk) {
        return filled;
    }
    AcDbObjectId entryId;
    // On success the dictionary owns the xrecord; the pointer then only closes it. On refusal
    // the xrecord is still ours and closing it deletes it.
    return dictionary->setAt(std::string(entryName).c_str(), xrecord.object(), entryId);
}

}  // namespace fennimar
