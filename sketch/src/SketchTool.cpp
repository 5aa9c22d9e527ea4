#include "SketchTool.h"

#include <algorithm>
#include <cmath>

#include "SketchPalette.h"
#include "pointgeometry.h"
#include "texttools.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;  // the sketch white
constexpr COLORREF kItemColor = 0xC04040;

CString TwoDecimalsIfEmpty(const CString& text, double value) {
  return text.IsEmpty() ? DoubleToString(value, 2) : text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records

void SketchStyle::SetDefaults() {
  penFlag = 1;
  reflective = 1;
  solid = 1;
  lineColor = 0;
  lineKind = 0;
  fillColor = 0;
  fillKind = 3;
  fontName = "Arial";
  textHeight = 1.0f;
  fontSize = 16;
  symbolSize = 0;
  annotationColor = 0xC04040;
  furtherColor = 0;
  symbolColor = 0x4040C0;
  loadColor = 0xC04040;
}

SketchBar::SketchBar(COLORREF bar, COLORREF overflow, const CString& label, double value, const CString& valueText,
                     const CString& note)
    : barColor(bar), overflowColor(overflow), label(label), value(value),
      valueText(TwoDecimalsIfEmpty(valueText, value)), note(note) {}

SketchValueRecord::SketchValueRecord(int a, int b, int c, const CString& text, double value, const CString& valueText)
    : a(a), b(b), c(c), text(text), value(value), valueText(TwoDecimalsIfEmpty(valueText, value)) {}

SketchSeries::SketchSeries(int key, const CString& name, const std::vector<double>& raw, double factor)
    : key(key), name(name), minimum(0), maximum(0), extent(0), factor(factor) {
  for (double v : raw) values.push_back(v * factor);
  if (!raw.empty()) {
    minimum = *std::min_element(raw.begin(), raw.end());
    maximum = *std::max_element(raw.begin(), raw.end());
  }
  extent = minimum >= 0 ? maximum : maximum - minimum;
}

// ---------------------------------------------------------------------------
// Styles

void CSketchTool::ResetStyles() {
  m_Style.SetDefaults();
  m_SavedStyle.SetDefaults();
}

void CSketchTool::ApplyPen2D(CVistrel2D* c) {
  if (c) c->SetPen(static_cast<long>(m_Style.lineColor), m_Style.lineKind, m_Style.fillKind, m_Style.penFlag);
}

void CSketchTool::ApplyStyle3D(CVistrel3D* c) {
  if (c) {
    c->SetStyle(static_cast<long>(m_Style.lineColor), m_Style.reflective, m_Style.fontName, m_Style.fontSize,
                m_Style.textHeight);
  }
}

void CSketchTool::RestoreDefaultStyle2D(CVistrel2D* c) {
  m_Style = m_SavedStyle;
  ApplyPen2D(c);
  ApplyPen2D(c);
}

void CSketchTool::RestoreDefaultStyle3D(CVistrel3D* c) {
  m_Style = m_SavedStyle;
  ApplyStyle3D(c);
  ApplyStyle3D(c);
}

// The setters come in pairs that store the same and issue to one control.
#define KESU_SKETCH_SETTER(name, params, store)       \
  void CSketchTool::name##2D(CVistrel2D* c params) { \
    store;                                            \
    ApplyPen2D(c);                                    \
  }                                                   \
  void CSketchTool::name##3D(CVistrel3D* c params) { \
    store;                                            \
    ApplyStyle3D(c);                                  \
  }
#define KESU_P(...) , __VA_ARGS__

