// Diagram and area-load figures: the trapezoid area load, a scaled load
// arrow, the limit bar chart, the moment diagram, the slope triangle, the
// grouped columns and the envelope diagram.
#include <algorithm>
#include <cmath>

#include "FigureSupport.h"
#include "SketchTool.h"
#include "mathtools.h"
#include "texttools.h"

using sketchfig::Finite;

namespace {

// Draws load, bar and bending figures on a 2D view from plain numbers. Each method refuses a null
// view or non-finite input, scales its values to the given box or length, and draws in a style of
// its own. The two load figures and the envelope lay their points out unrotated at the origin, and
// RotateTranslate then moves them into place together. The load figures share the helpers below
// for heights, style and pickable item, and the style parked by BeginAreaLoad is handed back by
// RestoreDefaultStyle2D at their end.
constexpr COLORREF kLoadFill = 0xFFDAB5;
constexpr COLORREF kPickColor = 0xC04040;

// The part of a load height the value stands for: scaled by the reference
// value, or the value itself when there is no reference.
double ScaledPart(double value, double refValue, double part) {
  // With refValue 10 and part 6, a value of -5 gives 3. The sign is dropped because the callers
  // show it by the arrow's direction.
  return refValue > 0 ? std::fabs(value) / refValue * part : std::fabs(value);
}

// The area loads' style: the caller's parked, the load colour without a
// line, the light fill.
void BeginAreaLoad(CSketchTool& t) {
  t.SaveDefaultStyle();
  t.m_Style.lineColor = t.m_Style.loadColor;
  t.m_Style.lineKind = 4;
  t.m_Style.fillColor = kLoadFill;
  t.m_Style.fillKind = 0;
}
// The pickable item in the pick colour, or none in the style's pen.
void SetLoadItem(CSketchTool& t, CVistrel2D* c, long itemId) {
  if (itemId != 0) {
    c->SetItemId(itemId, 2);
    c->SetPen(static_cast<long>(kPickColor), 0, 3, 1);
  } else {
    c->SetItemId(0, 0);
    t.ApplyPen2D(c);
  }
}

}  // namespace

