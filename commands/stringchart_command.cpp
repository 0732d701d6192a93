/*
 * Computes a stored line's sags at the temperatures asked for, writes them to a file and then
 * draws them as a chart. The questions come before the computing and writing, so a cancel leaves
 * file and drawing untouched. A line whose control cable has a stored weather conductor is solved
 * from that conductor; another is solved from its control span, whose rows are the basis for the
 * other spans. The file is written before the drawing is changed, so a host refusal costs only the
 * chart. The chart's entities are recorded on the control cable, where the next run finds and
 * erases them.
 */
#include "commands/stringchart_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/design/parameter_rules.h"
#include "commands/design/span_operations.h"
#include "commands/design/stringing_chart.h"
#include "commands/design/stringing_rows.h"
#include "commands/design/weather_stringing.h"
#include "commands/stored_line.h"
#include "commands/text_file.h"
#include "commands/weather_conductor_storage.h"
#include "host/acap.h"
#include "host/aced.h"
#include "output/drawn_marks.h"
#include "output/entity_look.h"
#include "output/pole_labels.h"
#include "output/sag_chart.h"
#include "output/text_room.h"
#include "records/drawn_marks_record.h"
#include "records/weather_conductor_record.h"
#include "records/weather_design_record.h"

namespace fennimar {

namespace {

constexpr const char* kLayer = kStringchartLayer;
constexpr Adesk::UInt16 kChartColour = 5;  // blue
// The room the chart's side labels need left of its plot, and a gap beyond that.
constexpr double kRoomBesideTheLine = 1.5;
// How far, and how often, the chart placed beside the line moves right to clear other texts.
constexpr double kChartStep = 0.5;
// With the step above, the chart is tried at 41 places, from where it was laid out to 20 drawing
// units further right.
constexpr int kMostChartSteps = 40;
// The longest file name the prompt takes.
constexpr std::size_t kFileNameCapacity = 4096;
// The temperatures a record holds (16 bits), which is what a typed temperature may be.
constexpr double kLowestTemperature = -32768.0;
constexpr double kHighestTemperature = 32767.0;
// The temperatures a line of the transcript lists one by one.
constexpr std::size_t kMostListedTemperatures = 10;

// A whole number of degrees, asked until one is given; Enter gives the default. Nothing when the
// user cancels.
std::optional<std::int32_t> askTemperature(const std::string& prompt, std::int32_t fallback,
                                           int controlBits) {
    for (;;) {
        // The control bits hold for the next input only, so they are set again on every turn.
        acedInitGet(controlBits, nullptr);
        double value = fallback;
        const int status = acedGetReal(prompt.c_str(), &value);
        if (status == RTNONE) {
            return fallback;
        }
        if (status != RTNORM) {
            return std::nullopt;
        }
        // The range is tested before the cast, because converting a double that does not fit the
        // integer is undefined. An answer of -10.5 is asked again, -10 is taken.
        if (value == std::trunc(value) && value >= kLowestTemperature &&
            value <= kHighestTemperature) {
            return static_cast<std::int32_t>(value);
        }
        acutPrintf("%s", "\nRequires a whole number of degrees from -32768 to 32767.");
    }
}

// The stringing temperatures the user asks for; nothing when the user cancels.
std::optional<std::vector<std::int32_t>> askTemperatures() {
    // The 0 for the control bits lets zero and negative degrees through, unlike the step further
    // down.
    const std::optional<std::int32_t> lowest = askTemperature(
        "\nLowest stringing temperature (F) <" + std::to_string(kDefaultStringingLowest) + ">:",
        kDefaultStringingLowest, 0);
    if (!lowest) {
        return std::nullopt;
    }
    std::optional<std::int32_t> highest;
    for (;;) {
        // The default is raised to the lowest temperature when that is higher, so Enter is a valid
        // answer. Were the usual default 120 and the lowest typed 150, the prompt would offer 150
        // and the range would be that one temperature.
        highest =
            askTemperature("\nHighest stringing temperature (F) <" +
                               std::to_string(std::max(kDefaultStringingHighest, *lowest)) + ">:",
                           std::max(kDefaultStringingHighest, *lowest), 0);
        // A cancel and a usable answer both leave the loop; the test after it tells them apart.
        if (!highest || *highest >= *lowest) {
            break;
        }
        acutPrintf("\nThe highest temperature must not be below the lowest, %d F.", *lowest);
    }
    if (!highest) {
        return std::nullopt;
    }
    for (;;) {
        // The control bits refuse zero and negative steps, so the list below is built with a step
        // of at least 1.
        const std::optional<std::int32_t> step = askTemperature(
            "\nTemperature step (F) <" + std::to_string(kDefaultStringingStep) + ">:",
            kDefaultStringingStep, RSG_NOZERO | RSG_NONEG);
        if (!step) {
            return std::nullopt;
        }
        std::vector<std::int32_t> temperatures = stringingTemperatures(*lowest, *highest, *step);
        // An empty list means too many temperatures. Only the step is asked again; the two limits
        // stand.
        if (!temperatures.empty()) {
            return temperatures;
        }
        acutPrintf("\nThat step gives more than %zu temperatures; take a larger one.",
                   kMostStringingTemperatures);
    }
}

// Feet, or feet and inches; nothing when the user cancels.
std::optional<SagUnit> askSagUnit() {
    for (;;) {
        // A fresh zeroed buffer on each turn keeps a rejected answer from leaking into the next
        // one.
        std::array<char, 64> typed{};
        if (acedGetString(0, "\nWrite sags in [Feet/feet-Inches] <Feet>:", typed.data(),
                          typed.size()) != RTNORM) {
            return std::nullopt;
        }
        std::string answer(typed.data());
        std::ranges::transform(answer, answer.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (answer.empty() || answer == "f" || answer == "feet") {
            return SagUnit::feet;
        }
        if (answer == "i" || answer == "feet-inches" || answer == "inches") {
            return SagUnit::feetInches;
        }
        acutPrintf("%s", "\nType Feet or I for feet-Inches.");
    }
}

// The spans' rows, computed from the stored design; the reason when they cannot be.
struct LineRows {
    // The command pairs these with the line's spans by index, so each span needs its entry even if
    // none of its rows is solved.
    std::vector<std::vector<StringingRow>> spans;  // as line.spans
    std::string problem;
};

// A line designed for the weather: its rows from the conductor stored with it.
LineRows weatherLineRows(const StoredLine& line, const StoredConductor& stored,
                         const std::vector<std::int32_t>& temperatures) {
    const StoredDesign design = storedDesign(stored);
    std::vector<weather::SpanInput> spans(line.spans.size());
    std::ranges::transform(line.spans, spans.begin(), [](const CatenarySpan& span) {
        // The height difference is right end minus left end, turned into feet: an end 2 units
        // higher at 20 ft per unit gives 40, a lower one a negative number.
        return weather::SpanInput{span.spanLength, (span.catenaryEndXY.y - span.catenaryStartXY.y) *
                                                       span.yScaleFeetperInch};
    });
    Result<std::vector<std::vector<StringingRow>>> rows =
        weatherStringingRows({design.conductor, design.creepCase, design.everydayTension,
                              design.coldest, design.hottest},
                             spans, temperatures);
    if (!rows) {
        return {{}, "the conductor stored with the line cannot be solved (" + rows.error() + ")"};
    }
    return {std::move(*rows), {}};
}

LineRows lineRows(const StoredLine& line, const std::vector<std::int32_t>& temperatures) {
    // The control cable alone decides which way the whole line is computed; the spans' own cables
    // are not asked for a weather conductor.
    if (const std::optional<StoredConductor> stored =
            readWeatherConductor(line.control.cableObjectId)) {
        return weatherLineRows(line, *stored, temperatures);
    }
    // Stored values are held against the parameter rules before any solving, and the message names
    // the record key of the one that breaks them.
    if (const std::optional<ParameterProblem> problem =
            findParameterProblem(parametersOf(line.control))) {
        return {{},
                "the stored values of the control span cannot be solved (" +
                    std::string(problem->parameter.recordKey) + " " + problem->rule + ")"};
    }
    // Computed once, ahead of the loop, since the rows of the other spans are derived from these.
    const std::vector<StringingRow> control = controlStringingRows(line.control, temperatures);
    LineRows rows;
    int number = 0;
    for (const CatenarySpan& span : line.spans) {
        ++number;
        // When the control span is part of the line, its rows are used as they are. When it was
        // picked apart from the line, no span matches and each one is computed below.
        if (span.cableObjectId == line.control.cableObjectId) {
            rows.spans.push_back(control);
            continue;
        }
        // The number is counted from 1 at the left, so the message names the span as the file and
        // chart number it.
        if (const std::optional<ParameterProblem> problem =
                findParameterProblem(parametersOf(span))) {
            return {{},
                    "the stored values of span " + std::to_string(number) + " cannot be solved (" +
                        std::string(problem->parameter.recordKey) + " " + problem->rule + ")"};
        }
        // The tension limit is the control span's, not the span's own, so the line is computed
        // under one limit.
        rows.spans.push_back(
            spanStringingRows(span, line.control.getMaxCableTensionAllowed(), control));
    }
    return rows;
}

StringingSpan stringingSpanOf(const CatenarySpan& span, std::vector<StringingRow> rows,
                              const PoleLabels& poles) {
    const double xScale = span.xScaleFeetperInch;
    const double yScale = span.yScaleFeetperInch;
    // Poles are looked up by x in drawing units, but the end points are handed on in feet: x = 12
    // at 100 ft per unit becomes 1200. Scaling before the lookup would search in the wrong place.
    return {poles.ofSpan(span.catenaryStartXY.x, span.catenaryEndXY.x),
            {span.catenaryStartXY.x * xScale, span.catenaryStartXY.y * yScale},
            {span.catenaryEndXY.x * xScale, span.catenaryEndXY.y * yScale},
            span.spanLength,
            span.weightPerFoot,
            std::move(rows)};
}

// The heading of a line designed for the weather: its conductor, criteria and ruling span.
std::string weatherHeading(const CatenarySpan& control, const StoredConductor& conductor) {
    // This record may be absent without stopping the chart; the heading then shows ? for the
    // criteria and 0.00 for the ruling span.
    const std::optional<WeatherDesignRecord> design = readWeatherDesign(control.cableObjectId);
    std::array<char, 512> text{};
    // Each line starts with # and ends with its own line break, which has to be kept when one is
    // added. Text beyond 511 characters is cut.
    std::snprintf(text.data(), text.size(),
                  "# Conductor: %s (%s), %.4g lb/ft; criteria %s\n"
                  "# Number of conductors: %d\n"
                  "# Everyday tension: %.0f lb, initial, at %.0f F (design temperatures %.0f to "
                  "%.0f F)\n"
                  "# Ruling span: %.2f ft\n",
                  conductor.codeWord.c_str(), conductor.family.c_str(), conductor.weightPerFoot,
                  design ? design->criteria.c_str() : "?", control.noConductors,
                  conductor.everydayTension, conductor.creepCaseTemperature, conductor.coldest,
                  conductor.hottest, design ? design->rulingSpan : 0.0);
    return text.data();
}

StringingDesign designOf(const CatenarySpan& control, const PoleLabels& poles) {
    // The same test on the same cable as in lineRows, so the heading describes the way the rows
    // were computed.
    if (const std::optional<StoredConductor> stored = readWeatherConductor(control.cableObjectId)) {
        StringingDesign design;
        design.weightPerFoot = stored->weightPerFoot;
        design.noConductors = control.noConductors;
        // Rounded to the nearest whole degree, so 211.6 is reported as 212.
        design.cableMinTemperature = static_cast<std::int32_t>(std::lround(stored->coldest));
        design.cableMaxTemperature = static_cast<std::int32_t>(std::lround(stored->hottest));
        design.weatherHeading = weatherHeading(control, *stored);
        return design;
    }
    // The values are matched to StringingDesign's members by position. The absolute value gives a
    // positive span length even when the control points were picked from right to left.
    return {
        control.weightPerFoot,
        control.coeffExpansion,
        control.coeff10YearCreep,
        control.noConductors,
        control.getMaxCableTensionAllowed(),
        control.cableMinTemperature,
        control.cableMaxTemperature,
        poles.ofSpan(control.catenaryStartXY.x, control.catenaryEndXY.x),
        std::fabs(control.catenaryEndXY.x - control.catenaryStartXY.x) * control.xScaleFeetperInch,
        {}};
}

// One curve per set of spans of equal length and tension, as the chart writes them (to the
// foot, to the pound): "Span 2 (340 ft)", "Spans 3, 4, 9 (240 ft)". Spans of one set differ in
// sag only by their height differences, a few hundredths of a foot; the curve is the first
// one's, the file gives each span's own. Only solved rows are drawn.
std::vector<SagCurve> sagCurves(const std::vector<StringingSpan>& spans) {
    std::vector<SagCurve> curves;
    // Runs parallel to the curves: entry k holds the numbers of the spans that share curve k, so
    // the two lists must grow together.
    std::vector<std::vector<int>> members;
    std::map<std::string, std::size_t> byKey;
    int number = 0;
    for (const StringingSpan& span : spans) {
        ++number;
        std::array<char, 64> length{};
        // The rounded length opens the key, and each solved row adds its rounded tension. Spans of
        // 339.8 and 340.3 ft with tensions near 2100 and 1950 lb both give "340,2100,1950" and
        // share one curve.
        std::snprintf(length.data(), length.size(), "%.0f", span.spanLength);
        std::string key = length.data();
        SagCurve curve;
        for (const StringingRow& row : span.rows) {
            // An unsolved row adds neither a point nor a tension, so it does not keep two spans
            // apart.
            if (row.solved) {
                curve.points.push_back({row.row.cableTemperature, row.row.spanSag});
                std::array<char, 64> tension{};
                std::snprintf(tension.data(), tension.size(), ",%.0f", row.row.cableTension);
                key += tension.data();
            }
        }
        // The size before the push is the index a new curve will get. If the key is known, the
        // stored index stays and the curve just built is dropped.
        const auto [found, added] = byKey.try_emplace(key, curves.size());
        if (added) {
            // Only the length for now, because the spans sharing the curve are not known until the
            // loop is done; the second loop puts their numbers in front.
            curve.label = std::string(" (") + length.data() + " ft)";
            curves.push_back(std::move(curve));
            members.emplace_back();
        }
        members[found->second].push_back(number);
    }
    for (std::size_t k = 0; k < curves.size(); ++k) {
        std::string names = members[k].size() == 1 ? "Span " : "Spans ";
        for (std::size_t m = 0; m < members[k].size(); ++m) {
            names += (m == 0 ? "" : ", ") + std::to_string(members[k][m]);
        }
        curves[k].label = names + curves[k].label;
    }
    return curves;
}

// Right of the line's last pole, its bottom a little below the lowest attachment point.
AcGePoint2d cornerBesideTheLine(const std::vector<CatenarySpan>& spans) {
    double right = spans.front().catenaryEndXY.x;
    double lowest = spans.front().catenaryStartXY.y;
    for (const CatenarySpan& span : spans) {
        // Both ends of each span are compared, so the result does not depend on which way a span
        // runs.
        right = std::max({right, span.catenaryStartXY.x, span.catenaryEndXY.x});
        lowest = std::min({lowest, span.catenaryStartXY.y, span.catenaryEndXY.y});
    }
    // With the rightmost point at x = 24 the chart starts at 25.5. Half its height lies below the
    // lowest attachment point.
    return {right + kRoomBesideTheLine, lowest - kSagChartHeight / 2.0};
}

// The chart moved right, step by step, until none of its texts meets another text; as it was
// when no step clears them.
SagChart chartInTheClear(const SagChart& chart, const TextRoom& room) {
    for (int step = 0; step <= kMostChartSteps; ++step) {
        // Each try moves the original chart, not the last try, so step 3 lies 1.5 units from the
        // first place. Step 0 tests the place as laid out.
        SagChart moved = movedChart(chart, step * kChartStep, 0.0);
        const bool clear = std::ranges::all_of(moved.texts, [&room](const ChartText& text) {
            // A text whose extents cannot be had counts as not clear. Since that can hold at each
            // step, the chart may come back unmoved.
            const std::optional<AcDbExtents> box = placedTextExtents(text.text);
            return box && room.isFree(*box);
        });
        if (clear) {
            return moved;
        }
    }
    return chart;
}

// "-20, -10 F" or "14 temperatures from -40 to 250 F" for the rows outside the design; empty
// when there are none.
std::string outsideTemperatures(const std::vector<StringingRow>& rows) {
    std::vector<std::int32_t> outside;
    for (const StringingRow& row : rows) {
        if (!row.withinDesign) {
            outside.push_back(row.row.cableTemperature);
        }
    }
    if (outside.empty()) {
        return {};
    }
    // Ten temperatures are still listed one by one, eleven are summed up. The first and last are
    // the lowest and highest only while the rows keep their rising order.
    if (outside.size() > kMostListedTemperatures) {
        return std::to_string(outside.size()) + " temperatures from " +
               std::to_string(outside.front()) + " to " + std::to_string(outside.back()) + " F";
    }
    std::string listed;
    for (const std::int32_t temperature : outside) {
        listed += (listed.empty() ? "" : ", ") + std::to_string(temperature);
    }
    return listed + " F";
}

std::string drawingFileName() {
    // Without a manager, a document or a name the result is empty, which defaultChartFile answers
    // with its fixed file name.
    const AcApDocManager* const manager = acDocManagerPtr();
    const AcApDocument* const document = manager == nullptr ? nullptr : manager->curDocument();
    const char* const name = document == nullptr ? nullptr : document->fileName();
    return name == nullptr ? std::string() : std::string(name);
}

}  // namespace

// The chart file goes beside the drawing: plans/line7.dwg gives plans/line7-stringing.csv. A
// drawing without a name gives stringing-chart.csv with no folder, which means the current
// directory.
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
    const std::optional<std::vector<std::int32_t>> temperatures = askTemperatures();
    // Left empty when the temperatures were cancelled too, so the one test below covers both
    // questions.
    const std::optional<SagUnit> unit = temperatures ? askSagUnit() : std::nullopt;
    if (!unit) {
        acutPrintf("%s", "\nStringchart cancelled; nothing was written.");
        return;
    }
    const std::filesystem::path fallback = defaultChartFile(drawingFileName());
    const std::string filePrompt = "\nStringing chart file <" + fallback.string() + ">:";
    std::vector<char> typed(kFileNameCapacity, '\0');
    // The 1 lets the answer contain spaces, so that only Enter ends it and a path with blanks can
    // be typed.
    if (acedGetString(1, filePrompt.c_str(), typed.data(), typed.size()) != RTNORM) {
        acutPrintf("%s", "\nStringchart cancelled; nothing was written.");
        return;
    }
    // Enter leaves the zeroed buffer empty and selects the default file.
    const std::filesystem::path file = typed.front() == '\0' ? fallback : typed.data();
    ads_point picked = {0.0, 0.0, 0.0};
    // Stays empty when the user presses Enter; that later selects the place beside the line.
    std::optional<AcGePoint2d> pickedCorner;
    const int cornerStatus =
        acedGetPoint(nullptr, "\nLower left corner of the chart <beside the line>:", picked);
    if (cornerStatus == RTNORM) {
        pickedCorner = AcGePoint2d(picked[0], picked[1]);
    } else if (cornerStatus != RTNONE) {
        acutPrintf("%s", "\nStringchart cancelled; nothing was written.");
        return;
    }

