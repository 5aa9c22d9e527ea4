// Symbols and small figures: the bolt side view, the controls' symbols,
// arrow heads, the brick wall, a square bar, a polygon-field bolt, the
// round face and the zigzag path.
#include <algorithm>
#include <cmath>

#include "FigureSupport.h"
#include "PolyField.h"
#include "SketchPalette.h"
#include "SketchTool.h"
#include "mathtools.h"

using sketchfig::Finite;

void CSketchTool::DrawBolt2D(CVistrel2D* c, int size, int boltSet, XY p1, XY p2, double diameter) {
  const int row = sketchfig::BoltRowOf(size);
  if (!c || row < 0 || !Finite(p1) || !Finite(p2) || !std::isfinite(diameter)) return;
  const sketchfig::BoltRow& r = sketchfig::kBoltRows[row];
  const double f = diameter > 0 ? diameter / r.nominal : 1.0;
  const double d = r.nominal * f, k = r.k * f, e = r.D * f;
  const double m = (boltSet ? r.m1 : r.m0) * f, s = (boltSet ? r.s1 : r.s0) * f;
  const double w = boltSet ? r.t1 * f : 0.0, t = boltSet ? r.t1 * f : 8 * f;
  const double L = DistanceXY(p1, p2);
  XYVector pts = {
      // head
      {-s / 2, -(w + k)}, {s / 2, -(w + k)}, {s / 2, -w}, {-s / 2, -w},
      // shank with the chamfered end beyond the nut
      {-d / 2, -w}, {d / 2, -w}, {d / 2, L + t + m + t / 2}, {d / 2 - t / 4, L + t + m + t},
      {t / 4 - d / 2, L + t + m + t}, {-d / 2, L + t + m + t / 2},
      // washer under the nut
      {-e / 2, L}, {e / 2, L}, {e / 2, L + t}, {-e / 2, L + t},
      // nut
      {-s / 2, L + t}, {s / 2, L + t}, {s / 2, L + t + m}, {-s / 2, L + t + m},
      // washer under the head
      {-e / 2, -w}, {e / 2, -w}, {e / 2, 0}, {-e / 2, 0}};
  // The local y axis runs along the bolt: turned onto p1 -> p2 (a quarter
  // turn less than the axis' direction, whose 0 is the x axis).
  RotatePoints(&pts, 0, 0, GetDirectionAngle(p1.x, p1.y, p2.x, p2.y) - 1.5707963267948966);
  TranslatePoints(&pts, p1.x, p1.y);
  SaveDefaultStyle();
  m_Style.lineColor = 0;
  m_Style.lineKind = 0;
  m_Style.fillColor = g_SketchColors[20];
  m_Style.fillKind = 0;
  ApplyPen2D(c);
  const auto part = [&](size_t first, size_t count) {
    DrawPolygon2D(c, XYVector(pts.begin() + static_cast<std::ptrdiff_t>(first),
                              pts.begin() + static_cast<std::ptrdiff_t>(first + count)));
  };
  part(0, 4);
  part(4, 6);
  part(10, 4);
  part(14, 4);
  part(18, 4);
  RestoreDefaultStyle2D(c);
}

void CSketchTool::DrawSymbol2D(CVistrel2D* c, XY point, int kind, double angle, CString text) {
  if (!c || kind == 0 || !Finite(point) || !std::isfinite(angle)) return;
  const double value = kind == 1 ? 0.0 : (kind == 2 ? -1.0 : 1.0);
  const double size = m_Style.symbolSize > 0 ? m_Style.symbolSize : m_Style.textHeight;
  if (!std::isfinite(size)) return;
  const double a = DegToRad(angle);
  const double dx = -std::cos(a) * size, dy = -std::sin(a) * size;
  c->SetPen(static_cast<long>(m_Style.symbolColor), 0, 0, 0);
  c->DrawSymbol(point.x, point.y, dx, dy, -1.0, value, 0.0, TRUE);
  c->SetPen(0, 0, 3, 0);
  c->DrawSymbol(point.x, point.y, dx, dy, -1.0, value, 0.0, TRUE);
  if (!text.IsEmpty()) {
    const double w = GetTextWidth2D(c, text.GetString(), -1);
    DrawText2D(c, MakeXY(point.x - w / 2, point.y - 1.8 * dy - m_Style.textHeight), text, 0);
  }
}

