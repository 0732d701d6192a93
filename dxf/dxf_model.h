#pragma once
// The record kinds that our drawing models (lightweight polylines, texts, dictionaries,
// xrecords, the block table and its records): their values as plain structs, how a record's
// tags are read into them, and how they are written.
//
// Reading keeps what the model does not hold: a record with any such tag (or a text that would
// not come back byte for byte) is marked `needsTemplate`, and the reader keeps its tags whole.
// Writing such an object later gives the kept tags unchanged when the values still equal what
// the tags hold, and otherwise the model's tags with the tags it does not hold merged back in
// where they stood (same subclass, or the head of the record, or the extended data).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drawing/foreign_content.h"
#include "dxf/dxf_record.h"
#include "dxf/dxf_tag_writer.h"
#include "dxf/dxf_text.h"
#include "host/adsdef.h"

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

struct EntityValues {
    std::string layer = "0";
    int color = 256;
    bool operator==(const EntityValues&) const = default;
};

struct PolylineVertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
    double startWidth = -1.0;  // negative: the polyline's default width (not written)
    double endWidth = -1.0;
    bool operator==(const PolylineVertex&) const = default;
};

struct PolylineValues {
    EntityValues entity;
    std::vector<PolylineVertex> vertices;
    bool closed = false;
    bool operator==(const PolylineValues&) const = default;
};

// A drawing file keeps angles in degrees, the database in radians. Degrees of at most 12
// significant digits (15, 90, 270, 12.5) come back from their radians exactly as they were.
double degreesFromRadians(double radians);
double radiansFromDegrees(double degrees);

struct TextValues {
    EntityValues entity;
    Point3 position{};
    Point3 alignment{};
    std::string text;
    std::string styleName;  // empty: no style named (the drawing's standard style)
    double height = 0.0;
    double rotation = 0.0;  // radians, as the database holds it
    int horizontalMode = 0;
    int verticalMode = 0;
    bool operator==(const TextValues&) const = default;
};

struct DictionaryEntry {
    std::string name;
    std::uint64_t handle = 0;
    bool operator==(const DictionaryEntry&) const = default;
};

struct DictionaryValues {
    std::vector<DictionaryEntry> entries;
    bool operator==(const DictionaryValues&) const = default;
};

// One node of an xrecord's chain, as the file holds it.
struct XrecordValue {
    int code = 0;
    std::string text;  // text and handle values
    Point3 point{};    // points; reals in point[0]
    std::int64_t integer = 0;
    bool operator==(const XrecordValue&) const = default;
};

struct XrecordValues {
    std::vector<XrecordValue> data;
    bool operator==(const XrecordValues&) const = default;
};

struct BlockRecordValues {
    std::string name;
    bool operator==(const BlockRecordValues&) const = default;
};

struct BlockTableValues {
    std::int64_t count = 0;
    bool operator==(const BlockTableValues&) const = default;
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

ParseOutcome parsePolyline(std::span<const DxfTag> tags, ParseContext& context,
                           ParsedRecord<PolylineValues>& parsed);
ParseOutcome parseText(std::span<const DxfTag> tags, ParseContext& context,
                       ParsedRecord<TextValues>& parsed);
ParseOutcome parseDictionary(std::span<const DxfTag> tags, ParseContext& context,
                             ParsedRecord<DictionaryValues>& parsed);
ParseOutcome parseXrecord(std::span<const DxfTag> tags, ParseContext& context,
                          ParsedRecord<XrecordValues>& parsed);
// The same, straight into the chain an AcDbXrecord takes (for reading, where the kept tags,
// if any, are the whole record anyway). notModelled also for a text holding a NUL.
ParseOutcome parseXrecordChain(std::span<const DxfTag> tags, ParseContext& context,
                               RecordHead& head, bool& needsTemplate, ResbufChain& chain);
ParseOutcome parseBlockRecord(std::span<const DxfTag> tags, ParseContext& context,
                              ParsedRecord<BlockRecordValues>& parsed);
// The head of the BLOCK_RECORD table ("0 TABLE", "2 BLOCK_RECORD", ...).
ParseOutcome parseBlockTable(std::span<const DxfTag> tags, ParseContext& context,
                             ParsedRecord<BlockTableValues>& parsed);

// Writing. `unmodelled` is null for an object with nothing kept beside its values.
struct WriteHead {
    RecordHead head;
    const UnmodelledTags* unmodelled = nullptr;
};

void writePolyline(DxfTagWriter& writer, const WriteHead& head, bool paperSpace,
                   const PolylineValues& values);
void writeText(DxfTagWriter& writer, const WriteHead& head, bool paperSpace,
               const TextValues& values);
void writeDictionary(DxfTagWriter& writer, const WriteHead& head, const DictionaryValues& values);
struct DictionaryEntryView {
    std::string_view name;
    std::uint64_t handle = 0;
};
void writeDictionary(DxfTagWriter& writer, const WriteHead& head,
                     std::span<const DictionaryEntryView> entries);
void writeXrecord(DxfTagWriter& writer, const WriteHead& head, const XrecordValues& values);
// The same, straight from an xrecord's chain (nodes of unknown kind are left out).
void writeXrecord(DxfTagWriter& writer, const WriteHead& head, const resbuf* chain);
// layout: the handle of the layout the record belongs to (0: none).
void writeBlockRecord(DxfTagWriter& writer, const WriteHead& head, const BlockRecordValues& values,
                      std::uint64_t layout = 0);
void writeBlockTable(DxfTagWriter& writer, const WriteHead& head, const BlockTableValues& values);

// Where the layer (8) and colour (62) of an entity kept whole stand among its tags (the 0 tag
// excluded): in its AcDbEntity subclass, or before the first subclass when it has none.
// `insertAt` is where they go when the entity has none of its own.
struct EntityPropertyTags {
    std::optional<std::size_t> layer;
    std::optional<std::size_t> color;
    std::size_t insertAt = 0;
};
EntityPropertyTags entityPropertyTags(std::span<const DxfTag> tags);
// The layer and colour index that such tags give the entity ("0" and 256 when they give none
// that our drawing holds).
std::string foreignLayer(std::string_view raw, TextEncoding encoding);
int foreignColor(std::string_view raw);

// Kept tags seen as the tags of a record, for reading them again (line numbers 0). The views
// point into `tags`.
std::vector<DxfTag> asRecordTags(const RawTags& tags);
// A record's tags as RawTags, its 0 tag included.
RawTags toRawTags(std::span<const DxfTag> tags);
// Writes kept tags as they are.
void writeRaw(DxfTagWriter& writer, const RawTags& tags);

}  // namespace fennimar::dxf
