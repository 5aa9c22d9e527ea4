// Composite bodies of the polygon field: bolts, a box, the cube marker and
// the catalogue's rollers and flanged wheels, each made of single sweeps.
#include <cmath>

#include "FigureSupport.h"
#include "PolyField.h"
#include "StdProfile.h"
#include "mathtools.h"
#include "pointgeometry.h"

namespace {

// The point at `distance` from p1 along p1 -> p2 (negative: beyond p1).
XYZ Along(XYZ p1, XYZ p2, double distance) {
  // Dividing by the length turns the distance into a fraction of p1 -> p2: on a length of 10, -2
  // becomes -0.2. Callers therefore check HasAxis first.
  const double length = Distance3D(p1, p2);
  return PunktToXYZ(MakeGerade(p1, p2).GetPoint(distance / length));
}

XYVector Rectangle(double width, double height) {
  return {MakeXY(-width / 2, -height / 2), MakeXY(-width / 2, height / 2), MakeXY(width / 2, height / 2),
          MakeXY(width / 2, -height / 2)};
}

// An axis needs two distinct finite points.
bool HasAxis(XYZ p1, XYZ p2) {
  // A coordinate that is not finite makes the length not finite too, so this one test covers both
  // points.
  const double length = Distance3D(p1, p2);
  return std::isfinite(length) && length > 0;
}

// The sizes start at 0 and are divided by the scale: a width of 200 at scale 10 gives 20. The
// third value is not used.
XY ProfileSize(const char* series, const CString& name, double scale) {
  double width = 0, height = 0, third = 0;
  CalcProfileSectionValues(series, name, &width, &height, &third);
  // A scale of 0 (or one that is not a number) would make every size
  // infinite: it counts as 1. A negative one divides like any other.
  const double divisor = scale != 0 && std::isfinite(scale) ? scale : 1.0;
  return MakeXY(width / divisor, height / divisor);
}

// The x is absolute, so callers add the centre's own x themselves.
XYZ AtX(XYZ centre, double x) { return MakeXYZ(x, centre.y, centre.z); }

}  // namespace

using sketchfig::BoltRowOf;
using sketchfig::kBoltRows;

// Each sweep is built in a temporary field and then appended, which keeps the bodies already
// collected. It takes this field's graph and colour, so m_RGBColor must be set before the call.
void CPolyField::AppendBody(XYZ start, XYZ end, const XYVector& startSection, const XYVector& endSection) {
  CPolyField body(m_pGraph, m_RGBColor, TRUE);
  body.BuildSweep(start, end, startSection, endSection);
  Append(body);
}

// The parts sit beyond p1, scaled by t: for t = 10 the washer fills 0 to 2, the hexagon 2 to 7,
// and the shaft sticks out to 10. Rejected input leaves the field empty and returns 0.
int CPolyField::BuildBolt(XYZ p1, XYZ p2, double d, double t) {
  Clear();
  if (!m_pGraph || !(d > 0) || !std::isfinite(t) || !HasAxis(p1, p2)) return 0;
  AppendBody(Along(p1, p2, -t), p2, MakeCirclePoints(d / 2, 12), MakeCirclePoints(d / 2, 12));
  AppendBody(Along(p1, p2, -0.2 * t), Along(p1, p2, -0.7 * t), MakeCirclePoints(0.7 * d, 6),
             MakeCirclePoints(0.7 * d, 6));
  AppendBody(p1, Along(p1, p2, -0.2 * t), MakeCirclePoints(0.85 * d, 12), MakeCirclePoints(0.85 * d, 12));
  m_bIsTriangulated = 0;
  return GetPolygonCount();
}