    // Solved before the file is opened for writing, so a line that cannot be solved leaves an
    // existing file as it was.
    const LineRows rows = lineRows(line, *temperatures);
    if (!rows.problem.empty()) {
        acutPrintf("\nStringchart ended: %s; nothing was written.", rows.problem.c_str());
        return;
    }
    // Read from the drawing once and used for the spans and the control span alike.
    const PoleLabels poles = PoleLabels::ofWorkingDrawing();
    std::vector<StringingSpan> spans;
    std::size_t rowCount = 0;
    for (std::size_t k = 0; k < line.spans.size(); ++k) {
        spans.push_back(stringingSpanOf(line.spans[k], rows.spans[k], poles));
        rowCount += spans.back().rows.size();
    }
    const StringingDesign design = designOf(line.control, poles);
    // An empty text means the file was written; otherwise the command ends before the drawing is
    // touched.
    if (const std::string problem = writeTextFile(file, stringingChartCsv(design, spans, *unit));
        !problem.empty()) {
        acutPrintf("\nStringchart ended: %s; nothing was written.", problem.c_str());
        return;
    }
    acutPrintf("\nStringing chart of %zu spans and %zu rows, %s, written to %s.", spans.size(),
               rowCount, kStringingState, file.string().c_str());
    std::vector<std::string> notes;
    // The first span speaks for the line here, because the spans were all computed for the same
    // list of temperatures.
    if (const std::string outside = outsideTemperatures(spans.front().rows); !outside.empty()) {
        const std::string note = "Rows at " + outside + " lie outside the design temperatures (" +
                                 std::to_string(design.cableMinTemperature) + " to " +
                                 std::to_string(design.cableMaxTemperature) + " F)";
        acutPrintf("\n%s; the file marks them so.", note.c_str());
        // The same words go onto the chart, with a full stop in place of the remark about the
        // file.
        notes.push_back(note + ".");
    }
    const auto unsolved = std::ranges::count_if(
        spans.front().rows, [](const StringingRow& row) { return !row.solved; });
    if (unsolved > 0) {
        acutPrintf(
            "\nAt %td of the temperatures no tension strings the control span; those rows "
            "are empty and marked so.",
            unsolved);
    }

