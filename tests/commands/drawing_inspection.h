#pragma once
// Reading back what the module left in the working drawing: its entities in creation order, the
// entries of their extension dictionaries, and the transcript without the engine's progress
// lines (whose number depends on the searches, not on the commands).

#include <sstream>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"
#include "editor/progress_line.h"
#include "engine/catenary_span.h"
#include "runtime/host_context.h"

namespace fennimar {

struct DrawnEntity {
    AcDbObjectId id;
    std::string handle;
    bool isCable = false;  // a polyline; otherwise a text
    int colour = 0;
    std::string text;                   // of a text
    std::vector<AcGePoint2d> vertices;  // of a cable
    std::vector<std::string> entries;   // of its extension dictionary, in order
};

inline std::vector<DrawnEntity> drawnEntities(HostContext& host, bool paperSpace = false) {
    DrawingDatabase& drawing = host.drawing();
    std::vector<DrawnEntity> entities;
    drawing.forEachEntity(
        paperSpace ? drawing.paperSpaceId() : drawing.modelSpaceId(),
        [&](const AcDbEntity& entity) {
            DrawnEntity drawn;
            drawn.id = entity.objectId();
            drawn.handle = drawing.handleOf(drawn.id).text();
            drawn.colour = entity.colorIndex();
            if (const auto* polyline = dynamic_cast<const AcDbPolyline*>(&entity)) {
                drawn.isCable = true;
                for (const auto& vertex : polyline->vertices()) {
                    drawn.vertices.push_back(vertex.point);
                }
            }
            if (const auto* text = dynamic_cast<const AcDbText*>(&entity)) {
                drawn.text = text->textStringConst();
            }
            if (const auto* dictionary =
                    drawing.peekAs<AcDbDictionary>(entity.extensionDictionary())) {
                for (const auto& entry : dictionary->entries()) {
                    drawn.entries.push_back(entry.name);
                }
            }
            entities.push_back(std::move(drawn));
        });
    return entities;
}

inline std::vector<DrawnEntity> drawnCables(HostContext& host) {
    std::vector<DrawnEntity> cables;
    for (DrawnEntity& entity : drawnEntities(host)) {
        if (entity.isCable) {
            cables.push_back(std::move(entity));
        }
    }
    return cables;
}

// A span bound to a cable, for the record readers.
inline CatenarySpan spanOf(AcDbObjectId cable) {
    CatenarySpan span;
    span.cableObjectId = cable;
    return span;
}

inline std::vector<std::string> expectedRowEntries(int rows) {
    std::vector<std::string> entries;
    for (int k = 1; k <= rows; ++k) {
        entries.push_back("QuorvaneSpanRecord" + std::to_string(k));
    }
    return entries;
}

// The transcript with the engine's progress lines taken out.
inline std::string withoutProgressLines(const std::string& transcript) {
    std::string result;
    std::istringstream lines(transcript);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        if (!first && isProgressLine(line)) {
            continue;
        }
        result += (first ? "" : "\n") + line;
        first = false;
    }
    return result;
}

}  // namespace fennimar
