/*
 * Walks an entity recursively and gathers its primitives and snap points, with positions mapped
 * into drawing coordinates. The walk starts in collect, which settles layer and colour and passes
 * foreign entities to collectForeign; inserts and dimensions go on through collectBlock, which
 * calls collect again for each entity of the block. Three things travel down the walk: the map
 * composed so far, the style of the enclosing insert, and the list of blocks now open, which stops
 * endless nesting. A single Collector takes the results and ends the walk at its limit. The part
 * lists and layer colours are built on first use and then kept, so they do not follow later
 * changes to the drawing.
 */
#include "drawing/entity_geometry.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "drawing/drawing_database.h"
#include "drawing/foreign_content.h"
#include "drawing/foreign_entity_shapes.h"
#include "drawing/raw_tag_values.h"
#include "drawing/text_extents.h"

namespace fennimar {
namespace {

constexpr int kInvisibleAttribute = 1;  // group 70 of an attribute or its definition
constexpr int kConstantAttribute = 2;
constexpr int kClosedPolyline = 1;  // group 70 of an old-style polyline
constexpr int k3dPolyline = 8;
constexpr int kPolygonMesh = 16;
constexpr int kPolyfaceMesh = 64;
constexpr int kSplineFrameVertex = 16;  // group 70 of a vertex

// The kinds that are parts of a complex entity (an old-style polyline, an insert).
bool isPartKind(std::string_view type) {
    return type == "VERTEX" || type == "ATTRIB" || type == "SEQEND";
}

}  // namespace

// The layer and colour an entity ends up with after inheritance. Passed down as the insert's
// style, it is already settled, so nested blocks inherit final values rather than "0" or "by
// block" where an outer insert replaced them.
struct EntityGeometry::Style {
    std::string layer;
    int colorIndex = 0;
};

// Gathers what a walk through an entity gives, within the limits.
class EntityGeometry::Collector {
  public:
    // Either pointer may be null, in which case that kind of result is not gathered and does not
    // count towards the limit.
    Collector(std::vector<Primitive>* primitives, std::vector<SnapPoint>* snapPoints)
        : primitives_(primitives), snapPoints_(snapPoints) {}

    // Counts one step of the walk (an entity or a placement of a block); false once the walk
    // has gone far enough.
    bool step() { return ++steps_ <= kMostPrimitives && !full(); }
    [[nodiscard]] bool full() const {
        return steps_ > kMostPrimitives ||
               (primitives_ != nullptr && primitives_->size() >= kMostPrimitives) ||
               (snapPoints_ != nullptr && snapPoints_->size() >= kMostPrimitives);
    }
    void add(PrimitiveShape shape, const AffineMap& map, const Style& style) {
        if (primitives_ != nullptr && primitives_->size() < kMostPrimitives) {
            // At the top level the map is the identity and the shape is moved without being
            // recomputed.
            primitives_->push_back({map.isIdentity() ? std::move(shape) : mapShape(map, shape),
                                    style.layer, style.colorIndex});
        }
    }
    void addSnap(const SnapPoint& snap, const AffineMap& map) {
        if (snapPoints_ != nullptr && snapPoints_->size() < kMostPrimitives) {
            snapPoints_->push_back({map.apply(snap.point), snap.kind});
        }
    }
    void add(const EntityShapes& shapes, const AffineMap& map, const Style& style) {
        for (const PrimitiveShape& shape : shapes.shapes) {
            add(shape, map, style);
        }
        for (const SnapPoint& snap : shapes.snapPoints) {
            addSnap(snap, map);
        }
    }

