"""Writes the damaged drawings of the recovery tests, each a small drawing of release 2000 (two
lines, the first with an extension dictionary) with one fault of the kind its name says.

Usage: make_damaged.py (in this folder)
"""

HEAD = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (9, "$HANDSEED"),
        (5, "100"), (0, "ENDSEC")]
TABLES = [(0, "SECTION"), (2, "TABLES"),
          (0, "TABLE"), (2, "BLOCK_RECORD"), (5, "1"), (330, "0"), (100, "AcDbSymbolTable"),
          (70, "2"),
          (0, "BLOCK_RECORD"), (5, "2"), (330, "1"), (100, "AcDbSymbolTableRecord"),
          (100, "AcDbBlockTableRecord"), (2, "*Model_Space"),
          (0, "BLOCK_RECORD"), (5, "3"), (330, "1"), (100, "AcDbSymbolTableRecord"),
          (100, "AcDbBlockTableRecord"), (2, "*Paper_Space"),
          (0, "ENDTAB"), (0, "ENDSEC")]


def line(handle, owner, start, end, dictionary=None):
    tags = [(0, "LINE"), (5, handle)]
    if dictionary:
        tags += [(102, "{ACAD_XDICTIONARY"), (360, dictionary), (102, "}")]
    return tags + [(330, owner), (100, "AcDbEntity"), (8, "0"), (100, "AcDbLine"),
                   (10, start[0]), (20, start[1]), (30, "0"), (11, end[0]), (21, end[1]),
                   (31, "0")]


def drawing(first=None, second=None, stray_endsec=False, entities_end=True, eof=True):
    first = first or line("10", "2", ("0", "0"), ("1", "1"), dictionary="20")
    second = second or line("11", "2", ("1", "1"), ("2", "0"))
    tags = list(HEAD)
    if stray_endsec:
        tags.append((0, "ENDSEC"))
    tags += TABLES + [(0, "SECTION"), (2, "ENTITIES")] + first + second
    if entities_end:
        tags.append((0, "ENDSEC"))
    tags += [(0, "SECTION"), (2, "OBJECTS"),
             (0, "DICTIONARY"), (5, "C"), (330, "0"), (100, "AcDbDictionary"), (281, "1"),
             (0, "DICTIONARY"), (5, "20"), (330, "10"), (100, "AcDbDictionary"), (281, "1"),
             (0, "ENDSEC")]
    if eof:
        tags.append((0, "EOF"))
    return "".join("%3d\n%s\n" % tag for tag in tags)


def write(name, text):
    with open(name, "w", encoding="ascii", newline="\n") as file:
        file.write(text)


def main():
    write("sound.dxf", drawing())
    write("stray_endsec.dxf", drawing(stray_endsec=True))
    write("missing_endsec.dxf", drawing(entities_end=False))
    write("missing_eof.dxf", drawing(eof=False))
    whole = drawing()
    write("cut_short.dxf", whole[:whole.index(" 21\n0\n") + 4])
    write("handle_twice.dxf", drawing(second=line("10", "2", ("1", "1"), ("2", "0"))))
    write("extension_dictionary_nowhere.dxf",
          drawing(first=line("10", "2", ("0", "0"), ("1", "1"), dictionary="99")))
    write("extension_dictionary_not_a_dictionary.dxf",
          drawing(first=line("10", "2", ("0", "0"), ("1", "1"), dictionary="11")))
    write("owner_nowhere.dxf", drawing(second=line("11", "77", ("1", "1"), ("2", "0"))))
    write("group_code_not_a_number.dxf", whole.replace("100\nAcDbLine\n", "1OO\nAcDbLine\n", 1))
    write("block_among_entities.dxf", drawing(second=[(0, "BLOCK"), (5, "11"), (2, "B")]))


if __name__ == "__main__":
    main()
