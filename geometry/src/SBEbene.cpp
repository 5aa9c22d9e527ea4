#include "SBEbene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "SBStream.h"

CSBEbene::CSBEbene() : CSBGeoObjekt(SBType::Ebene) {}
CSBEbene::CSBEbene(SBType id) : CSBGeoObjekt(id) {}
CSBEbene::CSBEbene(SBType id, const CSBEbene& plane) : CSBGeoObjekt(id) { Set(plane); }
CSBEbene::CSBEbene(const CSBEbene& other) : CSBGeoObjekt(SBType::Ebene) { Set(other); }

CSBEbene::CSBEbene(const CSBPunkt& p1, const CSBPunkt& p2, const CSBPunkt& p3) : CSBGeoObjekt(SBType::Ebene) {
  SetPoints(p1, p2, p3);
}

CSBEbene::CSBEbene(const CSBPunkt& origin_, const CSBVektor& spanU_, const CSBVektor& spanV_)
    : CSBGeoObjekt(SBType::Ebene) {
  Set(origin_, spanU_, spanV_);
}

CSBEbene::CSBEbene(int kind, const CSBPunkt& point) : CSBGeoObjekt(SBType::Ebene) { SetCoordinatePlane(kind, point); }

CSBEbene::~CSBEbene() = default;

int CSBEbene::Read(FILE* file) {
  CSBVektor o, u, v;
  if (!o.Read(file) || !u.Read(file) || !v.Read(file)) return 0;
  Set(o, u, v);
  return 1;
}

int CSBEbene::Read(CFile* file) {
  CSBVektor o, u, v;
  if (!o.Read(file) || !u.Read(file) || !v.Read(file)) return 0;
  Set(o, u, v);
  return 1;
}

int CSBEbene::Write(FILE* file) const {
  return origin.Write(file) && spanU.Write(file) && spanV.Write(file) ? 1 : 0;
}

int CSBEbene::Write(CFile* file) const {
  return origin.Write(file) && spanU.Write(file) && spanV.Write(file) ? 1 : 0;
}

CSBEbene& CSBEbene::operator=(const CSBEbene& other) {
  Set(other);
  return *this;
}

void CSBEbene::Set(const CSBEbene& other) { Set(other.origin, other.spanU, other.spanV); }

int CSBEbene::SetPoints(const CSBPunkt& p1, const CSBPunkt& p2, const CSBPunkt& p3) {
  origin = p1;
  spanU = p2 - p1;
  spanV = p3 - p1;
  return UpdateMatrices();
}

void CSBEbene::Set(const CSBPunkt& origin_, const CSBVektor& spanU_, const CSBVektor& spanV_) {
  origin = origin_;
  spanU = spanU_;
  spanV = spanV_;
  UpdateMatrices();
}

void CSBEbene::SetCoordinatePlane(int kind, const CSBPunkt& point) {
  switch (kind) {
    case 0:
      Set(point, CSBVektor(1.0, 0.0, 0.0), CSBVektor(0.0, 1.0, 0.0));
      break;
    case 1:
      Set(point, CSBVektor(0.0, 0.0, 1.0), CSBVektor(1.0, 0.0, 0.0));
      break;
    default:
      Set(point, CSBVektor(0.0, 1.0, 0.0), CSBVektor(0.0, 0.0, 1.0));
      break;
  }
}

int CSBEbene::UpdateMatrices() {
  // The columns of toGlobal are the local axes as direction cosines against
  // the global axes, then the origin. A null axis (degenerate plane) gives a
  // zero column, and the inversion then fails.
  const CSBVektor axes[3] = {spanU, spanU.Cross(spanV).Cross(spanU), spanU.Cross(spanV)};
  toGlobal.SetIdentity();
  for (int c = 0; c < 3; ++c) {
    const double length = axes[c].Length();
    const bool usable = length > SB_TOLERANCE;
    toGlobal.m[0][c] = usable ? axes[c].x / length : 0.0;
    toGlobal.m[1][c] = usable ? axes[c].y / length : 0.0;
    toGlobal.m[2][c] = usable ? axes[c].z / length : 0.0;
  }
  toGlobal.m[0][3] = origin.x;
  toGlobal.m[1][3] = origin.y;
  toGlobal.m[2][3] = origin.z;
  return toGlobal.Invert(toLocal);
}

int CSBEbene::IsPlaneDegenerate() const {
  if (spanU.IsNull() || spanV.IsNull()) return 1;
  double k = 0.0;
  return spanU.IsMultiple(spanV, k);
}

