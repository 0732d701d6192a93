/*
 * Repairs the text of a damaged drawing into a tag list that can be read again, noting each repair
 * as a message with its line. The text is cut into records, each a type tag and the tags up to the
 * next type tag, and four passes then work on that list: a record cut off at the end goes,
 * sections are closed, repeated handles are replaced, and links to absent records are removed. The
 * passes share the record list and a map from handle to record type, so their order matters.
 * Damage inside a tag, other than the file ending there, stops the recovery with an error.
 */
#include "dxf/drawing_recovery.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>
#include <unordered_map>

#include "drawing/drawing_database.h"
#include "dxf/dxf_record.h"
#include "dxf/group_codes.h"

namespace fennimar::dxf {

namespace {

using Record = std::vector<DxfTag>;

// TABLE, BLOCK and ENDBLK are not listed, because those records have handles of their own.
bool isStructure(std::string_view type) {
    return type == "SECTION" || type == "ENDSEC" || type == "EOF" || type == "ENDTAB";
}

// The index of a record's handle tag (105 for a dimension style), or its size: the first
// before the subclasses, as the strict reader takes it.
std::size_t handleIndexOf(const Record& record) {
    // The search starts at 1 because tag 0 is the type, which also decides the code to look for. A
    // caller must compare the result with the record's size before using it as an index.
    const int code = codes::handleCodeOf(record.front().value);
    for (std::size_t k = 1; k < record.size(); ++k) {
        if (record[k].code == codes::kSubclass || record[k].code == codes::kExtendedData) {
            break;
        }
        if (record[k].code == code) {
            return k;
        }
    }
    return record.size();
}

// Used for one run. The values of the tags are views, into the text or into values_, so the text
// must outlive the run.
class Recovery {
  public:
    Recovery(std::string_view text, std::vector<std::string>& repairs)
        : text_(text), repairs_(repairs) {}

    // Sections are closed first, so that a record dropped by then no longer counts as the target
    // of a link. The handle pass fills types_, which the link pass looks up. On an error, neither
    // the output nor the list of repairs has been touched.
    std::optional<DxfError> run(TagText& out) {
        if (auto error = readRecords()) {
            return error;
        }
        closeSections();
        giveHandlesOnce();
        removeDanglingLinks();
        for (const DxfTag& tag : leading_) {
            out.add(tag);
        }
        for (const Record& record : records_) {
            for (const DxfTag& tag : record) {
                out.add(tag);
            }
        }
        return std::nullopt;
    }

  private:
    void repaired(std::size_t line, const std::string& what) {
        repairs_.push_back(describe(DxfError{line, what}));
    }

    // A deque leaves its elements where they are when it grows at the end, so views handed out
    // earlier stay valid; a vector could move short strings and break them.
    std::string_view keep(std::string value) { return values_.emplace_back(std::move(value)); }

    // The records of the file; a file that ends in the middle of a tag, or of a record that is
    // not the end of a section or of the file, loses that record.
    std::optional<DxfError> readRecords() {
        DxfTagScanner scanner(text_);
        DxfTag tag;
        while (scanner.next(tag)) {
            if (tag.code == codes::kType) {
                records_.push_back({tag});
            } else if (records_.empty()) {
                // Tags before the first type tag, such as comments, belong to no record and are
                // written back first, unchanged.
                leading_.push_back(tag);
            } else {
                records_.back().push_back(tag);
            }
        }
        endLine_ = scanner.error() ? scanner.error()->line : scanner.nextLine();
        const bool cutInTag = scanner.truncated();
        if (scanner.error() && !cutInTag) {
            return DxfError{scanner.error()->line,
                            scanner.error()->message + "; recovery cannot read past it"};
        }
        if (records_.empty()) {
            return DxfError{scanner.nextLine(), "the file holds no record to recover"};
        }
        const std::string_view last = records_.back().front().value;
        // A file that stops after a LINE gives no sign whether more tags were to come, so the LINE
        // goes even if it looks whole. An ENDTAB is kept when the file ends between tags, but
        // dropped when it ends inside one. After ENDSEC or EOF, a half tag costs just itself.
        if (last != "EOF" && last != "ENDSEC" && (cutInTag || !isStructure(last))) {
            const std::size_t line = records_.back().front().line;
            repaired(line, "the " + excerpt(last) +
                               " is cut short by the end of the file; it was dropped");
            records_.pop_back();
        } else if (cutInTag) {
            repaired(scanner.error()->line, "the file ends inside a tag, after the " +
                                                excerpt(last) + "; the tag was dropped");
        }
        return std::nullopt;
    }

