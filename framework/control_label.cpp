/*
 * Finds a control's label by geometry alone: labelOfControl walks the template's controls, drops
 * those that are not labels with text on the same row, and keeps the one with the smallest
 * horizontal gap.
 */
#include "framework/control_label.h"

#include <cstdlib>

namespace fennimar {
namespace {

// Both comparisons are strict, so rows that merely touch do not match: a control at y 10 with
// height 12 ends at 22 and does not share a row with one that starts at 22.
bool sameRow(const ControlTemplate& a, const ControlTemplate& b) {
    return a.y < b.y + b.height && b.y < a.y + a.height;
}

// The space between the two along x; 0 when they overlap.
int horizontalGap(const ControlTemplate& a, const ControlTemplate& b) {
    // With a at x 10 and width 40, and b at x 56, the gap is 56 - 50 = 6.
    if (b.x >= a.x + a.width) {
        return b.x - (a.x + a.width);
    }
    if (a.x >= b.x + b.width) {
        return a.x - (b.x + b.width);
    }
    return 0;
}

}  // namespace

std::optional<std::size_t> labelOfControl(const DialogTemplate& dialog, std::size_t controlIndex) {
    if (controlIndex >= dialog.controls.size()) {
        return std::nullopt;
    }
    const ControlTemplate& control = dialog.controls[controlIndex];
    std::optional<std::size_t> nearest;
    int nearestGap = 0;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& candidate = dialog.controls[i];
        if (i == controlIndex || !candidate.isLabel() || candidate.text.empty() ||
            !sameRow(control, candidate)) {
            continue;
        }
        const int gap = horizontalGap(control, candidate);
        // On equal gaps the earlier control in the template wins, since a later one must be
        // strictly nearer.
        if (!nearest || gap < nearestGap) {
            nearest = i;
            nearestGap = gap;
        }
    }
    return nearest;
}

}  // namespace fennimar
