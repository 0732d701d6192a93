"""Writes a drawing file with ezdxf, with content of every kind our host does not model: layers,
line types, text styles, lines, circles, arcs, an old-style polyline, a block with attribute
definitions and inserts carrying attributes, texts, a lightweight polyline with bulges and a
constant width, and xrecords of its own in the root dictionary.

With --every-kind, also the kinds a profile drawing brings beside these (an ellipse, a point, an
insert scaled and turned), after everything else, so that the rest keeps its handles.

Usage: ezdxf_make_drawing.py OUT [--every-kind]
"""

import sys

import ezdxf


def main():
    doc = ezdxf.new("R2000", setup=True)
    doc.layers.add("Poles", color=3)
    doc.layers.add("Notes", color=5, linetype="DASHED")
    doc.styles.add("Narrow", font="arialn.ttf")
    msp = doc.modelspace()

    pole = doc.blocks.new(name="POLE")
    pole.add_circle((0, 0), radius=0.5, dxfattribs={"layer": "Poles"})
    pole.add_line((0, -2), (0, 2), dxfattribs={"layer": "Poles"})
    pole.add_attdef("NUMBER", (0.6, 0.6), dxfattribs={"height": 0.25})

    for k in range(3):
        insert = msp.add_blockref("POLE", (10.0 * k, 0.0), dxfattribs={"layer": "Poles"})
        insert.add_attrib("NUMBER", "P%d" % (k + 1), (10.0 * k + 0.6, 0.6))

    msp.add_line((0, 0), (20, 0), dxfattribs={"layer": "Notes", "color": 2})
    msp.add_circle((5, 5), radius=1.25)
    msp.add_arc((15, 5), radius=2.0, start_angle=30, end_angle=210, dxfattribs={"color": 4})
    msp.add_polyline2d([(0, 10), (5, 12), (10, 10)], dxfattribs={"layer": "Notes"})
    msp.add_lwpolyline([(0, 20, 0, 0, 0.5), (5, 20, 0, 0, 0), (5, 25)], format="xyseb",
                       dxfattribs={"const_width": 0.1})
    msp.add_text("Pole line 1 \u00b0F", dxfattribs={"height": 0.5, "style": "Narrow",
                                                     "insert": (0, -5)})
    msp.add_text("Stra\u00dfe", dxfattribs={"height": 0.5, "insert": (0, -6), "rotation": 15})

    record = doc.rootdict.add_xrecord("FENNIMAR_TEST")
    record.reset([(1, "kept as it was"), (40, 3.25), (10, (1.0, 2.0, 3.0)), (70, 7)])
    flat = doc.rootdict.add_xrecord("FENNIMAR_FLAT")
    flat.reset([(1, "a flat point"), (10, (4.0, 5.0))])
    if "--every-kind" in sys.argv[2:]:
        msp.add_point((20, 5))
        msp.add_ellipse((25, 5), major_axis=(3, 0), ratio=0.5)
        msp.add_blockref("POLE", (30.0, 0.0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90})
    doc.saveas(sys.argv[1])


if __name__ == "__main__":
    main()
