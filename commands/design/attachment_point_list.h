#pragma once
// Attachment points in the order they were picked. Points are only ever appended and taken back
// from the end, so the last picked point comes out first; the list is never sorted.

#include <vector>

#include "host/acge.h"

namespace fennimar {

class AttachmentPointList {
  public:
    void append(AcGePoint2d point) { points_.push_back(point); }

    // A copy of the last point, which leaves the list. The list must not be empty.
    AcGePoint2d takeLast() {
        const AcGePoint2d last = points_.back();
        points_.pop_back();
        return last;
    }

    [[nodiscard]] int count() const { return static_cast<int>(points_.size()); }
    [[nodiscard]] bool empty() const { return points_.empty(); }
    [[nodiscard]] const std::vector<AcGePoint2d>& points() const { return points_; }

  private:
    std::vector<AcGePoint2d> points_;
};

}  // namespace fennimar
