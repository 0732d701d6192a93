"""Opens the drawings of the survey-to-crew walk with ezdxf, audits them and says what they hold.

Usage: profile_check.py DRAWING...

For each drawing: one line "FILE: audit ok" (or the audit's errors and fixes), then the layers
with their colours, then the entity kinds of model space and the layers they lie on, as
"KIND@LAYER=COUNT". Exits 0 when every audit finds nothing to say.
"""

import collections
import sys

import ezdxf


def main():
    failed = False
    for name in sys.argv[1:]:
        doc = ezdxf.readfile(name)
        auditor = doc.audit()
        problems = [e.message for e in auditor.errors] + [f.message for f in auditor.fixes]
        print("%s: %s" % (name, "audit ok" if not problems else "; ".join(problems)))
        failed = failed or bool(problems)
        print("layers " + " ".join("%s=%d" % (layer.dxf.name, layer.dxf.color)
                                   for layer in doc.layers))
        counts = collections.Counter("%s@%s" % (e.dxftype(), e.dxf.layer)
                                     for e in doc.modelspace())
        print("entities " + " ".join("%s=%d" % item for item in sorted(counts.items())))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
