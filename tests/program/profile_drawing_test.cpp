// The profile's labels on steep ground and beside a pole: a pole's and a station's label stay
// under the ground all the way across them, a feature's over it, no pole's line crosses one, and
// none meets another.

#include "program/profile_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"
#include "drawing/text_extents.h"
#include "program/survey.h"

namespace fennimar {
namespace {

// The ground falls 20 ft in the 20 ft either side of P2 and rises as steeply beside the ditch;
// P3 stands 10 ft from the road.
constexpr std::string_view kSteepSurvey =
    "station,elevation,pole,pole_height,attachment_height\n"
    "0,900,P1,40,35\n"
    "180,900\n"
    "200,880,P2,40,35\n"
    "220,860\n"
    "300,860,DITCH\n"
    "320,880\n"
    "390,880,ROAD\n"
    "400,880,P3,40,35\n";

struct ProfileText {
    std::string text;
    AcDbExtents box;
};

// The ground polyline's height at x, between its vertices.
double groundAt(const std::vector<AcGePoint2d>& ground, double x) {
    for (std::size_t k = 1; k < ground.size(); ++k) {
        if (x <= ground[k].x) {
            const AcGePoint2d& a = ground[k - 1];
            const AcGePoint2d& b = ground[k];
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
    }
    return ground.back().y;
}

TEST(ProfileDrawing, LabelsOnSteepGroundAndBesideAPoleStayClearOfThem) {
    const Result<std::vector<SurveyPoint>> survey = readSurvey(kSteepSurvey, "steep.csv");
    ASSERT_TRUE(survey) << survey.error();
    const ProfileScales scales;
    DrawingDatabase drawing;
    drawProfile(drawing, *survey, scales);
    std::vector<AcGePoint2d> ground;
    std::vector<ProfileText> texts;
    drawing.forEachEntity(drawing.modelSpaceId(), [&](const AcDbEntity& entity) {
        if (const auto* polyline = dynamic_cast<const AcDbPolyline*>(&entity)) {
            std::ranges::transform(polyline->vertices(), std::back_inserter(ground),
                                   [](const AcDbPolyline::Vertex& vertex) { return vertex.point; });
        } else if (const auto* text = dynamic_cast<const AcDbText*>(&entity)) {
            texts.push_back({text->textStringConst(), layOutText(*text).extents()});
        }
    });
    ASSERT_EQ(ground.size(), 8U);
    ASSERT_EQ(texts.size(), 3U + 2U + 3U) << "three poles, the ditch and the road, three stations";
    constexpr int kSamples = 50;
    for (const ProfileText& text : texts) {
        const bool feature = text.text == "DITCH" || text.text == "ROAD";
        for (int k = 0; k <= kSamples; ++k) {
            const double x = text.box.minPoint().x +
                             (text.box.maxPoint().x - text.box.minPoint().x) * k / kSamples;
            const double height = groundAt(ground, x);
            if (feature) {
                EXPECT_GT(text.box.minPoint().y, height) << text.text << " at x " << x;
            } else {
                EXPECT_LT(text.box.maxPoint().y, height) << text.text << " at x " << x;
            }
        }
        for (const SurveyPoint& point : *survey) {
            if (!point.pole) {
                continue;
            }
            const double x = point.station / scales.x;
            const double foot = point.elevation / scales.y;
            const double top = (point.elevation + point.pole->height) / scales.y;
            EXPECT_FALSE(text.box.minPoint().x < x && x < text.box.maxPoint().x &&
                         text.box.minPoint().y < top && foot < text.box.maxPoint().y)
                << text.text << " is crossed by " << point.label;
        }
        for (const ProfileText& other : texts) {
            const bool meet = &other != &text && text.box.minPoint().x < other.box.maxPoint().x &&
                              other.box.minPoint().x < text.box.maxPoint().x &&
                              text.box.minPoint().y < other.box.maxPoint().y &&
                              other.box.minPoint().y < text.box.maxPoint().y;
            EXPECT_FALSE(meet) << text.text << " meets " << other.text;
        }
    }
}

}  // namespace
}  // namespace fennimar
