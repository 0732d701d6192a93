/*
 * Turns the tags of an LWPOLYLINE into a list of vertices and back, and carries that list to and
 * from AcDbPolyline. Parsing shares the tags between a reader for AcDbEntity and one for
 * AcDbPolyline, and what neither takes is kept. Widths and bulges belong to the vertex point
 * before them, so the tags must be taken in file order. A record the values cannot hold ends as
 * notModelled; one they hold, but whose tags would come out differently, is modelled and marked as
 * a template.
 */
#include "dxf/lwpolyline_entity.h"

#include <cstdint>

namespace fennimar::dxf {

namespace {

using namespace std::string_view_literals;

constexpr int kVertexCountCode = 90;
constexpr int kFlagsCode = 70;
constexpr int kVertexCode = 10;
constexpr int kStartWidthCode = 40;
constexpr int kEndWidthCode = 41;
constexpr int kBulgeCode = 42;
constexpr int kVertexIdCode = 91;
constexpr std::int64_t kClosedFlag = 1;

// Reads the tags of the AcDbPolyline subclass.
class PolylineTagReader {
  public:
    explicit PolylineTagReader(PolylineValues& values) : values_(values) {}

    int take(RecordReader& reader, std::size_t k) {
        const DxfTag& tag = reader.tags()[k];
        switch (tag.code) {
            case kVertexCountCode:
                // The count does not steer the reading: the vertices come from the points
                // themselves, and the count is only compared with their number in writtenAsRead.
                return readOnce(sawCount_, [&] { return reader.takeInteger(tag, count_); });
            case kFlagsCode:
                return readOnce(sawFlags_, [&] { return takeFlags(reader, tag); });
            case kVertexCode:
                return takeVertex(reader, k);
            case kStartWidthCode:
            case kEndWidthCode:
            case kBulgeCode:
                return takeVertexValue(reader, tag);
            case kVertexIdCode:
                beyond_ = true;
                return RecordReader::kKept;
            default:
                return RecordReader::kKept;
        }
    }

    // Flags other than closed (plinegen and the like), a width or bulge given twice for a
    // vertex or before the first, negative widths, vertex identifiers.
    [[nodiscard]] bool beyondModel() const { return beyond_; }
    // Whether the polyline's own tags come back byte for byte when written.
    [[nodiscard]] bool writtenAsRead() const {
        // The writer puts out a flags tag in every case and counts the vertices itself. A file
        // that says 5 and gives 4 points would come back with 4, so it does not pass.
        return sawFlags_ && count_ == static_cast<std::int64_t>(values_.vertices.size());
    }

  private:
    int takeFlags(RecordReader& reader, const DxfTag& tag) {
        std::int64_t flags = 0;
        if (!reader.readInteger(tag, flags)) {
            return RecordReader::kRefused;
        }
        // Flags 1 leave nothing over and mean closed; flags 129 leave 128, which the values have
        // no place for, so the record is beyond the model although `closed` is still set.
        if ((flags & ~kClosedFlag) != 0) {
            beyond_ = true;
        }
        values_.closed = (flags & kClosedFlag) != 0;
        return 1;
    }

    int takeVertex(RecordReader& reader, std::size_t k) {
        Point3 point{};
        const int taken = reader.readPoint(k, false, point);
        if (taken != RecordReader::kRefused) {
            values_.vertices.push_back(PolylineVertex{point[0], point[1]});
            // A new vertex may have its own widths and bulge. Without this reset the bulge of the
            // second vertex would count as a repeat of the first one's.
            vertexStart_ = vertexEnd_ = vertexBulge_ = false;
        }
        return taken;
    }

    // Gives the value to the latest vertex. The three codes share one path, with `seen` and
    // `value` bound to the mark and the field of the code at hand.
    int takeVertexValue(RecordReader& reader, const DxfTag& tag) {
        bool& seen = tag.code == kStartWidthCode ? vertexStart_
                     : tag.code == kEndWidthCode ? vertexEnd_
                                                 : vertexBulge_;
        // Must come before back(), which is undefined on an empty list. The tag is kept, not
        // refused: the file stays readable and only this record falls outside the model.
        if (values_.vertices.empty() || seen) {
            beyond_ = true;
            return RecordReader::kKept;
        }
        seen = true;
        PolylineVertex& vertex = values_.vertices.back();
        double& value = tag.code == kStartWidthCode ? vertex.startWidth
                        : tag.code == kEndWidthCode ? vertex.endWidth
                                                    : vertex.bulge;
        if (!reader.readReal(tag, value)) {
            return RecordReader::kRefused;
        }
        // A negative width in PolylineVertex means that none was given, and the writer leaves it
        // out, so a file's own -2 would be lost. A bulge may well be negative.
        if (tag.code != kBulgeCode && value < 0.0) {
            beyond_ = true;
        }
        return 1;
    }

