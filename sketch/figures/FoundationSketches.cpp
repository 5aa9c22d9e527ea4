// Complete sketches offered beside the single figures: a foundation block
// with the ground in front of it, its dimensions and two surface loads, in
// 2D and 3D, and the tapered section. The foundation's input is in
// centimetres; its dimension texts show metres.
#include <algorithm>
#include <cmath>

#include "FigureSupport.h"
#include "SketchPalette.h"
#include "SketchTool.h"
#include "mathtools.h"
#include "texttools.h"

using sketchfig::Finite;

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// The point of the line from p0 through p1 (rising by `rise`) at level y.
XY AtLevel(XY p0, XY p1, double rise, double y) {
  // A block of height 0 has no rise to divide by; the point then keeps the x of p0.
  if (rise == 0) return MakeXY(p0.x, y);
  return MakeXY(p0.x + (p1.x - p0.x) * (y - p0.y) / rise, y);
}

// For example, 250 is shown as 2.5 m. The tapered section does not use this helper, as its lengths
// are already in metres.
CString Metres(double centimetres) { return DoubleToString(centimetres / 100, 2) + " m"; }
CString AreaLoad(double value) { return DoubleToString(value, 2) + " kN/m\xC2\xB2"; }

}  // namespace

// Q0 is the foot of the block's front face at the origin, and x grows towards the back. Q0 to Q5
// outline the block, Q6 to Q10 the ground in front, l carries the dimension lines and m the two
// loads. With a = 300, theta = 0 and e = 30, Q1 is (0, 300), Q2 (30, 300), Q3 (30, 30), Q4 (90,
// 30) and Q6 (-240, 0).
void CSketchTool::ComputeFoundationGeometry(double a, double b, double c, double theta, double beta, double e, XY q[11],
                                            XY l[6], XY m[4], double* loadSize) {
  // Angles are in radians. From a quarter turn on, the face would no longer rise to level a at a
  // finite, meaningful x, so the block is drawn upright.
  if (std::fabs(theta) >= kHalfPi) theta = 0;
  const double t = -theta;
  if (loadSize) *loadSize = 0.08 * a;
  q[0] = MakeXY(0, 0);
  q[1] = MakeXY(q[0].x - a * std::tan(t), a);
  // The step (cos t, sin t) is perpendicular to the front face, so e is the thickness across the
  // block even when it leans, not its horizontal width.
  q[2] = MakeXY(q[1].x + e * std::cos(t), q[1].y + e * std::sin(t));
  // Down the back from Q2 along (tan t, -1) to the level e.
  q[3] = MakeXY(q[2].x + (q[2].y - e) * std::tan(t), e);
  q[4] = MakeXY(std::max(q[2].x, q[3].x) + 0.2 * a, q[3].y);
  q[5] = MakeXY(q[4].x, 0);
  q[6] = MakeXY(std::min(q[0].x, q[1].x) - 0.8 * a, 0);
  q[7] = MakeXY(q[6].x, c);
  // Q9 comes before Q8 because the ground surface is drawn outwards from the point where it meets
  // the face.
  q[9] = AtLevel(q[0], q[1], q[1].y - q[0].y, b);
  // From Q9 along (-1, tan beta) to the vertical through Q6.
  q[8] = MakeXY(q[6].x, q[9].y + (q[9].x - q[6].x) * std::tan(beta));
  q[10] = AtLevel(q[0], q[1], q[1].y - q[0].y, c);
  l[0] = MakeXY(q[6].x - 0.1 * a, 0);
  l[1] = MakeXY(l[0].x, c);
  l[2] = MakeXY(l[0].x - 0.1 * a, 0);
  l[3] = MakeXY(l[2].x, b);
  l[4] = q[9];
  l[5] = MakeXY(q[9].x - 0.1 * a, q[9].y);
  // Both loads start above the highest of the block's top and the ground's outer edge, so a steep
  // beta lifts them too. The second row lies 0.1 a higher, which is more than the load size of
  // 0.08 a.
  const double y0 = MaxOfN(3, q[1].y, q[2].y, q[8].y);
  m[0] = MakeXY(q[8].x, y0);
  m[1] = MakeXY(q[9].x, y0);
  m[2] = MakeXY(q[8].x, y0 + 0.1 * a);
  m[3] = MakeXY(q[9].x, y0 + 0.1 * a);
}

