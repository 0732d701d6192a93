/*
 * Carries one run from dialog to drawing in a fixed order: values, picked points, checks on both,
 * the design computed in memory, then its replay into the drawing. A step that fails returns at
 * once, so the later ones can rely on what the earlier ones established. The control span goes
 * into the module state between the last check and the replay, when no computed value can end the
 * run any more.
 */
#include "commands/sag_command.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "commands/design/finite_results.h"
#include "commands/design/line_checks.h"
#include "commands/design/line_design.h"
#include "commands/design/recorded_design.h"
#include "commands/drawing_line_output.h"
#include "commands/extension_module.h"
#include "commands/module_state.h"
#include "commands/parameters_dialog.h"
#include "commands/picking.h"
#include "host/acutprintf.h"
#include "host/winuser.h"

namespace fennimar {

namespace {

// The most sag-table rows one run stores in all (rows per cable times cables).
constexpr std::int64_t kMaxStoredRows = 1000000;

// Says why picking ended the command; false when it did.
bool pickedAll(const PickOutcome& outcome) {
    switch (outcome.status) {
        case PickStatus::picked:
            return true;
        case PickStatus::cancelled:
            acutPrintf("\nSag cancelled at the %s; nothing was drawn.", outcome.pick.c_str());
            return false;
        case PickStatus::failed:
            acutPrintf("\nSag ended: no %s was picked; nothing was drawn.", outcome.pick.c_str());
            return false;
    }
    return false;
}

// Says which span's design left the reals, and with which value.
void reportNonFinite(const NonFiniteResult& found, int polePointCount) {
    const char* const cause =
        "(the points lie too far apart, or the cable is too heavy for its tension)";
    // Link number 0 stands for the control span, which has no pair of line points to name.
    if (found.linkNumber == 0) {
        acutPrintf(
            "\nSag ended: the control span's %s is not a finite number %s; nothing was "
            "drawn.",
            found.quantity.c_str(), cause);
        return;
    }
    // Links count from the right end of the line, points from the left. With 5 points, link 1
    // gives right = 5 and names the span from 4 to 5; link 4 gives right = 2, the span from 1 to
    // 2.
    const int right = polePointCount - found.linkNumber + 1;
    acutPrintf(
        "\nSag ended: the %s of the span from poleline attachment point %d to %d is not a "
        "finite number %s; nothing was drawn.",
        found.quantity.c_str(), right - 1, right, cause);
}

}  // namespace

void sagCommand() {
    AttachmentPointList polePoints;
    AttachmentPointList controlPoints;
    const ModuleResourceScope resources;

    SpanParameters parameters;
    {
        // The block ends the dialog's life before picking starts; the values are copied out of it
        // first.
        ParametersDialog dialog(nullptr);
        dialog.refusesUnsoundValues = true;
        if (dialog.DoModal() != IDOK) {
            return;
        }
        parameters = dialog.parameters;
    }

    // The || stops at the first failure, so the control span is not asked for once the line's
    // picking has ended the command.
    if (!pickedAll(pickAttachmentPoints(polePoints, "poleline attachment point", -1)) ||
        !pickedAll(pickAttachmentPoints(controlPoints, "control span attachment point", 2))) {
        return;
    }
    if (hasZeroLengthSpan(polePoints)) {
        acutPrintf("%s",
                   "\nSag ended: two neighbouring poleline attachment points have the same x; "
                   "nothing was drawn.");
        return;
    }
    // Every cable stores every sag-table row: the line's records must fit in memory.
    const std::int64_t storedRows =
        static_cast<std::int64_t>(sagTableTemperatures(parameters).size()) * polePoints.count();
    // The product is formed in 64 bits, so it cannot overflow before this test. With 20 rows per
    // cable, 50000 points give exactly 1000000 and pass; one point more is refused.
    if (storedRows > kMaxStoredRows) {
        acutPrintf(
            "\nSag ended: the line's cables would store %lld sag-table rows, more than %lld; "
            "nothing was drawn.",
            static_cast<long long>(storedRows), static_cast<long long>(kMaxStoredRows));
        return;
    }
    // Taken now because the list is moved into the design below, and a report of a bad span still
    // needs the count.
    const int polePointCount = polePoints.count();
    // Points come off the end of the list, so the one picked second is taken first; swapping these
    // two lines would swap start and end.
    const AcGePoint2d controlEnd = controlPoints.takeLast();
    const AcGePoint2d controlStart = controlPoints.takeLast();
    if (sameX(controlStart, controlEnd)) {
        acutPrintf("%s",
                   "\nSag ended: the two control span attachment points have the same x; "
                   "nothing was drawn.");
        return;
    }
    if (const std::optional<std::int32_t> temperature =
            findUnstringableRow(parameters, controlStart, controlEnd)) {
        acutPrintf(
            "\nSag ended: at %d F the control cable would be no longer than the straight line "
            "between its supports; nothing was drawn.",
            *temperature);
        return;
    }

    // The whole design is made and checked before the drawing sees any of it, so that a value
    // beyond the reals ends the command with nothing drawn or stored.
    RecordedDesign design;
    designLine(parameters, std::move(polePoints), controlStart, controlEnd, design);
    if (const std::optional<NonFiniteResult>& nonFinite = design.nonFinite()) {
        reportNonFinite(*nonFinite, polePointCount);
        return;
    }
    // A run that ended before this line leaves the previous run's control span in place.
    controlSpanEnd() = controlEnd;
    controlSpanStart() = controlStart;
    DrawingLineOutput output;
    design.replayInto(output);
}

}  // namespace fennimar
