/*
 * Writes one slice of a DXF file to a tag writer. write() sees the file as a numbered list, the
 * layout entities first and the other objects after them, with fixed parts at position 0, between
 * the two groups and at the end. Records the drawing models are compared with the tags preserved
 * for them, to choose between the kept record and a new one; foreign content goes to writers of
 * its own. Ids come from the index and added handles from the plan, so both must be made from the
 * same drawing, unchanged since.
 */
#include "dxf/drawing_writer.h"

#include <algorithm>
#include <iterator>

#include "drawing/foreign_content.h"
#include "dxf/block_table.h"
#include "dxf/dxf_skeleton.h"
#include "dxf/foreign_record.h"
#include "dxf/group_codes.h"
#include "dxf/header_section.h"
#include "dxf/kept_tags.h"
#include "dxf/layer_table.h"
#include "dxf/lwpolyline_entity.h"
#include "dxf/text_entity.h"
#include "dxf/xrecord_object.h"

namespace fennimar::dxf {

namespace {

void beginSection(DxfTagWriter& writer, std::string_view name) {
    writer.raw(codes::kType, "SECTION");
    writer.raw(codes::kName, name);
}

void endSection(DxfTagWriter& writer) {
    writer.raw(codes::kType, "ENDSEC");
}

}  // namespace

DrawingWriter::DrawingWriter(const DrawingDatabase& drawing, const DrawingIndex& index,
                             const WritePlan& plan, DxfTagWriter& writer, const Slice& slice)
    : db_(drawing), index_(index), plan_(plan), w_(writer), slice_(slice) {
    context_.encoding = writer.encoding();
    // The callback captures this, so it stays tied to the address of this writer.
    context_.styleKnown = [this](std::string_view name) { return index_.hasStyleNamed(name); };
}

// With 3 entities and 2 objects the total is 5. A slice of 0 to 3 writes the header, the tables,
// the blocks and the entities; a last slice of 3 to 5 closes ENTITIES, opens OBJECTS, writes both
// objects and ends the file. Joined in order, the slices make one file.
Result<void> DrawingWriter::write() {
    const std::vector<AcDbObjectId>& entities = index_.layoutEntities();
    const std::vector<AcDbObjectId>& objects = index_.otherObjects();
    const std::size_t total = entities.size() + objects.size();
    if (makes(0, total)) {
        writeHeader(w_, keptSection(db_, "HEADER"), plan_.seed);
        writeClasses();
        writeTables();
        // The one step here that can fail. What was written before it stays in the tag writer, so
        // the caller must discard the output on failure.
        if (Result<void> blocks = writeBlocks(); !blocks) {
            return blocks;
        }
        // Left open on purpose: the slice that holds the position after the last entity closes it,
        // and that may be another writer.
        beginSection(w_, "ENTITIES");
    }
    for (std::size_t item = slice_.begin; item < std::min(slice_.end, entities.size()); ++item) {
        writeEntityTree(entities[item]);
    }
    // Without other objects this position equals the total, so the last slice makes it and goes
    // straight on to the end of the file.
    if (makes(entities.size(), total)) {
        endSection(w_);
        beginObjects();
    }
    // A slice that begins among the entities starts here at the first object. The subtraction is
    // safe from going below zero because item is at least the number of entities.
    for (std::size_t item = std::max(slice_.begin, entities.size());
         item < std::min(slice_.end, total); ++item) {
        writeOtherObject(objects[item - entities.size()]);
    }
    // The total lies beyond the last item, so no item number leads here and the slice marked last
    // has to claim it.
    if (makes(total, total)) {
        endSection(w_);
        writeKeptSections();
        w_.raw(codes::kType, "EOF");
    }
    return {};
}

// Whether this writer makes the fixed part standing at the position.
bool DrawingWriter::makes(std::size_t position, std::size_t total) const {
    // The ranges are half open, so of two adjoining slices 0 to 3 and 3 to 5 only the second makes
    // position 3. An empty slice makes nothing unless it is the last.
    return slice_.begin <= position &&
           (position < slice_.end || (position == total && slice_.last));
}

// Whether no owner above the object is erased (an erased cable takes its extension dictionary
// and records with it).
bool DrawingWriter::ownersLive(const AcDbObject& object) const {
    // The bound ends the walk when owners form a ring. A chain that reaches it without meeting an
    // erased owner counts as live.
    constexpr int kDeepest = 64;
    AcDbObjectId owner = object.ownerId();
    for (int depth = 0; depth < kDeepest && !owner.isNull(); ++depth) {
        const AcDbObject* above = db_.peek(owner);
        // An owner id without an object says nothing about erasure, so the object is kept.
        if (above == nullptr) {
            return true;
        }
        if (above->isErased()) {
            return false;
        }
        owner = above->ownerId();
    }
    return true;
}

// Zero stands for no object, as it does in the plan.
std::uint64_t DrawingWriter::handleOf(AcDbObjectId id) const {
    return id.isNull() ? 0 : db_.handleOf(id).value();
}

RecordHead DrawingWriter::headOf(const AcDbObject& object) const {
    RecordHead head;
    head.handle = handleOf(object.objectId());
    head.owner = handleOf(object.ownerId());
    // An erased extension dictionary is not written, so the head must not name it. This head is
    // also what writeModelled compares with the kept one.
    const AcDbObject* dictionary = db_.peek(object.extensionDictionary());
    if (dictionary != nullptr && !dictionary->isErased()) {
        head.extensionDictionary = handleOf(object.extensionDictionary());
    }
    return head;
}

// Chooses between three ways to write a record. When the kept tags parse to the same values and
// head, they are written again as they are. When something changed, a new record is written with
// the tags the parser did not model handed along. When nothing is kept, or the parser does not
// report the record as modelled, it is written from the values alone. A layer kept with colour 7
// and now 1 takes the second way.
template <class Values, class Parse, class Write>
void DrawingWriter::writeModelled(AcDbObjectId id, std::string_view type, const RecordHead& head,
                                  const Values& values, Parse parse, Write write) {
    const KeptRecord kept(db_.preservedTags(id), type);
    if (!kept.empty()) {
        const RawTags tags = kept.tags();
        // A named local, declared before the views and the parsed record so that it outlives both.
        const std::vector<DxfTag> views = asRecordTags(tags);
        ParsedRecord<Values> parsed;
        if (parse(views, context_, parsed) == ParseOutcome::modelled) {
            if (parsed.values == values && parsed.head == head) {
                kept.write(w_);
            } else {
                write(WriteHead{head, &parsed.unmodelled}, values);
            }
            return;
        }
    }
    write(WriteHead{head, nullptr}, values);
}

// ---- Classes and kept sections ---------------------------------------------------------

void DrawingWriter::writeClasses() {
    // Kept classes replace the default ones entirely; the two are not merged.
    if (const RawTags* classes = keptSection(db_, "CLASSES")) {
        writeSection("CLASSES", *classes);
    } else {
        writeDefaultClasses(w_);
    }
}

void DrawingWriter::writeSection(std::string_view name, const RawTags& tags) {
    beginSection(w_, name);
    writeRaw(w_, tags);
    endSection(w_);
}

void DrawingWriter::writeKeptSections() {
    for (const auto& [name, tags] : db_.preservedSections()) {
        // These two were written at the front of the file, and writing them here would repeat
        // them.
        if (name != "HEADER" && name != "CLASSES") {
            writeSection(name, tags);
        }
    }
}

// ---- Tables ----------------------------------------------------------------------------

void DrawingWriter::writeTables() {
    beginSection(w_, "TABLES");
    // The missing standard tables come first, under the handles the plan reserved, and the
    // drawing's own tables follow.
    for (const auto& [table, first] : plan_.tables) {
        writeStandardTable(w_, table, first, plan_.links);
    }
    for (const AcDbObjectId id : index_.tableObjects()) {
        // Used without a null check because the index lists only ids whose object it found.
        const AcDbObject* object = db_.peek(id);
        if (isTableHead(*object)) {
            const auto& table = dynamic_cast<const ForeignObject&>(*object);
            const std::string name = tableNameOf(table);
            writeForeignObject(w_, table);
            for (const AcDbObjectId entry : index_.childrenOf(id)) {
                const auto* foreign = db_.peekAs<ForeignObject>(entry);
                // A table head may own things that are not its entries; an entry has the table's
                // name as its type. writeOtherObject applies the same test to leave entries out,
                // so a change to one without the other would write an entry twice or lose it.
                if (foreign != nullptr && foreign->typeName() == name) {
                    writeForeignObject(w_, *foreign);
                }
            }
            w_.raw(codes::kType, "ENDTAB");
        } else if (id == db_.blockTableId()) {
            writeBlockTable(*object);
        } else if (id == db_.layerTableId()) {
            writeLayerTable(*object);
        }
    }
    endSection(w_);
}

void DrawingWriter::writeBlockTable(const AcDbObject& table) {
    BlockTableValues values;
    // The count is part of the compared values, so a kept table head with another count is not
    // written back unchanged.
    values.count = static_cast<std::int64_t>(index_.blockRecords().size());
    writeModelled(table.objectId(), "TABLE", headOf(table), values, parseBlockTable,
                  [this](const WriteHead& head, const BlockTableValues& v) {
                      dxf::writeBlockTable(w_, head, v);
                  });
    for (const AcDbObjectId id : index_.blockRecords()) {
        const auto& record = *db_.peekAs<AcDbBlockTableRecord>(id);
        BlockRecordValues recordValues;
        record.getName(recordValues.name);
        // Stays 0 for an ordinary block, and also for both layouts when the root already has
        // ACAD_LAYOUT, since the plan then reserved no layout handles.
        std::uint64_t layout = 0;
        if (id == db_.modelSpaceId()) {
            layout = plan_.modelLayout;
        } else if (id == db_.paperSpaceId()) {
            layout = plan_.paperLayout;
        }
        writeModelled(id, "BLOCK_RECORD", headOf(record), recordValues, parseBlockRecord,
                      [this, layout](const WriteHead& head, const BlockRecordValues& v) {
                          writeBlockRecord(w_, head, v, layout);
                      });
    }
    w_.raw(codes::kType, "ENDTAB");
}

// The layers the model holds and those kept whole (a repeated name), in the order they came.
void DrawingWriter::writeLayerTable(const AcDbObject& table) {
    const auto& layers = dynamic_cast<const AcDbLayerTable&>(table);
    std::vector<AcDbObjectId> entries;
    std::ranges::copy_if(layers.recordIds(), std::back_inserter(entries), [this](AcDbObjectId id) {
        const AcDbObject* record = db_.peek(id);
        return record != nullptr && !record->isErased();
    });
    // Layers kept whole are not among the modelled records, but they are children of the table in
    // the index. The index has already dropped the erased ones.
    std::ranges::copy_if(
        index_.childrenOf(table.objectId()), std::back_inserter(entries),
        [this](AcDbObjectId id) { return db_.peekAs<ForeignObject>(id) != nullptr; });
    // The two lists were appended one after the other; sorting by id mixes them into one order.
    std::ranges::sort(entries);
    BlockTableValues values;
    // Counts modelled and kept layers together, to match the entries written below.
    values.count = static_cast<std::int64_t>(entries.size());
    writeModelled(table.objectId(), "TABLE", headOf(table), values, parseBlockTable,
                  [this](const WriteHead& head, const BlockTableValues& v) {
                      writeSymbolTable(w_, kLayerTableName, head, v);
                  });
    for (const AcDbObjectId id : entries) {
        if (const auto* kept = db_.peekAs<ForeignObject>(id)) {
            writeForeignObject(w_, *kept);
            continue;
        }
        const auto& record = *db_.peekAs<AcDbLayerTableRecord>(id);
        LayerRecordValues recordValues;
        record.getName(recordValues.name);
        recordValues.colorIndex = record.color().colorIndex();
        writeModelled(id, "LAYER", headOf(record), recordValues, parseLayerRecord,
                      [this](const WriteHead& head, const LayerRecordValues& v) {
                          // planWrite sets this link only when it adds the plot style dictionary
                          // itself.
                          writeLayerRecord(w_, head, v, plan_.links.plotStyle);
                      });
    }
    w_.raw(codes::kType, "ENDTAB");
}

// ---- Blocks and entities ---------------------------------------------------------------

Result<void> DrawingWriter::writeBlocks() {
    beginSection(w_, "BLOCKS");
    for (const AcDbObjectId id : index_.blockRecords()) {
        const auto& record = *db_.peekAs<AcDbBlockTableRecord>(id);
        const bool paperSpace = id == db_.paperSpaceId();
        // The entities of both layouts belong to the ENTITIES section, so their blocks are written
        // here with a begin and an end and nothing between.
        const bool layout = paperSpace || id == db_.modelSpaceId();
        const RawTags* kept = db_.preservedTags(id);
        const auto marks = plan_.blockMarks.find(id.serial());
        if (const KeptRecord begin(kept, "BLOCK"); !begin.empty()) {
            begin.write(w_);
        } else {
            std::string name;
            record.getName(name);
            // The marks are sure to be there: planWrite reserved them for each record whose kept
            // tags hold no BLOCK, the very case handled here.
            writeBlockBegin(w_, marks->second.begin, handleOf(id), name, paperSpace);
        }
        if (!layout) {
            for (const AcDbObjectId entity : record.entityIds()) {
                // Erased entities may be in the record's list; writeEntityTree passes over them.
                writeEntityTree(entity);
            }
        }
        const KeptRecord end(kept, "ENDBLK");
        // A begin made from the plan gets its end from the plan too, even if an ENDBLK was kept. A
        // kept begin takes the kept end. A kept begin without an end has no handle reserved for
        // one, and the save is refused.
        if (marks != plan_.blockMarks.end() || end.empty()) {
            const std::uint64_t handle = marks != plan_.blockMarks.end() ? marks->second.end : 0;
            if (handle == 0) {
                return Failure{"the block " + db_.handleOf(id).text() + " has a begin but no end"};
            }
            writeBlockEnd(w_, handle, handleOf(id), paperSpace);
        } else {
            end.write(w_);
        }
    }
    endSection(w_);
    return {};
}

// An entity and the entities it owns (the vertices of a polyline, the attributes of an
// insert), which follow it in the file.
void DrawingWriter::writeEntityTree(AcDbObjectId id) {
    const auto* entity = db_.peekAs<AcDbEntity>(id);
    if (entity == nullptr || entity->isErased()) {
        return;
    }
    writeEntity(*entity);
    // Goes one level down. The index lists children in creation order, which keeps the vertices of
    // a polyline in sequence.
    for (const AcDbObjectId child : index_.childrenOf(id)) {
        // Owned objects that are not entities do not belong here; they come up in the list of
        // other objects.
        if (const auto* part = db_.peekAs<AcDbEntity>(child)) {
            writeEntity(*part);
        }
    }
}

void DrawingWriter::writeEntity(const AcDbEntity& entity) {
    // Looks at the direct owner only, so an entity in an ordinary block gets false.
    const bool paperSpace = entity.ownerId() == db_.paperSpaceId();
    if (const auto* polyline = dynamic_cast<const AcDbPolyline*>(&entity)) {
        writeModelled(entity.objectId(), "LWPOLYLINE", headOf(entity), polylineValuesOf(*polyline),
                      parsePolyline,
                      [this, paperSpace](const WriteHead& head, const PolylineValues& v) {
                          writePolyline(w_, head, paperSpace, v);
                      });
    } else if (const auto* text = dynamic_cast<const AcDbText*>(&entity)) {
        writeModelled(entity.objectId(), "TEXT", headOf(entity),
                      textValuesOf(*text, index_.styleName(text->textStyle())), parseText,
                      [this, paperSpace](const WriteHead& head, const TextValues& v) {
                          writeText(w_, head, paperSpace, v);
                      });
    } else if (const auto* foreign = dynamic_cast<const ForeignEntity*>(&entity)) {
        writeForeignEntity(w_, *foreign);
    }
}

// ---- Objects ---------------------------------------------------------------------------

void DrawingWriter::writeDictionaryObject(const AcDbDictionary& dictionary,
                                          const std::vector<DictionaryEntry>& extra) {
    if (KeptRecord(db_.preservedTags(dictionary.objectId()), "DICTIONARY").empty()) {
        // Nothing kept beside its values: written straight from the dictionary.
        std::vector<DictionaryEntryView> entries = dictionaryEntriesOf(db_, dictionary);
        // The views may refer to the entries in extra, which the caller keeps until the call
        // returns.
        std::ranges::transform(extra, std::back_inserter(entries), viewOf);
        writeDictionary(w_, WriteHead{headOf(dictionary), nullptr}, entries);
        return;
    }
    DictionaryValues values = dictionaryValuesOf(db_, dictionary);
    // Added before the comparison, so a kept root that lacks them no longer matches and is
    // rewritten. Two kept entries and an added ACAD_GROUP make three against two.
    values.entries.insert(values.entries.end(), extra.begin(), extra.end());
    writeModelled(
        dictionary.objectId(), "DICTIONARY", headOf(dictionary), values, parseDictionary,
        [this](const WriteHead& head, const DictionaryValues& v) { writeDictionary(w_, head, v); });
}

// Follows the same three ways as writeModelled, but spelled out, because the data is a linked
// chain: two chains with equal content have different addresses, so sameData has to compare them.
void DrawingWriter::writeXrecordObject(const AcDbXrecord& xrecord) {
    const resbuf* data = DrawingDatabase::storedChain(xrecord);
    const RecordHead head = headOf(xrecord);
    const KeptRecord kept(db_.preservedTags(xrecord.objectId()), "XRECORD");
    if (!kept.empty()) {
        const RawTags tags = kept.tags();
        const std::vector<DxfTag> views = asRecordTags(tags);
        ParsedRecord<ResbufChain> parsed;
        if (parseXrecord(views, context_, parsed) == ParseOutcome::modelled) {
            if (sameData(parsed.values.get(), data) && parsed.head == head) {
                kept.write(w_);
            } else {
                writeXrecord(w_, WriteHead{head, &parsed.unmodelled}, data);
            }
            return;
        }
    }
    writeXrecord(w_, WriteHead{head, nullptr}, data);
}

// The start of the objects section: the root dictionary and the standard objects.
void DrawingWriter::beginObjects() {
    beginSection(w_, "OBJECTS");
    const AcDbObjectId rootId = db_.namedObjectsDictionaryId();
    // Holds an entry for each dictionary the plan adds. A handle of 0 means the root already has
    // that name, and adding it again would give two entries of one name.
    std::vector<DictionaryEntry> extra;
    if (plan_.groups != 0) {
        extra.push_back({"ACAD_GROUP", plan_.groups});
    }
    if (plan_.layouts != 0) {
        extra.push_back({"ACAD_LAYOUT", plan_.layouts});
    }
    if (plan_.mlineStyles != 0) {
        extra.push_back({"ACAD_MLINESTYLE", plan_.mlineStyles});
    }
    if (plan_.plotStyles != 0) {
        extra.push_back({"ACAD_PLOTSTYLENAME", plan_.plotStyles});
    }
    // The index leaves the root out of the other objects, so this is where it gets written.
    if (const auto* root = db_.peekAs<AcDbDictionary>(rootId)) {
        writeDictionaryObject(*root, extra);
    }
    // Writes the objects that the added entries point to, so that none of those handles is left
    // without a record.
    writeStandardObjects(handleOf(rootId));
}

void DrawingWriter::writeOtherObject(AcDbObjectId id) {
    const AcDbObject* object = db_.peek(id);
    // The object itself was live when the index was made, but an erased owner further up still
    // keeps it out of the file.
    if (!ownersLive(*object)) {
        return;
    }
    if (const auto* dictionary = dynamic_cast<const AcDbDictionary*>(object)) {
        writeDictionaryObject(*dictionary);
    } else if (const auto* xrecord = dynamic_cast<const AcDbXrecord*>(object)) {
        writeXrecordObject(*xrecord);
    } else if (const auto* foreign = dynamic_cast<const ForeignObject*>(object)) {
        // Table heads and the entries of the tables are written with the tables.
        const auto* owner = db_.peekAs<ForeignObject>(foreign->ownerId());
        // Two kinds of entries were already written by writeTables: those under a foreign table
        // head and the layers kept whole. The null check keeps an object without an owner from
        // matching a layer table id that is null as well.
        const bool tableEntry =
            (owner != nullptr && isTableHead(*owner) &&
             tableNameOf(*owner) == foreign->typeName()) ||
            (!foreign->ownerId().isNull() && foreign->ownerId() == db_.layerTableId());
        if (!isTableHead(*foreign) && !tableEntry) {
            writeForeignObject(w_, *foreign);
        }
    }
}

void DrawingWriter::writeStandardObjects(std::uint64_t root) {
    // Writes a dictionary that exists only in the plan, so there are no kept tags to compare and
    // no extension dictionary.
    const auto dictionary = [this](std::uint64_t handle, std::uint64_t owner,
                                   std::vector<DictionaryEntry> entries) {
        RecordHead head;
        head.handle = handle;
        head.owner = owner;
        writeDictionary(w_, WriteHead{head, nullptr}, DictionaryValues{std::move(entries)});
    };
    if (plan_.groups != 0) {
        dictionary(plan_.groups, root, {});
    }
    // planWrite reserves the dictionary and both layouts together, so one test covers all three
    // handles. The layouts are owned by the dictionary, and each names the block record of its
    // space.
    if (plan_.layouts != 0) {
        dictionary(plan_.layouts, root,
                   {{"Model", plan_.modelLayout}, {"Layout1", plan_.paperLayout}});
        writeLayout(w_, plan_.modelLayout, plan_.layouts, "Model", 0, handleOf(db_.modelSpaceId()));
        writeLayout(w_, plan_.paperLayout, plan_.layouts, "Layout1", 1,
                    handleOf(db_.paperSpaceId()));
    }
    if (plan_.mlineStyles != 0) {
        dictionary(plan_.mlineStyles, root, {{"Standard", plan_.mlineStyle}});
        writeStandardMlineStyle(w_, plan_.mlineStyle, plan_.mlineStyles);
    }
    // The dictionary and its placeholder name each other, as entry and as owner, so they must be
    // written with the same pair of handles.
    if (plan_.plotStyles != 0) {
        writePlotStyleDictionary(w_, plan_.plotStyles, root, plan_.plotStyleNormal);
        writePlaceholder(w_, plan_.plotStyleNormal, plan_.plotStyles);
    }
}

}  // namespace fennimar::dxf
