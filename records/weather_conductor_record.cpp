/*
 * Stores a conductor on a cable as alternating key and value nodes and reads it back whole or not
 * at all. Both directions walk the one list in forEachValue and choose text or real from the C++
 * type of each member, so a key cannot be written under one kind and looked up as the other. The
 * writer collects the pairs in a ChainBuilder and passes the finished chain to writeRecordChain.
 * The reader looks each key up in the RecordValues of the entry and gives nothing if one lookup
 * fails.
 */
#include "records/weather_conductor_record.h"

#include <string>
#include <type_traits>
#include <utility>

#include "records/record_chain.h"
#include "records/record_entry.h"
#include "records/record_values.h"

namespace fennimar {

namespace {

// Every value of the record, by key, in the order stored: one list walked by the writer and the
// reader alike.
template <class Visit>
void forEachValue(StoredConductor& conductor, Visit&& visit) {
    visit("codeWord", conductor.codeWord);
    visit("family", conductor.family);
    visit("diameter", conductor.diameter);
    visit("totalArea", conductor.totalArea);
    visit("coreArea", conductor.coreArea);
    visit("weightPerFoot", conductor.weightPerFoot);
    visit("ratedStrength", conductor.ratedStrength);
    visit("outerThermalCoefficient", conductor.outerThermalCoefficient);
    visit("coreThermalCoefficient", conductor.coreThermalCoefficient);
    visit("stretch", conductor.stretch);
    // Spreads an array over numbered keys: "outerInitialA" with k from 0 to 4 gives
    // "outerInitialA0" to "outerInitialA4". The keys are part of the stored format, so a changed
    // prefix makes existing records read as incomplete.
    const auto coefficients = [&](const std::string& name, std::array<double, 5>& values) {
        for (std::size_t k = 0; k < values.size(); ++k) {
            visit(name + std::to_string(k), values[k]);
        }
    };
    coefficients("outerInitialA", conductor.outerInitial);
    coefficients("outerCreepA", conductor.outerCreep);
    visit("outerFinalModulus", conductor.outerFinalModulus);
    coefficients("coreInitialA", conductor.coreInitial);
    coefficients("coreCreepA", conductor.coreCreep);
    visit("coreFinalModulus", conductor.coreFinalModulus);
    visit("curvesTemperature", conductor.curvesTemperature);
    visit("outerInitialModulus", conductor.outerInitialModulus);
    visit("coreInitialModulus", conductor.coreInitialModulus);
    visit("creep", conductor.creep);
    visit("creepAmount", conductor.creepAmount);
    visit("everydayTension", conductor.everydayTension);
    visit("creepCaseTemperature", conductor.creepCaseTemperature);
    visit("creepCaseIce", conductor.creepCaseIce);
    visit("creepCaseWind", conductor.creepCaseWind);
    visit("creepCaseConstant", conductor.creepCaseConstant);
    visit("coldest", conductor.coldest);
    visit("hottest", conductor.hottest);
}

}  // namespace

Acad::ErrorStatus writeWeatherConductor(AcDbObjectId cable, const StoredConductor& conductor) {
    ChainBuilder chain;
    // forEachValue takes a mutable reference, since the reader fills the members through it; the
    // copy lets the const argument go through the same list.
    StoredConductor copy = conductor;
    forEachValue(copy, [&](const std::string& key, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
            chain.append(acutBuildList(kKeyGroupCode, key, kTextGroupCode, value, 0));
        } else {
            chain.append(acutBuildList(kKeyGroupCode, key, kRealGroupCode, value, 0));
        }
    });
    const ResbufChain built = chain.take();
    // Without a chain nothing is passed on to writeRecordChain, so an entry the cable already has
    // is not touched.
    if (!built) {
        return Acad::eOutOfMemory;
    }
    return writeRecordChain(cable, kWeatherConductorEntryName, *built);
}

std::optional<StoredConductor> readWeatherConductor(AcDbObjectId cable, ReadRefusals* refusals) {
    const RecordValues values = readRecordValues(cable, kWeatherConductorEntryName, refusals);
    StoredConductor conductor;
    bool complete = true;
    forEachValue(conductor, [&](const std::string& key, auto& member) {
        // Decided at compile time, as it must be: assigning a string to a double member would not
        // compile.
        if constexpr (std::is_same_v<std::decay_t<decltype(member)>, std::string>) {
            std::optional<std::string> value = values.text(key);
            // Once false this stays false. The walk still goes on to the last key, putting an
            // empty text or 0.0 where a value is absent, and the partly filled conductor is
            // dropped after it.
            complete = complete && value.has_value();
            member = value ? std::move(*value) : std::string();
        } else {
            const std::optional<double> value = values.real(key);
            complete = complete && value.has_value();
            member = value.value_or(0.0);
        }
    });
    if (!complete) {
        return std::nullopt;
    }
    return conductor;
}

}  // namespace fennimar