void CSketchTool::DrawSymbol3D(CVistrel3D* c, XYZ point, int kind, XYZ axes) {
  if (!c || kind == 0 || !Finite(point) || !std::isfinite(m_Style.symbolSize)) return;
  c->SetStyle(static_cast<long>(m_Style.symbolColor), m_Style.reflective, m_Style.fontName, m_Style.fontSize,
              m_Style.textHeight);
  const XYZ dir = MakeXYZ(axes.x != 0 ? -1 : 0, axes.y != 0 ? -1 : 0, axes.z != 0 ? -1 : 0);
  float at[3] = {static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z)};
  float direction[3] = {static_cast<float>(dir.x), static_cast<float>(dir.y), static_cast<float>(dir.z)};
  float none[3] = {0, 0, 0};
  c->DrawSymbol(at, direction, none, static_cast<float>(-m_Style.symbolSize), TRUE);
  if (kind != 1) return;
  // The plate: across the first flagged axis (z, y, x), from 0.65 to 0.75
  // sizes along the symbol's direction, 0.25 sizes to each side.
  int axis = axes.z != 0 ? 2 : (axes.y != 0 ? 1 : (axes.x != 0 ? 0 : -1));
  const double size = std::fabs(m_Style.symbolSize);
  if (axis < 0 || size == 0) return;
  const auto at3 = [&](double along, double u, double v) {
    double q[3] = {point.x, point.y, point.z};
    q[axis] -= along;
    q[(axis + 1) % 3] += u;
    q[(axis + 2) % 3] += v;
    return MakeXYZ(q[0], q[1], q[2]);
  };
  const double h = 0.25 * size, n = 0.65 * size, fz = 0.75 * size;
  std::vector<XYZVector> faces;
  for (double depth : {n, fz}) faces.push_back({at3(depth, -h, -h), at3(depth, h, -h), at3(depth, h, h), at3(depth, -h, h)});
  faces.push_back({at3(n, -h, -h), at3(fz, -h, -h), at3(fz, h, -h), at3(n, h, -h)});
  faces.push_back({at3(n, h, -h), at3(fz, h, -h), at3(fz, h, h), at3(n, h, h)});
  faces.push_back({at3(n, h, h), at3(fz, h, h), at3(fz, -h, h), at3(n, -h, h)});
  faces.push_back({at3(n, -h, h), at3(fz, -h, h), at3(fz, -h, -h), at3(n, -h, -h)});
  DrawFaces3D(c, std::move(faces));
}

void CSketchTool::DrawArrowHead2D(CVistrel2D* c, XY tip, double angle, double length, double width) {
  if (!c || !Finite({tip.x, tip.y, angle, length, width})) return;
  const double a = DegToRad(angle), ca = std::cos(a), sa = std::sin(a);
  DrawPolygon2D(c, {tip, MakeXY(tip.x - (length * ca - width / 2 * sa), tip.y - (length * sa + width / 2 * ca)),
                    MakeXY(tip.x - (length * ca + width / 2 * sa), tip.y - (length * sa - width / 2 * ca))});
}

void CSketchTool::DrawEqualArrowHead2D(CVistrel2D* c, XY tip, double angle, double length) {
  DrawArrowHead2D(c, tip, angle, length, length);
}

void CSketchTool::DrawBrickPattern2D(CVistrel2D* c, double x1, double y1, double x2, double y2, COLORREF brick,
                                     COLORREF joint, COLORREF frame, double height, double length) {
  if (!c || !Finite({x1, y1, x2, y2, height, length})) return;
  sketchfig::KeptStyle2D kept(*this, c);
  m_Style.lineColor = m_Style.fillColor = joint;
  m_Style.lineKind = m_Style.fillKind = 0;
  DrawRectangle2D(c, x1, y1, x2, y2);
  const std::vector<XYPair> bricks =
      MakeBrickPattern(x1, y1, x2, y2, height, length > 0 ? length : 2 * height, 0.05 * height);
  m_Style.fillColor = brick;
  for (const XYPair& b : bricks) DrawRectangle2D(c, b.p1.x, b.p1.y, b.p2.x, b.p2.y);
  m_Style.lineColor = frame;
  m_Style.fillKind = 3;
  DrawRectangle2D(c, x1, y1, x2, y2);
}

