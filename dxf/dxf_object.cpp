/*
 * Reads the parts that DXF records have in common and writes them out again, leaving the values of
 * each kind to other code. readHead takes the head first and leaves position_ at the first
 * subclass marker or extended data tag; the value readers then turn single tags into values or put
 * a refusal into the context. Tags without a place in the model are collected in unmodelled_ and
 * set needsTemplate_. In writing, the head goes out first, SubclassMerger::write adds the kept
 * tags of one subclass at a time, and finish comes last with whatever is left.
 */
#include "dxf/dxf_object.h"

#include <algorithm>
#include <optional>

#include "dxf/kept_tags.h"

namespace fennimar::dxf {

namespace {

constexpr std::string_view kExtensionDictionaryGroup = "ACAD_XDICTIONARY";
constexpr std::string_view kReactorsGroup = "ACAD_REACTORS";

// Handles above this leave no room for the objects a drawing gains later.
constexpr std::uint64_t kMaxHandle = std::uint64_t{1} << 62;

}  // namespace

// ---- Reading ------------------------------------------------------------------------------

bool RecordReader::readHead(OwnerReactor reactor, std::span<const int> extraHead) {
    const bool ownerReactor = reactor == OwnerReactor::yes;
    std::optional<std::size_t> reactorsBegin;
    // Tag 0 holds the record's type, so the head proper starts at 1.
    std::size_t k = 1;
    bool sawHandle = false;
    bool sawOwner = false;
    for (; k < tags_.size(); ++k) {
        const DxfTag& tag = tags_[k];
        if (tag.code == codes::kSubclass || tag.code == codes::kExtendedData) {
            break;
        }
        // Only the first handle and the first owner count. A repeated one falls through to the
        // branches below and is kept or handed on like any other tag.
        if (tag.code == codes::kHandle && !sawHandle) {
            sawHandle = true;
            head_.handleLine = tag.line;
            if (!readHandle(tag, head_.handle) || head_.handle == 0) {
                return refuse(tag, "the handle \"" + excerpt(tag.value) + "\" is not valid");
            }
        } else if (tag.code == codes::kOwner && !sawOwner) {
            sawOwner = true;
            head_.ownerLine = tag.line;
            if (!readHandle(tag, head_.owner)) {
                return refuse(tag, "the owner \"" + excerpt(tag.value) + "\" is not a handle");
            }
        } else if (tag.code == codes::kGroup) {
            std::size_t close = 0;
            if (const auto error = findGroupEnd(tags_, k, close)) {
                return refuse(error->line, error->message);
            }
            const std::string_view name = tag.value.substr(1);
            // True for exactly one tag between the braces: with the opening at 4 and the closing
            // at 6, the tag is at 5. A group of another size is kept whole, since the writer only
            // produces the one-tag form.
            const bool single = close == k + 2;
            if (name == kExtensionDictionaryGroup && head_.extensionDictionary == 0 && single &&
                tags_[k + 1].code == codes::kExtensionDictionary) {
                const DxfTag& dictionary = tags_[k + 1];
                if (!readHandle(dictionary, head_.extensionDictionary) ||
                    head_.extensionDictionary == 0) {
                    return refuse(dictionary, "the extension dictionary \"" +
                                                  excerpt(dictionary.value) + "\" is not a handle");
                }
                head_.extensionDictionaryLine = dictionary.line;
            } else if (name == kReactorsGroup && ownerReactor && !reactorsBegin && single &&
                       tags_[k + 1].code == codes::kOwner) {
                reactorsBegin = k;  // decided once the owner is known
            } else {
                keepGroup(k, close);
            }
            // Resumes after the closing brace. Without this jump, the handle inside a reactors
            // group would be taken for the record's owner, as both have the same group code.
            k = close;
        } else if (std::ranges::find(extraHead, tag.code) != extraHead.end()) {
            // Only the index is noted and needsTemplate_ stays as it is, so the caller has to read
            // these tags itself.
            headExtras_.push_back(k);
        } else {
            keep(unmodelled_.head, tag);
        }
    }
    if (!sawHandle) {
        return refuse(tags_.front().line, "the " + excerpt(tags_.front().value) + " has no handle");
    }
    // The writer makes a reactors group from the owner alone, so the one read can be dropped only
    // if it names that same nonzero handle. An unreadable handle here does not refuse the record;
    // the group is kept as it stands.
    if (reactorsBegin) {
        std::uint64_t named = 0;
        if (!readHandle(tags_[*reactorsBegin + 1], named) || named != head_.owner || named == 0) {
            keepGroup(*reactorsBegin, *reactorsBegin + 2);
        }
    } else if (ownerReactor && head_.owner != 0) {
        needsTemplate_ = true;  // written with reactors, so not back byte for byte
    }
    position_ = k;
    return true;
}

// Returns false in every case, so that a bool reader can report and leave in one statement.
bool RecordReader::refuse(std::size_t line, std::string message) {
    context_.error = DxfError{line, std::move(message)};
    refused_ = true;
    return false;
}

// Leaves `handle` untouched on failure and sets no error, so the caller decides whether to refuse.
// Zero passes, and callers that need a real handle test for it themselves.
bool RecordReader::readHandle(const DxfTag& tag, std::uint64_t& handle) {
    const auto value = parseHandle(tag.value);
    if (!value || *value >= kMaxHandle) {
        return false;
    }
    handle = *value;
    return true;
}

bool RecordReader::readReal(const DxfTag& tag, double& value) {
    const auto parsed = parseReal(tag.value);
    if (!parsed) {
        return refuse(tag, "the value \"" + excerpt(tag.value) + "\" of group code " +
                               std::to_string(tag.code) + " is not a number");
    }
    value = *parsed;
    return true;
}

bool RecordReader::readInteger(const DxfTag& tag, std::int64_t& value) {
    const auto parsed = parseInteger(tag.value);
    if (!parsed) {
        return refuse(tag, "the value \"" + excerpt(tag.value) + "\" of group code " +
                               std::to_string(tag.code) + " is not an integer");
    }
    value = *parsed;
    return true;
}

std::string RecordReader::readText(const DxfTag& tag) {
    DecodedText decoded = unescapedText(tag.value, context_.encoding);
    if (!decoded.canonical) {
        needsTemplate_ = true;
    }
    return std::move(decoded.text);
}

// Saves the decoding and the copy for plain printable ASCII. Bytes from 0x80 up fail the test
// whether char is signed or not, and so reach readText along with '^' and '\\', which can begin an
// escape. The view points into the tag's value or into `storage`, so both must outlive it.
std::string_view RecordReader::readTextView(const DxfTag& tag, std::string& storage) {
    const bool plain = std::all_of(tag.value.begin(), tag.value.end(), [](char c) {
        return c >= ' ' && c < '\x7F' && c != '^' && c != '\\';
    });
    if (plain) {
        return tag.value;
    }
    storage = readText(tag);
    return storage;
}

// Returns how many tags the point took, for the caller to step over, or kRefused. The coordinates
// must be adjacent, with codes 10 apart: an x of code 10 at k needs 20 at k + 1, and a 30 at k + 2
// makes the result 3. Without withZ, a z tag is not consumed and point[2] is 0.
int RecordReader::readPoint(std::size_t k, bool withZ, Point3& point) {
    const DxfTag& x = tags_[k];
    if (k + 1 >= tags_.size() || tags_[k + 1].code != x.code + 10) {
        refuse(x, "the point of group code " + std::to_string(x.code) + " has no y value");
        return kRefused;
    }
    if (!readReal(x, point[0]) || !readReal(tags_[k + 1], point[1])) {
        return kRefused;
    }
    point[2] = 0.0;
    if (withZ) {
        if (k + 2 < tags_.size() && tags_[k + 2].code == x.code + 20) {
            return readReal(tags_[k + 2], point[2]) ? 3 : kRefused;
        }
        needsTemplate_ = true;  // written with z, so not back byte for byte
    }
    return 2;
}

bool RecordReader::subclassesAre(std::initializer_list<std::string_view> names) const {
    return std::ranges::equal(subclassNames_, names);
}

// The size test has to come first, because std::equal with three iterators would read past the end
// of a shorter subclassNames_.
bool RecordReader::subclassesBeginWith(std::initializer_list<std::string_view> names) const {
    return names.size() <= subclassNames_.size() &&
           std::equal(names.begin(), names.end(), subclassNames_.begin());
}

// Adds an entry even if no tag of the subclass is ever kept, so both lists stay in step and in
// file order. Growing the vector can move its elements, so a reference to an earlier subclass's
// tags must not be used after this call.
void RecordReader::beginSubclass(std::string_view name) {
    subclassNames_.push_back(name);
    unmodelled_.subclasses.emplace_back(std::string(name), RawTags{});
}

// Sets needsTemplate_ even when `from` is already at the end, so call it only when there is
// extended data.
void RecordReader::keepExtendedData(std::size_t from) {
    for (std::size_t k = from; k < tags_.size(); ++k) {
        unmodelled_.extendedData.push_back(toRawTag(tags_[k]));
    }
    needsTemplate_ = true;
}

// Both ends are included, so the braces are kept with the group.
void RecordReader::keepGroup(std::size_t open, std::size_t close) {
    for (std::size_t k = open; k <= close; ++k) {
        unmodelled_.groups.push_back(toRawTag(tags_[k]));
    }
    needsTemplate_ = true;
}

void RecordReader::keep(RawTags& into, const DxfTag& tag) {
    into.push_back(toRawTag(tag));
    needsTemplate_ = true;
}

// ---- Writing ------------------------------------------------------------------------------

SubclassMerger::SubclassMerger(const UnmodelledTags* unmodelled) : unmodelled_(unmodelled) {
    if (unmodelled_ != nullptr) {
        // One flag per kept subclass, at the same index; write and finish use them to put each one
        // out once.
        used_.assign(unmodelled_->subclasses.size(), false);
    }
}

// Writes the kept tags without their marker, which must already be out. Where a name occurs twice,
// the first call takes the first occurrence and the second call the next, so calls have to follow
// the file's order.
void SubclassMerger::write(DxfTagWriter& writer, std::string_view name) {
    if (unmodelled_ == nullptr) {
        return;
    }
    for (std::size_t k = 0; k < used_.size(); ++k) {
        if (!used_[k] && unmodelled_->subclasses[k].first == name) {
            used_[k] = true;
            writeRaw(writer, unmodelled_->subclasses[k].second);
            return;
        }
    }
}

// Subclasses that no write call claimed still need their marker, so it is written here, even if
// they hold no tags. Extended data goes last because it ends a record; a subclass written after it
// would be read as part of it.
void SubclassMerger::finish(DxfTagWriter& writer) {
    if (unmodelled_ == nullptr) {
        return;
    }
    for (std::size_t k = 0; k < used_.size(); ++k) {
        if (!used_[k]) {
            writer.raw(codes::kSubclass, unmodelled_->subclasses[k].first);
            writeRaw(writer, unmodelled_->subclasses[k].second);
        }
    }
    writeRaw(writer, unmodelled_->extendedData);
}

namespace {

// Whether kept groups hold reactors of their own (then they stand instead of the owner's).
bool keepsReactors(const UnmodelledTags* unmodelled) {
    if (unmodelled == nullptr) {
        return false;
    }
    return std::ranges::any_of(unmodelled->groups, [](const RawTag& tag) {
        return tag.code == codes::kGroup && tag.value == "{ACAD_REACTORS";
    });
}

// The head after its first tags: handle, reactors, kept groups, extension dictionary, owner,
// kept head tags.
void writeHeadAfterType(DxfTagWriter& writer, const WriteHead& head, OwnerReactor reactor) {
    writer.handle(codes::kHandle, head.head.handle);
    // A kept reactors group is written with the other groups below, so adding the owner's as well
    // would give the record two.
    if (reactor == OwnerReactor::yes && head.head.owner != 0 && !keepsReactors(head.unmodelled)) {
        writer.raw(codes::kGroup, "{ACAD_REACTORS");
        writer.handle(codes::kOwner, head.head.owner);
        writer.raw(codes::kGroup, "}");
    }
    if (head.unmodelled != nullptr) {
        writeRaw(writer, head.unmodelled->groups);
    }
    if (head.head.extensionDictionary != 0) {
        writer.raw(codes::kGroup, "{ACAD_XDICTIONARY");
        writer.handle(codes::kExtensionDictionary, head.head.extensionDictionary);
        writer.raw(codes::kGroup, "}");
    }
    // The owner tag is written even when it is 0, unlike the two groups above.
    writer.handle(codes::kOwner, head.head.owner);
    if (head.unmodelled != nullptr) {
        writeRaw(writer, head.unmodelled->head);
    }
}

}  // namespace

void writeHead(DxfTagWriter& writer, std::string_view type, const WriteHead& head,
               OwnerReactor reactor) {
    writer.raw(codes::kType, type);
    writeHeadAfterType(writer, head, reactor);
}

void writeTableHead(DxfTagWriter& writer, std::string_view name, const WriteHead& head) {
    writer.raw(codes::kType, "TABLE");
    // The table's name stands between the type and the handle, which is why this cannot go through
    // writeHead.
    writer.raw(codes::kName, name);
    writeHeadAfterType(writer, head, OwnerReactor::no);
}

}  // namespace fennimar::dxf
