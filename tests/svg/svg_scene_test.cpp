/*
 * Checks how a Scene of primitives becomes an SVG picture: the extents it covers, the frame that
 * maps drawing units to pixels, and the text written for its shapes. Scenes are built by hand, and
 * where the scale is not the point of a test, expected coordinates are computed through
 * pictureFrame for the same scene, so they follow the frame and need no fixed pixels. The SVG is
 * examined as plain text, by substring search and attributeOf, without an XML parser.
 */
#include "svg/svg_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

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
    // The space before the name keeps "width" from matching inside "stroke-width". A missing
    // attribute gives "(none)", so it can be told from an empty one.
    const std::string key = " " + attribute + "=\"";
    const std::size_t value = tag.find(key);
    if (value == std::string::npos) {
        return "(none)";
    }
    const std::size_t first = value + key.size();
    return tag.substr(first, tag.find('"', first) - first);
}

TEST(EscapeXml, MarkupIsEscapedAndWhatXmlCannotHoldIsReplaced) {
    // Each byte that cannot be decoded gives one U+FFFD (EF BF BD): two for the overlong C0 AF,
    // three for the surrogate ED A0 80. The degree sign's literal is split before "F" because the
    // hexadecimal escape would otherwise take the F as a further digit.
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

SceneItem pathItem(std::vector<PathVertex> vertices, Rgb colour = aciColour(7)) {
    return {PrimitivePath{std::move(vertices), false}, colour};
}

SceneItem textItem(std::string characters, std::vector<double> starts, AcGePoint2d at,
                   double height, double length, double rotation = 0.0) {
    // The fields stand in another order than the parameters, with rotation before height and
    // length. All three are doubles, so a swap would compile unnoticed.
    return {PrimitiveText{std::move(characters), std::move(starts), at, rotation, height, length},
            aciColour(7)};
}

TEST(PictureFrame, TheDrawingFitsWithAMarginAndYTurnsDown) {
    Scene scene;
    scene.items.push_back(pathItem({{{1.0, 2.0}}, {{11.0, 4.0}}}, aciColour(1)));
    const PictureFrame frame = pictureFrame(scene);
    // Extents 10 × 2, fitted into 1600 pixels less a margin of 40 on each side.
    EXPECT_DOUBLE_EQ(frame.scale, 152.0);
    EXPECT_DOUBLE_EQ(frame.width, 1600.0);
    // The height follows from the scale: 2 × 152 and two margins of 40 make 384. The lower end of
    // the line, y = 2, then lies at 384 − 40 = 344, as the path below has it.
    EXPECT_DOUBLE_EQ(frame.height, 384.0);
    EXPECT_DOUBLE_EQ(frame.x(1.0), 40.0);
    EXPECT_NEAR(frame.y(4.0), 40.0, 1e-9);  // the top of the drawing
    EXPECT_GT(frame.y(2.0), frame.y(4.0));

    const std::string svg = renderSvg(scene);
    EXPECT_EQ(attributeOf(svg, "path", "d"), "M40,344 L1560,40");
    EXPECT_EQ(attributeOf(svg, "path", "stroke"), "#ff0000");
    EXPECT_EQ(attributeOf(svg, "svg", "viewBox"), "0 0 1600 384");
    EXPECT_EQ(attributeOf(svg, "rect", "fill"), "#ffffff");
    EXPECT_EQ(attributeOf(svg, "rect", "width"), "1600");
}

TEST(PictureFrame, TextsAreReadableAndTheFrameGrowsWithTheDrawingWithinABound) {
    // A line of texts 0.1 high: 9 pixels need 90 pixels a unit. One span of 1.5 units fits the
    // usual picture, larger; 200 spans grow it; 10,000 spans meet the bound.
    struct Case {
        double length;
        double scale;
        double width;
    };
    // At 1.5 units the usual width gives about 1013 pixels a unit, more than the 90 the text
    // needs, so it stays 1600. At 300 units it would give about 5, so the scale is raised to 90
    // and the width becomes 27,080. At 15,000 units a scale of 90 would take 1,350,080 pixels, so
    // the bound of 32,000 sets it to 2.128 and the text stays below 9 pixels.
    const Case cases[] = {
        {1.5, 1520.0 / 1.5, 1600.0},
        {300.0, 90.0, 300.0 * 90.0 + 80.0},
        {15000.0, (32000.0 - 80.0) / 15000.0, 32000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Scene scene;
        scene.items.push_back(pathItem({{{0.0, 0.0}}, {{c.length, 0.0}}}));
        scene.items.push_back(textItem("0", {0.0}, {0.0, 0.5}, 0.1, 0.044));
        // Were its height of 0.001 counted, this empty text would ask for 9 / 0.001 = 9000 pixels
        // a unit.
        scene.items.push_back(textItem("", {}, {0.0, 0.5}, 0.001, 0.0));  // nothing to draw
        const PictureFrame frame = pictureFrame(scene);
        EXPECT_NEAR(frame.scale, c.scale, 1e-9);
        EXPECT_NEAR(frame.width, c.width, 1e-6);
        EXPECT_LE(std::max(frame.width, frame.height), kLargestPictureSize);
    }
}

TEST(PictureNumber, ThreeDecimalsAtMost) {
    // A value that rounds to zero loses its minus sign, trailing zeros are dropped, and a value
    // that is not a number is written as 0.
    const std::tuple<double, std::string> cases[] = {
        {0.0, "0"},           {-0.0001, "0"},   {12.5, "12.5"},
        {-3.14159, "-3.142"}, {1600.0, "1600"}, {std::nan(""), "0"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(pictureNumber(value), expected) << value;
    }
}

TEST(RenderSvg, EachCharacterOfATextStandsAtItsPlaceTurnedAboutTheBaselineStart) {
    Scene scene;
    scene.items.push_back(pathItem({{{0.0, 0.0}}, {{10.0, 10.0}}}));
    scene.items.push_back(textItem("Sag 1", {0.0, 0.05, 0.1, 0.15, 0.2}, {2.0, 3.0}, 0.1, 0.22,
                                   std::numbers::pi / 2));
    const PictureFrame frame = pictureFrame(scene);
    const std::string svg = renderSvg(scene);

    // The places are laid along an unturned baseline; the transform then turns the whole text
    // about its start. The x list has an entry for each character, the space included.
    const auto px = [&](double x) { return pictureNumber(frame.x(2.0) + x * frame.scale); };
    const std::string y = pictureNumber(frame.y(3.0));
    EXPECT_EQ(attributeOf(svg, "text", "x"),
              px(0.0) + " " + px(0.05) + " " + px(0.1) + " " + px(0.15) + " " + px(0.2));
    EXPECT_EQ(attributeOf(svg, "text", "y"), y);
    EXPECT_EQ(attributeOf(svg, "text", "font-size"), pictureNumber(0.1 * frame.scale));
    // Counter-clockwise in the drawing is clockwise-negative in SVG's y-down frame.
    EXPECT_EQ(attributeOf(svg, "text", "transform"), "rotate(-90 " + px(0.0) + " " + y + ")");
    EXPECT_NE(svg.find(">Sag 1</text>"), std::string::npos);
    EXPECT_NE(svg.find("font-family=\"DejaVu Sans, sans-serif\""), std::string::npos);
    // Leading spaces of pole-load labels have their places, so they are kept.
    EXPECT_NE(svg.find("xml:space=\"preserve\""), std::string::npos);
}

TEST(RenderSvg, PathsArcsAndEllipsesAreDrawnWithArcsTurningTheirOwnWay) {
    struct Case {
        const char* name;
        PrimitiveShape shape;
        std::string expected;  // with x(X) and y(Y) written as {X,Y} and radii in units as [R]
    };
    const double r = std::numbers::sqrt2;
    // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle, here of
    // radius 1, and its sign gives the turn. Three quarters of a circle exceed a half turn, which
    // sets the large-arc flag. A whole ellipse starts and ends at one point, and SVG draws no arc
    // between equal points, hence the two halves. Its axes have lengths 2 and 1, and 45 degrees
    // becomes −45 with y down.
    const std::vector<Case> cases = {
        // A half circle from (0, 0) to (2, 0) turning counter-clockwise passes below: on the
        // page, against SVG's positive turn.
        {"closed: its closing segment", PrimitivePath{{{{0, 0}}, {{1, 0}}, {{1, 1}}}, true},
         "M{0,0} L{1,0} L{1,1} L{0,0} Z"},
        {"bulge", PrimitivePath{{{{0, 0}, 1.0}, {{2, 0}}}, false}, "M{0,0} A[1],[1] 0 0 0 {2,0}"},
        {"bulge, clockwise", PrimitivePath{{{{0, 0}, -1.0}, {{2, 0}}}, false},
         "M{0,0} A[1],[1] 0 0 1 {2,0}"},
        {"three quarters of a circle",
         PrimitiveCurve{{0, 0}, {1, 0}, {0, 1}, 0.0, 1.5 * std::numbers::pi},
         "M{1,0} A[1],[1] 0 1 0 {0,-1}"},
        {"an ellipse turned by 45 degrees, whole, in two halves",
         PrimitiveCurve{{0, 0}, {r, r}, {-r / 2, r / 2}, 0.0, 2 * std::numbers::pi},
         "M{1.41421356,1.41421356} A[2],[1] -45 0 0 {-1.41421356,-1.41421356} A[2],[1] -45 0 0 "
         "{1.41421356,1.41421356}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.items.push_back(pathItem({{{-3.0, -3.0}}, {{3.0, 3.0}}}));  // the same frame
        scene.items.push_back({c.shape, aciColour(7)});
        const PictureFrame frame = pictureFrame(scene);
        std::string expected;
        // Fills in the pattern: the frame spans 6 units, so the scale is 1520 / 6, and [1] becomes
        // 253.333 while {0,0} becomes 800,800. Characters outside brackets are copied as they are.
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const char open = c.expected[i];
            if (open != '{' && open != '[') {
                expected += open;
                continue;
            }
            const std::size_t close = c.expected.find(open == '{' ? '}' : ']', i);
            const std::string inside = c.expected.substr(i + 1, close - i - 1);
            if (open == '[') {
                expected += pictureNumber(std::stod(inside) * frame.scale);
            } else {
                const std::size_t comma = inside.find(',');
                expected += pictureNumber(frame.x(std::stod(inside.substr(0, comma)))) + "," +
                            pictureNumber(frame.y(std::stod(inside.substr(comma + 1))));
            }
            i = close;
        }
        const std::string svg = renderSvg(scene);
        // The first path is the diagonal that fixes the frame, so the shape under test is the
        // second.
        const std::size_t second = svg.find("<path ", svg.find("<path ") + 1);
        EXPECT_EQ(attributeOf(svg.substr(second), "path", "d"), expected);
    }
}

TEST(RenderSvg, APointIsADot) {
    Scene scene;
    scene.items.push_back({PrimitivePoint{{1.0, 1.0}}, aciColour(5)});
    const std::string svg = renderSvg(scene);
    EXPECT_EQ(attributeOf(svg, "circle", "fill"), "#0000ff");
    EXPECT_EQ(attributeOf(svg, "circle", "r"), "2.5");
}

TEST(SceneExtents, CurvesCountByTheirTrueExtremesAndTextsByTheirCorners) {
    Scene scene;
    // A quarter arc from (1, 0) to (0, 1): its extremes are its ends.
    scene.items.push_back(
        {PrimitiveCurve{{0, 0}, {1, 0}, {0, 1}, 0.0, std::numbers::pi / 2}, aciColour(7)});
    PlaneExtents extents = sceneExtents(scene);
    EXPECT_NEAR(extents.minX, 0.0, 1e-12);
    EXPECT_NEAR(extents.maxY, 1.0, 1e-12);
    // A half circle below a chord: its lowest point counts.
    scene.items.push_back({PrimitivePath{{{{0, 0}, 1.0}, {{2, 0}}}, false}, aciColour(7)});
    scene.items.push_back(
        textItem("abc", {0.0, 0.06, 0.12}, {0.0, 0.0}, 0.1, 0.18, std::numbers::pi / 2));
    // Bulge 1 over the chord from (0, 0) to (2, 0) is a half circle of radius 1 about (1, 0), so
    // its lowest point is (1, −1), which neither end shows. Turned upright, the text's height of
    // 0.1 points to the left, which gives minX −0.1.
    extents = sceneExtents(scene);
    EXPECT_NEAR(extents.minY, -1.0, 1e-12);
    EXPECT_NEAR(extents.maxX, 2.0, 1e-12);
    EXPECT_NEAR(extents.minX, -0.1, 1e-12);  // the upright text's box
}

TEST(RenderSvg, AnEmptyDrawingAndPointsThatAreNotNumbersStillGiveAPicture) {
    EXPECT_EQ(attributeOf(renderSvg(Scene{}), "svg", "viewBox"), "0 0 1600 1600");

    Scene scene;
    // A vertex that is not a number is left out, an arc beside it drawn straight.
    scene.items.push_back(
        pathItem({{{0.0, 0.0}, 1.0}, {{std::nan(""), 1.0}}, {{2.0, 2.0}}}, aciColour(3)));
    scene.items.push_back(pathItem({{{std::nan(""), 1.0}}}, aciColour(3)));
    scene.items.push_back({PrimitivePoint{{std::nan(""), 1.0}}, aciColour(3)});
    const PictureFrame frame = pictureFrame(scene);
    const std::string svg = renderSvg(scene);
    // The bulge belongs to the segment that ended at the dropped vertex, so the first vertex is
    // joined to the third by a line.
    EXPECT_EQ(attributeOf(svg, "path", "d"),
              "M" + pictureNumber(frame.x(0.0)) + "," + pictureNumber(frame.y(0.0)) + " L" +
                  pictureNumber(frame.x(2.0)) + "," + pictureNumber(frame.y(2.0)));
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    // The second path has no vertex left and the point no place, so neither leaves an element.
    EXPECT_EQ(svg.find("<path", svg.find("<path") + 1), std::string::npos);
    EXPECT_EQ(svg.find("<circle"), std::string::npos);
}

}  // namespace
}  // namespace fennimar
