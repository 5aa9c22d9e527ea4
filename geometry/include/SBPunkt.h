// A point in space.
#pragma once

#include "SBGeoObjekt.h"

class CSBEbene;
class CSBGerade;
class CSBVieleck;

// Global coordinates x, y, z. Record: 24 bytes (x, y, z).
class CSBPunkt : public CSBGeoObjekt {
 public:
  CSBPunkt();
  CSBPunkt(double x, double y, double z);
  CSBPunkt(const CSBPunkt& other);
  explicit CSBPunkt(const double coordinates[3]);
  ~CSBPunkt() override;

  int Read(FILE* file) override;
  int Read(CFile* file) override;
  int Write(FILE* file) const override;
  int Write(CFile* file) const override;

  // Copies the coordinates; the class id of this object stays.
  CSBPunkt& operator=(const CSBPunkt& other);
  void Set(const CSBPunkt& other);
  void Set(double x, double y, double z);
  void Set(const double coordinates[3]);
  void GetCoordinates(double coordinates[3]) const;

  // Equal when all three coordinates differ by at most SB_TOLERANCE.
  bool operator==(const CSBPunkt& other) const;
  bool operator!=(const CSBPunkt& other) const;

  CSBPunkt operator+(const CSBPunkt& other) const;
  CSBPunkt operator-(const CSBPunkt& other) const;
  CSBPunkt operator*(double factor) const;
  // Coordinate-wise product.
  CSBPunkt operator*(const CSBPunkt& other) const;
  CSBPunkt& operator+=(const CSBPunkt& other);
  CSBPunkt& operator-=(const CSBPunkt& other);
  CSBPunkt& operator*=(double factor);

  double Distance(const CSBPunkt& other) const;
  double Length() const;

  // Turns the point about the axis through the plane's origin along its
  // normal. On a degenerate plane, and for a point on the axis, the point
  // stays as it was.
  void Rotate(double angle, const CSBEbene& plane);
  // Turns the point about the axis through `centre` along the plane's normal.
  void RotateAbout(const CSBPunkt& centre, double angle, const CSBEbene& plane);

  // 1 when the point lies on the segment from a to b (end points within the
  // point tolerance count).
  int IsOnSegment(CSBPunkt a, CSBPunkt b) const;
  // The same for the segment from the line's start to its end.
  int IsOnSegment(const CSBGerade& line) const;
  // 1 when the area contains the point, its boundary included.
  int IsInside(const CSBVieleck& area) const;

  // Maps the point in place to the two-dimensional coordinates of the
  // dimetric view (z becomes 0).
  void ProjectDimetric();

  double x;
  double y;
  double z;

 protected:
  CSBPunkt(SBType id, double x, double y, double z);
};

// The determinant with the rows a, b, c, that is a . (b x c).
double Determinant(const CSBPunkt& a, const CSBPunkt& b, const CSBPunkt& c);
// Leaves the three minima in a and the three maxima in b (bounding box corners).
void SortCorners(CSBPunkt& a, CSBPunkt& b);
// Sorts the points ascending by x (axis 0), y (axis 1) or z (any other axis);
// equal keys keep their order relative to their gap partners (Shell sort).
void SortPointsByAxis(CSBPunkt* points, int count, int axis);
