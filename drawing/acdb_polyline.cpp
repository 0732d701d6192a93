#include <algorithm>

#include "host/acdb.h"

AcDbPolyline::AcDbPolyline(unsigned int numVerts) {
    vertices_.reserve(numVerts);
}

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point,
                                            double bulge, double startWidth, double endWidth) {
    if (!isWriteEnabled()) {
        return Acad::eNotOpenForWrite;
    }
    if (index > vertices_.size()) {
        return Acad::eInvalidInput;
    }
    vertices_.insert(vertices_.begin() + index, Vertex{point, bulge, startWidth, endWidth});
    return Acad::eOk;
}

unsigned int AcDbPolyline::numVerts() const {
    return static_cast<unsigned int>(vertices_.size());
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& point) const {
    if (index >= vertices_.size()) {
        return Acad::eInvalidInput;
    }
    point = vertices_[index].point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
    if (index >= vertices_.size()) {
        return Acad::eInvalidInput;
    }
    bulge = vertices_[index].bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth,
                                            double& endWidth) const {
    if (index >= vertices_.size()) {
        return Acad::eInvalidInput;
    }
    startWidth = vertices_[index].startWidth;
    endWidth = vertices_[index].endWidth;
    return Acad::eOk;
}

bool AcDbPolyline::isClosed() const {
    return closed_;
}

// Like the other setters, a change needs the polyline open for write; otherwise it is ignored.
void AcDbPolyline::setClosed(bool closed) {
    if (isWriteEnabled()) {
        closed_ = closed;
    }
}

// The box of the vertices, at elevation 0. Our polylines have straight segments only; a
// segment with a bulge is counted by its chord, so an arc bulging beyond its ends is not
// covered.
Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcDbExtents& extents) const {
    if (vertices_.empty()) {
        return Acad::eInvalidInput;
    }
    AcGePoint3d low(vertices_.front().point.x, vertices_.front().point.y, 0.0);
    AcGePoint3d high = low;
    for (const Vertex& vertex : vertices_) {
        low.x = std::min(low.x, vertex.point.x);
        low.y = std::min(low.y, vertex.point.y);
        high.x = std::max(high.x, vertex.point.x);
        high.y = std::max(high.y, vertex.point.y);
    }
    extents.set(low, high);
    return Acad::eOk;
}

const std::vector<AcDbPolyline::Vertex>& AcDbPolyline::vertices() const {
    return vertices_;
}
