// The base of the bounded figures in a plane.
#pragma once

#include <afxtempl.h>

#include "SBEbene.h"

// A plane plus a protocol of virtual operations that each figure answers;
// the bodies here are the answers of a figure without extent. Figure data is
// kept in the plane's local coordinates. Record: that of the plane.
class CSBFlaeche : public CSBEbene {
 public:
  CSBFlaeche();
  CSBFlaeche(const CSBFlaeche& other);
  ~CSBFlaeche() override;

  CSBFlaeche& operator=(const CSBFlaeche& other);

  int Read(FILE* file) override;
  int Read(CFile* file) override;
  int Write(FILE* file) const override;
  int Write(CFile* file) const override;

  // 1 when the figure is unusable.
  virtual int IsDegenerate() const;
  // 1 when the point lies on the figure's outline; what `param` receives
  // depends on the figure.
  virtual int IsOnBoundary(const CSBPunkt& point, double* param, int withinSpan) const;
  // Puts the intersections of the outline with the line into the list;
  // their count.
  virtual int Intersect(const CSBGerade& line, CArray<CSBPunkt, CSBPunkt&>& points) const;
  // 1 when the point lies in the figure, boundary included.
  virtual int Contains(const CSBPunkt& point) const;
  // The centre of the figure in global coordinates.
  virtual CSBPunkt GetCentroid() const;

 protected:
  explicit CSBFlaeche(SBType id);
  CSBFlaeche(SBType id, const CSBEbene& plane);
};
