#include "SBGerade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "SBEbene.h"
#include "SBStream.h"

CSBGerade::CSBGerade() : CSBGeoObjekt(SBType::Gerade) {}
CSBGerade::CSBGerade(const CSBPunkt& p1, const CSBPunkt& p2) : CSBGeoObjekt(SBType::Gerade) { SetPoints(p1, p2); }
CSBGerade::CSBGerade(const CSBVektor& start_, const CSBVektor& direction_)
    : CSBGeoObjekt(SBType::Gerade), start(start_), direction(direction_) {}
CSBGerade::CSBGerade(const CSBGerade& other)
    : CSBGeoObjekt(SBType::Gerade), start(other.start), direction(other.direction) {}
CSBGerade::~CSBGerade() = default;

int CSBGerade::Read(FILE* file) {
  CSBVektor s, d;
  if (!s.Read(file) || !d.Read(file)) return 0;
  Set(s, d);
  return 1;
}

int CSBGerade::Read(CFile* file) {
  CSBVektor s, d;
  if (!s.Read(file) || !d.Read(file)) return 0;
  Set(s, d);
  return 1;
}

int CSBGerade::Write(FILE* file) const { return start.Write(file) && direction.Write(file) ? 1 : 0; }
int CSBGerade::Write(CFile* file) const { return start.Write(file) && direction.Write(file) ? 1 : 0; }

CSBGerade& CSBGerade::operator=(const CSBGerade& other) {
  Set(other);
  return *this;
}

void CSBGerade::Set(const CSBGerade& other) { Set(other.start, other.direction); }

void CSBGerade::Set(const CSBVektor& start_, const CSBVektor& direction_) {
  start = start_;
  direction = direction_;
}

void CSBGerade::SetPoints(const CSBPunkt& p1, const CSBPunkt& p2) {
  start = p1;
  direction = p2 - p1;
}

CSBPunkt CSBGerade::GetPoint(double t) const { return start + direction * t; }
CSBPunkt CSBGerade::GetStart() const { return GetPoint(0.0); }
CSBPunkt CSBGerade::GetEnd() const { return GetPoint(1.0); }
double CSBGerade::Length(double factor) const { return direction.Length(factor); }
int CSBGerade::IsNull() const { return direction.IsNull(); }

int CSBGerade::ParamOf(const CSBPunkt& point, double& t, int window) const {
  if (IsNull()) return 0;
  if (!direction.IsMultiple(point - start, t)) return 0;
  if (!window) return 1;
  return t >= -SB_TOLERANCE && t <= SB_SEGMENT_END ? 1 : 0;
}

int CSBGerade::Perpendicular(const CSBPunkt& point, CSBGerade& out) const {
  if (IsNull()) return 0;
  const double e = CSBVektor(point - start).Dot(direction) / direction.Dot(direction);
  const CSBPunkt foot = start + direction * e;
  out.Set(point, foot - point);
  return out.IsNull() ? 0 : 1;
}

int CSBGerade::FootParam(const CSBPunkt& point, double& t, double* distance) const {
  if (IsNull()) return 0;
  CSBGerade perpendicular;
  CSBPunkt foot = point;
  if (Perpendicular(point, perpendicular)) {
    if (distance != nullptr) *distance = perpendicular.Length();
    foot = perpendicular.GetEnd();
  } else if (distance != nullptr) {
    *distance = 0.0;
  }
  return ParamOf(foot, t, 0);
}

int CSBGerade::FootPoint(const CSBPunkt& point, CSBPunkt& foot, double* distance) const {
  double t = 0.0;
  if (!FootParam(point, t, distance)) return 0;
  foot = GetPoint(t);
  return 1;
}

int CSBGerade::IsNearerEnd(const CSBPunkt& point, int& end) const {
  double t = 0.0;
  if (!FootParam(point, t)) return 0;
  end = t >= 0.5 ? 1 : 0;
  return 1;
}

