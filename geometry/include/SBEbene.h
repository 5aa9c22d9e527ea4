// A plane in space with its own orthonormal local system.
#pragma once

#include <vector>

#include <afxtempl.h>

#include "SBGerade.h"
#include "SBMatrix.h"
#include "SBVektor.h"

// A point of origin and two spanning vectors. The local system has its x axis
// along spanU, its z axis along the normal spanU x spanV and its y axis so
// that the system is right-handed; local lengths equal global ones, and a
// point's local z is its signed distance from the plane (positive on the side
// of the normal). Oblique plane coordinates (u, v) name the point
// origin + u * spanU + v * spanV.
//
// The plane is degenerate when a spanning vector is null or spanV is a
// multiple of spanU; every operation that needs the local system then answers
// 0. The two matrices are derived from the three vectors by every setter.
//
// Record: 72 bytes, origin, spanU and spanV; reading rebuilds the matrices.
class CSBEbene : public CSBGeoObjekt {
 public:
  // Null vectors and identity matrices: a degenerate plane.
  CSBEbene();
  CSBEbene(const CSBEbene& other);
  // Through three points: origin p1, spans p2 - p1 and p3 - p1.
  CSBEbene(const CSBPunkt& p1, const CSBPunkt& p2, const CSBPunkt& p3);
  // From an origin and two spanning vectors. Three vectors choose this form;
  // mixing points and vectors in the last two places is ambiguous on purpose.
  CSBEbene(const CSBPunkt& origin, const CSBVektor& spanU, const CSBVektor& spanV);
  // The coordinate plane of the given kind through the point.
  CSBEbene(int kind, const CSBPunkt& point);
  ~CSBEbene() override;

  int Read(FILE* file) override;
  int Read(CFile* file) override;
  int Write(FILE* file) const override;
  int Write(CFile* file) const override;

  CSBEbene& operator=(const CSBEbene& other);
  void Set(const CSBEbene& other);
  int SetPoints(const CSBPunkt& p1, const CSBPunkt& p2, const CSBPunkt& p3);
  void Set(const CSBPunkt& origin, const CSBVektor& spanU, const CSBVektor& spanV);
  // Kind 0: XY (spans X, Y); 1: ZX (spans Z, X); any other: YZ (spans Y, Z).
  void SetCoordinatePlane(int kind, const CSBPunkt& point);
  // Rebuilds both matrices from the three vectors; 0 when they cannot be
  // inverted.
  int UpdateMatrices();

  int IsPlaneDegenerate() const;
  int ToGlobal(const CSBPunkt& local, CSBPunkt& global) const;
  int ToGlobal(CSBPunkt& point) const;
  int ToLocal(const CSBPunkt& global, CSBPunkt& local) const;
  int ToLocal(CSBPunkt& point) const;

  CSBPunkt GetPoint(double u, double v) const;
  // Oblique coordinates of a point that lies in the plane.
  int GetPlaneCoordinates(const CSBPunkt& point, double& u, double& v) const;
  int GetPlaneCoordinates(const CSBPunkt& point, double* u, double* v) const;
  int SignedDistance(const CSBPunkt& point, double& distance) const;
  // 0 when the line meets the plane, else the signed distance of its start.
  int SignedDistance(CSBGerade line, double& distance) const;
  // Where the infinite line pierces the plane.
  int IntersectLine(const CSBGerade& line, CSBPunkt& point) const;
  // The intersection with the other plane, clipped to this plane's unit
  // parallelogram when the intersection line crosses exactly two of its edges.
  int IntersectPlane(const CSBEbene& other, CSBGerade& line) const;
  // A segment from the origin along the direction common to both planes.
  int IntersectionDirection(const CSBEbene& other, CSBGerade& line) const;
  // 1 when the segment p1-p2 does not cross the plane.
  int IsOnSameSide(const CSBPunkt& p1, const CSBPunkt& p2) const;
  // The segment from the point to its foot in the plane.
  int PerpendicularFrom(const CSBPunkt& point, CSBGerade& line) const;
  // From GetPoint(u, v) along spanU x spanV (not normalised).
  int NormalAt(double u, double v, CSBGerade& line) const;
  // Angle between the line and the plane, 0 to pi/2.
  int AngleToLine(const CSBGerade& line, double& angle) const;
  // The angle of the normals shifted by a quarter turn.
  int AngleToPlane(const CSBEbene& other, double& angle) const;
  // Orthogonal projection of the segment; 0 when it projects to a point.
  int ProjectLine(const CSBGerade& line, CSBGerade& out) const;
  // Projects every segment and merges collinear ones that touch or overlap.
  int ProjectLines(CArray<CSBGerade, CSBGerade&>& segments) const;
  // The four edges of the unit parallelogram: P0-P1, P0-P2, P1-P3, P2-P3.
  int GetEdges(std::vector<CSBGerade>& edges) const;

  // Moving the whole plane (origin, origin + spanU and origin + spanV).
  void Rotate(double ax, double ay, double az);
  void Scale(double sx, double sy, double sz);
  void Translate(double dx, double dy, double dz);
  void Translate(const CSBPunkt& offset);
  int Transform(const CSBMatrix& matrix);

  CSBVektor origin;
  CSBVektor spanU;
  CSBVektor spanV;
  CSBMatrix toGlobal;
  CSBMatrix toLocal;

 protected:
  // For the figures in a plane: the default plane, or a copy of `plane`,
  // carrying the figure's class id.
  explicit CSBEbene(SBType id);
  CSBEbene(SBType id, const CSBEbene& plane);
};
