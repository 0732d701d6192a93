#pragma once
// Status codes and small shared enumerations of the host.

#include <cstdint>

namespace Adesk {
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Boolean = bool;
}  // namespace Adesk

namespace Acad {
// Results of the database's operations. eOk is 0; every other value names a refusal.
enum ErrorStatus : int {
    eOk = 0,
    eNotImplementedYet,
    eInvalidInput,
    eNullObjectId,
    eNullObjectPointer,
    eUnknownHandle,
    eKeyNotFound,
    eDuplicateKey,
    eWasOpenForRead,
    eWasOpenForWrite,
    eNotOpenForWrite,
    eNotOpenForRead,
    eWasErased,
    eWrongObjectType,
    eAlreadyInDb,
    eNotInDatabase,
    eAlreadyHasExtensionDictionary,
    eOutOfMemory,
    eCreateFailed,
    eNoDatabase,
    eInvalidOwnerObject,
    eAtMaxReaders,
    eDuplicateRecordName,
};
}  // namespace Acad

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };

enum TextHorzMode {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextAlign = 3,
    kTextMid = 4,
    kTextFit = 5,
};

enum TextVertMode {
    kTextBase = 0,
    kTextBottom = 1,
    kTextVertMid = 2,
    kTextTop = 3,
};

// Colour index meaning "the colour of the entity's layer".
inline constexpr Adesk::UInt16 kColorByLayer = 256;
inline constexpr Adesk::UInt16 kColorByBlock = 0;
}  // namespace AcDb

#define ACDB_MODEL_SPACE "*Model_Space"
#define ACDB_PAPER_SPACE "*Paper_Space"
