#pragma once
// The cable of one span: an open lightweight polyline traced along the span's catenary, scaled
// separately in x and y from feet to drawing units.

#include <optional>
#include <string>
#include <vector>

#include "engine/catenary_span.h"
#include "host/acge.h"

namespace fennimar {

// The vertices of the cable of a solved span (low point, support distances and tension
// current): the start point, up to 49 samples of the left branch, the low point, up to 49
// samples of the right branch, the end point. Each branch is cut into 50 equal horizontal steps
// and the exact attachment point stands in for the last one. A sample (and the low point) is
// kept only when its x lies within the span, so a low point outside the span drops the samples
// beyond the nearer support.
[[nodiscard]] std::vector<AcGePoint2d> catenaryVertices(const CatenarySpan& span);

// Appends the span's cable to model space or paper space (where the drawing's last entity
// lies), stores its id in span.cableObjectId and asks the host to redisplay it. Returns the
// cable's handle text, or nothing (and leaves span.cableObjectId as it was) when the host
// refuses to append it.
std::optional<std::string> drawCatenary(CatenarySpan& span);

}  // namespace fennimar