  private:
    std::vector<Primitive>* primitives_;
    std::vector<SnapPoint>* snapPoints_;
    std::size_t steps_ = 0;
};

EntityGeometry::EntityGeometry(const DrawingDatabase& drawing) : drawing_(drawing) {}

// Builds the part lists in two passes, first by ownership and then by position in each block.
// partsOf hands out references into them, which stay valid because the lists are not touched again
// once built.
const EntityGeometry::Parts& EntityGeometry::parts() const {
    if (parts_) {
        return *parts_;
    }
    // The parts of a complex entity are owned by it, or (as some programs write them) owned by
    // its block and following it there, up to their SEQEND.
    Parts& parts = parts_.emplace();
    for (const AcDbObjectId id : drawing_.objectsInCreationOrder()) {
        const auto* entity = drawing_.peekAs<AcDbEntity>(id);
        if (entity != nullptr && drawing_.peekAs<AcDbEntity>(entity->ownerId()) != nullptr) {
            parts.byOwner[entity->ownerId()].push_back(id);
        }
    }
    for (const AcDbObjectId record : drawing_.blockTableRecords()) {
        // The insert or polyline whose parts are being read, null when there is none. In the order
        // INSERT, ATTRIB, SEQEND, LINE, the ATTRIB and the SEQEND are listed under the INSERT; the
        // SEQEND then ends the run.
        AcDbObjectId complex;
        drawing_.forEachEntity(record, [&](const AcDbEntity& entity) {
            const auto* foreign = dynamic_cast<const ForeignEntity*>(&entity);
            const std::string type = foreign == nullptr ? "" : upperCase(foreign->typeName());
            if (!complex.isNull() && isPartKind(type)) {
                parts.byOwner[complex].push_back(entity.objectId());
                parts.following.insert(entity.objectId());
                complex = type == "SEQEND" ? AcDbObjectId::kNull : complex;
            } else {
                // Any other kind ends the run even without a SEQEND, and a part kind with no
                // complex entity before it is listed under nothing.
                complex = type == "INSERT" || type == "POLYLINE" ? entity.objectId()
                                                                 : AcDbObjectId::kNull;
            }
        });
    }
    return parts;
}

bool EntityGeometry::isPartOfAnother(const AcDbEntity& entity) const {
    // Only other programs' entities have parts.
    const auto* foreign = dynamic_cast<const ForeignEntity*>(&entity);
    if (foreign == nullptr || !isPartKind(upperCase(foreign->typeName()))) {
        return false;
    }
    // The owner is tested first because it needs no lists; parts() is built only when that test
    // fails.
    return drawing_.peekAs<AcDbEntity>(entity.ownerId()) != nullptr ||
           parts().following.contains(entity.objectId());
}

int EntityGeometry::layerColour(std::string_view layer) const {
    if (!layers_) {
        layers_.emplace(drawing_);
    }
    // A layer without a known colour leaves the entity "by layer".
    return layers_->of(layer).value_or(AcDb::kColorByLayer);
}

std::vector<Primitive> EntityGeometry::primitives(AcDbObjectId entity) const {
    const auto* found = drawing_.peekAs<AcDbEntity>(entity);
    return found == nullptr ? std::vector<Primitive>{} : primitives(*found);
}

std::vector<Primitive> EntityGeometry::primitives(const AcDbEntity& entity) const {
    std::vector<Primitive> primitives;
    if (!entity.isErased() && !isPartOfAnother(entity)) {
        Collector out(&primitives, nullptr);
        std::vector<AcDbObjectId> blocksOpen;
        // A null insert marks the top level: nothing is inherited, and collectForeign treats the
        // entity as standing alone.
        collect(entity, AffineMap{}, nullptr, blocksOpen, out);
    }
    return primitives;
}

std::vector<SnapPoint> EntityGeometry::snapPoints(AcDbObjectId entity) const {
    std::vector<SnapPoint> points;
    const auto* found = drawing_.peekAs<AcDbEntity>(entity);
    if (found != nullptr && !found->isErased() && !isPartOfAnother(*found)) {
        Collector out(nullptr, &points);
        std::vector<AcDbObjectId> blocksOpen;
        collect(*found, AffineMap{}, nullptr, blocksOpen, out);
    }
    return points;
}

void EntityGeometry::collect(const AcDbEntity& entity, const AffineMap& map, const Style* insert,
                             std::vector<AcDbObjectId>& blocksOpen, Collector& out) const {
    if (!out.step()) {
        return;
    }
    // In a block, layer "0" stands for the insert's layer and "by block" for its colour.
    Style style{entity.layer(), entity.colorIndex()};
    // The layer is settled before the colour because layerColour looks up the resulting layer. An
    // entity on "0" coloured "by layer", inside an insert on layer "WALLS", takes the colour of
    // "WALLS".
    if (insert != nullptr && style.layer == "0") {
        style.layer = insert->layer;
    }
    // The insert's colour was settled when the insert itself was collected, so it is not looked up
    // again. At the top level "by block" has nothing to stand for and stays as it is.
    if (insert != nullptr && style.colorIndex == AcDb::kColorByBlock) {
        style.colorIndex = insert->colorIndex;
    } else if (style.colorIndex == AcDb::kColorByLayer) {
        style.colorIndex = layerColour(style.layer);
    }

    if (const auto* polyline = dynamic_cast<const AcDbPolyline*>(&entity)) {
        PrimitivePath path{{}, polyline->isClosed()};
        const std::vector<AcDbPolyline::Vertex>& vertices = polyline->vertices();
        const std::size_t count = vertices.size();
        path.vertices.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const AcDbPolyline::Vertex& vertex = vertices[i];
            path.vertices.push_back({vertex.point, vertex.bulge});
            out.addSnap({vertex.point, pathVertexKind(i, count, path.closed)}, map);
        }
        // The path is moved away here, so the loop above has to read path.closed first.
        out.add(std::move(path), map, style);
    } else if (const auto* text = dynamic_cast<const AcDbText*>(&entity)) {
        out.add(textPrimitive(layoutInputOf(*text)), map, style);
    } else if (const auto* foreign = dynamic_cast<const ForeignEntity*>(&entity)) {
        collectForeign(*foreign, map, style, insert != nullptr, blocksOpen, out);
    }
}

