/*
 * Layer records carry a checked name and a colour, and the layer table finds them by folded name
 * in recordsByName_. A record is named while it stands alone, then handed to the table's add,
 * where the owning DrawingDatabase lists it under that name. Lookups read the map here and leave
 * opening to the database.
 */
#include <algorithm>
#include <cstring>
#include <string_view>

#include "drawing/block_names.h"
#include "drawing/drawing_database.h"
#include "host/acdb.h"

namespace {

constexpr std::size_t kLongestName = 255;
constexpr std::string_view kForbidden = "<>/\\\":;?*|,=`";

// Accepts 1 to 255 bytes without the forbidden characters or control characters. The cast to
// unsigned char matters for bytes from 128 up, as in UTF-8 text: where char is signed they would
// be negative, compare below the space and be refused.
bool isLayerName(const char* name) {
    if (name == nullptr) {
        return false;
    }
    const std::string_view text(name);
    return !text.empty() && text.size() <= kLongestName &&
           text.find_first_of(kForbidden) == std::string_view::npos &&
           std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < ' '; });
}

}  // namespace

Acad::ErrorStatus AcCmColor::setColorIndex(Adesk::UInt16 color) {
    // An index of 0 or 256 is refused and the former colour stays.
    if (color < 1 || color > 255) {
        return Acad::eInvalidInput;
    }
    index_ = color;
    return Acad::eOk;
}

AcDbLayerTableRecord::AcDbLayerTableRecord() = default;

AcDbLayerTableRecord::~AcDbLayerTableRecord() = default;

Acad::ErrorStatus AcDbLayerTableRecord::getName(std::string& name) const {
    name = name_;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setName(const char* name) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    // A record with an owner cannot be renamed: the table lists it under the folded name it had
    // when placed, and a later change would leave that key pointing to a record of another name.
    if (!isLayerName(name) || !ownerId().isNull()) {
        return Acad::eInvalidInput;
    }
    name_ = name;
    return Acad::eOk;
}

AcCmColor AcDbLayerTableRecord::color() const {
    return color_;
}

Acad::ErrorStatus AcDbLayerTableRecord::setColor(const AcCmColor& color) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    color_ = color;
    return Acad::eOk;
}

AcDbLayerTable::AcDbLayerTable() = default;

AcDbLayerTable::~AcDbLayerTable() = default;

Acad::ErrorStatus AcDbLayerTable::getAt(const char* name, AcDbObjectId& recordId,
                                        bool getErased) const {
    recordId.setNull();
    if (name == nullptr) {
        return Acad::eInvalidInput;
    }
    // Layer names compare as block names do.
    const auto found = recordsByName_.find(fennimar::blockNameKey(name));
    if (found == recordsByName_.end()) {
        return Acad::eKeyNotFound;
    }
    const fennimar::DrawingDatabase* database = fennimar::DrawingDatabase::of(*this);
    // peek reads the erased flag without opening the record. An erased layer keeps its key in the
    // map, so without this test it would still be found.
    const AcDbObject* object = database == nullptr ? nullptr : database->peek(found->second);
    if (!getErased && object != nullptr && object->isErased()) {
        return Acad::eKeyNotFound;
    }
    recordId = found->second;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTable::getAt(const char* name, AcDbLayerTableRecord*& record,
                                        AcDb::OpenMode mode, bool openErased) const {
    return fennimar::DrawingDatabase::openRecordOf(*this, name, record, mode, openErased);
}

bool AcDbLayerTable::has(const char* name) const {
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}

// On eOk the database owns the record and leaves it open for write; on a refusal recordId is null
// and the record remains the caller's.
Acad::ErrorStatus AcDbLayerTable::add(AcDbObjectId& recordId, AcDbLayerTableRecord* record) {
    recordId.setNull();
    fennimar::DrawingDatabase* database = fennimar::DrawingDatabase::of(*this);
    if (database == nullptr) {
        return Acad::eNotInDatabase;
    }
    return database->addLayer(*this, recordId, record);
}
