#pragma once
// The group codes that give the records of a drawing file their structure, named once for every
// floor of the DXF code. The codes of each kind's own values stand in that kind's file.

#include <string_view>

namespace fennimar::dxf::codes {

inline constexpr int kType = 0;  // starts a record and names its type ("0", "LINE")
inline constexpr int kName = 2;  // the name of a section, table, block or table entry
inline constexpr int kHandle = 5;
inline constexpr int kDimStyleHandle = 105;  // a DIMSTYLE's handle
inline constexpr int kHeaderVariable = 9;    // "$ACADVER", ...
inline constexpr int kSubclass = 100;        // a subclass marker ("AcDbEntity", ...)
inline constexpr int kGroup = 102;           // "{NAME" opens an application group, "}" closes it
inline constexpr int kOwner = 330;
inline constexpr int kExtensionDictionary = 360;
inline constexpr int kExtendedData = 1001;  // the application name that starts extended data
inline constexpr int kComment = 999;

// The code of a record's handle: 105 for a dimension style, 5 for every other.
constexpr int handleCodeOf(std::string_view type) {
    return type == "DIMSTYLE" ? kDimStyleHandle : kHandle;
}

// Of every entity.
inline constexpr int kLayer = 8;
inline constexpr int kColor = 62;
inline constexpr int kPaperSpace = 67;

}  // namespace fennimar::dxf::codes
