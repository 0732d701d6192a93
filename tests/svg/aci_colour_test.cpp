#include "svg/aci_colour.h"

#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace fennimar {
namespace {

TEST(AciColour, IndexesGiveTheirColoursOnAWhiteBackground) {
    const std::tuple<int, std::string> cases[] = {
        {1, "#ff0000"},   {2, "#ffff00"},   {3, "#00ff00"},   {4, "#00ffff"},
        {5, "#0000ff"},   {6, "#ff00ff"},   {7, "#000000"},   // white or black: black on white
        {8, "#808080"},   {9, "#c0c0c0"},   {10, "#ff0000"},  // hue 0, full shade
        {11, "#ff8080"},                                      // the same hue, half saturation
        {50, "#ffff00"},                                      // hue 60: yellow
        {90, "#00ff00"},  {130, "#00ffff"}, {170, "#0000ff"}, {210, "#ff00ff"},
        {250, "#333333"}, {255, "#ffffff"}, {0, "#000000"},  // by block
        {256, "#000000"},                                    // by layer, no layer known
        {-3, "#000000"},  {300, "#000000"},
    };
    for (const auto& [index, expected] : cases) {
        EXPECT_EQ(hexColour(aciColour(index)), expected) << "index " << index;
    }
}

TEST(AciColour, TheHueShadesAreAllDifferent) {
    std::set<std::string> colours;
    for (int index = 10; index <= 249; ++index) {
        colours.insert(hexColour(aciColour(index)));
    }
    EXPECT_EQ(colours.size(), 240U);
}

TEST(AciColour, ShadesDarkenWithinAHue) {
    // Index 40 is the full shade of hue 45; 42, 44, 46 and 48 are darker and darker.
    int previous = 256;
    for (int index = 40; index <= 48; index += 2) {
        const Rgb colour = aciColour(index);
        EXPECT_LT(colour.red, previous) << "index " << index;
        previous = colour.red;
    }
}

}  // namespace
}  // namespace fennimar