KESU_SKETCH_SETTER(SetFillColor, KESU_P(COLORREF color), m_Style.fillColor = color)
KESU_SKETCH_SETTER(SetFill, KESU_P(COLORREF color, int kind), (m_Style.fillColor = color, m_Style.fillKind = kind))
KESU_SKETCH_SETTER(SetFillKind, KESU_P(int kind), m_Style.fillKind = kind)
KESU_SKETCH_SETTER(SetFontName, KESU_P(const char* name), m_Style.fontName = name)
KESU_SKETCH_SETTER(SetFont, KESU_P(const char* name, float height), (m_Style.fontName = name, m_Style.textHeight = height))
KESU_SKETCH_SETTER(SetTextHeight, KESU_P(float height, short size), (m_Style.textHeight = height, m_Style.fontSize = size))
KESU_SKETCH_SETTER(SetLineAndFill, KESU_P(COLORREF line, int lineKind, COLORREF fill, int fillKind),
                   (m_Style.lineColor = line, m_Style.lineKind = lineKind, m_Style.fillColor = fill,
                    m_Style.fillKind = fillKind))
KESU_SKETCH_SETTER(SetColor, KESU_P(COLORREF color, BOOL alsoFill),
                   (m_Style.lineColor = color, alsoFill ? (void)(m_Style.fillColor = color) : (void)0))
KESU_SKETCH_SETTER(SetLine, KESU_P(COLORREF color, int kind), (m_Style.lineColor = color, m_Style.lineKind = kind))
KESU_SKETCH_SETTER(SetLineKind, KESU_P(int kind), m_Style.lineKind = kind)

#undef KESU_SKETCH_SETTER
#undef KESU_P

void CSketchTool::SetPenFlag2D(CVistrel2D* c, int flag) {
  m_Style.penFlag = flag;
  ApplyPen2D(c);
}

void CSketchTool::SetReflective3D(CVistrel3D* c, unsigned char flag) {
  m_Style.reflective = flag;
  ApplyStyle3D(c);
}

void CSketchTool::SetSolid3D(CVistrel3D* c, unsigned char flag) {
  m_Style.solid = flag;
  ApplyStyle3D(c);
}

// ---------------------------------------------------------------------------
// View and extents

void CSketchTool::Clear2D(CVistrel2D* c) {
  if (c) c->Clear();
}

void CSketchTool::ClearWithExtents2D(CVistrel2D* c, double x1, double y1, double x2, double y2, COLORREF color, int) {
  if (!c) return;
  c->Clear();
  m_Style.lineColor = color;
  m_Style.lineKind = 4;
  ApplyPen2D(c);
  if (color != kWhite) {
    m_Style.lineKind = 3;
    ApplyPen2D(c);
  }
  c->DrawLine(x1, y1, x2, y2);
  c->ZoomExtents();
}

double CSketchTool::SetupView2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double percent,
                                double* textHeight, BOOL store, BOOL clear) {
  if (!c) return 0;
  if (clear) c->Clear();
  m_Style.lineColor = kWhite;
  m_Style.lineKind = 4;
  ApplyPen2D(c);
  c->DrawLine(x1, y1, x2, y2);
  c->ZoomExtents();
  c->SetZoomWindow(0, 0, 0, 0);
  XY lo{}, hi{};
  GetVisibleExtents2D(c, &lo, &hi, TRUE);
  double height = std::fabs(hi.y - lo.y) * percent * 0.01;
  if (clear) c->Clear();
  if (store) {
    m_Style.fontSize = 16;
    m_Style.textHeight = static_cast<float>(height);
    ApplyPen2D(c);
  }
  if (textHeight) *textHeight = height;
  return height;
}

