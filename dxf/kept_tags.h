#pragma once
// Tags kept as the drawing file held them (our drawing's RawTags): made from the tags of a
// record, seen again as tags to be read, and written back as they stand.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawing_database.h"
#include "drawing/foreign_content.h"
#include "dxf/dxf_tag.h"
#include "dxf/dxf_tag_writer.h"

namespace fennimar::dxf {

[[nodiscard]] RawTag toRawTag(const DxfTag& tag);
[[nodiscard]] RawTags toRawTags(std::span<const DxfTag> tags);
// Appends the tags to those kept already.
void keepTags(RawTags& kept, std::span<const DxfTag> tags);
// Kept tags seen as the tags of a record, for reading them again (line numbers 0). The views
// point into `tags`.
[[nodiscard]] std::vector<DxfTag> asRecordTags(const RawTags& tags);
// Writes kept tags as they are.
void writeRaw(DxfTagWriter& writer, const RawTags& tags);

// A section of the file the drawing was read from, kept whole (null when there was none).
[[nodiscard]] const RawTags* keptSection(const DrawingDatabase& drawing, const std::string& name);

// The tags of one record among the tags kept for an object: from its 0 tag to the next 0 tag.
class KeptRecord {
  public:
    // The first record of that type among the kept tags (none when `kept` is null).
    KeptRecord(const RawTags* kept, std::string_view type);

    [[nodiscard]] bool empty() const { return begin_ == end_; }
    [[nodiscard]] RawTags tags() const { return {begin_, end_}; }
    void write(DxfTagWriter& writer) const;

  private:
    const RawTag* begin_ = nullptr;
    const RawTag* end_ = nullptr;
};

}  // namespace fennimar::dxf
