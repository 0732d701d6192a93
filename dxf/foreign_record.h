#pragma once
// Records of the kinds our drawing does not model (LINE, LAYER, MLINESTYLE, ...), and modelled
// records beyond what the model holds: kept whole as ForeignEntity and ForeignObject, with only
// their handle, owner and extension dictionary read, and an entity's layer and colour, which our
// drawing holds for every entity. Written back as they were read, with the layer and colour the
// drawing holds now.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drawing/foreign_content.h"
#include "dxf/dxf_record.h"
#include "dxf/dxf_tag_writer.h"
#include "dxf/dxf_text.h"

namespace fennimar::dxf {

// What is read of a record kept whole.
struct ForeignHead {
    std::uint64_t handle = 0;
    std::size_t handleLine = 0;
    std::uint64_t owner = 0;
    std::size_t ownerLine = 0;
    std::uint64_t extensionDictionary = 0;
    std::size_t extensionDictionaryLine = 0;
    RecordLayout layout;
};

// Reads the head of a record kept whole; a record without a valid handle, or with an owner or
// extension dictionary that is not a handle, is refused.
std::optional<DxfError> readForeignHead(std::span<const DxfTag> tags, ForeignHead& head);

[[nodiscard]] std::unique_ptr<ForeignObject> newForeignObject(std::span<const DxfTag> tags);
// With the layer and colour its tags give.
[[nodiscard]] std::unique_ptr<ForeignEntity> newForeignEntity(std::span<const DxfTag> tags,
                                                              TextEncoding encoding);

void writeForeignObject(DxfTagWriter& writer, const ForeignObject& object);
// As it was read, with the layer and colour our drawing holds for it.
void writeForeignEntity(DxfTagWriter& writer, const ForeignEntity& entity);

}  // namespace fennimar::dxf
