"""Compares a drawing file that another program wrote with the same drawing after our host has
opened it, added to it and saved it: ezdxf must find every original entity, symbol table entry,
block and object unchanged beside the new ones, and audit the saved file without error.

Usage: ezdxf_compare.py ORIGINAL SAVED
Exits 0 when nothing of the original was lost or changed.
"""

import sys

import ezdxf


def attributes(entity):
    return entity.dxfattribs()


def content(entity):
    """What an entity or object holds beyond its DXF attributes."""
    kind = entity.dxftype()
    if kind == "LWPOLYLINE":
        return list(entity.get_points("xyseb"))
    if kind == "POLYLINE":
        return [v.dxfattribs() for v in entity.vertices]
    if kind == "INSERT":
        return [a.dxfattribs() for a in entity.attribs]
    if kind == "XRECORD":
        return [(tag.code, tag.value) for tag in entity.tags]
    if kind in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
        return sorted((name, getattr(value, "dxf", None) and value.dxf.handle or value)
                      for name, value in entity.items())
    return None


def extended(entity):
    xdata = {}
    if entity.xdata is not None:
        for name in list(entity.xdata.data.keys()):
            xdata[name] = [(tag.code, tag.value) for tag in entity.get_xdata(name)]
    return xdata


def compare(kind, key, old, new, problems):
    if new is None:
        problems.append("%s %s is missing" % (kind, key))
        return
    if old.dxftype() != new.dxftype():
        problems.append("%s %s is a %s, was a %s" % (kind, key, new.dxftype(), old.dxftype()))
        return
    if attributes(old) != attributes(new):
        problems.append("%s %s: attributes %s became %s" % (kind, key, attributes(old),
                                                              attributes(new)))
    if content(old) != content(new):
        problems.append("%s %s: content %s became %s" % (kind, key, content(old), content(new)))
    if extended(old) != extended(new):
        problems.append("%s %s: extended data differs" % (kind, key))


def main():
    original = ezdxf.readfile(sys.argv[1])
    saved = ezdxf.readfile(sys.argv[2])
    problems = []
    # The audit mends what it finds in place, so it works on a copy of its own.
    auditor = ezdxf.readfile(sys.argv[2]).audit()
    problems.extend("audit error: %s" % e.message for e in auditor.errors)
    problems.extend("audit fix: %s" % f.message for f in auditor.fixes)

    # ezdxf makes objects of its own while loading, above the file's handle seed; only what
    # the file holds is compared.
    seed = int(original.header["$HANDSEED"], 16)
    entities = 0
    for entity in original.entitydb.values():
        if entity.dxftype() in ("TABLE",) or int(entity.dxf.handle, 16) >= seed:
            continue
        new = saved.entitydb.get(entity.dxf.handle)
        compare("object", entity.dxf.handle, entity, new, problems)
        entities += 1

    for table in ("layers", "linetypes", "styles", "dimstyles", "appids", "ucs", "views",
                  "viewports", "block_records"):
        old_table = getattr(original, table)
        new_table = getattr(saved, table)
        names = sorted(entry.dxf.name for entry in old_table)
        new_names = sorted(entry.dxf.name for entry in new_table)
        # A command may add an entry (a layer of its own) beside the original ones.
        if any(name not in new_names for name in names):
            problems.append("table %s: %s became %s" % (table, names, new_names))

    for block in original.blocks:
        new_block = saved.blocks.get(block.name)
        if new_block is None:
            problems.append("block %s is missing" % block.name)
            continue
        old_handles = [e.dxf.handle for e in block]
        new_handles = [e.dxf.handle for e in new_block]
        if block.name.lower() == "*model_space":
            new_handles = [h for h in new_handles if int(h, 16) < seed]
        if old_handles != new_handles:
            problems.append("block %s: entities %s became %s" % (block.name, old_handles,
                                                                 new_handles))

    old_root = sorted(original.rootdict.keys())
    new_root = sorted(saved.rootdict.keys())
    if old_root != new_root:
        problems.append("root dictionary: %s became %s" % (old_root, new_root))

    added = [e for e in saved.modelspace() if int(e.dxf.handle, 16) >= seed]
    print("ezdxf %s: %d original objects compared, %d entities added" %
          (ezdxf.__version__, entities, len(added)))
    for entity in added:
        print("added %s %s" % (entity.dxftype(), entity.dxf.handle))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
