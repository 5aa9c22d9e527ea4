// The toolkit's bodies in space: faces, extruded outlines, cylinders,
// frustums and tapered chains of them, and loads along a 3D polyline.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "SketchTool.h"
#include "winhost.h"

namespace {

// The control takes points as three floats.
struct Float3 {
  // Narrows the doubles of an XYZ to the control's floats in storage of its own, because the
  // control's methods want a writable float pointer. The object must be a named local that
  // outlives the call.
  float v[3];
  explicit Float3(XYZ p) : v{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)} {}
  float* data() { return v; }
};

// Registers a contour directly with the control (not in the toolkit's
// list) and gives its id, negated when the style draws edges only.
long AddContour(CVistrel3D* c, const XYVector& outline, bool negate) {
  // The count passed is the number of points, not the number of floats in the array.
  CArray<float, float> pairs;
  XYVectorToFloatArray(outline, &pairs);
  const long id = c->AddContour(static_cast<long>(outline.size()), pairs.GetData());
  return negate ? -id : id;
}

// n corners of a regular polygon, anticlockwise from (r, 0), without repeating the first one. For
// diameter 2 and n = 4 these are (1, 0), (0, 1), (-1, 0), (0, -1). A negative diameter counts by
// its size, and n <= 0 gives an empty outline.
XYVector Circle(double diameter, int n) {
  XYVector out;
  const double r = std::fabs(diameter) / 2;
  for (int k = 0; k < n; ++k) {
    const double a = k * 2 * std::numbers::pi / n;
    out.push_back(MakeXY(r * std::cos(a), r * std::sin(a)));
  }
  return out;
}

// Rectangle s wide in x and t deep in y, centred on the origin. Unlike Circle it repeats its first
// corner, so s = 4, t = 2 gives five points: (2, 1), (2, -1), (-2, -1), (-2, 1), (2, 1).
XYVector BoxSection(double s, double t) {
  return MakeXYVector(MakeXY(s / 2, t / 2), MakeXY(s / 2, -t / 2), MakeXY(-s / 2, -t / 2), MakeXY(-s / 2, t / 2),
                      MakeXY(s / 2, t / 2));
}

// The one way from this file to ExtrudeContour. The ids may be negative for edges only, and
// startId belongs to `from`, endId to `to`.
void Sweep(CVistrel3D* c, XYZ from, XYZ to, long startId, long endId) {
  Float3 a(from), b(to);
  c->ExtrudeContour(a.data(), b.data(), startId, endId, 0.0f);
}

}  // namespace

// Extrudes along z, always from the larger z to the smaller one, so the order of z1 and z2 does
// not matter: 2 and 5 sweep from 5 down to 2. The outline is a copy, which leaves the caller's
// points as they are.
void CSketchTool::ExtrudeOutline3D(CVistrel3D* c, XYVector outline, double z1, double z2) {
  if (!c || outline.empty()) return;
  // A closing point is dropped; a single point closes on itself and leaves
  // nothing to extrude.
  if (outline.back().x == outline.front().x && outline.back().y == outline.front().y) outline.pop_back();
  if (outline.empty()) return;
  // The contour goes to the control with x negated, (3, 1) as (-3, 1). Callers pass their x
  // unchanged; negating it beforehand would mirror the figure twice.
  for (XY& p : outline) p.x = -p.x;
  const long id = AddContour(c, outline, m_Style.solid == 0);
  Sweep(c, MakeXYZ(0, 0, std::max(z1, z2)), MakeXYZ(0, 0, std::min(z1, z2)), id, id);
}

void CSketchTool::DrawExtrusion3D(CVistrel3D* c, XYVector outline, double z1, double z2) {
  ExtrudeOutline3D(c, std::move(outline), z1, z2);
}

// Draws either a filled face or, with edgesOnly, just the lines between successive points. That
// line run stays open: a caller that wants it closed repeats the first point at the end.
void CSketchTool::DrawFace3D(CVistrel3D* c, XYZVector points, bool edgesOnly) {
  if (!c) return;
  if (edgesOnly) {
    // Written as i + 1 < size() because size() - 1 would wrap to a huge number for an empty
    // vector.
    for (size_t i = 0; i + 1 < points.size(); ++i) DrawLine3D(c, points[i], points[i + 1]);
    return;
  }
  if (points.empty()) return;
  // The control counts the corners in a short; a longer face is not sent
  // with a wrapped count.
  if (points.size() > 32767) {
    KesuWindowLog("3D face of %zu corners not drawn: at most 32767", points.size());
    return;
  }
  CArray<float, float> floats;
  XYZVectorToFloatArray(points, &floats);
  c->DrawPolygonPtr(static_cast<short>(points.size()), floats.GetData(), TRUE);
}

