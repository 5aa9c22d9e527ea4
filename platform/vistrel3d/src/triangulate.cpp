// Ear clipping in the plane of the polygon.
#include <algorithm>
#include <cmath>

#include "vistrel3dgeom.h"

namespace vistrel3d {

Vec3 PolygonNormal(const std::vector<Vec3>& polygon) {
  Vec3 n;
  const size_t count = polygon.size();
  for (size_t i = 0; i < count; ++i) {
    const Vec3& a = polygon[i];
    const Vec3& b = polygon[(i + 1) % count];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

namespace {

struct P2 {
  double u, v;
};

double Cross(P2 a, P2 b, P2 c) { return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u); }

bool Same(const Vec3& a, const Vec3& b, double eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

}  // namespace

std::vector<Triangle> Triangulate(const std::vector<Vec3>& input) {
  std::vector<Triangle> out;
  double extent = 0;
  for (const Vec3& p : input) {
    if (!IsFinite(p)) return out;
    extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  }
  const double same = extent * 1e-12;
  // Repeated points, the closing point included, add nothing to the outline.
  std::vector<Vec3> pts;
  for (const Vec3& p : input)
    if (pts.empty() || !Same(pts.back(), p, same)) pts.push_back(p);
  while (pts.size() > 1 && Same(pts.back(), pts.front(), same)) pts.pop_back();
  if (pts.size() < 3) return out;

  const Vec3 normal = PolygonNormal(pts);
  const double na[3] = {std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z)};
  const int axis = na[0] >= na[1] && na[0] >= na[2] ? 0 : (na[1] >= na[2] ? 1 : 2);
  const double dominant = axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z;
  if (!(std::fabs(dominant) > extent * extent * 1e-12)) return out;
  // Projected so that the polygon runs counter-clockwise in (u, v).
  const double flip = dominant > 0 ? 1.0 : -1.0;
  std::vector<P2> flat;
  flat.reserve(pts.size());
  for (const Vec3& p : pts) {
    if (axis == 0) flat.push_back({p.y, p.z * flip});
    else if (axis == 1) flat.push_back({p.z, p.x * flip});
    else flat.push_back({p.x, p.y * flip});
  }
  const double eps = extent * extent * 1e-12;

  std::vector<size_t> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = i;
  auto at = [&](size_t k) { return flat[ring[k % ring.size()]]; };
  auto turn = [&](size_t k) {
    const size_t n = ring.size();
    return Cross(at(k + n - 1), at(k), at(k + 1));
  };
  // Points on a straight run (and spikes that fold back) carry no area.
  auto dropStraight = [&]() {
    for (bool changed = true; changed && ring.size() >= 3;) {
      changed = false;
      for (size_t k = 0; k < ring.size() && ring.size() >= 3;) {
        if (std::fabs(turn(k)) <= eps) {
          ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
          changed = true;
        } else {
          ++k;
        }
      }
    }
  };
  dropStraight();

  auto emit = [&](size_t a, size_t b, size_t c) {
    // The fan of a crossing outline may hold slivers without area.
    if (std::fabs(Cross(flat[ring[a]], flat[ring[b]], flat[ring[c]])) > eps)
      out.push_back({pts[ring[a]], pts[ring[b]], pts[ring[c]]});
  };
  size_t start = 0;
  while (ring.size() > 3) {
    const size_t n = ring.size();
    bool clipped = false;
    for (size_t step = 0; step < n && !clipped; ++step) {
      const size_t k = (start + step) % n;
      const size_t prev = (k + n - 1) % n, next = (k + 1) % n;
      const P2 a = flat[ring[prev]], b = flat[ring[k]], c = flat[ring[next]];
      if (Cross(a, b, c) <= eps) continue;  // reflex corner: no ear
      bool blocked = false;
      for (size_t m = 0; m < n && !blocked; ++m) {
        if (m == prev || m == k || m == next) continue;
        // Only reflex corners can reach into an ear of a simple polygon.
        if (turn(m) > eps) continue;
        const P2 p = flat[ring[m]];
        if ((p.u == a.u && p.v == a.v) || (p.u == b.u && p.v == b.v) || (p.u == c.u && p.v == c.v)) continue;
        blocked = Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
      }
      if (blocked) continue;
      emit(prev, k, next);
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
      start = k == 0 ? 0 : k - 1;
      clipped = true;
    }
    if (!clipped) {
      // Crossing edges leave no ear: the rest becomes a fan, so the cut ends.
      for (size_t j = 1; j + 1 < ring.size(); ++j) emit(0, j, j + 1);
      return out;
    }
  }
  if (ring.size() == 3) emit(0, 1, 2);
  return out;
}

}  // namespace vistrel3d
