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

// How the drawing maps onto the picture: the scene's extents with a margin of 5 % of their
// larger side all round, scaled uniformly so that the larger side of the picture is 1600
// pixels, the y axis turned to point down as SVG has it. The picture's own units are these
// pixels: fonts are drawn at their size on the page, which renderers hint well, rather than at
// a tenth of a unit scaled up.
struct PictureFrame {
    double left = 0.0;   // drawing x at the picture's left edge
    double top = 0.0;    // drawing y at its top edge
    double scale = 1.0;  // pixels per drawing unit
    double width = 0.0;  // pixels
    double height = 0.0;

    [[nodiscard]] double x(double drawingX) const { return (drawingX - left) * scale; }
    [[nodiscard]] double y(double drawingY) const { return (top - drawingY) * scale; }
};

[[nodiscard]] PictureFrame pictureFrame(const Scene& scene);

// An SVG document in that frame: white background, the polylines and circles stroked, texts in
// "DejaVu Sans Mono" of a font size of their height, stretched to their length (both scaled
// like everything else) and turned about the left end of their baseline.
[[nodiscard]] std::string renderSvg(const Scene& scene);

// Numbers as the picture writes them: at most three decimals, no trailing zeros.
[[nodiscard]] std::string pictureNumber(double value);

// Text as XML character data or attribute value: markup characters escaped, control characters
// that XML does not allow and bytes that are not UTF-8 replaced by U+FFFD.
[[nodiscard]] std::string escapeXml(std::string_view text);

}  // namespace fennimar
