/*
 * Rewrites a drawing older than release 2000 as tags of release 2000, so that one reader can serve
 * both. The text is scanned twice: the survey finds the highest handle and the blocks, then each
 * record is passed on by the section it stands in and given the handle, owner and subclass markers
 * it lacks. Handles made here start above those surveyed, which is why the survey must end before
 * the first tag is written. Missing header and block table are filled in on the way.
 * olderReleaseOf decides beforehand whether a text is of this kind.
 */
#include "dxf/release_upgrade.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>
#include <unordered_map>
#include <vector>

#include "drawing/block_names.h"
#include "drawing/drawing_database.h"
#include "dxf/dxf_record.h"
#include "dxf/dxf_skeleton.h"
#include "dxf/group_codes.h"
#include "dxf/subclass_markers.h"

namespace fennimar::dxf {

namespace {

constexpr int kCountCode = 70;

// These records follow a main entity and belong to it, not to the block, so upgradeEntity takes
// their owner from lastMain_.
bool isSubEntity(std::string_view type) {
    return type == "VERTEX" || type == "SEQEND" || type == "ATTRIB";
}

// The name must be the tag right after the 0 tag; a code 2 further on does not count.
bool isNamed(std::span<const DxfTag> tags, std::string_view name) {
    return tags.size() >= 2 && tags[1].code == codes::kName && trimmed(tags[1].value) == name;
}

// The name a block of release 12 has in release 2000: model and paper space had names of
// their own.
std::string_view blockNameIn2000(std::string_view name) {
    // Compared through blockNameKey, the key the block map uses too. "$MODEL_SPACE" becomes
    // "*Model_Space", while a name such as "DOOR" comes back unchanged as a view of the caller's
    // text, so the result never points into this local key.
    const std::string key = blockNameKey(trimmed(name));
    if (key == "$model_space" || key == "*model_space") {
        return "*Model_Space";
    }
    if (key == "$paper_space" || key == "*paper_space") {
        return "*Paper_Space";
    }
    return name;
}

// Gives the first tag of that code after the 0 tag, or null. The pointer is into the caller's
// tags, so it must not outlive them. The minimum keeps the subspan valid for an empty record.
const DxfTag* findCode(std::span<const DxfTag> tags, int code) {
    const auto found =
        std::ranges::find(tags.subspan(std::min<std::size_t>(1, tags.size())), code, &DxfTag::code);
    return found == tags.end() ? nullptr : &*found;
}

class ReleaseUpgrade {
  public:
    ReleaseUpgrade(std::string_view text, TagText& out) : text_(text), out_(out) {}

    std::optional<DxfError> run() {
        // The survey scans the text to its end, so a scan error is reported before any tag reaches
        // the output.
        if (auto error = survey()) {
            return error;
        }
        DxfRecordScanner records(text_);
        bool first = true;
        while (records.next()) {
            if (first) {
                // Tags ahead of the first 0 tag belong to no record, so they are copied once,
                // before the first record is upgraded.
                for (const DxfTag& tag : records.leadingTags()) {
                    out_.add(tag);
                }
                first = false;
            }
            upgrade(records.tags());
        }
        if (records.error()) {
            return records.error();
        }
        return std::nullopt;
    }

