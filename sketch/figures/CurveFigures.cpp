// Curve, force and shape figures: the polyline, the stepped profile, the
// circle row, the panel diagrams and the sign convention.
#include <algorithm>
#include <cmath>

#include "FigureSupport.h"
#include "SketchTool.h"
#include "mathtools.h"
#include "vectortools.h"

using sketchfig::Finite;

// Draws curve, force and shape figures onto a 2D view from the dimensions the caller passes. A
// null view or non-finite input ends a method before its first stroke, apart from the diagram
// pair, which turns non-finite ratios into 0. The single and paired diagrams are thin entry points
// to two core methods: the pair core scales its values to two boxes and calls the single entry
// points, which lead on to DrawDiagramCore2D. Several figures change m_Style or set the pen as
// they go; only the sign convention saves the caller's style and restores it.
void CSketchTool::DrawPolyline2D(CVistrel2D* c, XYVector points) {
  if (!c || points.size() < 2 || !Finite(points)) return;
  for (size_t i = 1; i < points.size(); ++i) c->DrawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void CSketchTool::DrawSteppedProfile2D(CVistrel2D* c, int kind, COLORREF color, XY r, double a, double b, double cc,
                                       double d, double e, XYVector outline) {
  if (!c || !Finite({r.x, r.y, a, b, cc, d, e}) || !Finite(outline)) return;
  const bool six = kind == 1 || kind == 17, ten = kind == 0 || kind == 16;
  // V turns the heights downwards for kinds 1 and 17, and m mirrors the widths to the left for
  // kinds 16 and 17. Kinds other than these and 0 leave profile and strip empty, while the P1 to
  // P2 edge and the outline are still drawn.
  const double V = six ? -1 : 1, m = kind == 16 || kind == 17 ? -1 : 1;
  const double x0 = r.x, y0 = r.y;
  const double h = outline.empty() ? 0 : std::fabs(GetMaxY(outline) - GetMinY(outline));
  const XY P0{x0, y0 + a * V}, P1{x0 + b * m, P0.y}, P2{P1.x, P1.y - cc * V}, P3{x0 + e * m, P2.y}, P4{P3.x, y0};
  const double band = six ? d : 2 * d;
  const XY N0{x0, y0 - 0.1 * h}, N1{x0, y0 + 0.1 * h}, N2{x0 + band * m, y0 + 0.1 * h}, N3{x0 + band * m, y0 - 0.1 * h};
  XYVector profile, strip;
  if (six) profile = {r, P0, P1, P2, P3, P4};
  if (ten) {
    // In x the second foot is the first one mirrored about x0 + d: with x0 = 0, d = 3, e = 1 and m
    // = 1 the first spans 0 to 1 and this one 5 to 6.
    const XY G0{x0 + 2 * d * m, P2.y}, G1{G0.x - e * m, y0 - 0.1 * h}, G2{G1.x, P2.y};
    profile = {r, P0, P1, P2, G0, N3, G1, G2, P3, P4};
  }
  if (six || ten) strip = {N0, N1, N2, N3};
  sketchfig::SetAll(*this, c, 0, 0, color, 0);
  DrawPolygon2D(c, profile);
  sketchfig::SetAll(*this, c, 0, 0, 0, 0);
  DrawPolygon2D(c, strip);
  m_Style.lineColor = color;
  ApplyPen2D(c);
  c->DrawLine(P1.x, P1.y, P2.x, P2.y);
  // outline is a copy, so the caller's points stay put. It is scaled while still about its own
  // origin and moved to x0 + d * m afterwards; the other order would scale the offset as well.
  ScalePoints(&outline, 0, 0, m);
  TranslatePoints(&outline, x0 + d * m, y0);
  sketchfig::SetAll(*this, c, 0, 0, color, 0);
  DrawPolygon2D(c, outline);
}

void CSketchTool::DrawCircleRow2D(CVistrel2D* c, int kind, COLORREF color, XY s, std::vector<double> spacings,
                                  double d, double b, double diameter, double e1, double e2) {
  if (!c || !Finite({s.x, s.y, d, b, diameter, e1, e2})) return;
  for (double sp : spacings)
    if (!std::isfinite(sp)) return;
  // bb carries the end lines past the rectangle by a quarter of its gap to the row: d = 10 and b =
  // 4 give 5.5, so a line covers 10 down to 4.5 while the rectangle stops at 6.
  const double u = kind == 1 ? -1 : 1, bb = b + 0.25 * std::fabs(d - b);
  const int flag = m_Style.penFlag;
  if (e1 != 0) {
    m_Style.lineColor = 0;
    m_Style.lineKind = 1;
    c->SetPen(0, 1, m_Style.fillKind, flag);
    c->DrawLine(s.x - e1, s.y + u * d, s.x - e1, s.y + u * (d - bb));
  }
  double x = s.x;
  // The spacings add up from s.x: 2 and 3 put circles at s.x + 2 and s.x + 5. Afterwards x holds
  // the last centre for the right end line and the rectangle, or s.x when the list is empty.
  for (double sp : spacings) {
    x += sp;
    m_Style.lineColor = 0;
    m_Style.lineKind = 0;
    m_Style.fillColor = color;
    m_Style.fillKind = 0;
    c->SetPen(0, 0, 0, flag);
    DrawCircle2D(c, x, s.y, diameter);
    m_Style.lineKind = 1;
    c->SetPen(0, 1, 0, flag);
    c->DrawLine(x, s.y, x, s.y + u * d);
    m_Style.fillColor = 0;
    c->SetPen(0, 1, 0, flag);
    DrawCircle2D(c, x, s.y, 0.2 * diameter);
  }
  if (e2 != 0) {
    m_Style.lineColor = 0;
    m_Style.lineKind = 1;
    c->SetPen(0, 1, m_Style.fillKind, flag);
    c->DrawLine(x + e2, s.y + u * d, x + e2, s.y + u * (d - bb));
  }
  // A negative end has already moved its line inwards; clamped here, it cannot shorten the
  // rectangle as well.
  e1 = std::max(e1, 0.0);
  e2 = std::max(e2, 0.0);
  m_Style.lineColor = 0;
  m_Style.lineKind = 0;
  m_Style.fillColor = color;
  m_Style.fillKind = 0;
  c->SetPen(static_cast<long>(color), 0, 0, flag);
  c->DrawRectangle(s.x - e1, s.y + u * (d - b), x + e2, s.y + u * d);
  c->SetPen(0, 0, 3, flag);
  c->DrawRectangle(s.x - e1, s.y + u * (d - b), x + e2, s.y + u * d);
  // The SetPen calls above bypassed m_Style, so the pen is brought back in line with it before
  // returning.
  ApplyPen2D(c);
}

void CSketchTool::DrawDiagram2D(CVistrel2D* c, XY p1, XY p2, double a, double b, double cc, double d, double e,
                                bool flag) {
  DrawDiagramCore2D(c, p1, p2, a, b, cc, d, e, flag, false, 0);
}

void CSketchTool::DrawDiagramWithArrow2D(CVistrel2D* c, XY p1, XY p2, double a, double b, double cc, double d,
                                         double e, double f) {
  DrawDiagramCore2D(c, p1, p2, a, b, cc, d, e, true, true, f);
}

void CSketchTool::DrawDiagramCore2D(CVistrel2D* c, XY p1, XY p2, double a, double b, double cc, double d, double e,
                                    bool flag, bool withArrow, double f) {
  if (!c || !Finite({p1.x, p1.y, p2.x, p2.y, a, b, cc, d, e, f})) return;
  const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
  // The layout takes p1 as the lower left and p2 as the upper right corner: W and H drop the sign,
  // but xm is still counted from x1 and the arrow rows from y1 and y2.
  const double W = std::fabs(x2 - x1), H = std::fabs(y2 - y1), o = flag ? 0.05 * W : 0, xm = x1 + W / 2;
  if (!withArrow) f = 0;
  const double xl = x1 + o + f, xr = x2 - o - f;  // the inner lines
  if (a == 0) a = 0.001;
  if (b == 0) b = 0.001;
  if (cc == 0) cc = 0.001;
  const auto pen = [&](COLORREF color, int kind) {
    m_Style.lineColor = color;
    m_Style.lineKind = kind;
    ApplyPen2D(c);
  };
  const auto line = [&](double ax, double ay, double bx, double by) { c->DrawLine(ax, ay, bx, by); };
  pen(0x4040C0, 0);
  line(x1, y1, x1, y2);
  line(x2, y1, x2, y2);
  if (flag) {
    if (withArrow && f > 0) pen(0x4040C0, 3);
    line(xl, y1, xl, y2);
    line(xr, y2, xr, y1);
  }
  if (withArrow && f > 0) {
    pen(0x4040C0, 0);
    line(x1 + f, y1, x1 + f, y2);
    line(x2 - f, y2, x2 - f, y1);
  }
  // e has three cases: a positive value draws these lines and the middle arrows, 0 the lines
  // alone, a negative value neither.
  if (e >= 0) {
    pen(0xFF3787, 0);
    line(xl, y1 + H / 2, xr, y1 + H / 2);
    line(xl, y1 + 0.4 * H, xr, y1 + 0.6 * H);
  }
  pen(0x40C040, 3);
  if (withArrow) {
    if (f > 0) {
      line(x1 + f, y1, x1 + f, y2);
      line(x2 - f, y2, x2 - f, y1);
    }
  } else if (flag) {
    line(xm, y1, xm, y2);
  } else {
    line(xm - 0.02 * W, y1, xm - 0.02 * W, y2);
    line(xm + 0.02 * W, y1, xm + 0.02 * W, y2);
  }
  line(x1, y1, x2, y1);
  line(x2, y2, x1, y2);
  pen(0, 0);
  const bool inner = flag && (!withArrow || f < 0.001);
  // Lower left, upper left, upper right, lower right.
  const auto corner = [&](XY from, XY knee, XY end, XY c1, XY c2, XY c3) {
    line(from.x, from.y, knee.x, knee.y);
    line(knee.x, knee.y, end.x, end.y);
    DrawParabola2D(c, c1, c2, c3, 10);
  };
  // With x1 = y1 = 0 and b = cc = 7 the edge goes out to (-7, 0), up to (-7, 3) and back along the
  // parabola through (-6, 4) to (0, 7).
  corner({x1, y1}, {x1 - cc, y1}, {x1 - cc, y1 + 3 * b / 7}, {x1 - cc, y1 + 3 * b / 7}, {x1 - 6 * cc / 7, y1 + 4 * b / 7},
         {x1, y1 + b});
  if (inner)
    corner({xl, y2}, {xl + cc, y2}, {xl + cc, y2 - 3 * a / 7}, {xl, y2 - a}, {xl + 6 * cc / 7, y2 - 4 * a / 7},
           {xl + cc, y2 - 3 * a / 7});
  corner({x2, y2}, {x2 + cc, y2}, {x2 + cc, y2 - 3 * a / 7}, {x2, y2 - a}, {x2 + 6 * cc / 7, y2 - 4 * a / 7},
         {x2 + cc, y2 - 3 * a / 7});
  if (inner)
    corner({xr, y1}, {xr - cc, y1}, {xr - cc, y1 + 3 * b / 7}, {xr - cc, y1 + 3 * b / 7},
           {xr - 6 * cc / 7, y1 + 4 * b / 7}, {xr, y1 + b});
  m_Style.fillColor = 0;
  m_Style.fillKind = 0;
  ApplyPen2D(c);
  // The arrow columns stand 1% of W beside the lines: with x1 = 0, W = 100 and o = 5 they are at
  // -1, 6, 94 and 101.
  const double xLo = x1 - 0.01 * W, xLi = x1 + o + 0.01 * W, xRi = x1 + 0.99 * W - o, xRo = x1 + 1.01 * W;
  const double xLiRows = xLi + f, xRiRows = xRi - f;
  const auto down = [&](double x, double y, double len, double head) {
    DrawArrow2D(c, MakeXY(x, y), MakeXY(x, y - len), head, 0);
  };
  const auto up = [&](double x, double y, double len, double head) {
    DrawArrow2D(c, MakeXY(x, y - len), MakeXY(x, y), head, 0);
  };
  // Three arrows share the height a: with a = 30 their upper ends are at y2, y2 - 10 and y2 - 20,
  // and each is 9 long.
  if (d > 0)
    for (int k = 0; k < 3; ++k) {
      const double y = y2 - k * a / 3;
      if (inner) down(xLiRows, y, 0.3 * a, d);
      up(xRo, y, 0.3 * a, d);
    }
  if (e > 0) {
    // The middle rows divide what a and b leave of the height: H = 100, a = 30 and b = 10 give
    // steps of 10 and arrows 9 long.
    const double sp = (H - a - b) / 6;
    for (int k = 0; k < 6; ++k) {
      const double y = y2 - a - k * sp;
      down(xLo, y, 0.9 * sp, e);
      if (flag) {
        down(xLi, y, 0.9 * sp, e);
        up(xRi, y, 0.9 * sp, e);
      }
      up(xRo, y, 0.9 * sp, e);
    }
  }
  if (d > 0)
    for (int k = 0; k < 3; ++k) {
      const double y = y1 + k * b / 3 + 0.3 * b;
      down(xLo, y, 0.3 * b, d);
      if (inner) up(xRiRows, y, 0.3 * b, d);
    }
}

void CSketchTool::DrawDiagramPair2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double q1, double q2,
                                    double g1, double g2, double l, double m, double o, double r, bool t, bool u) {
  DrawDiagramPairCore2D(c, x1, y1, x2, y2, q1, q2, g1, g2, l, m, o, r, t, u, false, 0);
}

