#pragma once
// The drawing a reader builds from the records of a file, whatever walks the file's sections:
// each record becomes an object of the drawing, of a modelled kind when the model holds it and
// kept whole otherwise, added under its handle and owner, with its extension dictionary linked
// and its tags kept where the model does not hold all of them. At the end the references are
// checked and what every drawing has is added when the file lacks it.
//
// Every operation that can refuse a record gives false and leaves the reason in error().

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drawing/drawing_database.h"
#include "drawing/resbuf_copy.h"
#include "dxf/dictionary_object.h"
#include "dxf/dxf_object.h"
#include "dxf/dxf_tag.h"
#include "dxf/dxf_text.h"

namespace fennimar::dxf {

class DrawingBuilder {
  public:
    DrawingBuilder();

    // What the header says: how the file's texts are encoded, and the handle seed.
    void setEncoding(TextEncoding encoding) { context_.encoding = encoding; }
    void setHandleSeed(std::uint64_t seed) { handleSeed_ = seed; }

    // A section our drawing does not model, kept as its tags.
    void keepSection(const std::string& name, RawTags tags);

    // The head of a symbol table: the block table, or a table kept whole.
    bool addBlockTable(std::span<const DxfTag> tags, AcDbObjectId& table);
    [[nodiscard]] bool hasBlockTable() const { return !drawing_->blockTableId().isNull(); }
    bool addTable(std::span<const DxfTag> tags, AcDbObjectId& table);
    // An entry of a symbol table (the name of a text style is noted for the texts that use it).
    bool addBlockRecord(std::span<const DxfTag> tags, AcDbObjectId table);
    bool addTableEntry(std::span<const DxfTag> tags, AcDbObjectId table);
    // An entry of the layer table.
    bool addLayerRecord(std::span<const DxfTag> tags, AcDbObjectId table);

    // The begin of a block: the block record it belongs to, found by its owner or its name,
    // and the block's name. Its entities follow (addEntity with the record), then its end.
    bool beginBlock(std::span<const DxfTag> tags, AcDbObjectId& record, std::string& name);
    bool endBlock(std::span<const DxfTag> tags, AcDbObjectId record);
    // The entities of the entities section follow (they belong to model or paper space).
    void beginLayoutEntities() { lastMainEntity_ = AcDbObjectId::kNull; }
    // An entity of a block (block: its record), or of the entities section (block: null).
    bool addEntity(std::span<const DxfTag> tags, AcDbObjectId block);
    // An object of the objects section.
    bool addObject(std::span<const DxfTag> tags);

    // Checks the references between the objects and completes the drawing; the line of the
    // file's end names where what is missing should have been.
    bool finish(std::size_t endLine);
    // The drawing built (after finish).
    [[nodiscard]] std::unique_ptr<DrawingDatabase> take() { return std::move(drawing_); }

    [[nodiscard]] const DxfError& error() const { return error_; }

  private:
    struct ExtensionDictionaryReference {
        AcDbObjectId dictionary;
        std::size_t line = 0;
    };

    bool fail(std::size_t line, std::string message);
    bool fail(const DxfError& error);

    bool noteHandle(std::uint64_t handle, std::size_t line);
    AcDbObjectId idOf(std::uint64_t handle);
    bool add(std::unique_ptr<AcDbObject> object, std::uint64_t handle, AcDbObjectId owner,
             std::size_t line, AcDbObjectId& id);
    void linkExtensionDictionary(AcDbObjectId id, std::uint64_t dictionary, std::size_t line);
    void keepTemplate(AcDbObjectId id, bool needsTemplate, std::span<const DxfTag> tags);

    // A modelled object: noted, added, kept and linked as its record says.
    bool addModelled(std::unique_ptr<AcDbObject> object, std::span<const DxfTag> tags,
                     const RecordHead& head, bool needsTemplate, AcDbObjectId owner,
                     AcDbObjectId& id);
    // A record kept whole; owner null: the one its tags name.
    bool addForeignObject(std::span<const DxfTag> tags, AcDbObjectId owner, AcDbObjectId& id);
    bool addForeignEntity(std::span<const DxfTag> tags, AcDbObjectId block);

    // Reads a record of a modelled kind with parse and hands what it read to add; keeps the
    // record whole (keep) when the model does not hold it.
    template <class Values, class Add, class Keep>
    bool addRecordOf(std::span<const DxfTag> tags, RecordParser<Values> parse, Add add, Keep keep);
    // An entity of a modelled kind, its entity made from the values with make.
    template <class Values, class Make>
    bool addEntityOf(std::span<const DxfTag> tags, AcDbObjectId block, RecordParser<Values> parse,
                     Make make);
    bool addEntityObject(std::unique_ptr<AcDbEntity> entity, std::span<const DxfTag> tags,
                         const RecordHead& head, bool needsTemplate, AcDbObjectId block);
    bool entityOwner(std::span<const DxfTag> tags, std::uint64_t ownerHandle, std::size_t ownerLine,
                     AcDbObjectId block, AcDbObjectId& owner);
    bool keepBlockMark(std::span<const DxfTag> tags, AcDbObjectId record);
    bool addDictionary(std::span<const DxfTag> tags, const ParsedRecord<DictionaryValues>& parsed);
    bool addXrecord(std::span<const DxfTag> tags, ParsedRecord<ResbufChain>& parsed);

    [[nodiscard]] AcDbObjectId styleNamed(std::string_view name) const;
    [[nodiscard]] AcDbObjectId blockRecordNamed(std::string_view name) const;

    std::unique_ptr<DrawingDatabase> drawing_;
    ParseContext context_;
    DxfError error_;
    std::uint64_t handleSeed_ = 0;
    std::uint64_t highestHandle_ = 0;
    std::unordered_map<std::uint64_t, std::size_t> handleLines_;
    std::map<std::string, AcDbObjectId, std::less<>> styles_;
    std::unordered_map<std::string, AcDbObjectId> blockRecords_;  // by blockNameKey
    std::set<AcDbObjectId> blockBegun_;
    std::vector<ExtensionDictionaryReference> extensionDictionaries_;
    AcDbObjectId lastMainEntity_;
};

}  // namespace fennimar::dxf
