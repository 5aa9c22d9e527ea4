/*
 * Draws figures, texts, dimensions, arrows, axes and loads on 2D and 3D Vistrel controls. The
 * current pen, fill and font live in m_Style: the setters store a value there and issue the style
 * to the control, and the drawing methods build their pens from it. Methods that need other pens
 * for a while call SaveDefaultStyle first and RestoreDefaultStyle2D last; there is one saved
 * style, not a stack, so these pairs must not be nested. SetupView2D comes before the drawing when
 * the text height is to follow the visible area. Without a control nothing is drawn.
 */
#include "SketchTool.h"

#include <algorithm>
#include <cmath>

#include "SketchPalette.h"
#include "mathtools.h"
#include "pointgeometry.h"
#include "texttools.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;  // the sketch white
constexpr COLORREF kItemColor = 0xC04040;

// An empty text counts as not given and is replaced by the number; a text of blanks is not empty
// and is kept.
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
  // Kind 3 means no fill to DrawPolygon2D and DrawRectangle2D, which then skip their fill pass and
  // draw the outline alone.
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

// The values are stored times factor, while minimum, maximum and extent are taken from the raw
// numbers and stay in their unit. Without numbers all three stay 0.
SketchSeries::SketchSeries(int key, const CString& name, const std::vector<double>& raw, double factor)
    : key(key), name(name), minimum(0), maximum(0), extent(0), factor(factor) {
  for (double v : raw) values.push_back(v * factor);
  if (!raw.empty()) {
    minimum = *std::min_element(raw.begin(), raw.end());
    maximum = *std::max_element(raw.begin(), raw.end());
  }
  // The extent is measured from zero unless there are negative numbers: 2 and 5 give 5, while -3
  // and 5 give 8.
  extent = minimum >= 0 ? maximum : maximum - minimum;
}

// ---------------------------------------------------------------------------
// Styles

void CSketchTool::ResetStyles() {
  // Both copies are set, so a restore that comes before any save gives the defaults too.
  m_Style.SetDefaults();
  m_SavedStyle.SetDefaults();
}

void CSketchTool::ApplyPen2D(CVistrel2D* c) {
  // The fill colour is not part of this call. Methods that fill issue a pen of their own with
  // fillColor in the place of the line colour.
  if (c) c->SetPen(static_cast<long>(m_Style.lineColor), m_Style.lineKind, m_Style.fillKind, m_Style.penFlag);
}

void CSketchTool::ApplyStyle3D(CVistrel3D* c) {
  if (c) {
    c->SetStyle(static_cast<long>(m_Style.lineColor), m_Style.reflective, m_Style.fontName, m_Style.fontSize,
                m_Style.textHeight);
  }
}

void CSketchTool::RestoreDefaultStyle2D(CVistrel2D* c) {
  // Replaces the whole style, so whatever the setters stored since the save is lost as well.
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
// The leading comma joins the parameters to the control parameter in front of them, and the
// variadic form lets a list with commas travel as one macro argument.
#define KESU_P(...) , __VA_ARGS__

// Each use defines a 2D and a 3D method, here SetFillColor2D and SetFillColor3D. A store step with
// several assignments needs its outer parentheses, or the preprocessor would split it at the
// commas. With a null control the value is still stored and just the issuing is skipped.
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

// Leaves the control zoomed to the diagonal between the two points, so what follows is drawn at
// that scale. The line colour and kind set here stay in m_Style on return; a caller that wants
// another pen has to set it again.
void CSketchTool::ClearWithExtents2D(CVistrel2D* c, double x1, double y1, double x2, double y2, COLORREF color, int) {
  if (!c) return;
  c->Clear();
  m_Style.lineColor = color;
  m_Style.lineKind = 4;
  ApplyPen2D(c);
  // White keeps line kind 4; another colour draws the diagonal with kind 3.
  if (color != kWhite) {
    m_Style.lineKind = 3;
    ApplyPen2D(c);
  }
  c->DrawLine(x1, y1, x2, y2);
  c->ZoomExtents();
}

// Returns percent of the visible height, which serves as a text height: a visible height of 4 and
// 5 percent give 0.2. With store the result also becomes the current text height, at font size 16.
// The white line colour and line kind 4 stay in m_Style afterwards, so the caller sets its own
// line before drawing.
double CSketchTool::SetupView2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double percent,
                                double* textHeight, BOOL store, BOOL clear) {
  if (!c) return 0;
  // Figures left from before would count towards the extents measured below.
  if (clear) c->Clear();
  m_Style.lineColor = kWhite;
  m_Style.lineKind = 4;
  ApplyPen2D(c);
  // The diagonal gives the zoom something to measure; after a clear the drawing would otherwise
  // have no size.
  c->DrawLine(x1, y1, x2, y2);
  c->ZoomExtents();
  c->SetZoomWindow(0, 0, 0, 0);
  XY lo{}, hi{};
  GetVisibleExtents2D(c, &lo, &hi, TRUE);
  double height = std::fabs(hi.y - lo.y) * percent * 0.01;
  // Removes the diagonal and the circles that GetVisibleExtents2D has pinned. Without clear they
  // stay in the drawing.
  if (clear) c->Clear();
  if (store) {
    m_Style.fontSize = 16;
    m_Style.textHeight = static_cast<float>(height);
    ApplyPen2D(c);
  }
  if (textHeight) *textHeight = height;
  return height;
}

