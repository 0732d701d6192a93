#pragma once
// The header section: the variables the reader and the writer look at ($ACADVER, the release;
// $DWGCODEPAGE, the code page of the texts; $HANDSEED, the next handle). The header itself is
// kept as it was read and written back with the handle seed brought up to date.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "drawing/foreign_content.h"
#include "dxf/dxf_tag.h"
#include "dxf/dxf_tag_writer.h"
#include "dxf/dxf_text.h"

namespace fennimar::dxf {

struct HeaderValues {
    int release = 0;  // 1015 for "AC1015"
    TextEncoding encoding = TextEncoding::codePage1252;
    std::uint64_t handleSeed = 0;  // 0: not given
};

// Reads the variables of a header (the tags after its section's name); `line` is the section's,
// for a header without tags. A header that does not begin with a variable, names no release
// or one older than release 12, or has a handle seed that is no handle, is refused.
std::optional<DxfError> readHeader(std::span<const DxfTag> variables, std::size_t line,
                                   HeaderValues& values);

// The encoding of the texts of a drawing whose header was kept (code page 1252 without one).
[[nodiscard]] TextEncoding encodingOfHeader(const RawTags* header);

// The header section: the kept header with its handle seed set to `seed`, or the standard
// header of a drawing made here.
void writeHeader(DxfTagWriter& writer, const RawTags* header, std::uint64_t seed);

}  // namespace fennimar::dxf
