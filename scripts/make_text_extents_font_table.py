#!/usr/bin/env python3
"""Makes drawing/text_extents_font_table.cpp, the glyph widths of our text extents, from
LibreCAD's standard font: the font file that LibreCAD draws a drawing's texts with.

Usage: scripts/make_text_extents_font_table.py [FONT.lff] [OUT.cpp]
  FONT.lff  default /usr/share/librecad/fonts/standard.lff (Debian's librecad-data package)
  OUT.cpp   default drawing/text_extents_font_table.cpp beside this script's folder

A LibreCAD font file is plain text. Its header lines ("# LetterSpacing: 3") give the spacing;
each glyph is "[HEX] c" followed by one line per stroke, "x,y;x,y,Abulge;..." in font units
(capital letters are 9 high), or "CHEX" to draw another glyph at the same place. LibreCAD
places a glyph at the pen, then moves the pen by the glyph's right edge and the letter spacing.
The table keeps each glyph's right edge; the arcs of a stroke count by their true extent.
"""

import math
import os
import re
import subprocess
import sys

DEFAULT_FONT = "/usr/share/librecad/fonts/standard.lff"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "drawing", "text_extents_font_table.cpp")


def read_font(path):
    header = {}
    glyphs = {}
    current = None
    with open(path, encoding="utf-8") as font:
        for line in font:
            line = line.strip()
            field = re.match(r"#\s*(\w+):\s*(.*)", line)
            if field:
                header[field.group(1)] = field.group(2).strip()
                continue
            glyph = re.match(r"\[#?([0-9A-Fa-f]+)\]", line)
            if glyph:
                current = int(glyph.group(1), 16)
                glyphs[current] = []
            elif current is not None and line and not line.startswith("#"):
                glyphs[current].append(line)
    return header, glyphs


def arc_x_range(start, end, bulge):
    """The least and greatest x of the arc from start to end with that bulge."""
    xs = [start[0], end[0]]
    chord = math.dist(start, end)
    if bulge == 0.0 or chord == 0.0:
        return min(xs), max(xs)
    sweep = 4.0 * math.atan(bulge)
    radius = chord / (2.0 * math.sin(abs(sweep) / 2.0))
    apothem = radius * math.cos(sweep / 2.0) * (1.0 if sweep > 0.0 else -1.0)
    left = (-(end[1] - start[1]) / chord, (end[0] - start[0]) / chord)
    centre = ((start[0] + end[0]) / 2.0 + left[0] * apothem,
              (start[1] + end[1]) / 2.0 + left[1] * apothem)
    first = math.atan2(start[1] - centre[1], start[0] - centre[0])
    for angle, x in ((0.0, centre[0] + radius), (math.pi, centre[0] - radius)):
        turned = (angle - first) % (2.0 * math.pi) if sweep > 0.0 else (first - angle) % (
            2.0 * math.pi)
        if turned <= abs(sweep):
            xs.append(x)
    return min(xs), max(xs)


def right_edge(glyphs, code, seen=()):
    """The greatest x of a glyph's strokes, or None for a glyph without strokes."""
    edge = None
    for line in glyphs.get(code, []):
        if line[0] in "Cc":
            other = int(line[1:], 16)
            if other not in seen and other != code:
                inner = right_edge(glyphs, other, seen + (code,))
                if inner is not None:
                    edge = inner if edge is None else max(edge, inner)
            continue
        previous = None
        for vertex in line.split(";"):
            fields = vertex.split(",")
            point = (float(fields[0]), float(fields[1]))
            bulge = 0.0
            for extra in fields[2:]:
                if extra[:1] in "Aa":
                    bulge = float(extra[1:])
            low, high = (point[0], point[0]) if previous is None else arc_x_range(
                previous, point, bulge)
            edge = high if edge is None else max(edge, high)
            previous = point
    return edge


def package_version():
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", "librecad-data"],
                              capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def number(value):
    text = "%.6f" % value
    text = text.rstrip("0")
    return text + "0" if text.endswith(".") else text


def main():
    font = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT
    out = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUT
    header, glyphs = read_font(font)
    rows = []
    for code in sorted(glyphs):
        edge = right_edge(glyphs, code)
        if code == 0x20 or edge is None:
            continue  # the space moves the pen by the word spacing; no strokes, no glyph
        shown = chr(code) if chr(code).isprintable() and chr(code) != "\\" else "U+%04X" % code
        rows.append(("    {0x%04X, %s}," % (code, number(edge)), shown))
    # Trailing comments aligned as clang-format aligns them.
    column = max(len(row) for row, _ in rows) + 2
    rows = ["%s// %s" % (row.ljust(column), shown) for row, shown in rows]
    text = """// The right edges of the glyphs of LibreCAD's standard font, in font units (capital letters are
// 9 high), with its letter and word spacing: the widths of our text extents.
//
// Made by scripts/make_text_extents_font_table.py from {file} of Debian's librecad-data
// package {version}: "{name}", by {author}, {licence}.
// Make it again with that script rather than editing it.

#include "drawing/text_extents_font.h"

#include <array>

namespace fennimar {{
namespace {{

constexpr std::array kGlyphs = std::to_array<FontGlyph>({{
{rows}
}});

}}  // namespace

StrokeFont standardFont() {{
    return {{{letter}, {word}, kGlyphs}};
}}

}}  // namespace fennimar
""".format(file=os.path.basename(font), version=package_version(), name=header.get("Name", "?"),
           author=re.sub(r"\s*<.*>", "", header.get("Author", "?")),
           licence=header.get("License", "?"), rows="\n".join(rows),
           letter=number(float(header["LetterSpacing"])), word=number(float(header["WordSpacing"])))
    with open(out, "w", encoding="utf-8") as target:
        target.write(text)
    print("%d glyphs written to %s" % (len(rows), out))


if __name__ == "__main__":
    main()
