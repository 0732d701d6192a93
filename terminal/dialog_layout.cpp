/*
 * Turns a dialog's rectangles from dialog units into character cells: layOutForm sizes the client
 * area and runs cellBoxOf on each control, whose index stays the same in the result.
 */
#include "terminal/dialog_layout.h"

#include <algorithm>

namespace fennimar {
namespace {

constexpr int kUnitsPerColumn = 4;
constexpr int kUnitsPerRow = 8;

// Division rounding towards minus infinity (dialog units may be negative).
int floorDiv(int value, int divisor) {
    const int quotient = value / divisor;
    // C++ division cuts towards zero, so -5 / 4 gives -1 and is corrected to -2.
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

int ceilDiv(int value, int divisor) {
    return -floorDiv(-value, divisor);
}

}  // namespace

CellBox cellBoxOf(const ControlTemplate& control) {
    CellBox box;
    const int width = std::max(control.width, 0);
    const int height = std::max(control.height, 0);
    const int first = ceilDiv(control.x, kUnitsPerColumn);
    const int last = floorDiv(control.x + width, kUnitsPerColumn) - 1;
    if (last >= first) {
        box.column = first;
        box.width = last - first + 1;
    } else {
        // Too narrow for a whole cell: x 5 and width 5 give first 2 and last 1, so the centre 7.5
        // picks column 1.
        box.column = floorDiv(control.x * 2 + width, 2 * kUnitsPerColumn);
        box.width = 1;
    }
    box.row = floorDiv(control.y * 2 + height, 2 * kUnitsPerRow);
    return box;
}

FormLayout layOutForm(const DialogTemplate& dialog) {
    FormLayout layout;
    layout.width = std::max(floorDiv(dialog.width, kUnitsPerColumn), 1);
    // Rounded up, so a part row at the bottom still gets its line.
    layout.height = std::max(ceilDiv(dialog.height, kUnitsPerRow), 1);
    for (const ControlTemplate& control : dialog.controls) {
        layout.controls.push_back(cellBoxOf(control));
    }
    return layout;
}

}  // namespace fennimar
