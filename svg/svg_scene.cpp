/*
 * Renders a scene as an SVG document. pictureFrame measures the shapes and picks one scale and
 * origin; the frame then takes positions from drawing units, y up, to pixels, y down. renderSvg
 * makes two passes over the items: the first writes paths, curves and points, the second texts,
 * which therefore lie on top. PathData builds the path data, StartTag writes elements straight
 * into the output string, and pictureNumber formats the measures.
 */
#include "svg/svg_scene.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>
#include <variant>

#include "drawing/utf8.h"

namespace fennimar {
namespace {

// Line width in pixels.
constexpr double kStrokeWidth = 2.0;
// The radius of a point's dot, in pixels.
constexpr double kPointRadius = 2.5;

bool finite(const AcGePoint2d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Zero stands for no usable text, which pictureFrame tests for. renderText skips empty texts and
// heights that are zero, negative or not finite, so these must not influence the scale.
double smallestTextHeight(const Scene& scene) {
    double smallest = 0.0;
    for (const SceneItem& item : scene.items) {
        const auto* text = std::get_if<PrimitiveText>(&item.shape);
        if (text != nullptr && text->height > 0.0 && std::isfinite(text->height) &&
            !text->characters.empty() && (smallest == 0.0 || text->height < smallest)) {
            smallest = text->height;
        }
    }
    return smallest;
}

}  // namespace

PlaneExtents sceneExtents(const Scene& scene) {
    PlaneExtents extents;
    for (const SceneItem& item : scene.items) {
        extents.include(item.shape);
    }
    return extents;
}

std::string escapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // decodeUtf8 moves i past the character it read; the loop has no other step forward.
        const char32_t code = decodeUtf8(text, i);
        switch (code) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // XML 1.0 allows no control characters below 0x20 but these three, nor U+FFFE and
                // U+FFFF, even as escapes; a single one would make a parser reject the whole
                // document.
                if ((code < 0x20 && code != '\t' && code != '\n' && code != '\r') ||
                    code == 0xFFFE || code == 0xFFFF) {
                    appendUtf8(out, kReplacementCharacter);
                } else {
                    appendUtf8(out, code);
                }
        }
    }
    return out;
}

// Writes three decimals, then strips trailing zeros and a bare point: 12.5 goes from "12.500" to
// "12.5", and 100 from "100.000" to "100". Stripping stops at the point, so the zeros of the whole
// part stay.
std::string pictureNumber(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    std::array<char, 48> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 3);
    std::string shown(text.data(), result.ptr);
    if (shown.find('.') != std::string::npos) {
        while (shown.back() == '0') {
            shown.pop_back();
        }
        if (shown.back() == '.') {
            shown.pop_back();
        }
    }
    // A tiny negative value such as -0.0001 becomes "-0.000" and is stripped to "-0".
    return shown == "-0" ? "0" : shown;
}

PictureFrame pictureFrame(const Scene& scene) {
    PlaneExtents extents = sceneExtents(scene);
    // A scene with nothing to measure gets the unit square, so that the frame still has a size.
    if (extents.empty) {
        extents.include({0.0, 0.0});
        extents.include({1.0, 1.0});
    }
    const double width = extents.maxX - extents.minX;
    const double height = extents.maxY - extents.minY;
    // The floor of 1e-9 avoids a division by zero when everything lies on one point.
    const double larger = std::max({width, height, 1e-9});
    const double fitted = (kFittedPictureSize - 2.0 * kPictureMargin) / larger;
    const double smallestText = smallestTextHeight(scene);
    const double readable = smallestText > 0.0 ? kSmallestTextPixels / smallestText : 0.0;
    const double largest = (kLargestPictureSize - 2.0 * kPictureMargin) / larger;
    PictureFrame frame;
    // Fitting the page sets the scale, small text may raise it, and the size limit caps both. Text
    // 2.5 units high asks for kSmallestTextPixels / 2.5 pixels per unit, but gets less when the
    // drawing is too large for that.
    frame.scale = std::min(std::max(fitted, readable), largest);
    // left and top are in drawing units, so the pixel margin is divided by the scale; the top lies
    // above maxY because y grows upwards in the drawing.
    frame.left = extents.minX - kPictureMargin / frame.scale;
    frame.top = extents.maxY + kPictureMargin / frame.scale;
    frame.width = width * frame.scale + 2.0 * kPictureMargin;
    frame.height = height * frame.scale + 2.0 * kPictureMargin;
    return frame;
}

namespace {

// Writes one element's start tag, attribute by attribute; values are written as given.
class StartTag {
  public:
    StartTag(std::string& out, std::string_view name) : out_(out) {
        out_ += '<';
        out_ += name;
    }
    // Returns the tag so that calls can be chained. Nothing closes it automatically: each chain
    // must end in empty() or content().
    StartTag& operator()(std::string_view name, std::string_view value) {
        out_ += ' ';
        out_ += name;
        out_ += "=\"";
        out_ += value;
        out_ += '"';
        return *this;
    }
    // Ends an element without content.
    void empty() { out_ += "/>\n"; }
    // Ends the start tag; content follows.
    void content() { out_ += '>'; }

