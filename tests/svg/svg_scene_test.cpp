#include "svg/svg_scene.h"

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace fennimar {
namespace {

// The value of an attribute of the first element of that name.
std::string attributeOf(const std::string& svg, const std::string& element,
                        const std::string& attribute) {
    const std::size_t start = svg.find("<" + element + " ");
    if (start == std::string::npos) {
        return "(none)";
    }
    const std::size_t end = svg.find('>', start);
    const std::string tag = svg.substr(start, end - start);
    const std::string key = " " + attribute + "=\"";
    const std::size_t value = tag.find(key);
    if (value == std::string::npos) {
        return "(none)";
    }
    const std::size_t first = value + key.size();
    return tag.substr(first, tag.find('"', first) - first);
}

TEST(EscapeXml, MarkupIsEscapedAndWhatXmlCannotHoldIsReplaced) {
    const std::tuple<std::string, std::string> cases[] = {
        {"plain 523.40 lbs<", "plain 523.40 lbs&lt;"},
        {"a & b > c", "a &amp; b &gt; c"},
        {"\"quoted\" 'too'", "&quot;quoted&quot; &apos;too&apos;"},
        {"100\xc2\xb0"
         "F",
         "100\xc2\xb0"
         "F"},                             // a well-formed degree sign stays
        {"bell\x07", "bell\xef\xbf\xbd"},  // a control character XML does not allow
        {"tab\tkept", "tab\tkept"},
        {"latin1 \xb0", "latin1 \xef\xbf\xbd"},  // a byte that is not UTF-8
        {"cut \xc3", "cut \xef\xbf\xbd"},        // a sequence cut short
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(escapeXml(text), expected) << text;
    }
}

TEST(PictureFrame, TheDrawingFitsWithAMarginAndYTurnsDown) {
    Scene scene;
    scene.polylines.push_back({{{1.0, 2.0}, {11.0, 4.0}}, false, aciColour(1)});
    const PictureFrame frame = pictureFrame(scene);
    // Extents 10 × 2 and a margin of 5 % of 10 on every side: 11 × 3 units, 1600 pixels across.
    EXPECT_DOUBLE_EQ(frame.scale, 1600.0 / 11.0);
    EXPECT_DOUBLE_EQ(frame.width, 1600.0);
    EXPECT_DOUBLE_EQ(frame.height, 3.0 * 1600.0 / 11.0);
    EXPECT_DOUBLE_EQ(frame.x(0.5), 0.0);
    EXPECT_DOUBLE_EQ(frame.y(4.5), 0.0);  // the top of the view
    EXPECT_GT(frame.y(2.0), frame.y(4.0));

    const std::string svg = renderSvg(scene);
    const std::string expected = pictureNumber(frame.x(1.0)) + "," + pictureNumber(frame.y(2.0)) +
                                 " " + pictureNumber(frame.x(11.0)) + "," +
                                 pictureNumber(frame.y(4.0));
    EXPECT_EQ(attributeOf(svg, "polyline", "points"), expected);
    EXPECT_EQ(attributeOf(svg, "polyline", "stroke"), "#ff0000");
    EXPECT_EQ(attributeOf(svg, "svg", "viewBox"), "0 0 1600 436.364");
    EXPECT_EQ(attributeOf(svg, "rect", "fill"), "#ffffff");
    EXPECT_EQ(attributeOf(svg, "rect", "width"), "1600");
}

TEST(PictureNumber, ThreeDecimalsAtMost) {
    const std::tuple<double, std::string> cases[] = {
        {0.0, "0"},           {-0.0001, "0"},   {12.5, "12.5"},
        {-3.14159, "-3.142"}, {1600.0, "1600"}, {std::nan(""), "0"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(pictureNumber(value), expected) << value;
    }
}

TEST(RenderSvg, ATextIsStretchedToItsLengthAndTurnedAboutItsBaselineStart) {
    Scene scene;
    scene.polylines.push_back({{{0.0, 0.0}, {10.0, 10.0}}, false, aciColour(7)});
    scene.texts.push_back(
        {"Span Sag (Ft)", {2.0, 3.0}, 0.1, 0.78, std::numbers::pi / 2.0, aciColour(7)});
    const PictureFrame frame = pictureFrame(scene);
    const std::string svg = renderSvg(scene);

    const std::string x = pictureNumber(frame.x(2.0));
    const std::string y = pictureNumber(frame.y(3.0));
    EXPECT_EQ(attributeOf(svg, "text", "x"), x);
    EXPECT_EQ(attributeOf(svg, "text", "y"), y);
    EXPECT_EQ(attributeOf(svg, "text", "font-size"), pictureNumber(0.1 * frame.scale));
    EXPECT_EQ(attributeOf(svg, "text", "textLength"), pictureNumber(0.78 * frame.scale));
    EXPECT_EQ(attributeOf(svg, "text", "lengthAdjust"), "spacingAndGlyphs");
    // Counter-clockwise in the drawing is clockwise-negative in SVG's y-down frame.
    EXPECT_EQ(attributeOf(svg, "text", "transform"), "rotate(-90 " + x + " " + y + ")");
    EXPECT_NE(svg.find(">Span Sag (Ft)</text>"), std::string::npos);
    EXPECT_NE(svg.find("font-family=\"DejaVu Sans Mono, monospace\""), std::string::npos);
    // Leading spaces of pole-load labels count in their length, so they are kept.
    EXPECT_NE(svg.find("xml:space=\"preserve\""), std::string::npos);
}

TEST(SceneBounds, ATurnedTextCountsByItsCorners) {
    Scene scene;
    scene.texts.push_back({"abc", {0.0, 0.0}, 0.1, 0.18, std::numbers::pi / 2.0, aciColour(7)});
    const Bounds bounds = sceneBounds(scene);
    EXPECT_NEAR(bounds.minX, -0.1, 1e-12);
    EXPECT_NEAR(bounds.maxX, 0.0, 1e-12);
    EXPECT_NEAR(bounds.minY, 0.0, 1e-12);
    EXPECT_NEAR(bounds.maxY, 0.18, 1e-12);
}

TEST(RenderSvg, AnEmptyDrawingAndPointsThatAreNotNumbersStillGiveAPicture) {
    EXPECT_EQ(attributeOf(renderSvg(Scene{}), "svg", "viewBox"), "0 0 1600 1600");

    Scene scene;
    scene.polylines.push_back({{{0.0, 0.0}, {std::nan(""), 1.0}, {2.0, 2.0}}, false, aciColour(3)});
    scene.polylines.push_back({{{std::nan(""), 1.0}}, false, aciColour(3)});
    const PictureFrame frame = pictureFrame(scene);
    const std::string svg = renderSvg(scene);
    EXPECT_EQ(attributeOf(svg, "polyline", "points"),
              pictureNumber(frame.x(0.0)) + "," + pictureNumber(frame.y(0.0)) + " " +
                  pictureNumber(frame.x(2.0)) + "," + pictureNumber(frame.y(2.0)));
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("<polyline", svg.find("<polyline") + 1), std::string::npos);
}

}  // namespace
}  // namespace fennimar