void CSketchTool::DrawSquareBar3D(CVistrel3D* c, double x, double y, double z1, double z2, double side, bool draw) {
  // A bar of no length still goes to the control, which lays its section
  // flat at that depth.
  if (!c || !draw || !Finite({x, y, z1, z2, side})) return;
  DrawExtrusion3D(c, {{x - side / 2, y}, {x + side / 2, y}, {x + side / 2, y - side}, {x - side / 2, y - side}}, z1,
                  z2);
}

void CSketchTool::DrawPolyFieldBody3D(CVistrel3D* c, int size, int boltSet, XYZ p1, XYZ p2, double diameter) {
  if (!c || !Finite(p1) || !Finite(p2)) return;
  CPolyField body(c, m_Style.lineColor, TRUE);
  body.BuildStandardBolt(size, boltSet, p1, p2, diameter);
  body.Draw(nullptr, FALSE, FALSE);
}

namespace {

// The round face: its seven circles as (colour, dx, dy, diameter) in sizes,
// back to front.
struct FacePart {
  COLORREF color;
  double dx, dy, diameter;
};
constexpr FacePart kFaceParts[7] = {
    {0, -0.34, 0.34, 0.45},       {0, 0.34, 0.34, 0.45},      {0x3CA0FC, 0, 0, 1.0},
    {0x4040C0, 0, -0.1, 0.6},     {0x3CA0FC, 0, 0.07, 0.7},   {0xC04040, -0.24, 0.2, 0.2},
    {0xC04040, 0.24, 0.2, 0.2},
};
// The depth layer of each part: ears, face, mouth, face cover, eyes.
constexpr int kFaceLayers[7] = {0, 0, 1, 2, 3, 4, 4};

}  // namespace

void CSketchTool::DrawSmiley2D(CVistrel2D* c, double x, double y, double size, bool clearFirst, bool finish) {
  if (!c || !Finite({x, y, size})) return;
  CSketchTool tool;
  tool.ResetStyles();
  if (clearFirst) c->Clear();
  for (const FacePart& p : kFaceParts) {
    tool.m_Style.lineColor = tool.m_Style.fillColor = p.color;
    tool.m_Style.lineKind = tool.m_Style.fillKind = 0;
    tool.ApplyPen2D(c);
    tool.DrawCircle2D(c, x + p.dx * size, y + p.dy * size, static_cast<float>(p.diameter * size));
  }
  if (finish) {
    c->Refresh();
    c->SetZoomWindow(0, 0, 0, 0);
  }
}

void CSketchTool::DrawSmiley3D(CVistrel3D* c, XYZ centre, double size, bool setupView, bool refresh) {
  // A face of size 0 has no circles to draw; the view is set up, the
  // colours pass through the style and the control is refreshed all the
  // same.
  if (!c || !Finite(centre) || !std::isfinite(size)) return;
  if (setupView) {
    c->SetDisplayFlags(0, 1, 1);
    c->SetBackgroundColor(static_cast<long>(g_SketchColors[kSketchWhite]));
  }
  for (int i = 0; i < 7; ++i) {
    const FacePart& p = kFaceParts[i];
    // Each layer lies 0.003 sizes in front of the one before: the ears from
    // -0.003 to 0, the face from 0 to 0.003, then mouth, cover and eyes.
    const double z0 = centre.z + (kFaceLayers[i] - 1) * 0.003 * size;
    m_Style.lineColor = p.color;
    ApplyStyle3D(c);
    DrawCylinder3D(c, MakeXYZ(centre.x + p.dx * size, centre.y + p.dy * size, z0),
                   MakeXYZ(centre.x + p.dx * size, centre.y + p.dy * size, z0 + 0.003 * size),
                   static_cast<float>(p.diameter * size), 28);
  }
  if (refresh) c->Refresh();
}

void CSketchTool::MakeZigzagPath(XYVector* path, XY p1, XY p2, int count, double amplitude) {
  if (!path) return;
  XYVector local{MakeXY(0, 0)};
  const double L = DistanceXY(p1, p2);
  if (count >= 1 && std::isfinite(L)) {
    const double g = L / count;
    const double A = amplitude > 0 ? amplitude : 2 * g;
    for (int i = 0; i < count; ++i) local.push_back(MakeXY(i % 2 == 0 ? -A / 2 : A / 2, (i + 0.5) * g));
  }
  RotateTranslate(&local, GetDirectionAngle(p1.x, p1.y, p2.x, p2.y) - 1.5707963267948966, p1.x, p1.y);
  local.push_back(p2);
  path->insert(path->end(), local.begin(), local.end());
}
