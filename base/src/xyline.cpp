#include "xyline.h"

#include <cmath>

#include "mathtools.h"

namespace {
// Steepest auxiliary point of a perpendicular: keeps the perpendicular of a
// nearly horizontal line finite.
constexpr double kPerpendicularCap = 294967296.0;
constexpr double kHalfPi = 1.5707963267948966;
}  // namespace

XYLine::XYLine() : XYLine(0.0, 0.0, 1.0, 1.0) {}

XYLine::XYLine(double x1, double y1, double x2, double y2) { Set(x1, y1, x2, y2); }

void XYLine::Set(double x1, double y1, double x2, double y2) {
  m_p1 = MakeXY(x1, y1);
  m_p2 = MakeXY(x2, y2);
  Recompute();
}

void XYLine::SetP1(double x, double y) {
  m_p1 = MakeXY(x, y);
  Recompute();
}

void XYLine::SetP2(double x, double y) {
  m_p2 = MakeXY(x, y);
  Recompute();
}

void XYLine::Recompute() {
  m_angle = AtanSafe(m_p2.x - m_p1.x, m_p2.y - m_p1.y);
  m_slope = TanLen(m_angle, 1.0);
  m_intercept = m_p1.y - m_slope * m_p1.x;
}

double XYLine::YAtX(double x) const { return m_slope * x + m_intercept; }
double XYLine::XAtY(double y) const { return (y - m_intercept) / m_slope; }
double XYLine::XAtYWithSlope(double slope, double y) const { return (y - m_intercept) / slope; }
XY XYLine::PointAtX(double x) const { return MakeXY(x, YAtX(x)); }
XY XYLine::PointAtY(double y) const { return MakeXY(XAtY(y), y); }
double XYLine::InterceptThrough(double x, double y) const { return y - m_slope * x; }

XY XYLine::Intersect(const XYLine& other) const {
  double x = (other.m_intercept - m_intercept) / (m_slope - other.m_slope);
  return MakeXY(x, m_slope * x + m_intercept);
}

XY XYLine::Intersect(XY a, XY b) const {
  double m2 = TanLen(AtanSafe(b.x - a.x, b.y - a.y), 1.0);
  double x = (a.y - a.x * m2 - m_intercept) / (m_slope - m2);
  return MakeXY(x, x * m_slope + m_intercept);
}

XYLine XYLine::Parallel(double distance) const {
  double s = SinLen(m_angle, distance);
  double c = CosLen(m_angle, distance);
  return XYLine(m_p1.x - s, m_p1.y + c, m_p2.x - s, m_p2.y + c);
}

XYLine XYLine::Perpendicular(double x, double y) const {
  double q = std::fabs(m_angle) + kHalfPi;
  if (m_angle < 0) q = -q;
  double auxY = y + TanLen(q, 1.0);
  if (auxY > 4.0e9 || auxY > kPerpendicularCap) auxY = kPerpendicularCap;
  return XYLine(x, y, x + 1.0, auxY);
}

XYLine XYLine::Translate(double dx, double dy) const {
  return XYLine(m_p1.x + dx, m_p1.y + dy, m_p2.x + dx, m_p2.y + dy);
}

XYZChain::XYZChain() : m_p1(MakeXYZ(0.0, 0.0, 0.0)), m_p2(MakeXYZ(1.0, 1.0, 1.0)) {}

XYZ XYZChain::PointAt(double percent) const {
  double f = percent / 100.0;
  return MakeXYZ(m_p1.x + f * (m_p2.x - m_p1.x), m_p1.y + f * (m_p2.y - m_p1.y), m_p1.z + f * (m_p2.z - m_p1.z));
}
