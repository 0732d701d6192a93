#pragma once
// The rows of a catalogue file (header kCatalogueHeader), checked one by one.

#include <string>
#include <vector>

#include "result/result.h"
#include "weather/conductor_catalogue.h"
#include "weather/csv_rows.h"

namespace fennimar::weather {

// Refused with the line and column: a missing field or one too many, a code word or family
// missing, a number that is not one, a figure that cannot be (a diameter, area, weight, strength
// or modulus not above 0, a core area not below the total area, a thermal coefficient beyond
// 0.0001 /F, a creep below 0), a curve set and moduli both given, creep given both ways, the same
// code word and family twice.
[[nodiscard]] Result<std::vector<CatalogueEntry>> readCatalogueRows(const CsvTable& table);

// What tells a conductor from every other, in any case: its code word and family.
[[nodiscard]] std::string conductorKey(const CatalogueEntry& entry);

}  // namespace fennimar::weather
