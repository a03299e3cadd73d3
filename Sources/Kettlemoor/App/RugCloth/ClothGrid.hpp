// App/RugCloth holds the rug's cloth simulation and rasterizer.
#pragma once

#include <cmath>
#include <vector>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// A position in the rug plane: x to the right, y up, z the height above the desk.
struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;

    friend bool operator==(const Vec3&, const Vec3&) = default;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }

    double length() const { return std::sqrt(x * x + y * y + z * z); }
    double dot(Vec3 b) const { return x * b.x + y * b.y + z * b.z; }
    Vec3 cross(Vec3 b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
};

// A row-major grid of positions: the cloth's points or the denser mesh drawn from them.
struct ClothGrid {
    std::vector<Vec3> points;
    int cols = 0;
    int rows = 0;
    friend bool operator==(const ClothGrid&, const ClothGrid&) = default;
};

// An area as closed polygons, meant to be filled with the non-zero rule (the same shape as
// HotspotShape's outline).
using ClothPath = std::vector<std::vector<desktop::Point>>;

}  // namespace kettlemoor
