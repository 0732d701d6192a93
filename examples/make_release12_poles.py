"""Writes examples/release12-poles.dxf: the poles of examples/demo.scr as an older CAD program
would have drawn them, a drawing of release 12 (AC1009) without handles. The ground is a line
from pole to pole, each pole a line from the ground up to its cable attachment point, with its
number beside it. Open it with fennimar and design a line on it as on examples/demo-poles.dxf;
it is saved as release 2000.

Written with Python's standard library only, tag by tag, as release 12 files were.

Usage: make_release12_poles.py OUT
"""

import sys

# The demo's attachment points (x, y in drawing units) and the ground below each pole.
POLES = [(0.0, 2.25, 0.5), (2.3, 3.25, 1.5), (3.8, 2.75, 1.0),
         (6.1, 4.0, 2.25), (7.6, 3.5, 1.75), (9.1, 3.0, 1.25)]
GROUND_ENDS = [(-0.6, 0.45), (9.7, 1.2)]


def tags(*pairs):
    return "".join("%3d\n%s\n" % (code, value) for code, value in pairs)


def number(value):
    return "%.6f" % value


def line(layer, start, end):
    return tags((0, "LINE"), (8, layer), (10, number(start[0])), (20, number(start[1])),
                (30, number(0.0)), (11, number(end[0])), (21, number(end[1])), (31, number(0.0)))


def text(layer, at, height, value):
    return tags((0, "TEXT"), (8, layer), (10, number(at[0])), (20, number(at[1])),
                (30, number(0.0)), (40, number(height)), (1, value))


def layer(name, color):
    return tags((0, "LAYER"), (2, name), (70, 0), (62, color), (6, "CONTINUOUS"))


def main():
    ground = [GROUND_ENDS[0]] + [(x, base) for x, _, base in POLES] + [GROUND_ENDS[1]]
    out = [tags((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1009"),
                (9, "$INSBASE"), (10, number(0.0)), (20, number(0.0)), (30, number(0.0)),
                (9, "$EXTMIN"), (10, number(-0.6)), (20, number(0.45)), (30, number(0.0)),
                (9, "$EXTMAX"), (10, number(9.7)), (20, number(4.0)), (30, number(0.0)),
                (9, "$HANDLING"), (70, 0), (0, "ENDSEC"))]
    out.append(tags((0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "LTYPE"), (70, 1),
                    (0, "LTYPE"), (2, "CONTINUOUS"), (70, 0), (3, "Solid line"), (72, 65),
                    (73, 0), (40, number(0.0)), (0, "ENDTAB"), (0, "TABLE"), (2, "LAYER"),
                    (70, 3)))
    out.append(layer("0", 7) + layer("GROUND", 94) + layer("POLES", 8))
    out.append(tags((0, "ENDTAB"), (0, "ENDSEC"), (0, "SECTION"), (2, "BLOCKS"), (0, "ENDSEC"),
                    (0, "SECTION"), (2, "ENTITIES")))
    for start, end in zip(ground, ground[1:]):
        out.append(line("GROUND", start, end))
    for index, (x, top, base) in enumerate(POLES, start=1):
        out.append(line("POLES", (x, base), (x, top)))
        out.append(text("POLES", (x + 0.08, base + 0.1), 0.12, "P%d" % index))
    out.append(tags((0, "ENDSEC"), (0, "EOF")))
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as file:
        file.write("".join(out))


if __name__ == "__main__":
    main()
