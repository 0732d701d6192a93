#pragma once
// Where a dialog's controls stand on a terminal. A dialog unit is a quarter of a character
// across and an eighth of a line down; a control takes the character cells that lie wholly
// inside its rectangle (at least one, around its centre), and the row that holds its centre.

#include <vector>

#include "framework/dialog_template.h"

namespace fennimar {

struct CellBox {
    int column = 0;  // from the left of the dialog's client area
    int row = 0;     // from its top
    int width = 1;

    bool operator==(const CellBox&) const = default;
};

struct FormLayout {
    int width = 0;                  // columns of the client area
    int height = 0;                 // rows of the client area
    std::vector<CellBox> controls;  // in template order
};

[[nodiscard]] CellBox cellBoxOf(const ControlTemplate& control);
[[nodiscard]] FormLayout layOutForm(const DialogTemplate& dialog);

}  // namespace fennimar
