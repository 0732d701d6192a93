#pragma once
// The middle floor's common part, shared by every record kind our drawing models (see the
// *_entity and *_object files): what a record holds outside its own subclasses (handle, owner,
// extension dictionary, reactors, application groups, extended data), the walk that reads a
// record's tags, and the writing of a record's head.
//
// Reading keeps what the model does not hold: a record with any such tag (or a text that would
// not come back byte for byte) is marked `needsTemplate`, and the reader keeps its tags whole.
// Writing such an object later gives the kept tags unchanged when the values still equal what
// the tags hold, and otherwise the model's tags with the tags it does not hold merged back in
// where they stood (same subclass, or the head of the record, or the extended data).

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/foreign_content.h"
#include "dxf/dxf_record.h"
#include "dxf/dxf_tag.h"
#include "dxf/dxf_tag_writer.h"
#include "dxf/dxf_text.h"
#include "dxf/group_codes.h"

namespace fennimar::dxf {

using Point3 = std::array<double, 3>;

// The parts every record has outside its subclasses.
struct RecordHead {
    std::uint64_t handle = 0;
    std::size_t handleLine = 0;
    std::uint64_t owner = 0;  // 0: none
    std::size_t ownerLine = 0;
    std::uint64_t extensionDictionary = 0;
    std::size_t extensionDictionaryLine = 0;
    bool operator==(const RecordHead& other) const {
        return handle == other.handle && owner == other.owner &&
               extensionDictionary == other.extensionDictionary;
    }
};

// Tags of a record that the model does not hold, by where they stood.
struct UnmodelledTags {
    RawTags groups;  // application groups other than the modelled ones, braces included
    RawTags head;    // other tags before the first subclass marker
    std::vector<std::pair<std::string, RawTags>> subclasses;  // every subclass, in order
    RawTags extendedData;                                     // from the first 1001 tag on
};

// What reading one record gives.
template <class Values>
struct ParsedRecord {
    RecordHead head;
    Values values;
    UnmodelledTags unmodelled;
    bool needsTemplate = false;
};

// The outcome of reading a record of a modelled kind.
enum class ParseOutcome {
    modelled,     // values read
    notModelled,  // valid, but beyond what the model holds: keep the record as a foreign one
    refused,      // malformed: the error says why
};

struct ParseContext {
    TextEncoding encoding = TextEncoding::codePage1252;
    // Whether a text style of this name exists; a text naming another keeps its style tag as
    // it stands.
    std::function<bool(std::string_view)> styleKnown;
    DxfError error;
};

// The reader of a modelled kind's records (parsePolyline, parseText, ...).
template <class Values>
using RecordParser = ParseOutcome (*)(std::span<const DxfTag>, ParseContext&,
                                      ParsedRecord<Values>&);

// Whether a kind's records carry a reactor naming their owner (dictionaries and xrecords do):
// reading takes such a reactor as modelled, and writing gives it.
enum class OwnerReactor { no, yes };

// Reads the parts of one record. Every kind's reader follows the same walk: the head (the tags
// before the first subclass marker), the subclasses, the extended data.
class RecordReader {
  public:
    // What a kind's tag reader gives for a tag: the number of tags it took, or one of these.
    static constexpr int kKept = 0;      // not modelled: kept as it stands
    static constexpr int kRefused = -1;  // the record is refused (refuse() said why)

    // Reads a record's tags into `parsed`, which it empties first.
    template <class Values>
    RecordReader(std::span<const DxfTag> tags, ParseContext& context, ParsedRecord<Values>& parsed)
        : tags_(tags),
          context_(context),
          head_(parsed.head),
          unmodelled_(parsed.unmodelled),
          needsTemplate_(parsed.needsTemplate) {
        parsed = {};
    }

    [[nodiscard]] std::span<const DxfTag> tags() const { return tags_; }
    [[nodiscard]] const ParseContext& context() const { return context_; }

    // Reads the head up to the first subclass marker (or the extended data). `extraHead`
    // codes are left for the caller (their indexes in headExtras()).
    bool readHead(OwnerReactor reactor, std::span<const int> extraHead = {});

    // Walks the subclasses; for every tag calls take(subclassName, k), which gives the number
    // of tags it took, kKept or kRefused. False when take refused the record.
    template <class Take>
    bool readSubclasses(Take&& take) {
        std::string_view subclass;
        std::size_t k = position_;
        while (k < tags_.size()) {
            const DxfTag& tag = tags_[k];
            if (tag.code == codes::kExtendedData) {
                keepExtendedData(k);
                break;
            }
            if (tag.code == codes::kSubclass) {
                subclass = tag.value;
                beginSubclass(subclass);
                ++k;
                continue;
            }
            const int taken = take(subclass, k);
            if (taken == kRefused) {
                return false;
            }
            if (taken == kKept) {
                keep(unmodelled_.subclasses.back().second, tag);
                ++k;
            } else {
                k += static_cast<std::size_t>(taken);
            }
        }
        return true;
    }

