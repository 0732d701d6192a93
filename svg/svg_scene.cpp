#include "svg/svg_scene.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

namespace fennimar {
namespace {

// Longer side of the picture, in pixels.
constexpr double kPictureSize = 1600.0;
// Room around the drawing's extents, as a part of their larger side.
constexpr double kMarginPart = 0.05;
// Line width in pixels.
constexpr double kStrokeWidth = 2.0;

std::array<AcGePoint2d, 4> textCorners(const SceneText& text) {
    const double c = std::cos(text.rotation);
    const double s = std::sin(text.rotation);
    const auto at = [&](double along, double up) {
        return AcGePoint2d(text.baselineStart.x + along * c - up * s,
                           text.baselineStart.y + along * s + up * c);
    };
    return {at(0.0, 0.0), at(text.length, 0.0), at(text.length, text.height), at(0.0, text.height)};
}

bool finite(const AcGePoint2d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i]; gives the code point and advances i, or U+FFFD for a
// byte that does not start a well-formed sequence (advancing by one byte).
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1FU;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0FU;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07U;
        minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0U) != 0x80U) {
            ++i;
            return kReplacement;
        }
        code = (code << 6U) | (next & 0x3FU);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(length);
    return code;
}

}  // namespace

void Bounds::include(const AcGePoint2d& p) {
    if (!finite(p)) {
        return;
    }
    if (empty) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        empty = false;
        return;
    }
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
}

Bounds sceneBounds(const Scene& scene) {
    Bounds bounds;
    for (const ScenePolyline& polyline : scene.polylines) {
        for (const AcGePoint2d& p : polyline.points) {
            bounds.include(p);
        }
    }
    for (const SceneCircle& circle : scene.circles) {
        bounds.include({circle.centre.x - circle.radius, circle.centre.y - circle.radius});
        bounds.include({circle.centre.x + circle.radius, circle.centre.y + circle.radius});
    }
    for (const SceneText& text : scene.texts) {
        for (const AcGePoint2d& corner : textCorners(text)) {
            bounds.include(corner);
        }
    }
    return bounds;
}

std::string escapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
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
                if ((code < 0x20 && code != '\t' && code != '\n' && code != '\r') ||
                    code == 0xFFFE || code == 0xFFFF) {
                    appendUtf8(out, kReplacement);
                } else {
                    appendUtf8(out, code);
                }
        }
    }
    return out;
}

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
    return shown == "-0" ? "0" : shown;
}

PictureFrame pictureFrame(const Scene& scene) {
    Bounds bounds = sceneBounds(scene);
    if (bounds.empty) {
        bounds.include({0.0, 0.0});
        bounds.include({1.0, 1.0});
    }
    const double larger = std::max({bounds.maxX - bounds.minX, bounds.maxY - bounds.minY, 1e-9});
    const double margin = larger * kMarginPart;
    PictureFrame frame;
    frame.left = bounds.minX - margin;
    frame.top = bounds.maxY + margin;
    const double width = bounds.maxX - bounds.minX + 2.0 * margin;
    const double height = bounds.maxY - bounds.minY + 2.0 * margin;
    frame.scale = kPictureSize / std::max(width, height);
    frame.width = width * frame.scale;
    frame.height = height * frame.scale;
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

}  // namespace

std::string renderSvg(const Scene& scene) {
    const PictureFrame frame = pictureFrame(scene);
    const auto number = pictureNumber;
    const std::string width = number(frame.width);
    const std::string height = number(frame.height);

    std::string svg = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                      "\n";
    StartTag(svg, "svg")("xmlns", "http://www.w3.org/2000/svg")("version", "1.1")("width", width)(
        "height", height)("viewBox", "0 0 " + width + " " + height)
        .content();
    svg += '\n';
    StartTag(svg, "rect")("x", "0")("y", "0")("width", width)("height", height)("fill", "#ffffff")
        .empty();

    StartTag(svg, "g")("fill", "none")("stroke-width", number(kStrokeWidth))(
        "stroke-linejoin", "round")("stroke-linecap", "round")
        .content();
    svg += '\n';
    for (const ScenePolyline& polyline : scene.polylines) {
        std::string points;
        for (const AcGePoint2d& p : polyline.points) {
            if (!finite(p)) {
                continue;
            }
            if (!points.empty()) {
                points += ' ';
            }
            points += number(frame.x(p.x));
            points += ',';
            points += number(frame.y(p.y));
        }
        if (points.empty()) {
            continue;
        }
        StartTag(svg, polyline.closed ? "polygon" : "polyline")("points", points)(
            "stroke", hexColour(polyline.colour))
            .empty();
    }
    for (const SceneCircle& circle : scene.circles) {
        if (!finite(circle.centre) || !(circle.radius > 0.0)) {
            continue;
        }
        StartTag(svg, "circle")("cx", number(frame.x(circle.centre.x)))(
            "cy", number(frame.y(circle.centre.y)))("r", number(circle.radius * frame.scale))(
            "stroke", hexColour(circle.colour))
            .empty();
    }
    svg += "</g>\n";

    StartTag(svg, "g")("font-family", "DejaVu Sans Mono, monospace")("xml:space", "preserve")
        .content();
    svg += '\n';
    for (const SceneText& text : scene.texts) {
        if (text.text.empty() || !finite(text.baselineStart) || !(text.height > 0.0)) {
            continue;
        }
        const std::string x = number(frame.x(text.baselineStart.x));
        const std::string y = number(frame.y(text.baselineStart.y));
        StartTag tag(svg, "text");
        tag("x", x)("y", y)("font-size", number(text.height * frame.scale));
        if (text.length > 0.0) {
            tag("textLength", number(text.length * frame.scale))("lengthAdjust",
                                                                 "spacingAndGlyphs");
        }
        const double degrees = text.rotation * 180.0 / std::numbers::pi;
        if (std::isfinite(degrees) && std::fabs(degrees) > 1e-9) {
            // Counter-clockwise in the drawing is a negative angle with y pointing down.
            std::string turn = "rotate(";
            turn.append(number(-degrees)).append(" ").append(x).append(" ").append(y).append(")");
            tag("transform", turn);
        }
        tag("fill", hexColour(text.colour)).content();
        svg += escapeXml(text.text);
        svg += "</text>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace fennimar
