/*
 * Finds out what the file lacks and gives each missing piece its handles from one running counter.
 * The same drawing and index give the same plan, because the steps run in a fixed order; moving
 * one changes the handles of those after it.
 */
#include "dxf/drawing_plan.h"

#include "dxf/kept_tags.h"

namespace fennimar::dxf {

Result<WritePlan> planWrite(const DrawingDatabase& drawing, const DrawingIndex& index) {
    if (drawing.blockTableId().isNull() || drawing.modelSpaceId().isNull() ||
        drawing.paperSpaceId().isNull() || drawing.namedObjectsDictionaryId().isNull()) {
        return Failure{
            "the drawing has no block table, model space, paper space or root dictionary"};
    }
    const Failure noHandles{"the drawing has no handle left for what its file needs"};
    std::uint64_t next = drawing.handleSeed().value();
    if (next == 0) {
        return noHandles;
    }
    // Reserves consecutive handles and returns the first: with next at 80, take(3) returns 80 and
    // leaves next at 83.
    const auto take = [&next](std::uint64_t count = 1) {
        const std::uint64_t first = next;
        next += count;
        return first;
    };
    WritePlan plan;
    for (const std::string_view table : kStandardTables) {
        if (!index.hasTable(table)) {
            const std::uint64_t first = take(standardTableHandles(table));
            plan.tables.emplace_back(table, first);
            if (table == "STYLE") {
                plan.links.textStyle = standardTextStyleHandle(first);
            }
        }
    }
    for (const AcDbObjectId record : index.blockRecords()) {
        // A record with a kept BLOCK gets no marks, and writeBlocks relies on this same test.
        if (KeptRecord(drawing.preservedTags(record), "BLOCK").empty()) {
            BlockMarks marks;
            marks.begin = take();
            marks.end = take();
            plan.blockMarks.emplace(record.serial(), marks);
        }
    }
    if (!index.rootHasEntry("ACAD_GROUP")) {
        plan.groups = take();
    }
    if (!index.rootHasEntry("ACAD_LAYOUT")) {
        plan.layouts = take();
        plan.modelLayout = take();
        plan.paperLayout = take();
    }
    if (!index.rootHasEntry("ACAD_MLINESTYLE")) {
        plan.mlineStyles = take();
        plan.mlineStyle = take();
    }
    if (!index.rootHasEntry("ACAD_PLOTSTYLENAME")) {
        plan.plotStyles = take();
        plan.plotStyleNormal = take();
        plan.links.plotStyle = plan.plotStyleNormal;
    }
    // The counter is unsigned and wraps past its largest value, so ending below the seed means the
    // handles ran out. From a seed two below the wrap, four handles leave next at 2.
    if (next < drawing.handleSeed().value()) {
        return noHandles;
    }
    plan.seed = next;
    return plan;
}

}  // namespace fennimar::dxf