void EntityGeometry::collectForeign(const ForeignEntity& entity, const AffineMap& map,
                                    const Style& style, bool inBlock,
                                    std::vector<AcDbObjectId>& blocksOpen, Collector& out) const {
    const RawTags& tags = entity.tags();
    // Tested before the kinds are told apart, so an invisible insert hides its block and
    // attributes as well.
    if (integerTag(tags, 60).value_or(0) == 1) {
        return;  // invisible
    }
    const std::string type = upperCase(entity.typeName());
    if (type == "INSERT") {
        collectInsert(entity, map, style, blocksOpen, out);
    } else if (type == "DIMENSION") {
        // A dimension is drawn by its block, made in the drawing's coordinates.
        collectBlock(blockNamed(textTag(tags, 2).value_or("")), map, style, blocksOpen, out);
    } else if (type == "POLYLINE") {
        // A flat polyline has its vertices in the entity's own plane, so entityPlane is applied
        // first and then the outer map; a 3D one has them in the surrounding coordinates already.
        const bool flat = (integerTag(tags, 70).value_or(0) & k3dPolyline) == 0;
        out.add(oldStylePolyline(entity), flat ? map.after(entityPlane(tags)) : map, style);
    } else if (type == "ATTRIB" || type == "ATTDEF") {
        const int flags = integerTag(tags, 70).value_or(0);
        const bool constant = (flags & kConstantAttribute) != 0;
        // An attribute definition inside a block is only a template unless it is constant, so
        // drawing it would put a second text beside the insert's attribute.
        if ((flags & kInvisibleAttribute) != 0 || (type == "ATTDEF" && inBlock && !constant)) {
            return;  // in a block, the insert's attributes show instead
        }
        // Alone, a definition shows its tag; in a block, a constant one its value.
        const int stringCode = type == "ATTDEF" && !inBlock ? 2 : 1;
        if (const std::optional<PrimitiveText> text = foreignText(type, tags, stringCode)) {
            out.add(*text, map, style);
        }
    } else {
        out.add(foreignEntityShapes(type, tags), map, style);
    }
}