void CSketchTool::DrawTrapezoidLoad2D(CVistrel2D* c, XY p1, XY p2, double refValue, double l, double v1, double v2,
                                      double inclination, long itemId, CString text1, CString text2,
                                      double percent) {
  if (!c || (p1.x == p2.x && p1.y == p2.y) || (v1 == 0 && v2 == 0)) return;
  if (!Finite({p1.x, p1.y, p2.x, p2.y, refValue, l, v1, v2, inclination, percent})) return;
  // Only the points change places, so v1 and text1 belong to the left end whichever way the points
  // come in; with equal x the given order stands.
  if (p2.x < p1.x) std::swap(p1, p2);
  if (percent < 0) percent = 35;
  const double size = l * percent / 100;
  // A load gets 0.4 * l plus its share of the other 0.6 * l: l = 10, refValue = 20 and v1 = 5 give
  // 4 + 1.5 = 5.5, and a value of 0 still gives 4. Values beyond refValue rise above l.
  const double h1 = 0.4 * l + ScaledPart(v1, refValue, 0.6 * l), h2 = 0.4 * l + ScaledPart(v2, refValue, 0.6 * l);
  const double D = DistanceXY(p1, p2);
  const double sa = std::sin(inclination), ca = std::cos(inclination);
  // Works in the frame where the base lies on the x axis; h is measured along the leaning
  // direction, and an inclination of 0 points straight up.
  const auto up = [&](double x, double h) { return MakeXY(x + h * sa, h * ca); };
  const double th = m_Style.textHeight;
  const auto textAt = [&](XY top, const CString& text) {
    // The text starts a tenth of l under the top but no higher than l - th: l = 10, th = 2 and a
    // top at 10 give 9, cut to 8.
    double y = top.y - 0.1 * l;
    if (y > l - th) y = l - th;
    return MakeXY(top.x - GetTextWidth2D(c, text.GetString(), -1) / 2, y);
  };
  // base 0, 1; lower edge 2, 3; tops 4, 5; text places 6, 7, 8 (middle).
  XYVector pts = {MakeXY(0, 0), MakeXY(D, 0), up(0, 0.2 * l), up(D, 0.2 * l), up(0, h1), up(D, h2)};
  // The text places have to be in pts before RotateTranslate, so that they turn and move with the
  // load.
  pts.push_back(textAt(pts[4], text1));
  pts.push_back(textAt(pts[5], text2));
  const CString single = text1.IsEmpty() ? text2 : text1;
  pts.push_back(textAt(sketchfig::Mul(sketchfig::Add(pts[4], pts[5]), 0.5), single));
  const double direction = GetDirectionAngle(p1.x, p1.y, p2.x, p2.y);
  RotateTranslate(&pts, direction, p1.x, p1.y);

  BeginAreaLoad(*this);
  const auto asItem = [&] { SetLoadItem(*this, c, itemId); };
  // Taken around the edge: tops 5 and 4 are in reverse order, as 2, 3, 4, 5 would make the polygon
  // cross itself.
  const XYVector area = {pts[2], pts[3], pts[5], pts[4]};
  asItem();
  DrawPolygon2D(c, area);
  c->SetItemId(0, 0);
  ApplyPen2D(c);
  DrawPolygon2D(c, area);
  asItem();
  m_Style.lineKind = 0;
  ApplyPen2D(c);
  DrawLine2D(c, pts[2].x, pts[2].y, pts[4].x, pts[4].y);
  DrawLine2D(c, pts[3].x, pts[3].y, pts[5].x, pts[5].y);
  DrawLine2D(c, pts[4].x, pts[4].y, pts[5].x, pts[5].y);
  c->SetItemId(0, 0);
  c->SetPen(static_cast<long>(kLoadFill), 1, m_Style.fillKind, m_Style.penFlag);
  DrawLine2D(c, pts[2].x, pts[2].y, pts[3].x, pts[3].y);
  ApplyPen2D(c);
  // Two passes, first as the pickable item and then as plain drawing; an itemId of 0 makes both
  // plain. A negative value turns its arrow so that it points away from the base.
  for (long id : {itemId, 0L}) {
    if (v1 < 0) DrawArrow2D(c, pts[0], pts[4], size, id);
    else DrawArrow2D(c, pts[4], pts[0], size, id);
    if (v2 < 0) DrawArrow2D(c, pts[1], pts[5], size, id);
    else DrawArrow2D(c, pts[5], pts[1], size, id);
  }
  m_Style.annotationColor = m_Style.loadColor;
  const double degrees = RadToDeg(direction);
  if (!text1.IsEmpty() && !text2.IsEmpty()) {
    DrawRotatedText2D(c, degrees, pts[6], text1, itemId);
    DrawRotatedText2D(c, degrees, pts[7], text2, itemId);
  } else if (!single.IsEmpty()) {
    DrawRotatedText2D(c, degrees, pts[8], single, itemId);
  }
  RestoreDefaultStyle2D(c);
}

void CSketchTool::DrawLoadArrow2D(CVistrel2D* c, XY point, double refValue, double d, double value, double angle,
                                  long itemId, CString text, double percent) {
  if (!c || value == 0 || !Finite({point.x, point.y, refValue, d, value, angle, percent})) return;
  if (percent < 0) percent = 35;
  const double tail = 0.4 * d + ScaledPart(value, refValue, d - 0.4 * d);
  const double th = m_Style.textHeight;
  double ty = tail - 0.1 * d;
  if (ty > d - th) ty = d - th;
  XYVector pts = {MakeXY(0, 0), MakeXY(0, tail), MakeXY(-GetTextWidth2D(c, text.GetString(), -1) / 2, ty)};
  RotateTranslate(&pts, angle, point.x, point.y);
  // Done after the points are placed, so a negative value reverses the arrow while the text place
  // in pts[2] stays where it is.
  if (value < 0) std::swap(pts[0], pts[1]);
  BeginAreaLoad(*this);
  SetLoadItem(*this, c, itemId);
  m_Style.lineKind = 0;
  DrawArrow2D(c, pts[1], pts[0], d * percent / 100, itemId);
  DrawArrow2D(c, pts[1], pts[0], d * percent / 100, 0);
  // The text belongs to the pickable item, also when it is empty.
  DrawRotatedText2D(c, RadToDeg(angle), pts[2], text, itemId);
  RestoreDefaultStyle2D(c);
}

