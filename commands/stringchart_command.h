#pragma once
// The "Stringchart" command: the stringing chart of a designed line for the crew.

#include <filesystem>
#include <string_view>

namespace fennimar {

// Where the chart goes unless the user names another file: beside the drawing, under the
// drawing's name with "-stringing.csv" ("line.dxf" gives "line-stringing.csv"); a drawing
// without a name gives "stringing-chart.csv".
// The layer of the chart, which a line's next run (or its replacement) takes away.
inline constexpr const char* kStringchartLayer = "STRINGCHART";

[[nodiscard]] std::filesystem::path defaultChartFile(std::string_view drawingFileName);

// Asks for a cable of a designed line, the file name of the chart and the lower left corner of
// its picture. It writes, from the stored records alone, every span of the line from left to
// right at every temperature of its sag table (stringingChartCsv), and draws sag against
// temperature, one curve per span, on layer "STRINGCHART" (by default to the right of the line).
// A file that cannot be written is said so; nothing is written or drawn then.
void stringchartCommand();

}  // namespace fennimar
