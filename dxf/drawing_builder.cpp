/*
 * Builds a drawing database from the tag runs of a DXF file, one record per call: tables, table
 * entries, blocks, entities and objects. A record the drawing models is parsed into values and
 * made into an object of its own; another is kept as a foreign object built from its tags. The
 * calls share the list of handles seen, the maps of block records and text styles, and the last
 * main entity, so styles and block records must be read before the entities that refer to them.
 * References to objects that may come later are reserved, and finish, the last call, checks the
 * extension dictionaries and supplies what a drawing cannot lack. A method that fails stores the
 * error and returns false, leaving the drawing partly built.
 */
#include "dxf/drawing_builder.h"

#include <algorithm>
#include <utility>

#include "drawing/block_names.h"
#include "dxf/block_table.h"
#include "dxf/dictionary_object.h"
#include "dxf/foreign_record.h"
#include "dxf/group_codes.h"
#include "dxf/kept_tags.h"
#include "dxf/layer_table.h"
#include "dxf/lwpolyline_entity.h"
#include "dxf/text_entity.h"
#include "dxf/xrecord_object.h"

namespace fennimar::dxf {

namespace {

std::string hex(std::uint64_t handle) {
    return AcDbHandle(handle).text();
}

// The parts of a complex entity (the vertices of an old-style polyline, the attributes of an
// insert), which follow the entity they belong to.
bool isSubEntity(std::string_view type) {
    // These types take the entity before them as owner when they name none, and they do not become
    // lastMainEntity_ themselves.
    return type == "VERTEX" || type == "SEQEND" || type == "ATTRIB";
}

// The 67 tag of an entity: whether it lies in paper space.
bool inPaperSpace(std::span<const DxfTag> tags) {
    for (const DxfTag& tag : tags) {
        if (tag.code == codes::kPaperSpace) {
            // The first such tag decides: "1", with or without padding, is paper space, and
            // another value is model space.
            return trimmed(tag.value) == "1";
        }
        // What follows belongs to the extended data, so a matching code there would say nothing
        // about the entity's space.
        if (tag.code == codes::kExtendedData) {
            break;
        }
    }
    return false;
}

// Goes through the same key as blockRecords_, so the test for the model and paper space agrees
// with the lookup of blocks by name.
bool sameBlockName(std::string_view a, std::string_view b) {
    return blockNameKey(a) == blockNameKey(b);
}

// The name tag of a record (a style's, a block's), or null.
const DxfTag* nameTag(std::span<const DxfTag> tags) {
    // The first name tag counts. The pointer leads into the caller's tags and is valid no longer
    // than they are.
    const auto name = std::ranges::find(tags, codes::kName, &DxfTag::code);
    return name == tags.end() ? nullptr : &*name;
}

}  // namespace

DrawingBuilder::DrawingBuilder() : drawing_(DrawingDatabase::createBlank()) {
    // The parsers ask through this callback, which looks into styles_ at the time of the call and
    // so sees the styles read up to then. It holds this, so a builder copied or moved elsewhere
    // would carry a callback that still points to the old one.
    context_.styleKnown = [this](std::string_view name) { return styles_.contains(name); };
}

// Returns false in every case, so that a caller can store the error and leave in one statement.
bool DrawingBuilder::fail(std::size_t line, std::string message) {
    error_ = DxfError{line, std::move(message)};
    return false;
}

bool DrawingBuilder::fail(const DxfError& error) {
    error_ = error;
    return false;
}

void DrawingBuilder::keepSection(const std::string& name, RawTags tags) {
    // A second section of the same name replaces the first.
    drawing_->preservedSections()[name] = std::move(tags);
}

// ---- Handles, owners, extension dictionaries ------------------------------------------

bool DrawingBuilder::noteHandle(std::uint64_t handle, std::size_t line) {
    // emplace leaves an existing entry untouched, so when the handle is taken, place still holds
    // the line that gave it first, which the message quotes.
    const auto [place, added] = handleLines_.emplace(handle, line);
    if (!added) {
        return fail(line, "the handle " + hex(handle) + " is given twice (first on line " +
                              std::to_string(place->second) + ")");
    }
    // finish places the handle seed above this value, so each handle read from the file has to
    // pass through here.
    highestHandle_ = std::max(highestHandle_, handle);
    return true;
}

AcDbObjectId DrawingBuilder::idOf(std::uint64_t handle) {
    // A handle may be named before its object is read: the id is reserved now and the object fills
    // it when it comes. Handle 0 means no object and must not reserve anything.
    return handle == 0 ? AcDbObjectId::kNull : drawing_->findOrReserveHandle(AcDbHandle(handle));
}

bool DrawingBuilder::add(std::unique_ptr<AcDbObject> object, std::uint64_t handle,
                         AcDbObjectId owner, std::size_t line, AcDbObjectId& id) {
    // addObject takes the pointer by reference, hence the named local. An object still held here
    // after a failure is destroyed on return.
    std::unique_ptr<AcDbObject> added = std::move(object);
    const Acad::ErrorStatus status = drawing_->addObject(added, AcDbHandle(handle), owner, id);
    // This message speaks of a block record, although addBlockRecord makes its own call to
    // addObject so that it can quote the name; addLayerRecord looks for a taken name before it
    // comes here.
    if (status == Acad::eDuplicateKey) {
        return fail(line, "a block record of this name is defined twice");
    }
    if (status != Acad::eOk) {
        return fail(line, "the object " + hex(handle) + " cannot be added to the drawing");
    }
    return true;
}

void DrawingBuilder::linkExtensionDictionary(AcDbObjectId id, std::uint64_t dictionary,
                                             std::size_t line) {
    if (dictionary == 0) {
        return;
    }
    // The dictionary often stands later in the file than the object that refers to it. Its id is
    // linked at once, and the reference is noted with its line so that finish can check that a
    // dictionary did arrive.
    const AcDbObjectId dictionaryId = idOf(dictionary);
    drawing_->setExtensionDictionary(id, dictionaryId);
    extensionDictionaries_.push_back({dictionaryId, line});
}

void DrawingBuilder::keepTemplate(AcDbObjectId id, bool needsTemplate,
                                  std::span<const DxfTag> tags) {
    // The parser sets needsTemplate. The object must already be in the drawing, because the tags
    // are stored under its id.
    if (needsTemplate) {
        keepTags(*drawing_->preservedTags(id), tags);
    }
}

bool DrawingBuilder::addModelled(std::unique_ptr<AcDbObject> object, std::span<const DxfTag> tags,
                                 const RecordHead& head, bool needsTemplate, AcDbObjectId owner,
                                 AcDbObjectId& id) {
    // The handle is noted before the object is added, so a repeated handle is reported with both
    // its lines. The template and the extension dictionary come afterwards because they need the
    // id that add fills in.
    if (!noteHandle(head.handle, head.handleLine) ||
        !add(std::move(object), head.handle, owner, tags.front().line, id)) {
        return false;
    }
    keepTemplate(id, needsTemplate, tags);
    linkExtensionDictionary(id, head.extensionDictionary, head.extensionDictionaryLine);
    return true;
}

bool DrawingBuilder::addForeignObject(std::span<const DxfTag> tags, AcDbObjectId owner,
                                      AcDbObjectId& id) {
    ForeignHead head;
    if (const auto fault = readForeignHead(tags, head)) {
        return fail(*fault);
    }
    if (!noteHandle(head.handle, head.handleLine)) {
        return false;
    }
    // An owner given by the caller, such as the table of an entry, goes before the one in the
    // tags. Without either, the owner stays null.
    if (owner.isNull()) {
        owner = idOf(head.owner);
    }
    if (!add(newForeignObject(tags), head.handle, owner, tags.front().line, id)) {
        return false;
    }
    linkExtensionDictionary(id, head.extensionDictionary, head.extensionDictionaryLine);
    return true;
}

// ---- Tables --------------------------------------------------------------------------

bool DrawingBuilder::addBlockTable(std::span<const DxfTag> tags, AcDbObjectId& table) {
    ParsedRecord<BlockTableValues> parsed;
    if (parseBlockTable(tags, context_, parsed) == ParseOutcome::refused) {
        return fail(context_.error);
    }
    if (!addModelled(std::make_unique<AcDbBlockTable>(), tags, parsed.head, parsed.needsTemplate,
                     AcDbObjectId::kNull, table)) {
        return false;
    }
    // finish refuses a drawing in which this was never set.
    drawing_->setBlockTableId(table);
    return true;
}

bool DrawingBuilder::addTable(std::span<const DxfTag> tags, AcDbObjectId& table) {
    const DxfTag* name = nameTag(tags);
    // Only the first layer table is modelled. A table of another name, one without a name, or a
    // second layer table is kept as a foreign object.
    if (name == nullptr || trimmed(name->value) != kLayerTableName ||
        !drawing_->layerTableId().isNull()) {
        return addForeignObject(tags, AcDbObjectId::kNull, table);
    }
    // The head of a layer table reads like that of the block table, so the same parser and values
    // serve for both.
    ParsedRecord<BlockTableValues> parsed;
    if (parseBlockTable(tags, context_, parsed) == ParseOutcome::refused) {
        return fail(context_.error);
    }
    if (!addModelled(std::make_unique<AcDbLayerTable>(), tags, parsed.head, parsed.needsTemplate,
                     AcDbObjectId::kNull, table)) {
        return false;
    }
    drawing_->setLayerTableId(table);
    return true;
}

bool DrawingBuilder::addBlockRecord(std::span<const DxfTag> tags, AcDbObjectId table) {
    ParsedRecord<BlockRecordValues> parsed;
    if (parseBlockRecord(tags, context_, parsed) == ParseOutcome::refused) {
        return fail(context_.error);
    }
    const std::string& name = parsed.values.name;
    if (!noteHandle(parsed.head.handle, parsed.head.handleLine)) {
        return false;
    }
    AcDbObjectId id;
    std::unique_ptr<AcDbObject> record = DrawingDatabase::newBlockTableRecord(name);
    // Calls addObject directly instead of add, so that the messages can quote the name of the
    // record.
    const Acad::ErrorStatus status =
        drawing_->addObject(record, AcDbHandle(parsed.head.handle), table, id);
    if (status == Acad::eDuplicateKey) {
        return fail(tags.front().line, "the block record " + excerpt(name) + " is defined twice");
    }
    if (status != Acad::eOk) {
        return fail(tags.front().line,
                    "the block record " + excerpt(name) + " cannot be added to the drawing");
    }
    // Entities that name neither owner nor block are placed through these two ids, so the records
    // of the two spaces have to be read before such entities.
    if (sameBlockName(name, ACDB_MODEL_SPACE)) {
        drawing_->setModelSpaceId(id);
    } else if (sameBlockName(name, ACDB_PAPER_SPACE)) {
        drawing_->setPaperSpaceId(id);
    }
    // Lets beginBlock find the record by name when the block itself does not lead to it by handle.
    blockRecords_.emplace(blockNameKey(name), id);
    keepTemplate(id, parsed.needsTemplate, tags);
    linkExtensionDictionary(id, parsed.head.extensionDictionary,
                            parsed.head.extensionDictionaryLine);
    return true;
}

bool DrawingBuilder::addTableEntry(std::span<const DxfTag> tags, AcDbObjectId table) {
    if (table == drawing_->layerTableId()) {
        return addLayerRecord(tags, table);
    }
    AcDbObjectId entry;
    if (!addForeignObject(tags, table, entry)) {
        return false;
    }
    if (tags.front().value == "STYLE") {
        // The name is unescaped before it becomes a key, since texts look their style up by its
        // plain name. emplace keeps the first of two styles with the same name.
        if (const DxfTag* name = nameTag(tags)) {
            styles_.emplace(unescapedText(name->value, context_.encoding).text, entry);
        }
    }
    return true;
}

// A layer the model holds, or, when it holds no name or repeats one (names compare without
// regard to case), a layer kept whole like the entries of the tables the model does not hold.
bool DrawingBuilder::addLayerRecord(std::span<const DxfTag> tags, AcDbObjectId table) {
    const auto* layers = drawing_->peekAs<AcDbLayerTable>(table);
    return addRecordOf(
        tags, RecordParser<LayerRecordValues>(parseLayerRecord),
        [&](ParsedRecord<LayerRecordValues>& parsed) {
            // Checked before anything is added: addForeignObject notes the handle itself, and
            // would find it given twice if addModelled had noted it first. With "Wire" read before
            // "WIRE", the second is kept as a foreign object.
            if (layers->has(parsed.values.name.c_str())) {
                AcDbObjectId entry;
                return addForeignObject(tags, table, entry);
            }
            AcDbObjectId id;
            return addModelled(
                DrawingDatabase::newLayerTableRecord(
                    parsed.values.name, static_cast<Adesk::UInt16>(parsed.values.colorIndex)),
                tags, parsed.head, parsed.needsTemplate, table, id);
        },
        [&] {
            AcDbObjectId entry;
            return addForeignObject(tags, table, entry);
        });
}

// Null when no style of this name has been read; newText receives that null id as it is.
AcDbObjectId DrawingBuilder::styleNamed(std::string_view name) const {
    const auto style = styles_.find(name);
    return style == styles_.end() ? AcDbObjectId::kNull : style->second;
}

// ---- Blocks --------------------------------------------------------------------------

AcDbObjectId DrawingBuilder::blockRecordNamed(std::string_view name) const {
    const auto found = blockRecords_.find(blockNameKey(name));
    return found == blockRecords_.end() ? AcDbObjectId::kNull : found->second;
}

bool DrawingBuilder::beginBlock(std::span<const DxfTag> tags, AcDbObjectId& record,
                                std::string& name) {
    RecordLayout layout;
    if (const auto fault = layoutOf(tags, layout)) {
        return fail(*fault);
    }
    record = AcDbObjectId::kNull;
    // The owner handle is tried first. A handle that cannot be parsed is no error here, as the
    // name can still find the record.
    if (layout.owner) {
        if (const auto owner = parseHandle(tags[*layout.owner].value)) {
            record = drawing_->findByHandle(AcDbHandle(*owner));
        }
    }
    const DxfTag* nameTagged = nameTag(tags);
    name = nameTagged == nullptr ? std::string()
                                 : unescapedText(nameTagged->value, context_.encoding).text;
    // Covers a block without an owner, with an unknown one, or with an owner that is something
    // other than a block record.
    if (drawing_->peekAs<AcDbBlockTableRecord>(record) == nullptr) {
        record = blockRecordNamed(name);
    }
    const std::size_t line = tags.front().line;
    if (record.isNull()) {
        return fail(line, "the block " + excerpt(name) + " has no block record");
    }
    // insert reports false when the record has already been begun, whether the two blocks reached
    // it by handle or by name.
    if (!blockBegun_.insert(record).second) {
        return fail(line, "the block " + excerpt(name) + " is defined twice");
    }
    // Without this, a VERTEX or ATTRIB that opens the block and names no owner would be attached
    // to the last entity read before the block. Now it finds null and is refused.
    lastMainEntity_ = AcDbObjectId::kNull;
    return keepBlockMark(tags, record);
}

bool DrawingBuilder::endBlock(std::span<const DxfTag> tags, AcDbObjectId record) {
    return keepBlockMark(tags, record);
}

// The begin and end of a block are kept with its block record.
bool DrawingBuilder::keepBlockMark(std::span<const DxfTag> tags, AcDbObjectId record) {
    ForeignHead head;
    if (const auto fault = readForeignHead(tags, head)) {
        return fail(*fault);
    }
    // The mark becomes no object of its own, but its handle is still taken and counts for
    // duplicates and for the seed.
    if (!noteHandle(head.handle, head.handleLine)) {
        return false;
    }
    // The record's own template, if it needed one, is stored in the same preserved tags.
    keepTags(*drawing_->preservedTags(record), tags);
    return true;
}

// ---- Entities ------------------------------------------------------------------------

bool DrawingBuilder::addEntity(std::span<const DxfTag> tags, AcDbObjectId block) {
    const std::string_view type = tags.front().value;
    if (type == "LWPOLYLINE") {
        return addEntityOf(tags, block, parsePolyline, newPolyline);
    }
    if (type == "TEXT") {
        // The style name is turned into an id here, as the text is made, so a STYLE entry read
        // later would not be found.
        return addEntityOf(tags, block, parseText, [this](const TextValues& values) {
            return newText(values, styleNamed(values.styleName));
        });
    }
    return addForeignEntity(tags, block);
}

template <class Values, class Add, class Keep>
bool DrawingBuilder::addRecordOf(std::span<const DxfTag> tags, RecordParser<Values> parse, Add add,
                                 Keep keep) {
    ParsedRecord<Values> parsed;
    // The three outcomes part here: a refused record ends with the parser's error, one not
    // modelled goes to keep, which works from the tags and not from the parsed values, and a
    // modelled one goes to add.
    switch (parse(tags, context_, parsed)) {
        case ParseOutcome::refused:
            return fail(context_.error);
        case ParseOutcome::notModelled:
            return keep();
        case ParseOutcome::modelled:
            break;
    }
    // Passed as a modifiable reference so that add can move values out, as addXrecord does with
    // its chain.
    return add(parsed);
}

template <class Values, class Make>
bool DrawingBuilder::addEntityOf(std::span<const DxfTag> tags, AcDbObjectId block,
                                 RecordParser<Values> parse, Make make) {
    return addRecordOf(
        tags, parse,
        [&](ParsedRecord<Values>& parsed) {
            return addEntityObject(make(parsed.values), tags, parsed.head, parsed.needsTemplate,
                                   block);
        },
        [&] { return addForeignEntity(tags, block); });
}

bool DrawingBuilder::addEntityObject(std::unique_ptr<AcDbEntity> entity,
                                     std::span<const DxfTag> tags, const RecordHead& head,
                                     bool needsTemplate, AcDbObjectId block) {
    AcDbObjectId owner;
    AcDbObjectId id;
    // The order matters: entityOwner finds the owner that add needs, and the id is valid only once
    // add has succeeded.
    if (!noteHandle(head.handle, head.handleLine) ||
        !entityOwner(tags, head.owner, head.ownerLine, block, owner) ||
        !add(std::move(entity), head.handle, owner, tags.front().line, id)) {
        return false;
    }
    if (!isSubEntity(tags.front().value)) {
        lastMainEntity_ = id;
    }
    keepTemplate(id, needsTemplate, tags);
    linkExtensionDictionary(id, head.extensionDictionary, head.extensionDictionaryLine);
    return true;
}

bool DrawingBuilder::addForeignEntity(std::span<const DxfTag> tags, AcDbObjectId block) {
    ForeignHead head;
    if (const auto fault = readForeignHead(tags, head)) {
        return fail(*fault);
    }
    if (!noteHandle(head.handle, head.handleLine)) {
        return false;
    }
    AcDbObjectId owner;
    AcDbObjectId id;
    if (!entityOwner(tags, head.owner, head.ownerLine, block, owner) ||
        !add(newForeignEntity(tags, context_.encoding), head.handle, owner, tags.front().line,
             id)) {
        return false;
    }
    // In the run POLYLINE, VERTEX, VERTEX, SEQEND, only the POLYLINE is remembered, so the three
    // after it can all take it as their owner instead of each hanging on the one before.
    if (!isSubEntity(tags.front().value)) {
        lastMainEntity_ = id;
    }
    linkExtensionDictionary(id, head.extensionDictionary, head.extensionDictionaryLine);
    return true;
}

// The owner of an entity: the one its 330 tag names, or else the entity it follows (for the
// vertices and attributes of a complex entity), the block it stands in, or the model or paper
// space.
bool DrawingBuilder::entityOwner(std::span<const DxfTag> tags, std::uint64_t ownerHandle,
                                 std::size_t ownerLine, AcDbObjectId block, AcDbObjectId& owner) {
    const std::string type = excerpt(tags.front().value);
    if (ownerHandle != 0) {
        // Looks the handle up without reserving it, unlike idOf: the kind of the owner is tested
        // right away, so the owner must have been read before the entity.
        owner = drawing_->findByHandle(AcDbHandle(ownerHandle));
        const AcDbObject* object = drawing_->peek(owner);
        const auto* ownerEntity = dynamic_cast<const AcDbEntity*>(object);
        if (dynamic_cast<const AcDbBlockTableRecord*>(object) == nullptr &&
            ownerEntity == nullptr) {
            return fail(ownerLine, "the owner " + hex(ownerHandle) + " of the " + type +
                                       " is no block in the drawing");
        }
        // The parts of a complex entity belong to it, and it to a block: no deeper.
        if (ownerEntity != nullptr &&
            drawing_->peekAs<AcDbBlockTableRecord>(ownerEntity->ownerId()) == nullptr) {
            return fail(ownerLine, "the owner " + hex(ownerHandle) + " of the " + type +
                                       " is itself part of another entity");
        }
        return true;
    }
    // Tested before the block, so that inside a block a vertex still goes to its polyline and not
    // to the block record.
    if (isSubEntity(tags.front().value)) {
        owner = lastMainEntity_;
    } else if (!block.isNull()) {
        owner = block;
    } else {
        // The paper space tag counts only for an entity with neither an owner handle nor a
        // surrounding block.
        owner = inPaperSpace(tags) ? drawing_->paperSpaceId() : drawing_->modelSpaceId();
    }
    // Reached by a part with no main entity before it, or by an entity whose space has had no
    // block record read yet.
    if (owner.isNull()) {
        return fail(tags.front().line, "the " + type + " belongs to no block");
    }
    return true;
}

// ---- Objects -------------------------------------------------------------------------

bool DrawingBuilder::addObject(std::span<const DxfTag> tags) {
    const std::string_view type = tags.front().value;
    const auto keep = [&] {
        AcDbObjectId id;
        // The null owner makes addForeignObject take the owner from the tags.
        return addForeignObject(tags, AcDbObjectId::kNull, id);
    };
    if (type == "DICTIONARY") {
        return addRecordOf(
            tags, parseDictionary,
            [&](const ParsedRecord<DictionaryValues>& parsed) {
                return addDictionary(tags, parsed);
            },
            keep);
    }
    if (type == "XRECORD") {
        return addRecordOf(
            tags, parseXrecord,
            [&](ParsedRecord<ResbufChain>& parsed) { return addXrecord(tags, parsed); }, keep);
    }
    return keep();
}

bool DrawingBuilder::addDictionary(std::span<const DxfTag> tags,
                                   const ParsedRecord<DictionaryValues>& parsed) {
    AcDbObjectId id;
    if (!addModelled(std::make_unique<AcDbDictionary>(), tags, parsed.head, parsed.needsTemplate,
                     idOf(parsed.head.owner), id)) {
        return false;
    }
    // The entries need the id of the dictionary, so it is added first and is already in the
    // drawing when a repeated name is refused.
    if (const DictionaryEntry* taken = addDictionaryEntries(*drawing_, id, parsed.values)) {
        return fail(tags.front().line,
                    "the dictionary holds two entries named " + excerpt(taken->name));
    }
    // The first modelled dictionary without an owner becomes the root; later ones without an owner
    // stay ordinary objects.
    if (drawing_->namedObjectsDictionaryId().isNull() && parsed.head.owner == 0) {
        drawing_->setNamedObjectsDictionaryId(id);
    }
    return true;
}

bool DrawingBuilder::addXrecord(std::span<const DxfTag> tags, ParsedRecord<ResbufChain>& parsed) {
    auto xrecord = std::make_unique<AcDbXrecord>();
    // An empty chain is a valid record and leaves the xrecord without data. Otherwise the chain is
    // moved over, not copied, so parsed.values is spent afterwards.
    if (parsed.values) {
        DrawingDatabase::adoptChain(*xrecord, std::move(parsed.values));
    }
    AcDbObjectId id;
    return addModelled(std::move(xrecord), tags, parsed.head, parsed.needsTemplate,
                       idOf(parsed.head.owner), id);
}

// ---- The end -------------------------------------------------------------------------

bool DrawingBuilder::finish(std::size_t endLine) {
    // The records added further down take the block table as their owner, so nothing can be
    // supplied without it.
    if (drawing_->blockTableId().isNull()) {
        return fail(endLine, "the drawing ends without a block table (BLOCK_RECORD)");
    }
    for (const ExtensionDictionaryReference& reference : extensionDictionaries_) {
        // Checked only now, since the dictionary may come anywhere after the reference. A null
        // object means that the handle was reserved but its object never arrived.
        const AcDbObject* object = drawing_->peek(reference.dictionary);
        const auto* foreign = dynamic_cast<const ForeignObject*>(object);
        // A dictionary the parser did not model was kept as a foreign object, and it serves just
        // as well.
        const bool dictionary = dynamic_cast<const AcDbDictionary*>(object) != nullptr ||
                                (foreign != nullptr && foreign->typeName() == "DICTIONARY");
        if (!dictionary) {
            const std::string handle = drawing_->handleOf(reference.dictionary).text();
            return fail(reference.line,
                        object == nullptr
                            ? "the extension dictionary " + handle + " is not in the drawing"
                            : "the extension dictionary " + handle + " is no dictionary");
        }
    }
    // The largest of three bounds wins: with handleSeed_ at 20, the highest handle read at 2F and
    // the drawing's own seed at 10 (all hexadecimal), the seed becomes 30. This precedes the
    // additions below, which bring no handle, so that a number drawn from the seed cannot match
    // one from the file.
    const std::uint64_t seed =
        std::max({handleSeed_, highestHandle_ + 1, drawing_->handleSeed().value()});
    if (seed != drawing_->handleSeed().value()) {
        drawing_->setHandleSeed(AcDbHandle(seed));
    }
    // What every drawing has, should the file lack it.
    const auto addMissingRecord = [this](const char* name) {
        std::unique_ptr<AcDbObject> record = DrawingDatabase::newBlockTableRecord(name);
        AcDbObjectId id;
        drawing_->addObject(record, AcDbHandle(), drawing_->blockTableId(), id);
        return id;
    };
    if (drawing_->modelSpaceId().isNull()) {
        drawing_->setModelSpaceId(addMissingRecord(ACDB_MODEL_SPACE));
    }
    if (drawing_->paperSpaceId().isNull()) {
        drawing_->setPaperSpaceId(addMissingRecord(ACDB_PAPER_SPACE));
    }
    if (drawing_->namedObjectsDictionaryId().isNull()) {
        // The root dictionary added here is empty and has no owner, the same mark by which
        // addDictionary recognises one in the file.
        std::unique_ptr<AcDbObject> dictionary = std::make_unique<AcDbDictionary>();
        AcDbObjectId id;
        drawing_->addObject(dictionary, AcDbHandle(), AcDbObjectId::kNull, id);
        drawing_->setNamedObjectsDictionaryId(id);
    }
    return true;
}

}  // namespace fennimar::dxf
