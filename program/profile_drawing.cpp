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
// A label that would meet a pole's, or that the ground would cross, moves by this (down under
// the ground, up over it), up to a number of times.
constexpr double kStationStep = 0.15;
constexpr int kMostLabelSteps = 20;
// A feature's label that a pole stands across moves along the ground by this, either way, up to
// a number of times.
constexpr double kFeatureShift = 0.05;
constexpr int kMostFeatureShifts = 20;
constexpr double kTextGap = 0.02;         // the least room between two labels
constexpr double kLeastStationGap = 0.6;  // drawing units between station labels
constexpr std::array<double, 9> kStationIntervals = {50,   100,  200,   500,  1000,
                                                     2000, 5000, 10000, 20000};
constexpr double kMostStationLabels = 1000;

// std::to_chars gives the shortest text that reads back as the same double, whatever the locale,
// so coordinates lose nothing; 0.1 comes out as "0.1". Its longest result for a double is 24
// characters, so the buffer has room to spare.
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
        // Ownership leaves the unique_ptr here; from now on the entity is only closed, not
        // deleted, since the drawing keeps it.
        AcDbEntity* const appended = entity.release();
        record->appendAcDbEntity(id, appended);
        appended->close();
        record->close();
    }

    // An entity our drawing keeps as the tags of its file: the head (handle, owner, layer)
    // before the kind's own tags, as a drawing file has them.
    void appendForeign(const char* type, const char* subclass, RawTags geometry,
                       const char* layer) {
        // The codes are those of DXF: 5 is the entity's handle, 330 its owner, 100 a subclass
        // marker, 8 the layer. The handle is the drawing's seed, read just before the append
        // below.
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
        // Text that is not left-aligned on its baseline is placed by its alignment point, so that
        // is set as well as the position.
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

// The lowest and the highest ground along a stretch of the drawing, from x0 to x1 (drawing
// units): at its ends or at a survey point within; the ground beyond the survey counts as its
// end.
struct GroundRange {
    double lowest = 0.0;  // drawing units
    double highest = 0.0;
};

GroundRange groundBetween(const std::vector<SurveyPoint>& survey, ProfileScales scales, double x0,
                          double x1) {
    const double from = std::clamp(x0 * scales.x, survey.front().station, survey.back().station);
    const double to = std::clamp(x1 * scales.x, survey.front().station, survey.back().station);
    double lowest = std::min(groundAt(survey, from), groundAt(survey, to));
    double highest = std::max(groundAt(survey, from), groundAt(survey, to));
    for (const SurveyPoint& point : survey) {
        if (point.station > from && point.station < to) {
            lowest = std::min(lowest, point.elevation);
            highest = std::max(highest, point.elevation);
        }
    }
    return {lowest / scales.y, highest / scales.y};
}

GroundRange groundAcross(const std::vector<SurveyPoint>& survey, ProfileScales scales,
                         const AcDbExtents& box) {
    return groundBetween(survey, scales, box.minPoint().x - kTextGap, box.maxPoint().x + kTextGap);
}

// Whether the ground passes above the box's top, with room to spare, all the way across it.
bool underTheGround(const std::vector<SurveyPoint>& survey, ProfileScales scales,
                    const AcDbExtents& box) {
    return groundAcross(survey, scales, box).lowest >= box.maxPoint().y + kTextGap;
}

// Whether the ground passes below the box's bottom, with room to spare, all the way across it.
bool overTheGround(const std::vector<SurveyPoint>& survey, ProfileScales scales,
                   const AcDbExtents& box) {
    return groundAcross(survey, scales, box).highest + kTextGap <= box.minPoint().y;
}

// A pole's line, from its foot up to its top (drawing units).
struct PoleLine {
    double x = 0.0;
    double foot = 0.0;
    double top = 0.0;
};

bool crossesAPole(const std::vector<PoleLine>& poles, const AcDbExtents& box) {
    return std::ranges::any_of(poles, [&box](const PoleLine& pole) {
        return box.minPoint().x - kTextGap < pole.x && pole.x < box.maxPoint().x + kTextGap &&
               box.minPoint().y - kTextGap < pole.top && pole.foot < box.maxPoint().y + kTextGap;
    });
}

// A ground feature's label: just above the ground at the feature; higher where the ground beside
// it rises across it, and moved along the ground, the least way, where a pole stands across it.
// Where no place is clear, just above the feature.
AcGePoint2d featureLabelPlace(const std::string& label, AcGePoint2d ground,
                              const std::vector<SurveyPoint>& survey, ProfileScales scales,
                              const std::vector<PoleLine>& poles) {
    for (int rise = 0; rise < kMostLabelSteps; ++rise) {
        for (int shift = 0; shift <= 2 * kMostFeatureShifts; ++shift) {
            // 0, 1, -1, 2, -2, ... steps along the ground.
            const int steps = (shift + 1) / 2 * (shift % 2 == 0 ? -1 : 1);
            const AcGePoint2d place(ground.x + steps * kFeatureShift,
                                    ground.y + kFeatureRise + rise * kStationStep);
            const AcDbExtents box = ModelSpace::box(label, place, AcDb::kTextBase);
            if (overTheGround(survey, scales, box) && !crossesAPole(poles, box)) {
                return place;
            }
        }
    }
    return {ground.x, ground.y + kFeatureRise};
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

    std::vector<PoleLine> poleLines;
    for (const SurveyPoint& point : survey) {
        if (point.pole) {
            poleLines.push_back({at(point.station, point.elevation).x,
                                 at(point.station, point.elevation).y,
                                 at(point.station, point.elevation + point.pole->height).y});
        }
    }
    std::vector<ProfilePole> poles;
    std::vector<AcDbExtents> poleLabels;
    for (const SurveyPoint& point : survey) {
        if (!point.pole) {
            if (!point.label.empty()) {
                space.text(point.label,
                           featureLabelPlace(point.label, at(point.station, point.elevation),
                                             survey, scales, poleLines),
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
        // At the foot, below the ground, clear of the loads and tables written at the top;
        // lower where the ground beside the foot falls across it.
        AcGePoint2d labelPlace(foot.x, foot.y - kLabelDrop);
        for (int step = 0;
             step < kMostLabelSteps &&
             !underTheGround(survey, scales,
                             ModelSpace::box(point.label, labelPlace, AcDb::kTextTop));
             ++step) {
            labelPlace = {labelPlace.x, labelPlace.y - kStationStep};
        }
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
        // Below the poles' labels where it would meet one, and below the ground where it falls
        // across the label.
        AcGePoint2d place(ground.x, ground.y - kStationDrop);
        for (int step = 0; step < kMostLabelSteps; ++step) {
            const AcDbExtents box = ModelSpace::box(text, place, AcDb::kTextTop);
            if (underTheGround(survey, scales, box) &&
                std::ranges::none_of(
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