  private:
    // What the whole file says before it is rewritten: the highest handle, whether it has a
    // block table, and the blocks that need a record.
    std::optional<DxfError> survey() {
        DxfRecordScanner records(text_);
        std::string_view section;
        std::uint64_t highest = 0;
        std::vector<std::string_view> blockNames;
        const auto note = [&](const DxfTag& tag) {
            // A value that is no handle is ignored here; the survey only looks for the highest
            // one.
            if (const auto handle = parseHandle(trimmed(tag.value))) {
                highest = std::max(highest, *handle);
            }
        };
        while (records.next()) {
            const auto tags = records.tags();
            const std::string_view type = records.type();
            if (type == "SECTION") {
                section = tags.size() >= 2 ? trimmed(tags[1].value) : std::string_view();
                if (section == "HEADER") {
                    // The variables have no 0 tag of their own, so they arrive as further tags of
                    // the SECTION record.
                    for (std::size_t k = 0; k + 1 < tags.size(); ++k) {
                        if (tags[k].code == codes::kHeaderVariable &&
                            tags[k].value == "$HANDSEED") {
                            note(tags[k + 1]);
                        }
                    }
                }
                continue;
            }
            if (type == "ENDSEC") {
                section = {};
                continue;
            }
            for (const DxfTag& tag : tags) {
                // In a DIMSTYLE, code 5 is not the handle, so only its 105 tag is counted there.
                if ((tag.code == codes::kHandle && type != "DIMSTYLE") ||
                    tag.code == codes::kDimStyleHandle) {
                    note(tag);
                }
            }
            if (section == "TABLES" && type == "TABLE" && isNamed(tags, "BLOCK_RECORD")) {
                hasBlockTable_ = true;
            }
            if (section == "BLOCKS" && type == "BLOCK") {
                if (const DxfTag* name = findCode(tags, codes::kName)) {
                    blockNames.push_back(blockNameIn2000(name->value));
                }
            }
        }
        if (records.error()) {
            return records.error();
        }
        // The seed counts as a used handle as well. With 2F as the highest handle of a record and
        // a seed of 30, the first new handle is 31; in a file without handles it is 1.
        next_ = highest + 1;
        // Only a file without a block table gets these handles. Otherwise the space handles and
        // the map stay empty, which later tells the upgrade to add no owner to entities and
        // blocks. With next_ at 0x31, the table takes 31, model space 32, paper space 33 and the
        // first other block 34.
        if (!hasBlockTable_) {
            blockTable_ = newHandle();
            modelSpace_ = newHandle();
            paperSpace_ = newHandle();
            blockRecords_.emplace(blockNameKey("*Model_Space"), modelSpace_);
            blockRecords_.emplace(blockNameKey("*Paper_Space"), paperSpace_);
            for (const std::string_view name : blockNames) {
                // The two spaces are in the map already, so this leaves them out of blockNames_
                // along with repeated names.
                if (!blockRecords_.contains(blockNameKey(name))) {
                    blockRecords_.emplace(blockNameKey(name), newHandle());
                    blockNames_.push_back(name);
                }
            }
        }
        return std::nullopt;
    }

    // The text is kept in values_ and the view given out points to it, so it stays valid for as
    // long as this object lives.
    std::string_view newHandle() { return values_.emplace_back(AcDbHandle(next_++).text()); }

    void emit(std::span<const DxfTag> tags) {
        for (const DxfTag& tag : tags) {
            out_.add(tag);
        }
    }

    void upgrade(std::span<const DxfTag> tags) {
        const std::string_view type = tags.front().value;
        const std::size_t line = tags.front().line;
        // An empty section_ means that no section is open. Records found here are copied, apart
        // from a SECTION, which opens one, and EOF, before which missing sections are still added.
        if (section_.empty()) {
            if (type == "SECTION") {
                beginSection(tags);
                return;
            }
            if (type == "EOF") {
                completeBefore("EOF", line);
            }
            emit(tags);
            return;
        }
        // A SECTION or EOF also closes the open section, so a missing ENDSEC does not let the
        // rules of one section run on into the next.
        if (type == "ENDSEC" || type == "SECTION" || type == "EOF") {
            // The block table goes in as the last table, just before the section's end, and so
            // ahead of a BLOCKS section that follows.
            if (section_ == "TABLES" && type == "ENDSEC" && !hasBlockTable_) {
                writeBlockTable(line);
            }
            section_ = {};
            if (type == "SECTION") {
                beginSection(tags);
            } else {
                emit(tags);
            }
            return;
        }
        if (section_ == "TABLES") {
            upgradeTableRecord(tags);
        } else if (section_ == "BLOCKS") {
            upgradeBlockRecord(tags);
        } else if (section_ == "ENTITIES") {
            // Only a value of 1 places the entity in paper space; without the tag, or with another
            // value, it belongs to model space.
            const DxfTag* space = findCode(tags, codes::kPaperSpace);
            const bool paper = space != nullptr && trimmed(space->value) == "1";
            upgradeEntity(tags, paper ? paperSpace_ : modelSpace_);
        } else {
            emit(tags);
        }
    }

    void beginSection(std::span<const DxfTag> tags) {
        const std::string_view name = tags.size() >= 2 ? trimmed(tags[1].value) : "";
        const std::size_t line = tags.front().line;
        if (name == "HEADER") {
            sawHeader_ = true;
            // The header's variables are tags of this same record, so writeHeader deals with them
            // at once; what follows up to ENDSEC is merely copied.
            section_ = "HEADER";
            writeHeader(tags);
            return;
        }
        // Must run before the section's own tags are written, as it may put whole sections ahead
        // of them.
        completeBefore(name, line);
        if (name == "TABLES") {
            sawTables_ = true;
        }
        // A section without a name needs some text here, because an empty section_ would mean that
        // none is open.
        section_ = name.empty() ? "?" : name;
        emit(tags);
    }

