#pragma once
// One geometry of every entity of a drawing, for every face that shows it, for the host's
// selection and for object snap: an entity's primitives (drawing/geometry_primitives.h) and its
// snap points, in drawing units.
//
// What each kind gives:
//   lightweight polylines (ours or another program's), old-style polylines (their vertices), lines,
//   solids, traces and 3D faces: a path; its vertices are its snap points (an open path's first
//   and last its ends, the others and a closed path's vertices)
//   circles, arcs, ellipses: a curve; an arc's (or elliptical arc's) two ends are snap points
//   points: a point, which is its snap point (of the kind point)
//   texts, attributes and attribute definitions: a text laid out by the text extents (an
//   attribute definition shows its tag where it stands alone, and in a block only when it is
//   constant, showing its value)
//   block inserts (also in rows and columns) and dimensions: the entities of the block, placed by
//   the insert's point, scales and rotation, then the insert's attributes; the insert's point
//   (of the kind insert) and the snap points of the block's entities are its snap points
// Other kinds (hatches, splines, multi-line texts, meshes, ...) and invisible entities give
// nothing. A drawing's foreign entities are read from their kept tags; nothing is changed.
// Entities drawn "upside down" (extrusion 0, 0, -1) are mirrored as their file has them; other
// extrusions are taken as seen from above.
//
// Bad content gives nothing rather than a wrong figure: a value that is not a number, a block
// that is missing or inserts itself. A block nested more than kMostBlockNesting deep is not
// drawn, and one entity gives at most kMostPrimitives primitives and as many snap points.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "drawing/geometry_primitives.h"
#include "drawing/layer_colours.h"
#include "drawing/snap_point.h"
#include "host/acdb.h"

namespace fennimar {

class DrawingDatabase;
class ForeignEntity;
struct EntityShapes;

inline constexpr std::size_t kMostBlockNesting = 16;
inline constexpr std::size_t kMostPrimitives = 100000;

// The geometry of a drawing as it stands: the parts of complex entities (the vertices of an
// old-style polyline, the attributes of an insert) and the layers' colours are read once, when
// first needed; make it again once the drawing has changed. The drawing must outlive it.
class EntityGeometry {
  public:
    explicit EntityGeometry(const DrawingDatabase& drawing);

    // The primitives of a live entity; none for any other id, and none for a part of a complex
    // entity (a vertex, an attribute), which is drawn with the entity it belongs to.
    [[nodiscard]] std::vector<Primitive> primitives(AcDbObjectId entity) const;
    // The same for an entity of the drawing already at hand.
    [[nodiscard]] std::vector<Primitive> primitives(const AcDbEntity& entity) const;
    // The points object snap takes on the entity, each with its kind; none where it has no
    // primitives.
    [[nodiscard]] std::vector<SnapPoint> snapPoints(AcDbObjectId entity) const;

  private:
    struct Style;
    class Collector;

    void collect(const AcDbEntity& entity, const AffineMap& map, const Style* insert,
                 std::vector<AcDbObjectId>& blocksOpen, Collector& out) const;
    void collectForeign(const ForeignEntity& entity, const AffineMap& map, const Style& style,
                        bool inBlock, std::vector<AcDbObjectId>& blocksOpen, Collector& out) const;
    void collectInsert(const ForeignEntity& insert, const AffineMap& map, const Style& style,
                       std::vector<AcDbObjectId>& blocksOpen, Collector& out) const;
    // An old-style polyline of its vertices, in its own plane.
    [[nodiscard]] EntityShapes oldStylePolyline(const ForeignEntity& polyline) const;
    // The entities of a block, placed by the map, in the insert's style.
    void collectBlock(AcDbObjectId record, const AffineMap& map, const Style& insert,
                      std::vector<AcDbObjectId>& blocksOpen, Collector& out) const;
    void collectParts(AcDbObjectId owner, const AffineMap& map, const Style& insert,
                      std::vector<AcDbObjectId>& blocksOpen, Collector& out) const;
    struct Parts {
        std::map<AcDbObjectId, std::vector<AcDbObjectId>> byOwner;  // by the entity they belong to
        std::set<AcDbObjectId> following;  // those that belong to the entity before them
    };
    [[nodiscard]] const Parts& parts() const;
    [[nodiscard]] bool isPartOfAnother(const AcDbEntity& entity) const;
    [[nodiscard]] int layerColour(std::string_view layer) const;
    [[nodiscard]] AcDbObjectId blockNamed(std::string_view name) const;
    [[nodiscard]] AcGePoint2d blockBase(AcDbObjectId record) const;
    [[nodiscard]] const std::vector<AcDbObjectId>& partsOf(AcDbObjectId owner) const;

    const DrawingDatabase& drawing_;
    mutable std::optional<LayerColours> layers_;
    mutable std::optional<Parts> parts_;
};

}  // namespace fennimar
