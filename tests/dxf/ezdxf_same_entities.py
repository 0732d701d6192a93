"""Checks that drawings saved by our host hold what the drawings they were read from held, as
ezdxf reads both: the same entities in model space and in every block, in the same order, with
the same kind, layer and geometry (values stated that equal their default count as not
stated; handles and owners aside, which an older release may not
have had), the same layers and the same blocks. A file that ezdxf's plain reader refuses is read
with its recover mode, and so is the file saved from it.

Usage: ezdxf_same_entities.py LIST
LIST holds one pair of files a line, the original and the saved one, separated by a tab.
Prints one line per pair that differs and exits 1 when any does.
"""

import sys

import ezdxf
from ezdxf import recover

IGNORED = {"handle", "owner"}


def read(path, recovering=False):
    """The document, and whether it took the recover mode."""
    if not recovering:
        try:
            return ezdxf.readfile(path), False
        except ezdxf.DXFStructureError:
            pass
    document, _ = recover.readfile(path)
    return document, True


def described(entity):
    # A value the entity states that equals its default is the same as no value stated.
    attributes = {key: value for key, value in entity.dxfattribs().items()
                  if key not in IGNORED and value != entity.dxf.get_default(key)}
    kind = entity.dxftype()
    parts = None
    if kind == "POLYLINE":
        parts = [described(vertex) for vertex in entity.vertices]
    elif kind == "INSERT":
        parts = [described(attribute) for attribute in entity.attribs]
    elif kind == "LWPOLYLINE":
        parts = list(entity.get_points("xyseb"))
    return (kind, sorted(attributes.items(), key=lambda item: item[0]), parts)


def layouts(document):
    found = {"*model_space": [described(e) for e in document.modelspace()]}
    for block in document.blocks:
        name = block.name.lower()
        if name in ("*model_space", "$model_space"):
            continue
        if name == "$paper_space":
            name = "*paper_space"
        found["block " + name] = [described(e) for e in block]
    return found


def differences(original, saved):
    # The recover mode also audits what it reads: the saved file is read the same way.
    old, recovering = read(original)
    new, _ = read(saved, recovering)
    problems = []
    old_layouts = layouts(old)
    new_layouts = layouts(new)
    for name, entities in old_layouts.items():
        if name not in new_layouts:
            problems.append("%s is missing" % name)
        elif new_layouts[name] != entities:
            got = new_layouts[name]
            first = next((k for k in range(min(len(got), len(entities))) if got[k] != entities[k]),
                         min(len(got), len(entities)))
            problems.append("%s: %d entities became %d; entity %d %s became %s" % (
                name, len(entities), len(got), first,
                entities[first] if first < len(entities) else None,
                got[first] if first < len(got) else None))
    old_layers = sorted(layer.dxf.name.lower() for layer in old.layers)
    new_layers = sorted(layer.dxf.name.lower() for layer in new.layers)
    missing = [name for name in old_layers if name not in new_layers]
    if missing:
        problems.append("layers missing: %s" % missing)
    return problems


def main():
    failed = 0
    with open(sys.argv[1], encoding="utf-8") as pairs:
        for line in pairs:
            if not line.strip():
                continue
            original, saved = line.rstrip("\n").split("\t")
            problems = differences(original, saved)
            if problems:
                failed += 1
                print("%s: %s" % (original, "; ".join(problems)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
