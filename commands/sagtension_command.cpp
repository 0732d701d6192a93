/*
 * Turns a conductor, criteria and a line into drawn cables and a table of their tensions. Picked
 * points and a stored line are both brought into one LineToDesign, whose lists of replaced cables
 * and marks stay empty for picked points, so the rest of the command is the same for both. The
 * questions and the whole design come before the first change to the drawing. The new cables are
 * then drawn, the old ones erased, and the table is drawn last, with its marks kept on the first
 * new cable.
 */
#include "commands/sagtension_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/clearance_command.h"
#include "commands/design/line_checks.h"
#include "commands/design/span_operations.h"
#include "commands/design/weather_line_design.h"
#include "commands/extension_module.h"
#include "commands/picking.h"
#include "commands/stored_line.h"
#include "commands/stringchart_command.h"
#include "commands/weather_line_output.h"
#include "commands/weather_prompts.h"
#include "host/aced.h"
#include "output/drawn_marks.h"
#include "output/entity_erasure.h"
#include "output/weather_table.h"
#include "parameters/span_parameters.h"
#include "records/drawn_marks_record.h"
#include "records/weather_design_record.h"

namespace fennimar {

namespace {

// The most conductors a span can carry, as the span data stores them.
constexpr double kMostConductors = 32767.0;

// The line to design: its points and scales, and the cables of the line it replaces.
struct LineToDesign {
    // In drawing units and in the order of the line; n spans need n + 1 points.
    std::vector<AcGePoint2d> points;
    // Feet per drawing unit, as is yScale; whole numbers of at least 1 once the user has answered
    // for them.
    double xScale = 0.0;
    double yScale = 0.0;
    std::int32_t noConductors = 1;
    // Empty for a line picked point by point, which makes the erasing step a plain pass over
    // nothing.
    std::vector<AcDbObjectId> replaced;
    // What was drawn for the line replaced: its table, its clearances, its stringing chart.
    std::vector<AcDbObjectId> replacedMarks;
};

// The marks kept on a line's control cable, of every command that keeps them; nothing when the
// host refused to read them.
std::optional<std::vector<AcDbObjectId>> marksOfTheLine(AcDbObjectId control) {
    struct Kept {
        std::string_view entryName;
        const char* layer;
    };
    // Each row pairs the record entry of a command's marks with the layer they are looked up on. A
    // further command that keeps marks on the control cable needs a row here, or its drawing would
    // stay behind when the line is replaced.
    constexpr std::array<Kept, 3> kKept = {{{kWeatherTableMarksEntryName, "0"},
                                            {kClearanceMarksEntryName, kClearanceLayer},
                                            {kStringchartMarksEntryName, kStringchartLayer}}};
    std::vector<AcDbObjectId> marks;
    for (const Kept& kept : kKept) {
        const std::optional<std::vector<AcDbObjectId>> found =
            lastMarks(control, kept.entryName, kept.layer);
        // One refused entry gives up the whole list, so that a line is not replaced with only part
        // of its marks known.
        if (!found) {
            return std::nullopt;
        }
        marks.insert(marks.end(), found->begin(), found->end());
    }
    return marks;
}

enum class LineSource { points, cable };

std::optional<LineSource> askLineSource() {
    for (;;) {
        // The host applies this call to the next input only, so it is repeated on each turn of the
        // loop.
        acedInitGet(0, "Points Cable");
        std::vector<char> typed(64, '\0');
        if (acedGetString(0, "\nLine from its attachment Points or a designed Cable <Points>:",
                          typed.data(), typed.size()) != RTNORM) {
            return std::nullopt;
        }
        std::string answer(typed.data());
        // The cast to unsigned char matters: tolower is undefined for a negative char, which a
        // letter outside ASCII can be.
        std::ranges::transform(answer, answer.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (answer.empty() || answer == "p" || answer == "points") {
            return LineSource::points;
        }
        if (answer == "c" || answer == "cable") {
            return LineSource::cable;
        }
        acutPrintf("%s", "\nAnswer Points or Cable.");
    }
}

// A positive number, Enter for the default; nothing when cancelled.
std::optional<double> askPositive(const std::string& question, double fallback) {
    // The host itself refuses zero and negative numbers here. Enter stays allowed and comes back
    // as RTNONE.
    acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    std::array<char, 64> shown{};
    // The prompt shows six significant digits, but Enter returns the full value: 1234.5678 is
    // shown as 1234.57 and returned unrounded.
    std::snprintf(shown.data(), shown.size(), "%g", fallback);
    const std::string prompt = question + " <" + shown.data() + ">:";
    double value = fallback;
    const int status = acedGetReal(prompt.c_str(), &value);
    if (status == RTNONE) {
        return fallback;
    }
    // A status other than a number or Enter counts as a cancel.
    return status == RTNORM ? std::optional(value) : std::nullopt;
}

std::optional<std::int32_t> askConductorCount(std::int32_t fallback) {
    for (;;) {
        const std::optional<double> count =
            askPositive("\nNumber of conductors", static_cast<double>(fallback));
        if (!count) {
            return std::nullopt;
        }
        // 2.5 is asked again, as is 40000. Zero and negatives were already refused at the prompt,
        // and the upper bound makes the cast below fit.
        if (*count == std::floor(*count) && *count <= kMostConductors) {
            return static_cast<std::int32_t>(*count);
        }
        acutPrintf("\nThe number of conductors is a whole number from 1 to %.0f.", kMostConductors);
    }
}

// Scales in whole feet per drawing unit, as the spans store them.
bool askScalesAndConductors(LineToDesign& line) {
    const std::optional<double> x =
        askPositive("\nHorizontal scale (ft per drawing unit)", line.xScale);
    if (!x) {
        return false;
    }
    const std::optional<double> y =
        askPositive("\nVertical scale (ft per drawing unit)", line.yScale);
    if (!y) {
        return false;
    }
    // Both answers are in before either scale is stored. The lower bound of 1 keeps a small
    // fraction from becoming a scale of 0 when it is made whole.
    line.xScale = std::max(1, wholeFeetPerDrawingUnit(*x));
    line.yScale = std::max(1, wholeFeetPerDrawingUnit(*y));
    const std::optional<std::int32_t> count = askConductorCount(line.noConductors);
    if (!count) {
        return false;
    }
    line.noConductors = *count;
    return true;
}

std::optional<LineToDesign> pickedLine() {
    const SpanParameters defaults;
    // The members are filled by position, so the order of LineToDesign's fields must not change
    // without this list and the one in storedLine.
    LineToDesign line{
        {}, defaults.xScaleFeetperInch, defaults.yScaleFeetperInch, defaults.noConductors, {}, {}};
    if (!askScalesAndConductors(line)) {
        acutPrintf("%s", "\nSagtension cancelled; nothing was drawn.");
        return std::nullopt;
    }
    AttachmentPointList points;
    const PickOutcome outcome = pickAttachmentPoints(points, "poleline attachment point", -1);
    if (outcome.status != PickStatus::picked) {
        acutPrintf("\nSagtension ended: no %s was picked; nothing was drawn.",
                   outcome.pick.c_str());
        return std::nullopt;
    }
    if (hasZeroLengthSpan(points)) {
        acutPrintf("%s",
                   "\nSagtension ended: two neighbouring poleline attachment points have the "
                   "same x; nothing was drawn.");
        return std::nullopt;
    }
    // Taking from the end gives the points backwards: A, B, C picked arrive as C, B, A, and the
    // reverse below restores the order in which they were picked.
    while (!points.empty()) {
        line.points.push_back(points.takeLast());
    }
    std::ranges::reverse(line.points);
    return line;
}

std::optional<LineToDesign> storedLine() {
    const StoredLine stored = selectStoredLine("Sagtension");
    if (!stored.problem.empty()) {
        // Printed through %s, so that a percent sign in the text is not read as a conversion.
        acutPrintf("%s", stored.problem.c_str());
        return std::nullopt;
    }
    // The leftmost span's scales and conductor count are used for the whole new line; a stored
    // count below 1 becomes 1.
    const CatenarySpan& first = stored.spans.front();
    LineToDesign line{
        {}, first.xScaleFeetperInch, first.yScaleFeetperInch, std::max(1, first.noConductors), {},
        {}};
    // Each span gives its left point and the last one its right point as well, so 3 spans give 4
    // points. A span's right end is taken to be the next one's start.
    for (const CatenarySpan& span : stored.spans) {
        line.points.push_back(span.catenaryStartXY);
        line.replaced.push_back(span.cableObjectId);
    }
    line.points.push_back(stored.spans.back().catenaryEndXY);
    // Read before the question, so that the user is not asked to replace a line whose marks cannot
    // be found.
    std::optional<std::vector<AcDbObjectId>> marks = marksOfTheLine(stored.control.cableObjectId);
    if (!marks) {
        acutPrintf("%s", "\nSagtension ended: the host refused to read the span records.");
        return std::nullopt;
    }
    line.replacedMarks = std::move(*marks);
    const std::size_t count = stored.spans.size();
    acedInitGet(0, "Yes No");
    std::vector<char> typed(16, '\0');
    const std::string prompt = "\nReplace the " + std::to_string(count) + " cable" +
                               (count == 1 ? "" : "s") + " of this line? [Yes/No] <No>:";
    const int status = acedGetString(0, prompt.c_str(), typed.data(), typed.size());
    // Only the first letter counts. The buffer starts zeroed, so Enter leaves a null character
    // here and means No.
    const char answer = static_cast<char>(std::tolower(static_cast<unsigned char>(typed[0])));
    if (status != RTNORM || answer != 'y') {
        acutPrintf("%s", "\nSagtension ended; the line stays as it was.");
        return std::nullopt;
    }
    return line;
}

// Needs at least one point, since the result of the search is dereferenced; the command has
// checked for two by then.
double highestPoint(const std::vector<AcGePoint2d>& points) {
    return std::ranges::max_element(points, {}, &AcGePoint2d::y)->y;
}

std::string tableTitle(const ChosenConductor& conductor, const ChosenCriteria& criteria,
                       const WeatherLine& line) {
    const weather::TensionDesign& design = line.design;
    std::array<char, 512> text{};
    // A long conductor or criteria name cuts the title at 511 characters instead of overrunning
    // the buffer. The governing case is an index into the table's cases, and at() throws if it
    // lies outside them.
    std::snprintf(text.data(), text.size(),
                  "%s, %s: ruling span %.1f ft, %.0f lb everyday; governed by %s (%.0f lb)",
                  conductor.name.c_str(), criteria.name.c_str(), design.table.rulingSpan,
                  design.table.everydayTension,
                  design.table.cases.at(design.governingCase).name.c_str(), design.governingLimit);
    return text.data();
}

}  // namespace

void sagtensionCommand() {
    const ModuleResourceScope resources;
    const std::optional<weather::ConductorCatalogue> catalogue = askCatalogue();
    if (!catalogue) {
        return;
    }
    const std::optional<ChosenConductor> conductor = askConductor(*catalogue);
    if (!conductor) {
        return;
    }
    const std::optional<ChosenCriteria> criteria = askCriteria();
    if (!criteria) {
        return;
    }
    const std::optional<LineSource> source = askLineSource();
    if (!source) {
        acutPrintf("%s", "\nSagtension cancelled; nothing was drawn.");
        return;
    }
    // Both ways print their own reason when they give no line, so the test below returns without a
    // message.
    std::optional<LineToDesign> line = *source == LineSource::points ? pickedLine() : storedLine();
    if (!line) {
        return;
    }
    // Picking can end after the first point, and a single point has no span to design.
    if (line->points.size() < 2) {
        acutPrintf("%s",
                   "\nSagtension ended: a line needs two attachment points at least; "
                   "nothing was drawn.");
        return;
    }

    const WeatherLineInput input{line->points, line->xScale, line->yScale,
                                 defaultStringingTemperatures()};
    const Result<WeatherLine> designed =
        designWeatherLine(conductor->conductor, criteria->cases, input);
    // Nothing in the drawing has changed up to here, so a failed design needs no undoing.
    if (!designed) {
        acutPrintf("\nSagtension ended: %s; nothing was drawn.", designed.error().c_str());
        return;
    }
    const std::string title = tableTitle(*conductor, *criteria, *designed);
    const std::vector<WeatherTableRow> rows = weatherTableRows(*designed);
    // Printed before anything is drawn, so the figures are in the transcript even if the host
    // refuses the drawing.
    acutPrintf("\n%s%s", title.c_str(), weatherTableText(rows).c_str());

    const WeatherLineNames names{conductor->name, criteria->name, line->noConductors};
    const std::optional<std::vector<AcDbObjectId>> cables =
        drawWeatherLine(conductor->conductor, *designed, names, line->xScale, line->yScale);
    // The replaced line has not been touched yet and stays whole when the new cables cannot be
    // drawn.
    if (!cables) {
        return;
    }
    // The old line goes only after the new cables exist, so a refusal cannot leave the drawing
    // with neither. The marks are tried only when the cables were erased.
    if (eraseEntities(line->replaced) != Acad::eOk || !eraseMarks(line->replacedMarks)) {
        acutPrintf("%s",
                   "\nSagtension stopped: the host refused to erase a cable of the line "
                   "replaced, or what was drawn for it.");
        return;
    }
    const AcGePoint2d corner =
        weatherTableCorner(line->points.front().x, highestPoint(line->points));
    const DrawnMarks table = drawWeatherTable(title, rows, corner, EntityLook{});
    // The leftmost cable carries the line's links, and so its marks.
    if (table.refused ||
        keepMarks(cables->front(), kWeatherTableMarksEntryName, table.ids) != Acad::eOk) {
        // The new cables are already in the drawing and stay there; only the table is affected.
        acutPrintf("%s", "\nSagtension stopped: the host refused to draw all of the table.");
        return;
    }
    acutPrintf("\nSagtension drew %zu cable%s at the largest final sag.", designed->spans.size(),
               designed->spans.size() == 1 ? "" : "s");
}

}  // namespace fennimar
