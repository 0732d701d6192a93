#include "dxf/dxf_writer.h"

#include <algorithm>
#include <limits>
#include <map>
#include <new>
#include <numeric>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/foreign_content.h"
#include "dxf/dxf_model.h"
#include "dxf/dxf_skeleton.h"
#include "dxf/dxf_tag_writer.h"

namespace fennimar {

namespace {

using namespace dxf;
using namespace std::string_view_literals;

// The tags of one record among kept tags: from its 0 tag to the next 0 tag.
struct Segment {
    const RawTag* begin = nullptr;
    const RawTag* end = nullptr;
    [[nodiscard]] bool empty() const { return begin == end; }
    [[nodiscard]] RawTags tags() const { return {begin, end}; }
};

Segment segmentOf(const RawTags* kept, std::string_view type) {
    if (kept == nullptr) {
        return {};
    }
    for (auto at = kept->begin(); at != kept->end(); ++at) {
        if (at->code == 0 && at->value == type) {
            auto end = at + 1;
            while (end != kept->end() && end->code != 0) {
                ++end;
            }
            return {&*at, kept->data() + (end - kept->begin())};
        }
    }
    return {};
}

void writeSegment(DxfTagWriter& writer, const Segment& segment) {
    for (const RawTag* tag = segment.begin; tag != segment.end; ++tag) {
        writer.raw(tag->code, tag->value);
    }
}

// The encoding of the file the drawing was read from; a drawing made here is written in our
// release, code page 1252.
TextEncoding encodingOf(const DrawingDatabase& db) {
    const auto header = db.preservedSections().find("HEADER");
    if (header == db.preservedSections().end()) {
        return TextEncoding::codePage1252;
    }
    const RawTags& tags = header->second;
    int release = 0;
    std::string_view codePage;
    for (std::size_t k = 0; k + 1 < tags.size(); ++k) {
        if (tags[k].code == 9 && tags[k].value == "$ACADVER") {
            release = parseRelease(tags[k + 1].value).value_or(0);
        } else if (tags[k].code == 9 && tags[k].value == "$DWGCODEPAGE") {
            codePage = trimmed(tags[k + 1].value);
        }
    }
    return encodingFor(release, codePage);
}

// The part of a file one writer makes: the entities of model and paper space and the other
// objects are numbered as one list (the entities first), and a writer makes those of its range
// together with the fixed parts that stand at a position in it: the sections before the first
// entity at 0, the end of the entities and the start of the objects before the first object,
// the end of the file after the last. The parts of all slices, in order, are the whole file.
struct Slice {
    std::size_t begin = 0;
    std::size_t end = std::numeric_limits<std::size_t>::max();
    bool last = true;  // makes the end of the file
};

class DrawingWriter {
  public:
    DrawingWriter(const DrawingDatabase& db, DxfTagWriter& writer, const Slice& slice = {})
        : db_(db), w_(writer), slice_(slice) {
        context_.encoding = writer.encoding();
        context_.styleKnown = [this](std::string_view name) {
            return styleNames_.contains(std::string(name));
        };
    }

    DxfWriteResult write() {
        index();
        if (!plan()) {
            return {false, error_};
        }
        const std::size_t entities = layoutEntities_.size();
        const std::size_t total = entities + otherObjects_.size();
        if (makes(0, total)) {
            writeHeader();
            writeClasses();
            if (!writeTables() || !writeBlocks()) {
                return {false, error_};
            }
            w_.raw(0, "SECTION");
            w_.raw(2, "ENTITIES");
        }
        for (std::size_t item = std::max(slice_.begin, std::size_t{0});
             item < std::min(slice_.end, entities); ++item) {
            if (!writeEntityTree(layoutEntities_[item])) {
                return {false, error_};
            }
        }
        if (makes(entities, total)) {
            w_.raw(0, "ENDSEC");
            beginObjects();
        }
        for (std::size_t item = std::max(slice_.begin, entities);
             item < std::min(slice_.end, total); ++item) {
            if (!writeOtherObject(otherObjects_[item - entities])) {
                return {false, error_};
            }
        }
        if (makes(total, total)) {
            w_.raw(0, "ENDSEC");
            writeKeptSections();
            w_.raw(0, "EOF");
        }
        return {true, {}};
    }

