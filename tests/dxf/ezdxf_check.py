"""Opens a drawing file with ezdxf, audits it and compares the xrecords of every cable's
extension dictionary with the ones the test expects.

Usage: ezdxf_check.py DRAWING EXPECTED

EXPECTED holds one line per chain node: HANDLE|ENTRY|CODE|VALUE, where the entry name is hex
encoded UTF-8 and VALUE is t:<hex of the UTF-8 text>, r:<IEEE bits of the real in hex>,
p:<bits>,<bits>,<bits> or i:<integer>. Texts are compared with the file format's caret and
\\U+ escapes undone. Exits 0 when the audit finds no error and the chains are equal.
"""

import struct
import sys

import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
from ezdxf.tools.text import caret_decode


def real_bits(value):
    return struct.pack(">d", float(value)).hex()


def text_of(value):
    return decode_dxf_unicode(caret_decode(value)).encode("utf-8").hex()


def node_line(handle, name, tag):
    code = tag.code
    value = tag.value
    if isinstance(value, tuple) or (10 <= code <= 18) or (1010 <= code <= 1013):
        coordinates = list(value) + [0.0] * (3 - len(value))
        shown = "p:" + ",".join(real_bits(v) for v in coordinates)
    elif isinstance(value, float):
        shown = "r:" + real_bits(value)
    elif isinstance(value, int):
        shown = "i:%d" % value
    else:
        shown = "t:" + text_of(value)
    return "%s|%s|%d|%s" % (handle, name.encode("utf-8").hex(), code, shown)


def main():
    drawing, expected_path = sys.argv[1], sys.argv[2]
    doc = ezdxf.readfile(drawing)
    auditor = doc.audit()
    problems = []
    for error in auditor.errors:
        problems.append("audit error: %s" % (error.message,))
    for fix in auditor.fixes:
        problems.append("audit fix: %s" % (fix.message,))

    found = []
    for layout in doc.layouts:
        for entity in layout.query("LWPOLYLINE"):
            if not entity.has_extension_dict:
                continue
            dictionary = entity.get_extension_dict().dictionary
            for name, record in dictionary.items():
                if record.dxftype() != "XRECORD":
                    continue
                for tag in record.tags:
                    found.append(node_line(entity.dxf.handle, name, tag))

    with open(expected_path, encoding="utf-8") as expected_file:
        expected = [line.rstrip("\n") for line in expected_file if line.strip()]
    if sorted(found) != sorted(expected) or found != expected:
        missing = [line for line in expected if line not in found]
        extra = [line for line in found if line not in expected]
        problems.append("xrecords differ: %d expected, %d found" % (len(expected), len(found)))
        problems.extend("missing: " + line for line in missing[:10])
        problems.extend("unexpected: " + line for line in extra[:10])
        if not missing and not extra:
            problems.append("the nodes are the same but in another order")

    print("ezdxf %s: %d xrecord nodes read" % (ezdxf.__version__, len(found)))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
