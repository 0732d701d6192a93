/*
 * Points are plain coordinates that start at the origin and compare by distance, not bit for bit.
 * Both equality operators go through isEqualTo, which holds the result of distanceTo against a
 * tolerance, gTol unless the caller passes another.
 */
#pragma once
// Geometry types of the host: 2D and 3D points and the tolerance used to compare them.

#include <cmath>

struct AcGeTol {
    double equalPoint = 1e-10;
    double equalVector = 1e-12;
};

namespace AcGeContext {
inline constexpr AcGeTol gTol{};
}

class AcGePoint2d {
public:
    constexpr AcGePoint2d() = default;
    constexpr AcGePoint2d(double xValue, double yValue) : x(xValue), y(yValue) {}

    [[nodiscard]] double distanceTo(const AcGePoint2d& other) const {
        return std::hypot(x - other.x, y - other.y);
    }
    [[nodiscard]] bool isEqualTo(const AcGePoint2d& other,
                                 const AcGeTol& tol = AcGeContext::gTol) const {
        // The limit is on the distance, not on each coordinate: by default (0, 0) and (6e-11,
        // 9e-11) differ, being about 1.08e-10 apart.
        return distanceTo(other) <= tol.equalPoint;
    }
    // Equality is within the default tolerance, as the host's geometry library has it.
    bool operator==(const AcGePoint2d& other) const { return isEqualTo(other); }
    bool operator!=(const AcGePoint2d& other) const { return !isEqualTo(other); }

    double x = 0.0;
    double y = 0.0;
};

class AcGePoint3d {
public:
    constexpr AcGePoint3d() = default;
    constexpr AcGePoint3d(double xValue, double yValue, double zValue)
        : x(xValue), y(yValue), z(zValue) {}

    [[nodiscard]] double distanceTo(const AcGePoint3d& other) const {
        return std::sqrt((x - other.x) * (x - other.x) + (y - other.y) * (y - other.y) +
                         (z - other.z) * (z - other.z));
    }
    [[nodiscard]] bool isEqualTo(const AcGePoint3d& other,
                                 const AcGeTol& tol = AcGeContext::gTol) const {
        // Not transitive: with z at 0, 8e-11 and 1.6e-10, neighbours are equal but the ends are
        // not, so equality cannot serve as a hash or sort key.
        return distanceTo(other) <= tol.equalPoint;
    }
    bool operator==(const AcGePoint3d& other) const { return isEqualTo(other); }
    bool operator!=(const AcGePoint3d& other) const { return !isEqualTo(other); }
    // Drops z, so the unequal points (1, 2, 0) and (1, 2, 5) become equal.
    [[nodiscard]] AcGePoint2d convert2d() const { return {x, y}; }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
