// A set of plane polygons in space with one colour, drawn as faces (or as
// their edges) on the 3D drawing control. The 3D wall sketches build their
// bodies with it: a cross-section swept along a straight line, scaled,
// coloured and drawn. Besides that: lofts between two point rings, list
// operations, transforms, triangulation through the control, cuts by planes
// and by the faces of another body, and the field's form in a position
// document.
#pragma once

#include <vector>

#include "SBEbene.h"
#include "Vistrel.h"
#include "pointtypes.h"

// The colour that means "none of its own": the control's current style is
// used.
inline constexpr COLORREF kPolyFieldNoColor = 0xFEFFFFFF;

class CPolyField {
 public:
  // The field draws on `graph` when Draw is given no control. The field does
  // not own the control; copies share it. A null graph stays null: such a
  // field draws only on a control handed to Draw.
  explicit CPolyField(CVistrel3D* graph = nullptr, COLORREF color = kPolyFieldNoColor, BOOL reflective = TRUE);

  void SetGraph(CVistrel3D* graph) { m_pGraph = graph; }
  CVistrel3D* GetGraph() const { return m_pGraph; }
  void SetColor(COLORREF color) { m_RGBColor = color; }
  COLORREF GetColor() const { return m_RGBColor; }
  BOOL GetReflective() const { return m_bReflective; }
  int GetPolygonCount() const { return static_cast<int>(m_Polygons.size()); }
  XYZVectorVector GetPolygons() const { return m_Polygons; }
  BOOL IsEmpty() const { return m_Polygons.empty(); }
  BOOL IsTriangulated() const { return m_bIsTriangulated; }

  // Adding polygons clears the triangulated flag, except Append and
  // AppendTranslated, which keep it when both fields are triangulated.
  void AddPolygon(const XYZVector& polygon);
  void AddPolygons(const XYZVectorVector& polygons);
  void Append(const CPolyField& other);
  void AppendTranslated(const CPolyField& other, XYZ offset);
  void Clear();
  // Out-of-range indices change nothing.
  void RemovePolygon(int index);
  // first to last inclusive, when 0 <= first <= last < count.
  void RemovePolygons(int first, int last);

  // Side quadrilaterals between two rings of equal size (or a ring of one
  // point, a cone) and both rings as end faces, each closed by repeating its
  // first point. Replaces the field; returns the polygon count, 0 (and an
  // empty field) when the ring sizes do not fit.
  int BuildLoft(const XYZVector& ringA, const XYZVector& ringB);
  // The start section in the plane through `start` square to the direction
  // towards `end`, the end section through `end`, joined by a loft. A
  // section is given in its own x, y; a sweep along +z turns it over (its x
  // runs along -x), one along -z keeps it.
  int BuildSweep(XYZ start, XYZ end, const XYVector& startSection, const XYVector& endSection);
  int BuildExtrusion(XYZ start, XYZ end, const XYVector& section);

  // Transforms about the origin, applied to every point.
  void Scale(XYZ factors);
  // About x by ax, then y by ay, then z by az (radians).
  void Rotate(double ax, double ay, double az);
  void Translate(XYZ offset);
  void MirrorX(double x0);
  void MirrorY(double y0);

  // Draws on `graph`, or the field's own control when it is null; without
  // any control nothing happens. As edges, each polygon's open chain of
  // segments (the closing edge is left out); as faces, every polygon with a
  // point. A face the control refuses to take is skipped; with `showErrors`
  // it is reported in message boxes. Always 0.
  int Draw(CVistrel3D* graph = nullptr, BOOL asEdges = FALSE, BOOL showErrors = FALSE);
  // Each face in a colour of its own from a fixed list of nine.
  void DrawMulticoloured(CVistrel3D* graph);