// Places the block once for each row and column, then adds one insert point and the attributes.
// Without an insertion point, or with a scale, rotation or spacing that is not finite, the insert
// gives nothing at all, its attributes included.
void EntityGeometry::collectInsert(const ForeignEntity& insert, const AffineMap& map,
                                   const Style& style, std::vector<AcDbObjectId>& blocksOpen,
                                   Collector& out) const {
    const RawTags& tags = insert.tags();
    const std::optional<AcGePoint2d> at = tagPoint(tags, 10);
    const double scaleX = realTagOr(tags, 41, 1.0);
    const double scaleY = realTagOr(tags, 42, 1.0);
    const double degrees = realTagOr(tags, 50, 0.0);
    const double columnSpacing = realTagOr(tags, 44, 0.0);
    const double rowSpacing = realTagOr(tags, 45, 0.0);
    if (!at || !std::isfinite(scaleX) || !std::isfinite(scaleY) || !std::isfinite(degrees) ||
        !std::isfinite(columnSpacing) || !std::isfinite(rowSpacing)) {
        return;
    }
    // A point of the block goes from the block's base to the insert's scales, then to its place
    // in the insert's rows and columns, turned by its rotation about its point.
    const AffineMap placed = map.after(entityPlane(tags));
    const AcDbObjectId record = blockNamed(textTag(tags, 2).value_or(""));
    const AcGePoint2d base = blockBase(record);
    // In a.after(b), b is applied first. With base (2, 0), scale 2, rotation 90 degrees and
    // insertion point (10, 5), the block point (3, 0) becomes (1, 0), then (2, 0), then (0, 2),
    // and lands at (10, 7).
    const AffineMap turned = placed.after(AffineMap::translation(at->x, at->y))
                                 .after(AffineMap::rotation(degrees * std::numbers::pi / 180.0));
    const AffineMap scaled =
        AffineMap::scaling(scaleX, scaleY).after(AffineMap::translation(-base.x, -base.y));
    // Missing, zero or negative counts mean a single row or column.
    const int columns = std::max(1, integerTag(tags, 70).value_or(1));
    const int rows = std::max(1, integerTag(tags, 71).value_or(1));
    for (int row = 0; row < rows; ++row) {
        // Every placement costs a step, even of an empty or missing block, so a huge grid stops
        // being placed once the limit is reached.
        for (int column = 0; column < columns && out.step(); ++column) {
            // The spacing is added after scaling and before rotation: it is not scaled, but the
            // grid turns with the insert. With a column spacing of 4, the point traced above lands
            // at (10, 11) in the second column.
            const AffineMap one =
                turned.after(AffineMap::translation(column * columnSpacing, row * rowSpacing))
                    .after(scaled);
            collectBlock(record, one, style, blocksOpen, out);
        }
    }
    // The insertion point is mapped by placed and not by turned, which already contains the move
    // to that point.
    out.addSnap({*at, SnapKind::insert}, placed);
    // Attributes carry their own positions, so they take the outer map rather than the insert's
    // placement, and appear once however many rows and columns there are.
    collectParts(insert.objectId(), map, style, blocksOpen, out);
}

// Joins the vertices in the order of the part list. Meshes give nothing, and a single vertex
// without a usable point drops the whole polyline instead of joining its neighbours across the
// gap.
EntityShapes EntityGeometry::oldStylePolyline(const ForeignEntity& polyline) const {
    const int flags = integerTag(polyline.tags(), 70).value_or(0);
    if ((flags & (kPolygonMesh | kPolyfaceMesh)) != 0) {
        return {};
    }
    const bool flat = (flags & k3dPolyline) == 0;
    EntityShapes shapes{{PrimitivePath{{}, (flags & kClosedPolyline) != 0}}, {}};
    auto& path = std::get<PrimitivePath>(shapes.shapes.front());
    for (const AcDbObjectId id : partsOf(polyline.objectId())) {
        const auto* vertex = drawing_.peekAs<ForeignEntity>(id);
        // The part list also holds the SEQEND and may hold erased parts. Spline frame vertices are
        // control points, which the drawn curve need not pass through.
        if (vertex == nullptr || vertex->isErased() || upperCase(vertex->typeName()) != "VERTEX" ||
            (integerTag(vertex->tags(), 70).value_or(0) & kSplineFrameVertex) != 0) {
            continue;
        }
        std::optional<PathVertex> point = polylineVertex(vertex->tags());
        if (!point) {
            return {};
        }
        // Arc segments exist only in a flat polyline, so a bulge on a 3D vertex is ignored.
        point->bulge = flat ? point->bulge : 0.0;
        path.vertices.push_back(*point);
    }
    // Snap kinds wait until all vertices are known, since which one is the last depends on how
    // many were skipped.
    const std::size_t count = path.vertices.size();
    for (std::size_t i = 0; i < count; ++i) {
        shapes.snapPoints.push_back(
            {path.vertices[i].point, pathVertexKind(i, count, path.closed)});
    }
    return path.vertices.empty() ? EntityShapes{} : shapes;
}

