#pragma once
// The standard content a drawing file of release 2000 must carry for CAD programs to open it,
// written for a drawing that does not hold it yet (a drawing made here rather than read): the
// header, the class list, the symbol tables other than the block table with their standard
// entries, the begin and end of a block, the group, layout, multiline-style and plot-style
// dictionaries. Once written and read back, all of it is kept like any other content of the
// file and never made again.

#include <cstdint>
#include <string_view>

#include "dxf/dxf_tag_writer.h"

namespace fennimar::dxf {

// The release our files are written in.
inline constexpr std::string_view kWrittenRelease = "AC1015";

void writeDefaultHeader(DxfTagWriter& writer, std::uint64_t handleSeed);
void writeDefaultClasses(DxfTagWriter& writer);

// The symbol tables a drawing needs besides the block table, in the order they are written.
inline constexpr std::string_view kStandardTables[] = {"VPORT", "LTYPE", "LAYER", "STYLE",
                                                       "VIEW",  "UCS",   "APPID", "DIMSTYLE"};

// The number of handles the standard entries of a table take, its own handle included.
std::uint64_t standardTableHandles(std::string_view table);

struct StandardTableLinks {
    std::uint64_t plotStyle = 0;  // the plot style a layer names (0: none)
    std::uint64_t textStyle = 0;  // the text style a dimension style names (0: none)
};

// Writes a table with its standard entries; the table takes `first`, its entries the handles
// after it (standardTableHandles in all).
void writeStandardTable(DxfTagWriter& writer, std::string_view table, std::uint64_t first,
                        const StandardTableLinks& links);
// The handle the standard text style gets in a STYLE table written from `first`.
inline std::uint64_t standardTextStyleHandle(std::uint64_t first) {
    return first + 1;
}

// The begin and end of a block of a block record.
void writeBlockBegin(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t record,
                     std::string_view name, bool paperSpace);
void writeBlockEnd(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t record,
                   bool paperSpace);

// A layout of a block record ("Model" for model space, "Layout1" for paper space).
void writeLayout(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t dictionary,
                 std::string_view name, int tabOrder, std::uint64_t record);
void writeStandardMlineStyle(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t dictionary);
// The plot-style dictionary with its default entry "Normal" (a placeholder).
void writePlotStyleDictionary(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t owner,
                              std::uint64_t normal);
void writePlaceholder(DxfTagWriter& writer, std::uint64_t handle, std::uint64_t dictionary);

}  // namespace fennimar::dxf
