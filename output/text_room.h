#pragma once
// Room for a new text among the texts and the linework of the drawing: the boxes of the
// single-line texts that stand in the block where new texts go, measured as the host lays them
// out, the straight pieces of its lines and lightweight polylines (the profile's poles and
// ground, the cables, the marks; an arc by its chord), and the first of a command's candidate
// places whose box is clear of all of them and of the texts and pieces placed since. Other kinds
// of entity (circles, inserts, ...) are not looked at.

#include <optional>
#include <span>
#include <vector>

#include "host/acdb.h"
#include "host/acdb_ids.h"
#include "host/acge.h"
#include "output/text_label.h"

namespace fennimar {

// Boxes closer than this (drawing units) count as touching, so that placed texts keep a gap.
inline constexpr double kTextGap = 0.02;

// Whether two boxes overlap, or come closer than the gap.
[[nodiscard]] bool boxesMeet(const AcDbExtents& a, const AcDbExtents& b, double gap = kTextGap);

// A straight piece of linework.
struct LinePiece {
    AcGePoint2d from;
    AcGePoint2d to;
};

// Whether the piece passes through the box, or comes closer to it than the gap.
[[nodiscard]] bool pieceCrossesBox(const LinePiece& piece, const AcDbExtents& box,
                                   double gap = kTextGap);

class TextRoom {
  public:
    TextRoom() = default;
    // The texts and linework that stand now in the block where a new text goes, but for those
    // leaving it (the marks a run takes away); nothing when the host refused to read one.
    [[nodiscard]] static std::optional<TextRoom> ofWorkingDrawing(
        std::span<const AcDbObjectId> leaving = {});

    [[nodiscard]] bool isFree(const AcDbExtents& box) const;
    // A box from now on taken.
    void take(const AcDbExtents& box) { taken_.push_back(box); }
    // A piece of linework from now on standing.
    void take(const LinePiece& piece) { pieces_.push_back(piece); }
    // The first candidate whose box is free, which is then taken; nothing when none is.
    [[nodiscard]] std::optional<PlacedText> takeFirstFree(std::span<const PlacedText> candidates);

  private:
    std::vector<AcDbExtents> taken_;
    std::vector<LinePiece> pieces_;
};

}  // namespace fennimar