void CSketchTool::DrawFaces3D(CVistrel3D* c, std::vector<XYZVector> faces) {
  if (!c) return;
  for (XYZVector& face : faces) DrawFace3D(c, std::move(face), false);
}

void CSketchTool::DrawPolygonFace3D(CVistrel3D* c, CSBPolygon polygon) {
  if (!c) return;
  DrawFace3D(c, PolygonToXYZVector(polygon), false);
}

void CSketchTool::DrawVieleckFace3D(CVistrel3D* c, CSBVieleck area) {
  if (!c) return;
  XYZVector points;
  for (int i = 0; i < area.GetVertexCount(); ++i) points.push_back(PunktToXYZ(area.GetVertex(i)));
  DrawFace3D(c, std::move(points), false);
}

// Four triangles that share the apex; there is no base face. The base lies `size` below the apex
// in y and is `size` wide in x and z: apex (0, 10, 0) with size 4 has its base at y = 6, from -2
// to 2.
void CSketchTool::DrawPyramid3D(CVistrel3D* c, XYZ apex, double size) {
  if (!c) return;
  const double x = apex.x, y = apex.y - size, z = apex.z, b = size / 2;
  const XYZ a = MakeXYZ(apex.x, apex.y, apex.z);
  DrawFaces3D(c, {MakeXYZVector(a, MakeXYZ(x - b, y, z + b), MakeXYZ(x + b, y, z + b)),
                  MakeXYZVector(a, MakeXYZ(x - b, y, z - b), MakeXYZ(x + b, y, z - b)),
                  MakeXYZVector(a, MakeXYZ(x - b, y, z - b), MakeXYZ(x - b, y, z + b)),
                  MakeXYZVector(a, MakeXYZ(x + b, y, z - b), MakeXYZ(x + b, y, z + b))});
}

void CSketchTool::DrawCylinder3D(CVistrel3D* c, XYZ from, XYZ to, float diameter, int segments) {
  if (!c || diameter == 0) return;
  // Edges only uses half the segments, 28 becoming 14. A single segment halves to 0, and then
  // nothing is drawn.
  const int n = m_Style.solid ? segments : segments / 2;
  if (n <= 0) return;
  const long id = AddContour(c, Circle(diameter, n), m_Style.solid == 0);
  Sweep(c, from, to, id, id);
}

void CSketchTool::DrawTube3D(CVistrel3D* c, XYZ from, XYZ to, double diameter) {
  DrawCylinder3D(c, from, to, static_cast<float>(diameter), 28);
}

// Goes through RegisterContour3D instead of the local AddContour, and uses the returned id for
// both ends, so the section stays constant.
void CSketchTool::ExtrudeNewContour3D(CVistrel3D* c, XYVector outline, XYZ from, XYZ to) {
  if (!c || outline.empty()) return;
  const long id = RegisterContour3D(c, outline);
  Sweep(c, from, to, id, id);
}

void CSketchTool::ExtrudeContours3D(CVistrel3D* c, long startId, long endId, XYZ from, XYZ to) {
  if (!c) return;
  Sweep(c, from, to, startId, endId);
}

// An endId of -1 stands for the start contour, which gives a body of constant section.
// ExtrudeContours3D passes both ids on as they are.
void CSketchTool::ExtrudeContour3D(CVistrel3D* c, XYZ from, XYZ to, long startId, long endId) {
  if (!c) return;
  Sweep(c, from, to, startId, endId == -1 ? startId : endId);
}

// Unlike DrawCylinder3D it accepts a zero diameter: the corners of that circle then all fall on
// its centre and the body ends in a tip.
void CSketchTool::DrawFrustum3D(CVistrel3D* c, XYZ p1, XYZ p2, float d1, float d2, int segments) {
  if (!c) return;
  const int n = m_Style.solid ? segments : segments / 2;
  if (n <= 0) return;
  const bool edges = m_Style.solid == 0;
  const long id1 = AddContour(c, Circle(d1, n), edges);
  // Both circles need the same n, so that the two ends have equally many corners.
  const long id2 = AddContour(c, Circle(d2, n), edges);
  // The control takes the body between the lowest and the highest corner
  // of the points' box; for an axis-parallel body (every caller's) that is
  // the segment itself.
  const XYZ from = MakeXYZ(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::min(p1.z, p2.z));
  const XYZ to = MakeXYZ(std::max(p1.x, p2.x), std::max(p1.y, p2.y), std::max(p1.z, p2.z));
  // The contour of d2 goes with the lowest corner and that of d1 with the highest. Exchanging p1
  // and p2 therefore changes nothing; only exchanging d1 and d2 turns the body round.
  Sweep(c, from, to, id2, id1);
}