int CPolyField::BuildStandardBolt(int size, int flag, XYZ p1, XYZ p2, double diameter) {
  Clear();
  const int row = BoltRowOf(size);
  if (!m_pGraph || row < 0 || !HasAxis(p1, p2) || !std::isfinite(diameter)) return 0;
  const sketchfig::BoltRow& r = kBoltRows[row];
  // A positive diameter scales the whole bolt, not just its shaft: size 12 with diameter 24
  // doubles every measure. Zero or less keeps the table's sizes.
  const double f = diameter > 0 ? diameter / r.d : 1.0;
  const double d = r.d * f, k = r.k * f, D = r.D * f;
  const double m = (flag ? r.m1 : r.m0) * f, s = (flag ? r.s1 : r.s0) * f;
  // Only set 1 has a washer under the head. The one at p2 takes the same thickness there, and 8
  // (scaled) in the other set.
  const double t = flag ? r.t1 * f : 0.0, e = flag ? t : 8 * f;
  const double L = Distance3D(p1, p2);
  const auto beyond1 = [&](double a) { return Along(p1, p2, -a); };
  // Measured from p1 with L added, so both helpers share one axis direction.
  const auto beyond2 = [&](double a) { return Along(p1, p2, L + a); };
  const XYVector hexagon = MakeCirclePoints(s / 2, 6), shaft = MakeCirclePoints(d / 2, 24);
  const XYVector washer = MakeCirclePoints(D / 2, 24);
  AppendBody(beyond1(k + t), beyond1(t), hexagon, hexagon);
  if (t != 0) AppendBody(beyond1(t), p1, washer, washer);
  // The shaft runs through the solid washer and nut and ends half a washer thickness past the nut.
  // Size 12 with flag 0 unscaled: washer 0 to 8 beyond p2, nut 8 to 20, shaft to 24, tip to 26.
  AppendBody(p1, beyond2(1.5 * e + m), shaft, shaft);
  AppendBody(p2, beyond2(e), washer, washer);
  AppendBody(beyond2(e), beyond2(e + m), hexagon, hexagon);
  AppendBody(beyond2(1.5 * e + m), beyond2(1.75 * e + m), shaft, MakeCirclePoints(d / 4, 24));
  m_bIsTriangulated = 0;
  return GetPolygonCount();
}

// No axis test is needed for a division here, since the points go straight to the sweep.
int CPolyField::BuildBox(XYZ p1, XYZ p2, double width, double height) {
  Clear();
  if (!m_pGraph || !std::isfinite(width) || !std::isfinite(height)) return 0;
  const XYVector section = Rectangle(width, height);
  AppendBody(p1, p2, section, section);
  m_bIsTriangulated = 0;
  return GetPolygonCount();
}

// The cube's front face lies at the point and its body extends against the direction. The
// direction is not normalised: with length 2, a size of 10 gives a body 20 long. Mode 0 leaves the
// field empty.
int CPolyField::BuildCubeMarker(XYZ point, XYZ direction, int mode, double size) {
  Clear();
  if (!m_pGraph || mode == 0 || !std::isfinite(size)) return 0;
  m_RGBColor = 0x4040C0;
  const auto back = [&](double a) {
    return MakeXYZ(point.x - a * direction.x, point.y - a * direction.y, point.z - a * direction.z);
  };
  const XYVector square = Rectangle(size, size);
  AppendBody(point, back(size), square, square);
  // Mode 1 adds a thin plate behind the cube, a tenth of the size thick and the same gap away.
  if (mode == 1) AppendBody(back(1.1 * size), back(1.2 * size), square, square);
  m_bIsTriangulated = 0;
  return GetPolygonCount();
}

// The plain profile gives the overall length and journal diameter, the \" rolle\" entry the
// body's. With lengths 500 and 400 the body spans -200 to 200 and each journal adds 50.
int CPolyField::BuildRoller(XYZ centre, const CString& profile, int corners, double scale) {
  Clear();
  // No corners give empty rings, which build no body.
  if (!m_pGraph) return 0;
  const XY a = ProfileSize("Rollen", profile, scale);
  const XY b = ProfileSize("Rollen", profile + " rolle", scale);
  const XYVector body = MakeCirclePoints(b.y / 2, corners), journal = MakeCirclePoints(a.y / 2, corners);
  AppendBody(AtX(centre, centre.x - b.x / 2), AtX(centre, centre.x + b.x / 2), body, body);
  AppendBody(AtX(centre, centre.x - b.x / 2), AtX(centre, centre.x - a.x / 2), journal, journal);
  AppendBody(AtX(centre, centre.x + b.x / 2), AtX(centre, centre.x + a.x / 2), journal, journal);
  m_bIsTriangulated = 0;
  return GetPolygonCount();
}

int CPolyField::BuildFlangedWheel(XYZ centre, const CString& profile, int corners, double scale) {
  Clear();
  // No corners give empty rings, which build no body.
  if (!m_pGraph) return 0;
  const XY a = ProfileSize("Spurkranz", profile, scale);
  const XY b = ProfileSize("Spurkranz", profile + " rolle", scale);
  const XYVector body = MakeCirclePoints(b.y / 2, corners), flange = MakeCirclePoints(a.y / 2, corners);
  AppendBody(AtX(centre, centre.x + b.x / 2), AtX(centre, centre.x - b.x / 2), body, body);
  // The flange sits on the negative x side only, so it takes half the difference of the two
  // widths: 140 and 100 give a flange 20 thick.
  AppendBody(AtX(centre, centre.x - b.x / 2), AtX(centre, centre.x - a.x / 2), flange, flange);
  m_bIsTriangulated = 0;
  return GetPolygonCount();
}