void CSketchTool::GetVisibleExtents2D(CVistrel2D* c, XY* lowerLeft, XY* upperRight, BOOL pin) {
  if (!c) return;
  c->ZoomExtents();
  CRect client;
  c->GetClientRect(&client);
  c->SetViewMode(FALSE);
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  c->GetExtents(&xmin, &ymin, &xmax, &ymax);
  // A hidden page (no height) or flat extents have no aspect to correct.
  double cw = client.Width(), ch = client.Height(), ew = xmax - xmin, eh = ymax - ymin;
  if (ch != 0 && eh != 0) {
    double a = cw / ch, w = ew / eh;
    if (a > w) {
      double d = eh * a - ew;
      xmin -= d / 2;
      xmax += d / 2;
    } else if (a != 0) {
      double d = ew / a - eh;
      ymin -= d / 2;
      ymax += d / 2;
    }
  }
  if (pin) {
    COLORREF color = m_Style.lineColor;
    int kind = m_Style.lineKind;
    m_Style.lineColor = kWhite;
    m_Style.lineKind = 4;
    ApplyPen2D(c);
    c->DrawCircle(xmin, ymin, 0.0001);
    c->DrawCircle(xmax, ymax, 0.0001);
    m_Style.lineColor = color;
    m_Style.lineKind = kind;
    ApplyPen2D(c);
  }
  if (lowerLeft) *lowerLeft = XY{xmin, ymin};
  if (upperRight) *upperRight = XY{xmax, ymax};
}

XY CSketchTool::GetVisibleMin2D(CVistrel2D* c) {
  XY lo{0, 0}, hi{0, 0};
  GetVisibleExtents2D(c, &lo, &hi, TRUE);
  return lo;
}

XY CSketchTool::GetVisibleMax2D(CVistrel2D* c) {
  XY lo{0, 0}, hi{0, 0};
  GetVisibleExtents2D(c, &lo, &hi, TRUE);
  return hi;
}

double CSketchTool::GetVisibleWidth2D(CVistrel2D* c) {
  XY lo{0, 0}, hi{0, 0};
  GetVisibleExtents2D(c, &lo, &hi, TRUE);
  return std::fabs(hi.x - lo.x);
}

double CSketchTool::GetVisibleHeight2D(CVistrel2D* c) {
  XY lo{0, 0}, hi{0, 0};
  GetVisibleExtents2D(c, &lo, &hi, TRUE);
  return std::fabs(hi.y - lo.y);
}

void CSketchTool::ZoomExtents2D(CVistrel2D* c) {
  if (c) c->ZoomExtents();
}

void CSketchTool::Finish2D(CVistrel2D* c) {
  if (!c) return;
  c->Refresh();
  c->SetZoomWindow(0, 0, 0, 0);
}

void CSketchTool::Finish3D(CVistrel3D* c) {
  if (c) c->Refresh();
}

void CSketchTool::SetDisplayFlags3D(CVistrel3D* c, BOOL a, BOOL b, BOOL d) {
  if (c) c->SetDisplayFlags(a, b, d);
}

void CSketchTool::SetBackgroundColor3D(CVistrel3D* c, COLORREF color) {
  if (!c) return;
  if (color == static_cast<COLORREF>(-1)) color = g_SketchColors[kSketchWhite];
  c->SetBackgroundColor(static_cast<long>(color));
}

void CSketchTool::SetItemId2D(CVistrel2D* c, int id) {
  if (!c) return;
  c->SetItemId(id, id ? 2 : 0);
  if (id) {
    c->SetPen(static_cast<long>(kItemColor), 0, 3, 1);
  } else {
    ApplyPen2D(c);
  }
}

double CSketchTool::GetTextWidth2D(CVistrel2D* c, const char* text, float height) {
  if (!c) return 0;
  return c->GetTextWidth(height == -1 ? m_Style.textHeight : height, text ? text : "");
}

int CSketchTool::RegisterContour3D(CVistrel3D* c, const XYVector& outline) {
  CArray<float, float> pairs;
  XYVectorToFloatArray(outline, &pairs);
  if (outline.empty()) AfxThrowInvalidArgException();
  if (!c) return 0;
  int id = static_cast<int>(c->AddContour(static_cast<long>(outline.size()), pairs.GetData()));
  m_Contours.push_back(SketchContour{id, outline});
  return id;
}

// ---------------------------------------------------------------------------
// Basic figures

void CSketchTool::DrawLine2D(CVistrel2D* c, double x1, double y1, double x2, double y2) {
  if (c) c->DrawLine(x1, y1, x2, y2);
}

