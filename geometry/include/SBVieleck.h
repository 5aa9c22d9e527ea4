// A closed polygonal area in a plane.
#pragma once

#include <afxtempl.h>

#include "SBDPunkt.h"
#include "SBFlaeche.h"

// The corners are kept in the plane's local coordinates as pairs x, y (local
// z is dropped, so corners handed over off the plane are projected into it).
// Edge i runs from corner i to corner i + 1, the last one back to corner 0.
//
// Every constructor and the assignment validate the corners: repeated corners
// are dropped, overlapping or crossing edges and a zero area make the area
// invalid, and a clockwise outline is turned counter-clockwise. An invalid
// area answers 0 to every containment, boundary and intersection query.
// Moving the plane later moves the area with it and does not revalidate.
//
// Record: that of the plane alone. Corners and validity are neither written
// nor read; reading changes the plane and keeps the corners.
class CSBVieleck : public CSBFlaeche {
 public:
  // No corners; invalid.
  CSBVieleck();
  CSBVieleck(const CSBVieleck& other);
  // The points are taken to local coordinates; their values are ignored.
  CSBVieleck(const CSBEbene& plane, const CArray<CSBDPunkt, CSBDPunkt&>& points);
  CSBVieleck(const CSBEbene& plane, const CArray<CSBDPunkt, CSBDPunkt>& points);
  CSBVieleck(const CSBEbene& plane, const CArray<CSBPunkt, CSBPunkt&>& points);
  // Corners already in local coordinates.
  CSBVieleck(const CSBEbene& plane, const double* x, const double* y, int count);
  CSBVieleck(const CSBEbene& plane, const CSBPunkt* points, int count);
  ~CSBVieleck() override;

  CSBVieleck& operator=(const CSBVieleck& other);

  int IsDegenerate() const override;
  // param receives the point's position along the first edge that holds it,
  // 0 at its first corner and 1 at its second; withinSpan is not looked at.
  int IsOnBoundary(const CSBPunkt& point, double* param, int withinSpan) const override;
  // Replaces the list's content by the points where the infinite line meets
  // the outline, each point once; their count.
  int Intersect(const CSBGerade& line, CArray<CSBPunkt, CSBPunkt&>& points) const override;
  // 1 inside or on the outline of a valid area.
  int Contains(const CSBPunkt& point) const override;
  // The centre of gravity; (0, 0, 0) for an area of no size.
  CSBPunkt GetCentroid() const override;
  // Containment in local coordinates.
  virtual int Contains2D(double x, double y) const;

  // Sets `valid`; the corners may be reduced and reordered.
  int Validate();
  // Signed area in local coordinates, positive counter-clockwise; evaluated
  // whatever the validity.
  double GetArea() const;
  int GetVertexCount() const;
  // Corner i as (x, y, 0); an index outside the corners gives corner 0 (and
  // an area without corners gives (0, 0, 0)).
  CSBPunkt GetLocalVertex(int i) const;
  // The same in global coordinates; (0, 0, 0) on a degenerate plane.
  CSBPunkt GetVertex(int i) const;

  // 1 when the last validation succeeded.
  int valid;
  // x0, y0, x1, y1, ...
  CArray<double, double> coords;

 private:
  // Stores the points' local x and y; a point that cannot be converted takes
  // the previous one's (0, 0 for the first).
  template <class PointAt>
  void TakeLocal(int count, PointAt pointAt);
  double X(int i) const;
  double Y(int i) const;
  void RemoveCorner(int i);
  void SwapCorners(int a, int b);
};