void CSketchTool::DrawLimitBarChart2D(CVistrel2D* c, XY p1, XY p2, double textHeight, double limit1, double limit2,
                                      std::vector<SketchLimitBar> bars, CString text1, CString text2,
                                      double barWidth, double gap) {
  if (!c || !Finite({p1.x, p1.y, p2.x, p2.y, textHeight, limit1, limit2, barWidth, gap})) return;
  for (const SketchLimitBar& b : bars)
    if (!std::isfinite(b.value)) return;
  SaveDefaultStyle();
  if (textHeight == -1) textHeight = m_Style.textHeight;
  m_Style.textHeight = static_cast<float>(textHeight);
  const double xmin = std::min(p1.x, p2.x), xmax = std::max(p1.x, p2.x);
  const double ymin = std::min(p1.y, p2.y), H = std::fabs(p2.y - p1.y), W = xmax - xmin;
  const double n = static_cast<double>(bars.size());
  // A bar gets a cell of W / (n + 1) but at most a fifth of W: W = 100 and 4 bars give 20, thus by
  // default 18 for the bar and 2 for the gap.
  const double cell = std::min(0.2 * W, W / (n + 1));
  const double bw = barWidth != -1 ? barWidth : 0.9 * cell;
  const double g = gap != 0 ? gap : 0.1 * cell;
  // limit2 takes part so that its line stays inside the box when all bars are lower. The largest
  // value lands on the top edge; with nothing above 0 the scale falls back to 1.
  double largest = limit2;
  for (const SketchLimitBar& b : bars) largest = std::max(largest, b.value);
  const double scale = largest > 0 ? 1 / largest : 1.0;
  const auto level = [&](double v) { return ymin + v * scale * H; };
  const auto centred = [&](double x, double y, const CString& text) {
    if (!text.IsEmpty()) DrawText2D(c, MakeXY(x - GetTextWidth2D(c, text.GetString(), -1) / 2, y), text, 0);
  };
  m_Style.lineColor = 0;
  m_Style.lineKind = 0;
  ApplyPen2D(c);
  const double limits[2] = {limit1, limit2};
  const CString texts[2] = {text1, text2};
  for (int i = 0; i < 2; ++i) {
    const double y = level(limits[i]);
    DrawLine2D(c, xmin, y, xmax, y);
    const CString shown = texts[i].IsEmpty() ? DoubleToString(limits[i], 2) : texts[i];
    DrawText2D(c, MakeXY(xmax - GetTextWidth2D(c, shown.GetString(), -1), y), shown, 0);
  }
  for (size_t i = 0; i < bars.size(); ++i) {
    const SketchLimitBar& b = bars[i];
    const COLORREF color = b.value < limit1 ? b.belowColor : (b.value > limit2 ? b.aboveColor : b.betweenColor);
    const double x = xmin + g + static_cast<double>(i) * (bw + g);
    m_Style.lineColor = m_Style.fillColor = color;
    m_Style.fillKind = 0;
    DrawRectangle2D(c, x, ymin, x + bw, level(b.value));
    m_Style.lineColor = 0;
    ApplyPen2D(c);
    centred(x + bw / 2, ymin - 1.2 * textHeight, b.label);
    // The max keeps the text of a negative bar above the base line instead of inside the bar.
    centred(x + bw / 2, std::max(ymin, level(b.value)) + 0.2 * textHeight, b.text);
  }
  RestoreDefaultStyle2D(c);
}

