"""Prints the cables of a drawing as ezdxf reads them, one line each, in the order of model space:

    CABLE HANDLE COLOUR X0 Y0 X1 Y1 LINKS ROWS

where X0 Y0 and X1 Y1 are the first and last vertex (repr of the floats), LINKS the handles its
span links name, in link order, joined by "," ("-" for none), and ROWS its sag-table rows as
TEMPERATURE:TENSION joined by "," (the tension as repr of the float).

Usage: ezdxf_cables.py DRAWING
"""

import sys

import ezdxf


def value_after(tags, key):
    for index in range(len(tags) - 1):
        if tags[index].code == 5 and tags[index].value == key:
            return tags[index + 1].value
    return None


def numbered(xdict, prefix):
    records = []
    number = 1
    while prefix + str(number) in xdict:
        records.append(xdict[prefix + str(number)].tags)
        number += 1
    return records


def main():
    doc = ezdxf.readfile(sys.argv[1])
    for cable in doc.modelspace().query("LWPOLYLINE"):
        points = cable.get_points("xy")
        links = []
        rows = []
        if cable.has_extension_dict:
            xdict = cable.get_extension_dict()
            links = [tags[0].value for tags in numbered(xdict, "QuorvaneSpanHandle")]
            for tags in numbered(xdict, "QuorvaneSpanRecord"):
                rows.append("%d:%r" % (value_after(tags, "cableTemperature"),
                                       value_after(tags, "cableTension")))
        print("CABLE %s %d %r %r %r %r %s %s" % (
            cable.dxf.handle, cable.dxf.color, points[0][0], points[0][1], points[-1][0],
            points[-1][1], ",".join(links) or "-", ",".join(rows) or "-"))


if __name__ == "__main__":
    main()
