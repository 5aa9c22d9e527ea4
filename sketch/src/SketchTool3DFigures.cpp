// The toolkit's figures in space built from faces, lines and extruded
// outlines: plane outlines, hatched walls, pin supports, line bodies, grids,
// the direction symbol and the extruded figure.
#include <cmath>

#include "SketchTool.h"

namespace {

// k = 0 gives `from`, k = 1 gives `to`; k is not clamped.
XYZ Along(XYZ from, XYZ to, double k) {
  return MakeXYZ(from.x + k * (to.x - from.x), from.y + k * (to.y - from.y), from.z + k * (to.z - from.z));
}

XYZ Plus(XYZ p, double dx, double dy, double dz) { return MakeXYZ(p.x + dx, p.y + dy, p.z + dz); }

}  // namespace

// Without parallelogram the figure is the triangle of the origin and the two span ends, and d is
// not used.
void CSketchTool::DrawPlaneOutline3D(CVistrel3D* c, CSBEbene plane, bool edgesOnly, bool parallelogram) {
  if (!c) return;
  const XYZ b = PunktToXYZ(CSBPunkt(plane.origin.x, plane.origin.y, plane.origin.z));
  const XYZ bu = Plus(b, plane.spanU.x, plane.spanU.y, plane.spanU.z);
  const XYZ bv = Plus(b, plane.spanV.x, plane.spanV.y, plane.spanV.z);
  const XYZ d = PunktToXYZ(plane.GetPoint(1, 1));
  if (!edgesOnly) {
    // Round the parallelogram: B, B + u, D, B + v (B + v before D would
    // cross the face over itself).
    DrawFace3D(c, parallelogram ? MakeXYZVector(b, bu, d, bv) : MakeXYZVector(b, bu, bv), false);
    return;
  }
  DrawLine3D(c, b, bu);
  if (parallelogram) {
    DrawLine3D(c, bu, d);
    DrawLine3D(c, d, bv);
  } else {
    DrawLine3D(c, bu, bv);
  }
  // Closes both the triangle and the parallelogram, since each of the branches above ends at bv.
  DrawLine3D(c, bv, b);
}

// Each hatch is a two-point outline extruded from p1.z to p2.z, so it appears as a slanted strip.
// The strips climb from p1.y upwards, which makes p1 the lower point.
void CSketchTool::DrawHatchedWall3D(CVistrel3D* c, XYZ p1, XYZ p2, int side, int n) {
  if (!c) return;
  // At least two hatches are needed, because the spacing below divides by n - 1.
  if (n < 2) n = 5;
  SaveDefaultStyle();
  SetLine3D(c, 0, 0);
  const double xa = side == 2 ? p1.x : p2.x;
  const double xb = side == 2 ? p2.x : p1.x;
  const double s = std::fabs(p2.y - p1.y) / (n - 1);
  for (int k = 0; k < n; ++k) {
    const double y = p1.y + k * s;
    // With y from 0 to 4 and n = 5 the spacing is 1: the first strip runs from (xa, -1) to (xb,
    // 0), the last from (xa, 3) to (xb, 4).
    ExtrudeOutline3D(c, MakeXYVector(MakeXY(xa, y - s), MakeXY(xb, y)), p1.z, p2.z);
  }
  // The wall face itself, upright at xb, where the hatches end.
  ExtrudeOutline3D(c, MakeXYVector(MakeXY(xb, p2.y), MakeXY(xb, p1.y)), p1.z, p2.z);
  // Pairs with SaveDefaultStyle above; an early return between the two would leave the hatch style
  // in force.
  RestoreDefaultStyle3D(c);
}

// A pin along z with a pyramid under each end. For size 10 the pin has radius 1, the apexes lie
// 1.2 below its axis, and the bases lie 8.7 below it and are 7.5 wide.
void CSketchTool::DrawPinSupport3D(CVistrel3D* c, XY at, double z1, double z2, double size) {
  if (!c) return;
  SaveDefaultStyle();
  SetLine3D(c, 0, 0);
  DrawCylinder3D(c, MakeXYZ(at.x, at.y, z1), MakeXYZ(at.x, at.y, z2), static_cast<float>(0.2 * size), 28);
  DrawPyramid3D(c, MakeXYZ(at.x, at.y - 0.12 * size, z1), 0.75 * size);
  DrawPyramid3D(c, MakeXYZ(at.x, at.y - 0.12 * size, z2), 0.75 * size);
  RestoreDefaultStyle3D(c);
}

