#pragma once
// The sag-tension table as text: a line per weather case as the handbooks' tables print them
// (the case, its weather and load, then the horizontal tension and sag in each state), the limit
// that governs, and the comma-separated values of every case in every state.

#include <string>
#include <string_view>
#include <vector>

#include "weather/conductor.h"
#include "weather/sag_tension_table.h"
#include "weather/tension_design.h"

namespace fennimar::weather {

inline constexpr std::string_view kSagTensionCsvHeader =
    "case,temperature_F,ice_in,wind_psf,k_lb_per_ft,load_lb_per_ft,state,horizontal_lb,support_lb,"
    "sag_ft,percent_rated";

// Two heading lines, then a line per case; a case with a limit ends in it and the share of it
// reached ("33.3% initial: 31.0%"), the governing one marked "<- governs".
[[nodiscard]] std::vector<std::string> sagTensionTableLines(const TensionDesign& design);

// "The limit of "60 F final" governs: 25% of the rated strength (7875 lb), final, on the
// support tension." and, on a line of its own, "Everyday tension 6842 lb (initial, horizontal,
// at "60 F final").", the tension the conductor is strung at.
[[nodiscard]] std::string governingLimitText(const TensionDesign& design,
                                             const Conductor& conductor);

// kSagTensionCsvHeader and a row per case and state (initial, final-creep, final-load), ended
// by a newline each.
[[nodiscard]] std::string sagTensionCsv(const SagTensionTable& table);

}  // namespace fennimar::weather
