// Figures that repeat a small element inside a rectangle: the zigzag strip,
// the perforated disc and plate, the T-section with its bar groups.
#include <algorithm>
#include <cmath>

#include "FigureSupport.h"
#include "SketchTool.h"
#include "mathtools.h"

using sketchfig::Finite;

namespace {

// More teeth or lines than this would only paint the strip black (and a
// huge count would keep the figure busy for ever).
constexpr double kMaxRepeats = 1000;

// The lower-left corner of a figure of fw x fh placed in the rectangle by
// the flags 2, 4, 0x20 and 0x10, in this order.
XY Place(double x1, double y1, double x2, double y2, double fw, double fh, int flags) {
  XY at = MakeXY(x1, y1);
  if (flags & 2) at.x = x2 - fw;
  if (flags & 4) at.y = y2 - fh;
  if (flags & 0x20) at.x = std::min(x1, x2) + (std::fabs(x2 - x1) - fw) / 2;
  if (flags & 0x10) at.y = std::min(y1, y2) + (std::fabs(y2 - y1) - fh) / 2;
  return at;
}

}  // namespace

void CSketchTool::DrawZigzagStrip2D(CVistrel2D* c, XY p1, XY p2, double a, double n, double m) {
  if (!c || !Finite({p1.x, p1.y, p2.x, p2.y, a, n, m})) return;
  sketchfig::KeptStyle2D kept(*this, c);
  const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
  const double W = std::fabs(x2 - x1), H = std::fabs(y2 - y1);
  if (a <= 0) a = 0.075 * H;
  n = std::min(n, kMaxRepeats);
  m = std::min(m, kMaxRepeats);
  const double h = n > 0 ? H / (2 * n) : 0;
  XYVector outline = {MakeXY(x1, y2), MakeXY(x2, y2)};
  double y = y2;
  for (int k = 0; k < n; ++k, y -= 2 * h) {
    outline.push_back(MakeXY(x2 + a, y - h));
    outline.push_back(MakeXY(x2, y - 2 * h));
  }
  outline.push_back(MakeXY(x2, y1));
  outline.push_back(MakeXY(x1, y1));
  y = y1;
  for (int k = 0; k < n; ++k, y += 2 * h) {
    outline.push_back(MakeXY(x1 - a, y + h));
    outline.push_back(MakeXY(x1, y + 2 * h));
  }
  sketchfig::SetAll(*this, c, 0, 0, 0xD4D4D4, 0);
  DrawPolygon2D(c, outline);
  m_Style.lineKind = 1;
  ApplyPen2D(c);
  m_Style.lineColor = 0xC0C0C0;
  ApplyPen2D(c);
  DrawLine2D(c, x1, y1 + 0.15 * H, x2, y1 + 0.15 * H);
  DrawLine2D(c, x1, y2 - 0.15 * H, x2, y2 - 0.15 * H);
  m_Style.lineColor = 0;
  ApplyPen2D(c);
  for (int i = 0; i < m; ++i) {
    const double xi = x1 + (i + 0.5) * W / m;
    DrawLine2D(c, xi, y2 - 0.075 * H, xi, y1 + 0.075 * H);
  }
}

void CSketchTool::DrawPerforatedDisc2D(CVistrel2D* c, XY p1, XY p2, double /*grid*/, int flags, int holes) {
  if (!c || !Finite({p1.x, p1.y, p2.x, p2.y})) return;
  sketchfig::KeptStyle2D kept(*this, c);
  const double o = std::min(std::fabs(p2.x - p1.x), std::fabs(p2.y - p1.y));
  const XY at = Place(p1.x, p1.y, p2.x, p2.y, o, o, flags);
  const XY centre = MakeXY(at.x + o / 2, at.y + o / 2);
  sketchfig::SetAll(*this, c, 0, 0, 0xD4D4D4, 0);
  DrawCircle2D(c, centre.x, centre.y, o);
  m_Style.fillColor = 0;
  // The step is in whole degrees: a count that does not divide 360 leaves
  // the larger gap between the last hole and the first.
  const int step = holes > 0 ? 360 / holes : 0;
  const double r = o / 2 - 0.1 * o;
  for (int i = 0; i < holes; ++i) {
    const double angle = DegToRad(90 + i * step);
    DrawCircle2D(c, centre.x + r * std::cos(angle), centre.y + r * std::sin(angle), 0.05 * o);
  }
}

