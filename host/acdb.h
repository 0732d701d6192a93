#pragma once
// The drawing database as the module sees it: objects opened by id and closed again, entities
// of the block table records, extension dictionaries, dictionaries and xrecords.
//
// Opening: an object is opened for read (any number of readers) or for write (one writer, no
// readers) with acdbOpenAcDbObject and must be closed with close() before the operation that
// opened it returns. A new object belongs to its creator until the database takes it
// (appendAcDbEntity, setAt); close() on an object that is not in a database deletes it.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/acadstrc.h"
#include "host/acdb_ids.h"
#include "host/acge.h"
#include "host/adsdef.h"

namespace fennimar {
class DrawingDatabase;
class ObjectState;
}

class AcRxObject {
public:
    AcRxObject() = default;
    virtual ~AcRxObject() = default;
    AcRxObject(const AcRxObject&) = delete;
    AcRxObject& operator=(const AcRxObject&) = delete;
    AcRxObject(AcRxObject&&) = delete;
    AcRxObject& operator=(AcRxObject&&) = delete;
};

class AcDbDatabase;

class AcDbObject : public AcRxObject {
public:
    ~AcDbObject() override;

    [[nodiscard]] AcDbObjectId objectId() const;
    [[nodiscard]] AcDbObjectId ownerId() const;
    [[nodiscard]] AcDbDatabase* database() const;
    void getAcDbHandle(AcDbHandle& handle) const;

    Acad::ErrorStatus close();
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();
    [[nodiscard]] bool isReadEnabled() const;
    [[nodiscard]] bool isWriteEnabled() const;
    [[nodiscard]] bool isNewObject() const;
    [[nodiscard]] bool isErased() const;
    Acad::ErrorStatus erase(bool erasing = true);

    // The null id when the object has no extension dictionary.
    [[nodiscard]] AcDbObjectId extensionDictionary() const;
    // Needs the object open for write; refused when it already has one.
    Acad::ErrorStatus createExtensionDictionary();

protected:
    AcDbObject() = default;

private:
    friend class fennimar::DrawingDatabase;
    friend class fennimar::ObjectState;

    fennimar::DrawingDatabase* database_ = nullptr;
    AcDbObjectId id_;
    AcDbObjectId owner_;
    AcDbObjectId extensionDictionary_;
    AcDbHandle handle_;
    int readers_ = 0;
    bool writer_ = false;
    bool erased_ = false;
};

class AcDbExtents {
public:
    AcDbExtents() = default;
    AcDbExtents(const AcGePoint3d& minimum, const AcGePoint3d& maximum)
        : min_(minimum), max_(maximum) {}
    [[nodiscard]] AcGePoint3d minPoint() const { return min_; }
    [[nodiscard]] AcGePoint3d maxPoint() const { return max_; }
    void set(const AcGePoint3d& minimum, const AcGePoint3d& maximum) {
        min_ = minimum;
        max_ = maximum;
    }

private:
    AcGePoint3d min_;
    AcGePoint3d max_;
};

class AcDbEntity : public AcDbObject {
public:
    // The id of the block table record that owns the entity.
    [[nodiscard]] AcDbObjectId blockId() const;
    [[nodiscard]] Adesk::UInt16 colorIndex() const;
    // Index 256 is "by layer", 0 "by block". Needs the entity open for write.
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 color, bool doSubents = true);
    [[nodiscard]] const char* layer() const;
    Acad::ErrorStatus setLayer(const char* layerName);
    virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;

protected:
    AcDbEntity() = default;

private:
    friend class fennimar::ObjectState;
    Adesk::UInt16 colorIndex_ = AcDb::kColorByLayer;
    std::string layer_ = "0";
};

// An open lightweight polyline of vertices with bulge and widths.
class AcDbPolyline : public AcDbEntity {
public:
    explicit AcDbPolyline(unsigned int numVerts = 0);

    // Inserts a vertex before index (index == numVerts() appends). Widths of -1.0 mean "the
    // polyline's default width".
    Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point,
                                  double bulge = 0.0, double startWidth = -1.0,
                                  double endWidth = -1.0);
    [[nodiscard]] unsigned int numVerts() const;
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;
    Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth,
                                  double& endWidth) const;
    [[nodiscard]] bool isClosed() const;
    void setClosed(bool closed);
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

    struct Vertex {
        AcGePoint2d point;
        double bulge = 0.0;
        double startWidth = -1.0;
        double endWidth = -1.0;
    };
    [[nodiscard]] const std::vector<Vertex>& vertices() const;

private:
    friend class fennimar::ObjectState;
    std::vector<Vertex> vertices_;
    bool closed_ = false;
};

