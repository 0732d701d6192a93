#pragma once
// What the entities of a drawing are drawn with: paths, curves, points and texts in drawing
// units (x to the right, y up), and the affine maps that place a block's entities where it is
// inserted. Every face that shows a drawing, and the host's selection, works on these.

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "host/acge.h"

namespace fennimar {

// A vertex of a path; its bulge shapes the segment to the next vertex: 0 is straight, any other
// value the circular arc whose sweep is 4 atan(bulge) (positive: counter-clockwise).
struct PathVertex {
    AcGePoint2d point;
    double bulge = 0.0;

    bool operator==(const PathVertex&) const = default;
};

// Lines, polylines and filled outlines alike.
struct PrimitivePath {
    std::vector<PathVertex> vertices;
    bool closed = false;  // a segment joins the last vertex to the first

    bool operator==(const PrimitivePath&) const = default;
};

// A circle, an arc, an ellipse or an elliptical arc: the points centre + (atZero - centre) cos t +
// (atQuarter - centre) sin t for t from start to end (radians, start < end; a whole one runs
// through 2 pi). Kept as three points, it stays one under every affine map: a circle inserted
// with different x and y scales becomes an ellipse.
struct PrimitiveCurve {
    AcGePoint2d centre;
    AcGePoint2d atZero;     // the point at t = 0
    AcGePoint2d atQuarter;  // the point at t = pi / 2
    double start = 0.0;
    double end = 0.0;

    [[nodiscard]] AcGePoint2d pointAt(double t) const;
    [[nodiscard]] bool isWhole() const;

    bool operator==(const PrimitiveCurve&) const = default;
};

struct PrimitivePoint {
    AcGePoint2d position;

    bool operator==(const PrimitivePoint&) const = default;
};

// A single-line text as the text extents lay it out: its characters start along the baseline
// from its left end, turned by the rotation about that point, and its box rises from the
// baseline to the height.
struct PrimitiveText {
    std::string characters;      // UTF-8, as the font shows them
    std::vector<double> starts;  // per character, drawing units along the baseline
    AcGePoint2d baselineStart;
    double rotation = 0.0;  // radians, counter-clockwise
    double height = 0.0;
    double length = 0.0;  // along the baseline

    // Bottom left, bottom right, top right, top left.
    [[nodiscard]] std::array<AcGePoint2d, 4> corners() const;

    bool operator==(const PrimitiveText&) const = default;
};

using PrimitiveShape = std::variant<PrimitivePath, PrimitiveCurve, PrimitivePoint, PrimitiveText>;

// One primitive of an entity with what it is drawn in: its layer and its colour index, both as
// the entity shows them (by layer resolved to the layer's colour where the drawing names it;
// inside a block, layer "0" and by block resolved to the insert's).
struct Primitive {
    PrimitiveShape shape;
    std::string layer;
    int colorIndex = 0;

    bool operator==(const Primitive&) const = default;
};

// x' = xx x + xy y + dx, y' = yx x + yy y + dy.
struct AffineMap {
    double xx = 1.0;
    double xy = 0.0;
    double yx = 0.0;
    double yy = 1.0;
    double dx = 0.0;
    double dy = 0.0;

    [[nodiscard]] static AffineMap translation(double x, double y);
    [[nodiscard]] static AffineMap rotation(double radians);
    [[nodiscard]] static AffineMap scaling(double x, double y);

    [[nodiscard]] AcGePoint2d apply(const AcGePoint2d& point) const;
    // This map after `first`: the point goes through `first`, then through this one.
    [[nodiscard]] AffineMap after(const AffineMap& first) const;
    [[nodiscard]] double determinant() const { return xx * yy - xy * yx; }
    [[nodiscard]] bool isIdentity() const { return *this == AffineMap{}; }
    // True when the map keeps every angle (a rotation, a uniform scale, a mirror, a move), so
    // that circular arcs stay circular.
    [[nodiscard]] bool isConformal() const;

    bool operator==(const AffineMap&) const = default;
};

[[nodiscard]] PrimitiveShape mapShape(const AffineMap& map, const PrimitiveShape& shape);

// The greatest angle, in radians, between two chord ends of a curve or arc where a face or the
// selection follows it by straight chords.
inline constexpr double kChordAngle = 3.14159265358979323846 / 36.0;  // 5 degrees

// Whether a segment is an arc: a bulge that is a number other than 0 between two points apart.
[[nodiscard]] bool isArcSegment(const AcGePoint2d& from, const AcGePoint2d& to, double bulge);
// The arc of a segment with a bulge, as a curve; the chord's ends for its start and end.
[[nodiscard]] PrimitiveCurve bulgeArc(const AcGePoint2d& from, const AcGePoint2d& to, double bulge);
// A curve by chords no more than kChordAngle apart: its points from start to end.
[[nodiscard]] std::vector<AcGePoint2d> curvePoints(const PrimitiveCurve& curve);
// A path by chords: its vertices, with the points of its arcs between them; a closed path ends
// where it starts.
[[nodiscard]] std::vector<AcGePoint2d> pathPoints(const PrimitivePath& path);

// The least and greatest x and y of what it includes; points that are not finite are left out.
struct PlaneExtents {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool empty = true;

    void include(const AcGePoint2d& point);
    // A shape by its whole extent: a curve by its true extremes, a text by its box's corners.
    void include(const PrimitiveShape& shape);
};

}  // namespace fennimar
