// Geometry of the 3D drawing control: points in space and the splitting of a
// plane polygon into triangles. The control triangulates every face and end
// cap it draws with the same routine that answers Triangulate, so what a
// caller gets back is what the picture shows.
#pragma once

#include <array>
#include <cmath>
#include <vector>

namespace vistrel3d {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(double s, Vec3 a) { return a * s; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline bool IsFinite(Vec3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }
// The unit vector along a; (0, 0, 0) when a has no length.
inline Vec3 Unit(Vec3 a) {
  double l = Length(a);
  return l > 0 && std::isfinite(l) ? a * (1.0 / l) : Vec3{};
}

using Triangle = std::array<Vec3, 3>;

// The area normal of a polygon (Newell's method): its length is twice the
// enclosed area, its direction follows the winding by the right-hand rule.
Vec3 PolygonNormal(const std::vector<Vec3>& polygon);

// Splits a plane polygon into triangles by clipping ears in the polygon's own
// plane. Repeated and collinear points are dropped; concave outlines are cut
// along inner diagonals; every triangle keeps the polygon's winding. Fewer
// than three distinct points or no area give no triangles. Self-intersecting
// input still ends: when no ear is left the rest is cut as a fan.
std::vector<Triangle> Triangulate(const std::vector<Vec3>& polygon);

}  // namespace vistrel3d
