"""Checks, as ezdxf reads them, that two drawing files hold the same drawing: the same handle
seed, and the same objects and entities under the same handles, each of the same kind with the
same attributes, vertices, tags and dictionary entries. The drawing after a command and its UNDO
is so compared with the drawing before it.

Usage: ezdxf_same_drawing.py BEFORE AFTER
Prints what differs and exits 1 when anything does.
"""

import sys

import ezdxf


def content(entity):
    """What an entity or object holds beyond its DXF attributes."""
    kind = entity.dxftype()
    if kind == "LWPOLYLINE":
        return list(entity.get_points("xyseb"))
    if kind == "XRECORD":
        return [(tag.code, tag.value) for tag in entity.tags]
    if kind in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
        return sorted((name, getattr(value, "dxf", None) and value.dxf.handle or value)
                      for name, value in entity.items())
    return None


def filed(document):
    """The objects the file holds, by handle: ezdxf makes objects of its own above the seed."""
    seed = int(document.header["$HANDSEED"], 16)
    return {entity.dxf.handle: entity for entity in document.entitydb.values()
            if int(entity.dxf.handle, 16) < seed}


def main():
    before = ezdxf.readfile(sys.argv[1])
    after = ezdxf.readfile(sys.argv[2])
    problems = []
    if before.header["$HANDSEED"] != after.header["$HANDSEED"]:
        problems.append("handle seed %s became %s" % (before.header["$HANDSEED"],
                                                        after.header["$HANDSEED"]))
    old, new = filed(before), filed(after)
    for handle in sorted(set(old) ^ set(new)):
        problems.append("%s is only in %s" % (handle, "the first" if handle in old else
                                              "the second"))
    for handle in sorted(set(old) & set(new)):
        a, b = old[handle], new[handle]
        if a.dxftype() != b.dxftype():
            problems.append("%s is a %s, was a %s" % (handle, b.dxftype(), a.dxftype()))
        elif a.dxfattribs() != b.dxfattribs() or content(a) != content(b):
            problems.append("%s (%s) differs" % (handle, a.dxftype()))
    order = [e.dxf.handle for e in before.modelspace()]
    if order != [e.dxf.handle for e in after.modelspace()]:
        problems.append("model space holds its entities in another order")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
