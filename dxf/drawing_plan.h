#pragma once
// What a file needs that the drawing does not hold yet (the standard symbol tables, the begin
// and end of each block, the group, layout, multiline-style and plot-style dictionaries with
// their entries), and the handles it is written with: new ones from the drawing's handle seed,
// in a fixed order, so that every slice of the file names the same. The seed written in the
// header follows them.

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/drawing_database.h"
#include "dxf/drawing_index.h"
#include "dxf/dxf_skeleton.h"
#include "result/result.h"

namespace fennimar::dxf {

struct BlockMarks {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

struct WritePlan {
    std::vector<std::pair<std::string_view, std::uint64_t>> tables;  // table, its first handle
    StandardTableLinks links;
    std::map<std::uint64_t, BlockMarks> blockMarks;  // by the serial of their block record
    std::uint64_t groups = 0;                        // each 0 when the drawing has it already
    std::uint64_t layouts = 0;
    std::uint64_t modelLayout = 0;
    std::uint64_t paperLayout = 0;
    std::uint64_t mlineStyles = 0;
    std::uint64_t mlineStyle = 0;
    std::uint64_t plotStyles = 0;
    std::uint64_t plotStyleNormal = 0;
    std::uint64_t seed = 0;
};

// Refused for a drawing without a block table, model space, paper space or root dictionary,
// or without the handles left that its file needs.
[[nodiscard]] Result<WritePlan> planWrite(const DrawingDatabase& drawing,
                                          const DrawingIndex& index);

}  // namespace fennimar::dxf
