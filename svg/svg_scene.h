#pragma once
// What a picture of a drawing shows: the primitives of its entities (drawing/entity_geometry.h),
// in drawing units (y up), each with its colour resolved. renderSvg turns it into an SVG
// document.

#include <string>
#include <string_view>
#include <vector>

#include "drawing/geometry_primitives.h"
#include "svg/aci_colour.h"

namespace fennimar {

struct SceneItem {
    PrimitiveShape shape;
    Rgb colour;
};

struct Scene {
    std::vector<SceneItem> items;
};

// The extents of everything in the scene (texts by the four corners of their boxes).
[[nodiscard]] PlaneExtents sceneExtents(const Scene& scene);

// How the drawing maps onto the picture, uniformly scaled, the y axis turned to point down as
// SVG has it, with a margin of kPictureMargin pixels all round the scene's extents. The scale is
// the larger of:
//   - the one that makes the larger side of the picture kFittedPictureSize pixels;
//   - the one that draws the scene's smallest text kSmallestTextPixels high,
// but no more than makes the larger side kLargestPictureSize pixels (where common viewers and
// rasterisers stop). So a small drawing fills a picture of the usual size, and a long line grows
// with its length until the bound. The picture's own units are these pixels: fonts are drawn at
// their size on the page, which renderers hint well.
inline constexpr double kFittedPictureSize = 1600.0;
inline constexpr double kSmallestTextPixels = 9.0;
inline constexpr double kLargestPictureSize = 32000.0;
inline constexpr double kPictureMargin = 40.0;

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

// An SVG document in that frame: white background, paths and curves stroked (arcs as arcs),
// points as dots, texts of a font size of their height with each character at the place the
// text extents give it, turned about the left end of their baseline.
[[nodiscard]] std::string renderSvg(const Scene& scene);

// Numbers as the picture writes them: at most three decimals, no trailing zeros.
[[nodiscard]] std::string pictureNumber(double value);

// Text as XML character data or attribute value: markup characters escaped, control characters
// that XML does not allow and bytes that are not UTF-8 replaced by U+FFFD.
[[nodiscard]] std::string escapeXml(std::string_view text);

}  // namespace fennimar