    // Sections: a stray end dropped, a missing end added, the end marker added.
    void closeSections() {
        std::vector<Record> closed;
        std::string_view open;  // the section open, if any
        bool sawEnd = false;
        // Must run before the record that follows is appended, so that the added ENDSEC comes
        // ahead of it.
        const auto endSection = [&](std::size_t line, const std::string& why) {
            repaired(line, "the " + excerpt(open) + " section is not closed " + why +
                               "; ENDSEC was added");
            closed.push_back({DxfTag{codes::kType, "ENDSEC", line}});
            open = {};
        };
        for (Record& record : records_) {
            if (sawEnd) {
                break;
            }
            const std::string_view type = record.front().value;
            const std::size_t line = record.front().line;
            if (type == "ENDSEC" && open.empty()) {
                repaired(line, "a stray ENDSEC, outside any section, was dropped");
                continue;
            }
            if ((type == "SECTION" || type == "EOF") && !open.empty()) {
                endSection(line, "before the " +
                                     std::string(type == "EOF" ? "end marker" : "next section"));
            }
            if (type == "SECTION") {
                // A SECTION without a second tag gets a placeholder name, because an empty name
                // means that no section is open.
                open = record.size() >= 2 ? record[1].value : std::string_view("?");
            } else if (type == "ENDSEC") {
                open = {};
            } else if (type == "EOF") {
                sawEnd = true;
            }
            closed.push_back(std::move(record));
        }
        // A file cut in the middle of its entities gets both here, ENDSEC and then EOF, with the
        // line where the text ended.
        if (!sawEnd) {
            const std::size_t line = endLine_;
            if (!open.empty()) {
                endSection(line, "at the end of the file");
            }
            repaired(line, "the file ends without its end marker (EOF); EOF was added");
            closed.push_back({DxfTag{codes::kType, "EOF", line}});
        }
        records_ = std::move(closed);
    }

    // Needs highest_ to cover the whole file already. With 2F as the highest, the next handles are
    // 30 and 31.
    std::string_view newHandle() { return keep(AcDbHandle(++highest_).text()); }

    // A handle given twice: the later record gets a new one.
    void giveHandlesOnce() {
        // A full pass before any handle is made, so that a new one cannot meet a handle further
        // down. Structure records count too: header variables are tags of their SECTION record, so
        // a handle seed there can raise the maximum.
        for (const Record& record : records_) {
            const std::size_t at = handleIndexOf(record);
            if (at < record.size()) {
                highest_ = std::max(highest_, parseHandle(record[at].value).value_or(0));
            }
        }
        std::unordered_map<std::uint64_t, std::size_t> firstLines;
        for (Record& record : records_) {
            const std::size_t at = handleIndexOf(record);
            // A handle code inside a structure record, such as a header variable, names no object
            // and must not clash with one.
            if (at == record.size() || isStructure(record.front().value)) {
                continue;
            }
            const auto handle = parseHandle(record[at].value);
            if (!handle || *handle == 0) {
                continue;
            }
            const auto [first, added] = firstLines.emplace(*handle, record[at].line);
            if (!added) {
                const std::string_view made = newHandle();
                repaired(record[at].line, "the handle " + std::string(trimmed(record[at].value)) +
                                              " is given twice (first on line " +
                                              std::to_string(first->second) + "); the " +
                                              excerpt(record.front().value) +
                                              " gets the new handle " + std::string(made));
                record[at].value = made;
            }
            types_.emplace(parseHandle(record[at].value).value_or(0), record.front().value);
        }
    }