namespace {

// The tapered chain of CSketchTool::DrawTaperedRoundBody3D and
// DrawTaperedBoxBody3D; `section` gives the outline of a size.
template <class Section>
void TaperedChain(CVistrel3D* c, XYZ p1, XYZ p2, double d1, double d2, int steps, bool edges, Section section) {
  d1 = std::fabs(d1);
  d2 = std::fabs(d2);
  const double delta = std::fabs(d1 - d2);
  // p is the position handed to InterpolateXYZ, in percent, and is halved before each body: 50,
  // 25, 12.5, 6.25, 3.125, 1.5625. The next value falls below 1, so there are at most six bodies,
  // however large `steps` is.
  double p = 100, sizeFar = d1, sizeNear = d2;
  XYZ far = p2;
  for (int step = 0; step < steps; ++step) {
    p /= 2;
    if (p < 1) break;
    const XYZ near = InterpolateXYZ(p1, p2, p);
    const long idA = AddContour(c, section(sizeFar), edges);
    const long idB = AddContour(c, section(sizeNear), edges);
    Sweep(c, near, far, idB, idA);
    // The next body ends where this one began, in place and in size, which keeps the chain without
    // gaps.
    far = near;
    sizeFar = sizeNear;
    // Square root course, capped at d2. With d1 = 10 and d2 = 20 the sizes after p = 50, 25 and
    // 12.5 are 17.07, 15 and 13.54.
    sizeNear = std::min(d2, d1 + delta * std::sqrt(p / 100));
  }
}

}  // namespace

void CSketchTool::DrawTaperedRoundBody3D(CVistrel3D* c, XYZ p1, XYZ p2, float d1, float d2, int segments,
                                         int steps) {
  if (!c) return;
  const int n = m_Style.solid ? segments : segments / 2;
  if (n <= 0) return;
  TaperedChain(c, p1, p2, d1, d2, steps, m_Style.solid == 0, [n](double s) { return Circle(s, n); });
}

void CSketchTool::DrawTaperedBoxBody3D(CVistrel3D* c, XYZ p1, XYZ p2, float t, float w1, float w2, int steps) {
  if (!c) return;
  const double depth = std::fabs(t);
  // Only the width follows the chain; the depth is the same in each section.
  TaperedChain(c, p1, p2, w1, w2, steps, m_Style.solid == 0, [depth](double s) { return BoxSection(s, depth); });
}

// Draws nothing if all values are zero. Otherwise each point sends one length, so the values and
// the points passed on stay equal in number.
void CSketchTool::DrawPolylineLoad3D(CVistrel3D* c, std::vector<SketchLoadPoint3D> points, double maxValue,
                                     double extent, XYZ direction, CString text, double percent) {
  if (!c || points.empty()) return;
  if (std::all_of(points.begin(), points.end(), [](const SketchLoadPoint3D& p) { return p.value == 0; })) return;
  if (percent < 0) percent = 20;
  const double arrow = extent * percent / 100;
  XYZVector line;
  std::vector<float> values;
  for (const SketchLoadPoint3D& p : points) {
    line.push_back(p.point);
    double v = p.value;
    if (maxValue > 0) v = v / maxValue * extent;
    // No length falls below one and a half arrows, which also lifts zero and negative values. With
    // extent 2, 20 percent and maxValue 100 the arrow is 0.4: a value of 50 gives 1, a value of 10
    // gives 0.2 and is raised to 0.6. With maxValue <= 0 the values are taken as lengths,
    // unscaled.
    values.push_back(static_cast<float>(std::max(v, 1.5 * arrow)));
  }
  CArray<float, float> floats;
  XYZVectorToFloatArray(line, &floats);
  Float3 d(direction);
  c->DrawPolylineLoad(static_cast<long>(line.size()), floats.GetData(), d.data(), static_cast<float>(arrow),
                      values.data(), text);
}
