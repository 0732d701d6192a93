/*
 * Reads a layer's name and colour into LayerRecordValues and leaves its other tags as kept ones,
 * then writes the two back with the kept tags merged in. The writer tells a layer read from a file
 * from one made here by whether the head carries unmodelled tags, and fills in the plain defaults
 * only for the latter.
 */
#include "dxf/layer_table.h"

#include <cstdlib>

namespace fennimar::dxf {

namespace {

using namespace std::string_view_literals;

constexpr int kColorCode = 62;
constexpr int kFlagsCode = 70;
constexpr int kLinetypeCode = 6;
constexpr int kLineweightCode = 370;
constexpr int kPlotStyleCode = 390;
constexpr int kDefaultColor = 7;
constexpr int kDefaultLineweight = -3;
constexpr int kLargestColor = 255;

// -3 gives 3; 0 and 256 give 7.
int colorOf(std::int64_t stored) {
    const std::int64_t size = std::llabs(stored);
    return size >= 1 && size <= kLargestColor ? static_cast<int>(size) : kDefaultColor;
}

}  // namespace

ParseOutcome parseLayerRecord(std::span<const DxfTag> tags, ParseContext& context,
                              ParsedRecord<LayerRecordValues>& parsed) {
    RecordReader reader(tags, context, parsed);
    if (!reader.readHead(OwnerReactor::no)) {
        return reader.stopped();
    }
    bool sawName = false;
    bool sawColor = false;
    const bool read = reader.readSubclasses([&](std::string_view subclass, std::size_t k) {
        const DxfTag& tag = tags[k];
        // Tags of other subclasses are kept even when their code is 2 or 62, so they cannot pass
        // for the layer's name or colour.
        if (subclass != "AcDbLayerTableRecord"sv) {
            return RecordReader::kKept;
        }
        if (tag.code == codes::kName) {
            return readOnce(sawName, [&] {
                parsed.values.name = reader.readText(tag);
                return 1;
            });
        }
        if (tag.code == kColorCode) {
            return readOnce(sawColor, [&] {
                std::int64_t stored = 0;
                const int taken = reader.takeInteger(tag, stored);
                parsed.values.colorIndex = colorOf(stored);
                return taken;
            });
        }
        return RecordReader::kKept;
    });
    if (!read) {
        return reader.stopped();
    }
    // Without a usable name the values cannot stand for the layer. A NUL inside the name counts as
    // unusable too, and the whole record is then left to be kept.
    if (!sawName || parsed.values.name.empty() ||
        parsed.values.name.find('\0') != std::string::npos) {
        return ParseOutcome::notModelled;
    }
    // Every other tag of a layer is the file's own: the layer is written back from its tags.
    reader.markTemplate();
    return ParseOutcome::modelled;
}

void writeLayerRecord(DxfTagWriter& writer, const WriteHead& head, const LayerRecordValues& values,
                      std::uint64_t plotStyle) {
    SubclassMerger merger(head.unmodelled);
    writeHead(writer, "LAYER", head, OwnerReactor::no);
    writer.raw(codes::kSubclass, "AcDbSymbolTableRecord");
    merger.write(writer, "AcDbSymbolTableRecord");
    writer.raw(codes::kSubclass, "AcDbLayerTableRecord");
    writer.text(codes::kName, values.name);
    // A layer read from a file keeps its own flags, linetype, lineweight and plot style.
    const bool made = head.unmodelled == nullptr;
    // Writing these for a layer that was read would give it two of each, its own coming from the
    // merger below.
    if (made) {
        writer.integer(kFlagsCode, 0);
    }
    writer.integer(kColorCode, values.colorIndex);
    if (made) {
        writer.raw(kLinetypeCode, "Continuous");
        writer.integer(kLineweightCode, kDefaultLineweight);
        // A plot style handed in for a layer that was read has no effect, as this stands among the
        // defaults.
        if (plotStyle != 0) {
            writer.handle(kPlotStyleCode, plotStyle);
        }
    }
    // The kept tags follow the modelled ones under the same marker, so they must be written before
    // another subclass or the end of the record.
    merger.write(writer, "AcDbLayerTableRecord");
    merger.finish(writer);
}

}  // namespace fennimar::dxf