    // What must stand before a section (or the end marker) and the file has not given: the
    // header, and the tables section with the block table.
    void completeBefore(std::string_view name, std::size_t line) {
        // A file that starts with ENTITIES gets a header section, then a tables section holding
        // the block table, and only then its entities. The flags set here keep either from being
        // added twice.
        if (!sawHeader_ && name != "HEADER") {
            sawHeader_ = true;
            writeHeader(std::span<const DxfTag>(), line);
            // writeHeader does not close the section, since a header read from the file brings its
            // own ENDSEC record.
            out_.add(codes::kType, "ENDSEC", line);
        }
        const bool needsTables =
            name == "BLOCKS" || name == "ENTITIES" || name == "OBJECTS" || name == "EOF";
        if (!sawTables_ && needsTables && !hasBlockTable_) {
            sawTables_ = true;
            out_.add(codes::kType, "SECTION", line);
            out_.add(codes::kName, "TABLES", line);
            writeBlockTable(line);
            out_.add(codes::kType, "ENDSEC", line);
        }
    }

    // The header with release 2000 named first; $HANDLING, which release 2000 no longer has
    // (every object has a handle), goes.
    void writeHeader(std::span<const DxfTag> tags, std::size_t line = 0) {
        if (!tags.empty()) {
            line = tags.front().line;
            // These are the 0 tag and the section's name. The loop below starts at index 2 to go
            // on from there.
            emit(tags.first(std::min<std::size_t>(2, tags.size())));
        } else {
            out_.add(codes::kType, "SECTION", line);
            out_.add(codes::kName, "HEADER", line);
        }
        out_.add(codes::kHeaderVariable, "$ACADVER", line);
        out_.add(1, kWrittenRelease, line);
        bool skipping = false;
        for (std::size_t k = 2; k < tags.size(); ++k) {
            if (tags[k].code == codes::kHeaderVariable) {
                // Decided anew at each variable name and kept until the next, so the value tags of
                // a dropped variable go with its name. The file's own $ACADVER must go because the
                // new release has been written above.
                skipping = tags[k].value == "$ACADVER" || tags[k].value == "$HANDLING";
            }
            if (!skipping) {
                out_.add(tags[k]);
            }
        }
    }

    void writeBlockTable(std::size_t line) {
        // Set first so that the other place that can write the table finds it present.
        hasBlockTable_ = true;
        // The map holds the two spaces and each other block once, so three further blocks give a
        // count of 5, the number of records written below.
        const std::string& count = values_.emplace_back(std::to_string(blockRecords_.size()));
        out_.add(codes::kType, "TABLE", line);
        out_.add(codes::kName, "BLOCK_RECORD", line);
        out_.add(codes::kHandle, blockTable_, line);
        out_.add(codes::kOwner, "0", line);
        out_.add(codes::kSubclass, "AcDbSymbolTable", line);
        out_.add(kCountCode, count, line);
        const auto record = [&](std::string_view name) {
            out_.add(codes::kType, "BLOCK_RECORD", line);
            // The lookup cannot fail: the survey entered the two spaces and every name in
            // blockNames_ under this same key.
            out_.add(codes::kHandle, blockRecords_.at(blockNameKey(name)), line);
            out_.add(codes::kOwner, blockTable_, line);
            out_.add(codes::kSubclass, "AcDbSymbolTableRecord", line);
            out_.add(codes::kSubclass, "AcDbBlockTableRecord", line);
            out_.add(codes::kName, name, line);
        };
        record("*Model_Space");
        record("*Paper_Space");
        for (const std::string_view name : blockNames_) {
            record(name);
        }
        out_.add(codes::kType, "ENDTAB", line);
    }

    // The record with a handle of its own: the one it has, or a new one written after its
    // first `keep` tags. Gives the handle.
    std::string_view emitWithHandle(std::span<const DxfTag> tags, std::size_t keep) {
        // The handle found is returned whether old or new, since callers pass it on as the owner
        // of later records. `keep` must not exceed the number of tags.
        const int code = codes::handleCodeOf(tags.front().value);
        const DxfTag* handle = findCode(tags, code);
        if (handle != nullptr) {
            emit(tags);
            return handle->value;
        }
        emit(tags.first(keep));
        const std::string_view made = newHandle();
        out_.add(code, made, tags.front().line);
        emit(tags.subspan(keep));
        return made;
    }