    // The type of the record with this handle, or empty when there is none.
    [[nodiscard]] std::string_view typeOf(std::string_view handle) const {
        // A handle that cannot be parsed also gives empty, so callers treat it like one that is
        // absent.
        const auto value = parseHandle(handle);
        const auto found = value ? types_.find(*value) : types_.end();
        return found == types_.end() ? std::string_view() : found->second;
    }

    // Extension dictionaries and owners that point nowhere: the link goes.
    void removeDanglingLinks() {
        for (Record& record : records_) {
            if (isStructure(record.front().value)) {
                continue;
            }
            removeDanglingDictionary(record);
            removeDanglingOwner(record);
        }
    }

    void removeDanglingDictionary(Record& record) {
        // The link is a run of three tags: the group's opening, the handle and the group's
        // closing. The bound keeps k + 2 inside the record; a group of another shape is left
        // alone.
        for (std::size_t k = 1; k + 2 < record.size(); ++k) {
            if (record[k].code == codes::kSubclass) {
                return;
            }
            if (record[k].code != codes::kGroup ||
                trimmed(record[k].value) != "{ACAD_XDICTIONARY") {
                continue;
            }
            const DxfTag& link = record[k + 1];
            if (link.code != codes::kExtensionDictionary || record[k + 2].code != codes::kGroup) {
                return;
            }
            const std::string_view type = typeOf(link.value);
            if (type == "DICTIONARY") {
                return;
            }
            // Reported before the erase, since link refers into the record. With the opening tag
            // at index 2, tags 2, 3 and 4 go, so no half group remains.
            repaired(link.line, "the extension dictionary " + excerpt(trimmed(link.value)) +
                                    " of the " + excerpt(record.front().value) +
                                    (type.empty() ? " is not in the drawing"
                                                  : " is a " + excerpt(type) + ", no dictionary") +
                                    "; the link was removed");
            record.erase(record.begin() + static_cast<std::ptrdiff_t>(k),
                         record.begin() + static_cast<std::ptrdiff_t>(k + 3));
            return;
        }
    }

    void removeDanglingOwner(Record& record) {
        bool inGroup = false;
        for (std::size_t k = 1; k < record.size(); ++k) {
            const DxfTag& tag = record[k];
            if (tag.code == codes::kSubclass || tag.code == codes::kExtendedData) {
                return;
            }
            if (tag.code == codes::kGroup) {
                // The same code inside a braced group lists other objects, not the owner. An
                // opening value starts with a brace, and the closing one ends the group.
                inGroup = !tag.value.empty() && tag.value.front() == '{';
                continue;
            }
            if (inGroup || tag.code != codes::kOwner) {
                continue;
            }
            const auto owner = parseHandle(tag.value);
            // An owner of 0 or one that cannot be parsed stays as it is. Any record with the
            // handle is enough here; its type is not checked.
            if (!owner || *owner == 0 || !typeOf(tag.value).empty()) {
                return;
            }
            repaired(tag.line, "the owner " + excerpt(trimmed(tag.value)) + " of the " +
                                   excerpt(record.front().value) +
                                   " is not in the drawing; the link was removed");
            record.erase(record.begin() + static_cast<std::ptrdiff_t>(k));
            return;
        }
    }

    std::string_view text_;
    std::vector<std::string>& repairs_;
    std::vector<DxfTag> leading_;
    std::vector<Record> records_;
    std::deque<std::string> values_;  // the values of the tags made here
    std::uint64_t highest_ = 0;
    std::size_t endLine_ = 0;                                    // the line where the file ends
    std::unordered_map<std::uint64_t, std::string_view> types_;  // by handle
};

}  // namespace

// Gives nothing on success. Repairs are appended pass by pass, so their line numbers need not
// ascend.
std::optional<DxfError> recoverTags(std::string_view text, TagText& recovered,
                                    std::vector<std::string>& repairs) {
    return Recovery(text, repairs).run(recovered);
}

}  // namespace fennimar::dxf
