/*
 * Prompts for points one after another and appends each to the caller's list at once. A pick that
 * fails does not take back earlier ones, so after any outcome but `picked` the list may be partly
 * filled.
 */
#include "commands/picking.h"

#include "host/aced.h"
#include "host/acutprintf.h"

namespace fennimar {

namespace {

PickOutcome missedPick(int result, std::string pick) {
    return {result == RTCAN ? PickStatus::cancelled : PickStatus::failed, std::move(pick)};
}

AcGePoint2d planPoint(const ads_point point) {
    return {point[0], point[1]};
}

}  // namespace

PickOutcome pickAttachmentPoints(AttachmentPointList& list, std::string_view noun, int count) {
    // Any negative count means an open-ended line, not just -1.
    const bool untilExit = count < 0;
    const std::string nounText(noun);
    ads_point point = {0.0, 0.0, 0.0};

    const std::string firstPrompt = "\nPick leftmost " + nounText + ":";
    const int firstResult = acedGetPoint(nullptr, firstPrompt.c_str(), point);
    if (firstResult != RTNORM) {
        return missedPick(firstResult, "leftmost " + nounText);
    }
    list.append(planPoint(point));

    const std::string nextPrompt = "\nPick next " + nounText + (untilExit ? "(eXit):" : ":");
    // `picked` is the number of points already in the list. With a count of 2, the pass at 1 asks
    // for a point and the pass at 2 ends the loop.
    for (int picked = 1;; ++picked) {
        if (picked >= kMaxPickedPoints) {
            acutPrintf("\nNo more than %d %ss can be picked; the line ends at the last one.",
                       kMaxPickedPoints, nounText.c_str());
            break;
        }
        if (untilExit) {
            // acedInitGet holds for the next input call only, so it is repeated on every pass.
            // RSG_NONULL keeps Enter from ending the line.
            acedInitGet(RSG_NONULL, "eXit");
        } else if (picked >= count) {
            break;
        }
        // A copy of the last point for the rubber band, since the call writes the new pick into
        // `point`.
        const ads_point basePoint = {point[0], point[1], point[2]};
        const int result = acedGetPoint(basePoint, nextPrompt.c_str(), point);
        if (untilExit && (result == RTKWORD || result == RTCAN)) {
            break;
        }
        if (result != RTNORM) {
            return missedPick(result, "next " + nounText);
        }
        list.append(planPoint(point));
    }
    return {};
}

}  // namespace fennimar