    // The tags of a record after its 0 tag, without its handle (and its name, for a table).
    static std::vector<DxfTag> bodyOf(std::span<const DxfTag> tags, int handleCode,
                                      bool withoutName = false) {
        std::vector<DxfTag> body;
        bool sawName = false;
        for (const DxfTag& tag : tags.subspan(1)) {
            // Leaves out each tag of the handle's code. For a DIMSTYLE that code is 105, so its
            // tags of code 5 stay in the body.
            if (tag.code == handleCode) {
                continue;
            }
            if (withoutName && tag.code == codes::kName && !sawName) {
                // Only the first name is left out, as the caller has written that one already; a
                // later code 2 is kept.
                sawName = true;
                continue;
            }
            body.push_back(tag);
        }
        return body;
    }

    void upgradeTableRecord(std::span<const DxfTag> tags) {
        const std::string_view type = tags.front().value;
        const std::size_t line = tags.front().line;
        if (type == "TABLE") {
            const DxfTag* name = findCode(tags, codes::kName);
            if (hasSubclassMarkers(tags) || name == nullptr) {
                // A table that has its markers needs at most a handle, placed after the 0 tag and
                // the name. Either way tableHandle_ now names this table as the owner of the
                // entries that follow.
                tableHandle_ = emitWithHandle(tags, std::min<std::size_t>(2, tags.size()));
                return;
            }
            const DxfTag* handle = findCode(tags, codes::kHandle);
            tableHandle_ = handle != nullptr ? handle->value : newHandle();
            out_.add(tags.front());
            out_.add(*name);
            out_.add(codes::kHandle, tableHandle_, line);
            out_.add(codes::kOwner, "0", line);
            out_.add(codes::kSubclass, "AcDbSymbolTable", line);
            // What is left, such as the entry count, comes after the marker and so belongs to that
            // subclass.
            emit(bodyOf(tags, codes::kHandle, true));
            return;
        }
        if (type == "ENDTAB" || hasSubclassMarkers(tags)) {
            // The end of a table is copied without a handle, while an entry with markers gets one
            // if it has none.
            if (type == "ENDTAB") {
                emit(tags);
            } else {
                emitWithHandle(tags, 1);
            }
            return;
        }
        const int code = codes::handleCodeOf(type);
        const DxfTag* handle = findCode(tags, code);
        out_.add(tags.front());
        out_.add(code, handle != nullptr ? handle->value : newHandle(), line);
        // An owner the entry brings itself stays in its body, so a second one is not added.
        if (!tableHandle_.empty() && findCode(tags, codes::kOwner) == nullptr) {
            out_.add(codes::kOwner, tableHandle_, line);
        }
        std::vector<DxfTag> placed;
        appendTableEntryTags(type, bodyOf(tags, code), placed);
        emit(placed);
    }

    void upgradeBlockRecord(std::span<const DxfTag> tags) {
        const std::string_view type = tags.front().value;
        // Anything between BLOCK and ENDBLK is an entity owned by the block opened last.
        if (type != "BLOCK" && type != "ENDBLK") {
            upgradeEntity(tags, block_);
            return;
        }
        if (type == "BLOCK") {
            const DxfTag* name = findCode(tags, codes::kName);
            const auto record =
                name == nullptr
                    ? blockRecords_.end()
                    : blockRecords_.find(blockNameKey(trimmed(blockNameIn2000(name->value))));
            // Kept until the next BLOCK, so the entities and the ENDBLK that follow find their
            // owner too. It is empty when the block has no name or no record was made for it.
            block_ = record == blockRecords_.end() ? std::string_view() : record->second;
        }
        if (hasSubclassMarkers(tags)) {
            emitWithHandle(tags, 1);
            return;
        }
        const std::size_t line = tags.front().line;
        out_.add(tags.front());
        const DxfTag* handle = findCode(tags, codes::kHandle);
        out_.add(codes::kHandle, handle != nullptr ? handle->value : newHandle(), line);
        if (!block_.empty()) {
            out_.add(codes::kOwner, block_, line);
        }
        // The block's marks hold the layer and space of an entity, and the block's own tags.
        std::vector<DxfTag> body = bodyOf(tags, codes::kHandle);
        // The name stands under code 2 and again under code 3. Both are renamed, so that they
        // agree with the name in the block table.
        for (DxfTag& tag : body) {
            if (tag.code == codes::kName || tag.code == 3) {
                tag.value = blockNameIn2000(tag.value);
            }
        }
        // The body is walked twice with this test: layer and space go below AcDbEntity, the other
        // tags below the block's own marker. Each group keeps the order it had in the file.
        const auto common = [](const DxfTag& tag) {
            return tag.code == codes::kLayer || tag.code == codes::kPaperSpace;
        };
        out_.add(codes::kSubclass, "AcDbEntity", line);
        for (const DxfTag& tag : body) {
            if (common(tag)) {
                out_.add(tag);
            }
        }
        out_.add(codes::kSubclass, type == "BLOCK" ? "AcDbBlockBegin" : "AcDbBlockEnd", line);
        for (const DxfTag& tag : body) {
            if (!common(tag)) {
                out_.add(tag);
            }
        }
    }