namespace {

// The extent's first set-up on a 2D control: the invisible diagonal, the
// view, and the text height of `percent` of the visible height.
double MeasureTextHeight(CSketchTool& tool, CVistrel2D* c, XY k1, XY k2, double percent) {
  // The line kind, colour and diagonal stay behind on the tool and the control, so callers clear
  // the control and set their own style afterwards.
  c->Clear();
  tool.m_Style.lineColor = 0xFFFFFF;
  tool.m_Style.lineKind = 4;
  tool.ApplyPen2D(c);
  c->DrawLine(k1.x, k1.y, k2.x, k2.y);
  c->ZoomExtents();
  c->SetZoomWindow(0, 0, 0, 0);
  XY lowerLeft{0, 0}, upperRight{0, 0};
  tool.GetVisibleExtents2D(c, &lowerLeft, &upperRight, TRUE);
  // A percent of 1 on a visible height of 500 gives 1 * 4 * 500 * 0.01 = 20.
  return percent * 4 * (upperRight.y - lowerLeft.y) * 0.01;
}

}  // namespace

// Works in two passes: the first finds the text height from the bare extent, the second draws with
// it. Rejected input returns two zero points before the control is touched.
XYPair CSketchTool::DrawFoundationSketch2D(CVistrel2D* c, double a, double b, double cLevel, double theta,
                                           double beta, double q1, double q2, double e, long bId, long cId,
                                           long angleId, long load1Id, long load2Id, bool dimensions, bool loads,
                                           double percent) {
  XYPair none{{0, 0}, {0, 0}};
  if (!c || !Finite({a, b, cLevel, theta, beta, q1, q2, e, percent})) return none;
  XY q[11], l[6], m[4];
  double loadSize = 0;
  ComputeFoundationGeometry(a, b, cLevel, theta, beta, e, q, l, m, &loadSize);
  const XY k1 = l[2], k2 = MakeXY(q[4].x, m[3].y + 0.08 * a);
  // Finite input can still overflow in the tangents and products, so the derived points are tested
  // again before anything is drawn.
  if (!Finite({k1.x, k1.y, k2.x, k2.y, q[3].x, q[8].y, q[9].x, q[10].x})) return none;
  const double t = MeasureTextHeight(*this, c, k1, k2, percent);
  c->Clear();
  m_Style.fontSize = 16;
  m_Style.textHeight = static_cast<float>(t);
  ApplyPen2D(c);
  c->Clear();
  m_Style.lineColor = 0xFFFFFF;
  m_Style.lineKind = 4;
  ApplyPen2D(c);
  // The diagonal is drawn again, now higher by one text height, so that the zoom leaves room for
  // the text over the upper load.
  c->DrawLine(k1.x, k1.y, k2.x, k2.y + t);
  c->ZoomExtents();
  c->SetViewMode(TRUE);
  sketchfig::SetAll(*this, c, 0, 0, g_DrawingColors[11], 0);
  // The order matters: this polygon reaches down to the base, the layer up to level cLevel is
  // painted over its lower part, and the block comes last.
  DrawPolygon2D(c, {q[0], q[6], q[8], q[9]});
  sketchfig::SetAll(*this, c, 0xC04040, 0, 0xC04040, 1);
  DrawPolygon2D(c, {q[0], q[6], q[7], q[10]});
  sketchfig::SetAll(*this, c, 0, 0, 0x808080, 0);
  DrawPolygon2D(c, {q[0], q[1], q[2], q[3], q[4], q[5]});
  if (dimensions) {
    DrawDimensionAuto2D(c, l[0].x, l[0].y, l[1].x, l[1].y, Metres(cLevel), cId, 0, 0);
    DrawDimensionAuto2D(c, l[2].x, l[2].y, l[3].x, l[3].y, Metres(b), bId, 0, 0);
    const CString angle = DoubleToString(RadToDeg(beta), 2) + " \xC2\xB0";
    // From the arm pointing left out of Q9, a surface rising by a positive beta is reached by a
    // clockwise turn, hence the minus sign.
    DrawAngleDimension2D(c, l[4], l[5], -beta, &angle, angleId);
  }
  if (loads) {
    // Both loads are passed the larger value as their common reference, not each its own.
    const double r = std::max(q1, q2);
    DrawTrapezoidLoad2D(c, m[0], m[1], r, loadSize, q1, q1, 0, load1Id, AreaLoad(q1), "", -1);
    DrawTrapezoidLoad2D(c, m[2], m[3], r, loadSize, q2, q2, 0, load2Id, AreaLoad(q2), "", -1);
  }
  c->ZoomExtents();
  return XYPair{k1, k2};
}

