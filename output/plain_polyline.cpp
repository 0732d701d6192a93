/*
 * Builds a polyline from the points, gives it its look and then appends it to the space a new
 * cable would use. The look comes first, so that a refused layer or colour ends the work while the
 * polyline is still outside the drawing.
 */
#include "output/plain_polyline.h"

#include "host/dbobjptr.h"
#include "output/entity_space.h"

namespace fennimar {

std::optional<AcDbObjectId> drawPolyline(std::span<const AcGePoint2d> points, bool closed,
                                         double width, const EntityLook& look) {
    AcDbObjectPointer<AcDbPolyline> polyline;
    {
        auto* made = new AcDbPolyline(static_cast<unsigned int>(points.size()));
        polyline.acquire(made);
    }
    unsigned int index = 0;
    for (const AcGePoint2d& point : points) {
        polyline->addVertexAt(index++, point, 0.0, width, width);
    }
    polyline->setClosed(closed);
    AcDbObjectId id;
    if (applyLook(*polyline.object(), look) != Acad::eOk ||
        appendToSpace(cableSpaceName(), *polyline.object(), id) != Acad::eOk) {
        return std::nullopt;  // closing the pointer deletes the polyline, which is not resident
    }
    return id;
}

}  // namespace fennimar
