/*
 * Builds a stringing chart from a stored line and delivers it twice, as a CSV file and as a
 * drawing. The command asks all its questions first, then reads the rows of every span, and goes
 * on only if no read was refused. The file is written before the layer and the chart are made, so
 * a refusal while drawing leaves a complete file behind. Both outputs come from the same
 * StringingSpan list, so they show the same rows.
 */
#include "commands/stringchart_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands/design/parameter_rules.h"
#include "commands/design/stringing_chart.h"
#include "commands/stored_line.h"
#include "commands/text_file.h"
#include "host/acap.h"
#include "host/aced.h"
#include "output/entity_look.h"
#include "output/sag_chart.h"
#include "records/read_refusals.h"
#include "records/record_values.h"
#include "records/span_result_record.h"

namespace fennimar {

namespace {

constexpr const char* kLayer = "STRINGCHART";
constexpr Adesk::UInt16 kChartColour = 5;  // blue
// The room the chart's side labels need left of its plot, and a gap beyond that.
constexpr double kRoomBesideTheLine = 1.5;
// The longest file name the prompt takes.
constexpr std::size_t kFileNameCapacity = 4096;

// The stored rows of a span, up to the first whose temperature reads as no row (or the first the
// host refuses, which is noted).
std::vector<ResultRow> storedRows(const CatenarySpan& span, ReadRefusals& refusals) {
    std::vector<ResultRow> rows;
    // Row numbers start at 1 and no count is consulted: if rows 1 to 4 can be read and row 5 reads
    // as no row, four are returned. `refusals` is shared by all spans, so after one refusal each
    // later span stops at its first read.
    for (int k = 1;; ++k) {
        const RecordValues row = readSpanResultRecord(span, k, &refusals);
        const std::int32_t temperature = readSpanResultInt(row, "cableTemperature");
        if (temperature < kLowestReadableRowTemperature || refusals.any()) {
            return rows;
        }
        rows.push_back({k, temperature, readSpanResultReal(row, "totalCableLength"),
                        readSpanResultReal(row, "cableTension"), readSpanResultReal(row, "spanSag"),
                        readSpanResultReal(row, "spanApparentSag")});
    }
}

// Scales the attachment points from drawing units to feet, x and y each by its own factor: x 4 at
// 50 feet per inch becomes 200. The span length is passed on unscaled.
StringingSpan stringingSpanOf(const CatenarySpan& span, std::vector<ResultRow> rows) {
    const double xScale = span.xScaleFeetperInch;
    const double yScale = span.yScaleFeetperInch;
    return {{span.catenaryStartXY.x * xScale, span.catenaryStartXY.y * yScale},
            {span.catenaryEndXY.x * xScale, span.catenaryEndXY.y * yScale},
            span.spanLength,
            span.weightPerFoot,
            std::move(rows)};
}

std::vector<SagCurve> sagCurves(const std::vector<StringingSpan>& spans) {
    std::vector<SagCurve> curves;
    int number = 0;
    for (const StringingSpan& span : spans) {
        std::array<char, 64> label{};
        // Numbers follow the order of the list, from 1, and the length is rounded to whole feet: a
        // third span of 249.6 gives "Span 3 (250 ft)". snprintf cuts a longer label to fit the
        // array.
        std::snprintf(label.data(), label.size(), "Span %d (%.0f ft)", ++number, span.spanLength);
        SagCurve curve{label.data(), {}};
        for (const ResultRow& row : span.rows) {
            curve.points.push_back({row.cableTemperature, row.spanSag});
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

// Right of the line's last pole, its bottom a little below the lowest attachment point.
AcGePoint2d cornerBesideTheLine(const std::vector<CatenarySpan>& spans) {
    // Needs at least one span, as front() on an empty list is undefined.
    double right = spans.front().catenaryEndXY.x;
    double lowest = spans.front().catenaryStartXY.y;
    for (const CatenarySpan& span : spans) {
        right = std::max(right, span.catenaryEndXY.x);
        lowest = std::min({lowest, span.catenaryStartXY.y, span.catenaryEndXY.y});
    }
    // With the rightmost end at x 20 the corner lies at 21.5. Half the chart's height is below the
    // lowest attachment point and half above it.
    return {right + kRoomBesideTheLine, lowest - kSagChartHeight / 2.0};
}

// Gives an empty string when there is no manager, document or name, which defaultChartFile answers
// with its fixed name.
std::string drawingFileName() {
    const AcApDocManager* const manager = acDocManagerPtr();
    const AcApDocument* const document = manager == nullptr ? nullptr : manager->curDocument();
    const char* const name = document == nullptr ? nullptr : document->fileName();
    return name == nullptr ? std::string() : std::string(name);
}

}  // namespace

// Puts the chart beside the drawing: "jobs/north.dwg" gives "jobs/north-stringing.csv". A name
// without a folder gives a relative path, as does the fixed name used when there is no file name.
std::filesystem::path defaultChartFile(std::string_view drawingFileName) {
    const std::filesystem::path drawing(drawingFileName);
    if (drawing.filename().empty()) {
        return "stringing-chart.csv";
    }
    return drawing.parent_path() / (drawing.stem().string() + "-stringing.csv");
}

void stringchartCommand() {
    const StoredLine line = selectStoredLine("Stringchart");
    if (!line.problem.empty()) {
        acutPrintf("%s", line.problem.c_str());
        return;
    }
    const std::filesystem::path fallback = defaultChartFile(drawingFileName());
    const std::string filePrompt = "\nStringing chart file <" + fallback.string() + ">:";
    std::vector<char> typed(kFileNameCapacity, '\0');
    // The 1 lets the typed name contain spaces, so Enter and not the space bar ends it.
    if (acedGetString(1, filePrompt.c_str(), typed.data(), typed.size()) != RTNORM) {
        acutPrintf("%s", "\nStringchart cancelled; nothing was written.");
        return;
    }
    // Enter alone leaves the buffer empty and takes the default shown in the prompt.
    const std::filesystem::path file = typed.front() == '\0' ? fallback : typed.data();
    ads_point picked = {0.0, 0.0, 0.0};
    // Stays in force when the user answers the next prompt with Enter (RTNONE); a picked point
    // replaces it, and any other status ends the command.
    AcGePoint2d corner = cornerBesideTheLine(line.spans);
    const int cornerStatus =
        acedGetPoint(nullptr, "\nLower left corner of the chart <beside the line>:", picked);
    if (cornerStatus == RTNORM) {
        corner = {picked[0], picked[1]};
    } else if (cornerStatus != RTNONE) {
        acutPrintf("%s", "\nStringchart cancelled; nothing was written.");
        return;
    }

    ReadRefusals refusals;
    std::vector<StringingSpan> spans;
    std::size_t rows = 0;
    for (const CatenarySpan& span : line.spans) {
        spans.push_back(stringingSpanOf(span, storedRows(span, refusals)));
        rows += spans.back().rows.size();
    }
    // Tested before anything is written, because a refusal cuts a span's rows short and the chart
    // would look complete without them.
    if (refusals.any()) {
        acutPrintf("%s",
                   "\nStringchart ended: the host refused to read the span records; "
                   "nothing was written.");
        return;
    }
    if (const std::string problem = writeTextFile(file, stringingChartCsv(spans));
        !problem.empty()) {
        acutPrintf("\nStringchart ended: %s; nothing was written.", problem.c_str());
        return;
    }
    acutPrintf("\nStringing chart of %zu spans and %zu rows written to %s.", spans.size(), rows,
               file.string().c_str());
    // The layer has to exist before the chart is drawn on it; if it cannot be made, drawing is not
    // tried.
    if (makeLayer(kLayer, kChartColour) != Acad::eOk ||
        !drawSagChart(sagChartLayout(sagCurves(spans), corner), EntityLook{kLayer, {}})) {
        acutPrintf("%s",
                   "\nStringchart stopped: the host refused to draw the chart; it is "
                   "incomplete.");
    }
}

}  // namespace fennimar
