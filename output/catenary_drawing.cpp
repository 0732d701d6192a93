/*
 * Turns a solved span into a polyline in the drawing. Sampling works in feet measured from the low
 * point, then divides by the separate x and y scales to reach drawing units. Drawing feeds those
 * vertices to a new polyline, appends it, and only after that succeeds stores its id in the span
 * and asks for a redisplay. The low point, support distances and tension are read as they stand,
 * so they must be current before either step runs.
 */
#include "output/catenary_drawing.h"

#include <cmath>

#include "host/adscodes.h"
#include "host/dbobjptr.h"
#include "output/entity_space.h"

namespace fennimar {

namespace {

constexpr int kStepsPerBranch = 50;

bool withinSpan(const AcGePoint2d& sample, const CatenarySpan& span) {
    // A sample whose x is not a number fails both comparisons.
    return span.catenaryStartXY.x <= sample.x && sample.x <= span.catenaryEndXY.x;
}

// Height in feet of the cable above the low point at a horizontal distance (feet) from it.
double riseAt(const CatenarySpan& span, double distance) {
    const double tension = span.cableTension;
    const double weight = span.weightPerFoot;
    // The catenary constant, in feet: tension 2000 and weight 2 give 1000, and a distance of 100
    // then rises 1000 * (cosh(0.1) - 1), about 5.004 feet. Tension and weight must both be
    // nonzero.
    const double constant = tension / weight;
    return constant * (std::cosh(distance * weight / tension) - 1.0);
}

}  // namespace

std::vector<AcGePoint2d> catenaryVertices(const CatenarySpan& span) {
    std::vector<AcGePoint2d> vertices;
    vertices.reserve(2 * kStepsPerBranch + 1);
    vertices.push_back(span.catenaryStartXY);
    const auto addIfWithinSpan = [&](const AcGePoint2d& sample) {
        if (withinSpan(sample, span)) {
            vertices.push_back(sample);
        }
    };
    const AcGePoint2d& low = span.catenaryLowPointXY;
    const double leftStep = span.leftSupportDistance / kStepsPerBranch;
    // Counts down so that vertices run from the start support towards the low point: a left
    // distance of 500 gives steps of 10, sampled at 490 down to 10.
    for (int k = kStepsPerBranch - 1; k >= 1; --k) {
        const double distance = k * leftStep;
        addIfWithinSpan({low.x - distance / span.xScaleFeetperInch,
                         low.y + riseAt(span, distance) / span.yScaleFeetperInch});
    }
    addIfWithinSpan(low);
    const double rightStep = span.rightSupportDistance / kStepsPerBranch;
    for (int k = 1; k <= kStepsPerBranch - 1; ++k) {
        const double distance = k * rightStep;
        addIfWithinSpan({low.x + distance / span.xScaleFeetperInch,
                         low.y + riseAt(span, distance) / span.yScaleFeetperInch});
    }
    // Both end points bypass the span test, so the result has at least two vertices even when
    // every sample is dropped.
    vertices.push_back(span.catenaryEndXY);
    return vertices;
}

std::optional<std::string> drawCatenary(CatenarySpan& span) {
    AcDbObjectPointer<AcDbPolyline> polyline;
    {
        auto* made = new AcDbPolyline(2);
        polyline.acquire(made);
    }
    unsigned int index = 0;
    for (const AcGePoint2d& vertex : catenaryVertices(span)) {
        polyline->addVertexAt(index++, vertex, 0.0, -1.0, -1.0);
    }

    AcDbObjectId cableId;
    if (appendToSpace(cableSpaceName(), *polyline.object(), cableId) != Acad::eOk) {
        return std::nullopt;  // closing the pointer deletes the polyline, which is not resident
    }
    span.cableObjectId = cableId;

    AcDbHandle handle;
    polyline->getAcDbHandle(handle);
    // Room for the 16 hexadecimal digits of a 64-bit handle and the closing NUL.
    char handleText[17] = {};
    handle.getIntoAsciiBuffer(handleText, sizeof handleText);
    ads_name entityName = {0, 0};
    const bool named = acdbHandEnt(handleText, entityName) == RTNORM;
    // Closed before the redisplay request, so that the host does not meet the entity still open
    // for write. A failed name lookup skips only the redisplay; the handle is still returned.
    polyline.close();
    if (named) {
        acdbEntUpd(entityName);
    }
    return std::string(handleText);
}

}  // namespace fennimar
