// An open contour in a plane with straight and circular edges.
#pragma once

#include <afxtempl.h>

#include "SBDPunkt.h"
#include "SBEbene.h"

class CSBKreisbogen;

// The vertices are kept in the plane's local coordinates. Edge i runs from
// vertex i to vertex i + 1; there is no closing edge. The value of vertex i
// is the bulge b of edge i: |b| <= SB_TOLERANCE is a straight edge, anything
// else a circular arc whose middle point lies |b| times half the chord away
// from the chord's midpoint, to the right of the edge's direction for b > 0
// and to the left for b < 0 (|b| = 1 is the half circle).
//
// Record: the plane's 72 bytes, the vertex count as a 32-bit signed integer,
// then 32 bytes per vertex (x, y, z, bulge). A record whose count is negative
// or larger than the rest of the stream is refused.
class CSBPolygon : public CSBEbene {
 public:
  CSBPolygon();
  CSBPolygon(const CSBPolygon& other);
  // The forms of the plane, each with no vertices.
  explicit CSBPolygon(const CSBEbene& plane);
  CSBPolygon(const CSBPunkt& p1, const CSBPunkt& p2, const CSBPunkt& p3);
  CSBPolygon(const CSBPunkt& origin, const CSBVektor& spanU, const CSBVektor& spanV);
  CSBPolygon(int kind, const CSBPunkt& point);
  ~CSBPolygon() override;

  CSBPolygon& operator=(const CSBPolygon& other);

  int Read(FILE* file) override;
  int Read(CFile* file) override;
  int Write(FILE* file) const override;
  int Write(CFile* file) const override;

  // Every edge operation fails (0, out values untouched) for an index outside
  // 0 to GetEdgeCount() - 1.
  int GetEdgeCount() const;
  // The arc's class id for an arc edge, the line's for a straight edge, 0
  // for a null chord.
  int GetEdgeType(int edge) const;
  // The edge's arc in global coordinates; it runs counter-clockwise in its
  // own plane from vertex edge + 1 through the middle point to vertex edge.
  int GetArc(int edge, CSBKreisbogen& arc) const;
  // Sets the bulge of the smaller arc of that radius (a radius not larger
  // than half the chord gives |b| = radius / half chord); the middle point
  // lies to the left for a positive radius.
  int SetEdgeRadius(int edge, double radius);
  double GetEdgeLength(int edge) const;
  // The global point at the given fraction of the edge, 0 at vertex edge.
  int GetEdgePoint(int edge, double fraction, CSBPunkt& out) const;

  // Appends the contour from vertex 0 on in global coordinates, each arc
  // divided as CSBKreisbogen::GetPoints divides it; the number appended.
  int GetContourPoints(CArray<CSBPunkt, CSBPunkt&>& points, int segments) const;
  // The shortest extension of the segment at its end (atEnd 1) or start up
  // to an edge of the contour.
  int ExtendTo(const CSBGerade& segment, int atEnd, CSBGerade& out) const;
  // The nearest straight edge onto which the point's foot falls.
  int NearestEdge(const CSBPunkt& point, CSBGerade& out) const;

  CArray<CSBDPunkt, CSBDPunkt&> vertices;

 private:
  int IsEdge(int edge) const;
  CSBPunkt GlobalVertex(int i) const;
  template <class Stream>
  int ReadFrom(Stream* file);
  template <class Stream>
  int WriteTo(Stream* file) const;
};