// blocksOpen holds the chain of blocks being drawn, not every block met. A block may therefore
// appear twice side by side, but if A holds B and B holds A, the inner A is left out.
void EntityGeometry::collectBlock(AcDbObjectId record, const AffineMap& map, const Style& insert,
                                  std::vector<AcDbObjectId>& blocksOpen, Collector& out) const {
    if (record.isNull() || blocksOpen.size() >= kMostBlockNesting ||
        std::find(blocksOpen.begin(), blocksOpen.end(), record) != blocksOpen.end()) {
        return;  // missing, too deep, or inserting itself
    }
    blocksOpen.push_back(record);
    drawing_.forEachEntity(
        record, [&](const AcDbEntity& entity) { collect(entity, map, &insert, blocksOpen, out); });
    // Must match the push above; otherwise a second insert of the same block would be mistaken for
    // the block inserting itself.
    blocksOpen.pop_back();
}

void EntityGeometry::collectParts(AcDbObjectId owner, const AffineMap& map, const Style& insert,
                                  std::vector<AcDbObjectId>& blocksOpen, Collector& out) const {
    for (const AcDbObjectId id : partsOf(owner)) {
        const auto* part = drawing_.peekAs<ForeignEntity>(id);
        // Other parts, such as the SEQEND, have nothing to draw. The insert's style goes along, so
        // an attribute on layer "0" takes the insert's layer.
        if (part != nullptr && !part->isErased() && upperCase(part->typeName()) == "ATTRIB") {
            collect(*part, map, &insert, blocksOpen, out);
        }
    }
}

// Answers the null id for an empty or unknown name, which collectBlock takes as nothing to draw.
// The name is copied into a string because getAt needs a terminated one and a view need not be.
AcDbObjectId EntityGeometry::blockNamed(std::string_view name) const {
    const auto* table = drawing_.peekAs<AcDbBlockTable>(drawing_.blockTableId());
    AcDbObjectId record;
    if (table == nullptr || name.empty() ||
        table->getAt(std::string(name).c_str(), record) != Acad::eOk) {
        return AcDbObjectId::kNull;
    }
    return record;
}

AcGePoint2d EntityGeometry::blockBase(AcDbObjectId record) const {
    // The begin of a block (its BLOCK tags, kept with the record) holds its base point.
    const RawTags* kept = drawing_.preservedTags(record);
    if (kept == nullptr) {
        return {};
    }
    const auto begin = std::find_if(kept->begin(), kept->end(), [](const RawTag& tag) {
        return tag.code == 0 && upperCase(tag.value) == "BLOCK";
    });
    if (begin == kept->end()) {
        return {};
    }
    // The search stops at the next tag of code 0, where another record begins, so a point
    // belonging to that record is not taken for the base. With no point found the base is the
    // origin, and the block is not shifted.
    const auto end =
        std::find_if(begin + 1, kept->end(), [](const RawTag& tag) { return tag.code == 0; });
    return tagPoint(RawTags(begin + 1, end), 10).value_or(AcGePoint2d{});
}

const std::vector<AcDbObjectId>& EntityGeometry::partsOf(AcDbObjectId owner) const {
    // Gives owners without parts something lasting to refer to, as the method returns a reference.
    static const std::vector<AcDbObjectId> kNone;
    const auto found = parts().byOwner.find(owner);
    return found == parts().byOwner.end() ? kNone : found->second;
}

}  // namespace fennimar
