#include "dxf/dxf_reader.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/block_names.h"
#include "drawing/foreign_content.h"
#include "dxf/dxf_model.h"
#include "dxf/dxf_record.h"
#include "dxf/dxf_tag.h"
#include "host/acutbuildlist.h"

namespace fennimar {

namespace {

using namespace dxf;
using namespace std::string_view_literals;

constexpr int kOldestRelease = 1015;  // AC1015, release 2000

std::string shown(std::string_view text) {
    constexpr std::size_t kShown = 40;
    return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

std::string hex(std::uint64_t handle) {
    return AcDbHandle(handle).text();
}

bool sameBlockName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

// The kinds of record that only the tables section holds.
bool isSymbolTableKind(std::string_view type) {
    static constexpr std::array<std::string_view, 10> kKinds = {
        "TABLE", "VPORT", "LTYPE", "LAYER",    "STYLE",
        "VIEW",  "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};
    return std::find(kKinds.begin(), kKinds.end(), type) != kKinds.end();
}

bool isSubEntity(std::string_view type) {
    return type == "VERTEX" || type == "SEQEND" || type == "ATTRIB";
}

// The 67 tag of an entity: whether it lies in paper space.
bool inPaperSpace(std::span<const DxfTag> tags) {
    for (const DxfTag& tag : tags) {
        if (tag.code == 67) {
            return trimmed(tag.value) == "1";
        }
        if (tag.code == 1001) {
            break;
        }
    }
    return false;
}

bool holdsNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

class DrawingReader {
  public:
    explicit DrawingReader(std::string_view text)
        : records_(text), db_(DrawingDatabase::createBlank()) {
        context_.styleKnown = [this](std::string_view name) { return styles_.contains(name); };
    }

    DxfReadResult read() {
        if (!readSections() || !finish()) {
            return DxfReadResult{nullptr, describe(error_)};
        }
        return DxfReadResult{std::move(db_), {}};
    }

  private:
    struct ExtensionDictionaryReference {
        AcDbObjectId dictionary;
        std::size_t line = 0;
    };

    bool fail(std::size_t line, std::string message) {
        error_ = DxfError{line, std::move(message)};
        return false;
    }
    bool fail(const DxfError& error) {
        error_ = error;
        return false;
    }

    // The next record inside a section; false (with the error set) at a fault or at the end.
    bool nextInSection(std::string_view section) {
        if (records_.next()) {
            return true;
        }
        if (records_.error()) {
            return fail(*records_.error());
        }
        return fail(records_.endLine(), "the file ends inside the " + std::string(section) +
                                            " section; it is truncated");
    }

    bool readSections() {
        bool sawEnd = false;
        while (records_.next()) {
            const std::string_view type = records_.type();
            if (type == "EOF") {
                sawEnd = true;
                endLine_ = records_.line();
                break;
            }
            if (type != "SECTION") {
                return fail(records_.line(), "a section was expected, not \"" + shown(type) + "\"");
            }
            const auto tags = records_.tags();
            if (tags.size() < 2 || tags[1].code != 2) {
                return fail(records_.line(), "the section has no name");
            }
            const std::string name(tags[1].value);
            if (!sections_.insert(name).second) {
                return fail(tags[1].line, "the section " + shown(name) + " appears twice");
            }
            if (name != "HEADER" && !sawHeader_) {
                return fail(tags[1].line,
                            "the drawing does not begin with its header; only "
                            "drawings of release 2000 (AC1015) or later can be read");
            }
            const bool modelled =
                name == "TABLES" || name == "BLOCKS" || name == "ENTITIES" || name == "OBJECTS";
            if (modelled && tags.size() > 2) {
                return fail(tags[2].line, "the section " + shown(name) +
                                              " holds an unexpected group code " +
                                              std::to_string(tags[2].code));
            }
            if (!readSection(name, tags)) {
                return false;
            }
        }
        if (records_.error()) {
            return fail(*records_.error());
        }
        if (!sawEnd) {
            return fail(records_.endLine(),
                        "the file ends before its end marker (EOF); it is truncated");
        }
        if (!sawHeader_) {
            return fail(endLine_,
                        "the drawing ends without a header; only drawings of release "
                        "2000 (AC1015) or later can be read");
        }
        return true;
    }

    bool readSection(const std::string& name, std::span<const DxfTag> tags) {
        if (name == "HEADER") {
            return readHeader(tags.subspan(2)) && expectEnd(name);
        }
        if (name == "TABLES") {
            return readTables();
        }
        if (name == "BLOCKS") {
            return readBlocks();
        }
        if (name == "ENTITIES") {
            return readEntities();
        }
        if (name == "OBJECTS") {
            return readObjects();
        }
        return readKeptSection(name, tags.subspan(2));
    }

    bool expectEnd(std::string_view section) {
        if (!nextInSection(section)) {
            return false;
        }
        if (records_.type() != "ENDSEC") {
            return fail(records_.line(), "the " + std::string(section) +
                                             " section should end here, not with \"" +
                                             shown(records_.type()) + "\"");
        }
        return true;
    }

    // True at the end of the section; false with the error set at a misplaced section mark.
    bool atSectionEnd(std::string_view section, bool& end) {
        const std::string_view type = records_.type();
        end = type == "ENDSEC";
        if (type == "SECTION" || type == "EOF") {
            return fail(records_.line(), "the " + std::string(section) +
                                             " section is not closed (ENDSEC is missing)");
        }
        return true;
    }

    // ---- Header ----------------------------------------------------------------------

    bool readHeader(std::span<const DxfTag> tags) {
        sawHeader_ = true;
        if (!tags.empty() && tags.front().code != 9) {
            return fail(tags.front().line, "the header should begin with a variable name");
        }
        bool sawRelease = false;
        std::string_view codePage;
        for (std::size_t k = 0; k + 1 < tags.size(); ++k) {
            if (tags[k].code != 9) {
                continue;
            }
            const DxfTag& value = tags[k + 1];
            if (tags[k].value == "$ACADVER") {
                sawRelease = true;
                if (!readRelease(value)) {
                    return false;
                }
            } else if (tags[k].value == "$DWGCODEPAGE") {
                codePage = trimmed(value.value);
            } else if (tags[k].value == "$HANDSEED") {
                const auto seed = parseHandle(value.value);
                if (!seed) {
                    return fail(value.line,
                                "the handle seed \"" + shown(value.value) + "\" is not a handle");
                }
                handleSeed_ = *seed;
            }
        }
        if (!sawRelease) {
            const std::size_t line = tags.empty() ? records_.line() : tags.front().line;
            return fail(line,
                        "the header names no release ($ACADVER); only drawings of "
                        "release 2000 (AC1015) or later can be read");
        }
        context_.encoding = encodingFor(release_, codePage);
        db_->preservedSections()["HEADER"] = toRawTags(tags);
        return true;
    }

    bool readRelease(const DxfTag& value) {
        const std::optional<int> release = parseRelease(value.value);
        if (!release) {
            return fail(value.line,
                        "the release \"" + shown(trimmed(value.value)) + "\" is not known");
        }
        if (*release < kOldestRelease) {
            return fail(value.line, "the drawing is of release " +
                                        std::string(trimmed(value.value)) +
                                        "; only release 2000 (AC1015) or later can be read");
        }
        release_ = *release;
        return true;
    }

    // ---- Sections kept whole -----------------------------------------------------------

    // A section our drawing does not model (CLASSES, THUMBNAILIMAGE, ...): its tags, those
    // that follow its name included, kept as they are.
    bool readKeptSection(const std::string& name, std::span<const DxfTag> head) {
        RawTags kept = toRawTags(head);
        for (;;) {
            if (!nextInSection(name)) {
                return false;
            }
            bool end = false;
            if (!atSectionEnd(name, end)) {
                return false;
            }
            if (end) {
                break;
            }
            const auto tags = records_.tags();
            for (const DxfTag& tag : tags) {
                kept.push_back(RawTag{tag.code, std::string(tag.value)});
            }
        }
        db_->preservedSections()[name] = std::move(kept);
        return true;
    }

    // ---- Handles, owners, extension dictionaries ---------------------------------------

    bool noteHandle(std::uint64_t handle, std::size_t line) {
        const auto [place, added] = handleLines_.emplace(handle, line);
        if (!added) {
            return fail(line, "the handle " + hex(handle) + " is given twice (first on line " +
                                  std::to_string(place->second) + ")");
        }
        highestHandle_ = std::max(highestHandle_, handle);
        return true;
    }

    AcDbObjectId idOf(std::uint64_t handle) {
        return handle == 0 ? AcDbObjectId::kNull : db_->findOrReserveHandle(AcDbHandle(handle));
    }

    bool add(std::unique_ptr<AcDbObject> object, std::uint64_t handle, AcDbObjectId owner,
             std::size_t line, AcDbObjectId& id) {
        std::unique_ptr<AcDbObject> added = std::move(object);
        const Acad::ErrorStatus status = db_->addObject(added, AcDbHandle(handle), owner, id);
        if (status == Acad::eDuplicateKey) {
            return fail(line, "a block record of this name is defined twice");
        }
        if (status != Acad::eOk) {
            return fail(line, "the object " + hex(handle) + " cannot be added to the drawing");
        }
        return true;
    }

    bool linkExtensionDictionary(AcDbObjectId id, std::uint64_t dictionary, std::size_t line) {
        if (dictionary == 0) {
            return true;
        }
        const AcDbObjectId dictionaryId = idOf(dictionary);
        db_->setExtensionDictionary(id, dictionaryId);
        extensionDictionaries_.push_back({dictionaryId, line});
        return true;
    }

    void keepTemplate(AcDbObjectId id, bool needsTemplate, std::span<const DxfTag> tags) {
        if (needsTemplate) {
            RawTags* kept = db_->preservedTags(id);
            RawTags raw = toRawTags(tags);
            kept->insert(kept->end(), std::make_move_iterator(raw.begin()),
                         std::make_move_iterator(raw.end()));
        }
    }

    // Reads a record kept whole: its handle, owner and extension dictionary.
    struct ForeignHead {
        std::uint64_t handle = 0;
        std::uint64_t owner = 0;
        std::size_t ownerLine = 0;
        std::uint64_t extensionDictionary = 0;
        std::size_t extensionDictionaryLine = 0;
        RecordLayout layout;
    };

    bool readForeignHead(std::span<const DxfTag> tags, ForeignHead& head) {
        if (const auto error = layoutOf(tags, head.layout)) {
            return fail(*error);
        }
        const std::string type(shown(tags.front().value));
        if (!head.layout.handle) {
            return fail(tags.front().line, "the " + type + " has no handle");
        }
        const DxfTag& handleTag = tags[*head.layout.handle];
        const auto handle = parseHandle(handleTag.value);
        if (!handle || *handle == 0) {
            return fail(handleTag.line,
                        "the handle \"" + shown(handleTag.value) + "\" is not valid");
        }
        head.handle = *handle;
        if (head.layout.owner) {
            const DxfTag& ownerTag = tags[*head.layout.owner];
            const auto owner = parseHandle(ownerTag.value);
            if (!owner) {
                return fail(ownerTag.line,
                            "the owner \"" + shown(ownerTag.value) + "\" is not a handle");
            }
            head.owner = *owner;
            head.ownerLine = ownerTag.line;
        }
        for (const ApplicationGroup& group : head.layout.groups) {
            if (group.name != "ACAD_XDICTIONARY"sv) {
                continue;
            }
            for (std::size_t k = group.begin; k < group.end; ++k) {
                if (tags[k].code == 360) {
                    const auto dictionary = parseHandle(tags[k].value);
                    if (!dictionary || *dictionary == 0) {
                        return fail(tags[k].line, "the extension dictionary \"" +
                                                      shown(tags[k].value) + "\" is not a handle");
                    }
                    head.extensionDictionary = *dictionary;
                    head.extensionDictionaryLine = tags[k].line;
                    break;
                }
            }
            break;
        }
        return noteHandle(head.handle, handleTag.line);
    }

    bool addForeignObject(std::span<const DxfTag> tags, AcDbObjectId owner, AcDbObjectId& id) {
        ForeignHead head;
        if (!readForeignHead(tags, head)) {
            return false;
        }
        if (owner.isNull()) {
            owner = idOf(head.owner);
        }
        auto object = std::make_unique<ForeignObject>(std::string(tags.front().value),
                                                      toRawTags(tags.subspan(1)));
        return add(std::move(object), head.handle, owner, tags.front().line, id) &&
               linkExtensionDictionary(id, head.extensionDictionary, head.extensionDictionaryLine);
    }

    // ---- Tables --------------------------------------------------------------------------

    bool readTables() {
        for (;;) {
            if (!nextInSection("TABLES")) {
                return false;
            }
            bool end = false;
            if (!atSectionEnd("TABLES", end)) {
                return false;
            }
            if (end) {
                return true;
            }
            if (records_.type() != "TABLE") {
                return fail(records_.line(),
                            "a table was expected, not \"" + shown(records_.type()) + "\"");
            }
            if (!readTable()) {
                return false;
            }
        }
    }

    bool readTable() {
        const auto tags = records_.tags();
        std::string_view name;
        for (const DxfTag& tag : tags) {
            if (tag.code == 2) {
                name = tag.value;
                break;
            }
        }
        if (name.empty()) {
            return fail(records_.line(), "the table has no name");
        }
        const std::string tableName(name);
        AcDbObjectId table;
        const bool blocks = tableName == "BLOCK_RECORD";
        if (blocks) {
            if (!db_->blockTableId().isNull()) {
                return fail(records_.line(), "the drawing has two block tables");
            }
            if (!readBlockTable(tags, table)) {
                return false;
            }
        } else if (!addForeignObject(tags, AcDbObjectId::kNull, table)) {
            return false;
        }
        for (;;) {
            if (!nextInSection("TABLES")) {
                return false;
            }
            const std::string_view type = records_.type();
            if (type == "ENDTAB") {
                return true;
            }
            if (type == "TABLE" || type == "ENDSEC" || type == "SECTION" || type == "EOF") {
                return fail(records_.line(),
                            "the table " + shown(tableName) + " is not closed (ENDTAB is missing)");
            }
            AcDbObjectId entry;
            if (blocks) {
                if (type != "BLOCK_RECORD") {
                    return fail(records_.line(), "the block table holds a \"" + shown(type) + "\"");
                }
                if (!readBlockRecord(records_.tags(), table)) {
                    return false;
                }
            } else {
                if (type != tableName) {
                    return fail(records_.line(), "the table " + shown(tableName) + " holds a \"" +
                                                     shown(type) + "\"");
                }
                if (!addForeignObject(records_.tags(), table, entry)) {
                    return false;
                }
                if (type == "STYLE") {
                    noteTextStyle(records_.tags(), entry);
                }
            }
        }
    }

    void noteTextStyle(std::span<const DxfTag> tags, AcDbObjectId id) {
        for (const DxfTag& tag : tags) {
            if (tag.code == 2) {
                styles_.emplace(unescapedText(tag.value, context_.encoding).text, id);
                return;
            }
        }
    }

    bool readBlockTable(std::span<const DxfTag> tags, AcDbObjectId& id) {
        ParsedRecord<BlockTableValues> parsed;
        if (parseBlockTable(tags, context_, parsed) == ParseOutcome::refused) {
            return fail(context_.error);
        }
        if (!noteHandle(parsed.head.handle, parsed.head.handleLine) ||
            !add(std::make_unique<AcDbBlockTable>(), parsed.head.handle, AcDbObjectId::kNull,
                 tags.front().line, id)) {
            return false;
        }
        db_->setBlockTableId(id);
        keepTemplate(id, parsed.needsTemplate, tags);
        return linkExtensionDictionary(id, parsed.head.extensionDictionary,
                                       parsed.head.extensionDictionaryLine);
    }

    bool readBlockRecord(std::span<const DxfTag> tags, AcDbObjectId table) {
        ParsedRecord<BlockRecordValues> parsed;
        if (parseBlockRecord(tags, context_, parsed) == ParseOutcome::refused) {
            return fail(context_.error);
        }
        const std::string& name = parsed.values.name;
        if (holdsNul(name)) {
            return fail(tags.front().line, "the block record's name holds a NUL character");
        }
        AcDbObjectId id;
        if (!noteHandle(parsed.head.handle, parsed.head.handleLine)) {
            return false;
        }
        std::unique_ptr<AcDbObject> record = DrawingDatabase::newBlockTableRecord(name);
        const Acad::ErrorStatus status =
            db_->addObject(record, AcDbHandle(parsed.head.handle), table, id);
        if (status == Acad::eDuplicateKey) {
            return fail(tags.front().line, "the block record " + shown(name) + " is defined twice");
        }
        if (status != Acad::eOk) {
            return fail(tags.front().line,
                        "the block record " + shown(name) + " cannot be added to the drawing");
        }
        if (sameBlockName(name, ACDB_MODEL_SPACE)) {
            db_->setModelSpaceId(id);
        } else if (sameBlockName(name, ACDB_PAPER_SPACE)) {
            db_->setPaperSpaceId(id);
        }
        blockRecords_.emplace(blockNameKey(name), id);
        keepTemplate(id, parsed.needsTemplate, tags);
        return linkExtensionDictionary(id, parsed.head.extensionDictionary,
                                       parsed.head.extensionDictionaryLine);
    }

    // ---- Blocks --------------------------------------------------------------------------

    AcDbObjectId blockRecordNamed(std::string_view name) const {
        const auto found = blockRecords_.find(blockNameKey(name));
        return found == blockRecords_.end() ? AcDbObjectId::kNull : found->second;
    }

    bool readBlocks() {
        for (;;) {
            if (!nextInSection("BLOCKS")) {
                return false;
            }
            bool end = false;
            if (!atSectionEnd("BLOCKS", end)) {
                return false;
            }
            if (end) {
                return true;
            }
            if (records_.type() != "BLOCK") {
                return fail(records_.line(),
                            "a block was expected, not \"" + shown(records_.type()) + "\"");
            }
            if (!readBlock()) {
                return false;
            }
        }
    }

    // The begin or end of a block: kept with its block record.
    bool keepBlockMark(std::span<const DxfTag> tags, AcDbObjectId record) {
        ForeignHead head;
        if (!readForeignHead(tags, head)) {
            return false;
        }
        RawTags* kept = db_->preservedTags(record);
        RawTags raw = toRawTags(tags);
        kept->insert(kept->end(), std::make_move_iterator(raw.begin()),
                     std::make_move_iterator(raw.end()));
        return true;
    }

    bool readBlock() {
        const auto tags = records_.tags();
        const std::size_t line = records_.line();
        ForeignHead head;
        if (const auto error = layoutOf(tags, head.layout)) {
            return fail(*error);
        }
        AcDbObjectId record;
        if (head.layout.owner) {
            const auto owner = parseHandle(tags[*head.layout.owner].value);
            if (owner) {
                record = db_->findByHandle(AcDbHandle(*owner));
            }
        }
        std::string name;
        for (const DxfTag& tag : tags) {
            if (tag.code == 2) {
                name = unescapedText(tag.value, context_.encoding).text;
                break;
            }
        }
        if (db_->peekAs<AcDbBlockTableRecord>(record) == nullptr) {
            record = blockRecordNamed(name);
        }
        if (record.isNull()) {
            return fail(line, "the block " + shown(name) + " has no block record");
        }
        if (!blockBegun_.insert(record).second) {
            return fail(line, "the block " + shown(name) + " is defined twice");
        }
        if (!keepBlockMark(tags, record)) {
            return false;
        }
        lastMainEntity_ = AcDbObjectId::kNull;
        for (;;) {
            if (!nextInSection("BLOCKS")) {
                return false;
            }
            const std::string_view type = records_.type();
            if (type == "ENDBLK") {
                return keepBlockMark(records_.tags(), record);
            }
            if (type == "BLOCK" || type == "ENDSEC" || type == "SECTION" || type == "EOF") {
                return fail(records_.line(),
                            "the block " + shown(name) + " is not closed (ENDBLK is missing)");
            }
            if (!readEntity(records_.tags(), record)) {
                return false;
            }
        }
    }

    // ---- Entities ------------------------------------------------------------------------

    bool readEntities() {
        lastMainEntity_ = AcDbObjectId::kNull;
        for (;;) {
            if (!nextInSection("ENTITIES")) {
                return false;
            }
            bool end = false;
            if (!atSectionEnd("ENTITIES", end)) {
                return false;
            }
            if (end) {
                return true;
            }
            if (!readEntity(records_.tags(), AcDbObjectId::kNull)) {
                return false;
            }
        }
    }

    // The owner of an entity: the one its 330 tag names, or else the entity it follows (for
    // the vertices and attributes of a complex entity), the block it stands in, or the model
    // or paper space.
    bool entityOwner(std::span<const DxfTag> tags, std::uint64_t ownerHandle, std::size_t ownerLine,
                     AcDbObjectId block, AcDbObjectId& owner) {
        const std::string type(shown(tags.front().value));
        const std::size_t line = tags.front().line;
        if (ownerHandle != 0) {
            owner = db_->findByHandle(AcDbHandle(ownerHandle));
            const AcDbObject* object = db_->peek(owner);
            const auto* ownerEntity = dynamic_cast<const AcDbEntity*>(object);
            if (dynamic_cast<const AcDbBlockTableRecord*>(object) == nullptr &&
                ownerEntity == nullptr) {
                return fail(ownerLine, "the owner " + hex(ownerHandle) + " of the " + type +
                                           " is no block in the drawing");
            }
            // The parts of a complex entity belong to it, and it to a block: no deeper.
            if (ownerEntity != nullptr &&
                db_->peekAs<AcDbBlockTableRecord>(ownerEntity->ownerId()) == nullptr) {
                return fail(ownerLine, "the owner " + hex(ownerHandle) + " of the " + type +
                                           " is itself part of another entity");
            }
            return true;
        }
        if (isSubEntity(tags.front().value)) {
            owner = lastMainEntity_;
        } else if (!block.isNull()) {
            owner = block;
        } else {
            owner = inPaperSpace(tags) ? db_->paperSpaceId() : db_->modelSpaceId();
        }
        if (owner.isNull()) {
            return fail(line, "the " + type + " belongs to no block");
        }
        return true;
    }

    template <class Entity>
    static void setEntityValues(Entity& entity, const EntityValues& values) {
        entity.setLayer(values.layer.c_str());
        entity.setColorIndex(static_cast<Adesk::UInt16>(values.color));
    }

    bool addEntity(std::unique_ptr<AcDbEntity> entity, std::span<const DxfTag> tags,
                   const RecordHead& head, bool needsTemplate, AcDbObjectId block) {
        AcDbObjectId owner;
        AcDbObjectId id;
        if (!noteHandle(head.handle, head.handleLine) ||
            !entityOwner(tags, head.owner, head.ownerLine, block, owner) ||
            !add(std::move(entity), head.handle, owner, tags.front().line, id)) {
            return false;
        }
        if (!isSubEntity(tags.front().value)) {
            lastMainEntity_ = id;
        }
        keepTemplate(id, needsTemplate, tags);
        return linkExtensionDictionary(id, head.extensionDictionary, head.extensionDictionaryLine);
    }

    bool readEntity(std::span<const DxfTag> tags, AcDbObjectId block) {
        const std::string_view type = tags.front().value;
        // The begin and end of a block mark where its entities stand; kept as an entity, one
        // would be written inside a block and end it there.
        if (type == "BLOCK" || type == "ENDBLK") {
            return fail(tags.front().line, std::string(type == "BLOCK" ? "a block begin (BLOCK)"
                                                                       : "a block end (ENDBLK)") +
                                               " belongs in the blocks section");
        }
        if (type == "LWPOLYLINE") {
            ParsedRecord<PolylineValues> parsed;
            const ParseOutcome outcome = parsePolyline(tags, context_, parsed);
            if (outcome == ParseOutcome::refused) {
                return fail(context_.error);
            }
            if (outcome == ParseOutcome::modelled && !holdsNul(parsed.values.entity.layer)) {
                const PolylineValues& values = parsed.values;
                auto polyline =
                    std::make_unique<AcDbPolyline>(static_cast<unsigned>(values.vertices.size()));
                unsigned index = 0;
                for (const PolylineVertex& vertex : values.vertices) {
                    polyline->addVertexAt(index++, AcGePoint2d(vertex.x, vertex.y), vertex.bulge,
                                          vertex.startWidth, vertex.endWidth);
                }
                polyline->setClosed(values.closed);
                setEntityValues(*polyline, values.entity);
                return addEntity(std::move(polyline), tags, parsed.head, parsed.needsTemplate,
                                 block);
            }
        } else if (type == "TEXT") {
            ParsedRecord<TextValues> parsed;
            const ParseOutcome outcome = parseText(tags, context_, parsed);
            if (outcome == ParseOutcome::refused) {
                return fail(context_.error);
            }
            const TextValues& values = parsed.values;
            if (outcome == ParseOutcome::modelled && !holdsNul(values.text) &&
                !holdsNul(values.entity.layer)) {
                const auto style = styles_.find(values.styleName);
                const AcDbObjectId styleId =
                    style == styles_.end() ? AcDbObjectId::kNull : style->second;
                const auto point = [](const Point3& p) { return AcGePoint3d(p[0], p[1], p[2]); };
                auto text = std::make_unique<AcDbText>(point(values.position), values.text.c_str(),
                                                       styleId, values.height, values.rotation);
                text->setHorizontalMode(static_cast<AcDb::TextHorzMode>(values.horizontalMode));
                text->setVerticalMode(static_cast<AcDb::TextVertMode>(values.verticalMode));
                text->setAlignmentPoint(point(values.alignment));
                setEntityValues(*text, values.entity);
                return addEntity(std::move(text), tags, parsed.head, parsed.needsTemplate, block);
            }
        }
        return readForeignEntity(tags, block);
    }

    bool readForeignEntity(std::span<const DxfTag> tags, AcDbObjectId block) {
        ForeignHead head;
        if (!readForeignHead(tags, head)) {
            return false;
        }
        AcDbObjectId owner;
        if (!entityOwner(tags, head.owner, head.ownerLine, block, owner)) {
            return false;
        }
        const auto rest = tags.subspan(1);
        auto entity =
            std::make_unique<ForeignEntity>(std::string(tags.front().value), toRawTags(rest));
        const EntityPropertyTags properties = entityPropertyTags(rest);
        if (properties.layer) {
            entity->setLayer(
                foreignLayer(rest[*properties.layer].value, context_.encoding).c_str());
        }
        if (properties.color) {
            entity->setColorIndex(
                static_cast<Adesk::UInt16>(foreignColor(rest[*properties.color].value)));
        }
        AcDbObjectId id;
        if (!add(std::move(entity), head.handle, owner, tags.front().line, id)) {
            return false;
        }
        if (!isSubEntity(tags.front().value)) {
            lastMainEntity_ = id;
        }
        return linkExtensionDictionary(id, head.extensionDictionary, head.extensionDictionaryLine);
    }

    // ---- Objects -------------------------------------------------------------------------

    bool readObjects() {
        for (;;) {
            if (!nextInSection("OBJECTS")) {
                return false;
            }
            bool end = false;
            if (!atSectionEnd("OBJECTS", end)) {
                return false;
            }
            if (end) {
                return true;
            }
            if (!readObject(records_.tags())) {
                return false;
            }
        }
    }

    bool readObject(std::span<const DxfTag> tags) {
        const std::string_view type = tags.front().value;
        const std::size_t line = tags.front().line;
        if (isSymbolTableKind(type)) {
            return fail(line, "a " + shown(type) + " belongs in the tables section");
        }
        if (type == "DICTIONARY") {
            ParsedRecord<DictionaryValues> parsed;
            const ParseOutcome outcome = parseDictionary(tags, context_, parsed);
            if (outcome == ParseOutcome::refused) {
                return fail(context_.error);
            }
            const auto& entries = parsed.values.entries;
            const bool plain = std::none_of(entries.begin(), entries.end(),
                                            [](const auto& entry) { return holdsNul(entry.name); });
            if (outcome == ParseOutcome::modelled && plain) {
                AcDbObjectId id;
                if (!noteHandle(parsed.head.handle, parsed.head.handleLine) ||
                    !add(std::make_unique<AcDbDictionary>(), parsed.head.handle,
                         idOf(parsed.head.owner), line, id)) {
                    return false;
                }
                for (const DictionaryEntry& entry : entries) {
                    if (db_->addDictionaryEntry(id, entry.name, idOf(entry.handle)) != Acad::eOk) {
                        return fail(line,
                                    "the dictionary holds two entries named " + shown(entry.name));
                    }
                }
                if (db_->namedObjectsDictionaryId().isNull() && parsed.head.owner == 0) {
                    db_->setNamedObjectsDictionaryId(id);
                }
                keepTemplate(id, parsed.needsTemplate, tags);
                return linkExtensionDictionary(id, parsed.head.extensionDictionary,
                                               parsed.head.extensionDictionaryLine);
            }
        } else if (type == "XRECORD") {
            RecordHead head;
            bool needsTemplate = false;
            ResbufChain chain;
            const ParseOutcome outcome =
                parseXrecordChain(tags, context_, head, needsTemplate, chain);
            if (outcome == ParseOutcome::refused) {
                return fail(context_.error);
            }
            if (outcome == ParseOutcome::modelled) {
                auto xrecord = std::make_unique<AcDbXrecord>();
                if (chain) {
                    DrawingDatabase::adoptChain(*xrecord, std::move(chain));
                }
                AcDbObjectId id;
                if (!noteHandle(head.handle, head.handleLine) ||
                    !add(std::move(xrecord), head.handle, idOf(head.owner), line, id)) {
                    return false;
                }
                keepTemplate(id, needsTemplate, tags);
                return linkExtensionDictionary(id, head.extensionDictionary,
                                               head.extensionDictionaryLine);
            }
        }
        AcDbObjectId id;
        return addForeignObject(tags, AcDbObjectId::kNull, id);
    }

    // ---- The end -------------------------------------------------------------------------

    bool finish() {
        if (db_->blockTableId().isNull()) {
            return fail(endLine_,
                        "the drawing ends without a block table (BLOCK_RECORD); only "
                        "drawings of release 2000 (AC1015) or later can be read");
        }
        for (const ExtensionDictionaryReference& reference : extensionDictionaries_) {
            const AcDbObject* object = db_->peek(reference.dictionary);
            const auto* foreign = dynamic_cast<const ForeignObject*>(object);
            const bool dictionary = dynamic_cast<const AcDbDictionary*>(object) != nullptr ||
                                    (foreign != nullptr && foreign->typeName() == "DICTIONARY");
            if (!dictionary) {
                const std::string handle = db_->handleOf(reference.dictionary).text();
                return fail(reference.line,
                            object == nullptr
                                ? "the extension dictionary " + handle + " is not in the drawing"
                                : "the extension dictionary " + handle + " is no dictionary");
            }
        }
        const std::uint64_t seed =
            std::max({handleSeed_, highestHandle_ + 1, db_->handleSeed().value()});
        if (seed != db_->handleSeed().value()) {
            db_->setHandleSeed(AcDbHandle(seed));
        }
        // What every drawing has, should the file lack it.
        const auto addMissingRecord = [this](const char* name) {
            std::unique_ptr<AcDbObject> record = DrawingDatabase::newBlockTableRecord(name);
            AcDbObjectId id;
            db_->addObject(record, AcDbHandle(), db_->blockTableId(), id);
            return id;
        };
        if (db_->modelSpaceId().isNull()) {
            db_->setModelSpaceId(addMissingRecord(ACDB_MODEL_SPACE));
        }
        if (db_->paperSpaceId().isNull()) {
            db_->setPaperSpaceId(addMissingRecord(ACDB_PAPER_SPACE));
        }
        if (db_->namedObjectsDictionaryId().isNull()) {
            std::unique_ptr<AcDbObject> dictionary = std::make_unique<AcDbDictionary>();
            AcDbObjectId id;
            db_->addObject(dictionary, AcDbHandle(), AcDbObjectId::kNull, id);
            db_->setNamedObjectsDictionaryId(id);
        }
        return true;
    }

    DxfRecordScanner records_;
    std::unique_ptr<DrawingDatabase> db_;
    ParseContext context_;
    DxfError error_;
    std::set<std::string> sections_;
    bool sawHeader_ = false;
    std::size_t endLine_ = 0;  // the line of the end marker
    int release_ = 0;
    std::uint64_t handleSeed_ = 0;
    std::uint64_t highestHandle_ = 0;
    std::unordered_map<std::uint64_t, std::size_t> handleLines_;
    std::map<std::string, AcDbObjectId, std::less<>> styles_;
    std::unordered_map<std::string, AcDbObjectId> blockRecords_;  // by blockNameKey
    std::set<AcDbObjectId> blockBegun_;
    std::vector<ExtensionDictionaryReference> extensionDictionaries_;
    AcDbObjectId lastMainEntity_;
};

}  // namespace

DxfReadResult readDxf(std::string_view text) {
    if (text.size() > kMaxFileBytes) {
        return DxfReadResult{nullptr, "the drawing file is larger than " +
                                          std::to_string(kMaxFileBytes >> 20) + " MiB"};
    }
    if (text.empty()) {
        return DxfReadResult{nullptr, "the drawing file is empty"};
    }
    return DrawingReader(text).read();
}

}  // namespace fennimar
