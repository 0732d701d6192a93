#pragma once
// One row of a span's sag table, as one result record stores it.

#include <cstdint>

namespace fennimar {

struct ResultRow {
    std::int32_t rowNumber = 0;         // from 1
    std::int32_t cableTemperature = 0;  // deg F
    double totalCableLength = 0.0;      // ft
    double cableTension = 0.0;          // lb
    double spanSag = 0.0;               // ft
    double spanApparentSag = 0.0;       // ft
};

// What the line's other spans take from a row of the control span.
struct ControlRow {
    std::int32_t cableTemperature = 0;  // deg F
    double cableTension = 0.0;          // lb
};

}  // namespace fennimar