// A single-line text.
class AcDbText : public AcDbEntity {
public:
    AcDbText();
    AcDbText(const AcGePoint3d& position, const char* text,
             AcDbObjectId style = AcDbObjectId::kNull, double height = 0.0,
             double rotation = 0.0);

    [[nodiscard]] AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    [[nodiscard]] AcGePoint3d alignmentPoint() const;
    Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& alignment);
    [[nodiscard]] const char* textStringConst() const;
    Acad::ErrorStatus setTextString(const char* text);
    [[nodiscard]] AcDbObjectId textStyle() const;
    [[nodiscard]] double height() const;
    Acad::ErrorStatus setHeight(double height);
    [[nodiscard]] double rotation() const;
    Acad::ErrorStatus setRotation(double rotation);
    [[nodiscard]] AcDb::TextHorzMode horizontalMode() const;
    Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
    [[nodiscard]] AcDb::TextVertMode verticalMode() const;
    Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);
    // The extents of the text as the host lays it out (see the character-width model of our
    // drawing database).
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    friend class fennimar::ObjectState;
    AcGePoint3d position_;
    AcGePoint3d alignment_;
    std::string text_;
    AcDbObjectId style_;
    double height_ = 0.0;
    double rotation_ = 0.0;
    AcDb::TextHorzMode horizontalMode_ = AcDb::kTextLeft;
    AcDb::TextVertMode verticalMode_ = AcDb::kTextBase;
};

// A dictionary of named objects that it owns. Entries keep the order in which they were first
// set; names compare exactly.
class AcDbDictionary : public AcDbObject {
public:
    AcDbDictionary();
    ~AcDbDictionary() override;

    Acad::ErrorStatus getAt(const char* entryName, AcDbObjectId& id) const;
    Acad::ErrorStatus getAt(const char* entryName, AcDbObject*& entry, AcDb::OpenMode mode) const;
    // Adds newValue under entryName; an entry of the same name is replaced and its object
    // erased. Needs the dictionary open for write and in a database; the dictionary takes
    // newValue, which is then open for write.
    Acad::ErrorStatus setAt(const char* entryName, AcDbObject* newValue, AcDbObjectId& newId);
    [[nodiscard]] bool has(const char* entryName) const;
    [[nodiscard]] std::size_t numEntries() const;
    Acad::ErrorStatus remove(const char* entryName);

    struct Entry {
        std::string name;
        AcDbObjectId id;
    };
    [[nodiscard]] const std::vector<Entry>& entries() const;

private:
    friend class fennimar::DrawingDatabase;
    friend class fennimar::ObjectState;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> positions_;  // entry name -> index in entries_
};

// An object that holds a chain of typed values.
class AcDbXrecord : public AcDbObject {
public:
    AcDbXrecord();
    ~AcDbXrecord() override;

    // Gives a copy of the stored chain (nullptr when empty), which the caller frees.
    Acad::ErrorStatus rbChain(resbuf** chain, AcDbDatabase* auxDb = nullptr) const;
    // Stores a copy of the chain; needs the xrecord open for write (or not yet in a database).
    Acad::ErrorStatus setFromRbChain(const resbuf& chain, AcDbDatabase* auxDb = nullptr);

private:
    friend class fennimar::DrawingDatabase;
    friend class fennimar::ObjectState;
    ResbufChain chain_;
};

class AcDbBlockTableRecord;

class AcDbBlockTableRecord : public AcDbObject {
public:
    AcDbBlockTableRecord();
    ~AcDbBlockTableRecord() override;

    Acad::ErrorStatus getName(std::string& name) const;
    // Adds the entity to the database and to this record; the entity is then open for write
    // and owned by the database. Needs the record open for write.
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& entityId, AcDbEntity* entity);
    [[nodiscard]] const std::vector<AcDbObjectId>& entityIds() const;

private:
    friend class fennimar::DrawingDatabase;
    friend class fennimar::ObjectState;
    std::string name_;
    std::vector<AcDbObjectId> entities_;
};

class AcDbBlockTable : public AcDbObject {
public:
    AcDbBlockTable();
    ~AcDbBlockTable() override;

    Acad::ErrorStatus getAt(const char* recordName, AcDbBlockTableRecord*& record,
                            AcDb::OpenMode mode, bool openErased = false) const;
    Acad::ErrorStatus getAt(const char* recordName, AcDbObjectId& recordId,
                            bool getErased = false) const;
    [[nodiscard]] bool has(const char* recordName) const;

private:
    friend class fennimar::DrawingDatabase;
    friend class fennimar::ObjectState;
    std::vector<AcDbObjectId> records_;
    std::unordered_map<std::string, AcDbObjectId> recordsByName_;  // by ASCII-lower-case name
};