// Finds the area the window shows, which is the drawing's extents widened or heightened to the
// window's aspect. It zooms the control on the way, so it is more than a read. Either result
// pointer may be null.
void CSketchTool::GetVisibleExtents2D(CVistrel2D* c, XY* lowerLeft, XY* upperRight, BOOL pin) {
  if (!c) return;
  c->ZoomExtents();
  CRect client;
  c->GetClientRect(&client);
  c->SetViewMode(FALSE);
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  c->GetExtents(&xmin, &ymin, &xmax, &ymax);
  // A hidden page (no client height or width) has no aspect to correct.
  // Flat extents count as infinitely wide, so they are heightened to the
  // window's aspect: text heights taken as a share of the visible height
  // stay readable.
  double cw = client.Width(), ch = client.Height(), ew = xmax - xmin, eh = ymax - ymin;
  if (ch != 0) {
    // The missing part is split evenly, so the drawing stays centred. A 400 by 200 window has a =
    // 2; extents of 2 by 2 give d = 2 and grow to 4 by 2. A square window has a = 1; extents of 4
    // by 2 give d = 2 and grow to 4 by 4.
    double a = cw / ch;
    if (eh != 0 && a > ew / eh) {
      double d = eh * a - ew;
      xmin -= d / 2;
      xmax += d / 2;
    } else if (a != 0) {
      double d = ew / a - eh;
      ymin -= d / 2;
      ymax += d / 2;
    }
  }
  // Tiny circles at both corners make the corrected area part of the drawing, so that a later zoom
  // to the extents takes it in.
  if (pin) {
    // Colour and kind are kept in locals, not through SaveDefaultStyle, so a style that the caller
    // has saved survives this call.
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
  // Like the three getters after it, this zooms the control and adds the pin circles, so a call in
  // the middle of a drawing changes what the control holds.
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
  // The value -1 is no RGB colour and asks for the palette's white.
  if (color == static_cast<COLORREF>(-1)) color = g_SketchColors[kSketchWhite];
  c->SetBackgroundColor(static_cast<long>(color));
}

void CSketchTool::SetItemId2D(CVistrel2D* c, int id) {
  if (!c) return;
  c->SetItemId(id, id ? 2 : 0);
  // A nonzero id switches the control to the item pen without touching m_Style. The closing call
  // with id 0 can therefore bring the style's own pen back.
  if (id) {
    c->SetPen(static_cast<long>(kItemColor), 0, 3, 1);
  } else {
    ApplyPen2D(c);
  }
}

double CSketchTool::GetTextWidth2D(CVistrel2D* c, const char* text, float height) {
  if (!c) return 0;
  // A height of -1 asks for the current text height.
  return c->GetTextWidth(height == -1 ? m_Style.textHeight : height, text ? text : "");
}

int CSketchTool::RegisterContour3D(CVistrel3D* c, const XYVector& outline) {
  CArray<float, float> pairs;
  XYVectorToFloatArray(outline, &pairs);
  // An empty outline is an error even without a control, so this test comes before the null check.
  if (outline.empty()) AfxThrowInvalidArgException();
  if (!c) return 0;
  // The first argument counts points, not floats. The id the control returns is recorded with the
  // outline; without a control nothing is recorded and the id is 0.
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
  // Filling and outlining are two passes with two pens, as a pen carries one colour. The outline
  // comes second so that the fill does not cover it.
  if (m_Style.fillKind != 3) {
    c->SetPen(static_cast<long>(m_Style.fillColor), m_Style.lineKind, m_Style.fillKind, flag);
    c->DrawPolygon(n, xs.data(), ys.data());
  }
  // The control is left with this outline pen; unlike DrawRectangle2D, this method does not issue
  // the style again, so callers that go on drawing set their pen themselves.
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
  // The outline pass has left fill kind 3 on the control, so the style's own pen is issued again.
  ApplyPen2D(c);
}

void CSketchTool::DrawCircle2D(CVistrel2D* c, double cx, double cy, double diameter) {
  if (!c) return;
  SaveDefaultStyle();
  const COLORREF line = m_Style.lineColor;
  m_Style.lineColor = m_Style.fillColor;
  c->SetPen(static_cast<long>(m_Style.fillColor), m_Style.lineKind, m_Style.fillKind, m_Style.penFlag);
  // Start and end are the same point to the right of the centre, which makes the arc a full
  // circle. A diameter of 2 around (0, 0) starts and ends at (1, 0).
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
  // Joins neighbouring points with straight lines in the pen the control has at the moment. Fewer
  // than two points draw nothing.
  for (size_t i = 1; i < points.size(); ++i) c->DrawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void CSketchTool::DrawText2D(CVistrel2D* c, XY at, CString text, long itemId) {
  DrawRotatedText2D(c, 0, at, text, itemId);
}

void CSketchTool::DrawRotatedText2D(CVistrel2D* c, double angle, XY at, CString text, long itemId) {
  if (!c) return;
  const int flag = m_Style.penFlag;
  COLORREF color = m_Style.lineColor;
  // Text of an item takes the annotation colour and pen flag 1, whatever the style says; other
  // text takes the line colour.
  if (itemId != 0) {
    m_Style.penFlag = 1;
    c->SetItemId(itemId, 2);
    color = m_Style.annotationColor;
  } else {
    c->SetItemId(0, 0);
  }
  // The colour goes to the control alone and m_Style keeps its line colour. The control stays on
  // the text's pen until the next one is issued.
  c->SetPen(static_cast<long>(color), m_Style.lineKind, m_Style.fillKind, m_Style.penFlag);
  c->DrawText(at.x, at.y, angle, m_Style.textHeight, text.GetString());
  // Ends the item, including one that the caller had opened, so text should come last within an
  // item.
  c->SetItemId(0, 0);
  // The flag comes back as 0 or 1; another nonzero value is not kept.
  m_Style.penFlag = flag ? 1 : 0;
}

void CSketchTool::DrawAlignedText2D(CVistrel2D* c, XY at, int flags, CString text, long itemId) {
  // The width is measured at the current text height, the same one the text is drawn with, so the
  // shift fits. With a width of 3 at x = 10, flag 2 ends the text at 10 by starting at 7, and flag
  // 0x20 centres it by starting at 8.5. Other flags have no effect here.
  const double w = GetTextWidth2D(c, text.GetString(), -1);
  if (flags & 2) at.x -= w;
  if (flags & 0x20) at.x -= w / 2;
  DrawText2D(c, at, text, itemId);
}

void CSketchTool::DrawTitle2D(CVistrel2D* c, CString text, int flags, bool refresh, int fontSize) {
  if (!c) return;
  if (fontSize == -1) fontSize = m_Style.fontSize;
  // This pen goes to the control alone; m_Style keeps the current line for the next ApplyPen2D.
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
// Dimensions

void CSketchTool::DrawDimension2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double e, double f,
                                  CString text, long itemId, double arrowSize, short flag) {
  if (!c) return;
  if (x1 == x2 && y1 == y2) return;
  // Zero or a negative size asks for arrows of half the text height.
  if (arrowSize <= 0) arrowSize = 0.5 * m_Style.textHeight;
  // The wall sketches rely on this: a negative e moves both points left.
  if (e < 0) {
    x1 -= std::fabs(e) + 1;
    x2 -= std::fabs(e) + 1;
    e = 1;
  }
  // Saved after the early returns, so that a save is always matched by the restore at the end.
  SaveDefaultStyle();
  c->SetItemId(itemId, itemId ? 2 : 0);
  m_Style.lineColor = m_Style.annotationColor;
  m_Style.lineKind = 0;
  c->SetPen(static_cast<long>(m_Style.annotationColor), 0, m_Style.fillKind, m_Style.penFlag);
  c->DrawDimension(x1, y1, x2, y2, e, f, m_Style.textHeight, arrowSize, text.GetString(), 2, FALSE, flag);
  c->SetItemId(0, 0);
  RestoreDefaultStyle2D(c);
}

void CSketchTool::DrawDimensionAuto2D(CVistrel2D* c, double x1, double y1, double x2, double y2, CString text,
                                      long itemId, double arrowSize, short flag) {
  // A level line gets e = 0 and an upright one f = 0; a slanted line gets the small negative value
  // for both. In DrawDimension2D the negative e then moves the points left by 1.0001 and turns
  // into 1.
  double e = IsEqualRounded(y1, y2, 4) ? 0 : -0.0001;
  double f = IsEqualRounded(x1, x2, 4) ? 0 : -0.0001;
  DrawDimension2D(c, x1, y1, x2, y2, e, f, text, itemId, arrowSize, flag);
}

// Draws the angle alpha, in radians, at m, with p as the end of the first leg and q as that of the
// second. A null text shows the angle in degrees without its sign; an empty text is used as it is.
void CSketchTool::DrawAngleDimension2D(CVistrel2D* c, XY m, XY p, double alpha, const CString* text, long itemId) {
  if (!c) return;
  const double degrees = alpha * 57.29577951308232;
  // Below half a degree either way there is nothing readable to draw.
  if (degrees > -0.5 && degrees < 0.5) return;
  CString shown = text ? *text : DoubleToString(std::fabs(degrees), 2);
  const double dx = p.x - m.x, dyn = m.y - p.y;
  const double r = std::sqrt(dyn * dyn + dx * dx);
  // phi is measured from the vertical. A level leg would divide by zero, so it takes a constant
  // just under a quarter turn.
  const double phi = std::round(dyn * 1e10) == 0 ? 1.5707963093416042 : std::atan(dx / dyn);
  // With m at (0, 0), p at (1, 0) and alpha a quarter turn, r is 1 and theta about 0. That gives u
  // = 1 and v about 0, so q is at (0, 1).
  const double theta = 3.14159265358979323846 - (phi + std::fabs(alpha));
  double u = r * std::cos(theta), v = r * std::sin(theta);
  if (dyn < 0) u = -u, v = -v;
  if (alpha < 0) u = -u;
  if (dx < 0) u = -u, v = -v;
  const XY q{m.x + v, m.y + u};
  double x;
  const double y = (q.y + p.y) / 2;
  // The text stands right of the rightmost point or, on the other side, left of the leftmost one.
  // There its own width has to be taken off too, because text is drawn from its left end.
  if (v >= 0) {
    x = std::max({m.x + r, p.x, q.x});
  } else {
    x = std::min({m.x - r, p.x, q.x}) - GetTextWidth2D(c, shown.GetString(), m_Style.textHeight);
  }
  // An upright first leg overrides both cases and puts the text at the leg itself.
  if (p.x == m.x) x = p.x;
  SaveDefaultStyle();
  c->SetItemId(itemId, itemId ? 2 : 0);
  m_Style.lineColor = m_Style.annotationColor;
  m_Style.lineKind = 0;
  c->SetPen(static_cast<long>(m_Style.annotationColor), 0, m_Style.fillKind, m_Style.penFlag);
  m_Style.fillColor = m_Style.annotationColor;
  m_Style.fillKind = 3;
  c->SetPen(static_cast<long>(m_Style.annotationColor), 0, 3, m_Style.penFlag);
  if (itemId == 0) m_Style.penFlag = 0;
  c->SetPen(static_cast<long>(m_Style.annotationColor), 0, 3, m_Style.penFlag);
  c->DrawLine(m.x, m.y, p.x, p.y);
  c->DrawLine(m.x, m.y, q.x, q.y);
  // The arc runs from its first point to its second, so the ends are swapped when alpha is
  // negative.
  if (alpha >= 0) {
    c->DrawArc(m.x, m.y, p.x, p.y, q.x, q.y);
  } else {
    c->DrawArc(m.x, m.y, q.x, q.y, p.x, p.y);
  }
  c->DrawText(x, y, 0, m_Style.textHeight, shown.GetString());
  c->SetItemId(0, 0);
  RestoreDefaultStyle2D(c);
}

void CSketchTool::DrawDimension3D(CVistrel3D* c, XYZ p1, XYZ p2, CString text) {
  if (!c) return;
  // The annotation colour and line kind 0 stay in m_Style on return; there is no save and restore
  // here.
  m_Style.lineColor = m_Style.annotationColor;
  m_Style.lineKind = 0;
  ApplyStyle3D(c);
  XYZ p3 = p1;
  // p3 must lie off the line through p1 and p2 to give the dimension a plane. A step in x does
  // this when y or z differs. A line from (0, 0, 0) to (2, 0, 0) runs along x, so p3 steps in y to
  // (0, 0.001, 0).
  if (p1.y != p2.y || p1.z != p2.z) {
    p3.x += 0.001;
  } else if (p1.x != p2.x || p1.z != p2.z) {
    p3.y += 0.001;
  } else {
    p3.x += 0.001;
  }
  float a[3] = {static_cast<float>(p1.x), static_cast<float>(p1.y), static_cast<float>(p1.z)};
  float b[3] = {static_cast<float>(p2.x), static_cast<float>(p2.y), static_cast<float>(p2.z)};
  float d[3] = {static_cast<float>(p3.x), static_cast<float>(p3.y), static_cast<float>(p3.z)};
  // The sign tells the direction: minus when the coordinate falls from the first point to the
  // second.
  auto signedDistance = [](double from, double to) {
    return static_cast<float>((from <= to ? 1 : -1) * Distance1D(from, to));
  };
  float ext[3] = {signedDistance(p1.x, p2.x), signedDistance(p1.y, p2.y), signedDistance(p1.z, p2.z)};
  c->DrawDimension(a, b, d, ext, text.GetString());
}

// ---------------------------------------------------------------------------
// Arrows and axes

void CSketchTool::DrawArrow2D(CVistrel2D* c, XY from, XY tip, double h, long itemId) {
  if (!c) return;
  const double rawDx = tip.x - from.x;
  double dy = tip.y - from.y, dx = rawDx;
  // A level or upright arrow gets a tiny difference for the angle alone; the shaft is drawn
  // between the points as given.
  if (IsEqualRounded(dy, 0, 4)) dy = 0.0001;
  if (IsEqualRounded(dx, 0, 4)) dx = 0.0001;
  double phi = AtanSafe(dx, dy);
  // The arctangent covers the right half of the circle, so an arrow that points left needs half a
  // turn more.
  if (rawDx < 0) phi += 3.14159265358979323846;
  // The head is h long and two thirds of h wide. From (0, 0) to (3, 0) with h = 0.3 its corners
  // are about (3, 0), (2.7, -0.1) and (2.7, 0.1).
  const XY base{tip.x - h * std::cos(phi), tip.y - h * std::sin(phi)};
  const XY side{h / 3 * std::sin(phi), -h / 3 * std::cos(phi)};
  // With id 0 the item state is left alone, so a caller can draw the arrow as part of an item it
  // has opened. The item pen set here serves the shaft; DrawPolygon2D issues its own pens for the
  // head.
  if (itemId != 0) {
    c->SetItemId(itemId, 2);
    c->SetPen(static_cast<long>(kItemColor), 0, 3, 1);
  }
  c->DrawLine(from.x, from.y, tip.x, tip.y);
  DrawPolygon2D(c, XYVector{tip, XY{base.x + side.x, base.y + side.y}, XY{base.x - side.x, base.y - side.y}});
  if (itemId != 0) {
    c->SetItemId(0, 0);
    ApplyPen2D(c);
  }
}

void CSketchTool::DrawCurvedArrow2D(CVistrel2D* c, XY m, XY s, double sweep, double percent, long itemId) {
  if (!c) return;
  const double r = std::hypot(s.x - m.x, s.y - m.y);
  const double phi0 = GetDirectionAngle(m.x, m.y, s.x, s.y);
  // The sweep is given in degrees and turned into radians here.
  const double phi1 = phi0 + sweep * 0.017453292519943295;
  const XY end{m.x + r * std::cos(phi1), m.y + r * std::sin(phi1)};
  // A negative percent asks for a head of 60 percent of the radius.
  const double head = r * (percent < 0 ? 60 : percent) / 100;
  // The arc stops short to leave room for the head. At 60 percent this takes off atan(0.6), about
  // 31 degrees, so a sweep of 90 ends the arc near 59. A radius of 0 would divide by zero.
  const double phi2 = r > 0 ? phi1 - std::atan(head / r) : phi1;
  const XY t{m.x + r * std::cos(phi2), m.y + r * std::sin(phi2)};
  SaveDefaultStyle();
  m_Style.fillKind = 3;
  c->SetPen(static_cast<long>(m_Style.lineColor), m_Style.lineKind, 3, m_Style.penFlag);
  c->DrawArc(m.x, m.y, s.x, s.y, t.x, t.y);
  // An id of -1 leaves the control's item state as it is. The arc is already drawn, so an item
  // opened here holds the arrow alone.
  if (itemId != -1) {
    c->SetItemId(itemId, itemId ? 2 : 0);
    if (itemId) {
      c->SetPen(static_cast<long>(kItemColor), 0, 3, 1);
    } else {
      ApplyPen2D(c);
    }
  }
  // Any kind but 3 makes DrawPolygon2D fill the head.
  m_Style.fillKind = 0;
  c->SetPen(static_cast<long>(m_Style.lineColor), m_Style.lineKind, 0, m_Style.penFlag);
  // Id 0 keeps DrawArrow2D from ending the item opened above.
  DrawArrow2D(c, t, end, head, 0);
  if (itemId != -1) {
    c->SetItemId(0, 0);
    ApplyPen2D(c);
  }
  RestoreDefaultStyle2D(c);
}

void CSketchTool::DrawAxisCross2D(CVistrel2D* c, unsigned flags, bool flipX, CString xText, bool flipY, CString yText,
                                  int percent) {
  if (!c) return;
  c->ZoomExtents();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  c->GetExtents(&x1, &y1, &x2, &y2);
  // The cross is sized by the shorter side: extents of 10 by 4 and 20 percent give s = 0.8, with
  // heads of 0.2 and text of 0.28.
  const double s = percent * std::min(std::fabs(y2 - y1), std::fabs(x2 - x1)) / 100;
  const double h = 0.25 * s, t = 0.35 * s;
  XY o{0, 0};
  // The flags choose the anchor: left, right or middle for x, and bottom, top or middle for y. A
  // direction without a flag stays at 0.
  if (flags & 0x01) o.x = x1;
  if (flags & 0x02) o.x = x2;
  if (flags & 0x20) o.x = (x1 + x2) / 2;
  if (flags & 0x08) o.y = y1;
  if (flags & 0x04) o.y = y2;
  if (flags & 0x10) o.y = (y1 + y2) / 2;
  // Moves the origin so that the arrows end inside the extents. Anchored right at x = 10 with s =
  // 0.8, an arrow to the right starts at 9.2 and ends at 10. In the middle the shift is half of s,
  // which centres the arrow.
  if ((flags & 0x01) && flipX) o.x += s;
  if ((flags & 0x02) && !flipX) o.x -= s;
  if ((flags & 0x04) && flipY) o.y -= s;
  if ((flags & 0x08) && !flipY) o.y += s;
  if (flags & 0x20) o.x += flipX ? s / 2 : -s / 2;
  if (flags & 0x10) o.y += flipY ? -s / 2 : s / 2;
  const XY xEnd{flipX ? o.x - s : o.x + s, o.y};
  // Unless flipped, the y arrow points down.
  const XY yEnd{o.x, flipY ? o.y + s : o.y - s};
  // The x label goes on the side the y arrow points to: below the x arrow by default, above it
  // when y is flipped.
  const double q = flipY ? -0.4 * h : 0.4 * h + t;
  // The height is passed along because the style takes over t further down.
  const double w = flipX ? 0 : GetTextWidth2D(c, xText.GetString(), static_cast<float>(t));
  const XY xAt{xEnd.x - w, xEnd.y - q};
  const XY yAt{yEnd.x + h / 2, flipY ? yEnd.y - t : yEnd.y};
  SaveDefaultStyle();
  m_Style.lineColor = m_Style.fillColor = 0x808080;
  m_Style.lineKind = 0;
  m_Style.fillKind = 0;
  c->SetPen(0x808080, 0, 0, m_Style.penFlag);
  m_Style.fontSize = 16;
  m_Style.textHeight = static_cast<float>(t);
  ApplyPen2D(c);
  DrawArrow2D(c, o, xEnd, h, 0);
  DrawArrow2D(c, o, yEnd, h, 0);
  DrawText2D(c, xAt, xText, 0);
  DrawText2D(c, yAt, yText, 0);
  RestoreDefaultStyle2D(c);
}

void CSketchTool::SetAxisLabels3D(CVistrel3D* c, BOOL show, const char* x, const char* y, const char* z) {
  if (c) c->SetAxisLabels(show, x ? x : "", y ? y : "", z ? z : "");
}

void CSketchTool::DrawAxes3D(CVistrel3D* c, XYZ origin, XYZ lengths, bool labels) {
  if (!c) return;
  // The ends take over the origin's tolerance, which is the first member of XYZ.
  const XYZ ends[3] = {XYZ{origin.tolerance, origin.x + lengths.x, origin.y, origin.z},
                       XYZ{origin.tolerance, origin.x, origin.y + lengths.y, origin.z},
                       XYZ{origin.tolerance, origin.x, origin.y, origin.z + lengths.z}};
  for (const XYZ& e : ends) DrawLine3D(c, origin, e);
  if (!labels) return;
  const char* names[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) DrawText3D(c, ends[i], names[i]);
}

// ---------------------------------------------------------------------------
// Loads

namespace {

double LoadLength(double value, double refValue, double refLength, double size) {
  // A value of 5 against a reference of 10 at length 2 gives 1. Without a positive reference the
  // value itself is the length.
  double length = refValue > 0 ? value / refValue * refLength : value;
  // Keeps a small load longer than its arrowhead: with size 0.2 the length is at least 0.3, even
  // for value 0.
  return std::max(length, 1.5 * size);
}

}  // namespace

// The pens around a 2D load: the item and the load colour.
void CSketchTool::BeginLoad2D(CVistrel2D* c, long itemId) {
  // Has to be matched by EndLoad2D, which closes the item and brings the saved style back.
  SaveDefaultStyle();
  c->SetItemId(itemId, itemId ? 2 : 0);
  if (itemId) {
    c->SetPen(static_cast<long>(kItemColor), 0, 3, 1);
  } else {
    ApplyPen2D(c);
  }
  m_Style.lineColor = m_Style.fillColor = m_Style.loadColor;
  m_Style.lineKind = m_Style.fillKind = 0;
  // This pen comes last, so the load itself is drawn in the load colour even within an item.
  c->SetPen(static_cast<long>(m_Style.loadColor), 0, 0, m_Style.penFlag);
}

void CSketchTool::EndLoad2D(CVistrel2D* c) {
  c->SetItemId(0, 0);
  ApplyPen2D(c);
  RestoreDefaultStyle2D(c);
}

void CSketchTool::DrawLineLoad2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double refValue,
                                 double refLength, double v1, double v2, double angle, long itemId, CString text1,
                                 CString text2, double percent) {
  if (!c) return;
  if (percent < 0) percent = 10;
  const double size = refLength * percent / 100;
  // Negative values count as 0. If one end is 0 and the other is not, the load is drawn and
  // LoadLength gives the zero end its minimum length.
  v1 = std::max(v1, 0.0);
  v2 = std::max(v2, 0.0);
  if (v1 == 0 && v2 == 0) return;
  if (IsEqualRounded(x1, x2, 4) && IsEqualRounded(y1, y2, 4)) return;
  const double l1 = LoadLength(v1, refValue, refLength, size), l2 = LoadLength(v2, refValue, refLength, size);
  // An angle of -1 means at right angles to the line: (0, 0) to (2, 2) gives 45. An upright line
  // has no slope and takes 90.
  if (angle == -1) angle = std::round((x2 - x1) * 1e10) == 0 ? 90 : RadToDeg(std::atan((y2 - y1) / (x2 - x1)));
  const double a = DegToRad(angle);
  // The arrow vector for angle 0 points straight down.
  double dx = std::sin(a) * size, dy = -std::cos(a) * size;
  const double h = m_Style.textHeight / 2.0;
  // Arrowheads are kept in proportion to the text. With size 0.1 and text height 0.4, angle 0
  // gives dy = -0.1, which becomes -0.2.
  if (dx != 0 && std::fabs(dx) < h) dx = h * std::sin(a);
  if (dy != 0 && std::fabs(dy) < h) dy = h * -std::cos(a);
  BeginLoad2D(c, itemId);
  c->DrawLineLoad(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                  static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(l1), static_cast<float>(l2),
                  text1.GetString(), text2.GetString());
  EndLoad2D(c);
}

void CSketchTool::DrawLineLoad3D(CVistrel3D* c, XYZ p1, XYZ p2, double refValue, double refLength, double v1,
                                 double v2, XYZ direction, CString text1, CString text2, double percent) {
  if (!c) return;
  // Unlike in the 2D version, negative values are not cut to 0; LoadLength raises them to the
  // minimum length.
  if (v1 == 0 && v2 == 0) return;
  // Only a line without length is skipped: a load along z, at one x and y,
  // has a length too (a line load running along a wall's length).
  if (IsEqualRounded(p1.x, p2.x, 4) && IsEqualRounded(p1.y, p2.y, 4) && IsEqualRounded(p1.z, p2.z, 4)) return;
  // The default head is 20 percent of the reference length here, against 10 in 2D.
  if (percent < 0) percent = 20;
  const double size = refLength * percent / 100;
  float a[3] = {static_cast<float>(p1.x), static_cast<float>(p1.y), static_cast<float>(p1.z)};
  float b[3] = {static_cast<float>(p2.x), static_cast<float>(p2.y), static_cast<float>(p2.z)};
  float d[3] = {static_cast<float>(direction.x), static_cast<float>(direction.y), static_cast<float>(direction.z)};
  c->DrawLineLoad(a, b, d, static_cast<float>(size), static_cast<float>(LoadLength(v1, refValue, refLength, size)),
                  static_cast<float>(LoadLength(v2, refValue, refLength, size)), 2, text1.GetString(),
                  text2.GetString());
}

void CSketchTool::DrawPointLoad2D(CVistrel2D* c, XY at, double refValue, double refLength, double value, double angle,
                                  long itemId, CString text, double percent, bool secondArrow, int alignment) {
  if (!c) return;
  if (percent < 0) percent = 10;
  const double size = refLength * percent / 100;
  if (value <= 0) return;
  const double length = LoadLength(value, refValue, refLength, size);
  // There is no line to take a direction from, so -1 stands for straight down.
  if (angle == -1) angle = 0;
  const double a = DegToRad(angle);
  const double dx = std::sin(a) * size, dy = -std::cos(a) * size;
  // The full length from the tip to the tail; a second head adds its own size.
  const double o = length + (secondArrow ? size : 0);
  const double h = m_Style.textHeight;
  XY textAt = at;
  // Puts the text at the arrow's tail for the four right angles, compared exactly. With angle 0,
  // at (0, 0) and o = 1, it stands at (0, 1). For another angle it stays at the tip.
  if (angle == 0) {
    textAt = XY{at.x, at.y + o};
  } else if (angle == 90) {
    textAt = XY{at.x - (GetTextWidth2D(c, text.GetString(), static_cast<float>(h)) + o), at.y - h / 2};
  } else if (angle == 180) {
    textAt = XY{at.x - GetTextWidth2D(c, text.GetString(), static_cast<float>(h)) / 2, at.y - (h + o)};
  } else if (angle == 270) {
    textAt = XY{at.x + o, at.y - h / 2};
  }
  BeginLoad2D(c, itemId);
  // The label is left empty because the text is drawn separately below, with its alignment.
  c->DrawPointLoad(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(dx), static_cast<float>(dy),
                   static_cast<float>(o), "");
  if (secondArrow) {
    // The second head lies one size behind the first, towards the tail. With length 1 and size 0.2
    // the first arrow is 1.2 long; the second starts 0.2 further back and is 1 long, so both tails
    // meet.
    const double b = DegToRad(angle + 90);
    c->DrawPointLoad(static_cast<float>(at.x + size * std::cos(b)), static_cast<float>(at.y + size * std::sin(b)),
                     static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(o - size), "");
  }
  // The text ends the item, so it comes after the arrows.
  if (!text.IsEmpty()) DrawAlignedText2D(c, textAt, alignment, text, itemId);
  EndLoad2D(c);
}

void CSketchTool::DrawPointLoad3D(CVistrel3D* c, XYZ at, double, double refLength, double value, XYZ direction,
                                  CString text, double percent) {
  // The value decides whether the load is drawn, not how long it is: the arrow gets the reference
  // length.
  if (!c || value == 0) return;
  if (percent < 0) percent = 20;
  const double size = refLength * percent / 100;
  float p[3] = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)};
  float d[3] = {static_cast<float>(direction.x), static_cast<float>(direction.y), static_cast<float>(direction.z)};
  c->DrawPointLoad(p, d, static_cast<float>(size), static_cast<float>(refLength), text.GetString());
}

