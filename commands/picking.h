#pragma once
// Picking the attachment points of a line on the command line, from the leftmost on.

#include <string>
#include <string_view>

#include "commands/design/attachment_point_list.h"

namespace fennimar {

enum class PickStatus {
    picked,     // every point asked for (the pole line: up to "eXit" or a cancel)
    cancelled,  // the user cancelled a pick that must give a point
    failed,     // a pick gave no point (an input error of the host)
};

struct PickOutcome {
    PickStatus status = PickStatus::picked;
    // The pick that gave no point, as its prompt names it ("leftmost poleline attachment
    // point"); empty when every point was picked.
    std::string pick;
};

// The most points one use of pickAttachmentPoints takes, so that a script or a stuck input
// device cannot grow a line without bound: at this many the pole line ends as at "eXit", with a
// message.
inline constexpr int kMaxPickedPoints = 100000;

// Asks for the points and appends the x and y of each to the list, in the order picked. A count
// of -1 asks until the user types the keyword "eXit" (or X) or cancels at a "Pick next" prompt,
// which keeps the points picked so far; a count of 2 or more asks exactly that many; 0 or 1 asks
// for the first point only. The first pick, and every pick of a fixed count, must give a point:
// when one does not, picking stops there with the outcome saying which pick it was.
PickOutcome pickAttachmentPoints(AttachmentPointList& list, std::string_view noun, int count);

}  // namespace fennimar