void CSketchTool::DrawLineBody3D(CVistrel3D* c, CSBGerade line, double diameter) {
  if (!c) return;
  const XYZVector ends = GeradeToXYZVector(line);
  if (ends.size() < 2) return;
  // A negative diameter asks for a plain line. Zero goes to DrawCylinder3D, which draws nothing
  // for it.
  if (diameter >= 0) DrawCylinder3D(c, ends[0], ends[1], static_cast<float>(diameter), 28);
  else DrawLine3D(c, ends[0], ends[1]);
}

// The corners go round the quad. n fields give n + 1 lines in each direction, edges included: n =
// 4 draws at 0, 0.25, 0.5, 0.75 and 1.
void CSketchTool::DrawQuadGrid3D(CVistrel3D* c, XYZ p1, XYZ p2, XYZ p3, XYZ p4, int n) {
  if (!c || n < 0) return;
  // With n = 0 the step is 0 (k / n would be 0 / 0): the first line of each
  // family is drawn.
  const double step = n == 0 ? 0.0 : 1.0 / n;
  // The far side is walked from p4 to p3, in the same sense as p1 to p2; from p3 to p4 the lines
  // would cross.
  for (int k = 0; k <= n; ++k) DrawLine3D(c, Along(p1, p2, k * step), Along(p4, p3, k * step));
  for (int k = 0; k <= n; ++k) DrawLine3D(c, Along(p1, p4, k * step), Along(p2, p3, k * step));
}

// Three families of n + 1 lines, one along each axis. Within a family both other coordinates
// advance together, so the lines step along a diagonal and do not fill a lattice. Extent (4, 2, 0)
// with n = 2 gives a flat grid: lines along x at y = 0, 1, 2 and along y at x = 0, 2, 4, while
// those along z have no length.
void CSketchTool::DrawAxisGrid3D(CVistrel3D* c, XYZ o, XYZ extent, int n) {
  if (!c || n < 0) return;
  const double a = n == 0 ? 0.0 : extent.x / n;
  const double b = n == 0 ? 0.0 : extent.y / n;
  const double d = n == 0 ? 0.0 : extent.z / n;
  for (int k = 0; k <= n; ++k) {
    const XYZ from = Plus(o, 0, k * b, k * d);
    DrawLine3D(c, from, Plus(from, extent.x, 0, 0));
  }
  for (int k = 0; k <= n; ++k) {
    const XYZ from = Plus(o, k * a, 0, k * d);
    DrawLine3D(c, from, Plus(from, 0, extent.y, 0));
  }
  for (int k = 0; k <= n; ++k) {
    const XYZ from = Plus(o, k * a, k * b, 0);
    DrawLine3D(c, from, Plus(from, 0, 0, extent.z));
  }
}

void CSketchTool::DrawDirectionSymbol3D(CVistrel3D* c, XYZ at, XYZ axes, double size) {
  if (!c) return;
  SaveDefaultStyle();
  c->SetStyle(static_cast<long>(m_Style.symbolColor), m_Style.reflective, m_Style.fontName, m_Style.fontSize,
              m_Style.textHeight);
  float point[3] = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)};
  // Only whether a component is zero counts, not its sign or size: axes (0, -3, 2) give a = (0,
  // -1, -1) and second = (0, 1, 1).
  float a[3] = {axes.x != 0 ? -1.0f : 0.0f, axes.y != 0 ? -1.0f : 0.0f, axes.z != 0 ? -1.0f : 0.0f};
  float second[3] = {a[0] != 0 ? 1.0f : 0.0f, a[1] != 0 ? 1.0f : 0.0f, a[2] != 0 ? 1.0f : 0.0f};
  c->DrawSymbol(point, a, second, static_cast<float>(-size), TRUE);
  RestoreDefaultStyle3D(c);
}