  // Every polygon replaced by the control's triangles of it (consecutive
  // repeated points dropped first); polygons that give no triangle vanish.
  // The new polygon count; 0 without a control (the field stays as it was).
  int Triangulate();
  // Keeps the part of the body on the reference point's side of the plane
  // (keep set) or on the other side; with `section` the cut is closed by
  // faces. Needs the control for the triangulation; without one nothing
  // changes.
  void ClipByPlane(const CSBEbene& plane, double x, double y, double z, BOOL keep, BOOL section);
  // One triangle clipped: empty when no vertex survives, else 3 or 4 points
  // starting at a surviving vertex.
  static XYZVector ClipTriangle(const XYZVector& triangle, const CSBEbene& plane, double x, double y, double z,
                                BOOL keep);
  // Chains the polygon edges that lie in the plane into rings and appends
  // them as faces.
  void BuildSectionFaces(const CSBEbene& plane);
  // Cuts by the face planes of `other` (triangulated through this field's
  // control). With `perFace` the result is the union of the cuts by each
  // face, without it the part that survives all of them.
  void ClipByField(const CPolyField& other, double x, double y, double z, BOOL keep, BOOL section, BOOL perFace);
  void ClipByPolygon(const XYZVector& polygon, double x, double y, double z, BOOL keep, BOOL section);
  // Drops every later polygon that is the same closed ring as an earlier one.
  void RemoveDuplicatePolygons();

  // Composite bodies. Each replaces the polygons with the bodies it makes
  // in fields of its own (this field's control and colour, reflective) and
  // returns the polygon count, the triangulated flag cleared. Without a
  // control, for sizes they cannot use, or for two points that coincide
  // (the axis has no direction) they leave the field empty and return 0.
  //
  // Head (hexagon, 0.7 d) from 0.2 t to 0.7 t beyond p1, washer (0.85 d)
  // from p1 to 0.2 t beyond it, shaft (d / 2) from t beyond p1 to p2.
  int BuildBolt(XYZ p1, XYZ p2, double diameter, double length);
  // A bolt of the standard table by nominal size (12 ... 36) or row (0 ...
  // 7), with head, washers, nut and tip; the set flag chooses the heavy
  // nut, wide head and the washer under the head. A positive diameter
  // scales the table so that the shaft gets it.
  int BuildStandardBolt(int size, int flag, XYZ p1, XYZ p2, double diameter);
  // A rectangular section width x height swept from p1 to p2: 6 polygons.
  int BuildBox(XYZ p1, XYZ p2, double width, double height);
  // A cube of edge `size` from the point against the direction; mode 1 adds
  // a plate behind it, mode 0 builds nothing. The colour becomes 0x4040C0.
  int BuildCubeMarker(XYZ point, XYZ direction, int mode, double size);
  // Cylinders along x through the centre sized from the profile catalogue
  // (series "Rollen" / "Spurkranz": the profile and the profile + " rolle"),
  // divided by the scale (0 counts as 1). A profile that is not found gives
  // bodies of size 0. Two corners give flat plates through the axis; no
  // corners build nothing.
  int BuildRoller(XYZ centre, const CString& profile, int corners, double scale);
  int BuildFlangedWheel(XYZ centre, const CString& profile, int corners, double scale);

  // The element `name` under `parent` (every existing one is replaced).
  void WriteToDocument(int parent, const char* name) const;
  // Clears the polygons and reads them from the first element `name`; a
  // missing element leaves the colour and the flags as they are.
  void ReadFromDocument(int parent, const char* name);

 private:
  // A temporary body of this field's control and colour, appended.
  void AppendBody(XYZ start, XYZ end, const XYVector& startSection, const XYVector& endSection);
  CVistrel3D* m_pGraph;
  BYTE m_bIsTriangulated;
  XYZVectorVector m_Polygons;
  COLORREF m_RGBColor;
  BOOL m_bReflective;
};

// Plain list helpers offered with the field.
void CopyPolygonList(const XYZVectorVector& source, XYZVectorVector* destination);
// Keeps the first occurrence of every value, in order.
void RemoveDuplicateInts(INTVector* values);
// Keeps a point unless an earlier kept point is closer than its tolerance on
// all three axes.
void RemoveDuplicatePoints(XYZVector* points);
void SortInts(INTVector* values, BOOL ascending);
// Removes the points that lie on the segment between their neighbours.
void RemoveCollinearPoints(XYZVector* ring);
// The control's triangles of a polygon (of every polygon), each as a list of
// three points; `out` is cleared first. The number of triangles.
int TriangulatePolygon3D(CVistrel3D* control, const XYZVector& polygon, XYZVectorVector* out);
int TriangulatePolygons3D(CVistrel3D* control, const XYZVectorVector& polygons, XYZVectorVector* out);
