#pragma once
// The profile drawing of a field survey: the ground and the poles of a line, drawn at the scales
// the Sag command designs with, ready for Sag to pick the attachment points.
//
// In drawing units, a station s and an elevation e (feet) stand at (s / xScale, e / yScale):
// - the ground, one lightweight polyline through every survey point, on layer GROUND;
// - each pole a line from the ground to its top on layer POLES, its label centred below its
//   foot (under the ground line, as profile sheets label poles, clear of what the module writes
//   above the attachments; lower where the ground beside the foot falls across it), and a point
//   entity at its cable attachment (where the attachment points are picked or snapped);
// - a ground feature's label (a road) just above the ground there, higher where the ground
//   beside it rises across it and moved a little along the ground where a pole stands across
//   it, on layer GROUND;
// - the stations along the ground, below it, every 50, 100, 200, 500 ft or more, so that the
//   labels stand at least 0.6 drawing units apart (and number a thousand at most), written the
//   surveyor's way ("12+00"); a station label that would meet a pole's label, or that the ground
//   would cross, drops below it.
// Texts are 0.1 drawing units high, as the module's.

#include <memory>
#include <string>
#include <vector>

#include "commands/design/station_text.h"
#include "host/acge.h"
#include "program/survey.h"

namespace fennimar {

class DrawingDatabase;

struct ProfileScales {
    double x = 200.0;  // ft per drawing unit
    double y = 20.0;
};

// The attachment point of each pole, in drawing units, with its label.
struct ProfilePole {
    std::string label;
    AcGePoint2d attachment;
};

// Adds the profile to a new drawing (its layers GROUND and POLES first). The poles in survey
// order.
std::vector<ProfilePole> drawProfile(DrawingDatabase& drawing,
                                     const std::vector<SurveyPoint>& survey, ProfileScales scales);

}  // namespace fennimar