    const AcDbObjectId control = line.control.cableObjectId;
    const std::optional<std::vector<AcDbObjectId>> last =
        lastMarks(control, kStringchartMarksEntryName, kLayer);
    // The old chart's marks are needed here, so there is no room to ask for when they could not be
    // read.
    const std::optional<TextRoom> room =
        last ? TextRoom::ofWorkingDrawing(*last) : std::optional<TextRoom>();
    // The order matters: the old chart is erased last, only when the layer and the room are there,
    // so an earlier refusal leaves it standing. A room also implies that the marks were read,
    // which makes the use of *last valid.
    if (makeLayer(kLayer, kChartColour) != Acad::eOk || !room || !eraseMarks(*last)) {
        acutPrintf("%s",
                   "\nStringchart stopped: the host refused to make room for the chart; the file "
                   "is written, the chart not drawn.");
        return;
    }
    const std::string title =
        "Stringing chart: sag against temperature, " + std::string(kStringingState);
    const std::vector<SagCurve> curves = sagCurves(spans);
    // A corner the user picked is kept even if the chart's texts meet others there; only the place
    // chosen by the command is shifted to find free room.
    const SagChart chart =
        pickedCorner
            ? sagChartLayout(curves, *pickedCorner, title, notes)
            : chartInTheClear(sagChartLayout(curves, cornerBesideTheLine(line.spans), title, notes),
                              *room);
    const DrawnChart drawn = drawSagChart(chart, EntityLook{kLayer, {}});
    // The marks are stored before looking at whether the drawing was refused, so the entities
    // reported for an incomplete chart can be erased by the next run.
    const bool kept = keepMarks(control, kStringchartMarksEntryName, drawn.ids) == Acad::eOk;
    if (drawn.refused || !kept) {
        acutPrintf("%s",
                   "\nStringchart stopped: the host refused to draw the chart or to store what "
                   "it drew; it is incomplete.");
    }
}

}  // namespace fennimar