void CSketchTool::DrawExtrudedFigure3D(CVistrel3D* c, XY p1, XY p2, double e, double f, XY r1, XY r2, int /*value*/,
                                       COLORREF color, double size, double tolerance, double vx, double vy,
                                       double vz, double G, double H, double I, bool flag) {
  if (!c) return;
  // -1 asks for a default derived from size: size 10 gives G = 20, H = 1, I = 1.5.
  if (G == -1) G = 2 * size;
  if (H == -1) H = 0.1 * size;
  if (I == -1) I = 0.15 * size;
  // The signs make the inset point inwards whichever corner is the larger one. From x 0 to 10 with
  // I = 1.5 the body covers 1.5 to 8.5; with f = 5 and e = 0 it covers 1.5 to 3.5.
  const double ix = p1.x > p2.x ? -I : I;
  const double iy = p1.y > p2.y ? -I : I;
  const double ie = f > e ? -I : I;
  const SketchStyle local;
  c->SetStyle(static_cast<long>(color), local.reflective, local.fontName, local.fontSize, local.textHeight);

  XYVector base = MakeXYVector(MakeXY(p1.x + ix, p1.y + iy), MakeXY(p1.x + ix, p2.y - iy));
  // Two different points are inserted into the side at p2.y, without the inset. Equal ones mean a
  // plain body, which is how DrawExtrudedFigure3DAt uses this method.
  if (r1.x != r2.x || r1.y != r2.y) {
    base.push_back(r1);
    base.push_back(r2);
  }
  base.push_back(MakeXY(p2.x - ix, p2.y - iy));
  base.push_back(MakeXY(p2.x - ix, p1.y + iy));
  DrawExtrusion3D(c, base, f + ie, e - ie);

  auto matches = [&](double x, double y, double z) {
    // Strictly less, so a tolerance of 0 matches no direction at all.
    return std::fabs(vx - x) < tolerance && std::fabs(vy - y) < tolerance && std::fabs(vz - z) < tolerance;
  };
  // Towards e from f.
  const double inwards = e >= f ? 1.0 : -1.0;
  if (matches(0, 0, 1)) {
    const XYVector plate = MakeXYVector(p1, MakeXY(p1.x, p2.y), p2, MakeXY(p2.x, p1.y));
    // Both plates lie within the span from f to e. With e = 5, f = 0, H = 1 the flag gives 5 to 4,
    // otherwise 0 to 1.
    if (flag) DrawExtrusion3D(c, plate, e, e - inwards * H);
    else DrawExtrusion3D(c, plate, f, f + inwards * H);
  } else if (matches(1, 0, 1) || matches(0, 1, 1)) {
    // This plate is G / 2 larger on each side: 0 to 10 with G = 20 becomes -10 to 20. It lies
    // outside the span, in the example above from e = 5 to 6.
    const double gx = p1.x > p2.x ? -G / 2 : G / 2;
    const double gy = p1.y > p2.y ? -G / 2 : G / 2;
    const XYVector plate = MakeXYVector(MakeXY(p1.x - gx, p1.y - gy), MakeXY(p1.x - gx, p2.y + gy),
                                        MakeXY(p2.x + gx, p2.y + gy), MakeXY(p2.x + gx, p1.y - gy));
    DrawExtrusion3D(c, plate, e, e + inwards * H);
  }

  // The local style's saved slot is the style itself: nothing changed it.
  const SketchStyle saved = local;
  for (int i = 0; i < 2; ++i)
    c->SetStyle(static_cast<long>(saved.lineColor), saved.reflective, saved.fontName, saved.fontSize,
                saved.textHeight);
}

void CSketchTool::DrawExtrudedFigure3DAt(CVistrel3D* c, XY p1, XY p2, double e, double f, int value, COLORREF color,
                                         double size, double tolerance, double vx, double vy, double vz, double G,
                                         double H, double I, bool flag) {
  DrawExtrudedFigure3D(c, p1, p2, e, f, MakeXY(0, 0), MakeXY(0, 0), value, color, size, tolerance, vx, vy, vz, G, H, I,
                       flag);
}