void CSketchTool::DrawDiagramPairWithArrow2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double q1,
                                             double q2, double g1, double g2, double l, double m, double o, double r,
                                             bool t, bool u, double v) {
  DrawDiagramPairCore2D(c, x1, y1, x2, y2, q1, q2, g1, g2, l, m, o, r, t, u, true, v);
}

void CSketchTool::DrawDiagramPairCore2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double q1,
                                        double q2, double g1, double g2, double l, double m, double o, double r,
                                        bool t, bool u, bool withArrow, double v) {
  if (!c) return;
  const double W = std::fabs(x2 - x1), H = std::fabs(y2 - y1);
  // Every value that is not a number is passed as 0 (a reference value of
  // 0 gives 0 / 0 as well as infinities).
  const auto finite = [](double value) { return std::isfinite(value) ? value : 0.0; };
  const double larger = std::max(l, m);
  // A negative e is how DrawDiagramCore2D is told to leave out the middle part; d = 0 does the
  // same for the rows of three arrows at top and bottom.
  const double d = t ? 0.75 * r : 0, e = u ? 0.5 * r : -r;
  const XY first1{x1, y1}, first2{x1 + W / 2, y2}, second1{x1 + 0.75 * W, y1}, second2{x2, y2};
  // q1 = 30, g1 = 80, o = 100 and H = 50 give a1 = 15 and b1 = 10. A 0 coming from finite is
  // raised to 0.001 by DrawDiagramCore2D.
  const double a1 = finite(q1 / o * H), b1 = finite(std::fabs(o - g1) / o * H), c1 = finite(l / larger * W * 0.05);
  const double a2 = finite(q2 / o * H), b2 = finite(std::fabs(o - g2) / o * H), c2 = finite(m / larger * W * 0.05);
  if (withArrow) {
    DrawDiagramWithArrow2D(c, first1, first2, a1, b1, c1, d, e, 0);
    DrawDiagramWithArrow2D(c, second1, second2, a2, b2, c2, d, e, v);
  } else {
    DrawDiagram2D(c, first1, first2, a1, b1, c1, d, e, true);
    DrawDiagram2D(c, second1, second2, a2, b2, c2, d, e, false);
  }
}

