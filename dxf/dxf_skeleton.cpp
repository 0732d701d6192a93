/*
 * Writes fixed runs of tags straight to a DxfTagWriter, filling in just the handles, names and few
 * numbers that the caller passes. The private helpers write the heads that tables, table entries
 * and objects share, and each public function adds its own body after one. No handle is made or
 * checked here: the caller reserves them, must pass the same value wherever two records refer to
 * each other, and must call the functions in the order the file needs.
 */
#include "dxf/dxf_skeleton.h"

#include <initializer_list>

namespace fennimar::dxf {

namespace {

// The values go out through raw(), byte for byte, so this suits fixed literals; names passed in by
// a caller go through text() where they may need escaping.
struct Tag {
    int code;
    std::string_view value;
};

void put(DxfTagWriter& writer, std::initializer_list<Tag> tags) {
    for (const Tag& tag : tags) {
        writer.raw(tag.code, tag.value);
    }
}

// The count must equal the number of entries written after it: LTYPE passes 3 and then writes
// three linetypes. The table is left open until the ENDTAB at the end of writeStandardTable.
void tableHead(DxfTagWriter& writer, std::string_view name, std::uint64_t handle, int count) {
    writer.raw(0, "TABLE");
    writer.raw(2, name);
    writer.handle(5, handle);
    writer.raw(330, "0");
    writer.raw(100, "AcDbSymbolTable");
    writer.integer(70, count);
}

void entryHead(DxfTagWriter& writer, std::string_view type, std::uint64_t handle,
               std::uint64_t table, std::string_view subclass) {
    writer.raw(0, type);
    // A dimension style carries its handle under 105 instead of 5. layoutOf looks for 105 in a
    // DIMSTYLE record, so a 5 tag here would be read back as no handle at all.
    writer.handle(type == "DIMSTYLE" ? 105 : 5, handle);
    writer.handle(330, table);
    writer.raw(100, "AcDbSymbolTableRecord");
    writer.raw(100, subclass);
}

void objectHead(DxfTagWriter& writer, std::string_view type, std::uint64_t handle,
                std::uint64_t owner) {
    writer.raw(0, type);
    writer.handle(5, handle);
    // The owner appears twice on purpose: inside the group as a reactor, and after it as the owner
    // proper. layoutOf skips what is inside a group, so the second 330 tag is the one it finds,
    // and leaving that out would leave the object without an owner.
    writer.raw(102, "{ACAD_REACTORS");
    writer.handle(330, owner);
    writer.raw(102, "}");
    writer.handle(330, owner);
}

void linetype(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t table,
              std::string_view name, std::string_view description) {
    entryHead(writer, "LTYPE", handle, table, "AcDbLinetypeTableRecord");
    writer.raw(2, name);
    writer.raw(70, "0");
    writer.raw(3, description);
    // No dash elements (73) and a pattern length of zero (40) describe an unbroken line, so the
    // three standard linetypes differ only in name and description.
    put(writer, {{72, "65"}, {73, "0"}, {40, "0.0"}});
}

}  // namespace

// The seed is the next free handle and has to lie above each handle in use. As the header comes
// first in the file, the caller must have settled the other handles before calling this.
void writeDefaultHeader(DxfTagWriter& writer, std::uint64_t handleSeed) {
    put(writer, {{0, "SECTION"}, {2, "HEADER"}});
    put(writer, {{9, "$ACADVER"}, {1, kWrittenRelease}});
    put(writer, {{9, "$DWGCODEPAGE"}, {3, "ANSI_1252"}});
    put(writer, {{9, "$INSBASE"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}});
    // No $INSUNITS: our drawing units are the drawing's inches, scaled to feet by the line's own
    // scales, and a program that is told "inches" takes its paper sizes for inches too.
    put(writer, {{9, "$MEASUREMENT"}, {70, "0"}});
    writer.raw(9, "$HANDSEED");
    writer.handle(5, handleSeed);
    put(writer, {{0, "ENDSEC"}});
}

void writeDefaultClasses(DxfTagWriter& writer) {
    put(writer, {{0, "SECTION"}, {2, "CLASSES"}});
    const auto entry = [&writer](std::string_view name, std::string_view cppName) {
        put(writer, {{0, "CLASS"},
                     {1, name},
                     {2, cppName},
                     {3, "ObjectDBX Classes"},
                     {90, "0"},
                     {280, "0"},
                     {281, "0"}});
    };
    // The first name must match the 0 tag that writePlotStyleDictionary, writePlaceholder and
    // writeLayout give their objects. MLINESTYLE is a built-in type and needs no entry.
    entry("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault");
    entry("ACDBPLACEHOLDER", "AcDbPlaceHolder");
    entry("LAYOUT", "AcDbLayout");
    put(writer, {{0, "ENDSEC"}});
}

// These counts must stay in step with the entries writeStandardTable writes, or the handles of
// neighbouring tables collide. LTYPE takes one for the table and three for its linetypes: from
// hexadecimal 10 it uses 10 to 13, and the next table can start at 14. VIEW and UCS have no
// entries and take just their own.
std::uint64_t standardTableHandles(std::string_view table) {
    if (table == "LTYPE") {
        return 4;
    }
    if (table == "VIEW" || table == "UCS") {
        return 1;
    }
    return 2;
}

void writeStandardTable(DxfTagWriter& writer, std::string_view table, std::uint64_t first,
                        const StandardTableLinks& links) {
    const std::uint64_t entry = first + 1;
    if (table == "VPORT") {
        tableHead(writer, table, first, 1);
        entryHead(writer, "VPORT", entry, first, "AcDbViewportTableRecord");
        // The single active viewport covers the whole screen, from (0, 0) to (1, 1), and looks
        // straight down along the direction (0, 0, 1) in 16, 26 and 36. A height of 10 (40) with
        // an aspect ratio of 1.5 (41) shows an area 15 units wide.
        put(writer,
            {{2, "*ACTIVE"}, {70, "0"},   {10, "0.0"},  {20, "0.0"}, {11, "1.0"},  {21, "1.0"},
             {12, "0.0"},    {22, "0.0"}, {13, "0.0"},  {23, "0.0"}, {14, "0.5"},  {24, "0.5"},
             {15, "0.5"},    {25, "0.5"}, {16, "0.0"},  {26, "0.0"}, {36, "1.0"},  {17, "0.0"},
             {27, "0.0"},    {37, "0.0"}, {40, "10.0"}, {41, "1.5"}, {42, "50.0"}, {43, "0.0"},
             {44, "0.0"},    {50, "0.0"}, {51, "0.0"},  {71, "0"},   {72, "100"},  {73, "1"},
             {74, "3"},      {75, "0"},   {76, "0"},    {77, "0"},   {78, "0"}});
    } else if (table == "LTYPE") {
        tableHead(writer, table, first, 3);
        linetype(writer, entry, first, "ByBlock", "");
        linetype(writer, entry + 1, first, "ByLayer", "");
        linetype(writer, entry + 2, first, "Continuous", "Solid line");
    } else if (table == "LAYER") {
        tableHead(writer, table, first, 1);
        entryHead(writer, "LAYER", entry, first, "AcDbLayerTableRecord");
        // Layer 0 refers to its linetype by name, not by handle, so it depends on the LTYPE table
        // having an entry "Continuous".
        put(writer, {{2, "0"}, {70, "0"}, {62, "7"}, {6, "Continuous"}, {370, "-3"}});
        // A link of 0 means there is nothing to point to, and the tag is then left out rather than
        // written as a null handle.
        if (links.plotStyle != 0) {
            writer.handle(390, links.plotStyle);
        }
    } else if (table == "STYLE") {
        tableHead(writer, table, first, 1);
        // This entry must keep the handle first + 1, because standardTextStyleHandle computes it
        // that way for callers that link to the style.
        entryHead(writer, "STYLE", entry, first, "AcDbTextStyleTableRecord");
        put(writer, {{2, "Standard"},
                     {70, "0"},
                     {40, "0.0"},
                     {41, "1.0"},
                     {50, "0.0"},
                     {71, "0"},
                     {42, "0.2"},
                     {3, "txt"},
                     {4, ""}});
    } else if (table == "APPID") {
        tableHead(writer, table, first, 1);
        entryHead(writer, "APPID", entry, first, "AcDbRegAppTableRecord");
        put(writer, {{2, "ACAD"}, {70, "0"}});
    } else if (table == "DIMSTYLE") {
        tableHead(writer, table, first, 1);
        // The dimension style table has a second subclass marker of its own, which must stand
        // after the entry count and before the first entry.
        put(writer, {{100, "AcDbDimStyleTable"}});
        entryHead(writer, "DIMSTYLE", entry, first, "AcDbDimStyleTableRecord");
        put(writer, {{2, "Standard"}, {70, "0"}});
        if (links.textStyle != 0) {
            writer.handle(340, links.textStyle);
        }
    } else {
        tableHead(writer, table, first, 0);  // VIEW, UCS: no entries
    }
    writer.raw(0, "ENDTAB");
}

// The block belongs to its block record, so writeBlockEnd must be given the same record and the
// same paperSpace flag, but a handle of its own. The name goes out twice, under 2 and 3, and the
// two must agree.
void writeBlockBegin(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t record,
                     std::string_view name, bool paperSpace) {
    writer.raw(0, "BLOCK");
    writer.handle(5, handle);
    writer.handle(330, record);
    writer.raw(100, "AcDbEntity");
    // Group 67 marks an entity as lying in paper space; for model space it is left out, since
    // absence means zero.
    if (paperSpace) {
        writer.raw(67, "1");
    }
    writer.raw(8, "0");
    writer.raw(100, "AcDbBlockBegin");
    writer.text(2, name);
    put(writer, {{70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}});
    writer.text(3, name);
    writer.raw(1, "");
}

void writeBlockEnd(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t record,
                   bool paperSpace) {
    writer.raw(0, "ENDBLK");
    writer.handle(5, handle);
    writer.handle(330, record);
    writer.raw(100, "AcDbEntity");
    if (paperSpace) {
        writer.raw(67, "1");
    }
    writer.raw(8, "0");
    writer.raw(100, "AcDbBlockEnd");
}

void writeLayout(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t dictionary,
                 std::string_view name, int tabOrder, std::uint64_t record) {
    objectHead(writer, "LAYOUT", handle, dictionary);
    // The subclass markers decide what a code means here: 1, 70 and others occur both before and
    // after "AcDbLayout". The empty 1 tag belongs to the plot settings, while the one after the
    // marker is the layout's name, so no tag may move across it.
    put(writer, {{100, "AcDbPlotSettings"},
                 {1, ""},
                 {2, "none_device"},
                 {4, ""},
                 {6, ""},
                 {40, "0.0"},
                 {41, "0.0"},
                 {42, "0.0"},
                 {43, "0.0"},
                 {44, "0.0"},
                 {45, "0.0"},
                 {46, "0.0"},
                 {47, "0.0"},
                 {48, "0.0"},
                 {49, "0.0"},
                 {140, "0.0"},
                 {141, "0.0"},
                 {142, "1.0"},
                 {143, "1.0"},
                 {70, "688"},
                 {72, "0"},
                 {73, "0"},
                 {74, "5"},
                 {7, ""},
                 {75, "16"},
                 {147, "1.0"},
                 {148, "0.0"},
                 {149, "0.0"},
                 {100, "AcDbLayout"}});
    writer.text(1, name);
    writer.raw(70, "1");
    writer.integer(71, tabOrder);
    // The drawing limits run from (0, 0) to (12, 9) in 10, 20, 11 and 21; the axes in 16 to 37 are
    // the plain x and y directions.
    put(writer, {{10, "0.0"}, {20, "0.0"},  {11, "12.0"}, {21, "9.0"}, {12, "0.0"}, {22, "0.0"},
                 {32, "0.0"}, {14, "0.0"},  {24, "0.0"},  {34, "0.0"}, {15, "0.0"}, {25, "0.0"},
                 {35, "0.0"}, {146, "0.0"}, {13, "0.0"},  {23, "0.0"}, {33, "0.0"}, {16, "1.0"},
                 {26, "0.0"}, {36, "0.0"},  {17, "0.0"},  {27, "1.0"}, {37, "0.0"}, {76, "0"}});
    // This 330 tag names the block record the layout shows. It comes after the subclass markers,
    // so layoutOf does not confuse it with the owner, the dictionary, in the head.
    writer.handle(330, record);
}

void writeStandardMlineStyle(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t dictionary) {
    objectHead(writer, "MLINESTYLE", handle, dictionary);
    // The 71 tag announces two elements, and each is a run of offset (49), colour (62) and
    // linetype (6) in that order. Offsets of 0.5 and -0.5 put the two lines one unit apart. The
    // first 62 tag, before the count, is the fill colour and not part of an element.
    put(writer, {{100, "AcDbMlineStyle"},
                 {2, "Standard"},
                 {70, "0"},
                 {3, ""},
                 {62, "256"},
                 {51, "90.0"},
                 {52, "90.0"},
                 {71, "2"},
                 {49, "0.5"},
                 {62, "256"},
                 {6, "BYLAYER"},
                 {49, "-0.5"},
                 {62, "256"},
                 {6, "BYLAYER"}});
}

// The same handle serves as the entry "Normal" and as the default, so a lookup of an unknown name
// also ends at that placeholder. The caller must write the placeholder too, through
// writePlaceholder, with `normal` as its handle and this dictionary as its owner.
void writePlotStyleDictionary(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t owner,
                              std::uint64_t normal) {
    objectHead(writer, "ACDBDICTIONARYWDFLT", handle, owner);
    put(writer, {{100, "AcDbDictionary"}, {281, "1"}, {3, "Normal"}});
    writer.handle(350, normal);
    writer.raw(100, "AcDbDictionaryWithDefault");
    writer.handle(340, normal);
}

// A placeholder has no data of its own, so the shared head is the whole record.
void writePlaceholder(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t dictionary) {
    objectHead(writer, "ACDBPLACEHOLDER", handle, dictionary);
}

}  // namespace fennimar::dxf
