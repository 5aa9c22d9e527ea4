// Rotated rectangles with their dimensions, the anchor bolt, the support
// strip and the pin support.
#include <cmath>

#include "FigureSupport.h"
#include "SketchTool.h"
#include "mathtools.h"

using sketchfig::Add;
using sketchfig::Finite;
using sketchfig::Mul;
using sketchfig::Sub;

// Computes the corner points of small 2D figures and passes them to the toolkit's polygon, line,
// circle and dimension routines. The plain rotated rectangle is the dimensioned one with its
// dimensions switched off. A null control or a non-finite coordinate makes a figure return before
// it touches the style.
void CSketchTool::DrawRotatedRectangle2D(CVistrel2D* c, double x, double y, double angle, double w, double h) {
  DrawDimensionedRectangle2D(c, x, y, angle, w, h, false, 0, "", 0, "", 0, "", 0);
}

void CSketchTool::DrawDimensionedRectangle2D(CVistrel2D* c, double x, double y, double angle, double w, double h,
                                             bool dimensions, double offset, CString widthText, long widthId,
                                             CString heightText, long heightId, CString angleText, long angleId) {
  if (!c || !Finite({x, y, angle, w, h, offset})) return;
  // Unit vectors along the width and the height; the angle is in radians and (x, y) is the centre.
  // With angle 0, centre (0, 0), w = 4 and h = 2, P1 to P4 are (2, 1), (-2, 1), (-2, -1) and (2,
  // -1).
  const XY u = MakeXY(std::cos(angle), std::sin(angle)), v = MakeXY(-std::sin(angle), std::cos(angle));
  const XY P1 = Add(Add(MakeXY(x, y), Mul(u, w / 2)), Mul(v, h / 2));
  const XY P2 = Sub(P1, Mul(u, w)), P3 = Sub(P2, Mul(v, h)), P4 = Add(P3, Mul(u, w));
  sketchfig::KeptStyle2D kept(*this, c);
  // Drawn before the style changes below, so the outline and fill are the caller's.
  DrawPolygon2D(c, {P1, P2, P3, P4});
  if (!dimensions) return;
  m_Style.lineColor = m_Style.fillColor = 0xC04040;
  m_Style.lineKind = 0;
  m_Style.fillKind = 3;
  ApplyPen2D(c);
  // Each dimension needs both a positive id and a text; otherwise it is left out.
  if (widthId > 0 && !widthText.IsEmpty()) {
    const XY Q3 = Sub(P3, Mul(v, offset)), Q4 = Add(Q3, Mul(u, w));
    DrawDimension2D(c, Q3.x, Q3.y, Q4.x, Q4.y, 0, -0.001, widthText, widthId, 0, 0);
  }
  if (heightId > 0 && !heightText.IsEmpty()) {
    const XY R4 = Add(P4, Mul(u, offset)), R1 = Add(R4, Mul(v, h));
    DrawDimension2D(c, R4.x, R4.y, R1.x, R1.y, -0.001, 0, heightText, heightId, 0, 0);
  }
  if (angleId > 0 && !angleText.IsEmpty()) DrawAngleDimension2D(c, P3, MakeXY(P3.x + 0.75 * w, P3.y), angle, &angleText, angleId);
}

void CSketchTool::DrawAnchorBolt2D(CVistrel2D* c, XY p1, XY p2, double b, double headLength) {
  if (!c || !(b > 0) || !Finite({p1.x, p1.y, p2.x, p2.y, b, headLength})) return;
  const double L = DistanceXY(p1, p2), k = headLength;
  XYVector a = {{-b / 2, 0},          {-b / 2, L},          {-0.85 * b, L},         {-0.85 * b, L + 0.2 * k},
                {-0.7 * b, L + 0.2 * k}, {-0.7 * b, L + 0.7 * k}, {-0.5 * b, L + 0.7 * k}, {-0.5 * b, L + k}};
  // Mirrors the left half, so a[8 + i] is the counterpart of a[i]. The bound stays 8 because the
  // vector grows in the loop.
  for (size_t i = 0; i < 8; ++i) a.push_back(MakeXY(-a[i].x, a[i].y));
  // Local +y runs from the foot p2 towards the washer end p1.
  RotateTranslate(&a, GetDirectionAngle(p1.x, p1.y, p2.x, p2.y) + 1.5707963267948966, p2.x, p2.y);
  const auto B = [&](size_t i) { return a[8 + i]; };
  // The shaft runs k beyond L; the plate (1.7 b wide) and the nut (1.4 b) are drawn over it.
  DrawPolygon2D(c, {a[0], a[7], B(7), B(0)});
  DrawPolygon2D(c, {a[2], a[3], B(3), B(2)});
  DrawPolygon2D(c, {a[4], a[5], B(5), B(4)});
}

void CSketchTool::DrawSupportStrip2D(CVistrel2D* c, double x1, double y1, double x2, double y2, int edge) {
  if (!c || !Finite({x1, y1, x2, y2})) return;
  SaveDefaultStyle();
  SetLine2D(c, 0, 4);
  SetFill2D(c, 0, 1);
  DrawRectangle2D(c, x1, y1, x2, y2);
  SetLine2D(c, 0, 0);
  // The codes are single values, not a mask: 3 draws no edge line.
  switch (edge) {
    case 1: DrawLine2D(c, x1, y1, x1, y2); break;
    case 2: DrawLine2D(c, x2, y1, x2, y2); break;
    case 4: DrawLine2D(c, x1, y2, x2, y2); break;
    case 8: DrawLine2D(c, x1, y1, x2, y1); break;
    default: break;
  }
  RestoreDefaultStyle2D(c);
}

void CSketchTool::DrawPinSupport2D(CVistrel2D* c, XY point, double size) {
  if (!c || !Finite({point.x, point.y, size})) return;
  sketchfig::KeptStyle2D kept(*this, c);
  m_Style.lineColor = m_Style.fillColor = 0;
  m_Style.lineKind = m_Style.fillKind = 0;
  DrawCircle2D(c, point.x, point.y, 0.2 * size);
  // For size 100 the circle's radius is 10, the tip lies 12 below the point and the base 87 below.
  DrawArrowHead2D(c, MakeXY(point.x, point.y - 0.12 * size), 90, 0.75 * size, 0.75 * size);
}
