/*
 * Groups the tag stream into records by holding one tag ahead: the constructor reads up to the
 * first 0 tag, and each next() starts from the held tag and reads until it meets the following
 * one. layoutOf then indexes the tags of a finished record, with findGroupEnd matching its
 * application groups. Tag values and group names are views into the scanned text, so that text
 * must outlive them.
 */
#include "dxf/dxf_record.h"

#include <string>

#include "dxf/group_codes.h"

namespace fennimar::dxf {

DxfRecordScanner::DxfRecordScanner(std::string_view text) : scanner_(text) {
    while (scanner_.next(pending_)) {
        if (pending_.code == codes::kType) {
            hasPending_ = true;
            return;
        }
        leading_.push_back(pending_);
    }
}

bool DxfRecordScanner::next() {
    tags_.clear();
    if (!hasPending_) {
        return false;
    }
    tags_.push_back(pending_);
    hasPending_ = false;
    DxfTag tag;
    while (scanner_.next(tag)) {
        if (tag.code == codes::kType) {
            pending_ = tag;
            hasPending_ = true;
            return true;
        }
        tags_.push_back(tag);
    }
    // Only the end marker (or the end of a section before it) may end the text; any other
    // record there was cut short.
    return !scanner_.error() && (type() == "EOF" || type() == "ENDSEC");
}

std::optional<DxfError> findGroupEnd(std::span<const DxfTag> tags, std::size_t open,
                                     std::size_t& close) {
    const DxfTag& opening = tags[open];
    if (opening.value.empty() || opening.value.front() != '{') {
        return DxfError{opening.line, "the group \"" + excerpt(opening.value) +
                                          "\" is closed before it is opened"};
    }
    // Groups do not nest: the first 102 tag met must be the closing brace, and any other means the
    // group was left open.
    for (close = open + 1; close < tags.size(); ++close) {
        if (tags[close].code == codes::kGroup) {
            if (tags[close].value == "}") {
                return std::nullopt;
            }
            break;
        }
    }
    return DxfError{opening.line, "the group \"" + excerpt(opening.value) + "\" is not closed"};
}

std::optional<DxfError> layoutOf(std::span<const DxfTag> tags, RecordLayout& layout) {
    layout = RecordLayout{};
    layout.extendedData = tags.size();
    const int handleCode = tags.empty() ? codes::kHandle : codes::handleCodeOf(tags[0].value);
    for (std::size_t k = 1; k < tags.size(); ++k) {
        const DxfTag& tag = tags[k];
        if (tag.code == codes::kExtendedData) {
            layout.extendedData = k;
            break;
        }
        if (tag.code == handleCode && !layout.handle && layout.subclasses.empty()) {
            layout.handle = k;
        } else if (tag.code == codes::kOwner && !layout.owner && layout.subclasses.empty()) {
            layout.owner = k;
        } else if (tag.code == codes::kSubclass) {
            layout.subclasses.push_back(k);
        } else if (tag.code == codes::kGroup && layout.subclasses.empty()) {
            // Application groups stand in a record's head; past its first subclass marker a
            // 102 tag is data like any other (an xrecord's, say).
            std::size_t close = 0;
            if (auto error = findGroupEnd(tags, k, close)) {
                return error;
            }
            // With "{A" at index 2, a 330 tag at 3 and "}" at 4, the group gets begin 3 and end 4,
            // and the scan resumes at 5, so that 330 is not taken for the owner.
            layout.groups.push_back(ApplicationGroup{tag.value.substr(1), k + 1, close});
            k = close;
        }
    }
    return std::nullopt;
}

}  // namespace fennimar::dxf
