#include "weather/sag_tension_table.h"

namespace fennimar::weather {

const TableRow& SagTensionTable::row(std::size_t caseIndex, ConductorState state) const {
    const std::size_t first = caseIndex * 3;
    switch (state) {
        case ConductorState::initial:
            return rows.at(first);
        case ConductorState::finalCreep:
            return rows.at(first + 1);
        case ConductorState::finalLoad:
            return rows.at(first + 2);
        case ConductorState::final:
            break;
    }
    const TableRow& creep = rows.at(first + 1);
    const TableRow& load = rows.at(first + 2);
    return load.horizontalTension < creep.horizontalTension ? load : creep;
}

Result<SagTensionTable> sagTensionTable(const Conductor& /*conductor*/, const SpanRun& /*run*/,
                                        std::span<const WeatherCase> /*cases*/,
                                        double /*everydayTension*/) {
    return Failure{"the weather design is not built yet"};
}

}  // namespace fennimar::weather
