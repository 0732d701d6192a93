#pragma once
// The xrecords in an object's extension dictionary. Every call opens what it needs and closes
// it again before it returns; nothing is kept between calls. The readers note in `refusals`, when
// given, an open the host refused (see records/read_refusals.h).

#include <optional>
#include <string_view>

#include "host/acadstrc.h"
#include "host/acdb_ids.h"
#include "host/adsdef.h"
#include "records/read_refusals.h"

namespace fennimar {

// The id of the named entry of the object's extension dictionary; nothing when the object
// cannot be opened, has no extension dictionary or no entry of that name.
[[nodiscard]] std::optional<AcDbObjectId> findRecordEntry(AcDbObjectId owner,
                                                          std::string_view entryName,
                                                          ReadRefusals* refusals = nullptr);
[[nodiscard]] bool hasRecordEntry(AcDbObjectId owner, std::string_view entryName,
                                  ReadRefusals* refusals = nullptr);

// A copy of the chain of the named xrecord, which the caller owns; empty when the entry is
// absent, is not an xrecord or holds no nodes.
[[nodiscard]] ResbufChain copyRecordChain(AcDbObjectId owner, std::string_view entryName,
                                          ReadRefusals* refusals = nullptr);

// Stores a new xrecord holding a copy of the chain under the entry name, creating the extension
// dictionary when the object has none; an entry of the same name is replaced. eOk, or the status
// of the host operation that refused.
Acad::ErrorStatus writeRecordChain(AcDbObjectId owner, std::string_view entryName,
                                   const resbuf& chain);

}  // namespace fennimar
