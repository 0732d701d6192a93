#include "dxf/dxf_record.h"

#include <string>

namespace fennimar::dxf {

namespace {

constexpr int kTypeCode = 0;
constexpr int kHandleCode = 5;
constexpr int kDimStyleHandleCode = 105;
constexpr int kOwnerCode = 330;
constexpr int kSubclassCode = 100;
constexpr int kGroupCode = 102;
constexpr int kExtendedDataCode = 1001;

}  // namespace

DxfRecordScanner::DxfRecordScanner(std::string_view text) : scanner_(text) {
    while (scanner_.next(pending_)) {
        if (pending_.code == kTypeCode) {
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
        if (tag.code == kTypeCode) {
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

std::optional<DxfError> layoutOf(std::span<const DxfTag> tags, RecordLayout& layout) {
    layout = RecordLayout{};
    layout.extendedData = tags.size();
    const bool dimStyle = !tags.empty() && tags[0].value == "DIMSTYLE";
    const int handleCode = dimStyle ? kDimStyleHandleCode : kHandleCode;
    for (std::size_t k = 1; k < tags.size(); ++k) {
        const DxfTag& tag = tags[k];
        if (tag.code == kExtendedDataCode) {
            layout.extendedData = k;
            break;
        }
        if (tag.code == handleCode && !layout.handle && layout.subclasses.empty()) {
            layout.handle = k;
        } else if (tag.code == kOwnerCode && !layout.owner && layout.subclasses.empty()) {
            layout.owner = k;
        } else if (tag.code == kSubclassCode) {
            layout.subclasses.push_back(k);
        } else if (tag.code == kGroupCode && layout.subclasses.empty()) {
            // Application groups stand in a record's head; past its first subclass marker a
            // 102 tag is data like any other (an xrecord's, say).
            if (tag.value.empty() || tag.value.front() != '{') {
                return DxfError{tag.line, "the group \"" + std::string(tag.value.substr(0, 40)) +
                                              "\" is closed before it is opened"};
            }
            ApplicationGroup group{tag.value.substr(1), k + 1, k + 1};
            std::size_t close = k + 1;
            while (close < tags.size() && tags[close].code != kGroupCode) {
                ++close;
            }
            if (close == tags.size() || tags[close].value != "}") {
                return DxfError{tag.line, "the group \"" + std::string(tag.value.substr(0, 40)) +
                                              "\" is not closed"};
            }
            group.end = close;
            layout.groups.push_back(group);
            k = close;
        }
    }
    return std::nullopt;
}

}  // namespace fennimar::dxf
