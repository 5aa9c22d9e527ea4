// Sections drawn through the drawing library.
#include "Movra.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BexaReg.h"
#include "handletable.h"
#include "wingdi.h"

namespace {

// Turns a section's stored outline, axes and dimensions into GDI calls on a device context found
// by its id. Movra_DrawSection reads the results and drawing points, lets Polygons flatten the
// arcs and builds one Mapper from the clip box. Every later step takes its pixels from that
// Mapper, so the outline, axes, shear centre and dimension lines stay aligned. The outline is
// painted first and the lines go on top of it.
constexpr double kPi = 3.14159265358979323846;

struct P {
  double x, y;
};

// The outline's contours as polygons, arcs in steps of at most 10 degrees.
std::vector<std::vector<P>> Polygons(const std::vector<BEXAdefDrawPt>& pts) {
  std::vector<std::vector<P>> out;
  for (size_t i = 0; i < pts.size(); ++i) {
    const BEXAdefDrawPt& p = pts[i];
    if (p.code == 0 || out.empty()) out.emplace_back();
    // A point with code 2 or -2 is an arc's centre: the point before it is the start, the point
    // after it the end. The centre itself is never added to the polygon.
    if ((p.code == 2 || p.code == -2) && i > 0 && i + 1 < pts.size()) {
      const BEXAdefDrawPt &a = pts[i - 1], &b = pts[i + 1];
      const double r = std::hypot(a.x - p.x, a.y - p.y);
      const double a0 = std::atan2(a.y - p.y, a.x - p.x);
      double sweep = std::atan2(b.y - p.y, b.x - p.x) - a0;
      // The sign of the code picks the direction. From 0 to -90 degrees, code 2 sweeps +270 and
      // code -2 sweeps -90; equal angles give a full turn.
      if (p.code == 2) {
        while (sweep <= 0) sweep += 2 * kPi;
      } else {
        while (sweep >= 0) sweep -= 2 * kPi;
      }
      // A sweep of 95 degrees gives 10 steps of 9.5 degrees. Only the 9 inner points are added
      // here, since both ends are outline points of their own.
      const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 18))));
      for (int k = 1; k < steps; ++k) {
        const double t = a0 + sweep * k / steps;
        out.back().push_back({p.x + r * std::cos(t), p.y + r * std::sin(t)});
      }
      continue;
    }
    if (p.code >= -1 && p.code <= 1) out.back().push_back({p.x, p.y});
  }
  return out;
}

class Mapper {
 public:
  Mapper(const SqsRecord& s, const RECT& clip, double scale) {
    const double w = s.yMax - s.yMin, h = s.zMax - s.zMin;
    const double cw = clip.right - clip.left, ch = clip.bottom - clip.top;
    // Room for the dimension lines and their labels on the left and below.
    scale_ = scale > 0 ? scale : std::max(1e-6, std::min((cw - 90) / std::max(w, 1e-9), (ch - 70) / std::max(h, 1e-9)));
    // Centres the section, moved 20 right and 15 up for the dimension lines. A 10 x 10 cm section
    // at scale 10 in a 300 x 300 box gets the origin (120, 185), so its middle falls on (170,
    // 135).
    ox_ = clip.left + 0.5 * cw + 20 - 0.5 * w * scale_;
    oy_ = clip.top + 0.5 * ch - 15 + 0.5 * h * scale_;
    y0_ = s.yMin;
    z0_ = s.zMin;
  }
  POINT operator()(double y, double z) const {
    // z grows upwards but pixel rows grow downwards, hence the minus for z.
    return POINT{static_cast<LONG>(std::lround(ox_ + (y - y0_) * scale_)),
                 static_cast<LONG>(std::lround(oy_ - (z - z0_) * scale_))};
  }
  double scale() const { return scale_; }

 private:
  double scale_, ox_, oy_, y0_, z0_;
};

void Line(HDC dc, POINT a, POINT b) {
  MoveToEx(dc, a.x, a.y, nullptr);
  LineTo(dc, b.x, b.y);
}

void Label(HDC dc, POINT at, UINT align, const char* text) {
  SetTextAlign(dc, align);
  TextOutA(dc, at.x, at.y, text, static_cast<int>(std::strlen(text)));
}