void CSketchTool::DrawMomentDiagram2D(CVistrel2D* c, XY start, XY end, double span, double position, double moment,
                                      bool hatch, COLORREF area, CString text1, CString text2, double size,
                                      bool arrows) {
  // Written as !(span > 0) so that NaN is refused along with 0 and negative values; span is a
  // divisor below.
  if (!c || !(span > 0) || !Finite({start.x, start.y, end.x, end.y, span, position, moment, size})) return;
  sketchfig::KeptStyle2D kept(*this, c);
  // One factor serves both axes: a width of 200 for a span of 10 gives 20, so position 5 and
  // moment 3 put top 100 to the right of start and 60 below it. start is taken as the left end.
  const double scale = std::fabs(end.x - start.x) / span;
  const XY top = MakeXY(start.x + position * scale, start.y - moment * scale);
  // N shares 100 steps between the two sides of top in proportion to position: 3 of 10 gives 30
  // and 70. At 0 or 100 one of the loops does not run, so its divisor of 0 is never used.
  const int N = static_cast<int>(std::clamp(std::trunc(100 * position / span), 0.0, 100.0));
  XYVector curve{start};
  for (int i = 1; i <= N; ++i)
    curve.push_back(ParabolaPoint(start.x, start.y, top.x, top.y, end.x, end.y, (top.x - start.x) * i / N));
  for (int i = 1; i <= 100 - N; ++i)
    curve.push_back(ParabolaPoint(start.x, start.y, top.x, top.y, end.x, end.y,
                                  (top.x - start.x) + (end.x - top.x) * i / (100 - N)));
  // One non-finite point is enough to replace the whole curve by the triangle through start, top
  // and end.
  if (!Finite(curve)) curve = {start, top, end};
  m_Style.lineColor = 0;
  m_Style.lineKind = 0;
  m_Style.fillColor = area;
  m_Style.fillKind = area == 0 ? 3 : 0;
  DrawPolygon2D(c, curve);
  if (hatch) {
    c->SetPen(0xC0C0C0, 3, 3, m_Style.penFlag);
    for (int lines : {8, 12})
      for (int i = 0; i < lines; ++i) {
        const double x = start.x + (end.x - start.x) * i / (lines - 1);
        const XY at = ParabolaPoint(start.x, start.y, top.x, top.y, end.x, end.y, x - start.x);
        if (Finite(at)) DrawLine2D(c, x, start.y, x, at.y);
      }
  }
  m_Style.fillColor = 0;
  m_Style.fillKind = 0;
  ApplyPen2D(c);
  c->DrawLine(start.x, start.y, end.x, end.y);
  DrawArrow2D(c, MakeXY(start.x, start.y - 2 * size), start, size, 0);
  DrawArrow2D(c, MakeXY(end.x, end.y - 2 * size), end, size, 0);
  if (arrows) {
    DrawArrow2D(c, MakeXY(start.x, start.y + 3 * size), MakeXY(start.x, start.y + size), size, 0);
    DrawArrow2D(c, MakeXY(end.x, end.y + 3 * size), MakeXY(end.x, end.y + size), size, 0);
  }
  const CString maxText = "max M=" + DoubleToString(moment, 2) + " KNm";
  const CString posText = "xM=" + DoubleToString(position, 2) + " m";
  DrawDimension2D(c, start.x, start.y + 4 * size, top.x, start.y + 4 * size, 0, -0.001, posText, 0, 0, 0);
  const auto centred = [&](XY at, const CString& text) {
    if (!text.IsEmpty()) DrawText2D(c, MakeXY(at.x - GetTextWidth2D(c, text.GetString(), -1) / 2, at.y), text, 0);
  };
  // The text goes to the outer side of the peak: 1.5 sizes under it for a moment of 0 or more,
  // which is plotted downwards, and half a size over it otherwise.
  centred(MakeXY(top.x, top.y - (moment >= 0 ? 1.5 : -0.5) * size), maxText);
  centred(MakeXY(start.x, start.y + 5 * size), text1);
  centred(MakeXY(end.x, end.y + 5 * size), text2);
}

void CSketchTool::DrawSlopeTriangle2D(CVistrel2D* c, XY p1, XY p2, double horizontal, double vertical,
                                      double /*further1*/, double /*further2*/, double textHeight) {
  if (!c || !Finite({p1.x, p1.y, p2.x, p2.y, horizontal, vertical, textHeight})) return;
  SaveDefaultStyle();
  m_Style.fontSize = 16;
  m_Style.textHeight = static_cast<float>(textHeight);
  const double h = horizontal > 0 ? horizontal : 0.001, v = vertical > 0 ? vertical : 0.001;
  const double W = p2.x - p1.x, H = p2.y - p1.y;
  // The largest scale at which both legs fit the box: 3 to 1 in a box of 100 by 30 gives min(33.3,
  // 30) = 30, so the legs are 90 and 30 long.
  const double k = std::min(std::fabs(W) / h, std::fabs(H) / v);
  const XY corner = MakeXY(p1.x + (W < 0 ? -1 : 1) * h * k, p1.y);
  const XY apex = MakeXY(corner.x, p1.y + (H < 0 ? -1 : 1) * v * k);
  sketchfig::SetAll(*this, c, 0, 0, 0xD4D4D4, 0);
  DrawPolygon2D(c, {p1, corner, apex});
  const CString ht = DoubleToString(horizontal, 2), vt = DoubleToString(vertical, 2);
  const double hw = GetTextWidth2D(c, ht.GetString(), -1), vw = GetTextWidth2D(c, vt.GetString(), -1);
  // Turned texts run upwards from their place: the horizontal value under
  // the lower leg's middle, the vertical one right of the upright leg.
  if (std::fabs(corner.x - p1.x) > textHeight)
    DrawRotatedText2D(c, 90, MakeXY((p1.x + corner.x) / 2 + textHeight / 2, std::min(p1.y, apex.y) - hw - 0.2 * textHeight),
                      ht, 0);
  if (std::fabs(apex.y - corner.y) > vw)
    DrawRotatedText2D(c, 90, MakeXY(std::max(p1.x, corner.x) + 1.2 * textHeight, std::min(corner.y, apex.y)), vt, 0);
  RestoreDefaultStyle2D(c);
}