// Shares the geometry with the 2D sketch but changes styles only on a local tool, not on this
// object's m_Style. The block and ground are extruded from z = 0 to -a, so the depth equals the
// height a.
XYPair CSketchTool::DrawFoundationSketch3D(CVistrel3D* c, CVistrel2D* c2, double a, double b, double cLevel,
                                           double theta, double beta, double q1, double q2, double e,
                                           bool dimensions, bool loads, double percent) {
  XYPair none{{0, 0}, {0, 0}};
  if (!c || !Finite({a, b, cLevel, theta, beta, q1, q2, e, percent})) return none;
  CSketchTool tool;
  tool.ResetStyles();
  XY q[11], l[6], m[4];
  double loadSize = 0;
  ComputeFoundationGeometry(a, b, cLevel, theta, beta, e, q, l, m, &loadSize);
  XY k1 = l[2], k2 = MakeXY(q[4].x, m[3].y + 0.08 * a);
  if (!Finite({k1.x, k1.y, k2.x, k2.y, q[3].x, q[8].y, q[9].x, q[10].x})) return none;
  double t = 0;
  // The 2D control serves only to measure the text height and is left empty. Without it t stays 0,
  // and so do the text height and the extra room in k2.
  if (c2) {
    t = MeasureTextHeight(tool, c2, k1, k2, percent);
    c2->Clear();
  }
  tool.m_Style.fontSize = 16;
  tool.m_Style.textHeight = static_cast<float>(t);
  tool.ApplyStyle3D(c);
  k2.y += t;
  c->SetDisplayFlags(0, 1, 1);
  c->SetBackgroundColor(0xFFFFFF);
  const auto body = [&](COLORREF color, int fillKind, XYVector outline) {
    tool.m_Style.lineColor = tool.m_Style.fillColor = color;
    tool.m_Style.lineKind = 0;
    tool.m_Style.fillKind = fillKind;
    tool.ApplyStyle3D(c);
    // A block of no depth still shows: the control lays its outline flat.
    tool.DrawExtrusion3D(c, std::move(outline), 0, -a);
  };
  // Unlike in 2D, this body starts at level cLevel instead of the base, so the two ground solids
  // meet at Q7-Q10 without sharing volume.
  body(g_DrawingColors[12], 0, {q[10], q[7], q[8], q[9]});
  body(0xC04040, 1, {q[0], q[6], q[7], q[10]});
  body(0x808080, 0, {q[0], q[1], q[2], q[3], q[4], q[5]});
  if (dimensions) {
    tool.DrawDimension3D(c, MakeXYZ(l[0], 0), MakeXYZ(l[1], 0), Metres(cLevel));
    tool.DrawDimension3D(c, MakeXYZ(l[2], 0), MakeXYZ(l[3], 0), Metres(b));
  }
  if (loads) {
    const double r = std::max(q1, q2);
    const auto load = [&](XY from, XY to, double value) {
      // Four corners with the same value span the full depth, giving an even load that acts
      // downwards.
      const float v = static_cast<float>(value);
      tool.DrawPolylineLoad3D(c,
                              {{MakeXYZ(from, 0), v}, {MakeXYZ(from, -a), v}, {MakeXYZ(to, -a), v}, {MakeXYZ(to, 0), v}},
                              r, 0.8 * loadSize, MakeXYZ(0, -1, 0), AreaLoad(value), -1);
    };
    load(m[0], m[1], q1);
    load(m[2], m[3], q2);
  }
  return XYPair{k1, k2};
}

