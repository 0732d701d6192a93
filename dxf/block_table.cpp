/*
 * Reads and writes the head of a symbol table and the block records in it. The parsers let a
 * RecordReader take the head first and then the subclasses, picking out the modelled tags and
 * leaving the others as kept. A record whose shape differs from what the writers produce is marked
 * as needing a template. The writers put out the modelled tags in a fixed order and let a
 * SubclassMerger add the unmodelled ones under their subclass.
 */
#include "dxf/block_table.h"

#include <array>

namespace fennimar::dxf {

namespace {

using namespace std::string_view_literals;

constexpr int kCountCode = 70;
constexpr int kLayoutCode = 340;

}  // namespace

ParseOutcome parseBlockTable(std::span<const DxfTag> tags, ParseContext& context,
                             ParsedRecord<BlockTableValues>& parsed) {
    RecordReader reader(tags, context, parsed);
    // The table's name stands in the head, before any subclass, so its code is passed on for
    // headExtras to report.
    static constexpr std::array<int, 1> kNameCode = {codes::kName};
    if (!reader.readHead(OwnerReactor::no, kNameCode)) {
        return reader.stopped();
    }
    bool sawCount = false;
    const bool read = reader.readSubclasses([&](std::string_view subclass, std::size_t k) {
        const DxfTag& tag = tags[k];
        if (subclass != "AcDbSymbolTable"sv || tag.code != kCountCode) {
            return RecordReader::kKept;
        }
        return readOnce(sawCount, [&] { return reader.takeInteger(tag, parsed.values.count); });
    });
    if (!read) {
        return reader.stopped();
    }
    // The name must come first: "0 TABLE", "2 BLOCK_RECORD".
    const auto& names = reader.headExtras();
    // The name has to be the tag at index 1, right after "0 TABLE". A missing count matters too,
    // because the writer puts one out regardless.
    if (names.size() != 1 || names.front() != 1 || !reader.subclassesAre({"AcDbSymbolTable"}) ||
        !sawCount) {
        reader.markTemplate();
    }
    return ParseOutcome::modelled;
}

void writeBlockTable(DxfTagWriter& writer, const WriteHead& head, const BlockTableValues& values) {
    writeSymbolTable(writer, kBlockTableName, head, values);
}

void writeSymbolTable(DxfTagWriter& writer, std::string_view name, const WriteHead& head,
                      const BlockTableValues& values) {
    SubclassMerger merger(head.unmodelled);
    writeTableHead(writer, name, head);
    writer.raw(codes::kSubclass, "AcDbSymbolTable");
    writer.integer(kCountCode, values.count);
    // Comes after the count, so the unmodelled tags follow the modelled one within the subclass.
    merger.write(writer, "AcDbSymbolTable");
    merger.finish(writer);
}

ParseOutcome parseBlockRecord(std::span<const DxfTag> tags, ParseContext& context,
                              ParsedRecord<BlockRecordValues>& parsed) {
    RecordReader reader(tags, context, parsed);
    if (!reader.readHead(OwnerReactor::no)) {
        return reader.stopped();
    }
    bool sawName = false;
    const bool read = reader.readSubclasses([&](std::string_view subclass, std::size_t k) {
        const DxfTag& tag = tags[k];
        if (subclass != "AcDbBlockTableRecord"sv || tag.code != codes::kName) {
            return RecordReader::kKept;
        }
        return readOnce(sawName, [&] {
            parsed.values.name = reader.readText(tag);
            // The number of tags used up.
            return 1;
        });
    });
    if (!read) {
        return reader.stopped();
    }
    // The name is what a block without a usable owner handle is matched by, so a record without
    // one is refused rather than kept.
    if (!sawName || parsed.values.name.empty()) {
        reader.refuse(tags.front(), "the block record has no name");
        return ParseOutcome::refused;
    }
    // A NUL would cut the name short wherever it is read as a C string.
    if (parsed.values.name.find('\0') != std::string::npos) {
        reader.refuse(tags.front(), "the block record's name holds a NUL character");
        return ParseOutcome::refused;
    }
    if (!reader.subclassesAre({"AcDbSymbolTableRecord", "AcDbBlockTableRecord"})) {
        reader.markTemplate();
    }
    return ParseOutcome::modelled;
}

void writeBlockRecord(DxfTagWriter& writer, const WriteHead& head, const BlockRecordValues& values,
                      std::uint64_t layout) {
    SubclassMerger merger(head.unmodelled);
    writeHead(writer, "BLOCK_RECORD", head, OwnerReactor::no);
    writer.raw(codes::kSubclass, "AcDbSymbolTableRecord");
    merger.write(writer, "AcDbSymbolTableRecord");
    writer.raw(codes::kSubclass, "AcDbBlockTableRecord");
    writer.text(codes::kName, values.name);
    // A zero handle means no layout, and then the tag is left out altogether.
    if (layout != 0) {
        writer.handle(kLayoutCode, layout);
    }
    merger.write(writer, "AcDbBlockTableRecord");
    merger.finish(writer);
}

}  // namespace fennimar::dxf
