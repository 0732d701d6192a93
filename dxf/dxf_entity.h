#pragma once
// What every entity our drawing models has beside its own subclass: the AcDbEntity subclass
// (layer, colour, paper space), read and written alike for each entity kind.

#include <cstddef>
#include <string>

#include "drawing/drawing_database.h"
#include "dxf/dxf_object.h"

namespace fennimar::dxf {

struct EntityValues {
    std::string layer = "0";
    int color = 256;  // by layer
    bool operator==(const EntityValues&) const = default;
};

// Reads the tags of the AcDbEntity subclass, once each.
class EntityTagReader {
  public:
    explicit EntityTagReader(EntityValues& values) : values_(values) {}

    // What a tag reader gives (see RecordReader) for the tag at k.
    int take(RecordReader& reader, std::size_t k);
    // A value the model cannot hold was read (an empty layer, a colour out of range, a NUL
    // in the layer's name): the entity is not modelled.
    [[nodiscard]] bool beyondModel() const { return beyond_; }
    [[nodiscard]] bool sawLayer() const { return sawLayer_; }

  private:
    EntityValues& values_;
    bool sawLayer_ = false;
    bool sawColor_ = false;
    bool sawSpace_ = false;
    bool beyond_ = false;
};

// Writes the AcDbEntity subclass with the kept tags of it.
void writeEntitySubclass(DxfTagWriter& writer, SubclassMerger& merger, bool paperSpace,
                         const EntityValues& entity);

[[nodiscard]] EntityValues entityValuesOf(const AcDbEntity& entity);
void setEntityValues(AcDbEntity& entity, const EntityValues& values);

}  // namespace fennimar::dxf
