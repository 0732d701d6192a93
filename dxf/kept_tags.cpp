/*
 * Copies tags that view a file's text into tags that own theirs, and gives views of those again,
 * so that kept content can be parsed or written later. KeptRecord marks one record by two pointers
 * into the kept tags, which must neither go nor change while it is in use.
 */
#include "dxf/kept_tags.h"

#include <algorithm>
#include <iterator>

#include "dxf/group_codes.h"

namespace fennimar::dxf {

RawTag toRawTag(const DxfTag& tag) {
    return RawTag{tag.code, std::string(tag.value)};
}

RawTags toRawTags(std::span<const DxfTag> tags) {
    RawTags raw;
    raw.reserve(tags.size());
    keepTags(raw, tags);
    return raw;
}

void keepTags(RawTags& kept, std::span<const DxfTag> tags) {
    std::ranges::transform(tags, std::back_inserter(kept), toRawTag);
}

std::vector<DxfTag> asRecordTags(const RawTags& tags) {
    std::vector<DxfTag> views;
    views.reserve(tags.size());
    std::ranges::transform(tags, std::back_inserter(views), [](const RawTag& tag) {
        return DxfTag{tag.code, tag.value, 0};
    });
    return views;
}

void writeRaw(DxfTagWriter& writer, const RawTags& tags) {
    for (const RawTag& tag : tags) {
        writer.raw(tag.code, tag.value);
    }
}

const RawTags* keptSection(const DrawingDatabase& drawing, const std::string& name) {
    const auto section = drawing.preservedSections().find(name);
    return section == drawing.preservedSections().end() ? nullptr : &section->second;
}

KeptRecord::KeptRecord(const RawTags* kept, std::string_view type) {
    if (kept == nullptr) {
        return;
    }
    const auto isType = [](const RawTag& tag) { return tag.code == codes::kType; };
    const auto begin = std::ranges::find_if(
        *kept, [&](const RawTag& tag) { return isType(tag) && tag.value == type; });
    if (begin == kept->end()) {
        return;
    }
    // Starts one past the record's own 0 tag, which would otherwise end the record at once. With
    // kept tags 0 A, 5 1F, 0 B, type "A" gives the first two; the last record runs to the end of
    // the tags.
    const auto end = std::find_if(std::next(begin), kept->end(), isType);
    begin_ = &*begin;
    // Reckoned from data(), because `end` may be kept->end(), which must not be dereferenced.
    end_ = kept->data() + (end - kept->begin());
}

void KeptRecord::write(DxfTagWriter& writer) const {
    for (const RawTag* tag = begin_; tag != end_; ++tag) {
        writer.raw(tag->code, tag->value);
    }
}

}  // namespace fennimar::dxf