int CSBGerade::IntersectParam(const CSBGerade& other, double& t) const {
  if (IsNull() || other.IsNull()) return 0;
  const CSBVektor& P = start;
  const CSBVektor& D = direction;
  const CSBVektor& Q = other.start;
  const CSBVektor& E = other.direction;
  // s is eliminated from two of the three coordinate equations
  // P + t D = Q + s E: each usable coordinate of E in turn is the divisor,
  // paired with the first other coordinate that leaves a usable divisor for t.
  const auto c = [](const CSBVektor& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
  static constexpr int kOthers[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(c(E, a)) > SB_TOLERANCE) {
      for (int o : kOthers[a]) {
        const double b = c(D, a) / c(E, a) * c(E, o) - c(D, o);
        if (std::fabs(b) > SB_TOLERANCE) {
          t = ((c(P, o) - c(Q, o)) - (c(P, a) - c(Q, a)) / c(E, a) * c(E, o)) / b;
          return 1;
        }
      }
    }
  }
  return 0;
}

int CSBGerade::Intersect(const CSBGerade& other, CSBPunkt& point) const {
  double t = 0.0;
  if (!IntersectParam(other, t)) return 0;
  const CSBPunkt candidate = GetPoint(t);
  double k = 0.0;
  if (!other.direction.IsMultiple(candidate - other.start, k)) return 0;
  point = candidate;
  return 1;
}

int CSBGerade::Intersect(const CSBGerade& other, CSBPunkt& point, double tolerance) const {
  double t = 0.0;
  if (!IntersectParam(other, t)) return 0;
  const CSBPunkt candidate = GetPoint(t);
  double k = 0.0;
  if (!other.direction.IsMultiple(candidate - other.start, k, tolerance)) return 0;
  point = candidate;
  return 1;
}

int CSBGerade::CutsSegment(CSBGerade other) const {
  CSBPunkt crossing;
  if (!Intersect(other, crossing)) return 0;
  return crossing.IsOnSegment(other);
}

int CSBGerade::Distance(const CSBGerade& other, double& distance) const {
  if (IsNull() || other.IsNull()) return 0;
  const CSBVektor normal = direction.Cross(other.direction);
  const double normalLength = normal.Length();
  if (normalLength <= SB_TOLERANCE) {
    CSBGerade perpendicular;
    distance = Perpendicular(other.start, perpendicular) ? perpendicular.Length() : 0.0;
    return 1;
  }
  distance = Determinant(direction, other.direction, start - other.start) / normalLength;
  return 1;
}

int CSBGerade::Distance(const CSBPunkt& point, double& distance) const {
  double t = 0.0;
  if (ParamOf(point, t, 0)) {
    distance = 0.0;
    return 1;
  }
  return Distance(CSBGerade(CSBVektor(point), direction), distance);
}

int CSBGerade::AngleTo(const CSBGerade& other, double& angle) const { return direction.AngleTo(other.direction, angle); }

int CSBGerade::AngleInPlane(double& angle, const CSBEbene& plane) const { return direction.AngleInPlane(angle, plane); }

int CSBGerade::IsParallel(const CSBGerade& other, const CSBEbene& plane) const {
  double a1 = 0.0, a2 = 0.0;
  if (!AngleInPlane(a1, plane) || !other.AngleInPlane(a2, plane)) return 0;
  return std::fabs(std::fabs(std::cos(a1 - a2)) - 1.0) <= SB_TOLERANCE ? 1 : 0;
}

int CSBGerade::IsPerpendicular(const CSBGerade& other, const CSBEbene& plane) const {
  double a1 = 0.0, a2 = 0.0;
  if (!AngleInPlane(a1, plane) || !other.AngleInPlane(a2, plane)) return 0;
  return std::fabs(std::fabs(std::sin(a1 - a2)) - 1.0) <= SB_TOLERANCE ? 1 : 0;
}