int CSBEbene::ToGlobal(const CSBPunkt& local, CSBPunkt& global) const {
  if (IsPlaneDegenerate()) return 0;
  global = toGlobal.Transform(local);
  return 1;
}

int CSBEbene::ToGlobal(CSBPunkt& point) const { return ToGlobal(CSBPunkt(point), point); }

int CSBEbene::ToLocal(const CSBPunkt& global, CSBPunkt& local) const {
  if (IsPlaneDegenerate()) return 0;
  local = toLocal.Transform(global);
  return 1;
}

int CSBEbene::ToLocal(CSBPunkt& point) const { return ToLocal(CSBPunkt(point), point); }

CSBPunkt CSBEbene::GetPoint(double u, double v) const { return origin + spanU * u + spanV * v; }

int CSBEbene::GetPlaneCoordinates(const CSBPunkt& point, double& u, double& v) const {
  if (IsPlaneDegenerate()) return 0;
  const CSBGerade alongU(origin, spanU);
  const CSBGerade backAlongV(CSBVektor(point), spanV * -1.0);
  CSBPunkt crossing;
  if (!alongU.Intersect(backAlongV, crossing)) return 0;
  double tu = 0.0, tv = 0.0;
  if (!alongU.IntersectParam(backAlongV, tu) || !backAlongV.IntersectParam(alongU, tv)) return 0;
  u = tu;
  v = tv;
  return 1;
}

int CSBEbene::GetPlaneCoordinates(const CSBPunkt& point, double* u, double* v) const {
  double tu = 0.0, tv = 0.0;
  if (!GetPlaneCoordinates(point, tu, tv)) return 0;
  if (u != nullptr) *u = tu;
  if (v != nullptr) *v = tv;
  return 1;
}

int CSBEbene::SignedDistance(const CSBPunkt& point, double& distance) const {
  CSBPunkt local;
  if (!ToLocal(point, local)) return 0;
  distance = local.z;
  return 1;
}

int CSBEbene::SignedDistance(CSBGerade line, double& distance) const {
  if (IsPlaneDegenerate() || line.IsNull()) return 0;
  CSBPunkt crossing;
  if (IntersectLine(line, crossing)) {
    distance = 0.0;
    return 1;
  }
  return SignedDistance(line.GetStart(), distance);
}

int CSBEbene::IntersectLine(const CSBGerade& line, CSBPunkt& point) const {
  if (IsPlaneDegenerate() || line.IsNull()) return 0;
  const CSBVektor minusU = spanU * -1.0, minusV = spanV * -1.0;
  const double d = Determinant(line.direction, minusU, minusV);
  if (std::fabs(d) <= SB_TOLERANCE) return 0;
  const double t = Determinant(origin - line.start, minusU, minusV) / d;
  point = line.GetPoint(t);
  return 1;
}

int CSBEbene::IntersectPlane(const CSBEbene& other, CSBGerade& line) const {
  std::vector<CSBGerade> edges;
  GetEdges(edges);
  std::vector<CSBPunkt> points;
  std::vector<CSBPunkt> onOwnEdge;
  for (const CSBGerade& edge : edges) {
    CSBPunkt crossing;
    if (!other.IntersectLine(edge, crossing)) continue;
    points.push_back(crossing);
    if (crossing.IsOnSegment(edge)) onOwnEdge.push_back(crossing);
  }
  if (points.size() < 2) return 0;
  // Four crossings come from four edges (one per edge); keep the two that lie
  // on their own edges when exactly two do.
  if (points.size() == 4 && onOwnEdge.size() == 2) points = onOwnEdge;
  line.SetPoints(points[0], points[1]);
  return 1;
}

int CSBEbene::IntersectionDirection(const CSBEbene& other, CSBGerade& line) const {
  if (IsPlaneDegenerate() || other.IsPlaneDegenerate()) return 0;
  const CSBPunkt a = origin + other.spanU;
  const CSBPunkt b = origin + other.spanV;
  double u = 0.0, v = 0.0;
  if (GetPlaneCoordinates(a, u, v) && GetPlaneCoordinates(b, u, v)) return 0;
  const CSBGerade ab(a, b);
  CSBPunkt crossing;
  if (IntersectLine(ab, crossing)) {
    line.SetPoints(origin, crossing);
    return 1;
  }
  return ProjectLine(ab, line);
}

int CSBEbene::IsOnSameSide(const CSBPunkt& p1, const CSBPunkt& p2) const {
  CSBPunkt crossing;
  if (!IntersectLine(CSBGerade(p1, p2), crossing)) return 1;
  return crossing.IsOnSegment(p1, p2) ? 0 : 1;
}

