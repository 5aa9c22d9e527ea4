// A vector in space: a displacement or a direction.
#pragma once

#include "SBPunkt.h"

// Record: 24 bytes (x, y, z), as for a point.
class CSBVektor : public CSBPunkt {
 public:
  CSBVektor();
  CSBVektor(double x, double y, double z);
  // A vector is built from any point (and copied from another vector).
  CSBVektor(const CSBPunkt& point);
  CSBVektor(const CSBVektor& other);
  ~CSBVektor() override;

  CSBVektor& operator=(const CSBPunkt& point);
  CSBVektor& operator=(const CSBVektor& other);

  bool operator==(const CSBPunkt& other) const;
  bool operator!=(const CSBPunkt& other) const;
  // Two vectors compare through this form, whichever operand is const.
  bool operator==(const CSBVektor& other) const;
  bool operator!=(const CSBVektor& other) const;

  CSBVektor operator+(const CSBPunkt& other) const;
  CSBVektor operator-(const CSBPunkt& other) const;
  CSBVektor operator*(double factor) const;
  CSBVektor& operator+=(const CSBPunkt& other);
  CSBVektor& operator-=(const CSBPunkt& other);
  CSBVektor& operator*=(double factor);

  double Dot(const CSBVektor& other) const;
  CSBVektor Cross(const CSBVektor& other) const;
  // Length of factor times this vector.
  double Length(double factor = 1.0) const;
  // 1 unless the length is greater than SB_TOLERANCE.
  int IsNull() const;
  // Scales the vector to the given length: 0 (and no change) for a null
  // vector or a length not greater than SB_TOLERANCE.
  int SetLength(double length);
  // 1 when at least two coordinates are within SB_TOLERANCE of zero.
  int IsAxisParallel() const;

  // Whether other = k * this within the point tolerance. k is written once
  // this vector is not null, also when the answer is 0.
  int IsMultiple(const CSBVektor& other, double& k) const;
  // The same; every coordinate of k * this - other must be smaller in
  // magnitude than the tolerance.
  int IsMultiple(const CSBVektor& other, double& k, double tolerance) const;

  // Direction angle in the plane's local system, counter-clockwise from its
  // first axis, in [0, 2 pi). 0 on a degenerate plane or when the vector is
  // perpendicular to the plane.
  int AngleInPlane(double& angle, const CSBEbene& plane) const;
  // Angle between the two vectors, in [0, pi]; 0 when either is null.
  int AngleTo(const CSBVektor& other, double& angle) const;
  // out = this vector turned by a right angle in the plane (to the left for a
  // positive length, else to the right) with length |length|. When the length
  // cannot be set, out keeps the turned vector with this vector's length.
  int PerpendicularInPlane(CSBVektor& out, double length, const CSBEbene& plane) const;
  // side 0 when `other` points at most half a turn counter-clockwise from this
  // vector in the plane, else 2.
  int TurnDirection(const CSBVektor& other, int& side, const CSBEbene& plane) const;
};