    // An entity; `owner` is the block record it stands in (empty when not known).
    void upgradeEntity(std::span<const DxfTag> tags, std::string_view owner) {
        const std::string_view type = tags.front().value;
        std::string_view handle;
        if (hasSubclassMarkers(tags)) {
            // An entity with markers keeps its tags as they are and gains at most a handle; no
            // owner is added.
            handle = emitWithHandle(tags, 1);
        } else {
            const std::size_t line = tags.front().line;
            const DxfTag* kept = findCode(tags, codes::kHandle);
            handle = kept != nullptr ? kept->value : newHandle();
            out_.add(tags.front());
            out_.add(codes::kHandle, handle, line);
            // For a POLYLINE with handle 4A, each VERTEX and the SEQEND after it get 4A as owner,
            // whatever block or space they stand in.
            const std::string_view ownerHandle = isSubEntity(type) ? lastMain_ : owner;
            if (!ownerHandle.empty() && findCode(tags, codes::kOwner) == nullptr) {
                out_.add(codes::kOwner, ownerHandle, line);
            }
            std::vector<DxfTag> placed;
            appendEntityTags(type, bodyOf(tags, codes::kHandle), placed);
            emit(placed);
        }
        // Entities that belong to another leave lastMain_ alone; otherwise the second VERTEX would
        // be owned by the first.
        if (!isSubEntity(type)) {
            lastMain_ = handle;
        }
    }

    std::string_view text_;
    TagText& out_;
    // A deque, because adding at its end does not move the strings already there. The block map
    // and the handle members hold views of them, which a growing vector would break.
    std::deque<std::string> values_;  // the values of the tags made here
    std::uint64_t next_ = 1;
    // True once the file is known to have the table or it has been written here.
    bool hasBlockTable_ = false;
    std::vector<std::string_view> blockNames_;  // the blocks besides the spaces, once each
    std::unordered_map<std::string, std::string_view> blockRecords_;  // by blockNameKey
    std::string_view blockTable_;
    std::string_view modelSpace_;
    std::string_view paperSpace_;
    // Like the views below, kept from one record to the next, so it relies on tag values outliving
    // their record.
    std::string_view section_;
    bool sawHeader_ = false;
    bool sawTables_ = false;
    std::string_view tableHandle_;
    std::string_view block_;
    std::string_view lastMain_;
};

}  // namespace

// Gives the release of a text that needs the upgrade. No value means that it is not such a file,
// or that the ordinary reader should deal with it and report what is wrong.
std::optional<int> olderReleaseOf(std::string_view text) {
    DxfRecordScanner records(text);
    if (!records.next() || records.type() != "SECTION") {
        return std::nullopt;
    }
    const auto tags = records.tags();
    if (isNamed(tags, "HEADER")) {
        for (std::size_t k = 2; k + 1 < tags.size(); ++k) {
            if (tags[k].code == codes::kHeaderVariable && tags[k].value == "$ACADVER") {
                const std::optional<int> release = parseRelease(trimmed(tags[k + 1].value));
                // A release that is unknown, older than release 12, or 2000 and later gives no
                // value.
                if (release && *release >= kOldestReadRelease && *release < kRelease2000) {
                    return release;
                }
                return std::nullopt;
            }
        }
        // A header that names no release is taken for release 12.
        return kOldestReadRelease;
    }
    // A file of release 12 may hold no header at all; one whose header comes late is no such
    // file (the strict reader says why).
    while (records.next()) {
        if (records.type() == "SECTION" && isNamed(records.tags(), "HEADER")) {
            return std::nullopt;
        }
    }
    // Reached when no header was found up to the end or up to a scan error; only a text scanned
    // without error counts as release 12.
    return records.error() ? std::nullopt : std::optional<int>(kOldestReadRelease);
}

// Meant for the releases olderReleaseOf gives: 1009 is release 12, 1012 release 13 and 1014
// release 14. A number from 2000 on would be named release 14 as well.
std::string releaseName(int release) {
    if (release < 1012) {
        return "release 12";
    }
    return release < 1014 ? "release 13" : "release 14";
}

// Each call uses a fresh object, because handles, flags and the open section belong to one text.
std::optional<DxfError> upgradeRelease(std::string_view text, TagText& upgraded) {
    return ReleaseUpgrade(text, upgraded).run();
}

}  // namespace fennimar::dxf