int CSBGerade::Merge(const CSBGerade& other, CSBGerade* out) const {
  if (out == nullptr || IsNull() || other.IsNull()) return 0;
  double t0 = 0.0, t1 = 0.0;
  if (!ParamOf(other.GetStart(), t0, 0) || !ParamOf(other.GetEnd(), t1, 0)) return 0;
  const CSBPunkt newStart = GetPoint(t0 < 0.0 || t1 < 0.0 ? std::min(t0, t1) : 0.0);
  const CSBPunkt newEnd = GetPoint(t0 > 1.0 || t1 > 1.0 ? std::max(t0, t1) : 1.0);
  out->SetPoints(newStart, newEnd);
  return 1;
}

int CSBGerade::ExtendTo(const CSBGerade& segment, int atEnd, CSBGerade& out, int withinThis) const {
  CSBPunkt crossing;
  if (!Intersect(segment, crossing)) return 0;
  double t = 0.0;
  if (withinThis && !ParamOf(crossing, t, 1)) return 0;
  double s = 0.0;
  if (!segment.ParamOf(crossing, s, 0)) return 0;
  if (s >= -SB_TOLERANCE && s <= SB_SEGMENT_END) return 0;
  if (atEnd ? !(s > SB_SEGMENT_END) : !(s < -SB_TOLERANCE)) return 0;
  out.SetPoints(atEnd ? segment.GetEnd() : segment.GetStart(), crossing);
  return 1;
}

int CSBGerade::IntersectCoordinatePlane(CSBPunkt& point, int kind) const {
  double s = 0.0, d = 0.0;
  switch (kind) {
    case 0:
      s = start.z;
      d = direction.z;
      break;
    case 1:
      s = start.y;
      d = direction.y;
      break;
    case 2:
      s = start.x;
      d = direction.x;
      break;
    default:
      return 0;
  }
  if (std::fabs(d) <= SB_TOLERANCE) return 0;
  point = GetPoint(-s / d);
  return 1;
}

CSBGerade CSBGerade::Reversed() const {
  CSBGerade reversed;
  reversed.SetPoints(GetEnd(), GetStart());
  return reversed;
}

void CSBGerade::Reverse() { SetPoints(GetEnd(), GetStart()); }

namespace {

// The local offset (cos, sin)(angle + pi/2) * length taken to global
// coordinates in a plane with the given spanning vectors and `base` as origin.
CSBPunkt SidewaysFrom(const CSBPunkt& base, double angle, double length, const CSBEbene& plane) {
  const double a = angle + std::numbers::pi / 2.0;
  const CSBEbene shifted(base, plane.spanU, plane.spanV);
  CSBPunkt global = base;
  shifted.ToGlobal(CSBPunkt(std::cos(a) * length, std::sin(a) * length, 0.0), global);
  return global;
}

}  // namespace

int CSBGerade::Parallel(CSBGerade& out, double distance, const CSBEbene& plane) const {
  double a = 0.0;
  if (!AngleInPlane(a, plane)) return 0;
  out.SetPoints(SidewaysFrom(GetStart(), a, distance, plane), SidewaysFrom(GetEnd(), a, distance, plane));
  return out.IsNull() ? 0 : 1;
}

int CSBGerade::PerpendicularAt(CSBGerade& out, double t, double length, const CSBEbene& plane) const {
  double a = 0.0;
  if (!AngleInPlane(a, plane)) return 0;
  const CSBPunkt foot = GetPoint(t);
  out.SetPoints(foot, SidewaysFrom(foot, a, length, plane));
  return out.IsNull() ? 0 : 1;
}

void CSBGerade::RotateAbout(double t, double angle, const CSBEbene& plane) {
  const CSBPunkt centre = GetPoint(t);
  CSBPunkt a = GetStart(), b = GetEnd();
  a.RotateAbout(centre, angle, plane);
  b.RotateAbout(centre, angle, plane);
  SetPoints(a, b);
}