// A colour as the host's tables hold it: a colour index, 1 to 255 (7 by default).
class AcCmColor {
public:
    // Refuses (eInvalidInput, colour unchanged) an index outside 1 to 255.
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 color);
    [[nodiscard]] Adesk::UInt16 colorIndex() const { return index_; }

private:
    Adesk::UInt16 index_ = 7;
};

// One layer of the drawing: its name and colour (entities "by layer" take it).
class AcDbLayerTableRecord : public AcDbObject {
public:
    AcDbLayerTableRecord();
    ~AcDbLayerTableRecord() override;

    Acad::ErrorStatus getName(std::string& name) const;
    // A name of 1 to 255 characters, none of <>/\":;?*|,=` nor a control character. Refused
    // (eInvalidInput) otherwise, and once the record is in a table (names of a table do not
    // change here). Needs the record open for write (or not yet in a database).
    Acad::ErrorStatus setName(const char* name);
    [[nodiscard]] AcCmColor color() const;
    Acad::ErrorStatus setColor(const AcCmColor& color);

private:
    friend class fennimar::DrawingDatabase;
    friend class fennimar::ObjectState;
    std::string name_;
    AcCmColor color_;
};

// The drawing's layers by name; names compare without regard to ASCII letter case.
class AcDbLayerTable : public AcDbObject {
public:
    AcDbLayerTable();
    ~AcDbLayerTable() override;

    Acad::ErrorStatus getAt(const char* name, AcDbObjectId& recordId, bool getErased = false) const;
    Acad::ErrorStatus getAt(const char* name, AcDbLayerTableRecord*& record, AcDb::OpenMode mode,
                            bool openErased = false) const;
    [[nodiscard]] bool has(const char* name) const;
    // Adds a named record to the table and the database; the record is then open for write and
    // owned by the database. Needs the table open for write. eDuplicateRecordName when the table
    // has a record of that name, eInvalidInput for a record without a name.
    Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbLayerTableRecord* record);
    [[nodiscard]] const std::vector<AcDbObjectId>& recordIds() const { return records_; }

private:
    friend class fennimar::DrawingDatabase;
    friend class fennimar::ObjectState;
    std::vector<AcDbObjectId> records_;
    std::unordered_map<std::string, AcDbObjectId> recordsByName_;  // by ASCII-lower-case name
};

// The working drawing. Our host's drawing database derives from it.
class AcDbDatabase {
public:
    AcDbDatabase() = default;
    virtual ~AcDbDatabase() = default;
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;
    AcDbDatabase(AcDbDatabase&&) = delete;
    AcDbDatabase& operator=(AcDbDatabase&&) = delete;

    virtual Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) = 0;
    // The layer table; every drawing has one, with at least the layer "0".
    virtual Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) = 0;
    // Finds the object of a handle. With createIfNotFound, an unknown handle is given a new id
    // with no object behind it (opening it fails); without, it gives eUnknownHandle and the
    // null id.
    virtual Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                              const AcDbHandle& handle,
                                              Adesk::UInt32 xRefId = 0) = 0;
    [[nodiscard]] virtual AcDbObjectId blockTableId() const = 0;
    [[nodiscard]] virtual AcDbObjectId namedObjectsDictionaryId() const = 0;
};

class AcDbHostApplicationServices {
public:
    [[nodiscard]] AcDbDatabase* workingDatabase() const;
};
AcDbHostApplicationServices* acdbHostApplicationServices();

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);

template <class T>
Acad::ErrorStatus acdbOpenObject(T*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false) {
    object = nullptr;
    AcDbObject* opened = nullptr;
    const Acad::ErrorStatus status = acdbOpenAcDbObject(opened, id, mode, openErased);
    if (status != Acad::eOk) {
        return status;
    }
    if (opened == nullptr) {
        return Acad::eNullObjectPointer;
    }
    object = dynamic_cast<T*>(opened);
    if (object == nullptr) {
        opened->close();
        return Acad::eWrongObjectType;
    }
    return Acad::eOk;
}

// Entity names: selection and acdbEntLast give them; they convert to ids and handles.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id);
int acdbEntLast(ads_name result);                       // RTNORM, or RTERROR when none
int acdbHandEnt(const char* handle, ads_name result);  // RTNORM, or RTERROR
int acdbEntUpd(const ads_name entity);                 // redisplays the entity
// The entity's data as a chain of group codes, which the caller frees with acutRelRb; nullptr for
// a name of no entity. The chain begins with the entity's name (-1), its type (0), handle (5),
// layer (8) and colour index (62, left out when by layer), then holds the entity's own data as
// the drawing file gives it: coordinates as points (10 for a start or a vertex, 11 for an end,
// ...), reals, integers and texts. References to other objects, application groups and extended
// data are left out.
resbuf* acdbEntGet(const ads_name entity);
