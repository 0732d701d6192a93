#pragma once
// The middle floor: the tags of a drawing file grouped into records. A record runs from one
// tag of group code 0 (which names its type: "SECTION", "LINE", "DICTIONARY", ...) to the
// next. Sections, tables, blocks, entities and objects are all read as records; what a record
// holds is found by looking at its tags (see RecordLayout), and every tag stays available, so
// that whatever is not understood can be kept as it is.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "dxf/dxf_tag.h"

namespace fennimar::dxf {

class DxfRecordScanner {
  public:
    explicit DxfRecordScanner(std::string_view text);

    // Reads the next record; false at the end of the text or on a fault (see error()). A
    // record that the text ends in, other than the end marker "EOF" or a
    // section end "ENDSEC", is cut short: false then
    // too, with no error. The tags of the previous record are gone then.
    bool next();
    // The record's tags; the first is its 0 tag.
    [[nodiscard]] std::span<const DxfTag> tags() const { return tags_; }
    [[nodiscard]] std::string_view type() const { return tags_.front().value; }
    [[nodiscard]] std::size_t line() const { return tags_.front().line; }
    [[nodiscard]] const std::optional<DxfError>& error() const { return scanner_.error(); }
    // Tags before the first 0 tag of the file (comments, usually).
    [[nodiscard]] std::span<const DxfTag> leadingTags() const { return leading_; }
    // The line after the last one read, for messages about a file that ends too soon.
    [[nodiscard]] std::size_t endLine() const { return scanner_.nextLine(); }

  private:
    DxfTagScanner scanner_;
    std::vector<DxfTag> tags_;
    std::vector<DxfTag> leading_;
    DxfTag pending_;
    bool hasPending_ = false;
};

// An application group "{NAME ... }" in the head of a record (102 tags, before the first
// subclass marker): [begin, end) spans the tags inside, the braces excluded.
struct ApplicationGroup {
    std::string_view name;  // without the brace, e.g. "ACAD_XDICTIONARY"
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Finds the tag that closes the application group opened at `open` (its 102 "}"); a fault (a
// group closed before it is opened, or not closed) is reported with its line.
std::optional<DxfError> findGroupEnd(std::span<const DxfTag> tags, std::size_t open,
                                     std::size_t& close);

// Where the parts of one record lie, as indexes into its tags.
struct RecordLayout {
    std::optional<std::size_t> handle;  // the 5 tag (105 for a DIMSTYLE)
    std::optional<std::size_t> owner;   // the first 330 tag outside the application groups
    std::vector<ApplicationGroup> groups;
    std::vector<std::size_t> subclasses;  // the 100 tags
    std::size_t extendedData = 0;         // the first 1001 tag, or the number of tags
};

// Finds the parts of a record; a fault (an application group that is not closed, say) is
// reported with its line.
std::optional<DxfError> layoutOf(std::span<const DxfTag> tags, RecordLayout& layout);

}  // namespace fennimar::dxf
