#include "program/profile_drawing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "drawing/drawing_database.h"
#include "drawing/foreign_content.h"
#include "drawing/text_extents.h"
#include "host/dbobjptr.h"

namespace fennimar {

namespace {

constexpr const char* kGroundLayer = "GROUND";
constexpr const char* kPolesLayer = "POLES";
constexpr Adesk::UInt16 kGroundColour = 3;  // green
constexpr Adesk::UInt16 kPolesColour = 8;   // grey
constexpr double kTextHeight = 0.1;
constexpr double kLabelDrop = 0.15;    // of a pole's label below its foot
constexpr double kFeatureRise = 0.25;  // of a ground feature's label above the ground
constexpr double kStationDrop = 0.15;  // of a station's label below the ground
// A station's label that would meet a pole's drops by this, up to a few times.
constexpr double kStationStep = 0.15;
constexpr int kMostStationSteps = 4;
constexpr double kTextGap = 0.02;         // the least room between two labels
constexpr double kLeastStationGap = 0.6;  // drawing units between station labels
constexpr std::array<double, 9> kStationIntervals = {50,   100,  200,   500,  1000,
                                                     2000, 5000, 10000, 20000};
constexpr double kMostStationLabels = 1000;

std::string realText(double value) {
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// A survey's figures are decimals, and so are their sums and their quotients by the scales; the
// doubles carry noise in their last bits instead (835.4 + 42.5 over 20 is 43.894999999999996, not
// the double nearest 43.895). Rounded to 12 significant digits, far more than a survey measures,
// a point of the profile is the double a user gets by typing the figure, and a click that snaps
// to it answers the same figure.
double surveyFigure(double value) {
    constexpr int kDigits = 12;
    std::array<char, 40> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, kDigits);
    double rounded = value;
    if (error != std::errc() || std::from_chars(buffer.data(), end, rounded).ec != std::errc()) {
        return value;
    }
    return rounded;
}

void addLayer(DrawingDatabase& drawing, const char* name, Adesk::UInt16 colour) {
    AcDbLayerTable* opened = nullptr;
    drawing.getLayerTable(opened, AcDb::kForWrite);
    AcDbObjectPointer<AcDbLayerTable> table;
    table.acquire(opened);
    AcDbObjectPointer<AcDbLayerTableRecord> record;
    record.create();
    record->setName(name);
    AcCmColor color;
    color.setColorIndex(colour);
    record->setColor(color);
    AcDbObjectId id;
    table->add(id, record.object());
}

class ModelSpace {
  public:
    explicit ModelSpace(DrawingDatabase& drawing) : drawing_(drawing) {}

    // Appends the entity, on the layer, to model space.
    void append(std::unique_ptr<AcDbEntity> entity, const char* layer) {
        entity->setLayer(layer);
        AcDbBlockTable* table = nullptr;
        drawing_.getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* record = nullptr;
        table->getAt(ACDB_MODEL_SPACE, record, AcDb::kForWrite);
        table->close();
        AcDbObjectId id;
        AcDbEntity* const appended = entity.release();
        record->appendAcDbEntity(id, appended);
        appended->close();
        record->close();
    }

    // An entity our drawing keeps as the tags of its file: the head (handle, owner, layer)
    // before the kind's own tags, as a drawing file has them.
    void appendForeign(const char* type, const char* subclass, RawTags geometry,
                       const char* layer) {
        RawTags tags = {{5, drawing_.handleSeed().text()},
                        {330, drawing_.handleOf(drawing_.modelSpaceId()).text()},
                        {100, "AcDbEntity"},
                        {8, layer},
                        {100, subclass}};
        tags.insert(tags.end(), geometry.begin(), geometry.end());
        append(std::make_unique<ForeignEntity>(type, std::move(tags)), layer);
    }

    void line(AcGePoint2d from, AcGePoint2d to, const char* layer) {
        appendForeign("LINE", "AcDbLine",
                      {{10, realText(from.x)},
                       {20, realText(from.y)},
                       {30, "0.0"},
                       {11, realText(to.x)},
                       {21, realText(to.y)},
                       {31, "0.0"}},
                      layer);
    }

    void point(AcGePoint2d at, const char* layer) {
        appendForeign("POINT", "AcDbPoint",
                      {{10, realText(at.x)}, {20, realText(at.y)}, {30, "0.0"}}, layer);
    }

    // The box the text takes, as the host lays it out.
    static AcDbExtents box(const std::string& content, AcGePoint2d at,
                           AcDb::TextVertMode vertical) {
        const AcGePoint3d place(at.x, at.y, 0.0);
        TextLayoutInput input;
        input.text = content;
        input.height = kTextHeight;
        input.position = place;
        input.alignmentPoint = place;
        input.horizontalMode = AcDb::kTextCenter;
        input.verticalMode = vertical;
        return layOutText(input).extents();
    }

