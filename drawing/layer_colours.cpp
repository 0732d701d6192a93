#include "drawing/layer_colours.h"

#include <cmath>
#include <typeinfo>

#include "drawing/drawing_database.h"
#include "drawing/raw_tag_values.h"

namespace fennimar {
namespace {

// Adds the layers of a run of tags holding whole records ("0 LAYER" ... up to the next 0 tag).
void addLayerRecords(const RawTags& tags, std::map<std::string, int, std::less<>>& colours) {
    std::string name;  // empty until the record names its layer
    double colour = 0.0;
    bool hasColour = false;
    bool inLayer = false;
    const auto finish = [&] {
        if (inLayer && !name.empty() && hasColour) {
            // A negative colour marks a layer that is off.
            colours.emplace(name, static_cast<int>(std::fabs(colour)));
        }
        name.clear();
        hasColour = false;
    };
    for (const RawTag& tag : tags) {
        if (tag.code == 0) {
            finish();
            inLayer = upperCase(tag.value) == "LAYER";
        } else if (inLayer && tag.code == 2 && name.empty()) {
            name = upperCase(tag.value);
        } else if (inLayer && tag.code == 62 && !hasColour) {
            // Colour indexes are 16-bit integers.
            if (const std::optional<double> value = realOf(tag.value);
                value && std::fabs(*value) <= 32767.0) {
                colour = *value;
                hasColour = true;
            }
        }
    }
    finish();
}

}  // namespace

LayerColours::LayerColours(const DrawingDatabase& drawing) {
    for (const AcDbObjectId id : drawing.objectsInCreationOrder()) {
        // The type's identity, cheaper than a cast on a drawing of 100,000 records.
        const AcDbObject* found = drawing.peek(id);
        if (found == nullptr || typeid(*found) != typeid(ForeignObject)) {
            continue;
        }
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-static-cast-downcast): the type is checked
        const auto& object = static_cast<const ForeignObject&>(*found);
        if (object.isErased() || upperCase(object.typeName()) != "LAYER") {
            continue;
        }
        RawTags record{{0, "LAYER"}};
        record.insert(record.end(), object.tags().begin(), object.tags().end());
        addLayerRecords(record, colours_);
    }
    for (const auto& [section, tags] : drawing.preservedSections()) {
        addLayerRecords(tags, colours_);
    }
    if (const auto* table = drawing.peekAs<AcDbLayerTable>(drawing.layerTableId())) {
        for (const AcDbObjectId id : table->recordIds()) {
            const auto* layer = drawing.peekAs<AcDbLayerTableRecord>(id);
            if (layer != nullptr && !layer->isErased()) {
                std::string name;
                layer->getName(name);
                colours_.emplace(upperCase(name), layer->color().colorIndex());
            }
        }
    }
}

std::optional<int> LayerColours::of(std::string_view layer) const {
    const auto found = colours_.find(upperCase(layer));
    return found == colours_.end() ? std::nullopt : std::optional<int>(found->second);
}

}  // namespace fennimar