int CSBEbene::PerpendicularFrom(const CSBPunkt& point, CSBGerade& line) const {
  if (IsPlaneDegenerate()) return 0;
  const CSBVektor normal = spanU.Cross(spanV);
  CSBPunkt foot;
  if (!IntersectLine(CSBGerade(point, point + normal), foot)) return 0;
  line.SetPoints(point, foot);
  return 1;
}

int CSBEbene::NormalAt(double u, double v, CSBGerade& line) const {
  if (IsPlaneDegenerate()) return 0;
  line.Set(GetPoint(u, v), spanU.Cross(spanV));
  return 1;
}

int CSBEbene::AngleToLine(const CSBGerade& line, double& angle) const {
  if (IsPlaneDegenerate() || line.IsNull()) return 0;
  CSBPunkt crossing;
  if (!IntersectLine(line, crossing)) {
    angle = 0.0;
    return 1;
  }
  CSBPunkt tip;
  ToLocal(crossing + line.direction, tip);
  // The local z is at most the length of the direction, but rounding can
  // carry the ratio just past 1.
  angle = std::asin(std::min(std::fabs(tip.z) / line.direction.Length(), 1.0));
  return 1;
}

int CSBEbene::AngleToPlane(const CSBEbene& other, double& angle) const {
  if (IsPlaneDegenerate() || other.IsPlaneDegenerate()) return 0;
  double a = 0.0;
  if (!spanU.Cross(spanV).AngleTo(other.spanU.Cross(other.spanV), a)) {
    angle = 0.0;
    return 1;
  }
  constexpr double quarter = std::numbers::pi / 2.0;
  if (a - quarter >= SB_TOLERANCE)
    angle = a - quarter;
  else if (a == 0.0)
    angle = -quarter;
  else
    angle = a + quarter;
  return 1;
}

int CSBEbene::ProjectLine(const CSBGerade& line, CSBGerade& out) const {
  if (line.IsNull() || IsPlaneDegenerate()) return 0;
  CSBPunkt a, b;
  ToLocal(line.GetPoint(0.0), a);
  ToLocal(line.GetPoint(1.0), b);
  a.z = 0.0;
  b.z = 0.0;
  ToGlobal(a);
  ToGlobal(b);
  out.SetPoints(a, b);
  return out.IsNull() ? 0 : 1;
}

int CSBEbene::ProjectLines(CArray<CSBGerade, CSBGerade&>& segments) const {
  if (IsPlaneDegenerate()) return 0;
  for (INT_PTR i = 0; i < segments.GetSize(); ++i) {
    CSBGerade projected;
    if (ProjectLine(segments[i], projected)) segments[i] = projected;
  }
  for (INT_PTR i = 0; i < segments.GetSize() - 1; ++i) {
    INT_PTR j = i + 1;
    while (j < segments.GetSize()) {
      const double together = segments[i].Length() + segments[j].Length();
      CSBGerade merged;
      if (segments[i].Merge(segments[j], &merged) && merged.Length() - together <= SB_TOLERANCE) {
        segments[i] = merged;
        segments.RemoveAt(j);
        j = i + 1;
      } else {
        ++j;
      }
    }
  }
  return 1;
}

int CSBEbene::GetEdges(std::vector<CSBGerade>& edges) const {
  const CSBPunkt p0 = GetPoint(0.0, 0.0), p1 = GetPoint(1.0, 0.0), p2 = GetPoint(0.0, 1.0), p3 = GetPoint(1.0, 1.0);
  edges.clear();
  edges.emplace_back(p0, p1);
  edges.emplace_back(p0, p2);
  edges.emplace_back(p1, p3);
  edges.emplace_back(p2, p3);
  return 1;
}

void CSBEbene::Rotate(double ax, double ay, double az) {
  CSBMatrix matrix;
  matrix.Rotate(ax, ay, az);
  Transform(matrix);
}

void CSBEbene::Scale(double sx, double sy, double sz) {
  CSBMatrix matrix;
  matrix.Scale(sx, sy, sz);
  Transform(matrix);
}

void CSBEbene::Translate(double dx, double dy, double dz) {
  CSBMatrix matrix;
  matrix.Translate(dx, dy, dz);
  Transform(matrix);
}

void CSBEbene::Translate(const CSBPunkt& offset) { Translate(offset.x, offset.y, offset.z); }

int CSBEbene::Transform(const CSBMatrix& matrix) {
  const CSBPunkt p0 = matrix.Transform(origin);
  const CSBPunkt p1 = matrix.Transform(origin + spanU);
  const CSBPunkt p2 = matrix.Transform(origin + spanV);
  return SetPoints(p0, p1, p2);
}
