/*
 * Keeps a closed area as a flat array of local x, y pairs in its plane, with an implied edge from
 * the last corner to the first. Every constructor and assignment ends in Validate, which removes
 * repeated corners, rejects overlapping or crossing edges and orders the corners
 * counter-clockwise. The containment, boundary and intersection queries answer 0 unless that check
 * has set valid. Code that changes coords therefore has to call Validate again.
 */
#include "SBVieleck.h"

#include <cmath>

#include "SBGerade.h"

CSBVieleck::CSBVieleck() : CSBFlaeche(SBType::Vieleck), valid(0) {}

CSBVieleck::CSBVieleck(const CSBVieleck& other) : CSBFlaeche(SBType::Vieleck), valid(0) {
  CSBEbene::Set(other.origin, other.spanU, other.spanV);
  coords.Copy(other.coords);
  Validate();
}

CSBVieleck::CSBVieleck(const CSBEbene& plane, const CArray<CSBDPunkt, CSBDPunkt&>& points)
    : CSBFlaeche(SBType::Vieleck, plane), valid(0) {
  TakeLocal(static_cast<int>(points.GetSize()), [&](int i) -> const CSBPunkt& { return points[i]; });
  Validate();
}

CSBVieleck::CSBVieleck(const CSBEbene& plane, const CArray<CSBDPunkt, CSBDPunkt>& points)
    : CSBFlaeche(SBType::Vieleck, plane), valid(0) {
  TakeLocal(static_cast<int>(points.GetSize()), [&](int i) -> const CSBPunkt& { return points[i]; });
  Validate();
}

CSBVieleck::CSBVieleck(const CSBEbene& plane, const CArray<CSBPunkt, CSBPunkt&>& points)
    : CSBFlaeche(SBType::Vieleck, plane), valid(0) {
  TakeLocal(static_cast<int>(points.GetSize()), [&](int i) -> const CSBPunkt& { return points[i]; });
  Validate();
}

CSBVieleck::CSBVieleck(const CSBEbene& plane, const double* x, const double* y, int count)
    : CSBFlaeche(SBType::Vieleck, plane), valid(0) {
  // The arrays already hold plane coordinates, so nothing is converted. Null arrays or a count of
  // 0 leave no corners, and the area stays invalid.
  if (x != nullptr && y != nullptr && count > 0) {
    coords.SetSize(2 * static_cast<INT_PTR>(count));
    for (int i = 0; i < count; ++i) {
      coords[2 * i] = x[i];
      coords[2 * i + 1] = y[i];
    }
  }
  Validate();
}

CSBVieleck::CSBVieleck(const CSBEbene& plane, const CSBPunkt* points, int count)
    : CSBFlaeche(SBType::Vieleck, plane), valid(0) {
  if (points != nullptr && count > 0) TakeLocal(count, [&](int i) -> const CSBPunkt& { return points[i]; });
  Validate();
}

CSBVieleck::~CSBVieleck() = default;

CSBVieleck& CSBVieleck::operator=(const CSBVieleck& other) {
  if (this != &other) {
    CSBEbene::Set(other.origin, other.spanU, other.spanV);
    coords.Copy(other.coords);
  }
  Validate();
  return *this;
}

// Stores the points as seen in the plane and drops their height. A point that cannot be converted
// repeats the pair before it, which Validate then removes as a repeated corner.
template <class PointAt>
void CSBVieleck::TakeLocal(int count, PointAt pointAt) {
  coords.SetSize(2 * static_cast<INT_PTR>(count));
  double px = 0.0, py = 0.0;
  for (int i = 0; i < count; ++i) {
    CSBPunkt local;
    if (ToLocal(pointAt(i), local)) {
      px = local.x;
      py = local.y;
    }
    coords[2 * i] = px;
    coords[2 * i + 1] = py;
  }
}

double CSBVieleck::X(int i) const { return coords[2 * static_cast<INT_PTR>(i)]; }
double CSBVieleck::Y(int i) const { return coords[2 * static_cast<INT_PTR>(i) + 1]; }

// A corner takes two neighbouring elements, which must go together or all later pairs would shift.
void CSBVieleck::RemoveCorner(int i) { coords.RemoveAt(2 * static_cast<INT_PTR>(i), 2); }

void CSBVieleck::SwapCorners(int a, int b) {
  for (int k = 0; k < 2; ++k) {
    const double held = coords[2 * a + k];
    coords[2 * a + k] = coords[2 * b + k];
    coords[2 * b + k] = held;
  }
}

int CSBVieleck::GetVertexCount() const { return static_cast<int>(coords.GetSize() / 2); }

