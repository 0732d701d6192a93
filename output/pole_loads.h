#pragma once
// The pole-load labels of one span set: the vertical and horizontal loads at both ends of the
// line and the summed vertical load at every pole shared by two spans, each a text turned to
// read along its pole, beginning 0.1 above the attachment point.

#include <string>
#include <vector>

#include "host/acadstrc.h"
#include "host/acge.h"
#include "output/text_label.h"

namespace fennimar {

// What the labels need of one span, as stored with its cable.
struct SpanPoleLoads {
    AcGePoint2d leftPoint;
    AcGePoint2d rightPoint;
    double leftPoleLoad = 0.0;
    double rightPoleLoad = 0.0;
    double leftPoleHorizLoad = 0.0;
    double rightPoleHorizLoad = 0.0;
};

// A label with its position, modes and rotation.
using PoleLoadLabel = PlacedText;

// The labels of the spans in the order of the control span's links (span 1 is the rightmost,
// and the right pole of span j is the left pole of span j - 1), in drawing order: the two labels
// of the right end, one label per shared pole, the two labels of the left end. No spans, no
// labels.
[[nodiscard]] std::vector<PoleLoadLabel> poleLoadLabels(const std::vector<SpanPoleLoads>& spans);

}  // namespace fennimar
