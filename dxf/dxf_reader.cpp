/*
 * Turns the text of a drawing file into a drawing database in one strict pass, with optional
 * rewriting before it. Text that is empty or too large is refused first; recovery, when asked for,
 * rewrites the text, and an older release is then upgraded into yet another text. The walk pulls
 * records from the scanner and hands them to the builder, and a method that reads a section, table
 * or block ends with the scanner on its closing mark, so the caller's next step moves past it. The
 * first fault stops everything: false travels up with the error stored, and its line is mapped
 * back through each rewritten text.
 */
#include "dxf/dxf_reader.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>

#include "dxf/block_table.h"
#include "dxf/drawing_builder.h"
#include "dxf/drawing_recovery.h"
#include "dxf/dxf_record.h"
#include "dxf/dxf_tag.h"
#include "dxf/group_codes.h"
#include "dxf/header_section.h"
#include "dxf/kept_tags.h"
#include "dxf/release_upgrade.h"
#include "dxf/tag_text.h"

namespace fennimar {

namespace {

using namespace dxf;

// The kinds of record that only the tables section holds.
bool isSymbolTableKind(std::string_view type) {
    // The comparison is exact, so a name in lower case is not among these.
    static constexpr std::array<std::string_view, 10> kKinds = {
        "TABLE", "VPORT", "LTYPE", "LAYER",    "STYLE",
        "VIEW",  "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};
    return std::find(kKinds.begin(), kKinds.end(), type) != kKinds.end();
}

// Where a section, table or block ends early.
bool isSectionMark(std::string_view type) {
    // SECTION and EOF count as well as ENDSEC, so an open table or block is reported at the mark
    // that cuts it short, even when ENDSEC is missing too.
    return type == "ENDSEC" || type == "SECTION" || type == "EOF";
}

// The strict walk over a file's sections: the order and nesting of sections, tables and blocks
// is checked here, and each record is handed to the builder, which makes the drawing of it.
class DrawingReader {
  public:
    explicit DrawingReader(std::string_view text) : records_(text) {}

    // The drawing, or null with error() set.
    std::unique_ptr<DrawingDatabase> read() {
        // refused() runs only when finish() fails; it copies the builder's error and gives false.
        // finish() comes after the whole walk, because endLine_ is known only then.
        if (!readSections() || !(builder_.finish(endLine_) || refused())) {
            return nullptr;
        }
        return builder_.take();
    }
    [[nodiscard]] const DxfError& refusal() const { return error_; }

  private:
    // Gives false in every case, so that a caller can set the error and stop with a single return.
    bool fail(std::size_t line, std::string message) {
        error_ = DxfError{line, std::move(message)};
        return false;
    }
    bool fail(const DxfError& error) {
        error_ = error;
        return false;
    }
    // A record the builder refused.
    bool refused() { return fail(builder_.error()); }

    // The next record inside a section; false (with the error set) at a fault or at the end.
    bool nextInSection(std::string_view section) {
        if (records_.next()) {
            return true;
        }
        // next() gives false both for a fault and for the end of the text. The fault is looked at
        // first, or a malformed tag would be reported as a truncated file.
        if (records_.error()) {
            return fail(*records_.error());
        }
        return fail(records_.endLine(), "the file ends inside the " + std::string(section) +
                                            " section; it is truncated");
    }

    // The next record of a section, or false: at the section's end (`end` set), or with the
    // error set at a misplaced section mark.
    bool nextOfSection(std::string_view section, bool& end) {
        // Reset on every call, since false has two meanings here: with `end` true the section
        // closed properly, with `end` false an error is set. The section readers return `end`
        // after their loop for this reason.
        end = false;
        if (!nextInSection(section)) {
            return false;
        }
        const std::string_view type = records_.type();
        if (type == "SECTION" || type == "EOF") {
            return fail(records_.line(), "the " + std::string(section) +
                                             " section is not closed (ENDSEC is missing)");
        }
        end = type == "ENDSEC";
        return !end;
    }

    // Reads up to the end marker; records after EOF are not looked at.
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
                return fail(records_.line(),
                            "a section was expected, not \"" + excerpt(type) + "\"");
            }
            if (!readSection(records_.tags())) {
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
        // Reached without a header only when EOF is the first record, because readSection refuses
        // any other section that comes before HEADER.
        if (!sawHeader_) {
            return fail(endLine_, "the drawing ends without a header");
        }
        return true;
    }

    bool readSection(std::span<const DxfTag> tags) {
        // tags[0] is the SECTION tag itself, so the name has to be the tag right after it.
        if (tags.size() < 2 || tags[1].code != codes::kName) {
            return fail(records_.line(), "the section has no name");
        }
        const std::string name(tags[1].value);
        // Kept sections are entered here as well, so a second CLASSES is refused just like a
        // second ENTITIES.
        if (!sections_.insert(name).second) {
            return fail(tags[1].line, "the section " + excerpt(name) + " appears twice");
        }
        if (name != "HEADER" && !sawHeader_) {
            return fail(tags[1].line, "the drawing does not begin with its header");
        }
        const bool modelled =
            name == "TABLES" || name == "BLOCKS" || name == "ENTITIES" || name == "OBJECTS";
        // These four are rebuilt from their records and have no place for loose tags after the
        // name. Refusing them keeps them from being lost unnoticed; other sections keep such tags.
        if (modelled && tags.size() > 2) {
            return fail(tags[2].line, "the section " + excerpt(name) +
                                          " holds an unexpected group code " +
                                          std::to_string(tags[2].code));
        }
        if (name == "HEADER") {
            return readHeaderSection(tags.subspan(2));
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

    // The header's variables are not records of their own: they are the remaining tags of the
    // SECTION record, after its type and name. That is why the very next record must be ENDSEC.
    bool readHeaderSection(std::span<const DxfTag> variables) {
        sawHeader_ = true;
        HeaderValues header;
        if (const auto error = readHeader(variables, records_.line(), header)) {
            return fail(*error);
        }
        // The builder has the encoding and the handle seed before it gets any record, since no
        // other section is accepted ahead of the header.
        builder_.setEncoding(header.encoding);
        builder_.setHandleSeed(header.handleSeed);
        builder_.keepSection("HEADER", toRawTags(variables));
        if (!nextInSection("HEADER")) {
            return false;
        }
        if (records_.type() != "ENDSEC") {
            return fail(records_.line(), "the HEADER section should end here, not with \"" +
                                             excerpt(records_.type()) + "\"");
        }
        return true;
    }

    // A section our drawing does not model (CLASSES, THUMBNAILIMAGE, ...): its tags, those
    // that follow its name included, kept as they are.
    bool readKeptSection(const std::string& name, std::span<const DxfTag> head) {
        RawTags kept = toRawTags(head);
        bool end = false;
        // The loop stops at ENDSEC without keeping it, so the kept tags hold neither the section's
        // name nor its closing mark.
        while (nextOfSection(name, end)) {
            keepTags(kept, records_.tags());
        }
        if (!end) {
            return false;
        }
        builder_.keepSection(name, std::move(kept));
        return true;
    }

    // ---- Tables --------------------------------------------------------------------------

    bool readTables() {
        bool end = false;
        while (nextOfSection("TABLES", end)) {
            if (records_.type() != "TABLE") {
                return fail(records_.line(),
                            "a table was expected, not \"" + excerpt(records_.type()) + "\"");
            }
            if (!readTable()) {
                return false;
            }
        }
        return end;
    }

    bool readTable() {
        const auto tags = records_.tags();
        // The first name tag anywhere in the record counts, so a handle or other tags may stand
        // before it.
        const auto nameTag = std::ranges::find(tags, codes::kName, &DxfTag::code);
        if (nameTag == tags.end() || nameTag->value.empty()) {
            return fail(records_.line(), "the table has no name");
        }
        // A copy, because the name is still compared with each entry after the scanner has moved
        // on.
        const std::string name(nameTag->value);
        const bool blocks = name == kBlockTableName;
        AcDbObjectId table;
        if (blocks && builder_.hasBlockTable()) {
            return fail(records_.line(), "the drawing has two block tables");
        }
        // The builder fills in `table`, and every entry read below is added under that id.
        if (!(blocks ? builder_.addBlockTable(tags, table) : builder_.addTable(tags, table))) {
            return refused();
        }
        for (;;) {
            // Not nextOfSection: ENDSEC inside a table is a fault here, not an ordinary end, and
            // is reported below as a missing ENDTAB.
            if (!nextInSection("TABLES")) {
                return false;
            }
            const std::string_view type = records_.type();
            if (type == "ENDTAB") {
                return true;
            }
            if (type == "TABLE" || isSectionMark(type)) {
                return fail(records_.line(),
                            "the table " + excerpt(name) + " is not closed (ENDTAB is missing)");
            }
            // A table holds records of its own name only: in the table LAYER, a LAYER record is
            // taken and an LTYPE record is refused.
            if (type != name) {
                return fail(
                    records_.line(),
                    blocks ? "the block table holds a \"" + excerpt(type) + "\""
                           : "the table " + excerpt(name) + " holds a \"" + excerpt(type) + "\"");
            }
            const bool added = blocks ? builder_.addBlockRecord(records_.tags(), table)
                                      : builder_.addTableEntry(records_.tags(), table);
            if (!added) {
                return refused();
            }
        }
    }

    // ---- Blocks --------------------------------------------------------------------------

    bool readBlocks() {
        bool end = false;
        while (nextOfSection("BLOCKS", end)) {
            if (records_.type() != "BLOCK") {
                return fail(records_.line(),
                            "a block was expected, not \"" + excerpt(records_.type()) + "\"");
            }
            if (!readBlock()) {
                return false;
            }
        }
        return end;
    }

    // beginBlock gives the id of the block's record, which every entity up to ENDBLK is added to
    // and endBlock closes; the name serves only the error message.
    bool readBlock() {
        AcDbObjectId record;
        std::string name;
        if (!builder_.beginBlock(records_.tags(), record, name)) {
            return refused();
        }
        for (;;) {
            if (!nextInSection("BLOCKS")) {
                return false;
            }
            const std::string_view type = records_.type();
            if (type == "ENDBLK") {
                return builder_.endBlock(records_.tags(), record) || refused();
            }
            if (type == "BLOCK" || isSectionMark(type)) {
                return fail(records_.line(),
                            "the block " + excerpt(name) + " is not closed (ENDBLK is missing)");
            }
            if (!readEntity(record)) {
                return false;
            }
        }
    }

    // ---- Entities and objects ------------------------------------------------------------

    bool readEntities() {
        // Called before the first entity and also for an empty section, so the builder knows that
        // what follows belongs to no block being read.
        builder_.beginLayoutEntities();
        bool end = false;
        while (nextOfSection("ENTITIES", end)) {
            if (!readEntity(AcDbObjectId::kNull)) {
                return false;
            }
        }
        return end;
    }

    // An entity of a block, or of the entities section (block null).
    bool readEntity(AcDbObjectId block) {
        const std::string_view type = records_.type();
        // The begin and end of a block mark where its entities stand; kept as an entity, one
        // would be written inside a block and end it there.
        if (type == "BLOCK" || type == "ENDBLK") {
            return fail(records_.line(), std::string(type == "BLOCK" ? "a block begin (BLOCK)"
                                                                     : "a block end (ENDBLK)") +
                                             " belongs in the blocks section");
        }
        return builder_.addEntity(records_.tags(), block) || refused();
    }

    bool readObjects() {
        bool end = false;
        while (nextOfSection("OBJECTS", end)) {
            const std::string_view type = records_.type();
            // Checked before the builder sees the record: a LAYER in this section, for instance,
            // is refused at its own line instead of being added as an object.
            if (isSymbolTableKind(type)) {
                return fail(records_.line(),
                            "a " + excerpt(type) + " belongs in the tables section");
            }
            if (!builder_.addObject(records_.tags())) {
                return refused();
            }
        }
        return end;
    }

    DxfRecordScanner records_;
    DrawingBuilder builder_;
    DxfError error_;
    std::set<std::string> sections_;
    bool sawHeader_ = false;
    std::size_t endLine_ = 0;  // the line of the end marker
};

}  // namespace

namespace {

// The line number just past the text when it ends in a newline: two lines each closed by one give
// 3, while without the last newline the result is 2.
std::size_t lineAfterEnd(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1;
}

std::optional<std::string> refusalOfSize(std::string_view text) {
    // A file of exactly the limit is still read. The shift by 20 turns bytes into MiB for the
    // message.
    if (text.size() > kMaxFileBytes) {
        return "the drawing file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    }
    if (text.empty()) {
        return "the drawing file is empty";
    }
    return std::nullopt;
}

// Reads a drawing of any release the reader takes (older ones upgraded first); a refusal names
// the line of `text`.
std::optional<DxfError> readAnyRelease(std::string_view text, ReadDrawing& read) {
    const std::optional<int> older = olderReleaseOf(text);
    // Declared outside the branch because the reader below works on this text, and originOf needs
    // its line origins after a refusal.
    TagText upgraded;
    if (older) {
        if (auto error = upgradeRelease(text, upgraded)) {
            return error;
        }
    }
    DrawingReader reader(older ? std::string_view(upgraded.text()) : text);
    read.drawing = reader.read();
    if (!read.drawing) {
        // The reader counted lines in the upgraded text, so its refusal is translated to the line
        // of `text` it came from. Text read directly needs no translation.
        return older ? upgraded.originOf(reader.refusal(), lineAfterEnd(text)) : reader.refusal();
    }
    // 0 means that the file was read without an upgrade.
    read.olderRelease = older.value_or(0);
    return std::nullopt;
}

}  // namespace

Result<ReadDrawing> readDrawingText(std::string_view text) {
    if (auto refusal = refusalOfSize(text)) {
        return Failure{std::move(*refusal)};
    }
    ReadDrawing read;
    if (const auto error = readAnyRelease(text, read)) {
        return Failure{describe(*error)};
    }
    return read;
}

// Repairs first, then reads as usual, so an older release is upgraded from the repaired text. The
// list of repairs reaches the caller only with a drawing; on failure only the message is returned.
Result<ReadDrawing> recoverDrawingText(std::string_view text) {
    if (auto refusal = refusalOfSize(text)) {
        return Failure{std::move(*refusal)};
    }
    ReadDrawing read;
    TagText recovered;
    if (const auto error = recoverTags(text, recovered, read.repairs)) {
        return Failure{describe(*error)};
    }
    if (const auto error = readAnyRelease(recovered.text(), read)) {
        // The error names a line of the recovered text and is mapped to the user's file here. For
        // an older release this is the second mapping: from upgraded to recovered text in
        // readAnyRelease, then from recovered to original.
        DxfError refusal = recovered.originOf(*error, lineAfterEnd(text));
        refusal.message += "; recovery cannot repair this";
        return Failure{describe(refusal)};
    }
    return read;
}

// For callers that want the drawing alone: whether an upgrade took place is not passed on.
Result<std::unique_ptr<DrawingDatabase>> readDxf(std::string_view text) {
    Result<ReadDrawing> read = readDrawingText(text);
    if (!read) {
        return Failure{read.error()};
    }
    // The drawing is held by a unique_ptr, which cannot be copied, so it is moved out of the
    // result.
    return std::move(std::move(read).value().drawing);
}

// A quick test of how the text starts, not of whether it can be read: a binary drawing passes too.
bool beginsAsDrawing(std::string_view text) {
    if (isBinaryDrawing(text)) {
        return true;
    }
    DxfTagScanner scanner(text);
    DxfTag tag;
    while (scanner.next(tag)) {
        // Comment tags may precede the first section. The first other tag decides, so a comment
        // followed by SECTION gives true, while a text starting with EOF, or holding only
        // comments, gives false.
        if (tag.code != codes::kComment) {
            return tag.code == codes::kType && trimmed(tag.value) == "SECTION";
        }
    }
    return false;
}

}  // namespace fennimar
