#pragma once
// The host's colour indexes as colours of a picture on a white background.
//
// 1 to 6 are the pure colours red, yellow, green, cyan, blue and magenta; 7 is "white or black",
// the colour that stands out from the background, so black here; 8 and 9 are dark and light grey.
// 10 to 249 come in 24 hues of ten shades: hue (index / 10 - 1) × 15°, the shade index % 10 giving
// the brightness (1.0, 0.65, 0.5, 0.3, 0.15 for 0-1, 2-3, 4-5, 6-7, 8-9) and odd shades half the
// saturation. 250 to 255 are six greys from dark to white. This approximates the usual palette;
// only 1 to 9 are exact.

#include <cstdint>
#include <string>

namespace fennimar {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};

// The colour of an index 1 to 255; any other index (0 "by block", 256 "by layer", out of range)
// gives black, the foreground colour.
[[nodiscard]] Rgb aciColour(int index);

// "#rrggbb".
[[nodiscard]] std::string hexColour(Rgb colour);

}  // namespace fennimar
