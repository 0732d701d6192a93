// The widths of our text extents against the installed font file LibreCAD draws texts with:
// the file read here on its own, its arcs followed by many short chords.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/text_extents.h"
#include "drawing/utf8.h"

namespace fennimar {
namespace {

const char* const kFontFile = "/usr/share/librecad/fonts/standard.lff";

struct FontFile {
    double letterSpacing = 0.0;
    double wordSpacing = 0.0;
    std::map<char32_t, std::vector<std::string>> glyphs;  // the lines of each glyph
};

std::optional<FontFile> readFontFile() {
    std::ifstream in(kFontFile);
    if (!in) {
        return std::nullopt;
    }
    FontFile font;
    std::string line;
    std::vector<std::string>* glyph = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("# LetterSpacing:", 0) == 0) {
            font.letterSpacing = std::stod(line.substr(16));
        } else if (line.rfind("# WordSpacing:", 0) == 0) {
            font.wordSpacing = std::stod(line.substr(14));
        } else if (!line.empty() && line[0] == '[') {
            glyph = &font.glyphs[static_cast<char32_t>(std::stoul(line.substr(1), nullptr, 16))];
        } else if (glyph != nullptr && !line.empty() && line[0] != '#') {
            glyph->push_back(line);
        }
    }
    return font;
}

// The greatest x of a glyph: its vertices, and its arcs sampled finely.
double sampledRightEdge(const FontFile& font, char32_t code) {
    double edge = -1e9;
    for (const std::string& line : font.glyphs.at(code)) {
        if (line[0] == 'C') {
            edge = std::max(edge, sampledRightEdge(font, std::stoul(line.substr(1), nullptr, 16)));
            continue;
        }
        std::istringstream vertices(line);
        std::string vertex;
        bool first = true;
        double px = 0.0;
        double py = 0.0;
        while (std::getline(vertices, vertex, ';')) {
            double x = 0.0;
            double y = 0.0;
            char comma = 0;
            std::istringstream fields(vertex);
            fields >> x >> comma >> y;
            double bulge = 0.0;
            if (const std::size_t arc = vertex.find('A'); arc != std::string::npos) {
                bulge = std::stod(vertex.substr(arc + 1));
            }
            edge = std::max(edge, x);
            if (!first && bulge != 0.0) {
                // The arc from the previous vertex: the point at each fraction of its sweep.
                const double sweep = 4.0 * std::atan(bulge);
                const double chord = std::hypot(x - px, y - py);
                const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
                const double apothem = radius * std::cos(sweep / 2.0) * (sweep > 0 ? 1.0 : -1.0);
                const double cx = (px + x) / 2.0 - (y - py) / chord * apothem;
                const double cy = (py + y) / 2.0 + (x - px) / chord * apothem;
                const double start = std::atan2(py - cy, px - cx);
                for (int k = 0; k <= 4000; ++k) {
                    edge = std::max(edge, cx + radius * std::cos(start + sweep * k / 4000.0));
                }
            }
            px = x;
            py = y;
            first = false;
        }
    }
    return edge;
}

TEST(TextExtentsFont, WidthsAgreeWithTheInstalledFontFile) {
    const std::optional<FontFile> font = readFontFile();
    if (!font) {
        GTEST_SKIP() << kFontFile << " (Debian's librecad-data) is not installed";
    }
    // Digits, letters and the signs a line designer's drawing holds.
    std::string characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    characters += "+-.,:;()[]<>^%/*=#&'\"!?_~$@\xC2\xB0\xC2\xB1";
    std::size_t i = 0;
    while (i < characters.size()) {
        const std::size_t from = i;
        const char32_t code = decodeUtf8(characters, i);
        const std::string character = characters.substr(from, i - from);
        SCOPED_TRACE(character);
        ASSERT_TRUE(font->glyphs.contains(code));
        const double edge = sampledRightEdge(*font, code);
        // At height 9 a font unit is a drawing unit.
        EXPECT_NEAR(textWidth(character, 9.0), edge, 1e-4);
        EXPECT_NEAR(textWidth(character + character, 9.0), 2.0 * edge + font->letterSpacing, 2e-4);
    }
    EXPECT_NEAR(textWidth("0 0", 9.0),
                2.0 * sampledRightEdge(*font, U'0') + font->letterSpacing + font->wordSpacing,
                2e-4);
}

}  // namespace
}  // namespace fennimar