// L1 is the full height and L2 the depth at which the offset h2 applies; h1 applies at the top.
// The sign of h1 and h2 picks the side of the vertical edge.
void CSketchTool::DrawTaperedSection2D(CVistrel2D* c, XY p1, XY p2, double h1, double h2, double L1, double L2,
                                       CString text1, CString text2, double textHeight) {
  if (!c || !Finite({p1.x, p1.y, p2.x, p2.y, h1, h2, L1, L2, textHeight})) return;
  // The first fifth of the width is kept free for the two vertical dimension lines.
  const double w = p2.x - p1.x, xs = p1.x + 0.2 * w;
  const bool sameSide = (h1 > 0) == (h2 > 0);
  const double g = sameSide ? std::max(std::fabs(h1), std::fabs(h2)) : std::fabs(h1) + std::fabs(h2);
  // Continued from depth L2 down to L1, the taper can spread L1 / L2 times as far, so the free
  // width is divided by that as well. From (0, 0) to (100, 100) with L1 = 4, L2 = 2, h1 = 1 and h2
  // = 2, sx is 80 / (2 * 2) = 20; Pd.x is 80, Pe.x 60 and Pi.x 40.
  const double sy = (p2.y - p1.y) / L1, sx = (p2.x - xs) / ((L1 / L2) * g);
  const CString T1 = DoubleToString(L1, 2) + " m", T2 = DoubleToString(L2, 2) + " m";
  const double d1 = sx * h1, d2 = sx * h2, ye = p1.y + sy * L1 - sy * L2;
  // No height, or no width on either side, leaves no scale: the points
  // would not be numbers.
  if (!Finite({sy, sx, d1, d2, ye})) return;
  // The vertical edge is placed so that the offsets on either side stay between xs and p2.x: at
  // the right end if both are positive, at xs if neither is, otherwise in between.
  const double A = d1 > 0 ? (d2 > 0 ? p2.x : xs + d1) : (d2 > 0 ? p2.x - std::fabs(d1) : xs);
  const XY Pa{A, p2.y}, Pb{A, p1.y}, Pd{A - d1, p2.y}, Pe{A - d2, ye}, Pf{A, ye};
  // Where the taper Pd-Pe meets the bottom line.
  const XY Pi = Pe.y != Pd.y ? MakeXY(Pd.x + (p1.y - Pd.y) * (Pe.x - Pd.x) / (Pe.y - Pd.y), p1.y) : MakeXY(Pe.x, p1.y);
  // Created after the last early return, so a rejected call does not touch the pen.
  sketchfig::KeptStyle2D kept(*this, c);
  SetLine2D(c, 0, 0);
  SetFill2D(c, 0xD4D4D4, 0);
  DrawPolygon2D(c, {Pa, Pf, Pe, Pd});
  SetFill2D(c, 0xC0C0C0, 0);
  DrawPolygon2D(c, {Pb, Pf, Pe, Pi});
  m_Style.fontSize = 16;
  m_Style.textHeight = static_cast<float>(textHeight);
  ApplyPen2D(c);
  DrawDimension2D(c, Pa.x, Pa.y, Pd.x, Pd.y, 0, -0.001, text1, 0, 0, 0);
  DrawDimension2D(c, Pe.x, Pe.y, Pf.x, Pf.y, 0, -0.001, text2, 0, 0, 0);
  // A box of no width, or one running to the left, gets no length dimensions.
  if (0.1 * w > 0) {
    DrawDimension2D(c, p1.x, p2.y, p1.x, p1.y, -0.001, 0, T1, 0, 0, 0);
    DrawDimension2D(c, p1.x + 0.1 * w, p2.y, p1.x + 0.1 * w, p2.y - sy * L2, -0.001, 0, T2, 0, 0, 0);
  }
}