void CSketchTool::DrawGroupedColumns2D(CVistrel2D* c, XY p1, XY p2, std::vector<SketchColumn> columns, XY /*a*/,
                                       XY /*b*/, double /*further1*/, double /*further2*/, double textHeight) {
  if (!c || !Finite({p1.x, p1.y, p2.x, p2.y, textHeight})) return;
  m_Style.lineColor = 0x808080;
  m_Style.fillColor = 0xD4D4D4;
  if (columns.empty()) return;
  for (SketchColumn& col : columns) {
    if (!Finite({col.lower, col.upper, col.value})) return;
    for (double v : col.values)
      if (!std::isfinite(v)) return;
  }
  // Each group divided by its largest value (its largest upper value when
  // that is 0; not at all when that is 0 too), taken from the values as
  // passed, before any column of the group is divided.
  std::vector<double> divisors;
  for (const SketchColumn& col : columns) {
    // Starting from 0 keeps a divisor from being negative: a group with only negative values falls
    // back to its upper values.
    double largest = 0, largestUpper = 0;
    for (const SketchColumn& other : columns)
      if (other.group == col.group) {
        largest = std::max(largest, other.value);
        largestUpper = std::max(largestUpper, other.upper);
      }
    divisors.push_back(largest != 0 ? largest : largestUpper);
  }
  // Values 4 and 8 in one group become 0.5 and 1, and an upper of 6 becomes 0.75, so 1 stands for
  // the full box height. columns is a copy, so the caller's numbers stay as they are.
  for (size_t i = 0; i < columns.size(); ++i) {
    SketchColumn& col = columns[i];
    const double divisor = divisors[i];
    if (divisor == 0) continue;
    col.value /= divisor;
    col.lower /= divisor;
    col.upper /= divisor;
    for (double& v : col.values) v /= divisor;
  }
  const double n = static_cast<double>(columns.size());
  const double xmin = std::min(p1.x, p2.x), ymin = std::min(p1.y, p2.y);
  const double W = std::fabs(p2.x - p1.x), H = std::fabs(p2.y - p1.y);
  // The columns stand width / (count - 1) apart, the first and the last
  // centred on the box's sides, each 0.9 of that wide; a single column
  // takes the whole width.
  const double cell = n > 1 ? W / (n - 1) : W;
  const float th = textHeight > 0 ? static_cast<float>(textHeight) : m_Style.textHeight;
  for (size_t i = 0; i < columns.size(); ++i) {
    const SketchColumn& col = columns[i];
    const double centre = n > 1 ? xmin + static_cast<double>(i) * cell : xmin + W / 2;
    const double x0 = centre - 0.45 * cell, x1 = centre + 0.45 * cell;
    m_Style.lineKind = 0;
    m_Style.fillKind = 0;
    DrawRectangle2D(c, x0, ymin, x1, ymin + col.value * H);
    for (double y : {col.lower, col.upper}) DrawLine2D(c, x0, ymin + y * H, x1, ymin + y * H);
    for (double v : col.values) DrawLine2D(c, centre - 0.1 * cell, ymin + v * H, centre + 0.1 * cell, ymin + v * H);
    const CString label = DoubleToString(col.group, 0);
    const float keep = m_Style.textHeight;
    m_Style.textHeight = th;
    DrawText2D(c, MakeXY((x0 + x1) / 2 - GetTextWidth2D(c, label.GetString(), -1) / 2, ymin - 1.2 * th), label, 0);
    m_Style.textHeight = keep;
  }
}