    // The outcome of a walk that ended early: refused, or else `otherwise`.
    [[nodiscard]] ParseOutcome stopped(ParseOutcome otherwise = ParseOutcome::modelled) const {
        return refused_ ? ParseOutcome::refused : otherwise;
    }

    bool refuse(const DxfTag& tag, std::string message) {
        return refuse(tag.line, std::move(message));
    }
    bool refuse(std::size_t line, std::string message);

    // A handle other than 0 that leaves room for the objects a drawing gains later.
    static bool readHandle(const DxfTag& tag, std::uint64_t& handle);
    // Number readers: false (and the record refused) when the value is not of the kind.
    bool readReal(const DxfTag& tag, double& value);
    bool readInteger(const DxfTag& tag, std::int64_t& value);
    // The same, giving what a tag reader gives: 1 tag taken, or kRefused.
    int takeReal(const DxfTag& tag, double& value) { return readReal(tag, value) ? 1 : kRefused; }
    int takeInteger(const DxfTag& tag, std::int64_t& value) {
        return readInteger(tag, value) ? 1 : kRefused;
    }
    // The text of a tag, decoded.
    std::string readText(const DxfTag& tag);
    // The same, as a view of the raw value when it holds no escape (most do), else decoded
    // into storage.
    std::string_view readTextView(const DxfTag& tag, std::string& storage);
    // A point of group code tags()[k].code: x, then y (code + 10); z (code + 20) when
    // `withZ`. Gives the number of tags, or kRefused when y is missing or a value is not a
    // number.
    int readPoint(std::size_t k, bool withZ, Point3& point);

    // The record is written otherwise than it was read: its tags are to be kept.
    void markTemplate() { needsTemplate_ = true; }

    // Whether the subclasses are exactly these, or begin with these.
    [[nodiscard]] bool subclassesAre(std::initializer_list<std::string_view> names) const;
    [[nodiscard]] bool subclassesBeginWith(std::initializer_list<std::string_view> names) const;
    // The indexes of the head's tags of the `extraHead` codes.
    [[nodiscard]] const std::vector<std::size_t>& headExtras() const { return headExtras_; }

  private:
    void beginSubclass(std::string_view name);
    void keepExtendedData(std::size_t from);
    void keepGroup(std::size_t open, std::size_t close);
    void keep(RawTags& into, const DxfTag& tag);

    std::span<const DxfTag> tags_;
    ParseContext& context_;
    RecordHead& head_;
    UnmodelledTags& unmodelled_;
    bool& needsTemplate_;
    std::size_t position_ = 1;
    bool refused_ = false;
    std::vector<std::size_t> headExtras_;
    std::vector<std::string_view> subclassNames_;
};

// A tag that a kind reads once: the first is read by read() (which gives what a tag reader
// gives); a repeat is kept as it stands.
template <class Read>
int readOnce(bool& seen, Read&& read) {
    if (seen) {
        return RecordReader::kKept;
    }
    seen = true;
    return read();
}

// ---- Writing ------------------------------------------------------------------------------

// What a record is written with besides its values. `unmodelled` is null for an object with
// nothing kept beside its values.
struct WriteHead {
    RecordHead head;
    const UnmodelledTags* unmodelled = nullptr;
};

// Writes the kept tags of each subclass after the modelled ones of the same subclass.
class SubclassMerger {
  public:
    explicit SubclassMerger(const UnmodelledTags* unmodelled);

    // Writes the kept tags of the next subclass of this name not yet written.
    void write(DxfTagWriter& writer, std::string_view name);
    // Writes every kept subclass that no written subclass took, then the extended data.
    void finish(DxfTagWriter& writer);

  private:
    const UnmodelledTags* unmodelled_;
    std::vector<bool> used_;
};

// Writes "0 type" and the head: handle, reactors, kept groups, extension dictionary, owner,
// kept head tags.
void writeHead(DxfTagWriter& writer, std::string_view type, const WriteHead& head,
               OwnerReactor reactor);
// The same for the head of a symbol table ("0 TABLE", "2 name", ...).
void writeTableHead(DxfTagWriter& writer, std::string_view name, const WriteHead& head);

}  // namespace fennimar::dxf
