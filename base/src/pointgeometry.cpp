#include "pointgeometry.h"

#include <algorithm>
#include <cmath>

#include "SBMatrix.h"
#include "mathtools.h"

double DistanceXY(XY a, XY b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

double Distance2D(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double Distance3D(XYZ a, XYZ b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

XY XYDifference(XY a, XY b) { return MakeXY(b.x - a.x, b.y - a.y); }

XY MidPoint(double x1, double y1, double x2, double y2) { return MakeXY(MidValue(x1, x2), MidValue(y1, y2)); }

XY MaxPoint(double x1, double y1, double x2, double y2) { return MakeXY(std::max(x1, x2), std::max(y1, y2)); }

XY MinPoint(double x1, double y1, double x2, double y2) { return MakeXY(std::min(x1, x2), std::min(y1, y2)); }

XY PolarPoint(double x, double y, double angle, double length) {
  return MakeXY(x + length * std::cos(angle), y + length * std::sin(angle));
}

XYZ InterpolateXYZ(XYZ p1, XYZ p2, double percent) { return XYZChain(p1, p2).PointAt(percent); }

XY IntersectLines(XYLine l1, XYLine l2) { return l1.Intersect(l2); }

namespace {

// y(x1 + s) = y1 + A s^2 + B s through the three points.
struct Parabola {
  double a;
  double b;
};

Parabola ParabolaThrough(double x1, double y1, double x2, double y2, double x3, double y3) {
  // Moving the second point apart keeps the system solvable in the usual
  // cases.
  if (x2 == x1) x2 += 0.01;
  if (y2 == y1) y2 += 0.01;
  if (x2 == x3) x2 += 0.01;
  if (y2 == y3) y2 += 0.01;
  const double h = x2 - x1, k = y2 - y1, d = x3 - x1, e = y3 - y1;
  const double denominator = d * d * h - h * h * d;
  if (denominator != 0.0) {
    const double a = (e * h - k * d) / denominator;
    return {a, k / h - h * a};
  }
  // Two points share an x (the third with the first, or the moved second
  // with the first): no parabola y(x) passes through all three.
  if (h != 0.0) return {0.0, k / h};
  if (d != 0.0) return {0.0, e / d};
  return {0.0, 0.0};
}

}  // namespace

XY ParabolaPoint(double x1, double y1, double x2, double y2, double x3, double y3, double s) {
  const Parabola p = ParabolaThrough(x1, y1, x2, y2, x3, y3);
  return MakeXY(x1 + s, p.a * s * s + p.b * s + y1);
}

void AddParabolaPoints(XY p1, double x2, double y2, double x3, double y3, int count, XYVector* out) {
  if (out == nullptr) return;
  out->push_back(p1);
  if (count <= 0) return;
  const double step = std::fabs(x3 - p1.x) / count;
  for (int k = 1; k <= count; ++k) out->push_back(ParabolaPoint(p1.x, p1.y, x2, y2, x3, y3, k * step));
}

XYVector MakeCirclePoints(double radius, int count) {
  XYVector points;
  if (count <= 0) return points;
  points.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double t = i * 3.141592653589793 * 2 / count;
    points.push_back(MakeXY(radius * std::cos(t), radius * std::sin(t)));
  }
  return points;
}

namespace {

// The array forms work through a vector copy of the points.
template <class Transform>
void OnArray(XY* points, int count, Transform transform) {
  if (points == nullptr || count <= 0) return;
  XYVector v(points, points + count);
  transform(&v);
  std::copy(v.begin(), v.end(), points);
}

}  // namespace

void TranslatePoints(XYVector* v, double dx, double dy) {
  if (v == nullptr || (dx == 0.0 && dy == 0.0)) return;
  for (XY& p : *v) {
    p.x += dx;
    p.y += dy;
  }
}

void TranslateArray(XY* points, int count, double dx, double dy) {
  OnArray(points, count, [&](XYVector* v) { TranslatePoints(v, dx, dy); });
}

void TranslatePointsXYZ(XYZVector* v, double dx, double dy, double dz) {
  if (v == nullptr || (dx == 0.0 && dy == 0.0 && dz == 0.0)) return;
  for (XYZ& p : *v) {
    p.x += dx;
    p.y += dy;
    p.z += dz;
  }
}

void TranslatePointsXYZ(XYZVector* v, XYZ offset) { TranslatePointsXYZ(v, offset.x, offset.y, offset.z); }

void TranslateArrayXYZ(XYZ* points, int count, double dx, double dy, double dz) {
  if (points == nullptr || count <= 0 || (dx == 0.0 && dy == 0.0 && dz == 0.0)) return;
  for (int i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
    points[i].z += dz;
  }
}

void RotatePoints(XYVector* v, double cx, double cy, double angle) {
  if (v == nullptr || angle == 0.0) return;
  const double c = std::cos(angle), s = std::sin(angle);
  for (XY& p : *v) {
    const double x = p.x - cx, y = p.y - cy;
    p.x = c * x - s * y + cx;
    p.y = s * x + c * y + cy;
  }
}

void RotateArray(XY* points, int count, double cx, double cy, double angle) {
  OnArray(points, count, [&](XYVector* v) { RotatePoints(v, cx, cy, angle); });
}

void RotateTranslate(XYVector* v, double angle, double dx, double dy) {
  RotatePoints(v, 0.0, 0.0, angle);
  TranslatePoints(v, dx, dy);
}

void RotateTranslateArray(XY* points, int count, double angle, double dx, double dy) {
  OnArray(points, count, [&](XYVector* v) { RotateTranslate(v, angle, dx, dy); });
}

void RotateTranslateArray(XY* points, int count, double angle, XY offset) {
  RotateTranslateArray(points, count, angle, offset.x, offset.y);
}

void RotateArrayXYZ(XYZ* points, int count, double ax, double ay, double az) {
  if (points == nullptr || count <= 0) return;
  CSBMatrix aboutX, aboutY, aboutZ;
  aboutX.Rotate(ax, 0.0, 0.0);
  aboutY.Rotate(0.0, ay, 0.0);
  aboutZ.Rotate(0.0, 0.0, az);
  for (int i = 0; i < count; ++i) {
    const CSBPunkt p = aboutZ.Transform(aboutY.Transform(aboutX.Transform(MakePunkt(points[i]))));
    points[i] = MakeXYZ(p.x, p.y, p.z);
  }
}

void ScalePoints(XYVector* v, double cx, double cy, double factor) { ScalePointsXY(v, cx, cy, factor, factor); }

void ScalePointsXY(XYVector* v, double cx, double cy, double fx, double fy) {
  if (v == nullptr) return;
  for (XY& p : *v) {
    p.x = cx + fx * (p.x - cx);
    p.y = cy + fy * (p.y - cy);
  }
}

void ScalePointsXYZ(XYZVector* v, XYZ centre, double fx, double fy, double fz) {
  if (v == nullptr) return;
  for (XYZ& p : *v) {
    p.x = centre.x + fx * (p.x - centre.x);
    p.y = centre.y + fy * (p.y - centre.y);
    p.z = centre.z + fz * (p.z - centre.z);
  }
}

void ScalePointsXYZ(XYZVector* v, XYZ centre, XYZ factors) {
  ScalePointsXYZ(v, centre, factors.x, factors.y, factors.z);
}

void MirrorPoints(XYVector* v, double a, double b, bool flagY, bool flagX) {
  if (v == nullptr) return;
  for (XY& p : *v) {
    if (flagX) p.x = a - p.x;
    if (flagY) p.y = b - p.y;
  }
}

void MirrorArray(XY* points, int count, double a, double b, bool flagY, bool flagX) {
  OnArray(points, count, [&](XYVector* v) { MirrorPoints(v, a, b, flagY, flagX); });
}

CSBPunkt MakePunkt(XYZ p) { return CSBPunkt(p.x, p.y, p.z); }

XYZ PunktToXYZ(CSBPunkt p) { return MakeXYZ(p.x, p.y, p.z); }

CSBGerade MakeGerade(XYZ a, XYZ b) { return CSBGerade(MakePunkt(a), MakePunkt(b)); }

CSBEbene MakeEbene(XYZ a, XYZ b, XYZ c) { return CSBEbene(MakePunkt(a), MakePunkt(b), MakePunkt(c)); }

CSBVieleck MakeVieleck(XYZVector v) {
  if (v.size() < 3) return CSBVieleck();
  CArray<CSBPunkt, CSBPunkt&> points;
  for (const XYZ& p : v) {
    CSBPunkt punkt = MakePunkt(p);
    points.Add(punkt);
  }
  return CSBVieleck(MakeEbene(v[0], v[1], v[2]), points);
}

XYZVector EbeneToXYZVector(CSBEbene e) {
  return {PunktToXYZ(e.origin), PunktToXYZ(e.origin + e.spanU), PunktToXYZ(e.origin + e.spanV)};
}

XYZVector GeradeToXYZVector(CSBGerade g) { return {PunktToXYZ(g.GetStart()), PunktToXYZ(g.GetEnd())}; }

XYZVector PolygonToXYZVector(CSBPolygon p) {
  CArray<CSBPunkt, CSBPunkt&> points;
  p.GetContourPoints(points, 1);
  XYZVector v;
  v.reserve(static_cast<size_t>(points.GetSize()));
  for (INT_PTR i = 0; i < points.GetSize(); ++i) v.push_back(PunktToXYZ(points[i]));
  return v;
}

namespace {

bool InPlane(const CSBEbene& plane, XYZ p) {
  double u = 0.0, v = 0.0;
  return plane.GetPlaneCoordinates(MakePunkt(p), u, v) != 0;
}

}  // namespace

bool IsPlanar(XYZVector v) {
  if (v.size() < 3) return false;
  const CSBEbene plane = MakeEbene(v[1], v[0], v[2]);
  for (size_t i = 3; i < v.size(); ++i) {
    if (!InPlane(plane, v[i])) return false;
  }
  return true;
}

bool AreCoplanar(XYZVector a, XYZVector b) {
  const XYZVector* base = nullptr;
  const XYZVector* other = nullptr;
  if (a.size() >= 3) {
    base = &a;
    other = &b;
  } else if (b.size() >= 3) {
    base = &b;
    other = &a;
  } else {
    return false;
  }
  const CSBEbene plane = MakeEbene((*base)[1], (*base)[0], (*base)[2]);
  for (size_t i = 3; i < base->size(); ++i) {
    if (!InPlane(plane, (*base)[i])) return false;
  }
  for (const XYZ& p : *other) {
    if (!InPlane(plane, p)) return false;
  }
  return true;
}

bool IsSamePolygon(XYZVector a, XYZVector b) {
  const size_t n = a.size();
  if (n < 3 || b.size() != n) return false;
  const auto matches = [](const XYZ& q, const XYZ& p) {
    return std::fabs(q.x - p.x) < p.tolerance && std::fabs(q.y - p.y) < p.tolerance &&
           std::fabs(q.z - p.z) < p.tolerance;
  };
  size_t i = 0;
  while (i < n && !matches(b[i], a[0])) ++i;
  if (i == n) return false;
  // Each step may go forward or backward round b.
  for (size_t j = 1; j < n; ++j) {
    const size_t next = (i + 1) % n;
    const size_t previous = i == 0 ? n - 1 : i - 1;
    if (matches(b[next], a[j]))
      i = next;
    else if (matches(b[previous], a[j]))
      i = previous;
    else
      return false;
  }
  return true;
}
