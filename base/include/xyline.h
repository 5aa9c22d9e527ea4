// Planar lines through two points, kept in slope and intercept form beside
// the points, and pairs of spatial points with an interpolation between them.
#pragma once

#include <vector>

#include "pointtypes.h"

// A line through two points. The angle (an arc tangent, so the line has no
// orientation), slope and intercept are recomputed whenever a point changes.
// A vertical line gets the guarded right angle and thus a large finite slope.
class XYLine {
 public:
  // The line through (0, 0) and (1, 1).
  XYLine();
  XYLine(double x1, double y1, double x2, double y2);

  void Set(double x1, double y1, double x2, double y2);
  void SetP1(double x, double y);
  void SetP2(double x, double y);
  XY GetP1() const { return m_p1; }
  XY GetP2() const { return m_p2; }
  double GetSlope() const { return m_slope; }
  double GetIntercept() const { return m_intercept; }

  double YAtX(double x) const;
  // Divide by the slope: not for horizontal lines.
  double XAtY(double y) const;
  double XAtYWithSlope(double slope, double y) const;
  XY PointAtX(double x) const;
  XY PointAtY(double y) const;
  // The intercept of the parallel through (x, y).
  double InterceptThrough(double x, double y) const;

  // The crossing point; parallel lines give no finite result.
  XY Intersect(const XYLine& other) const;
  XY Intersect(XY a, XY b) const;
  // The line moved sideways by `distance` (towards larger y for a positive
  // distance, towards smaller x for a vertical line).
  XYLine Parallel(double distance) const;
  // The line through (x, y) at right angles to this one.
  XYLine Perpendicular(double x, double y) const;
  XYLine Translate(double dx, double dy) const;

 private:
  void Recompute();

  double m_angle;
  double m_slope;
  double m_intercept;
  XY m_p1;
  XY m_p2;
};

// Two spatial points and the points between them.
class XYZChain {
 public:
  // From (0, 0, 0) to (1, 1, 1).
  XYZChain();
  XYZChain(XYZ first, XYZ second) : m_p1(first), m_p2(second) {}
  void Set(XYZ first, XYZ second) {
    m_p1 = first;
    m_p2 = second;
  }

  XYZ GetFirst() const { return m_p1; }
  XYZ GetSecond() const { return m_p2; }
  void SetFirst(XYZ p) { m_p1 = p; }
  void SetSecond(XYZ p) { m_p2 = p; }
  // first + percent / 100 * (second - first), with the standard tolerance.
  XYZ PointAt(double percent) const;

 private:
  XYZ m_p1;
  XYZ m_p2;
};

typedef std::vector<XYZChain> XYZChainVector;