    // What each entity and object costs to write, roughly in reals written, in the order of
    // the numbered list; for cutting a drawing into slices of even work.
    std::vector<std::size_t> itemCosts() {
        index();
        std::vector<std::size_t> costs;
        costs.reserve(layoutEntities_.size() + otherObjects_.size());
        for (const AcDbObjectId id : layoutEntities_) {
            const auto* polyline = db_.peekAs<AcDbPolyline>(id);
            costs.push_back(polyline != nullptr ? 2 * polyline->vertices().size() + kItemCost
                                                : kItemCost);
        }
        costs.insert(costs.end(), otherObjects_.size(), kItemCost);
        return costs;
    }

  private:
    static constexpr std::size_t kItemCost = 8;

    // Whether this writer makes the fixed part standing at the position.
    [[nodiscard]] bool makes(std::size_t position, std::size_t total) const {
        return slice_.begin <= position &&
               (position < slice_.end || (position == total && slice_.last));
    }

    // ---- Looking at the drawing ----------------------------------------------------------

    [[nodiscard]] bool live(AcDbObjectId id) const {
        const AcDbObject* object = db_.peek(id);
        return object != nullptr && !object->isErased();
    }

    // Whether no owner above the object is erased (an erased cable takes its extension
    // dictionary and records with it).
    [[nodiscard]] bool ownersLive(const AcDbObject& object) const {
        constexpr int kDeepest = 64;
        AcDbObjectId owner = object.ownerId();
        for (int depth = 0; depth < kDeepest && !owner.isNull(); ++depth) {
            const AcDbObject* above = db_.peek(owner);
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

    [[nodiscard]] std::uint64_t handleOf(AcDbObjectId id) const {
        return id.isNull() ? 0 : db_.handleOf(id).value();
    }

    [[nodiscard]] const std::vector<AcDbObjectId>& childrenOf(AcDbObjectId id) const {
        static const std::vector<AcDbObjectId> kNone;
        const auto found = children_.find(id.serial());
        return found == children_.end() ? kNone : found->second;
    }

    [[nodiscard]] static bool isTableHead(const AcDbObject& object) {
        const auto* foreign = dynamic_cast<const ForeignObject*>(&object);
        return foreign != nullptr && foreign->typeName() == "TABLE";
    }

    // An entry of a symbol table other than the block table: owned by the table's head and
    // of the kind the table is named for.
    [[nodiscard]] bool isTableEntry(const ForeignObject& object) const {
        const auto* owner = db_.peekAs<ForeignObject>(object.ownerId());
        return owner != nullptr && isTableHead(*owner) && tableNameOf(*owner) == object.typeName();
    }

    static std::string tableNameOf(const ForeignObject& table) {
        for (const RawTag& tag : table.tags()) {
            if (tag.code == 2) {
                return std::string(trimmed(tag.value));
            }
        }
        return {};
    }

    // One walk over every object: what the sections write, in the order of creation, and the
    // parts of entities and table heads. The sections then visit only their own objects.
    void index() {
        for (const AcDbObjectId id : db_.objectsInCreationOrder()) {
            const AcDbObject* object = db_.peek(id);
            if (object == nullptr || object->isErased()) {
                continue;
            }
            const auto* entity = dynamic_cast<const AcDbEntity*>(object);
            const auto* foreign = dynamic_cast<const ForeignObject*>(object);
            if (!object->ownerId().isNull() && (entity != nullptr || foreign != nullptr)) {
                children_[object->ownerId().serial()].push_back(id);
            }
            if (isTableHead(*object)) {
                tablesPresent_.insert(tableNameOf(dynamic_cast<const ForeignObject&>(*object)));
                tableObjects_.push_back(id);
            } else if (id == db_.blockTableId()) {
                tableObjects_.push_back(id);
            }
            if (entity != nullptr && (entity->ownerId() == db_.modelSpaceId() ||
                                      entity->ownerId() == db_.paperSpaceId())) {
                layoutEntities_.push_back(id);
            }
            if (entity == nullptr && id != db_.namedObjectsDictionaryId()) {
                otherObjects_.push_back(id);
            }
            if (const auto* style = dynamic_cast<const ForeignObject*>(object);
                style != nullptr && style->typeName() == "STYLE") {
                for (const RawTag& tag : style->tags()) {
                    if (tag.code == 2) {
                        std::string name = unescapedText(tag.value, context_.encoding).text;
                        styleNames_.insert(name);
                        styleOf_.emplace(id.serial(), std::move(name));
                        break;
                    }
                }
            }
        }
        if (!db_.blockTableId().isNull()) {
            tablesPresent_.insert("BLOCK_RECORD");
            for (const AcDbObjectId id : db_.blockTableRecords()) {
                if (live(id)) {
                    blockRecords_.push_back(id);
                }
            }
        }
        if (const auto* root = db_.peekAs<AcDbDictionary>(db_.namedObjectsDictionaryId())) {
            // Every entry the root's writing keeps (all but the erased, as writeDictionaryObject
            // has it) holds its name, even one whose object never came: a standard entry added
            // beside it would give the file two entries of one name.
            for (const AcDbDictionary::Entry& entry : root->entries()) {
                const AcDbObject* object = db_.peek(entry.id);
                if (object == nullptr || !object->isErased()) {
                    rootEntries_.insert(entry.name);
                }
            }
        }
    }

    // ---- What is written anew ------------------------------------------------------------

    struct BlockMarks {
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
    };

    struct Plan {
        std::vector<std::pair<std::string_view, std::uint64_t>> tables;
        StandardTableLinks links;
        std::map<std::uint64_t, BlockMarks> blockMarks;  // by record serial
        std::uint64_t groups = 0;
        std::uint64_t layouts = 0;
        std::uint64_t modelLayout = 0;
        std::uint64_t paperLayout = 0;
        std::uint64_t mlineStyles = 0;
        std::uint64_t mlineStyle = 0;
        std::uint64_t plotStyles = 0;
        std::uint64_t plotStyleNormal = 0;
        std::uint64_t seed = 0;
    };

    bool plan() {
        if (db_.blockTableId().isNull() || db_.modelSpaceId().isNull() ||
            db_.paperSpaceId().isNull() || db_.namedObjectsDictionaryId().isNull()) {
            error_ = "the drawing has no block table, model space, paper space or root dictionary";
            return false;
        }
        std::uint64_t next = db_.handleSeed().value();
        if (next == 0) {
            error_ = "the drawing has no handle left for what its file needs";
            return false;
        }
        const auto take = [&next](std::uint64_t count = 1) {
            const std::uint64_t first = next;
            next += count;
            return first;
        };
        for (const std::string_view table : kStandardTables) {
            if (!tablesPresent_.contains(std::string(table))) {
                const std::uint64_t first = take(standardTableHandles(table));
                plan_.tables.emplace_back(table, first);
                if (table == "STYLE") {
                    plan_.links.textStyle = standardTextStyleHandle(first);
                }
            }
        }
        for (const AcDbObjectId record : blockRecords_) {
            if (segmentOf(db_.preservedTags(record), "BLOCK").empty()) {
                BlockMarks marks;
                marks.begin = take();
                marks.end = take();
                plan_.blockMarks.emplace(record.serial(), marks);
            }
        }
        if (!rootEntries_.contains("ACAD_GROUP")) {
            plan_.groups = take();
        }
        if (!rootEntries_.contains("ACAD_LAYOUT")) {
            plan_.layouts = take();
            plan_.modelLayout = take();
            plan_.paperLayout = take();
        }
        if (!rootEntries_.contains("ACAD_MLINESTYLE")) {
            plan_.mlineStyles = take();
            plan_.mlineStyle = take();
        }
        if (!rootEntries_.contains("ACAD_PLOTSTYLENAME")) {
            plan_.plotStyles = take();
            plan_.plotStyleNormal = take();
            plan_.links.plotStyle = plan_.plotStyleNormal;
        }
        if (next < db_.handleSeed().value()) {
            error_ = "the drawing has no handle left for what its file needs";
            return false;
        }
        plan_.seed = next;
        return true;
    }

    // ---- Header, classes, kept sections --------------------------------------------------

    void writeHeader() {
        const auto header = db_.preservedSections().find("HEADER");
        if (header == db_.preservedSections().end()) {
            writeDefaultHeader(w_, plan_.seed);
            return;
        }
        w_.raw(0, "SECTION");
        w_.raw(2, "HEADER");
        const RawTags& tags = header->second;
        bool wroteSeed = false;
        for (std::size_t k = 0; k < tags.size(); ++k) {
            w_.raw(tags[k].code, tags[k].value);
            if (tags[k].code == 9 && tags[k].value == "$HANDSEED" && k + 1 < tags.size()) {
                w_.handle(tags[k + 1].code, plan_.seed);
                wroteSeed = true;
                ++k;
            }
        }
        if (!wroteSeed) {
            w_.raw(9, "$HANDSEED");
            w_.handle(5, plan_.seed);
        }
        w_.raw(0, "ENDSEC");
    }

    void writeClasses() {
        const auto classes = db_.preservedSections().find("CLASSES");
        if (classes == db_.preservedSections().end()) {
            writeDefaultClasses(w_);
            return;
        }
        writeSection("CLASSES", classes->second);
    }

    void writeSection(std::string_view name, const RawTags& tags) {
        w_.raw(0, "SECTION");
        w_.raw(2, name);
        writeRaw(w_, tags);
        w_.raw(0, "ENDSEC");
    }

    void writeKeptSections() {
        for (const auto& [name, tags] : db_.preservedSections()) {
            if (name != "HEADER" && name != "CLASSES") {
                writeSection(name, tags);
            }
        }
    }

    // ---- Modelled records ----------------------------------------------------------------

    RecordHead headOf(const AcDbObject& object) const {
        RecordHead head;
        head.handle = handleOf(object.objectId());
        head.owner = handleOf(object.ownerId());
        if (live(object.extensionDictionary())) {
            head.extensionDictionary = handleOf(object.extensionDictionary());
        }
        return head;
    }

    // Writes a modelled object: its kept tags when they still hold its values, else its
    // values with the kept tags it does not model merged in.
    template <class Values, class Parse, class Write>
    void writeModelled(AcDbObjectId id, std::string_view type, const RecordHead& head,
                       const Values& values, Parse parse, Write write) {
        const Segment kept = segmentOf(db_.preservedTags(id), type);
        if (!kept.empty()) {
            const RawTags tags = kept.tags();
            const std::vector<DxfTag> views = asRecordTags(tags);
            ParsedRecord<Values> parsed;
            if (parse(views, context_, parsed) == ParseOutcome::modelled) {
                if (parsed.values == values && parsed.head == head) {
                    writeSegment(w_, kept);
                } else {
                    write(WriteHead{head, &parsed.unmodelled}, values);
                }
                return;
            }
        }
        write(WriteHead{head, nullptr}, values);
    }

    // ---- Tables --------------------------------------------------------------------------

    bool writeTables() {
        w_.raw(0, "SECTION");
        w_.raw(2, "TABLES");
        for (const auto& [table, first] : plan_.tables) {
            writeStandardTable(w_, table, first, plan_.links);
        }
        for (const AcDbObjectId id : tableObjects_) {
            const AcDbObject* object = db_.peek(id);
            if (isTableHead(*object)) {
                const auto& table = dynamic_cast<const ForeignObject&>(*object);
                const std::string name = tableNameOf(table);
                writeForeignObject(table);
                for (const AcDbObjectId entry : childrenOf(id)) {
                    const auto* foreign = db_.peekAs<ForeignObject>(entry);
                    if (foreign != nullptr && foreign->typeName() == name) {
                        writeForeignObject(*foreign);
                    }
                }
                w_.raw(0, "ENDTAB");
            } else if (id == db_.blockTableId()) {
                writeBlockTable(*object);
            }
        }
        w_.raw(0, "ENDSEC");
        return true;
    }

    void writeForeignObject(const ForeignObject& object) {
        w_.raw(0, object.typeName());
        writeRaw(w_, object.tags());
    }

    void writeBlockTable(const AcDbObject& table) {
        BlockTableValues values;
        values.count = static_cast<std::int64_t>(blockRecords_.size());
        writeModelled(table.objectId(), "TABLE", headOf(table), values, parseBlockTable,
                      [this](const WriteHead& head, const BlockTableValues& v) {
                          dxf::writeBlockTable(w_, head, v);
                      });
        for (const AcDbObjectId id : blockRecords_) {
            const auto& record = *db_.peekAs<AcDbBlockTableRecord>(id);
            BlockRecordValues recordValues;
            record.getName(recordValues.name);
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
        w_.raw(0, "ENDTAB");
    }

    // ---- Blocks and entities -------------------------------------------------------------

    bool writeBlocks() {
        w_.raw(0, "SECTION");
        w_.raw(2, "BLOCKS");
        for (const AcDbObjectId id : blockRecords_) {
            const auto& record = *db_.peekAs<AcDbBlockTableRecord>(id);
            const bool paperSpace = id == db_.paperSpaceId();
            const bool layout = paperSpace || id == db_.modelSpaceId();
            const RawTags* kept = db_.preservedTags(id);
            const auto marks = plan_.blockMarks.find(id.serial());
            const Segment begin = segmentOf(kept, "BLOCK");
            if (begin.empty()) {
                std::string name;
                record.getName(name);
                writeBlockBegin(w_, marks->second.begin, handleOf(id), name, paperSpace);
            } else {
                writeSegment(w_, begin);
            }
            if (!layout) {
                for (const AcDbObjectId entity : record.entityIds()) {
                    if (!writeEntityTree(entity)) {
                        return false;
                    }
                }
            }
            const Segment end = segmentOf(kept, "ENDBLK");
            if (marks != plan_.blockMarks.end() || end.empty()) {
                const std::uint64_t handle =
                    marks != plan_.blockMarks.end() ? marks->second.end : 0;
                if (handle == 0) {
                    error_ = "the block " + db_.handleOf(id).text() + " has a begin but no end";
                    return false;
                }
                writeBlockEnd(w_, handle, handleOf(id), paperSpace);
            } else {
                writeSegment(w_, end);
            }
        }
        w_.raw(0, "ENDSEC");
        return true;
    }

    // An entity and the entities it owns (the vertices of a polyline, the attributes of an
    // insert), which follow it in the file.
    bool writeEntityTree(AcDbObjectId id) {
        const auto* entity = db_.peekAs<AcDbEntity>(id);
        if (entity == nullptr || entity->isErased()) {
            return true;
        }
        writeEntity(*entity);
        for (const AcDbObjectId child : childrenOf(id)) {
            const auto* part = db_.peekAs<AcDbEntity>(child);
            if (part != nullptr) {
                writeEntity(*part);
            }
        }
        return true;
    }

    static EntityValues entityValuesOf(const AcDbEntity& entity) {
        return EntityValues{entity.layer(), entity.colorIndex()};
    }

    void writeEntity(const AcDbEntity& entity) {
        const bool paperSpace = entity.ownerId() == db_.paperSpaceId();
        if (const auto* polyline = dynamic_cast<const AcDbPolyline*>(&entity)) {
            PolylineValues values;
            values.entity = entityValuesOf(entity);
            values.closed = polyline->isClosed();
            values.vertices.reserve(polyline->vertices().size());
            for (const AcDbPolyline::Vertex& vertex : polyline->vertices()) {
                values.vertices.push_back(PolylineVertex{vertex.point.x, vertex.point.y,
                                                         vertex.bulge, vertex.startWidth,
                                                         vertex.endWidth});
            }
            writeModelled(entity.objectId(), "LWPOLYLINE", headOf(entity), values, parsePolyline,
                          [this, paperSpace](const WriteHead& head, const PolylineValues& v) {
                              writePolyline(w_, head, paperSpace, v);
                          });
        } else if (const auto* text = dynamic_cast<const AcDbText*>(&entity)) {
            TextValues values;
            values.entity = entityValuesOf(entity);
            const AcGePoint3d position = text->position();
            const AcGePoint3d alignment = text->alignmentPoint();
            values.position = {position.x, position.y, position.z};
            values.alignment = {alignment.x, alignment.y, alignment.z};
            values.text = text->textStringConst();
            if (const auto style = styleOf_.find(text->textStyle().serial());
                style != styleOf_.end() && !text->textStyle().isNull()) {
                values.styleName = style->second;
            }
            values.height = text->height();
            values.rotation = text->rotation();
            values.horizontalMode = text->horizontalMode();
            values.verticalMode = text->verticalMode();
            writeModelled(entity.objectId(), "TEXT", headOf(entity), values, parseText,
                          [this, paperSpace](const WriteHead& head, const TextValues& v) {
                              writeText(w_, head, paperSpace, v);
                          });
        } else if (const auto* foreign = dynamic_cast<const ForeignEntity*>(&entity)) {
            writeForeignEntity(*foreign);
        }
    }

    // A foreign entity as it was read, with the layer and colour our drawing holds for it.
    void writeForeignEntity(const ForeignEntity& entity) {
        const RawTags& tags = entity.tags();
        const std::vector<DxfTag> views = asRecordTags(tags);
        const EntityPropertyTags properties = entityPropertyTags(views);
        const std::string_view layer = entity.layer();
        const int color = entity.colorIndex();
        w_.raw(0, entity.typeName());
        const auto insertMissing = [&] {
            if (!properties.layer && layer != "0") {
                w_.text(8, layer);
            }
            if (!properties.color && color != AcDb::kColorByLayer) {
                w_.integer(62, color);
            }
        };
        for (std::size_t k = 0; k < tags.size(); ++k) {
            if (k == properties.insertAt) {
                insertMissing();
            }
            if (properties.layer && k == *properties.layer &&
                foreignLayer(tags[k].value, context_.encoding) != layer) {
                w_.text(8, layer);
            } else if (properties.color && k == *properties.color &&
                       foreignColor(tags[k].value) != color) {
                w_.integer(62, color);
            } else {
                w_.raw(tags[k].code, tags[k].value);
            }
        }
        if (properties.insertAt >= tags.size()) {
            insertMissing();
        }
    }

    // ---- Objects -------------------------------------------------------------------------

    DictionaryValues dictionaryValuesOf(const AcDbDictionary& dictionary) const {
        DictionaryValues values;
        values.entries.reserve(dictionary.entries().size());
        for (const AcDbDictionary::Entry& entry : dictionary.entries()) {
            const AcDbObject* object = db_.peek(entry.id);
            if (object != nullptr && object->isErased()) {
                continue;
            }
            values.entries.push_back(DictionaryEntry{entry.name, handleOf(entry.id)});
        }
        return values;
    }

    void writeDictionaryObject(const AcDbDictionary& dictionary,
                               const std::vector<DictionaryEntry>& extra = {}) {
        if (segmentOf(db_.preservedTags(dictionary.objectId()), "DICTIONARY").empty()) {
            // Nothing kept beside its values: written straight from the dictionary.
            std::vector<DictionaryEntryView> entries;
            entries.reserve(dictionary.entries().size() + extra.size());
            for (const AcDbDictionary::Entry& entry : dictionary.entries()) {
                const AcDbObject* object = db_.peek(entry.id);
                if (object == nullptr || !object->isErased()) {
                    entries.push_back({entry.name, handleOf(entry.id)});
                }
            }
            for (const DictionaryEntry& entry : extra) {
                entries.push_back({entry.name, entry.handle});
            }
            dxf::writeDictionary(w_, WriteHead{headOf(dictionary), nullptr}, entries);
            return;
        }
        DictionaryValues values = dictionaryValuesOf(dictionary);
        values.entries.insert(values.entries.end(), extra.begin(), extra.end());
        writeModelled(dictionary.objectId(), "DICTIONARY", headOf(dictionary), values,
                      parseDictionary, [this](const WriteHead& head, const DictionaryValues& v) {
                          dxf::writeDictionary(w_, head, v);
                      });
    }

    bool xrecordValuesOf(const AcDbXrecord& xrecord, XrecordValues& values) {
        resbuf* head = nullptr;
        const Acad::ErrorStatus status = xrecord.rbChain(&head);
        const ResbufChain chain(head);
        if (status != Acad::eOk) {
            error_ = "the xrecord " + db_.handleOf(xrecord.objectId()).text() + " cannot be read";
            return false;
        }
        for (const resbuf* node = chain.get(); node != nullptr; node = node->rbnext) {
            XrecordValue value;
            value.code = node->restype;
            switch (acdbGroupCodeValueKind(node->restype)) {
                case AcDbValueKind::text:
                case AcDbValueKind::handle:
                    value.text = node->resval.rstring == nullptr ? "" : node->resval.rstring;
                    break;
                case AcDbValueKind::point:
                    std::copy(node->resval.rpoint, node->resval.rpoint + 3, value.point.begin());
                    break;
                case AcDbValueKind::real:
                    value.point[0] = node->resval.rreal;
                    break;
                case AcDbValueKind::int16:
                case AcDbValueKind::boolean:
                    value.integer = node->resval.rint;
                    break;
                case AcDbValueKind::int32:
                    value.integer = node->resval.rlong;
                    break;
                case AcDbValueKind::int64:
                    value.integer = node->resval.mnInt64;
                    break;
                case AcDbValueKind::unknown:
                    continue;
            }
            values.data.push_back(std::move(value));
        }
        return true;
    }

    bool writeXrecordObject(const AcDbXrecord& xrecord) {
        const AcDbObjectId id = xrecord.objectId();
        if (segmentOf(db_.preservedTags(id), "XRECORD").empty()) {
            dxf::writeXrecord(w_, WriteHead{headOf(xrecord), nullptr},
                              DrawingDatabase::storedChain(xrecord));
            return true;
        }
        XrecordValues values;
        if (!xrecordValuesOf(xrecord, values)) {
            return false;
        }
        writeModelled(id, "XRECORD", headOf(xrecord), values, parseXrecord,
                      [this](const WriteHead& head, const XrecordValues& v) {
                          dxf::writeXrecord(w_, head, v);
                      });
        return true;
    }

    // The start of the objects section: the root dictionary and the standard objects.
    void beginObjects() {
        w_.raw(0, "SECTION");
        w_.raw(2, "OBJECTS");
        const AcDbObjectId rootId = db_.namedObjectsDictionaryId();
        const std::uint64_t root = handleOf(rootId);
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
        if (const auto* rootDictionary = db_.peekAs<AcDbDictionary>(rootId)) {
            writeDictionaryObject(*rootDictionary, extra);
        }
        writeStandardObjects(root);
    }

    bool writeOtherObject(AcDbObjectId id) {
        const AcDbObject* object = db_.peek(id);
        if (!ownersLive(*object)) {
            return true;
        }
        if (const auto* dictionary = dynamic_cast<const AcDbDictionary*>(object)) {
            writeDictionaryObject(*dictionary);
        } else if (const auto* xrecord = dynamic_cast<const AcDbXrecord*>(object)) {
            return writeXrecordObject(*xrecord);
        } else if (const auto* foreign = dynamic_cast<const ForeignObject*>(object)) {
            if (!isTableHead(*foreign) && !isTableEntry(*foreign)) {
                writeForeignObject(*foreign);
            }
        }
        return true;
    }

    void writeStandardObjects(std::uint64_t root) {
        const auto dictionary = [this](std::uint64_t handle, std::uint64_t owner,
                                       std::vector<DictionaryEntry> entries) {
            RecordHead head;
            head.handle = handle;
            head.owner = owner;
            dxf::writeDictionary(w_, WriteHead{head, nullptr},
                                 DictionaryValues{std::move(entries)});
        };
        if (plan_.groups != 0) {
            dictionary(plan_.groups, root, {});
        }
        if (plan_.layouts != 0) {
            dictionary(plan_.layouts, root,
                       {{"Model", plan_.modelLayout}, {"Layout1", plan_.paperLayout}});
            writeLayout(w_, plan_.modelLayout, plan_.layouts, "Model", 0,
                        handleOf(db_.modelSpaceId()));
            writeLayout(w_, plan_.paperLayout, plan_.layouts, "Layout1", 1,
                        handleOf(db_.paperSpaceId()));
        }
        if (plan_.mlineStyles != 0) {
            dictionary(plan_.mlineStyles, root, {{"Standard", plan_.mlineStyle}});
            writeStandardMlineStyle(w_, plan_.mlineStyle, plan_.mlineStyles);
        }
        if (plan_.plotStyles != 0) {
            writePlotStyleDictionary(w_, plan_.plotStyles, root, plan_.plotStyleNormal);
            writePlaceholder(w_, plan_.plotStyleNormal, plan_.plotStyles);
        }
    }

    const DrawingDatabase& db_;
    DxfTagWriter& w_;
    ParseContext context_;
    std::string error_;
    std::unordered_map<std::uint64_t, std::vector<AcDbObjectId>> children_;
    std::vector<AcDbObjectId> tableObjects_;    // table heads and the block table
    std::vector<AcDbObjectId> layoutEntities_;  // of model space and paper space
    std::vector<AcDbObjectId> otherObjects_;    // neither entities nor the root dictionary
    std::set<std::string> tablesPresent_;
    std::set<std::string> styleNames_;
    std::unordered_map<std::uint64_t, std::string> styleOf_;
    std::vector<AcDbObjectId> blockRecords_;
    std::set<std::string> rootEntries_;
    Plan plan_;
    Slice slice_;
};

// A drawing of this much work (see itemCosts) or more is written by several threads.
constexpr std::size_t kCostWrittenInParallel = 200'000;
constexpr unsigned kMostWriters = 4;

// Cuts the drawing into slices of about even work, one a thread; one slice for a small
// drawing or a single core.
std::vector<Slice> slicesOf(const DrawingDatabase& drawing, TextEncoding encoding,
                            const DxfWriteOptions& options) {
    const unsigned writers = options.writers != 0
                                 ? options.writers
                                 : std::min(std::thread::hardware_concurrency(), kMostWriters);
    if (writers < 2) {
        return {Slice{}};
    }
    DxfTagWriter unused(encoding);
    const std::vector<std::size_t> costs = DrawingWriter(drawing, unused).itemCosts();
    const std::size_t total = std::accumulate(costs.begin(), costs.end(), std::size_t{0});
    if (options.writers == 0 && total < kCostWrittenInParallel) {
        return {Slice{}};
    }
    std::vector<Slice> slices;
    std::size_t begin = 0;
    std::size_t spent = 0;
    for (std::size_t item = 0; item < costs.size() && slices.size() + 1 < writers; ++item) {
        spent += costs[item];
        if (spent * writers >= total * (slices.size() + 1)) {
            slices.push_back(Slice{begin, item + 1, false});
            begin = item + 1;
        }
    }
    slices.push_back(Slice{begin, std::numeric_limits<std::size_t>::max(), true});
    return slices;
}

// A slice's text, kept in the pieces the tag writer hands on: no piece is copied again as the
// text grows, and no room is held beyond the last piece.
struct SliceText {
    DxfWriteResult result;
    std::vector<std::string> pieces;
};

SliceText writeSliceText(const DrawingDatabase& drawing, TextEncoding encoding,
                         const Slice& slice) {
    try {
        SliceText made;
        DxfTagWriter writer(encoding, [&made](std::string_view piece) {
            made.pieces.emplace_back(piece);
            return true;
        });
        made.result = DrawingWriter(drawing, writer, slice).write();
        static_cast<void>(writer.finish());
        return made;
    } catch (const std::bad_alloc&) {
        return {{false, "there is not enough memory to write the drawing"}, {}};
    }
}

// Writes the first slice with `writeFirst` on this thread while the other slices are written
// into memory by threads of their own; their texts follow in order.
template <class WriteFirst>
std::pair<DxfWriteResult, std::vector<SliceText>> writeSlices(const DrawingDatabase& drawing,
                                                              TextEncoding encoding,
                                                              const DxfWriteOptions& options,
                                                              WriteFirst writeFirst) {
    const std::vector<Slice> slices = slicesOf(drawing, encoding, options);
    std::vector<SliceText> others(slices.size() - 1);
    DxfWriteResult first;
    {
        std::vector<std::jthread> threads;
        threads.reserve(others.size());
        for (std::size_t k = 1; k < slices.size(); ++k) {
            threads.emplace_back([&drawing, encoding, &slice = slices[k], &made = others[k - 1]] {
                made = writeSliceText(drawing, encoding, slice);
            });
        }
        first = writeFirst(slices.front());
    }
    return {std::move(first), std::move(others)};
}

}  // namespace

DxfWriteResult writeDxf(const DrawingDatabase& drawing, const DxfSink& sink,
                        const DxfWriteOptions& options) {
    const TextEncoding encoding = encodingOf(drawing);
    auto [first, others] = writeSlices(drawing, encoding, options, [&](const Slice& slice) {
        DxfTagWriter writer(encoding, sink);
        DxfWriteResult result = DrawingWriter(drawing, writer, slice).write();
        if (!writer.finish() && result.ok) {
            result = {false, "the drawing file could not be written"};
        }
        return result;
    });
    if (!first.ok) {
        return first;
    }
    for (const SliceText& other : others) {
        if (!other.result.ok) {
            return other.result;
        }
        for (const std::string& piece : other.pieces) {
            if (!sink(piece)) {
                return {false, "the drawing file could not be written"};
            }
        }
    }
    return first;
}

std::string writeDxf(const DrawingDatabase& drawing, const DxfWriteOptions& options) {
    const TextEncoding encoding = encodingOf(drawing);
    std::string text;
    auto [first, others] = writeSlices(drawing, encoding, options, [&](const Slice& slice) {
        DxfTagWriter writer(encoding);
        DxfWriteResult result = DrawingWriter(drawing, writer, slice).write();
        text = writer.take();
        return result;
    });
    if (!first.ok) {
        return {};
    }
    for (const SliceText& other : others) {
        if (!other.result.ok) {
            return {};
        }
        for (const std::string& piece : other.pieces) {
            text += piece;
        }
    }
    return text;
}

}  // namespace fennimar
