// The example survey taken from its profile through Sag, Poleload, Clearance (twice) and
// Stringchart: no text that our commands place (the profile's pole labels, stations and feature
// labels, the clearance labels, the chart's texts) meets another text of the drawing, measured
// with the extents the host lays texts out by, nor is crossed by a line of the drawing (the
// poles, the ground, the cables, the marks). The module's own texts (the sag table, the pole
// loads) stand where they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/entity_geometry.h"
#include "drawing/text_extents.h"
#include "dxf/drawing_file.h"
#include "tests/program/program_runner.h"

namespace fennimar::testing {
namespace {

std::filesystem::path sourcePath(const std::string& relative) {
    const char* const source = std::getenv("FENNIMAR_SOURCE_DIR");
    return std::filesystem::absolute(source == nullptr ? "." : source) / relative;
}

struct DrawnText {
    std::string text;
    std::string layer;
    AcDbExtents box;
};

bool overlap(const AcDbExtents& a, const AcDbExtents& b) {
    return a.minPoint().x < b.maxPoint().x && b.minPoint().x < a.maxPoint().x &&
           a.minPoint().y < b.maxPoint().y && b.minPoint().y < a.maxPoint().y;
}

// Whether the segment from a to b passes through the inside of the box (clipped to it, Liang and
// Barsky).
bool crosses(const AcGePoint2d& a, const AcGePoint2d& b, const AcDbExtents& box) {
    double enter = 0.0;
    double leave = 1.0;
    const auto clip = [&enter, &leave](double towards, double room) {
        if (towards == 0.0) {
            return room > 0.0;
        }
        const double t = room / towards;
        if (towards < 0.0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
        return enter < leave;
    };
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return clip(-dx, a.x - box.minPoint().x) && clip(dx, box.maxPoint().x - a.x) &&
           clip(-dy, a.y - box.minPoint().y) && clip(dy, box.maxPoint().y - a.y);
}

struct DrawnSegment {
    AcGePoint2d from;
    AcGePoint2d to;
    std::string layer;
};

// Ours: what the profile writes and what Clearance and Stringchart draw.
bool isOurs(const DrawnText& text) {
    return text.layer == "POLES" || text.layer == "GROUND" || text.layer == "CLEARANCE" ||
           text.layer == "STRINGCHART";
}

// A clearance line stands where the least clearance is, whatever the profile wrote there first
// (the road's name over the road): the profile's texts may lie across it.
bool standsWhereItMeasures(const DrawnSegment& segment, const DrawnText& text) {
    return segment.layer == "CLEARANCE" && (text.layer == "POLES" || text.layer == "GROUND");
}

std::string pointText(const AcGePoint2d& point) {
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

TEST(ExampleTexts, NoTextOfOursMeetsAnotherTextOrALine) {
    if (binaryDir().empty() || !std::filesystem::exists(programPath())) {
        GTEST_SKIP() << "the program is not built, or FENNIMAR_BINARY_DIR is not set";
    }
    const std::filesystem::path folder = freshFolder("example-texts");
    const ProgramRun profile = runProgram(
        folder, {"profile", sourcePath("examples/survey.csv").string(), "--output", "profile.dxf"});
    ASSERT_EQ(profile.exitCode, 0) << profile.standardError;
    // The example's script, with the pole loads written after the design, and Clearance run
    // once more with a stricter minimum, which redraws its marks.
    std::string script = readFile(sourcePath("examples/survey-to-crew.scr"));
    const std::size_t clearance = script.find("\nClearance\n");
    ASSERT_NE(clearance, std::string::npos);
    script.insert(clearance + 1, "Poleload\n0,44.495\nClearance\n0,44.495\n0.5,42.525\n\n32\n");
    writeFile(folder / "line.scr", script);
    const ProgramRun design =
        runProgram(folder, {"profile.dxf", "--script", "line.scr", "--output", "line.dxf"});
    ASSERT_EQ(design.exitCode, 0) << design.standardError;

    auto drawing = openDrawing(folder / "line.dxf");
    ASSERT_TRUE(drawing) << drawing.error();
    std::vector<DrawnText> texts;
    std::vector<DrawnSegment> segments;
    const EntityGeometry geometry(**drawing);
    (*drawing)->forEachEntity((*drawing)->modelSpaceId(), [&](const AcDbEntity& entity) {
        if (const auto* text = dynamic_cast<const AcDbText*>(&entity)) {
            texts.push_back({text->textStringConst(), text->layer(), layOutText(*text).extents()});
            return;
        }
        for (const Primitive& primitive : geometry.primitives(entity)) {
            const auto* path = std::get_if<PrimitivePath>(&primitive.shape);
            if (path == nullptr) {
                continue;
            }
            const std::size_t count = path->vertices.size();
            for (std::size_t k = 0; k + 1 < count || (path->closed && k < count && count > 2);
                 ++k) {
                segments.push_back({path->vertices[k].point, path->vertices[(k + 1) % count].point,
                                    primitive.layer});
            }
        }
    });
    std::size_t ours = 0;
    std::vector<std::string> meetings;
    for (std::size_t a = 0; a < texts.size(); ++a) {
        ours += isOurs(texts[a]) ? 1 : 0;
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
            if ((isOurs(texts[a]) || isOurs(texts[b])) && overlap(texts[a].box, texts[b].box)) {
                meetings.push_back("\"" + texts[a].text + "\" (" + texts[a].layer + ") meets \"" +
                                   texts[b].text + "\" (" + texts[b].layer + ")");
            }
        }
    }
    EXPECT_EQ(meetings, std::vector<std::string>{});
    std::vector<std::string> crossings;
    for (const DrawnText& text : texts) {
        if (!isOurs(text)) {
            continue;
        }
        for (const DrawnSegment& segment : segments) {
            if (crosses(segment.from, segment.to, text.box) &&
                !standsWhereItMeasures(segment, text)) {
                crossings.push_back("\"" + text.text + "\" (" + text.layer + ") is crossed by " +
                                    segment.layer + " " + pointText(segment.from) + " to " +
                                    pointText(segment.to));
            }
        }
    }
    EXPECT_EQ(crossings, std::vector<std::string>{});
    // The profile's labels, one clearance label per span (of the last run only) and the chart.
    EXPECT_GT(ours, 10U + 9U + 9U);
    EXPECT_EQ(std::ranges::count_if(
                  texts, [](const DrawnText& text) { return text.layer == "CLEARANCE"; }),
              9);
    // The chart's curves: spans of one length share one, and its label.
    std::vector<std::string> curveLabels;
    for (const DrawnText& text : texts) {
        if (text.layer == "STRINGCHART" && text.text.starts_with("Span")) {
            curveLabels.push_back(text.text);
        }
    }
    std::sort(curveLabels.begin(), curveLabels.end());
    EXPECT_EQ(curveLabels,
              (std::vector<std::string>{"Span 5 (320 ft)", "Span 8 (310 ft)", "Spans 1, 2 (280 ft)",
                                        "Spans 3, 4, 9 (240 ft)", "Spans 6, 7 (300 ft)"}));
}

}  // namespace
}  // namespace fennimar::testing
