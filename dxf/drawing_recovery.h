#pragma once
// The recovery of a damaged drawing file, asked for by the user and never done silently: a
// tolerant pass over the file's tags that repairs what the strict reader would refuse, each
// repair said in one line, before the strict reader reads the result. It repairs
//   - a stray ENDSEC (no section open), which it drops;
//   - a section not closed (ENDSEC missing), and a file without its end marker (EOF), which it
//     closes;
//   - a record cut short by the end of the file, which it drops;
//   - a handle given twice, whose later record gets a new handle;
//   - an extension dictionary that is not in the drawing or is no dictionary, whose link it
//     removes;
//   - an owner that is not in the drawing, which it removes, so that the record belongs where
//     it stands (an entity to its block or layout).
// What it cannot repair (a binary file, a group code that is no number in the middle of the
// file, ...) it refuses with the reason, naming the line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/dxf_tag.h"
#include "dxf/tag_text.h"

namespace fennimar::dxf {

[[nodiscard]] std::optional<DxfError> recoverTags(std::string_view text, TagText& recovered,
                                                  std::vector<std::string>& repairs);

}  // namespace fennimar::dxf