  private:
    std::string& out_;
};

// The SVG path data of shapes in a frame.
class PathData {
  public:
    explicit PathData(const PictureFrame& frame) : frame_(frame) {}

    // Empty when the shape has no finite point to draw. A vertex that is not finite is left out,
    // the segments beside it joined by a straight one.
    std::string of(const PrimitivePath& path) {
        data_.clear();
        const PathVertex* previous = nullptr;
        bool joinedStraight = false;
        const auto segmentTo = [&](const AcGePoint2d& to) {
            // A bulge belongs to the segment that starts at its vertex. Once the vertex at the
            // segment's other end is dropped, the bulge no longer fits and is ignored.
            if (!joinedStraight && isArcSegment(previous->point, to, previous->bulge)) {
                arcTo(bulgeArc(previous->point, to, previous->bulge), to);
            } else {
                data_ += " L";
                point(to);
            }
        };
        for (const PathVertex& vertex : path.vertices) {
            if (!finite(vertex.point)) {
                joinedStraight = true;
                continue;
            }
            if (previous == nullptr) {
                moveTo(vertex.point);
            } else {
                segmentTo(vertex.point);
            }
            previous = &vertex;
            joinedStraight = false;
        }
        if (previous == nullptr) {
            return {};
        }
        if (path.closed) {
            const AcGePoint2d& first =
                std::find_if(path.vertices.begin(), path.vertices.end(), [](const PathVertex& v) {
                    return finite(v.point);
                })->point;
            // The closing segment takes the bulge of the last finite vertex, unless a dropped
            // vertex lies between it and the first finite one, be it at the end or the front of
            // the list.
            joinedStraight = joinedStraight || !finite(path.vertices.front().point);
            segmentTo(first);
            data_ += " Z";
        }
        return data_;
    }

    std::string of(const PrimitiveCurve& curve) {
        data_.clear();
        // More than a full turn is cut to one. The negated comparison below also rejects an end
        // that is NaN.
        const double end = std::min(curve.end, curve.start + 2.0 * std::numbers::pi);
        if (!finite(curve.centre) || !finite(curve.atZero) || !finite(curve.atQuarter) ||
            !std::isfinite(curve.start) || !(end > curve.start)) {
            return {};
        }
        moveTo(curve.pointAt(curve.start));
        if (curve.isWhole()) {
            // A whole one in two halves: an arc's ends cannot meet.
            const double half = curve.start + std::numbers::pi;
            arcTo(PrimitiveCurve{curve.centre, curve.atZero, curve.atQuarter, curve.start, half},
                  curve.pointAt(half));
            // Ends on the start point itself, not on a recomputed one, so the outline closes
            // exactly.
            arcTo(PrimitiveCurve{curve.centre, curve.atZero, curve.atQuarter, half, end},
                  curve.pointAt(curve.start));
        } else {
            arcTo(curve, curve.pointAt(end));
        }
        return data_;
    }

  private:
    void point(const AcGePoint2d& p) {
        data_ += pictureNumber(frame_.x(p.x));
        data_ += ',';
        data_ += pictureNumber(frame_.y(p.y));
    }
    void moveTo(const AcGePoint2d& p) {
        data_ += 'M';
        point(p);
    }
    // An elliptical arc to `to`: its radii and turn from the two semi-diameters on the page.
    void arcTo(const PrimitiveCurve& curve, const AcGePoint2d& to) {
        // The page's semi-diameters u and v (y down) as the columns of M = [a b; c d]; M is a turn
        // by phi, the scales sx and sy along the page's axes, and a turn: its ellipse's radii are
        // |sx| and |sy|, its major axis at phi.
        const double a = (curve.atZero.x - curve.centre.x) * frame_.scale;
        const double c = -(curve.atZero.y - curve.centre.y) * frame_.scale;
        const double b = (curve.atQuarter.x - curve.centre.x) * frame_.scale;
        const double d = -(curve.atQuarter.y - curve.centre.y) * frame_.scale;
        // The radii come out as q + r and |q - r|. An ellipse with semi-diameters 3 along x and 1
        // along y at scale 10 has a = 30 and d = -10, so e = 10, f = 20, q = 10 and r = 20: radii
        // 30 and 10, phi 0. Its a * d - b * c is -300, so sweep is 0, counter-clockwise on the
        // page.
        const double e = (a + d) / 2.0;
        const double f = (a - d) / 2.0;
        const double g = (c + b) / 2.0;
        const double h = (c - b) / 2.0;
        const double q = std::hypot(e, h);
        const double r = std::hypot(f, g);
        const double phi = (std::atan2(g, f) + std::atan2(h, e)) / 2.0;
        // Along the parameter the arc turns as u turns to v: on the page's y-down axes, a
        // positive turn is SVG's sweep 1.
        const bool sweep = a * d - b * c > 0.0;
        // Two arcs of the same ellipse and direction rule differ in length; this flag asks SVG for
        // the one over half a turn.
        const bool large = curve.end - curve.start > std::numbers::pi;
        data_ += " A";
        data_ += pictureNumber(q + r);
        data_ += ',';
        data_ += pictureNumber(std::fabs(q - r));
        data_ += ' ';
        data_ += pictureNumber(phi * 180.0 / std::numbers::pi);
        data_ += large ? " 1" : " 0";
        data_ += sweep ? " 1 " : " 0 ";
        point(to);
    }