// ---------------------------------------------------------------------------
// Free operations

XY GetExtentsMin2D(CVistrel2D* c) {
  if (!c) return XY{0, 0};
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Reads the extents as they stand, without the zoom, aspect correction and pin circles of
  // GetVisibleMin2D.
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
  // The control is empty after the clear, so this diagonal gives the zoom a unit square to fit.
  c->DrawLine(0, 0, 1, 1);
  c->ZoomExtents();
  c->SetPen(static_cast<long>(kWhite), 4, 3, 0);
  c->DrawRectangle(0, 0, 1, 0);
  c->SetTitle(title ? title : "", 4, 16);
  c->Refresh();
  c->SetZoomWindow(0, 0, 0, 0);
}

// Fills the area row by row from the bottom, with staggered bricks that are cut at the right and
// top edges. The corners may come in either order.
std::vector<XYPair> MakeBrickPattern(double x1, double y1, double x2, double y2, double height, double length,
                                     double joint) {
  std::vector<XYPair> bricks;
  if (length == 0 || height == 0) return bricks;
  // A negative length asks for bricks twice as long as high.
  const double L = length > 0 ? length : 2 * height;
  // Rows and bricks only end for a positive size and a joint that does not
  // go backwards.
  if (!(height > 0) || !(L > 0) || !(joint >= 0) || !std::isfinite(x1 + y1 + x2 + y2 + L + joint)) return bricks;
  const double xmin = std::min(x1, x2), xmax = std::max(x1, x2), ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  const double width = xmax - xmin;
  // s0 and s1 are where the first brick ends in the rows after the bottom one. In a width of 2.5
  // with L = 1, half the remainder gives s0 = 0.25 and s1 = 0.75.
  double s0 = xmin + (width - std::trunc(width / L) * L) / 2;
  double s1 = s0 + L / 2;
  // A brick longer than the area leaves one brick per row, cut to the full width.
  if (L > width) s0 = s1 = xmax;
  // A bound on the count keeps a tiny brick in a huge area from filling
  // the memory.
  constexpr size_t kMaxBricks = 1000000;
  bool first = true, useS0 = true;
  for (double b = ymin; ymax > b && bricks.size() < kMaxBricks;) {
    double t = std::min(ymax, b + height);
    // The bottom row starts with a whole brick, then s0 and s1 take turns so that the upright
    // joints do not line up. In the example without joints the rows first break at 1, 0.25 and
    // 0.75.
    double end = first ? xmin + L : (useS0 ? s0 : s1);
    if (!first) useS0 = !useS0;
    double start = xmin;
    // The bound is tested here as well, since a single row could exceed it.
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