void CSketchTool::DrawPolygon2D(CVistrel2D* c, XYVector points) {
  if (!c) return;
  // Any number of points: the buffers grow with the list.
  std::vector<double> xs, ys;
  xs.reserve(points.size());
  ys.reserve(points.size());
  for (const XY& p : points) xs.push_back(p.x), ys.push_back(p.y);
  const long n = static_cast<long>(points.size());
  const BOOL flag = m_Style.penFlag ? 1 : 0;
  if (m_Style.fillKind != 3) {
    c->SetPen(static_cast<long>(m_Style.fillColor), m_Style.lineKind, m_Style.fillKind, flag);
    c->DrawPolygon(n, xs.data(), ys.data());
  }
  c->SetPen(static_cast<long>(m_Style.lineColor), m_Style.lineKind, 3, flag);
  c->DrawPolygon(n, xs.data(), ys.data());
}

void CSketchTool::DrawRectangle2D(CVistrel2D* c, double x1, double y1, double x2, double y2) {
  if (!c) return;
  if (m_Style.fillKind != 3) {
    c->SetPen(static_cast<long>(m_Style.fillColor), m_Style.lineKind, m_Style.fillKind, m_Style.penFlag);
    c->DrawRectangle(x1, y1, x2, y2);
  }
  c->SetPen(static_cast<long>(m_Style.lineColor), m_Style.lineKind, 3, m_Style.penFlag);
  c->DrawRectangle(x1, y1, x2, y2);
  ApplyPen2D(c);
}

void CSketchTool::DrawCircle2D(CVistrel2D* c, double cx, double cy, double diameter) {
  if (!c) return;
  SaveDefaultStyle();
  const COLORREF line = m_Style.lineColor;
  m_Style.lineColor = m_Style.fillColor;
  c->SetPen(static_cast<long>(m_Style.fillColor), m_Style.lineKind, m_Style.fillKind, m_Style.penFlag);
  c->DrawArc(cx, cy, cx + diameter / 2, cy, cx + diameter / 2, cy);
  m_Style.lineColor = line;
  m_Style.fillKind = 3;
  c->SetPen(static_cast<long>(m_Style.lineColor), m_Style.lineKind, 3, m_Style.penFlag);
  c->DrawArc(cx, cy, cx + diameter / 2, cy, cx + diameter / 2, cy);
  RestoreDefaultStyle2D(c);
}

void CSketchTool::DrawParabola2D(CVistrel2D* c, XY p1, XY p2, XY p3, int count) {
  if (!c) return;
  XYVector points;
  AddParabolaPoints(p1, p2.x, p2.y, p3.x, p3.y, count, &points);
  for (size_t i = 1; i < points.size(); ++i) c->DrawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void CSketchTool::DrawText2D(CVistrel2D* c, XY at, CString text, long itemId) {
  DrawRotatedText2D(c, 0, at, text, itemId);
}

void CSketchTool::DrawRotatedText2D(CVistrel2D* c, double angle, XY at, CString text, long itemId) {
  if (!c) return;
  const int flag = m_Style.penFlag;
  COLORREF color = m_Style.lineColor;
  if (itemId != 0) {
    m_Style.penFlag = 1;
    c->SetItemId(itemId, 2);
    color = m_Style.annotationColor;
  } else {
    c->SetItemId(0, 0);
  }
  c->SetPen(static_cast<long>(color), m_Style.lineKind, m_Style.fillKind, m_Style.penFlag);
  c->DrawText(at.x, at.y, angle, m_Style.textHeight, text.GetString());
  c->SetItemId(0, 0);
  m_Style.penFlag = flag ? 1 : 0;
}

void CSketchTool::DrawAlignedText2D(CVistrel2D* c, XY at, int flags, CString text, long itemId) {
  const double w = GetTextWidth2D(c, text.GetString(), -1);
  if (flags & 2) at.x -= w;
  if (flags & 0x20) at.x -= w / 2;
  DrawText2D(c, at, text, itemId);
}

void CSketchTool::DrawTitle2D(CVistrel2D* c, CString text, int flags, bool refresh, int fontSize) {
  if (!c) return;
  if (fontSize == -1) fontSize = m_Style.fontSize;
  c->SetPen(static_cast<long>(kWhite), 4, 3, 0);
  c->DrawRectangle(0, 0, 1, 0);
  c->SetTitle(text.GetString(), static_cast<short>(flags), static_cast<short>(fontSize));
  if (refresh) c->Refresh();
}

void CSketchTool::DrawLine3D(CVistrel3D* c, XYZ p1, XYZ p2) {
  if (!c) return;
  float v[6] = {static_cast<float>(p1.x), static_cast<float>(p1.y), static_cast<float>(p1.z),
                static_cast<float>(p2.x), static_cast<float>(p2.y), static_cast<float>(p2.z)};
  c->DrawPolyline(2, v);
}

void CSketchTool::DrawText3D(CVistrel3D* c, XYZ at, CString text) {
  if (!c) return;
  float v[3] = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)};
  c->DrawText(v, text.GetString());
}