void CSketchTool::DrawPerforatedPlate2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double w, double h,
                                        int flags, int rows) {
  if (!c || !Finite({x1, y1, x2, y2, w, h})) return;
  const double k = std::min(std::fabs(x2 - x1) / w, std::fabs(y2 - y1) / h);
  const double pw = k * w, ph = k * h;
  // A plate of no width and no height has no scale to fit it by.
  if (!Finite({k, pw, ph})) return;
  sketchfig::KeptStyle2D kept(*this, c);
  const XY at = Place(x1, y1, x2, y2, pw, ph, flags);
  m_Style.lineColor = 0;
  m_Style.fillColor = 0xD4D4D4;
  DrawRectangle2D(c, at.x, at.y, at.x + pw, at.y + ph);
  // The holes are black filled circles whatever fills the plate.
  m_Style.lineColor = m_Style.fillColor = 0;
  m_Style.fillKind = 0;
  for (int i = 0; i < rows; ++i) {
    const double y = at.y + ph / (2 * rows) + i * ph / rows;
    DrawCircle2D(c, at.x + 0.1 * pw, y, 0.05 * pw);
    DrawCircle2D(c, at.x + pw - 0.1 * pw, y, 0.05 * pw);
  }
}

void CSketchTool::DrawTSection2D(CVistrel2D* c, XY p1, XY p2, double s1, double s2, double s3, double s4, int pattern,
                                 int groups, int perRow, double f, double g, double h) {
  if (!c || !Finite({p1.x, p1.y, p2.x, p2.y, s1, s2, s3, s4, f, g, h})) return;
  const double W = std::fabs(p2.x - p1.x), H = std::fabs(p2.y - p1.y);
  const double B = MinOfN(4, W / s1, W / s3, H / s2, H / s4);
  const double d = std::min(2.5 * g + h, f) * B;
  s1 *= B, s2 *= B, s3 *= B, s4 *= B, g *= B, f *= B;
  // Sizes of 0 all round (or a box of none) leave no scale to fit by.
  if (!Finite({B, d, s1, s2, s3, s4, g, f})) return;
  const double cx = MidValue(p1.x, p2.x);
  const XY G{cx - s1 / 2, p1.y}, P2{G.x, p1.y + s2}, P3{cx - s3 / 2, P2.y}, P4{P3.x, P2.y + s4};
  const XY P5{P4.x + s3, P4.y}, P6{P5.x, P2.y}, P7{G.x + s1, P2.y}, P8{P7.x, p1.y};
  sketchfig::KeptStyle2D kept(*this, c);
  sketchfig::SetAll(*this, c, 0, 4, 0xC0C0C0, 0);
  DrawPolygon2D(c, {G, P2, P3, P4, P5, P6, P7, P8});
  m_Style.lineKind = 0;
  ApplyPen2D(c);
  const XY edges[7][2] = {{G, P2}, {P2, P3}, {P3, P4}, {P5, P6}, {P6, P7}, {P7, P8}, {P8, G}};
  for (const auto& e : edges) DrawLine2D(c, e[0].x, e[0].y, e[1].x, e[1].y);
  // Fewer than one group per row would never fill a row.
  const int e = std::max(perRow, 1);
  const int rows = groups > 0 ? (groups + e - 1) / e : 0;
  const double yb = p1.y + d;
  for (int r = 0; r < rows; ++r) {
    DrawBarGroup2D(c, G.x + d + r * f, yb, pattern, g);
    DrawBarGroup2D(c, P8.x - d - r * f, yb, pattern, g);
  }
}

void CSketchTool::DrawBarGroup2D(CVistrel2D* c, double cx, double cy, int count, double x) {
  if (!c || count <= 0 || !Finite({cx, cy, x})) return;
  const double b = 1.5 * x;
  const std::vector<XYVector> patterns = {
      {{0, 0}},
      {{-x, 0}, {x, 0}},
      {{-x, -x}, {x, -x}, {0, x}},
      {{-x, -x}, {x, -x}, {-x, x}, {x, x}},
      {{-b, -x}, {0, -x}, {b, -x}, {-x, x}, {x, x}},
      {{-b, -x}, {0, -x}, {b, -x}, {-b, x}, {0, x}, {b, x}},
      {{-x, -b}, {x, -b}, {-b, 0}, {0, 0}, {b, 0}, {-x, b}, {x, b}},
      {{-b, -b}, {0, -b}, {b, -b}, {-b, 0}, {0, 0}, {b, 0}, {-x, b}, {x, b}},
      {{-b, -b}, {0, -b}, {b, -b}, {-b, 0}, {0, 0}, {b, 0}, {-b, b}, {0, b}, {b, b}},
  };
  sketchfig::KeptStyle2D kept(*this, c);
  sketchfig::SetAll(*this, c, 0, 0, 0, 0);
  for (const XY& dot : patterns[static_cast<size_t>(std::min(count, 9) - 1)]) DrawCircle2D(c, cx + dot.x, cy + dot.y, x);
}
