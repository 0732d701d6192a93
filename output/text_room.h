#pragma once
// Room for a new text among the texts of the drawing: the boxes of the single-line texts that
// stand in the block where new texts go, measured as the host lays them out, and the first of a
// command's candidate places whose box is clear of all of them and of the texts placed since.

#include <optional>
#include <span>
#include <vector>

#include "host/acdb.h"
#include "host/acdb_ids.h"
#include "output/text_label.h"

namespace fennimar {

// Boxes closer than this (drawing units) count as touching, so that placed texts keep a gap.
inline constexpr double kTextGap = 0.02;

// Whether two boxes overlap, or come closer than the gap.
[[nodiscard]] bool boxesMeet(const AcDbExtents& a, const AcDbExtents& b, double gap = kTextGap);

class TextRoom {
  public:
    TextRoom() = default;
    // The texts that stand now in the block where a new text goes, but for those leaving it
    // (the marks a run takes away); nothing when the host refused to read one.
    [[nodiscard]] static std::optional<TextRoom> ofWorkingDrawing(
        std::span<const AcDbObjectId> leaving = {});

    [[nodiscard]] bool isFree(const AcDbExtents& box) const;
    // A box from now on taken.
    void take(const AcDbExtents& box) { taken_.push_back(box); }
    // The first candidate whose box is free, which is then taken; nothing when none is.
    [[nodiscard]] std::optional<PlacedText> takeFirstFree(std::span<const PlacedText> candidates);

  private:
    std::vector<AcDbExtents> taken_;
};

}  // namespace fennimar