// ---------------------------------------------------------------------------
// Free operations

XY GetExtentsMin2D(CVistrel2D* c) {
  if (!c) return XY{0, 0};
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  c->GetExtents(&x1, &y1, &x2, &y2);
  return XY{x1, y1};
}

XY GetExtentsMax2D(CVistrel2D* c) {
  if (!c) return XY{0, 0};
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  c->GetExtents(&x1, &y1, &x2, &y2);
  return XY{x2, y2};
}

void DrawTitlePage2D(CVistrel2D* c, const char* title) {
  if (!c) return;
  c->Clear();
  c->SetPen(static_cast<long>(kWhite), 3, 3, 1);
  c->DrawLine(0, 0, 1, 1);
  c->ZoomExtents();
  c->SetPen(static_cast<long>(kWhite), 4, 3, 0);
  c->DrawRectangle(0, 0, 1, 0);
  c->SetTitle(title ? title : "", 4, 16);
  c->Refresh();
  c->SetZoomWindow(0, 0, 0, 0);
}

std::vector<XYPair> MakeBrickPattern(double x1, double y1, double x2, double y2, double height, double length,
                                     double joint) {
  std::vector<XYPair> bricks;
  if (length == 0 || height == 0) return bricks;
  const double L = length > 0 ? length : 2 * height;
  // Rows and bricks only end for a positive size and a joint that does not
  // go backwards.
  if (!(height > 0) || !(L > 0) || !(joint >= 0) || !std::isfinite(x1 + y1 + x2 + y2 + L + joint)) return bricks;
  const double xmin = std::min(x1, x2), xmax = std::max(x1, x2), ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  const double width = xmax - xmin;
  double s0 = xmin + (width - std::trunc(width / L) * L) / 2;
  double s1 = s0 + L / 2;
  if (L > width) s0 = s1 = xmax;
  // A bound on the count keeps a tiny brick in a huge area from filling
  // the memory.
  constexpr size_t kMaxBricks = 1000000;
  bool first = true, useS0 = true;
  for (double b = ymin; ymax > b && bricks.size() < kMaxBricks;) {
    double t = std::min(ymax, b + height);
    double end = first ? xmin + L : (useS0 ? s0 : s1);
    if (!first) useS0 = !useS0;
    double start = xmin;
    while (bricks.size() < kMaxBricks) {
      bricks.push_back(XYPair{XY{start, b}, XY{std::min(xmax, end), t}});
      start = end + joint;
      end = start + L;
      if (!(xmax > start)) break;
    }
    first = false;
    double next = t + joint;
    if (next <= b) break;  // no progress (a height lost to rounding)
    b = next;
  }
  return bricks;
}