    const PictureFrame& frame_;
    std::string data_;
};

void renderText(const PrimitiveText& text, Rgb colour, const PictureFrame& frame,
                std::string& svg) {
    if (text.characters.empty() || !finite(text.baselineStart) || !(text.height > 0.0) ||
        !std::isfinite(text.height)) {
        return;
    }
    const double left = frame.x(text.baselineStart.x);
    const std::string y = pictureNumber(frame.y(text.baselineStart.y));
    // Each character at its own place along the baseline, as the text extents lay it out.
    std::string xs;
    // The starts are offsets in drawing units along an unrotated baseline; the transform below
    // turns the whole row.
    for (const double start : text.starts) {
        if (!xs.empty()) {
            xs += ' ';
        }
        xs += pictureNumber(left + start * frame.scale);
    }
    StartTag tag(svg, "text");
    tag("x", xs)("y", y)("font-size", pictureNumber(text.height * frame.scale));
    const double degrees = text.rotation * 180.0 / std::numbers::pi;
    // Angles up to 1e-9 degrees get no transform. A rotation of pi / 2 gives "rotate(-90 ...)"
    // about the baseline start.
    if (std::isfinite(degrees) && std::fabs(degrees) > 1e-9) {
        // Counter-clockwise in the drawing is a negative angle with y pointing down.
        std::string turn = "rotate(";
        turn.append(pictureNumber(-degrees))
            .append(" ")
            .append(pictureNumber(left))
            .append(" ")
            .append(y)
            .append(")");
        tag("transform", turn);
    }
    tag("fill", hexColour(colour)).content();
    svg += escapeXml(text.characters);
    svg += "</text>\n";
}

}  // namespace

std::string renderSvg(const Scene& scene) {
    const PictureFrame frame = pictureFrame(scene);
    const std::string width = pictureNumber(frame.width);
    const std::string height = pictureNumber(frame.height);

    std::string svg = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                      "\n";
    StartTag(svg, "svg")("xmlns", "http://www.w3.org/2000/svg")("version", "1.1")("width", width)(
        "height", height)("viewBox", "0 0 " + width + " " + height)
        .content();
    svg += '\n';
    StartTag(svg, "rect")("x", "0")("y", "0")("width", width)("height", height)("fill", "#ffffff")
        .empty();

    // Without a fill, closed shapes stay outlines; a point's circle sets its own fill and has no
    // stroke.
    StartTag(svg, "g")("fill", "none")("stroke-width", pictureNumber(kStrokeWidth))(
        "stroke-linejoin", "round")("stroke-linecap", "round")
        .content();
    svg += '\n';
    PathData paths(frame);
    for (const SceneItem& item : scene.items) {
        std::string data;
        if (const auto* path = std::get_if<PrimitivePath>(&item.shape)) {
            data = paths.of(*path);
        } else if (const auto* curve = std::get_if<PrimitiveCurve>(&item.shape)) {
            data = paths.of(*curve);
        } else if (const auto* point = std::get_if<PrimitivePoint>(&item.shape)) {
            if (finite(point->position)) {
                StartTag(svg, "circle")("cx", pictureNumber(frame.x(point->position.x)))(
                    "cy", pictureNumber(frame.y(point->position.y)))(
                    "r", pictureNumber(kPointRadius))("fill", hexColour(item.colour))
                    .empty();
            }
        }
        // Data is empty for points and texts, and for shapes with nothing finite to draw.
        if (!data.empty()) {
            StartTag(svg, "path")("d", data)("stroke", hexColour(item.colour)).empty();
        }
    }
    svg += "</g>\n";

    // Without preserve, runs of blanks would collapse and the x list from renderText would no
    // longer match its characters.
    StartTag(svg, "g")("font-family", "DejaVu Sans, sans-serif")("xml:space", "preserve").content();
    svg += '\n';
    for (const SceneItem& item : scene.items) {
        if (const auto* text = std::get_if<PrimitiveText>(&item.shape)) {
            renderText(*text, item.colour, frame, svg);
        }
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace fennimar
