#pragma once
// The layer table's entries ("0 LAYER"), read from their tags into our drawing's
// AcDbLayerTableRecord and written from them. A layer's name and colour are modelled; every
// other tag of a layer read from a file (its flags, linetype, lineweight, plot style, ...) is
// kept and written back as it stood. A layer made here is written as a plain layer: on, thawed,
// unlocked, continuous, of the default lineweight. The table's head reads and writes as the block
// table's (block_table.h).

#include <cstdint>
#include <span>
#include <string>

#include "dxf/dxf_object.h"

namespace fennimar::dxf {

inline constexpr std::string_view kLayerTableName = "LAYER";

struct LayerRecordValues {
    std::string name;
    // The colour index as the drawing holds it: 1 to 255. A file's negative index (a layer that
    // is off) gives its size; one outside the range gives 7.
    int colorIndex = 7;
    bool operator==(const LayerRecordValues&) const = default;
};

// A layer without a name is not modelled (kept whole).
ParseOutcome parseLayerRecord(std::span<const DxfTag> tags, ParseContext& context,
                              ParsedRecord<LayerRecordValues>& parsed);
// plotStyle: the handle of the plot style a new layer names (0: none).
void writeLayerRecord(DxfTagWriter& writer, const WriteHead& head, const LayerRecordValues& values,
                      std::uint64_t plotStyle = 0);

}  // namespace fennimar::dxf
