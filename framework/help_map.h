#pragma once
// Help maps: (control id, help context id) pairs ended by (0, 0), as dialogs hand them to
// WinHelpA.

#include <optional>

#include "host/afxdefs.h"

namespace fennimar {

// The context id the map gives the control, or nothing when the map does not list it.
[[nodiscard]] constexpr std::optional<DWORD> helpContextOf(const DWORD* map, int controlId) {
    if (map == nullptr) {
        return std::nullopt;
    }
    for (; map[0] != 0 || map[1] != 0; map += 2) {
        if (map[0] == static_cast<DWORD>(controlId)) {
            return map[1];
        }
    }
    return std::nullopt;
}

}  // namespace fennimar
