/*
 * Takes one snapshot of the pole names written in the drawing and answers lookups by station from
 * it. ofWorkingDrawing walks a block and fills labels_ with the x and text of the matching
 * entities; at searches that list and ofSpan joins two such lookups. Texts changed after the
 * snapshot are not seen.
 */
#include "output/pole_labels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/dbobjptr.h"
#include "output/entity_space.h"

namespace fennimar {

namespace {

constexpr const char* kPolesLayer = "POLES";
// Drawing units: the label and the attachment point are laid out from the same station.
constexpr double kSameStation = 1e-6;

}  // namespace

PoleLabels PoleLabels::ofWorkingDrawing() {
    PoleLabels found;
    AcDbDatabase* const database = workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (database == nullptr || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
        return found;
    }
    AcDbBlockTableRecord* opened = nullptr;
    const Acad::ErrorStatus status = table->getAt(textSpaceName(), opened, AcDb::kForRead);
    // Closed before the status is looked at, so the table does not stay open on either path; the
    // record stays open on its own.
    table->close();
    if (status != Acad::eOk) {
        return found;
    }
    AcDbObjectPointer<AcDbBlockTableRecord> space;
    // Hands the open record to the pointer, which closes it on return.
    space.acquire(opened);
    for (const AcDbObjectId id : space->entityIds()) {
        // Entities that do not open as AcDbText are skipped, not treated as failures.
        const AcDbObjectPointer<AcDbText> text(id, AcDb::kForRead);
        if (!text || std::strcmp(text->layer(), kPolesLayer) != 0 ||
            (text->horizontalMode() != AcDb::kTextCenter &&
             text->horizontalMode() != AcDb::kTextMid)) {
            continue;
        }
        // A centred text is anchored at its alignment point; its position is the lower left
        // corner.
        found.labels_.push_back({text->alignmentPoint().x, text->textStringConst()});
    }
    return found;
}

std::optional<std::string> PoleLabels::at(double x) const {
    // When two labels share a station, the first in the block's order wins.
    const auto found = std::ranges::find_if(
        labels_, [x](const Label& label) { return std::fabs(label.x - x) <= kSameStation; });
    return found == labels_.end() ? std::nullopt : std::optional<std::string>(found->text);
}

std::string PoleLabels::ofSpan(double leftX, double rightX) const {
    const std::optional<std::string> left = at(leftX);
    const std::optional<std::string> right = at(rightX);
    return left && right ? *left + "-" + *right : std::string();
}

}  // namespace fennimar