void CSketchTool::DrawSignConvention2D(CVistrel2D* c, XY origin, double L, double h, double s, bool labels,
                                       bool hLeft, bool pAbove, bool mRight, bool hRight, bool pBelow, bool mLeft) {
  if (!c) return;
  // s is settled first because the defaults of L and h derive from it: a text height of 10 gives s
  // = 10, L = 20 and h = 7.5.
  if (s == -1) s = m_Style.textHeight;
  if (L == -1) L = 2 * s;
  if (h == -1) h = 0.75 * s;
  if (!Finite({origin.x, origin.y, L, h, s})) return;
  const double t = 0.25 * h, ox = origin.x, oy = origin.y;
  SaveDefaultStyle();
  if (labels) {
    c->ZoomExtents();
    m_Style.fontSize = 16;
    m_Style.textHeight = static_cast<float>(s);
    ApplyPen2D(c);
  }
  sketchfig::SetAll(*this, c, 0, 0, 0, 0);
  const auto force = [&](bool on, XY far, XY tip, XY letterAt, const char* letter) {
    if (!on) return;
    DrawArrow2D(c, far, tip, h, 0);
    if (labels) DrawText2D(c, letterAt, letter, 0);
  };
  force(pAbove, {ox, oy + L}, {ox, oy + t}, {ox - s, oy + L - s}, "P");
  force(hLeft, {ox - L, oy}, {ox - t, oy}, {ox - L, oy}, "H");
  force(hRight, {ox + L, oy}, {ox + t, oy}, {ox + L - s, oy}, "H");
  force(pBelow, {ox, oy - L}, {ox, oy - t}, {ox - s, oy - L}, "P");
  const double k = L / 2;
  const XY Mr{ox + k, oy + k}, Ml{ox - k, oy + k};
  const auto moment = [&](bool on, XY from, XY tip, XY letterAt) {
    if (!on) return;
    c->SetPen(static_cast<long>(m_Style.lineColor), m_Style.lineKind, 3, m_Style.penFlag);
    c->DrawArc(ox, oy, Mr.x, Mr.y, Ml.x, Ml.y);
    m_Style.fillKind = 0;
    ApplyPen2D(c);
    DrawArrow2D(c, from, tip, h, 0);
    if (labels) DrawText2D(c, letterAt, "M", 0);
  };
  moment(mRight, {Mr.x - 0.1 * L, Mr.y + 0.066 * L}, Mr, {Mr.x + 0.25 * s, Mr.y + 0.25 * s});
  moment(mLeft, {Ml.x + 0.1 * L, Ml.y + 0.066 * L}, Ml, {Ml.x - 0.5 * s, Ml.y + 0.5 * s});
  m_Style.fillKind = 3;
  ApplyPen2D(c);
  RestoreDefaultStyle2D(c);
}
