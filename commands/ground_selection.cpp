/*
 * Turns the entities a user picks into straight ground segments. selectGround runs the prompt loop
 * and filters out repeats and cables; addGroundPieces then reads the entity's data and either adds
 * its segments or says why not. Both work on one list of pieces, which is changed only by an
 * entity that is taken, so a refused pick costs the user nothing already selected.
 */
#include "commands/ground_selection.h"

#include <algorithm>
#include <string_view>

#include "host/acdb.h"
#include "host/aced.h"
#include "records/record_entry.h"
#include "records/record_names.h"

namespace fennimar {

namespace {

constexpr int kClosedFlag = 1;

// Keeps x and y and drops any elevation.
AcGePoint2d pointOf(const resbuf& node) {
    return {node.resval.rpoint[0], node.resval.rpoint[1]};
}

}  // namespace

// Gathers the whole chain before deciding, so the list is untouched unless the result is `taken`.
// The codes are DXF group codes: 0 is the entity type, 10 a vertex or a line's start, 11 a line's
// end, 42 a bulge and 70 the flags.
GroundPieces addGroundPieces(const resbuf* entityData, std::vector<GroundSegment>& pieces) {
    // A view into the chain's own text, valid only while the chain lives.
    std::string_view type;
    std::vector<AcGePoint2d> vertices;
    std::optional<AcGePoint2d> lineEnd;
    bool closed = false;
    bool arcs = false;
    for (const resbuf* node = entityData; node != nullptr; node = node->rbnext) {
        switch (node->restype) {
            case 0:
                type = node->resval.rstring;
                break;
            case 10:
                vertices.push_back(pointOf(*node));
                break;
            case 11:
                lineEnd = pointOf(*node);
                break;
            case 42:
                // One bulge other than zero marks the whole polyline; a straight segment after it
                // must not clear the mark.
                arcs = arcs || node->resval.rreal != 0.0;
                break;
            case 70:
                closed = (node->resval.rint & kClosedFlag) != 0;
                break;
            default:
                break;
        }
    }
    if (type == "LINE" && vertices.size() == 1 && lineEnd) {
        pieces.push_back({vertices.front(), *lineEnd});
        return GroundPieces::taken;
    }
    if (type != "LWPOLYLINE") {
        return GroundPieces::notGround;
    }
    if (arcs) {
        return GroundPieces::hasArcs;
    }
    for (std::size_t k = 1; k < vertices.size(); ++k) {
        pieces.push_back({vertices[k - 1], vertices[k]});
    }
    // Closed vertices A, B, C give AB, BC and CA. With two vertices the closing piece would only
    // repeat AB backwards, so it is left out.
    if (closed && vertices.size() > 2) {
        pieces.push_back({vertices.back(), vertices.front()});
    }
    return GroundPieces::taken;
}

std::optional<std::vector<GroundSegment>> selectGround() {
    std::vector<GroundSegment> pieces;
    std::vector<AcDbObjectId> selected;
    while (true) {
        const char* const prompt = selected.empty() ? "\nSelect the ground line (polyline or line):"
                                                    : "\nSelect more ground line <done>:";
        ads_name name = {0, 0};
        ads_point picked = {0.0, 0.0, 0.0};
        const int status = acedEntSel(prompt, name, picked);
        if (status == RTCAN) {
            return std::nullopt;
        }
        if (status != RTNORM) {  // Enter
            if (selected.empty()) {
                return std::nullopt;
            }
            return pieces;
        }
        AcDbObjectId id;
        acdbGetObjectId(id, name);
        // Taking an entity twice would put its segments in the list twice.
        if (std::find(selected.begin(), selected.end(), id) != selected.end()) {
            acutPrintf("%s", "\nThat piece of ground line is selected already.");
            continue;
        }
        // Asked before the geometry is read, because addGroundPieces sees only the entity's shape
        // and cannot tell a cable from ground.
        if (hasRecordEntry(id, kSpanDataEntryName)) {
            acutPrintf("%s", "\nThat is a cable of a designed line, not the ground.");
            continue;
        }
        const ResbufChain data(acdbEntGet(name));
        switch (addGroundPieces(data.get(), pieces)) {
            case GroundPieces::taken:
                // Refused entities are not remembered, so picking one again repeats its reason and
                // not the "selected already" line.
                selected.push_back(id);
                break;
            case GroundPieces::notGround:
                acutPrintf("%s", "\nThat is neither a polyline nor a line.");
                break;
            case GroundPieces::hasArcs:
                acutPrintf("%s", "\nThat polyline has arcs; draw the ground with straight pieces.");
                break;
        }
    }
}

}  // namespace fennimar
