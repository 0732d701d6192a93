/*
 * Turns a colour index into RGB: fixed tables serve both ends of the range, and the span between
 * them is computed as hue, saturation and brightness and converted by fromHsv. hexColour formats
 * such a colour as text.
 */
#include "svg/aci_colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace fennimar {
namespace {

// The clamp keeps the rounded value within 0 to 255, so the cast cannot wrap; 0.5 gives 127.5 and
// rounds to 128.
std::uint8_t channel(double fraction) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

// The colour wheel is cut into six sectors of 60°. Across a sector one channel stays at value, one
// at p, and the third rises as t in even sectors or falls as q in odd ones. The hue must not be
// negative; aciColour passes 0 to 345.
Rgb fromHsv(double hueDegrees, double saturation, double value) {
    const double sector = std::fmod(hueDegrees, 360.0) / 60.0;
    const int whole = static_cast<int>(std::floor(sector));
    const double part = sector - whole;
    const double p = value * (1.0 - saturation);
    const double q = value * (1.0 - saturation * part);
    const double t = value * (1.0 - saturation * (1.0 - part));
    switch (whole) {
        case 0:
            return {channel(value), channel(t), channel(p)};
        case 1:
            return {channel(q), channel(value), channel(p)};
        case 2:
            return {channel(p), channel(value), channel(t)};
        case 3:
            return {channel(p), channel(q), channel(value)};
        case 4:
            return {channel(t), channel(p), channel(value)};
        default:
            return {channel(value), channel(p), channel(q)};
    }
}

}  // namespace

Rgb aciColour(int index) {
    // Entry 0 is a filler that lets the index address the table directly; the range test below
    // starts at 1.
    static constexpr std::array<Rgb, 10> kFirst{{{0, 0, 0},
                                                 {255, 0, 0},
                                                 {255, 255, 0},
                                                 {0, 255, 0},
                                                 {0, 255, 255},
                                                 {0, 0, 255},
                                                 {255, 0, 255},
                                                 {0, 0, 0},
                                                 {128, 128, 128},
                                                 {192, 192, 192}}};
    static constexpr std::array<Rgb, 6> kGreys{{{51, 51, 51},
                                                {80, 80, 80},
                                                {105, 105, 105},
                                                {130, 130, 130},
                                                {190, 190, 190},
                                                {255, 255, 255}}};
    static constexpr std::array<double, 5> kBrightness{1.0, 0.65, 0.5, 0.3, 0.15};

    if (index >= 1 && index <= 9) {
        return kFirst[static_cast<std::size_t>(index)];
    }
    if (index >= 10 && index <= 249) {
        // Index 43 has hueStep 3 and shade 3: hue 45°, half saturation and brightness 0.65. In
        // fromHsv part is 0.75, t 0.56875 and p 0.325, which gives (166, 145, 83).
        const int hueStep = index / 10 - 1;
        const double hue = hueStep * 15.0;
        const int shade = index % 10;
        const double saturation = shade % 2 == 0 ? 1.0 : 0.5;
        return fromHsv(hue, saturation, kBrightness[static_cast<std::size_t>(shade / 2)]);
    }
    if (index >= 250 && index <= 255) {
        return kGreys[static_cast<std::size_t>(index - 250)];
    }
    return kBlack;
}

std::string hexColour(Rgb colour) {
    // Room for seven characters and the terminating zero; %02x keeps leading zeros, so (0, 10,
    // 255) gives "#000aff".
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return {text.data()};
}

}  // namespace fennimar
