/*
 * Turns a designed line's conductor into the flat fields of its record and rebuilds it from them.
 * The stretch data, a variant in memory, becomes a word naming the kind and the numbers belonging
 * to that kind; reading back picks the variant by that word. A second word does the same for the
 * creep of linear moduli. The two directions mirror each other, so a field or word changed in one
 * must change in the other.
 */
#include "commands/weather_conductor_storage.h"

#include <variant>

namespace fennimar {

namespace {

// Every stretch a conductor may have, to its stored fields.
struct StretchToStored {
    // A reference, so that the visitor writes straight into the caller's record although its call
    // operators are const.
    StoredConductor& stored;
    // Only the word is set; the number fields keep whatever the record was created with.
    void operator()(std::monostate /*none*/) const { stored.stretch = "none"; }
    void operator()(const weather::StressStrainCurves& curves) const {
        // The name of the curves is not stored; storedStretch gives them the conductor's code word
        // instead.
        stored.stretch = "curves";
        stored.outerInitial = curves.outer.initial.a;
        stored.outerCreep = curves.outer.creep.a;
        stored.outerFinalModulus = curves.outer.finalModulus;
        stored.coreInitial = curves.core.initial.a;
        stored.coreCreep = curves.core.creep.a;
        stored.coreFinalModulus = curves.core.finalModulus;
        stored.curvesTemperature = curves.temperatureF;
    }
    void operator()(const weather::LinearModuli& moduli) const {
        stored.stretch = "moduli";
        stored.outerInitialModulus = moduli.outer.initial;
        stored.outerFinalModulus = moduli.outer.final;
        stored.coreInitialModulus = moduli.core.initial;
        stored.coreFinalModulus = moduli.core.final;
        // Set first, so that moduli holding neither kind of creep below are stored as "none", with
        // creepAmount left alone.
        stored.creep = "none";
        if (const auto* strain = std::get_if<weather::CreepStrain>(&moduli.creep)) {
            stored.creep = "strain";
            // The one amount field serves both kinds of creep: a percentage here, degrees
            // Fahrenheit below. The creep word must be read with it to know which.
            stored.creepAmount = strain->percent;
        } else if (const auto* temperature =
                       std::get_if<weather::CreepEquivalentTemperature>(&moduli.creep)) {
            stored.creep = "temperature";
            stored.creepAmount = temperature->degreesF;
        }
    }
};

// The reverse of StretchToStored: it compares the same words and reads only the fields that belong
// to the word found.
weather::StressStrain storedStretch(const StoredConductor& stored) {
    if (stored.stretch == "curves") {
        weather::StressStrainCurves curves;
        curves.name = stored.codeWord;
        // The braces fill by position: initial curve, creep curve, final modulus.
        curves.outer = {{stored.outerInitial}, {stored.outerCreep}, stored.outerFinalModulus};
        curves.core = {{stored.coreInitial}, {stored.coreCreep}, stored.coreFinalModulus};
        curves.temperatureF = stored.curvesTemperature;
        return curves;
    }
    if (stored.stretch == "moduli") {
        weather::LinearModuli moduli;
        moduli.outer = {stored.outerInitialModulus, stored.outerFinalModulus};
        moduli.core = {stored.coreInitialModulus, stored.coreFinalModulus};
        // Any other word, "none" included, leaves the creep as a new LinearModuli has it.
        if (stored.creep == "strain") {
            moduli.creep = weather::CreepStrain{stored.creepAmount};
        } else if (stored.creep == "temperature") {
            moduli.creep = weather::CreepEquivalentTemperature{stored.creepAmount};
        }
        return moduli;
    }
    // "none" ends here, and so does a word not known above: the conductor comes back without
    // stretch data and without a message.
    return std::monostate{};
}

}  // namespace

// Of the creep case only temperature, ice, wind and constant are kept; its name and its creep mark
// are not, and storedDesign sets them anew.
StoredConductor storedConductor(const StoredDesign& design) {
    const weather::Conductor& conductor = design.conductor;
    StoredConductor stored;
    stored.codeWord = conductor.codeWord;
    stored.family = conductor.family;
    stored.diameter = conductor.diameter;
    stored.totalArea = conductor.totalArea;
    stored.coreArea = conductor.coreArea;
    stored.weightPerFoot = conductor.weightPerFoot;
    stored.ratedStrength = conductor.ratedStrength;
    stored.outerThermalCoefficient = conductor.outerThermalCoefficient;
    stored.coreThermalCoefficient = conductor.coreThermalCoefficient;
    // Every alternative of the variant needs a call operator in the visitor, or this does not
    // compile.
    std::visit(StretchToStored{stored}, conductor.stressStrain);
    stored.everydayTension = design.everydayTension;
    stored.creepCaseTemperature = design.creepCase.temperatureF;
    stored.creepCaseIce = design.creepCase.ice;
    stored.creepCaseWind = design.creepCase.wind;
    stored.creepCaseConstant = design.creepCase.k;
    stored.coldest = design.coldest;
    stored.hottest = design.hottest;
    return stored;
}

StoredDesign storedDesign(const StoredConductor& stored) {
    StoredDesign design;
    weather::Conductor& conductor = design.conductor;
    conductor.codeWord = stored.codeWord;
    conductor.family = stored.family;
    conductor.diameter = stored.diameter;
    conductor.totalArea = stored.totalArea;
    conductor.coreArea = stored.coreArea;
    conductor.weightPerFoot = stored.weightPerFoot;
    conductor.ratedStrength = stored.ratedStrength;
    conductor.outerThermalCoefficient = stored.outerThermalCoefficient;
    conductor.coreThermalCoefficient = stored.coreThermalCoefficient;
    conductor.stressStrain = storedStretch(stored);
    // The name is fixed, so a creep case stored under another name comes back as "everyday".
    design.creepCase.name = "everyday";
    design.creepCase.temperatureF = stored.creepCaseTemperature;
    design.creepCase.ice = stored.creepCaseIce;
    design.creepCase.wind = stored.creepCaseWind;
    design.creepCase.k = stored.creepCaseConstant;
    design.creepCase.isCreepCase = true;
    design.everydayTension = stored.everydayTension;
    design.coldest = stored.coldest;
    design.hottest = stored.hottest;
    return design;
}

}  // namespace fennimar
