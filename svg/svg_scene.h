#pragma once
// What a picture of a drawing shows, in drawing units (y up): lines, circles, polylines and texts,
// each with its colour resolved. renderSvg turns it into an SVG document.

#include <string>
#include <vector>

#include "host/acge.h"
#include "svg/aci_colour.h"

namespace fennimar {

struct ScenePolyline {
    std::vector<AcGePoint2d> points;
    bool closed = false;
    Rgb colour;
};

struct SceneCircle {
    AcGePoint2d centre;
    double radius = 0.0;
    Rgb colour;
};

// A single-line text, laid out already: the left end of its baseline, its height, its length
// along the baseline and its rotation (radians, counter-clockwise) about that point.
struct SceneText {
    std::string text;
    AcGePoint2d baselineStart;
    double height = 0.0;
    double length = 0.0;
    double rotation = 0.0;
    Rgb colour;
};

struct Scene {
    std::vector<ScenePolyline> polylines;  // lines are polylines of two points
    std::vector<SceneCircle> circles;
    std::vector<SceneText> texts;
};

struct Bounds {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool empty = true;

    void include(const AcGePoint2d& point);
};

// The extents of everything in the scene (texts by the four corners of their boxes).
[[nodiscard]] Bounds sceneBounds(const Scene& scene);

// An SVG document: white background, y axis pointing up as in the drawing, a view box fitted
// around the scene's extents with a margin, texts in "DejaVu Sans Mono" stretched to their
// lengths.
[[nodiscard]] std::string renderSvg(const Scene& scene);

// Text as XML character data or attribute value: markup characters escaped, control characters
// that XML does not allow and bytes that are not UTF-8 replaced by U+FFFD.
[[nodiscard]] std::string escapeXml(std::string_view text);

}  // namespace fennimar
