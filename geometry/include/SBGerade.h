// A straight line in space, also used as a segment.
#pragma once

#include "SBVektor.h"

class CSBEbene;

// The point at parameter t is start + t * direction: t = 0 is the start,
// t = 1 the end, and the segment is the parameter range 0 to 1 (with the
// window -SB_TOLERANCE to SB_SEGMENT_END where a test asks for it). A line is
// null when its direction is null; almost every query answers 0 for it.
//
// Record: 48 bytes, the start and then the direction.
class CSBGerade : public CSBGeoObjekt {
 public:
  CSBGerade();
  // Through two points: start p1, direction p2 - p1.
  CSBGerade(const CSBPunkt& p1, const CSBPunkt& p2);
  // From a start and a direction. Two vectors choose this form and two points
  // the form above; a point with a vector is ambiguous on purpose (use
  // SetPoints or Set to say which is meant).
  CSBGerade(const CSBVektor& start, const CSBVektor& direction);
  CSBGerade(const CSBGerade& other);
  ~CSBGerade() override;

  int Read(FILE* file) override;
  int Read(CFile* file) override;
  int Write(FILE* file) const override;
  int Write(CFile* file) const override;

  CSBGerade& operator=(const CSBGerade& other);
  void Set(const CSBGerade& other);
  void Set(const CSBVektor& start, const CSBVektor& direction);
  void SetPoints(const CSBPunkt& p1, const CSBPunkt& p2);

  CSBPunkt GetPoint(double t) const;
  CSBPunkt GetStart() const;
  CSBPunkt GetEnd() const;
  // factor times the segment length.
  double Length(double factor = 1.0) const;
  int IsNull() const;

  // Parameter of a point on the line; with `window` set only within the
  // segment. t is written whenever the line is not null.
  int ParamOf(const CSBPunkt& point, double& t, int window) const;
  // out = the line from the point to its foot on this line; 0 when the point
  // lies on the line (out is written all the same, with a null direction).
  int Perpendicular(const CSBPunkt& point, CSBGerade& out) const;
  // Parameter of the foot of the point, optionally with its distance.
  int FootParam(const CSBPunkt& point, double& t, double* distance = nullptr) const;
  int FootPoint(const CSBPunkt& point, CSBPunkt& foot, double* distance = nullptr) const;
  // end = 1 when the foot lies at least half-way along the segment, else 0.
  int IsNearerEnd(const CSBPunkt& point, int& end) const;

  // Parameter on this line where it meets the other line; the third
  // coordinate equation is not checked (skew lines still give a parameter).
  int IntersectParam(const CSBGerade& other, double& t) const;
  // The intersection point, accepted when it lies on the other line within
  // the point tolerance (or within the given tolerance per coordinate).
  int Intersect(const CSBGerade& other, CSBPunkt& point) const;
  int Intersect(const CSBGerade& other, CSBPunkt& point, double tolerance) const;
  // 1 when this line meets the other line inside the other's segment.
  int CutsSegment(CSBGerade other) const;
  // Distance of two lines: for skew lines signed by the orientation of the
  // triple product of the directions and the start difference.
  int Distance(const CSBGerade& other, double& distance) const;
  int Distance(const CSBPunkt& point, double& distance) const;
  int AngleTo(const CSBGerade& other, double& angle) const;
  int AngleInPlane(double& angle, const CSBEbene& plane) const;
  // Same or opposite direction in the plane.
  int IsParallel(const CSBGerade& other, const CSBEbene& plane) const;
  int IsPerpendicular(const CSBGerade& other, const CSBEbene& plane) const;
  // The span of two collinear segments, in this line's orientation.
  int Merge(const CSBGerade& other, CSBGerade* out) const;
  // out = the segment that lengthens `segment` at its end (atEnd) or start up
  // to this line; with `withinThis` the meeting point must lie on this
  // segment.
  int ExtendTo(const CSBGerade& segment, int atEnd, CSBGerade& out, int withinThis) const;
  // Intersection with the coordinate plane through the origin of kind 0 (XY),
  // 1 (ZX) or 2 (YZ).
  int IntersectCoordinatePlane(CSBPunkt& point, int kind) const;

  CSBGerade Reversed() const;
  void Reverse();
  // out = this segment moved sideways in the plane, to the left of its
  // direction for a positive distance.
  int Parallel(CSBGerade& out, double distance, const CSBEbene& plane) const;
  // out = the segment perpendicular to this line in the plane that starts at
  // parameter t, to the left for a positive length.
  int PerpendicularAt(CSBGerade& out, double t, double length, const CSBEbene& plane) const;
  // Turns the segment in the plane about its own point at parameter t.
  void RotateAbout(double t, double angle, const CSBEbene& plane);

  CSBVektor start;
  CSBVektor direction;
};
