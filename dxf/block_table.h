#pragma once
// The block table: its head ("0 TABLE", "2 BLOCK_RECORD") and its BLOCK_RECORD entries, read
// from their tags into our drawing's AcDbBlockTable and AcDbBlockTableRecord, and written from
// them.

#include <cstdint>
#include <span>
#include <string>

#include "dxf/dxf_object.h"

namespace fennimar::dxf {

inline constexpr std::string_view kBlockTableName = "BLOCK_RECORD";

struct BlockTableValues {
    std::int64_t count = 0;
    bool operator==(const BlockTableValues&) const = default;
};

struct BlockRecordValues {
    std::string name;
    bool operator==(const BlockRecordValues&) const = default;
};

// The head of the block table. The head of any other table the drawing models (the layer
// table) reads the same and is written with its own name.
ParseOutcome parseBlockTable(std::span<const DxfTag> tags, ParseContext& context,
                             ParsedRecord<BlockTableValues>& parsed);
void writeBlockTable(DxfTagWriter& writer, const WriteHead& head, const BlockTableValues& values);
void writeSymbolTable(DxfTagWriter& writer, std::string_view name, const WriteHead& head,
                      const BlockTableValues& values);

ParseOutcome parseBlockRecord(std::span<const DxfTag> tags, ParseContext& context,
                              ParsedRecord<BlockRecordValues>& parsed);
// layout: the handle of the layout the record belongs to (0: none).
void writeBlockRecord(DxfTagWriter& writer, const WriteHead& head, const BlockRecordValues& values,
                      std::uint64_t layout = 0);

}  // namespace fennimar::dxf