// An index out of range falls back to corner 0, and an empty area gives the local origin.
CSBPunkt CSBVieleck::GetLocalVertex(int i) const {
  const int n = GetVertexCount();
  if (n == 0) return CSBPunkt(0.0, 0.0, 0.0);
  if (i < 0 || i >= n) i = 0;
  return CSBPunkt(X(i), Y(i), 0.0);
}

CSBPunkt CSBVieleck::GetVertex(int i) const {
  CSBPunkt global(0.0, 0.0, 0.0);
  ToGlobal(GetLocalVertex(i), global);
  return global;
}

// May shorten and reverse coords, so corner numbers from before the call need not hold afterwards.
// valid is cleared first, so each early return leaves the area invalid.
int CSBVieleck::Validate() {
  valid = 0;
  int n = GetVertexCount();
  if (IsPlaneDegenerate() || n < 3) return 0;

  // Repeated corners, the last one compared with the first.
  int i = 0;
  while (i < n) {
    const int next = i + 1 < n ? i + 1 : 0;
    if (std::fabs(X(i) - X(next)) <= SB_TOLERANCE && std::fabs(Y(i) - Y(next)) <= SB_TOLERANCE) {
      // i stays where it is, because the next corner has moved into its place. The corners A, A,
      // B, C, D, A end as A, B, C, D.
      RemoveCorner(i);
      --n;
      if (n < 3) return 0;
    } else {
      ++i;
    }
  }

  // Overlapping and crossing edges. Corner n stands for corner 0.
  const auto corner = [&](int k) { return GetLocalVertex(k < n ? k : 0); };
  for (int q = 1; q < n; ++q) {
    const CSBGerade a(corner(q - 1), corner(q));
    // Edge 1 and edge n meet in corner 0, so they are neighbours and must not be tested for
    // crossing. With four corners only the pairs 1 and 3, 2 and 4 remain.
    const int limit = q == 1 ? n - 1 : n;
    for (int r = q + 1; r <= n; ++r) {
      const CSBGerade b(corner(r - 1), corner(r));
      CSBGerade joined;
      // Edges that merge but become shorter than their sum overlap: 4 out and 3 back along the
      // same line give 4 - 4 - 3 = -3. Edges that merely continue each other give 0 and pass.
      if (a.Merge(b, &joined) && joined.Length() - a.Length() - b.Length() < -SB_TOLERANCE) return 0;
      if (r > q + 1 && r <= limit) {
        CSBPunkt crossing;
        double ta = 0.0, tb = 0.0;
        // Touching counts as crossing.
        if (a.Intersect(b, crossing) && a.ParamOf(crossing, ta, 1) && b.ParamOf(crossing, tb, 1)) return 0;
      }
    }
  }

  const double area = GetArea();
  if (std::fabs(area) <= SB_TOLERANCE) return 0;
  if (area < 0.0) {
    // A negative area means clockwise corners; exchanging them from both ends reverses the order,
    // and an odd middle corner stays.
    for (int q = 0; q < n / 2; ++q) SwapCorners(q, n - 1 - q);
  }
  valid = 1;
  return 1;
}

// The sum of cross products over the edges, positive for counter-clockwise corners. The rectangle
// (0, 0), (4, 0), (4, 3), (0, 3) gives (0 + 12 + 12 + 0) / 2 = 12.
double CSBVieleck::GetArea() const {
  const int n = GetVertexCount();
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    sum += X(i) * Y(j) - X(j) * Y(i);
  }
  return sum / 2.0;
}

// Weights the corner sums of each edge with its cross product. For the 4 by 3 rectangle sx is 144
// and sy 108, so the local centroid is (2, 1.5). Without a usable area the answer is the point (0,
// 0, 0) in space.
CSBPunkt CSBVieleck::GetCentroid() const {
  const double area = GetArea();
  if (std::fabs(area) <= SB_TOLERANCE) return CSBPunkt(0.0, 0.0, 0.0);
  const int n = GetVertexCount();
  double sx = 0.0, sy = 0.0;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    const double c = X(i) * Y(j) - X(j) * Y(i);
    sx += (X(i) + X(j)) * c;
    sy += (Y(i) + Y(j)) * c;
  }
  CSBPunkt centroid(sx / 6.0 / area, sy / 6.0 / area, 0.0);
  ToGlobal(centroid);
  return centroid;
}

int CSBVieleck::IsDegenerate() const { return valid ? 0 : 1; }

int CSBVieleck::Contains(const CSBPunkt& point) const {
  if (!valid) return 0;
  double u = 0.0, v = 0.0;
  // Only the success of this call matters; u and v are dropped, and the test uses the coordinates
  // from ToLocal, the same measure as coords.
  if (!GetPlaneCoordinates(point, u, v)) return 0;
  CSBPunkt local;
  if (!ToLocal(point, local)) return 0;
  return Contains2D(local.x, local.y);
}

