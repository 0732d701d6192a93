#pragma once
// Drawing content that our host keeps without modelling it: the tags of objects and entities of
// kinds it does not know, kept verbatim so that a drawing read from a file is written back with
// them unchanged.

#include <string>
#include <vector>

#include "host/acdb.h"

namespace fennimar {

class ObjectState;

// One (group code, value) pair as a drawing file has it; the value is the file's text.
struct RawTag {
    int code = 0;
    std::string value;

    bool operator==(const RawTag&) const = default;
};

using RawTags = std::vector<RawTag>;

// An object of a kind our host does not model ("LAYER", "MLINESTYLE", ...): its type name and
// its tags, kept as they were read.
class ForeignObject : public AcDbObject {
  public:
    ForeignObject(std::string typeName, RawTags tags);

    [[nodiscard]] const std::string& typeName() const { return typeName_; }
    [[nodiscard]] const RawTags& tags() const { return tags_; }
    // Needs the object open for write (or not yet in a database).
    Acad::ErrorStatus setTags(RawTags tags);

  private:
    friend class ObjectState;
    std::string typeName_;
    RawTags tags_;
};

// An entity of a kind our host does not model ("LINE", "CIRCLE", ...). Its owner, layer and
// colour index are the entity's own (AcDbEntity); every other tag is kept verbatim. It has no
// geometric extents of its own (getGeomExtents answers eNotImplementedYet).
class ForeignEntity : public AcDbEntity {
  public:
    ForeignEntity(std::string typeName, RawTags tags);

    [[nodiscard]] const std::string& typeName() const { return typeName_; }
    [[nodiscard]] const RawTags& tags() const { return tags_; }
    // Needs the entity open for write (or not yet in a database).
    Acad::ErrorStatus setTags(RawTags tags);

  private:
    friend class ObjectState;
    std::string typeName_;
    RawTags tags_;
};

}  // namespace fennimar