    PolylineValues& values_;
    std::int64_t count_ = 0;
    bool sawCount_ = false;
    bool sawFlags_ = false;
    bool beyond_ = false;
    // Which width or bulge the current vertex has had already.
    bool vertexStart_ = false;
    bool vertexEnd_ = false;
    bool vertexBulge_ = false;
};

}  // namespace

ParseOutcome parsePolyline(std::span<const DxfTag> tags, ParseContext& context,
                           ParsedRecord<PolylineValues>& parsed) {
    RecordReader reader(tags, context, parsed);
    if (!reader.readHead(OwnerReactor::no)) {
        return reader.stopped();
    }
    // Each vertex takes an x and a y tag, so half the tags is room enough for every vertex.
    parsed.values.vertices.reserve(tags.size() / 2);
    // Both readers hold references into parsed.values and fill it as they go, so after a refusal
    // it may be filled in part.
    EntityTagReader entity(parsed.values.entity);
    PolylineTagReader polyline(parsed.values);
    const bool read = reader.readSubclasses([&](std::string_view subclass, std::size_t k) {
        if (subclass == "AcDbEntity"sv) {
            return entity.take(reader, k);
        }
        return subclass == "AcDbPolyline"sv ? polyline.take(reader, k) : RecordReader::kKept;
    });
    if (!read) {
        return reader.stopped();
    }
    // The two subclasses must come first and in this order. Further ones after them pass here but
    // fail the stricter test below, which keeps the polyline modelled and marks it as a template.
    if (entity.beyondModel() || polyline.beyondModel() ||
        !reader.subclassesBeginWith({"AcDbEntity", "AcDbPolyline"})) {
        return ParseOutcome::notModelled;
    }
    if (!reader.subclassesAre({"AcDbEntity", "AcDbPolyline"}) || !entity.sawLayer() ||
        !polyline.writtenAsRead()) {
        reader.markTemplate();
    }
    return ParseOutcome::modelled;
}

// Each vertex is written as its point followed by its own widths and bulge, the order
// PolylineTagReader relies on to give them to the right vertex.
void writePolyline(DxfTagWriter& writer, const WriteHead& head, bool paperSpace,
                   const PolylineValues& values) {
    SubclassMerger merger(head.unmodelled);
    writeHead(writer, "LWPOLYLINE", head, OwnerReactor::no);
    writeEntitySubclass(writer, merger, paperSpace, values.entity);
    writer.raw(codes::kSubclass, "AcDbPolyline");
    writer.integer(kVertexCountCode, static_cast<std::int64_t>(values.vertices.size()));
    writer.integer(kFlagsCode, values.closed ? kClosedFlag : 0);
    for (const PolylineVertex& vertex : values.vertices) {
        writer.point(kVertexCode, vertex.x, vertex.y);
        // A width of 0 is a width and is written; only the negative default is left out.
        if (vertex.startWidth >= 0.0) {
            writer.real(kStartWidthCode, vertex.startWidth);
        }
        if (vertex.endWidth >= 0.0) {
            writer.real(kEndWidthCode, vertex.endWidth);
        }
        // Left out when 0, which is also what a vertex has when its bulge is not given.
        if (vertex.bulge != 0.0) {
            writer.real(kBulgeCode, vertex.bulge);
        }
    }
    // The subclass's kept tags go in after the last vertex, while its marker is still the latest
    // one written.
    merger.write(writer, "AcDbPolyline");
    merger.finish(writer);
}

std::unique_ptr<AcDbPolyline> newPolyline(const PolylineValues& values) {
    auto polyline = std::make_unique<AcDbPolyline>(static_cast<unsigned>(values.vertices.size()));
    unsigned index = 0;
    for (const PolylineVertex& vertex : values.vertices) {
        // Vertex i goes in at index i, so each call appends and the order of the list is kept.
        polyline->addVertexAt(index++, AcGePoint2d(vertex.x, vertex.y), vertex.bulge,
                              vertex.startWidth, vertex.endWidth);
    }
    polyline->setClosed(values.closed);
    setEntityValues(*polyline, values.entity);
    return polyline;
}

// The reverse of newPolyline: negative widths pass through unchanged in both directions and so
// stay unwritten.
PolylineValues polylineValuesOf(const AcDbPolyline& polyline) {
    PolylineValues values;
    values.entity = entityValuesOf(polyline);
    values.closed = polyline.isClosed();
    values.vertices.reserve(polyline.vertices().size());
    for (const AcDbPolyline::Vertex& vertex : polyline.vertices()) {
        // The five values are all doubles matched by place (x, y, bulge, start width, end width),
        // so reordering the fields of PolylineVertex would mix them up without an error.
        values.vertices.push_back(PolylineVertex{vertex.point.x, vertex.point.y, vertex.bulge,
                                                 vertex.startWidth, vertex.endWidth});
    }
    return values;
}

}  // namespace fennimar::dxf
