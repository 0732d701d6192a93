#pragma once
// The subclass markers (100 tags) that records carry from release 13 on, for the records of
// release 12 files, which carry none: each tag is placed in the subclass that holds it, as a
// CAD program does when it saves an old drawing in a newer release.

#include <span>
#include <string_view>
#include <vector>

#include "dxf/dxf_tag.h"

namespace fennimar::dxf {

// Whether a record's tags hold a subclass marker already.
[[nodiscard]] bool hasSubclassMarkers(std::span<const DxfTag> tags);

// Appends the tags of an entity of this type (its tags after its 0 tag, handle and owner),
// with the AcDbEntity marker before the tags every entity has and the markers of its own kind
// before the others. An entity of a kind whose subclasses are not known here gets the
// AcDbEntity marker only, its own tags after it as they stand. Extended data stays last.
void appendEntityTags(std::string_view type, std::span<const DxfTag> tags,
                      std::vector<DxfTag>& out);

// The same for an entry of a symbol table (LAYER, LTYPE, ...): AcDbSymbolTableRecord, then the
// marker of the table's records before its tags.
void appendTableEntryTags(std::string_view type, std::span<const DxfTag> tags,
                          std::vector<DxfTag>& out);

}  // namespace fennimar::dxf
