#pragma once
// LWPOLYLINE, the cable: read from its tags into the values our drawing's AcDbPolyline holds,
// and written from them.

#include <memory>
#include <span>
#include <vector>

#include "drawing/drawing_database.h"
#include "dxf/dxf_entity.h"
#include "dxf/dxf_object.h"

namespace fennimar::dxf {

struct PolylineVertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
    double startWidth = -1.0;  // negative: the polyline's default width (not written)
    double endWidth = -1.0;
    bool operator==(const PolylineVertex&) const = default;
};

struct PolylineValues {
    EntityValues entity;
    std::vector<PolylineVertex> vertices;
    bool closed = false;
    bool operator==(const PolylineValues&) const = default;
};

ParseOutcome parsePolyline(std::span<const DxfTag> tags, ParseContext& context,
                           ParsedRecord<PolylineValues>& parsed);
void writePolyline(DxfTagWriter& writer, const WriteHead& head, bool paperSpace,
                   const PolylineValues& values);

[[nodiscard]] std::unique_ptr<AcDbPolyline> newPolyline(const PolylineValues& values);
[[nodiscard]] PolylineValues polylineValuesOf(const AcDbPolyline& polyline);

}  // namespace fennimar::dxf