    void text(const std::string& content, AcGePoint2d at, AcDb::TextVertMode vertical,
              const char* layer) {
        const AcGePoint3d place(at.x, at.y, 0.0);
        auto label = std::make_unique<AcDbText>(place, content.c_str(), AcDbObjectId::kNull,
                                                kTextHeight, 0.0);
        label->setHorizontalMode(AcDb::kTextCenter);
        label->setVerticalMode(vertical);
        label->setAlignmentPoint(place);
        append(std::move(label), layer);
    }

  private:
    DrawingDatabase& drawing_;
};

// The ground's elevation at a station within the survey, between its points.
double groundAt(const std::vector<SurveyPoint>& survey, double station) {
    for (std::size_t k = 1; k < survey.size(); ++k) {
        const SurveyPoint& a = survey[k - 1];
        const SurveyPoint& b = survey[k];
        if (station <= b.station) {
            return a.elevation +
                   (b.elevation - a.elevation) * (station - a.station) / (b.station - a.station);
        }
    }
    return survey.back().elevation;
}

bool boxesMeet(const AcDbExtents& a, const AcDbExtents& b) {
    return a.minPoint().x < b.maxPoint().x + kTextGap &&
           b.minPoint().x < a.maxPoint().x + kTextGap &&
           a.minPoint().y < b.maxPoint().y + kTextGap && b.minPoint().y < a.maxPoint().y + kTextGap;
}

}  // namespace

std::vector<ProfilePole> drawProfile(DrawingDatabase& drawing,
                                     const std::vector<SurveyPoint>& survey, ProfileScales scales) {
    addLayer(drawing, kGroundLayer, kGroundColour);
    addLayer(drawing, kPolesLayer, kPolesColour);
    ModelSpace space(drawing);
    const auto at = [&scales](double station, double elevation) {
        return AcGePoint2d(surveyFigure(station / scales.x), surveyFigure(elevation / scales.y));
    };

    auto groundLine = std::make_unique<AcDbPolyline>();
    for (const SurveyPoint& point : survey) {
        groundLine->addVertexAt(groundLine->numVerts(), at(point.station, point.elevation));
    }
    space.append(std::move(groundLine), kGroundLayer);

    std::vector<ProfilePole> poles;
    std::vector<AcDbExtents> poleLabels;
    for (const SurveyPoint& point : survey) {
        if (!point.pole) {
            if (!point.label.empty()) {
                space.text(point.label,
                           {at(point.station, point.elevation).x,
                            at(point.station, point.elevation).y + kFeatureRise},
                           AcDb::kTextBase, kGroundLayer);
            }
            continue;
        }
        const AcGePoint2d foot = at(point.station, point.elevation);
        const AcGePoint2d top = at(point.station, point.elevation + point.pole->height);
        const AcGePoint2d attachment =
            at(point.station, point.elevation + point.pole->attachmentHeight);
        space.line(foot, top, kPolesLayer);
        space.point(attachment, kPolesLayer);
        // At the foot, below the ground, clear of the loads and tables written at the top.
        const AcGePoint2d labelPlace(foot.x, foot.y - kLabelDrop);
        space.text(point.label, labelPlace, AcDb::kTextTop, kPolesLayer);
        poleLabels.push_back(ModelSpace::box(point.label, labelPlace, AcDb::kTextTop));
        poles.push_back({point.label, attachment});
    }

    const double first = survey.front().station;
    const double last = survey.back().station;
    const auto* const wideEnough = std::ranges::find_if(
        kStationIntervals,
        [&scales](double candidate) { return candidate / scales.x >= kLeastStationGap; });
    double interval =
        wideEnough == kStationIntervals.end() ? kStationIntervals.back() : *wideEnough;
    while ((last - first) / interval > kMostStationLabels) {
        interval *= 10.0;
    }
    // Counted, not added up, so that the last label stands where it should.
    const double firstLabel = std::ceil(first / interval);
    const double labels = std::floor(last / interval) - firstLabel + 1.0;
    for (double k = 0.0; k < labels; k += 1.0) {
        const double station = (firstLabel + k) * interval;
        const AcGePoint2d ground = at(station, groundAt(survey, station));
        const std::string text = stationText(station);
        // Below the poles' labels where it would meet one.
        AcGePoint2d place(ground.x, ground.y - kStationDrop);
        for (int step = 0; step < kMostStationSteps; ++step) {
            const AcDbExtents box = ModelSpace::box(text, place, AcDb::kTextTop);
            if (std::ranges::none_of(
                    poleLabels, [&box](const AcDbExtents& pole) { return boxesMeet(box, pole); })) {
                break;
            }
            place = {place.x, place.y - kStationStep};
        }
        space.text(text, place, AcDb::kTextTop, kGroundLayer);
    }
    return poles;
}

}  // namespace fennimar
