#pragma once
// A point object snap takes, and what kind of point it is. Within the pick box, object snap
// takes the kind that comes first here, and only among points of the same kind the nearest: a
// designer aiming at a pole's attachment point (a point entity) gets it even where a cable's
// vertex lies nearer the cursor.

#include <cstddef>
#include <string_view>

#include "host/acge.h"

namespace fennimar {

enum class SnapKind {
    point,   // a point entity
    end,     // an end of a line, an open polyline or an arc
    insert,  // an insert's point
    vertex,  // a vertex inside a polyline, a corner of a closed outline
};

struct SnapPoint {
    AcGePoint2d point;
    SnapKind kind = SnapKind::vertex;

    bool operator==(const SnapPoint&) const = default;
};

// The word a face shows for the kind: "point", "end", "insert", "vertex".
[[nodiscard]] constexpr std::string_view snapKindName(SnapKind kind) {
    switch (kind) {
        case SnapKind::point:
            return "point";
        case SnapKind::end:
            return "end";
        case SnapKind::insert:
            return "insert";
        case SnapKind::vertex:
            return "vertex";
    }
    return "vertex";
}

// The kinds of a path's vertices, in order: an open path's first and last are its ends, the
// others (and every vertex of a closed path) vertices.
[[nodiscard]] inline SnapKind pathVertexKind(std::size_t index, std::size_t count, bool closed) {
    return !closed && (index == 0 || index + 1 == count) ? SnapKind::end : SnapKind::vertex;
}

}  // namespace fennimar
