#pragma once
// Drawings of releases 12, 13 and 14 made into drawings of release 2000, as a CAD program does
// when it saves an old drawing in a newer release: the header names release 2000 (AC1015);
// every table, table entry, block and entity gets a handle where it has none and an owner; the
// block table gets a record for each block and for model and paper space; the records of
// release 12 get their subclass markers. Heavy polylines, and every other record, stay what
// they are. What is missing besides (the objects section with its root dictionary, the standard
// tables) the reader and the writer add as they do for any drawing that lacks them.
//
// The upgrade is a pass over the file's tags before the strict reader: it refuses nothing that
// the reader would not refuse with the same line.

#include <optional>
#include <string>
#include <string_view>

#include "dxf/dxf_tag.h"
#include "dxf/tag_text.h"

namespace fennimar::dxf {

// The release of a drawing older than release 2000 that the upgrade reads (1009 for release 12,
// also when the header names no release or there is no header; 1012; 1014), or nothing.
[[nodiscard]] std::optional<int> olderReleaseOf(std::string_view text);

// "release 12" for 1009.
[[nodiscard]] std::string releaseName(int release);

// The drawing's tags as a drawing of release 2000; a fault of the file's tags is refused with
// its line.
[[nodiscard]] std::optional<DxfError> upgradeRelease(std::string_view text, TagText& upgraded);

}  // namespace fennimar::dxf
