"""Writes examples/demo-poles.dxf, the drawing the workbench opens for its demo: the ground of the
demo line's profile, its six poles (a line from the ground up to each pole's cable attachment
point, the points of examples/demo.scr) and their numbers. A click near the top of a pole snaps
to its attachment point.

Usage: make_demo_poles.py OUT
"""

import sys

import ezdxf

# The demo's attachment points (x, y in drawing units) and the ground below each pole.
POLES = [(0.0, 2.25, 0.5), (2.3, 3.25, 1.5), (3.8, 2.75, 1.0),
         (6.1, 4.0, 2.25), (7.6, 3.5, 1.75), (9.1, 3.0, 1.25)]


def main():
    doc = ezdxf.new("R2000")
    doc.layers.add("Ground", color=94)
    doc.layers.add("Poles", color=8)
    msp = doc.modelspace()
    ground = [(-0.6, 0.45)] + [(x, base) for x, _, base in POLES] + [(9.7, 1.2)]
    msp.add_lwpolyline(ground, dxfattribs={"layer": "Ground"})
    for number, (x, top, base) in enumerate(POLES, start=1):
        msp.add_line((x, base), (x, top), dxfattribs={"layer": "Poles"})
        msp.add_text("P%d" % number, dxfattribs={"height": 0.12, "insert": (x + 0.08, base + 0.1),
                                                  "layer": "Poles"})
    doc.saveas(sys.argv[1])


if __name__ == "__main__":
    main()
