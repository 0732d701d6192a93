/*
 * Turns conductor states and tension kinds into fixed names and back, and a limit into pounds.
 * Each name array serves both directions, so a name written from it can be read back. A failed
 * lookup gives an empty view or nullopt and does not throw, so the caller has to check.
 */
#include "weather/weather_case.h"

#include <array>
#include <utility>

namespace fennimar::weather {

namespace {

// A new enumerator needs an entry here and a larger count, or nameOf returns an empty name for it.
constexpr std::array<std::pair<ConductorState, std::string_view>, 4> kStateNames{{
    {ConductorState::initial, "initial"},
    {ConductorState::finalCreep, "final-creep"},
    {ConductorState::finalLoad, "final-load"},
    {ConductorState::final, "final"},
}};

constexpr std::array<std::pair<TensionKind, std::string_view>, 3> kTensionKindNames{{
    {TensionKind::support, "support"},
    {TensionKind::horizontal, "horizontal"},
    {TensionKind::average, "average"},
}};

template <class Value, std::size_t N>
std::string_view nameOf(const std::array<std::pair<Value, std::string_view>, N>& names,
                        Value value) {
    for (const auto& [each, name] : names) {
        if (each == value) {
            // The view points at a string literal, so it stays valid after the call.
            return name;
        }
    }
    return {};
}

template <class Value, std::size_t N>
std::optional<Value> valueNamed(const std::array<std::pair<Value, std::string_view>, N>& names,
                                std::string_view name) {
    for (const auto& [each, eachName] : names) {
        // The match is exact, letter case included: "Initial" is not found.
        if (eachName == name) {
            return each;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view conductorStateName(ConductorState state) {
    return nameOf(kStateNames, state);
}

std::optional<ConductorState> conductorStateNamed(std::string_view name) {
    return valueNamed(kStateNames, name);
}

std::string_view tensionKindName(TensionKind kind) {
    return nameOf(kTensionKindNames, kind);
}

std::optional<TensionKind> tensionKindNamed(std::string_view name) {
    return valueNamed(kTensionKindNames, name);
}

double limitInPounds(const TensionLimit& limit, double ratedStrength) {
    // An amount of 25 percent with a rated strength of 31500 lb gives 7875 lb; an amount in pounds
    // ignores the strength.
    return limit.unit == TensionLimit::Unit::pounds ? limit.amount
                                                    : limit.amount / 100.0 * ratedStrength;
}

}  // namespace fennimar::weather
