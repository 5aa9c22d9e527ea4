// Intersections of an arc's circle with lines and circles, and the extension
// of segments up to an arc.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "SBFunktionen.h"
#include "SBKreisbogen.h"

namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;

// Angular distance of a relative angle from the start (0) or the end of the
// sweep, the shorter way round.
double FromStart(double a) { return std::min(a, kFullTurn - a); }
double FromEnd(double a, double sweep) {
  const double e = std::fabs(a - sweep);
  return std::min(e, kFullTurn - e);
}

}  // namespace

int CSBKreisbogen::Intersect(const CSBGerade& line, CArray<CSBPunkt, CSBPunkt&>& points) const {
  CSBPunkt found[2];
  const int count = IntersectLine(line, found);
  points.SetSize(count);
  for (int i = 0; i < count; ++i) points[i] = found[i];
  return count;
}

int CSBKreisbogen::IntersectLine(const CSBGerade& line, CSBPunkt points[2]) const {
  if (IsDegenerate() || line.IsNull()) return 0;
  CSBPunkt pierce;
  if (CSBEbene::IntersectLine(line, pierce)) {
    if (!IsOnBoundary(pierce, nullptr, 0)) return 0;
    points[0] = pierce;
    return 1;
  }

  // The line runs parallel to the plane; it must lie in it.
  CSBPunkt a, b;
  ToLocal(line.GetPoint(0.0), a);
  ToLocal(line.GetPoint(1.0), b);
  if (std::fabs(a.z) > SB_TOLERANCE || std::fabs(b.z) > SB_TOLERANCE) return 0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double qa = dx * dx + dy * dy;
  const double qb = 2.0 * (a.x * dx + a.y * dy);
  const double qc = a.x * a.x + a.y * a.y - radius * radius;
  if (std::fabs(qa) <= SB_TOLERANCE) return 0;
  const double p = qb / qa / 2.0;
  const double disc = p * p - qc / qa;
  if (disc < 0.0) return 0;
  const double root = std::sqrt(disc);
  points[0] = line.GetPoint(-p - root);
  if (disc <= SB_TOLERANCE) return 1;
  points[1] = line.GetPoint(-p + root);
  return 2;
}

int CSBKreisbogen::IntersectCircle(const CSBKreisbogen& other, CSBPunkt points[2]) const {
  if (IsDegenerate() || other.IsDegenerate()) return 0;
  double u = 0.0, v = 0.0;
  if (!GetPlaneCoordinates(other.origin, u, v) || !GetPlaneCoordinates(other.origin + other.spanU, u, v) ||
      !GetPlaneCoordinates(other.origin + other.spanV, u, v))
    return 0;
  CSBPunkt c1, c2;
  ToLocal(origin, c1);
  ToLocal(other.origin, c2);
  if (c1 == c2) return 0;

  // The common chord lies on the radical line a x + b y = c.
  const double r1 = radius, r2 = other.radius;
  const double a = 2.0 * (c2.x - c1.x);
  const double b = 2.0 * (c2.y - c1.y);
  const double c = r1 * r1 - c1.x * c1.x - c1.y * c1.y - (r2 * r2 - c2.x * c2.x - c2.y * c2.y);
  CSBPunkt q1, q2;
  if (std::fabs(b) > SB_TOLERANCE) {
    q1.Set(0.0, c / b, 0.0);
    q2.Set(1.0, c / b - a / b, 0.0);
  } else {
    q1.Set(c / a, 0.0, 0.0);
    q2.Set(c / a - b / a, 1.0, 0.0);
  }
  ToGlobal(q1);
  ToGlobal(q2);
  return IntersectLine(CSBGerade(q1, q2), points);
}

int CSBKreisbogen::PickExtensionPoint(const CSBPunkt points[2], int count, int atStart, CSBPunkt& out) const {
  if (count <= 0) return 0;
  double a[2] = {0.0, 0.0};
  IsOnBoundary(points[0], &a[0], 0);
  const CSBPunkt candidate[2] = {points[0], count > 1 ? points[1] : points[0]};
  if (count > 1)
    IsOnBoundary(points[1], &a[1], 0);
  else
    a[1] = a[0];
  const double s0 = FromStart(a[0]), s1 = FromStart(a[1]);
  const double e0 = FromEnd(a[0], sweepAngle), e1 = FromEnd(a[1], sweepAngle);

  int pick = 0;
  if (atStart) {
    if (s0 >= e0 && s1 >= e1) return 0;
    if (s0 < e0 && s1 < e1)
      pick = s1 > s0 ? 0 : 1;
    else
      pick = s0 < e0 ? 0 : 1;
  } else {
    if (e0 >= s0 && e1 >= s1) return 0;
    if (e0 < s0 && e1 < s1)
      pick = e1 > e0 ? 0 : 1;
    else
      pick = e0 < s0 ? 0 : 1;
  }
  out = candidate[pick];
  return 1;
}

int CSBKreisbogen::ExtendToCircle(const CSBKreisbogen& other, int atStart, CSBPunkt& out) const {
  CSBPunkt found[2];
  const int count = IntersectCircle(other, found);
  if (count == 0) return 0;
  return PickExtensionPoint(found, count, atStart, out);
}

int CSBKreisbogen::ExtendToLine(const CSBGerade& line, int atStart, CSBPunkt& out) const {
  CSBPunkt found[2];
  const int count = IntersectLine(line, found);
  if (count == 0) return 0;
  return PickExtensionPoint(found, count, atStart, out);
}

int CSBKreisbogen::IsNearerEnd(const CSBPunkt& point) const {
  double a = 0.0;
  IsOnBoundary(point, &a, 0);
  return FromStart(a) > FromEnd(a, sweepAngle) ? 1 : 0;
}

int CSBKreisbogen::ExtendTo(const CSBGerade& segment, int atEnd, CSBGerade& out) const {
  CSBPunkt found[2];
  const int n = IntersectLine(segment, found);
  if (n == 0) return 0;

  // Candidates lie on the arc itself and outside the segment.
  CSBPunkt hit[2];
  double param[2] = {0.0, 0.0};
  int hits = 0;
  for (int i = 0; i < n; ++i) {
    double t = 0.0;
    if (segment.ParamOf(found[i], t, 0) && t >= -SB_TOLERANCE && t <= SB_SEGMENT_END) continue;
    if (!IsOnBoundary(found[i], nullptr, 1)) continue;
    hit[hits] = found[i];
    param[hits] = t;
    ++hits;
  }

  int chosen = -1;
  for (int i = 0; i < hits; ++i) {
    const bool beyond = atEnd ? param[i] > 1.0 : param[i] < 0.0;
    if (!beyond) continue;
    // The nearer of two beyond the chosen end.
    if (chosen < 0 || (atEnd ? param[i] < param[chosen] : param[i] > param[chosen])) chosen = i;
  }
  if (chosen < 0) return 0;
  out.SetPoints(atEnd ? segment.GetEnd() : segment.GetStart(), hit[chosen]);
  return 1;
}
