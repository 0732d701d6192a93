/*
 * Turns the tags of one DXF record into values and back, for polylines, texts, dictionaries,
 * xrecords, block records and the block table. A parser lets a RecordReader walk the head first
 * and, except for xrecords, the subclasses after it; tags that no value takes are kept raw, and
 * needsTemplate is set where writing the values would not give the same tags. The result is
 * modelled, notModelled when the values cannot hold the record, or refused with an error left in
 * the context. A writer puts out its tags in a fixed order, and a SubclassMerger returns kept tags
 * to the subclass they came from.
 */
#include "dxf/dxf_model.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

#include "host/acadstrc.h"
#include "host/acutbuildlist.h"
#include "host/adsdef.h"

namespace fennimar::dxf {

// degreesFromRadians compares results of this function bit for bit, so the order of its operations
// matters: a change that moves the last bit changes which short numbers are accepted there.
double radiansFromDegrees(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Gives the short decimal the radians came from when there is one, so that an angle read and
// written again keeps its digits.
double degreesFromRadians(double radians) {
    const double degrees = radians * 180.0 / std::numbers::pi;
    // The product is a few units in the last place off the degrees the radians were made from;
    // those degrees, when short, are the nearest short number that gives the same radians.
    std::array<char, 32> text{};
    // Twelve significant digits drop the rounding error, which sits near the sixteenth. A product
    // of 29.999999999999996 is printed as "30".
    const auto written = std::to_chars(text.data(), text.data() + text.size(), degrees,
                                       std::chars_format::general, 12);
    double shortDegrees = degrees;
    // The short number counts only if it leads to exactly the same radians. For 30 it does, and 30
    // is returned; an angle of 12.3456789012345 is shortened to 12.3456789012, whose radians
    // differ, so the full product is returned instead.
    if (written.ec == std::errc() &&
        std::from_chars(text.data(), written.ptr, shortDegrees).ec == std::errc() &&
        radiansFromDegrees(shortDegrees) == radians) {
        return shortDegrees;
    }
    return degrees;
}

namespace {

using namespace std::string_view_literals;

constexpr int kTypeCode = 0;
constexpr int kHandleCode = 5;
// The same code names the owner in the head and a reactor inside the reactors group; readHead
// tells them apart by skipping whole groups at once.
constexpr int kOwnerCode = 330;
constexpr int kSubclassCode = 100;
constexpr int kGroupCode = 102;
constexpr int kExtensionDictionaryCode = 360;
constexpr int kExtendedDataCode = 1001;
constexpr int kColorByLayer = 256;

// The names stand without the opening brace, since readHead compares them after cutting it off.
// The writers and keepsReactors use the spelling with the brace.
constexpr std::string_view kExtensionDictionaryGroup = "ACAD_XDICTIONARY";
constexpr std::string_view kReactorsGroup = "ACAD_REACTORS";

// Handles above this leave no room for the objects a drawing gains later.
constexpr std::uint64_t kMaxHandle = std::uint64_t{1} << 62;

// Copies the value, so that a kept tag does not depend on the text the record was read from.
RawTag rawOf(const DxfTag& tag) {
    return RawTag{tag.code, std::string(tag.value)};
}

// Shortens a value for an error message: up to 40 bytes are shown whole, a value of 41 bytes as
// its first 40 and "...".
std::string shown(std::string_view text) {
    constexpr std::size_t kShown = 40;
    return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

// Reading the parts of one record. Every reader below follows the same walk: the head (the
// tags before the first subclass marker), the subclasses, the extended data.
class RecordReader {
  public:
    // The reader fills the caller's head, kept tags and flag in place through references, so these
    // must outlive it. It sets needsTemplate and never clears it; the caller starts with a fresh
    // record.
    RecordReader(std::span<const DxfTag> tags, ParseContext& context, RecordHead& head,
                 UnmodelledTags& unmodelled, bool& needsTemplate)
        : tags_(tags),
          context_(context),
          head_(head),
          unmodelled_(unmodelled),
          needsTemplate_(needsTemplate) {}

    [[nodiscard]] std::span<const DxfTag> tags() const { return tags_; }

    // Reads the head up to the first subclass marker (or the extended data). Reactors are
    // taken as modelled when `ownerReactor` and they name exactly the owner. `extraHead`
    // codes are left for the caller (their indexes in headExtras).
    bool readHead(bool ownerReactor, std::span<const int> extraHead = {}) {
        // writeHead puts the reactors before the owner, so when the group is met the owner may not
        // be known yet. Its index is remembered and judged after the loop.
        std::optional<std::size_t> reactorsBegin;
        // Tag 0 is the record's type, such as "0 TEXT", so the walk starts at 1. That also leaves
        // 0 free as the failure value of groupEnd.
        std::size_t k = 1;
        bool sawHandle = false;
        bool sawOwner = false;
        for (; k < tags_.size(); ++k) {
            const DxfTag& tag = tags_[k];
            if (tag.code == kSubclassCode || tag.code == kExtendedDataCode) {
                break;
            }
            // The first handle is the record's own; a second tag of this code falls through to the
            // kept head tags. A handle of 0 is refused, while an owner of 0 is accepted below.
            if (tag.code == kHandleCode && !sawHandle) {
                sawHandle = true;
                head_.handleLine = tag.line;
                if (!readHandle(tag, head_.handle) || head_.handle == 0) {
                    return refuse(tag, "the handle \"" + shown(tag.value) + "\" is not valid");
                }
            } else if (tag.code == kOwnerCode && !sawOwner) {
                sawOwner = true;
                head_.ownerLine = tag.line;
                if (!readHandle(tag, head_.owner)) {
                    return refuse(tag, "the owner \"" + shown(tag.value) + "\" is not a handle");
                }
            } else if (tag.code == kGroupCode) {
                const std::size_t close = groupEnd(k);
                if (close == 0) {
                    return false;
                }
                // groupEnd has made sure that the value starts with a brace, so there is a
                // character to cut off.
                const std::string_view name = tag.value.substr(1);
                // Taken as modelled only in the form the writer makes: the opening at k, one
                // handle at k + 1, the close at k + 2. A group with more tags in it, or a second
                // dictionary group, is kept whole instead.
                if (name == kExtensionDictionaryGroup && head_.extensionDictionary == 0 &&
                    close == k + 2 && tags_[k + 1].code == kExtensionDictionaryCode) {
                    if (!readHandle(tags_[k + 1], head_.extensionDictionary) ||
                        head_.extensionDictionary == 0) {
                        return refuse(tags_[k + 1], "the extension dictionary \"" +
                                                        shown(tags_[k + 1].value) +
                                                        "\" is not a handle");
                    }
                    head_.extensionDictionaryLine = tags_[k + 1].line;
                } else if (name == kReactorsGroup && ownerReactor && !reactorsBegin &&
                           close == k + 2 && tags_[k + 1].code == kOwnerCode) {
                    reactorsBegin = k;  // decided once the owner is known
                } else {
                    keepGroup(k, close);
                }
                // The loop's own step then moves past the closing tag, so nothing inside a group
                // is taken for a handle or an owner of the record.
                k = close;
            } else if (isExtra(tag.code, extraHead)) {
                // These tags are not among the kept ones, so the caller has to write them itself,
                // as writeBlockTable does with the table's name.
                headExtras.push_back(k);
            } else {
                keep(unmodelled_.head, tag);
            }
        }
        // A record without a handle is refused at the line of its type tag, since there is no
        // handle line to point to.
        if (!sawHandle) {
            const std::size_t line = tags_.front().line;
            return refuse(line, "the " + shown(tags_.front().value) + " has no handle");
        }
        if (reactorsBegin) {
            std::uint64_t reactor = 0;
            const DxfTag& named = tags_[*reactorsBegin + 1];
            // With owner 1F, a group naming 1F is dropped here because writeHead makes it anew
            // from the owner. A group naming 2A, or any group when the owner is 0, is kept and
            // later written in place of the owner's.
            if (!readHandle(named, reactor) || reactor != head_.owner || reactor == 0) {
                keepGroup(*reactorsBegin, *reactorsBegin + 2);
            }
        } else if (ownerReactor && head_.owner != 0) {
            needsTemplate_ = true;  // written with reactors, so not back byte for byte
        }
        // The subclasses start here: at a subclass marker, at extended data or at the end of the
        // tags. readSubclasses relies on this and must run after readHead.
        position_ = k;
        return true;
    }

    // Walks the subclasses; for every tag calls take(subclassName, subclassIndex, k), which
    // gives the number of tags it consumed (0: not modelled, kept). Returns false when take
    // refused the record (take sets the error then, through refuse()).
    template <class Take>
    bool readSubclasses(Take&& take) {
        std::string_view subclass;
        int subclassIndex = -1;
        std::size_t k = position_;
        while (k < tags_.size()) {
            const DxfTag& tag = tags_[k];
            // From the first extended data tag on, everything to the end of the record is kept
            // unread, even a tag that has the code of a subclass marker.
            if (tag.code == kExtendedDataCode) {
                for (; k < tags_.size(); ++k) {
                    unmodelled_.extendedData.push_back(rawOf(tags_[k]));
                }
                needsTemplate_ = true;
                break;
            }
            if (tag.code == kSubclassCode) {
                subclass = tag.value;
                ++subclassIndex;
                // Both lists gain an entry for each marker, also when no tag of the subclass is
                // kept later. SubclassMerger needs the empty entries to pair two subclasses of the
                // same name in their order.
                subclassNames.push_back(subclass);
                unmodelled_.subclasses.emplace_back(std::string(subclass), RawTags{});
                ++k;
                continue;
            }
            const int consumed = take(subclass, subclassIndex, k);
            if (consumed < 0) {
                return false;
            }
            if (consumed == 0) {
                // There is an entry to add to, because readHead stops at a marker or at extended
                // data, and so the first tag seen here that reaches take follows a marker.
                keep(unmodelled_.subclasses.back().second, tag);
                ++k;
            } else {
                // A point or a dictionary entry spans several tags. With k = 7 and 2 consumed the
                // walk goes on at 9, and the second tag is never offered by itself.
                k += static_cast<std::size_t>(consumed);
            }
        }
        return true;
    }

    bool refuse(const DxfTag& tag, std::string message) {
        return refuse(tag.line, std::move(message));
    }
    // Stores the error with its line and always gives false, so that a reader can return the call
    // directly. A later refusal replaces the error of an earlier one.
    bool refuse(std::size_t line, std::string message) {
        context_.error = DxfError{line, std::move(message)};
        refused_ = true;
        return false;
    }
    [[nodiscard]] bool refused() const { return refused_; }

    // Refuses text that is no handle as well as handles of 2^62 and above, and leaves the target
    // untouched then. Zero passes; callers that need a real object check for it themselves.
    static bool readHandle(const DxfTag& tag, std::uint64_t& handle) {
        const auto value = parseHandle(tag.value);
        if (!value || *value >= kMaxHandle) {
            return false;
        }
        handle = *value;
        return true;
    }

    // Number readers: false (and the record refused) when the value is not of the kind.
    bool readReal(const DxfTag& tag, double& value) {
        const auto parsed = parseReal(tag.value);
        if (!parsed) {
            return refuse(tag, "the value \"" + shown(tag.value) + "\" of group code " +
                                   std::to_string(tag.code) + " is not a number");
        }
        value = *parsed;
        return true;
    }
    bool readInteger(const DxfTag& tag, std::int64_t& value) {
        const auto parsed = parseInteger(tag.value);
        if (!parsed) {
            return refuse(tag, "the value \"" + shown(tag.value) + "\" of group code " +
                                   std::to_string(tag.code) + " is not an integer");
        }
        value = *parsed;
        return true;
    }
    // The text of a tag, as a view of the raw value when it holds no escape (most do), else
    // decoded into storage.
    std::string_view readTextView(const DxfTag& tag, std::string& storage) {
        // The test is on bytes: control characters, bytes from 7F up, '^' and '\' send the text
        // through the decoder. Bytes above 7F fail it whether char is signed or not. The view
        // given back lasts as long as the tag's text or, when decoded, until storage is filled
        // again.
        const bool plain = std::all_of(tag.value.begin(), tag.value.end(), [](char c) {
            return c >= ' ' && c < '\x7F' && c != '^' && c != '\\';
        });
        if (plain) {
            return tag.value;
        }
        storage = readText(tag);
        return storage;
    }
    std::string readText(const DxfTag& tag) {
        DecodedText decoded = unescapedText(tag.value, context_.encoding);
        // Text that was not spelled in canonical form is flagged, since the decoded value no
        // longer shows how it was spelled.
        if (!decoded.canonical) {
            needsTemplate_ = true;
        }
        return std::move(decoded.text);
    }
    // A point of group code tags_[k].code: x, then y (code + 10); z (code + 20) when
    // `withZ`. Gives the number of tags, 0 when y is missing (refused).
    int readPoint(std::size_t k, bool withZ, Point3& point) {
        const DxfTag& x = tags_[k];
        // The codes of a point go up in tens: an x of code 10 needs y as 20 and may have z as 30,
        // an x of code 11 needs 21 and may have 31. The tags must follow each other directly.
        if (k + 1 >= tags_.size() || tags_[k + 1].code != x.code + 10) {
            refuse(x, "the point of group code " + std::to_string(x.code) + " has no y value");
            return -1;
        }
        if (!readReal(x, point[0]) || !readReal(tags_[k + 1], point[1])) {
            return -1;
        }
        // A point without z lies at z = 0; the target may hold an older value, so this is set in
        // both cases.
        point[2] = 0.0;
        if (withZ) {
            if (k + 2 < tags_.size() && tags_[k + 2].code == x.code + 20) {
                if (!readReal(tags_[k + 2], point[2])) {
                    return -1;
                }
                return 3;
            }
            needsTemplate_ = true;  // written with z, so not back byte for byte
        }
        return 2;
    }

    void markTemplate() { needsTemplate_ = true; }

    std::vector<std::size_t> headExtras;
    std::vector<std::string_view> subclassNames;

  private:
    static bool isExtra(int code, std::span<const int> extra) {
        return std::ranges::any_of(extra, [code](int c) { return c == code; });
    }

    // The index of the tag closing the group opened at k, or 0 (refused) when it is malformed.
    std::size_t groupEnd(std::size_t k) {
        const DxfTag& open = tags_[k];
        // Also catches a "}" that stands without an opening.
        if (open.value.empty() || open.value.front() != '{') {
            refuse(open, "the group \"" + shown(open.value) + "\" is closed before it is opened");
            return 0;
        }
        for (std::size_t close = k + 1; close < tags_.size(); ++close) {
            // Groups do not nest here: the next group tag has to be the closing brace, and another
            // opening before it makes the record refused as not closed.
            if (tags_[close].code == kGroupCode) {
                if (tags_[close].value != "}") {
                    break;
                }
                return close;
            }
        }
        refuse(open, "the group \"" + shown(open.value) + "\" is not closed");
        return 0;
    }

    // Keeps the group with both its braces, so that writeRaw can put it back as it stood.
    void keepGroup(std::size_t open, std::size_t close) {
        for (std::size_t k = open; k <= close; ++k) {
            unmodelled_.groups.push_back(rawOf(tags_[k]));
        }
        needsTemplate_ = true;
    }

    // A kept tag returns at the end of its part and not at its old place, hence the flag.
    void keep(RawTags& into, const DxfTag& tag) {
        into.push_back(rawOf(tag));
        needsTemplate_ = true;
    }

    std::span<const DxfTag> tags_;
    ParseContext& context_;
    RecordHead& head_;
    UnmodelledTags& unmodelled_;
    bool& needsTemplate_;
    // Moved on by readHead; the type tag at 0 is never part of the walk.
    std::size_t position_ = 1;
    bool refused_ = false;
};

// Call this after a reader method gave false. It looks at the refused flag alone, so a take
// callback that gives a negative number without calling refuse() would have its record reported as
// modelled.
ParseOutcome outcomeOf(const RecordReader& reader) {
    return reader.refused() ? ParseOutcome::refused : ParseOutcome::modelled;
}

// Whether the record has exactly these subclasses in this order. The parsers use it to decide on
// the template, while hasSubclasses decides whether the record can be modelled at all.
bool subclassesAre(const RecordReader& reader, std::initializer_list<std::string_view> names) {
    if (reader.subclassNames.size() != names.size()) {
        return false;
    }
    std::size_t k = 0;
    for (const std::string_view name : names) {
        if (reader.subclassNames[k++] != name) {
            return false;
        }
    }
    return true;
}

// Whether the subclasses begin with these names; more may follow. Those that follow are kept, and
// SubclassMerger::finish writes them after the modelled ones.
bool hasSubclasses(const RecordReader& reader, std::initializer_list<std::string_view> names) {
    std::size_t k = 0;
    for (const std::string_view name : names) {
        if (k >= reader.subclassNames.size() || reader.subclassNames[k] != name) {
            return false;
        }
        ++k;
    }
    return true;
}

// The AcDbEntity subclass, common to the modelled entities. Gives the tags consumed, 0 when
// the tag is not modelled, -1 when refused; `beyond` is set when a value is beyond the model.
int takeEntityTag(RecordReader& reader, std::size_t k, EntityValues& entity, bool& sawLayer,
                  bool& sawColor, bool& sawSpace, bool& beyond) {
    const DxfTag& tag = reader.tags()[k];
    switch (tag.code) {
        case 8:
            // Each property is taken from its first tag. A repeated one is kept as it stands, so
            // that it neither overrides the value nor gets lost.
            if (sawLayer) {
                return 0;
            }
            sawLayer = true;
            entity.layer = reader.readText(tag);
            if (entity.layer.empty()) {
                beyond = true;
            }
            return 1;
        case 62: {
            if (sawColor) {
                return 0;
            }
            sawColor = true;
            std::int64_t color = 0;
            if (!reader.readInteger(tag, color)) {
                return -1;
            }
            // The range runs from 0 to 256, both included. A colour of 257 is still stored below,
            // but the parser then gives notModelled and the value is not to be used.
            if (color < 0 || color > kColorByLayer) {
                beyond = true;
            }
            entity.color = static_cast<int>(color);
            return 1;
        }
        case 67: {
            // Paper space: the owner says where the entity lies.
            if (sawSpace) {
                return 0;
            }
            sawSpace = true;
            std::int64_t space = 0;
            if (!reader.readInteger(tag, space)) {
                return -1;
            }
            // 0 and 1 are consumed and dropped, as the writer makes the tag from its paperSpace
            // argument. Another number, such as 2, is kept.
            return space == 0 || space == 1 ? 1 : 0;
        }
        default:
            return 0;
    }
}

// Puts kept tags back while a record is written. The writer calls write() after its own tags of
// each subclass and finish() at the end. It holds a pointer to the kept tags, which must not go
// away or change in number meanwhile; null means that nothing was kept.
class SubclassMerger {
  public:
    explicit SubclassMerger(const UnmodelledTags* unmodelled) : unmodelled_(unmodelled) {
        if (unmodelled_ != nullptr) {
            used_.assign(unmodelled_->subclasses.size(), false);
        }
    }

    // Writes the kept tags of the next subclass of this name not yet written.
    void write(DxfTagWriter& writer, std::string_view name) {
        if (unmodelled_ == nullptr) {
            return;
        }
        // The search goes in the order of reading and skips what is used. For a text with two
        // AcDbText subclasses the first call gives the tags of the first and the second call those
        // of the second, even when one of them is empty.
        for (std::size_t k = 0; k < used_.size(); ++k) {
            if (!used_[k] && unmodelled_->subclasses[k].first == name) {
                used_[k] = true;
                writeRaw(writer, unmodelled_->subclasses[k].second);
                return;
            }
        }
    }
    // Writes every kept subclass that no written subclass took, then the extended data.
    void finish(DxfTagWriter& writer) {
        if (unmodelled_ == nullptr) {
            return;
        }
        for (std::size_t k = 0; k < used_.size(); ++k) {
            // A subclass found here was never announced by the writer, so its marker is written
            // too; write() leaves the marker to its caller.
            if (!used_[k]) {
                writer.raw(kSubclassCode, unmodelled_->subclasses[k].first);
                writeRaw(writer, unmodelled_->subclasses[k].second);
            }
        }
        // Extended data comes last because readSubclasses takes everything after its first tag as
        // part of it.
        writeRaw(writer, unmodelled_->extendedData);
    }

  private:
    const UnmodelledTags* unmodelled_;
    std::vector<bool> used_;
};

// Whether kept groups hold reactors of their own (then they stand instead of the owner's).
bool keepsReactors(const UnmodelledTags* unmodelled) {
    if (unmodelled == nullptr) {
        return false;
    }
    // The opening tag is compared with its brace, the way keepGroup stored it.
    return std::ranges::any_of(unmodelled->groups, [](const RawTag& tag) {
        return tag.code == kGroupCode && tag.value == "{ACAD_REACTORS";
    });
}

// Writes the part before the first subclass: type, handle, reactors, kept groups, extension
// dictionary, owner, other kept tags. `ownerReactor` has to match what the record's parser gave to
// readHead, or the reactors would be lost or written twice.
void writeHead(DxfTagWriter& writer, std::string_view type, const WriteHead& head,
               bool ownerReactor) {
    writer.raw(kTypeCode, type);
    writer.handle(kHandleCode, head.head.handle);
    // An owner of 0 cannot react, and a kept reactors group is written just below with the other
    // groups, so the owner's group is left out in both cases.
    if (ownerReactor && head.head.owner != 0 && !keepsReactors(head.unmodelled)) {
        writer.raw(kGroupCode, "{ACAD_REACTORS");
        writer.handle(kOwnerCode, head.head.owner);
        writer.raw(kGroupCode, "}");
    }
    if (head.unmodelled != nullptr) {
        writeRaw(writer, head.unmodelled->groups);
    }
    if (head.head.extensionDictionary != 0) {
        writer.raw(kGroupCode, "{ACAD_XDICTIONARY");
        writer.handle(kExtensionDictionaryCode, head.head.extensionDictionary);
        writer.raw(kGroupCode, "}");
    }
    writer.handle(kOwnerCode, head.head.owner);
    if (head.unmodelled != nullptr) {
        writeRaw(writer, head.unmodelled->head);
    }
}

// Writes the common entity tags. Whether the entity lies in paper space comes from the caller, as
// the values do not record it.
void writeEntitySubclass(DxfTagWriter& writer, SubclassMerger& merger, bool paperSpace,
                         const EntityValues& entity) {
    writer.raw(kSubclassCode, "AcDbEntity");
    if (paperSpace) {
        writer.integer(67, 1);
    }
    writer.text(8, entity.layer);
    // By layer is what a missing colour tag means, so it is not spelled out.
    if (entity.color != kColorByLayer) {
        writer.integer(62, entity.color);
    }
    merger.write(writer, "AcDbEntity");
}

}  // namespace

// ---- Reading ------------------------------------------------------------------------------

ParseOutcome parsePolyline(std::span<const DxfTag> tags, ParseContext& context,
                           ParsedRecord<PolylineValues>& parsed) {
    // Clears what an earlier record left, since the reader adds to the lists and only ever raises
    // the flag.
    parsed = {};
    RecordReader reader(tags, context, parsed.head, parsed.unmodelled, parsed.needsTemplate);
    if (!reader.readHead(false)) {
        return outcomeOf(reader);
    }
    PolylineValues& values = parsed.values;
    // A vertex takes at least two tags, x and y, so half the tags is room enough and the list does
    // not grow while it is filled.
    values.vertices.reserve(tags.size() / 2);
    bool sawLayer = false;
    bool sawColor = false;
    bool sawSpace = false;
    bool sawCount = false;
    bool sawFlags = false;
    bool beyond = false;
    std::int64_t count = 0;
    // Which width or bulge the current vertex has had already.
    bool vertexStart = false;
    bool vertexEnd = false;
    bool vertexBulge = false;
    const bool read = reader.readSubclasses([&](std::string_view subclass, int /*index*/,
                                                std::size_t k) -> int {
        const DxfTag& tag = reader.tags()[k];
        if (subclass == "AcDbEntity"sv) {
            return takeEntityTag(reader, k, values.entity, sawLayer, sawColor, sawSpace, beyond);
        }
        if (subclass != "AcDbPolyline"sv) {
            return 0;
        }
        switch (tag.code) {
            case 90:
                if (sawCount) {
                    return 0;
                }
                sawCount = true;
                // The count is not used to read the vertices; it is compared with their number at
                // the end.
                return reader.readInteger(tag, count) ? 1 : -1;
            case 70: {
                if (sawFlags) {
                    return 0;
                }
                sawFlags = true;
                std::int64_t flags = 0;
                if (!reader.readInteger(tag, flags)) {
                    return -1;
                }
                // Bit 1 means closed and is the one flag the values hold. Flags of 1 give a closed
                // polyline; 129 is 128 + 1, so a bit is left over and the record is not modelled.
                if ((flags & ~std::int64_t{1}) != 0) {
                    beyond = true;  // plinegen and the like
                }
                values.closed = (flags & 1) != 0;
                return 1;
            }
            case 10: {
                Point3 point{};
                const int used = reader.readPoint(k, false, point);
                if (used < 0) {
                    return -1;
                }
                values.vertices.push_back(PolylineVertex{point[0], point[1]});
                // Widths and bulge belong to the vertex before them, so a new vertex may have each
                // of them once again.
                vertexStart = vertexEnd = vertexBulge = false;
                return used;
            }
            case 40:
            case 41:
            case 42: {
                bool& seen = tag.code == 40   ? vertexStart
                             : tag.code == 41 ? vertexEnd
                                              : vertexBulge;
                // A width or bulge before the first vertex has nothing to belong to, and a second
                // one for the same vertex has no place in the values.
                if (values.vertices.empty() || seen) {
                    beyond = true;
                    return 0;
                }
                seen = true;
                PolylineVertex& vertex = values.vertices.back();
                double& target = tag.code == 40   ? vertex.startWidth
                                 : tag.code == 41 ? vertex.endWidth
                                                  : vertex.bulge;
                if (!reader.readReal(tag, target)) {
                    return -1;
                }
                // writePolyline leaves out negative widths, so one that was read would vanish. A
                // bulge may be negative.
                if (tag.code != 42 && target < 0.0) {
                    beyond = true;
                }
                return 1;
            }
            case 91:
                beyond = true;  // vertex identifiers
                return 0;
            default:
                return 0;
        }
    });
    if (!read) {
        return outcomeOf(reader);
    }
    // Unknown subclasses after these two do not stand in the way; a missing or reordered one does.
    if (beyond || !hasSubclasses(reader, {"AcDbEntity", "AcDbPolyline"})) {
        return ParseOutcome::notModelled;
    }
    // Here the values hold the record, but the writer would make other tags: it always writes the
    // layer, the flags and the true vertex count. A record that says 90 = 5 and lists 4 vertices
    // would come back with 4.
    if (!subclassesAre(reader, {"AcDbEntity", "AcDbPolyline"}) || !sawLayer || !sawFlags ||
        count != static_cast<std::int64_t>(values.vertices.size())) {
        reader.markTemplate();
    }
    return ParseOutcome::modelled;
}

ParseOutcome parseText(std::span<const DxfTag> tags, ParseContext& context,
                       ParsedRecord<TextValues>& parsed) {
    parsed = {};
    RecordReader reader(tags, context, parsed.head, parsed.unmodelled, parsed.needsTemplate);
    if (!reader.readHead(false)) {
        return outcomeOf(reader);
    }
    TextValues& values = parsed.values;
    bool sawLayer = false;
    bool sawColor = false;
    bool sawSpace = false;
    bool beyond = false;
    bool sawPosition = false;
    bool sawAlignment = false;
    bool sawHeight = false;
    bool sawText = false;
    bool sawRotation = false;
    bool sawStyle = false;
    bool sawHorizontal = false;
    bool sawVertical = false;
    const bool read = reader.readSubclasses([&](std::string_view subclass, int /*index*/,
                                                std::size_t k) -> int {
        const DxfTag& tag = reader.tags()[k];
        if (subclass == "AcDbEntity"sv) {
            return takeEntityTag(reader, k, values.entity, sawLayer, sawColor, sawSpace, beyond);
        }
        if (subclass != "AcDbText"sv) {
            return 0;
        }
        // Gives true at the first call for a flag and sets it. A repeated tag then gives 0 at its
        // case and is kept.
        const auto once = [](bool& seen) {
            const bool first = !seen;
            seen = true;
            return first;
        };
        switch (tag.code) {
            case 10:
                return once(sawPosition) ? reader.readPoint(k, true, values.position) : 0;
            case 11:
                return once(sawAlignment) ? reader.readPoint(k, true, values.alignment) : 0;
            case 40:
                if (!once(sawHeight)) {
                    return 0;
                }
                if (!reader.readReal(tag, values.height)) {
                    return -1;
                }
                // Zero is allowed as a height; a negative, infinite or undefined one is not. The
                // flag is only ever raised, so a later good value does not undo it.
                beyond = beyond || !std::isfinite(values.height) || values.height < 0.0;
                return 1;
            case 1:
                if (!once(sawText)) {
                    return 0;
                }
                values.text = reader.readText(tag);
                return 1;
            case 50:
                if (!once(sawRotation)) {
                    return 0;
                }
                if (!reader.readReal(tag, values.rotation)) {
                    return -1;
                }
                beyond = beyond || !std::isfinite(values.rotation);
                {
                    // The values hold radians and the file degrees. The check runs the same
                    // conversion writeText uses, so the flag is set exactly when the written
                    // number would differ from the one read.
                    const double degrees = values.rotation;
                    values.rotation = radiansFromDegrees(degrees);
                    // Degrees that the radians would not give back are kept as they stand.
                    if (degreesFromRadians(values.rotation) != degrees) {
                        reader.markTemplate();
                    }
                }
                return 1;
            case 7: {
                if (!once(sawStyle)) {
                    return 0;
                }
                std::string name = reader.readText(tag);
                // Without a lookup no style counts as known. The unknown name stays as a kept tag
                // and styleName is not touched; the tag still counts as seen, so a later style tag
                // is kept as well.
                if (context.styleKnown == nullptr || !context.styleKnown(name)) {
                    return 0;  // kept as it stands
                }
                values.styleName = std::move(name);
                return 1;
            }
            case 72:
            case 73: {
                const bool horizontal = tag.code == 72;
                if (!once(horizontal ? sawHorizontal : sawVertical)) {
                    return 0;
                }
                std::int64_t mode = 0;
                if (!reader.readInteger(tag, mode)) {
                    return -1;
                }
                // The two codes share their reading but not their range: horizontal modes end at
                // kTextFit, vertical ones at kTextTop.
                const std::int64_t last =
                    horizontal ? std::int64_t{AcDb::kTextFit} : std::int64_t{AcDb::kTextTop};
                beyond = beyond || mode < 0 || mode > last;
                (horizontal ? values.horizontalMode : values.verticalMode) = static_cast<int>(mode);
                return 1;
            }
            default:
                return 0;
        }
    });
    if (!read) {
        return outcomeOf(reader);
    }
    // A text needs its position, height and string, for which there is no fallback here. Without
    // one of them it is kept as raw tags and not refused.
    if (beyond || !sawPosition || !sawHeight || !sawText ||
        !hasSubclasses(reader, {"AcDbEntity", "AcDbText"})) {
        return ParseOutcome::notModelled;
    }
    // This must stay the same condition as the one in writeText. With 72 = 1 and no point 11, the
    // writer would add the point; with both modes 0 and a point 11 at the origin, it would drop
    // it. Both records are flagged.
    const bool alignmentWritten =
        values.horizontalMode != 0 || values.verticalMode != 0 || values.alignment != Point3{};
    // TEXT is written with two AcDbText subclasses. A record with one passes the test above and is
    // modelled, but comes back with a second marker and so is flagged.
    if (!subclassesAre(reader, {"AcDbEntity", "AcDbText", "AcDbText"}) || !sawLayer ||
        sawAlignment != alignmentWritten) {
        reader.markTemplate();
    }
    return ParseOutcome::modelled;
}

ParseOutcome parseDictionary(std::span<const DxfTag> tags, ParseContext& context,
                             ParsedRecord<DictionaryValues>& parsed) {
    parsed = {};
    RecordReader reader(tags, context, parsed.head, parsed.unmodelled, parsed.needsTemplate);
    // Dictionaries and xrecords are written with their owner as reactor, so that group is modelled
    // here, unlike for entities.
    if (!reader.readHead(true)) {
        return outcomeOf(reader);
    }
    bool sawCloning = false;
    const bool read = reader.readSubclasses([&](std::string_view subclass, int /*index*/,
                                                std::size_t k) -> int {
        const auto all = reader.tags();
        const DxfTag& tag = all[k];
        if (subclass != "AcDbDictionary"sv) {
            return 0;
        }
        if (tag.code == 281 && !sawCloning) {
            sawCloning = true;
            return trimmed(tag.value) == "1" ? 1 : 0;
        }
        if (tag.code != 3) {
            return 0;
        }
        // An entry is a pair: the name, then directly the handle of its object. A name with
        // anything else after it, or at the end of the record, refuses the whole dictionary.
        if (k + 1 >= all.size() || (all[k + 1].code != 350 && all[k + 1].code != 360)) {
            reader.refuse(tag, "the dictionary entry \"" + shown(tag.value) + "\" names no object");
            return -1;
        }
        DictionaryEntry entry;
        entry.name = reader.readText(tag);
        // A handle of 0 parses but points to no object, so it is refused too.
        if (!RecordReader::readHandle(all[k + 1], entry.handle) || entry.handle == 0) {
            reader.refuse(all[k + 1],
                          "the dictionary entry \"" + shown(tag.value) + "\" names no object");
            return -1;
        }
        // writeDictionary writes 350 for each entry, so one read with 360 would change its code.
        if (all[k + 1].code == 360) {
            reader.markTemplate();
        }
        // Entries keep the order of the file, and two of the same name both go in; nothing is
        // looked up here.
        parsed.values.entries.push_back(std::move(entry));
        return 2;
    });
    if (!read) {
        return outcomeOf(reader);
    }
    if (!hasSubclasses(reader, {"AcDbDictionary"})) {
        return ParseOutcome::notModelled;
    }
    if (!subclassesAre(reader, {"AcDbDictionary"}) || !sawCloning) {
        reader.markTemplate();
    }
    return ParseOutcome::modelled;
}

namespace {

// Reads an xrecord, handing each node of its data to emit(code, kind, text, point, integer):
// the text of text and handle nodes, the point of point nodes, the real of real nodes in
// point[0], the integer of integer nodes.
template <class Emit>
ParseOutcome parseXrecordData(std::span<const DxfTag> tags, ParseContext& context, RecordHead& head,
                              UnmodelledTags& unmodelled, bool& needsTemplate, Emit&& emit) {
    RecordReader reader(tags, context, head, unmodelled, needsTemplate);
    if (!reader.readHead(true)) {
        return outcomeOf(reader);
    }
    // The xrecord's own subclass marker, then its cloning flag, then data to the end: a
    // group 5 or 100 there is data, not the record's handle or a subclass.
    std::size_t k = 1;
    // readHead has judged the head but its position is private, so the marker is looked for again.
    // A record that ends without one is not modelled.
    while (k < tags.size() && tags[k].code != kSubclassCode) {
        ++k;
    }
    if (k == tags.size() || tags[k].value != "AcDbXrecord") {
        return ParseOutcome::notModelled;
    }
    ++k;
    // The flag is expected directly after the marker. The writers always put out 1, so another
    // value is not modelled, while a missing flag is only marked as not coming back the same.
    if (k < tags.size() && tags[k].code == 280) {
        if (trimmed(tags[k].value) != "1") {
            return ParseOutcome::notModelled;
        }
        ++k;
    } else {
        reader.markTemplate();
    }
    // One buffer serves all the texts. The view given to emit may point into it and is overwritten
    // by the next decoded text, so emit has to copy what it wants to keep.
    std::string decoded;
    while (k < tags.size()) {
        const DxfTag& tag = tags[k];
        const AcDbValueKind kind = acdbGroupCodeValueKind(tag.code);
        std::string_view text;
        Point3 point{};
        std::int64_t integer = 0;
        switch (kind) {
            case AcDbValueKind::text:
                text = reader.readTextView(tag, decoded);
                break;
            case AcDbValueKind::handle:
                // Handles are passed on undecoded and unchecked, and the writers put them out raw
                // again.
                text = tag.value;
                break;
            case AcDbValueKind::point: {
                // Both writers put out three coordinates, so a point without z would gain one.
                const bool full = k + 2 < tags.size() && tags[k + 1].code == tag.code + 10 &&
                                  tags[k + 2].code == tag.code + 20;
                if (!full) {
                    return ParseOutcome::notModelled;  // a 2D point: kept as it stands
                }
                const int used = reader.readPoint(k, true, point);
                if (used < 0) {
                    return ParseOutcome::refused;
                }
                // The step at the end of the loop adds the last one: with k = 4 and 3 tags used, k
                // becomes 6 here and 7 there. `tag` still refers to the x tag, whose code goes to
                // emit.
                k += static_cast<std::size_t>(used) - 1;
                break;
            }
            case AcDbValueKind::real:
                if (!reader.readReal(tag, point[0])) {
                    return ParseOutcome::refused;
                }
                break;
            case AcDbValueKind::int16:
            case AcDbValueKind::boolean:
            case AcDbValueKind::int32:
            case AcDbValueKind::int64: {
                if (!reader.readInteger(tag, integer)) {
                    return ParseOutcome::refused;
                }
                // parseXrecordChain casts to the width of the kind and relies on this check. A
                // value of 40000 under a 16-bit code is beyond 32767, so the record is not
                // modelled instead of being cut down.
                const bool fits =
                    kind == AcDbValueKind::int64 ||
                    (kind == AcDbValueKind::int32 &&
                     integer >= std::numeric_limits<std::int32_t>::min() &&
                     integer <= std::numeric_limits<std::int32_t>::max()) ||
                    ((kind == AcDbValueKind::int16 || kind == AcDbValueKind::boolean) &&
                     integer >= std::numeric_limits<std::int16_t>::min() &&
                     integer <= std::numeric_limits<std::int16_t>::max());
                if (!fits) {
                    return ParseOutcome::notModelled;
                }
                break;
            }
            case AcDbValueKind::unknown:
                return ParseOutcome::notModelled;
        }
        // emit can turn a node down that its target cannot hold. Nodes given to it earlier stay
        // where it put them, so callers must go by the outcome and not by the data.
        if (!emit(tag.code, kind, text, point, integer)) {
            return ParseOutcome::notModelled;
        }
        ++k;
    }
    return ParseOutcome::modelled;
}

}  // namespace

ParseOutcome parseXrecord(std::span<const DxfTag> tags, ParseContext& context,
                          ParsedRecord<XrecordValues>& parsed) {
    parsed = {};
    auto& data = parsed.values.data;
    // A node takes at least one tag, so the list does not grow while it is filled.
    data.reserve(tags.size());
    return parseXrecordData(
        tags, context, parsed.head, parsed.unmodelled, parsed.needsTemplate,
        [&data](int code, AcDbValueKind /*kind*/, std::string_view text, const Point3& point,
                std::int64_t integer) {
            // The text is copied because it may lie in the buffer that the next node reuses.
            data.push_back(XrecordValue{code, std::string(text), point, integer});
            return true;
        });
}

// Reads an xrecord straight into a resbuf chain, without the list of values between. The other
// kept tags go into a local and are dropped, so needsTemplate is the caller's one sign that there
// were some. Unless the outcome is modelled, the chain may hold just the nodes made so far.
ParseOutcome parseXrecordChain(std::span<const DxfTag> tags, ParseContext& context,
                               RecordHead& head, bool& needsTemplate, ResbufChain& chain) {
    UnmodelledTags unmodelled;
    chain.reset();
    // The last node made, so that appending does not walk the chain.
    resbuf* tail = nullptr;
    return parseXrecordData(tags, context, head, unmodelled, needsTemplate,
                            [&](int code, AcDbValueKind kind, std::string_view text,
                                const Point3& point, std::int64_t integer) {
                                if (text.find('\0') != std::string_view::npos) {
                                    return false;  // a node's text ends at its first NUL
                                }
                                // Made as acutNewRb makes nodes (and acutRelRb frees them), without
                                // the empty text that would only be replaced.
                                auto* node = new resbuf{};
                                node->restype = static_cast<short>(code);
                                // The node joins the chain before its value is filled in, so the
                                // chain already owns it should copying the text throw.
                                if (tail == nullptr) {
                                    chain.reset(node);
                                } else {
                                    tail->rbnext = node;
                                }
                                tail = node;
                                switch (kind) {
                                    case AcDbValueKind::text:
                                    case AcDbValueKind::handle:
                                        node->resval.rstring = acutdetail::copyText(text);
                                        break;
                                    case AcDbValueKind::point:
                                        std::copy(point.begin(), point.end(), node->resval.rpoint);
                                        break;
                                    case AcDbValueKind::real:
                                        // Real values travel in the first coordinate of the point.
                                        node->resval.rreal = point[0];
                                        break;
                                    case AcDbValueKind::int16:
                                    case AcDbValueKind::boolean:
                                        // The field depends on the kind, and writeXrecord has to
                                        // read the same one back: rint for 16 bits and booleans,
                                        // rlong for 32, mnInt64 for 64.
                                        node->resval.rint = static_cast<short>(integer);
                                        break;
                                    case AcDbValueKind::int32:
                                        node->resval.rlong = static_cast<std::int32_t>(integer);
                                        break;
                                    case AcDbValueKind::int64:
                                        node->resval.mnInt64 = integer;
                                        break;
                                    case AcDbValueKind::unknown:
                                        break;
                                }
                                return true;
                            });
}

ParseOutcome parseBlockRecord(std::span<const DxfTag> tags, ParseContext& context,
                              ParsedRecord<BlockRecordValues>& parsed) {
    parsed = {};
    RecordReader reader(tags, context, parsed.head, parsed.unmodelled, parsed.needsTemplate);
    if (!reader.readHead(false)) {
        return outcomeOf(reader);
    }
    bool sawName = false;
    const bool read =
        reader.readSubclasses([&](std::string_view subclass, int /*index*/, std::size_t k) -> int {
            const DxfTag& tag = reader.tags()[k];
            // The first name is the one tag modelled here. The rest is kept and flags the record,
            // also the layout's handle under 340, which writeBlockRecord gets as an argument of
            // its own.
            if (subclass != "AcDbBlockTableRecord"sv || tag.code != 2 || sawName) {
                return 0;
            }
            sawName = true;
            parsed.values.name = reader.readText(tag);
            return 1;
        });
    if (!read) {
        return outcomeOf(reader);
    }
    // A missing or empty name refuses the record, with the error at its first tag; there is no
    // notModelled outcome for block records.
    if (!sawName || parsed.values.name.empty()) {
        reader.refuse(tags.front(), "the block record has no name");
        return ParseOutcome::refused;
    }
    if (!subclassesAre(reader, {"AcDbSymbolTableRecord", "AcDbBlockTableRecord"})) {
        reader.markTemplate();
    }
    return ParseOutcome::modelled;
}

ParseOutcome parseBlockTable(std::span<const DxfTag> tags, ParseContext& context,
                             ParsedRecord<BlockTableValues>& parsed) {
    parsed = {};
    RecordReader reader(tags, context, parsed.head, parsed.unmodelled, parsed.needsTemplate);
    // The head of a table carries its name, which readHead would otherwise keep as an unknown tag.
    // It is handed back as an index so that its place can be checked below.
    static constexpr std::array<int, 1> kNameCode = {2};
    if (!reader.readHead(false, kNameCode)) {
        return outcomeOf(reader);
    }
    bool sawCount = false;
    const bool read =
        reader.readSubclasses([&](std::string_view subclass, int /*index*/, std::size_t k) -> int {
            const DxfTag& tag = reader.tags()[k];
            if (subclass != "AcDbSymbolTable"sv || tag.code != 70 || sawCount) {
                return 0;
            }
            sawCount = true;
            // The count is stored as read and not compared with the records of the table.
            return reader.readInteger(tag, parsed.values.count) ? 1 : -1;
        });
    if (!read) {
        return outcomeOf(reader);
    }
    // The name must come first: "0 TABLE", "2 BLOCK_RECORD".
    if (reader.headExtras.size() != 1 || reader.headExtras.front() != 1 ||
        !subclassesAre(reader, {"AcDbSymbolTable"}) || !sawCount) {
        reader.markTemplate();
    }
    return ParseOutcome::modelled;
}

// ---- Writing ------------------------------------------------------------------------------

void writePolyline(DxfTagWriter& writer, const WriteHead& head, bool paperSpace,
                   const PolylineValues& values) {
    SubclassMerger merger(head.unmodelled);
    writeHead(writer, "LWPOLYLINE", head, false);
    writeEntitySubclass(writer, merger, paperSpace, values.entity);
    writer.raw(kSubclassCode, "AcDbPolyline");
    // Taken from the list itself, so it is right even when the record read stated another count.
    writer.integer(90, static_cast<std::int64_t>(values.vertices.size()));
    writer.integer(70, values.closed ? 1 : 0);
    for (const PolylineVertex& vertex : values.vertices) {
        writer.point(10, vertex.x, vertex.y);
        // Zero is a width and is written; a negative number stands for no width of its own and is
        // left out. The tags must follow their vertex, as parsePolyline gives them to the last one
        // read.
        if (vertex.startWidth >= 0.0) {
            writer.real(40, vertex.startWidth);
        }
        if (vertex.endWidth >= 0.0) {
            writer.real(41, vertex.endWidth);
        }
        if (vertex.bulge != 0.0) {
            writer.real(42, vertex.bulge);
        }
    }
    // Kept tags follow the vertices; their place among them is not recorded.
    merger.write(writer, "AcDbPolyline");
    merger.finish(writer);
}

void writeText(DxfTagWriter& writer, const WriteHead& head, bool paperSpace,
               const TextValues& values) {
    SubclassMerger merger(head.unmodelled);
    writeHead(writer, "TEXT", head, false);
    writeEntitySubclass(writer, merger, paperSpace, values.entity);
    writer.raw(kSubclassCode, "AcDbText");
    writer.point(10, values.position[0], values.position[1], values.position[2]);
    writer.real(40, values.height);
    writer.text(1, values.text);
    if (values.rotation != 0.0) {
        // Undoes the conversion of parseText. A rotation of 0 has no tag at all.
        writer.real(50, degreesFromRadians(values.rotation));
    }
    if (!values.styleName.empty()) {
        writer.text(7, values.styleName);
    }
    if (values.horizontalMode != 0) {
        writer.integer(72, values.horizontalMode);
    }
    // The point is written as soon as one mode is set, even when it is the origin. parseText
    // repeats this condition to tell whether a record comes back the same.
    if (values.horizontalMode != 0 || values.verticalMode != 0 || values.alignment != Point3{}) {
        writer.point(11, values.alignment[0], values.alignment[1], values.alignment[2]);
    }
    merger.write(writer, "AcDbText");
    // The second marker of the same name holds the vertical mode and is written even when that
    // mode is 0. The merger's second call below finds the kept tags of the second subclass.
    writer.raw(kSubclassCode, "AcDbText");
    if (values.verticalMode != 0) {
        writer.integer(73, values.verticalMode);
    }
    merger.write(writer, "AcDbText");
    merger.finish(writer);
}

// The names are views, so they must stay alive for the call. The kept tags stand before the
// entries and thus cannot part a name from its handle.
void writeDictionary(DxfTagWriter& writer, const WriteHead& head,
                     std::span<const DictionaryEntryView> entries) {
    SubclassMerger merger(head.unmodelled);
    writeHead(writer, "DICTIONARY", head, true);
    writer.raw(kSubclassCode, "AcDbDictionary");
    merger.write(writer, "AcDbDictionary");
    writer.integer(281, 1);
    for (const DictionaryEntryView& entry : entries) {
        writer.text(3, entry.name);
        writer.handle(350, entry.handle);
    }
    merger.finish(writer);
}

// Makes views of the owned entries and writes them through the overload above, so that both give
// the same tags.
void writeDictionary(DxfTagWriter& writer, const WriteHead& head, const DictionaryValues& values) {
    std::vector<DictionaryEntryView> entries;
    entries.reserve(values.entries.size());
    for (const DictionaryEntry& entry : values.entries) {
        entries.push_back({entry.name, entry.handle});
    }
    writeDictionary(writer, head, entries);
}

// The counterpart of parseXrecord. The kind is found again from each group code and decides which
// member is read, so a value must be stored in the member that belongs to its code.
void writeXrecord(DxfTagWriter& writer, const WriteHead& head, const XrecordValues& values) {
    SubclassMerger merger(head.unmodelled);
    writeHead(writer, "XRECORD", head, true);
    writer.raw(kSubclassCode, "AcDbXrecord");
    merger.write(writer, "AcDbXrecord");
    writer.integer(280, 1);
    for (const XrecordValue& value : values.data) {
        switch (acdbGroupCodeValueKind(value.code)) {
            case AcDbValueKind::text:
                writer.text(value.code, value.text);
                break;
            case AcDbValueKind::handle:
                // Not escaped, as the parser took it undecoded.
                writer.raw(value.code, value.text);
                break;
            case AcDbValueKind::point:
                writer.point(value.code, value.point[0], value.point[1], value.point[2]);
                break;
            case AcDbValueKind::real:
                writer.real(value.code, value.point[0]);
                break;
            case AcDbValueKind::int16:
            case AcDbValueKind::boolean:
            case AcDbValueKind::int32:
            case AcDbValueKind::int64:
                writer.integer(value.code, value.integer);
                break;
            case AcDbValueKind::unknown:
                // Writes nothing for a code of unknown kind; the parser does not let one through,
                // but values made elsewhere may hold it.
                break;
        }
    }
}

// Writes the same tags from a resbuf chain, which it reads and does not take over. A null chain
// gives an xrecord without data. The kinds must be treated alike in both overloads.
void writeXrecord(DxfTagWriter& writer, const WriteHead& head, const resbuf* chain) {
    SubclassMerger merger(head.unmodelled);
    writeHead(writer, "XRECORD", head, true);
    writer.raw(kSubclassCode, "AcDbXrecord");
    merger.write(writer, "AcDbXrecord");
    writer.integer(280, 1);
    for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
        const int code = node->restype;
        switch (acdbGroupCodeValueKind(code)) {
            case AcDbValueKind::text:
                // A node may have no string; it is written as an empty text, so that its group
                // code is not lost.
                writer.text(code, node->resval.rstring == nullptr ? "" : node->resval.rstring);
                break;
            case AcDbValueKind::handle:
                writer.raw(code, node->resval.rstring == nullptr ? "" : node->resval.rstring);
                break;
            case AcDbValueKind::point:
                writer.point(code, node->resval.rpoint[0], node->resval.rpoint[1],
                             node->resval.rpoint[2]);
                break;
            case AcDbValueKind::real:
                writer.real(code, node->resval.rreal);
                break;
            case AcDbValueKind::int16:
            case AcDbValueKind::boolean:
                writer.integer(code, node->resval.rint);
                break;
            case AcDbValueKind::int32:
                writer.integer(code, node->resval.rlong);
                break;
            case AcDbValueKind::int64:
                writer.integer(code, node->resval.mnInt64);
                break;
            case AcDbValueKind::unknown:
                break;
        }
    }
}

// The layout comes from the caller, and 0 means that the block has none, in which case the tag is
// left out.
void writeBlockRecord(DxfTagWriter& writer, const WriteHead& head, const BlockRecordValues& values,
                      std::uint64_t layout) {
    SubclassMerger merger(head.unmodelled);
    writeHead(writer, "BLOCK_RECORD", head, false);
    writer.raw(kSubclassCode, "AcDbSymbolTableRecord");
    merger.write(writer, "AcDbSymbolTableRecord");
    writer.raw(kSubclassCode, "AcDbBlockTableRecord");
    writer.text(2, values.name);
    if (layout != 0) {
        writer.handle(340, layout);
    }
    merger.write(writer, "AcDbBlockTableRecord");
    merger.finish(writer);
}

// Does not use writeHead, because the name has to stand between the type and the handle. The rest
// follows the same order, without reactors, to match readHead(false) in the parser.
void writeBlockTable(DxfTagWriter& writer, const WriteHead& head, const BlockTableValues& values) {
    SubclassMerger merger(head.unmodelled);
    writer.raw(kTypeCode, "TABLE");
    writer.raw(2, "BLOCK_RECORD");
    writer.handle(kHandleCode, head.head.handle);
    if (head.unmodelled != nullptr) {
        writeRaw(writer, head.unmodelled->groups);
    }
    if (head.head.extensionDictionary != 0) {
        writer.raw(kGroupCode, "{ACAD_XDICTIONARY");
        writer.handle(kExtensionDictionaryCode, head.head.extensionDictionary);
        writer.raw(kGroupCode, "}");
    }
    writer.handle(kOwnerCode, head.head.owner);
    if (head.unmodelled != nullptr) {
        writeRaw(writer, head.unmodelled->head);
    }
    writer.raw(kSubclassCode, "AcDbSymbolTable");
    writer.integer(70, values.count);
    merger.write(writer, "AcDbSymbolTable");
    merger.finish(writer);
}

// Finds where a record that is not modelled has its layer and colour, and where such a tag could
// be put in. For 0, 5, 330, 100 AcDbEntity, 8, 62, 100 the range is 4 to 6, the layer is at 4, the
// colour at 5 and the place for insertion 5.
EntityPropertyTags entityPropertyTags(std::span<const DxfTag> tags) {
    EntityPropertyTags found;
    std::size_t begin = 0;
    std::size_t end = tags.size();
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (tags[k].code == kSubclassCode && tags[k].value == "AcDbEntity") {
            begin = k + 1;
            break;
        }
        // When another subclass or extended data comes first, or there is no marker at all, begin
        // stays 0 and the tags before that point are searched.
        if (tags[k].code == kSubclassCode || tags[k].code == kExtendedDataCode) {
            end = k;
            break;
        }
    }
    if (begin > 0) {
        end = begin;
        while (end < tags.size() && tags[end].code != kSubclassCode &&
               tags[end].code != kExtendedDataCode) {
            ++end;
        }
    }
    // The tags inside application groups are not the entity's own.
    bool inGroup = false;
    for (std::size_t k = begin; k < end; ++k) {
        if (tags[k].code == kGroupCode) {
            // An opening brace starts a group and any other group tag ends it, so a layer or
            // colour code used by an application inside is passed over.
            inGroup = !tags[k].value.empty() && tags[k].value.front() == '{';
            continue;
        }
        if (inGroup) {
            continue;
        }
        // The first tag of each code counts, as in the parsers.
        if (tags[k].code == 8 && !found.layer) {
            found.layer = k;
        } else if (tags[k].code == 62 && !found.color) {
            found.color = k;
        }
    }
    // Directly after the layer or, without one, at the end of the entity's own tags, before the
    // next marker. The index can equal the number of tags.
    found.insertAt = found.layer ? *found.layer + 1 : end;
    return found;
}

// Gives a layer name that can be used for an entity that is not modelled: an empty name, or one
// with a NUL in it, becomes layer "0".
std::string foreignLayer(std::string_view raw, TextEncoding encoding) {
    std::string layer = unescapedText(raw, encoding).text;
    if (layer.empty() || layer.find('\0') != std::string::npos) {
        return "0";
    }
    return layer;
}

// Gives by layer for text that is no integer and for numbers out of range: "7" gives 7, while
// "300" and "-1" both give 256. Nothing is refused here.
int foreignColor(std::string_view raw) {
    const auto color = parseInteger(raw);
    return color && *color >= 0 && *color <= kColorByLayer ? static_cast<int>(*color)
                                                           : kColorByLayer;
}

// Lets kept tags be parsed like tags from a file. The values point into `tags`, which must outlive
// the result, and the line is 0 because there is no file line to report.
std::vector<DxfTag> asRecordTags(const RawTags& tags) {
    std::vector<DxfTag> views;
    views.reserve(tags.size());
    for (const RawTag& tag : tags) {
        views.push_back(DxfTag{tag.code, tag.value, 0});
    }
    return views;
}

// The way back from asRecordTags: the values are copied, and the line numbers are dropped.
RawTags toRawTags(std::span<const DxfTag> tags) {
    RawTags raw;
    raw.reserve(tags.size());
    for (const DxfTag& tag : tags) {
        raw.push_back(rawOf(tag));
    }
    return raw;
}

// Writes kept tags in their order without escaping, as their values are still in the form they
// were read in.
void writeRaw(DxfTagWriter& writer, const RawTags& tags) {
    for (const RawTag& tag : tags) {
        writer.raw(tag.code, tag.value);
    }
}

}  // namespace fennimar::dxf