namespace {

// Which quarter around (x, y) holds the corner, counter-clockwise from the
// lower left; a corner level with the point or straight above or below it
// counts to the lower or the left side.
int QuadrantAround(double cx, double cy, double x, double y) {
  if (cy <= y) return cx <= x ? 0 : 1;
  return cx > x ? 2 : 3;
}

}  // namespace

// A point on an edge counts as inside and is settled first, which keeps the winding count to
// points off the boundary. For the square from (0, 0) to (4, 4) and the point (1, 1), the corners
// lie in quarters 0, 1, 2, 3 and the four steps add up to 4. For (5, 1) they lie in 0, 0, 3, 3 and
// the steps cancel to 0.
int CSBVieleck::Contains2D(double x, double y) const {
  if (!valid) return 0;
  const int n = GetVertexCount();
  const CSBPunkt p(x, y, 0.0);
  for (int i = 0; i < n; ++i) {
    double t = 0.0;
    if (CSBGerade(GetLocalVertex(i), GetLocalVertex(i + 1 < n ? i + 1 : 0)).ParamOf(p, t, 1)) return 1;
  }

  // Winding by quarter turns: each corner moves the count by the quarters
  // passed since the previous corner.
  int w = 0;
  double px = X(n - 1), py = Y(n - 1);
  int pq = QuadrantAround(px, py, x, y);
  for (int i = 0; i < n; ++i) {
    const double cx = X(i), cy = Y(i);
    const int cq = QuadrantAround(cx, cy, x, y);
    // The mask wraps the difference: from quarter 3 to 0 it is -3, which becomes 1, one step
    // forward.
    switch ((cq - pq) & 3) {
      case 1:
        w += 1;
        break;
      case 3:
        w -= 1;
        break;
      case 2: {
        // The edge passes the point diagonally: the side it passes on decides.
        if (std::fabs(cy - py) <= SB_TOLERANCE) return 0;
        // xi is where the edge crosses the height of the point. A rising edge to the right of the
        // point turns counter-clockwise and adds 2.
        const double xi = (cx - px) * (y - py) / (cy - py) + px;
        if (x == xi) return 1;
        w += (x > xi) == (cy > py) ? -2 : 2;
        break;
      }
      default:
        break;
    }
    px = cx;
    py = cy;
    pq = cq;
  }
  return w != 0 && w % 4 == 0 ? 1 : 0;
}

// param receives the position within the edge that was hit, without telling which edge. The first
// match wins, so corner 0 is reported on the first edge and not on the closing one.
int CSBVieleck::IsOnBoundary(const CSBPunkt& point, double* param, int) const {
  if (!valid) return 0;
  double u = 0.0, v = 0.0;
  if (!GetPlaneCoordinates(point, u, v)) return 0;
  CSBPunkt local;
  if (!ToLocal(point, local)) return 0;
  // The remaining height is cleared, so only the position in the plane is compared with the edges.
  local.z = 0.0;
  const int n = GetVertexCount();
  for (int i = 0; i < n; ++i) {
    double t = 0.0;
    if (CSBGerade(GetLocalVertex(i), GetLocalVertex(i + 1 < n ? i + 1 : 0)).ParamOf(local, t, 1)) {
      if (param != nullptr) *param = t;
      return 1;
    }
  }
  return 0;
}

// Works in global coordinates and lists the crossings in edge order, not along the line. Only the
// edge's extent is tested with ParamOf, not that of line. points is emptied only after the first
// check, so an invalid area or null line leaves its contents alone.
int CSBVieleck::Intersect(const CSBGerade& line, CArray<CSBPunkt, CSBPunkt&>& points) const {
  if (!valid || line.IsNull()) return 0;
  points.RemoveAll();
  const int n = GetVertexCount();
  for (int i = 0; i < n; ++i) {
    const CSBGerade edge(GetVertex(i), GetVertex(i + 1 < n ? i + 1 : 0));
    CSBPunkt crossing;
    double t = 0.0;
    if (edge.Intersect(line, crossing) && edge.ParamOf(crossing, t, 1)) points.Add(crossing);
  }
  // A line through a corner meets both edges there.
  for (INT_PTR i = 0; i < points.GetSize() - 1; ++i) {
    INT_PTR j = i + 1;
    while (j < points.GetSize()) {
      if (points[j] == points[i])
        points.RemoveAt(j);
      else
        ++j;
    }
  }
  return static_cast<int>(points.GetSize());
}