void DrawDimensions(HDC dc, const Mapper& map, const SqsRecord& s) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  char text[64];
  // Height on the left.
  const POINT bottomLeft = map(s.yMin, s.zMin), topLeft = map(s.yMin, s.zMax), bottomRight = map(s.yMax, s.zMin);
  const LONG x = bottomLeft.x - 14;
  Line(dc, {bottomLeft.x - 3, bottomLeft.y}, {x - 4, bottomLeft.y});
  Line(dc, {topLeft.x - 3, topLeft.y}, {x - 4, topLeft.y});
  Line(dc, {x, bottomLeft.y}, {x, topLeft.y});
  for (POINT end : {POINT{x, bottomLeft.y}, POINT{x, topLeft.y}}) Line(dc, {end.x - 3, end.y + 3}, {end.x + 3, end.y - 3});
  // Section sizes are in cm, so the factor 10 gives mm.
  std::snprintf(text, sizeof text, "h=%.1f", 10 * (s.zMax - s.zMin));
  Label(dc, {x - 4, (bottomLeft.y + topLeft.y) / 2 - 6}, TA_RIGHT | TA_TOP, text);
  // Width below.
  const LONG y = bottomLeft.y + 14;
  Line(dc, {bottomLeft.x, bottomLeft.y + 3}, {bottomLeft.x, y + 4});
  Line(dc, {bottomRight.x, bottomRight.y + 3}, {bottomRight.x, y + 4});
  Line(dc, {bottomLeft.x, y}, {bottomRight.x, y});
  for (POINT end : {POINT{bottomLeft.x, y}, POINT{bottomRight.x, y}}) Line(dc, {end.x - 3, end.y + 3}, {end.x + 3, end.y - 3});
  std::snprintf(text, sizeof text, "b=%.1f", 10 * (s.yMax - s.yMin));
  Label(dc, {(bottomLeft.x + bottomRight.x) / 2, y + 3}, TA_CENTER | TA_TOP, text);
  // The old font and pen go back first, because a GDI object must not be deleted while it is
  // selected.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  DeleteObject(font);
  DeleteObject(pen);
}

// A line through (y, z) at `angle` degrees, reaching `reach` cm each way.
void Axis(HDC dc, const Mapper& map, double y, double z, double angle, double reach) {
  const double c = std::cos(angle * kPi / 180), s = std::sin(angle * kPi / 180);
  Line(dc, map(y - reach * c, z - reach * s), map(y + reach * c, z + reach * s));
}

}  // namespace

extern "C" int Movra_DrawSection(int section, int target, double scale) {
  HDC dc = static_cast<HDC>(CHandleTable::Find<HDC__>(target));
  GqsRecord g{};
  SqsRecord s{};
  // All checks come before the first drawing call, so a -1 leaves the context untouched.
  if (!dc || BEXA_PRO_GetResultGqs(section, &g) != 0 || BEXA_PRO_GetResultSqs(section, &s) != 0 ||
      !std::isfinite(scale))
    return -1;
  int n = 0;
  // The first call only fetches the count, the second fills the buffer of that size.
  BEXA_PRO_GetDrawingPoints(section, nullptr, &n);
  std::vector<BEXAdefDrawPt> pts(static_cast<size_t>(n));
  BEXA_PRO_GetDrawingPoints(section, pts.data(), &n);
  pts.resize(static_cast<size_t>(n));

  RECT clip{};
  GetClipBox(dc, &clip);
  const Mapper map(s, clip, scale);
  std::vector<POINT> all;
  std::vector<INT> counts;
  for (const auto& poly : Polygons(pts)) {
    // Fewer than three points enclose no area. Skipped contours enter neither the points nor the
    // counts, which PolyPolygon needs in step.
    if (poly.size() < 3) continue;
    for (const P& p : poly) all.push_back(map(p.x, p.y));
    counts.push_back(static_cast<INT>(poly.size()));
  }
  const int saved = SaveDC(dc);
  HBRUSH fill = CreateSolidBrush(RGB(205, 215, 230));
  HPEN outline = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  SelectObject(dc, fill);
  SelectObject(dc, outline);
  // Alternate filling leaves a contour inside another one open, whichever way the two run round.
  SetPolyFillMode(dc, ALTERNATE);
  if (!counts.empty()) PolyPolygon(dc, all.data(), counts.data(), static_cast<int>(counts.size()));

  const double reach = 0.6 * std::max(s.yMax - s.yMin, s.zMax - s.zMin);
  HPEN axes = CreatePen(PS_DASHDOT, 1, RGB(60, 60, 60));
  SelectObject(dc, axes);
  Axis(dc, map, g.y0, g.z0, 0, reach);
  Axis(dc, map, g.y0, g.z0, 90, reach);
  HPEN principal = CreatePen(PS_DASH, 1, RGB(200, 0, 0));
  if (g.phi != 0) {
    SelectObject(dc, principal);
    Axis(dc, map, g.y0, g.z0, g.phi, reach);
    Axis(dc, map, g.y0, g.z0, g.phi + 90, reach);
  }
  HPEN centre = CreatePen(PS_SOLID, 2, RGB(0, 0, 200));
  SelectObject(dc, centre);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  const POINT m = map(g.ym, g.zm);
  // The right and bottom edges are exclusive, so +5 against -4 centres the circle on m.
  Ellipse(dc, m.x - 4, m.y - 4, m.x + 5, m.y + 5);
  // Restoring the context deselects the pens and the brush, which makes the deletions below
  // possible.
  RestoreDC(dc, saved);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(fill), static_cast<HGDIOBJ>(outline), static_cast<HGDIOBJ>(axes),
                    static_cast<HGDIOBJ>(principal), static_cast<HGDIOBJ>(centre)})
    DeleteObject(o);
  DrawDimensions(dc, map, s);
  return 0;
}