void CSketchTool::DrawEnvelopeDiagram2D(CVistrel2D* c, XY p1, XY p2, double angle, fXZZVector points, int mode,
                                        COLORREF area) {
  if (!c || points.empty() || !Finite({p1.x, p1.y, p2.x, p2.y, angle})) return;
  for (const fXZZ& p : points)
    if (!Finite({p.x, p.zmin, p.zmax})) return;
  sketchfig::KeptStyle2D kept(*this, c);
  const double W = std::fabs(p2.x - p1.x), H = std::fabs(p2.y - p1.y);
  double xlo = points[0].x, xhi = points[0].x, largest = 0;
  // points is a copy, turned over here so that positive values plot downwards; the texts undo the
  // sign again.
  for (fXZZ& p : points) {
    p.zmin = -p.zmin;
    p.zmax = -p.zmax;
    xlo = std::min<double>(xlo, p.x);
    xhi = std::max<double>(xhi, p.x);
    largest = std::max({largest, std::fabs(static_cast<double>(p.zmin)), std::fabs(static_cast<double>(p.zmax))});
  }
  const double sx = xhi > xlo ? W / (xhi - xlo) : 1.0;
  // The largest amount takes half of H, since the axis runs through the middle of the box: H = 100
  // and largest = 50 give a factor of 1.
  const double sy = largest > 0 ? H / largest * 0.5 : 1.0;
  // Mode 2 mirrors left and right: with x from 0 to 10, a point at 3 is placed as if it were at 7.
  const auto X = [&](double x) { return ((mode == 2 ? xlo + xhi - x : x) - xlo) * sx; };
  const size_t n = points.size();
  XYVector upper, lower;
  for (const fXZZ& p : points) {
    upper.push_back(MakeXY(X(p.x), p.zmax * sy));
    lower.push_back(MakeXY(X(p.x), p.zmin * sy));
  }
  // The extremes of both curves, each with the text of its value.
  XYVector marks;
  std::vector<CString> texts;
  for (const XYVector* curve : {&upper, &lower}) {
    const bool isUpper = curve == &upper;
    const auto value = [&](size_t i) { return static_cast<double>(isUpper ? points[i].zmax : points[i].zmin); };
    for (size_t i = 0; i < n; ++i) {
      bool extreme;
      // End points lack a neighbour on one side, so they are marked whenever their amount exceeds
      // 0.01. Inside, both comparisons are strict, so the flat peak in 1, 3, 3, 1 gets no mark.
      if (i == 0 || i + 1 == n) extreme = std::fabs(value(i)) > 0.01;
      else
        extreme = (value(i) > value(i - 1) && value(i) > value(i + 1)) ||
                  (value(i) < value(i - 1) && value(i) < value(i + 1));
      if (!extreme) continue;
      const XY at = (*curve)[i];
      // Compared with the last mark kept, before turning, where W and H still lie along the axes.
      // marks runs on from the upper to the lower curve, so the first extreme of the lower one can
      // be dropped too.
      if (!marks.empty() && std::fabs(at.x - marks.back().x) < 0.05 * W && std::fabs(at.y - marks.back().y) < 0.05 * H)
        continue;
      marks.push_back(at);
      texts.push_back(DoubleToString(-value(i), 2));
    }
  }
  XYVector outline = upper;
  // Going back along the lower curve closes the ring; appended forwards, it would make the outline
  // cross itself.
  outline.insert(outline.end(), lower.rbegin(), lower.rend());
  XYVector axis = {MakeXY(0, 0), MakeXY(W, 0)};
  const XY origin = MakeXY(std::min(p1.x, p2.x), std::min(p1.y, p2.y) + H / 2);
  for (XYVector* v : {&outline, &axis, &marks}) RotateTranslate(v, angle, origin.x, origin.y);
  m_Style.lineColor = 0;
  m_Style.lineKind = 0;
  m_Style.fillColor = area;
  m_Style.fillKind = 0;
  DrawPolygon2D(c, outline);
  c->SetPen(0, 1, 3, m_Style.penFlag);
  c->DrawLine(axis[0].x, axis[0].y, axis[1].x, axis[1].y);
  const double th = m_Style.textHeight;
  for (size_t i = 0; i < marks.size(); ++i) {
    c->DrawText(marks[i].x, marks[i].y, RadToDeg(angle), th, texts[i].GetString());
    DrawCoordinateLabel2D(c, marks[i], th / 3, false, 0, "");
  }
}
