// The 2D drawing control: its state, its methods by dispatch id, painting,
// picking, dragging, the context menu and the metafile.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "afxgdi.h"
#include "kesufile.h"
#include "kesupath.h"
#include "painter.h"
#include "shapes.h"
#include "vistrel2d.h"

namespace vistrel2d {

namespace {

constexpr DISPID kDragMove = 2, kItemClick = 3, kMenuCommand = 7;
constexpr double kHitTolerance = 4;  // pixels
constexpr int kDragThreshold = 2;    // pixels
constexpr double kLeastTitlePixels = 6;  // a title lower than this cannot be read
constexpr long kMaxCount = 1000000;

// World -> client pixels: px = ox + x * scale, py = oy - y * scale.
struct Mapping {
  double scale = 1, ox = 0, oy = 0;
  DPoint Map(Point p) const { return {ox + p.x * scale, oy - p.y * scale}; }
  Point Unmap(double px, double py) const { return {(px - ox) / scale, (oy - py) / scale}; }
};

// A window of some size: a degenerate box gets a small one around it.
Rect Widened(Rect r) {
  if (r.x1 > r.x2) std::swap(r.x1, r.x2);
  if (r.y1 > r.y2) std::swap(r.y1, r.y2);
  double w = r.x2 - r.x1, h = r.y2 - r.y1;
  if (!(w > 0) && !(h > 0)) {
    double pad = std::max(0.5, 1e-3 * std::max(std::fabs(r.x1), std::fabs(r.y1)));
    return {r.x1 - pad, r.y1 - pad, r.x2 + pad, r.y2 + pad};
  }
  if (!(w > 0)) r.x1 -= h * 0.05, r.x2 += h * 0.05;
  if (!(h > 0)) r.y1 -= w * 0.05, r.y2 += w * 0.05;
  return r;
}

double Dist2ToSegment(DPoint p, DPoint a, DPoint b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

// The hit geometry of the pickable items, in pixels, as 16-byte records:
// per item its box (with the tolerance, rounded outwards: only a filter),
// its id and shape count, then per shape a header and its points (circles
// and arcs: centre, (radius, 0), (start, sweep)).
union HitRecord {
  struct {
    float x1, y1, x2, y2;
  } box;
  struct {
    int id;
    uint32_t shapes;
  } item;
  struct {
    Shape::Type type;
    bool closed, filled;
    uint32_t points;
  } shape;
  struct {
    double x, y;
  } pt;
};
static_assert(sizeof(HitRecord) == 16);

DPoint At(const HitRecord& r) { return {r.pt.x, r.pt.y}; }

HitRecord PointRecord(DPoint p) {
  HitRecord r;
  r.pt = {p.x, p.y};
  return r;
}

struct PixelBox {
  double x1, y1, x2, y2;
};

bool Inside(DPoint p, const HitRecord* poly, size_t n) {
  bool in = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const DPoint a = At(poly[i]), b = At(poly[j]);
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Whether the shape whose header is `s` (its points follow) holds pixel p.
bool Hits(const HitRecord* s, DPoint p) {
  const double tol2 = kHitTolerance * kHitTolerance;
  const HitRecord* pts = s + 1;
  const size_t n = s->shape.points;
  const bool closed = s->shape.closed, filled = s->shape.filled;
  switch (s->shape.type) {
    case Shape::Poly:
    case Shape::Rectangle: {
      if (n == 1 && Dist2ToSegment(p, At(pts[0]), At(pts[0])) <= tol2) return true;
      for (size_t i = 0; i + 1 < n; ++i) {
        if (Dist2ToSegment(p, At(pts[i]), At(pts[i + 1])) <= tol2) return true;
      }
      if (closed && n > 1 && Dist2ToSegment(p, At(pts[n - 1]), At(pts[0])) <= tol2) return true;
      return closed && filled && n > 2 && Inside(p, pts, n);
    }
    case Shape::Circle:
    case Shape::Arc: {
      const DPoint c = At(pts[0]);
      const double r = pts[1].pt.x;
      double d = std::hypot(p.x - c.x, p.y - c.y);
      if (s->shape.type == Shape::Circle) return std::fabs(d - r) <= kHitTolerance || (filled && d <= r);
      if (std::fabs(d - r) > kHitTolerance) return false;
      // The angle in world terms (y up).
      double a = std::atan2(c.y - p.y, p.x - c.x) * 180 / std::numbers::pi;
      double rel = std::fmod(a - pts[2].pt.x + 720 * 4, 360);
      return rel <= pts[2].pt.y || d <= kHitTolerance;
    }
    case Shape::Text:
      return Inside(p, pts, n);
  }
  return false;
}

// A view the mapping can work with: finite and of some size.
bool Usable(const Rect& r) {
  return std::isfinite(r.x1) && std::isfinite(r.y1) && std::isfinite(r.x2) && std::isfinite(r.y2) && r.x2 - r.x1 > 0 &&
         r.y2 - r.y1 > 0 && std::isfinite(r.x2 - r.x1) && std::isfinite(r.y2 - r.y1);
}

bool IsClosedKind(Kind k) { return k == Kind::Polygon || k == Kind::Rectangle || k == Kind::Circle || k == Kind::Arc; }

}  // namespace

class Control2D {
 public:
  explicit Control2D(HWND hwnd);
  vistrel::Dispatcher& dispatcher() { return dispatcher_; }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // Inspection.
  std::vector<Item> Items() const {
    std::vector<Item> out;
    for (const DrawnItem& d : items_) out.push_back(d.item);
    return out;
  }
  bool Extents(Rect* box) const;
  std::vector<TextCell> TextCells() const;
  bool TitleBox(const Mapping& m, int w, int h, Rect* box) const;
  int TitleFontHeight(int clientWidth, int clientHeight) const;
  Rect WorldWindow() const { return hasWindow_ ? window_ : Shown(); }
  Rect Visible() const;
  Mapping Map() const;
  int HitTest(double px, double py);
  const vistrel::ContextMenu& Menu() const { return menu_; }
  const Title& GetTitle() const { return nextTitle_; }
  const Title& ShownTitle() const { return title_; }
  bool ViewMode() const { return viewMode_; }
  bool EditMode() const { return editMode_; }
  const Pen& CurrentPen() const { return pen_; }
  std::string Dump() const;
  std::vector<uint8_t> Metafile() const;
  std::vector<PaintedText> PaintedTexts() const;

 private:
  void AddMethods();
  void AddItem(Kind kind, std::vector<double> args, std::vector<std::string> texts = {});
  bool Finite(vistrel::Call& c, size_t first, size_t count);
  void Changed() { ++version_; }
  // Puts the dimension texts in their places once the list, the view or
  // the title changed.
  void PlaceTexts() const;
  Rect Shown() const;
  Mapping MapFor(const Rect& shown, int w, int h) const;
  void ClientSize(int* w, int* h) const;
  void Paint(Painter& p, const Mapping& m, int w, int h, bool withDrag) const;
  void PaintTitle(Painter& p, int w, int h) const;
  void RebuildGrid(const Mapping& m, int w, int h);
  void SaveMetafile(const std::string& path) const;
  void OnButtonDown(LPARAM lParam, WPARAM wParam);
  void OnMouseMove(LPARAM lParam);
  void OnButtonUp(LPARAM lParam);

  HWND hwnd_;
  vistrel::Dispatcher dispatcher_;
  Pen pen_;
  int itemId_ = 0, itemMode_ = 0;
  // Mutable: the texts are placed when the list is first used after a
  // change, which may be from a const reader.
  mutable std::vector<DrawnItem> items_;
  unsigned long styleCount_ = 0;
  mutable bool textsPlaced_ = true;
  // What the texts were placed for: client size, world window, title.
  struct Placement {
    int w = 0, h = 0;
    Rect shown;
    Title title;
    bool operator==(const Placement& o) const {
      return w == o.w && h == o.h && shown == o.shown && title.text == o.title.text &&
             title.flags == o.title.flags && title.size == o.title.size;
    }
  };
  mutable Placement placedFor_;
  // What the texts are to be placed for now; whether they are placed so.
  Placement PlacementNow() const;
  bool TextsInPlace() const { return textsPlaced_ && PlacementNow() == placedFor_; }
  // Asks for the repaint of the pixels that a restyle of item `id` changes.
  void InvalidateItem(int id);
  Rect window_;
  bool hasWindow_ = false;
  Rect zoom_;
  bool hasZoom_ = false;
  bool viewMode_ = false, editMode_ = false;
  // The title shown is the one set when the drawing was last refreshed: a
  // caption stays on the screen through later repaints until the next
  // Refresh or Clear, as a picture once drawn stays until it is replaced.
  // Callers rely on that: a message is shown with a Refresh and the title
  // reset right after, so that the next drawing goes without it.
  Title title_, nextTitle_;
  vistrel::ContextMenu menu_;
  unsigned long version_ = 1;

  // The hit-test grid over the client area. The pickable items' shapes are
  // mapped to pixels once, when the grid is built, into one array of
  // records in drawing order; every cell lists where its candidates start,
  // all cells in one array. A query thus reads one short run of indices and
  // then, per candidate, one run of neighbouring records, never the display
  // list.
  unsigned long gridVersion_ = 0;
  int gridW_ = 0, gridH_ = 0, gridCell_ = 32;
  std::vector<HitRecord> hits_;
  std::vector<uint32_t> cellStart_;  // gridW_ * gridH_ + 1 offsets into cells_
  std::vector<uint32_t> cells_;      // where a candidate's records start in hits_
  // Whether a point of `cell` may hit the item whose records start at
  // `first`: strokes only where a segment or circle passes near the cell.
  bool Reach(size_t first, const PixelBox& cell) const;

  // The mouse: a press on an item in edit mode drags it, one on the
  // background in view mode pans.
  enum class Press { None, Item, Drag, Pan } press_ = Press::None;
  POINT pressAt_{};
  int dragId_ = 0;
  Point dragDelta_;
  Rect panStart_;
};

Control2D::Control2D(HWND hwnd) : hwnd_(hwnd), dispatcher_("2D drawing control") { AddMethods(); }

bool Control2D::Finite(vistrel::Call& c, size_t first, size_t count) {
  for (size_t i = first; i < first + count; ++i) {
    if (!std::isfinite(c.Double(i))) {
      dispatcher_.Refuse(c, "a coordinate, size, height or length is not a finite number");
      return false;
    }
  }
  return true;
}

void Control2D::AddItem(Kind kind, std::vector<double> args, std::vector<std::string> texts) {
  DrawnItem d;
  d.item.kind = kind;
  d.item.args = std::move(args);
  d.item.texts = std::move(texts);
  d.item.pen = pen_;
  d.item.id = itemId_;
  d.item.mode = itemMode_;
  BuildShapes(d);
  items_.push_back(std::move(d));
  textsPlaced_ = false;
  Changed();
}

void Control2D::AddMethods() {
  using C = vistrel::Call;
  auto& d = dispatcher_;
  d.Add({1, "Clear", VTS_NONE, VT_EMPTY}, [this](C&) {
    items_.clear();
    menu_.Clear();
    title_ = Title{};
    Changed();
  });
  d.Add({2, "SetViewMode", VTS_BOOL, VT_EMPTY}, [this](C& c) { viewMode_ = c.Bool(0); });
  d.Add({3, "DrawLine", VTS_R8 VTS_R8 VTS_R8 VTS_R8, VT_EMPTY}, [this](C& c) {
    if (Finite(c, 0, 4)) AddItem(Kind::Line, {c.Double(0), c.Double(1), c.Double(2), c.Double(3)});
  });
  d.Add({5, "DrawPolygon", VTS_I4 VTS_PR8 VTS_PR8, VT_EMPTY}, [this](C& c) {
    long n = c.Long(0);
    if (n < 0 || n > kMaxCount) return dispatcher_.Refuse(c, "the count is negative or above 1000000");
    if (n == 0) return;
    if (!c.Ref<double>(1) || !c.Ref<double>(2)) return dispatcher_.Refuse(c, "an array is missing");
    std::vector<double> xs = c.ReadArray(1, static_cast<size_t>(n)), ys = c.ReadArray(2, static_cast<size_t>(n));
    std::vector<double> args;
    args.reserve(2 * xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
      if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) {
        return dispatcher_.Refuse(c, "a coordinate, size, height or length is not a finite number");
      }
      args.push_back(xs[i]);
      args.push_back(ys[i]);
    }
    AddItem(Kind::Polygon, std::move(args));
  });
  d.Add({6, "DrawRectangle", VTS_R8 VTS_R8 VTS_R8 VTS_R8, VT_EMPTY}, [this](C& c) {
    if (Finite(c, 0, 4)) AddItem(Kind::Rectangle, {c.Double(0), c.Double(1), c.Double(2), c.Double(3)});
  });
  d.Add({7, "DrawText", VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, VT_EMPTY}, [this](C& c) {
    if (!Finite(c, 0, 4) || c.Double(3) <= 0) return;
    AddItem(Kind::Text, {c.Double(0), c.Double(1), c.Double(2), c.Double(3)}, {c.Text(4)});
  });
  d.Add({9, "DrawTextInRect", VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, VT_EMPTY}, [this](C& c) {
    if (!Finite(c, 0, 6) || c.Double(5) <= 0) return;
    std::vector<double> a;
    for (size_t i = 0; i < 6; ++i) a.push_back(c.Double(i));
    AddItem(Kind::TextInRect, a, {c.Text(6)});
  });
  d.Add({11, "DrawDimension", VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2,
         VT_EMPTY},
        [this](C& c) {
          if (!Finite(c, 0, 8)) return;
          std::vector<double> a;
          for (size_t i = 0; i < 8; ++i) a.push_back(c.Double(i));
          for (size_t i = 9; i < 12; ++i) a.push_back(c.Double(i));
          AddItem(Kind::Dimension, a, {c.Text(8)});
        });
  d.Add({15, "Refresh", VTS_NONE, VT_EMPTY}, [this](C&) {
    title_ = nextTitle_;
    ::InvalidateRect(hwnd_, nullptr, TRUE);
    ::UpdateWindow(hwnd_);
  });
  d.Add({16, "MoveControl", VTS_I2 VTS_I2 VTS_I2 VTS_I2, VT_EMPTY}, [this](C& c) {
    ::MoveWindow(hwnd_, static_cast<int>(c.Long(0)), static_cast<int>(c.Long(1)),
                 std::max(0, static_cast<int>(c.Long(2))), std::max(0, static_cast<int>(c.Long(3))), TRUE);
    Changed();
  });
  d.Add({17, "SetEditMode", VTS_BOOL, VT_EMPTY}, [this](C& c) { editMode_ = c.Bool(0); });
  d.Add({21, "SetItemId", VTS_I4 VTS_I4, VT_EMPTY}, [this](C& c) {
    itemId_ = c.Int32(0);
    itemMode_ = c.Int32(1);
  });
  d.Add({22, "DrawPointLoad", VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR, VT_EMPTY}, [this](C& c) {
    if (!Finite(c, 0, 5)) return;
    AddItem(Kind::PointLoad, {c.Double(0), c.Double(1), c.Double(2), c.Double(3), c.Double(4)}, {c.Text(5)});
  });
  d.Add({23, "DrawLineLoad", VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR VTS_BSTR, VT_EMPTY},
        [this](C& c) {
          if (!Finite(c, 0, 8)) return;
          std::vector<double> a;
          for (size_t i = 0; i < 8; ++i) a.push_back(c.Double(i));
          AddItem(Kind::LineLoad, a, {c.Text(8), c.Text(9)});
        });
  d.Add({24, "DrawArc", VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8, VT_EMPTY}, [this](C& c) {
    if (!Finite(c, 0, 6)) return;
    std::vector<double> a;
    for (size_t i = 0; i < 6; ++i) a.push_back(c.Double(i));
    AddItem(Kind::Arc, a);
  });
  d.Add({29, "DrawCircle", VTS_R8 VTS_R8 VTS_R8, VT_EMPTY}, [this](C& c) {
    if (Finite(c, 0, 3)) AddItem(Kind::Circle, {c.Double(0), c.Double(1), c.Double(2)});
  });
  d.Add({30, "SetTitle", VTS_BSTR VTS_I2 VTS_I2, VT_EMPTY}, [this](C& c) {
    nextTitle_ = Title{c.Text(0), static_cast<int>(c.Long(1)), static_cast<int>(c.Long(2))};
  });
  d.Add({31, "GetTextWidth", VTS_R8 VTS_BSTR, VT_R8}, [this](C& c) {
    if (!Finite(c, 0, 1)) return;
    c.SetResult(KesuVariant::Double(TextWidthAt(c.Double(0), c.Text(1))));
  });
  d.Add({34, "SetZoomWindow", VTS_R8 VTS_R8 VTS_R8 VTS_R8, VT_EMPTY}, [this](C& c) {
    if (!Finite(c, 0, 4)) return;
    Rect r{c.Double(0), c.Double(1), c.Double(2), c.Double(3)};
    hasZoom_ = !(r.x1 == 0 && r.y1 == 0 && r.x2 == 0 && r.y2 == 0);
    if (hasZoom_) zoom_ = Widened(r);
    Changed();
  });
  d.Add({35, "SetPen", VTS_I4 VTS_I4 VTS_I4 VTS_BOOL, VT_EMPTY}, [this](C& c) {
    pen_ = Pen{c.Int32(0), c.Int32(1), c.Int32(2), c.Bool(3)};
  });
  d.Add({37, "SetItemStyle", VTS_I4 VTS_I4 VTS_I4 VTS_I4, VT_EMPTY}, [this](C& c) {
    int id = c.Int32(0);
    bool restyled = false;
    ++styleCount_;
    for (DrawnItem& it : items_) {
      if (it.item.id != id) continue;
      it.styled = styleCount_;
      it.item.pen.colour = c.Int32(1);
      it.item.pen.lineKind = c.Int32(2);
      if (IsClosedKind(it.item.kind)) it.item.pen.fillKind = c.Int32(3);
      restyled = true;
    }
    Changed();
    // A restyle marks or unmarks an item of a finished drawing, which no
    // Refresh follows: the change shows with the next paint.
    if (restyled) InvalidateItem(id);
  });
  d.Add({38, "SaveMetafile", VTS_BSTR, VT_EMPTY}, [this](C& c) { SaveMetafile(c.Text(0)); });
  d.Add({45, "DrawSymbol", VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BOOL, VT_EMPTY}, [this](C& c) {
    if (!Finite(c, 0, 7)) return;
    std::vector<double> a;
    for (size_t i = 0; i < 8; ++i) a.push_back(c.Double(i));
    AddItem(Kind::Symbol, a);
  });
  d.Add({51, "GetExtents", VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8, VT_EMPTY}, [this](C& c) {
    for (size_t i = 0; i < 4; ++i) {
      if (!c.Ref<double>(i)) return dispatcher_.Refuse(c, "an array is missing");
    }
    Rect b;
    Extents(&b);
    const double v[4] = {b.x1, b.y1, b.x2, b.y2};
    for (size_t i = 0; i < 4; ++i) c.WriteArray(i, {v[i]});
  });
  d.Add({53, "AddMenuItem", VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL, VT_EMPTY},
        [this](C& c) { menu_.Add(c.Text(0), c.Int32(1), c.Bool(2), c.Bool(3)); });
  d.Add({55, "ZoomExtents", VTS_NONE, VT_EMPTY}, [this](C&) {
    Rect b;
    Extents(&b);
    window_ = Widened(b);
    hasWindow_ = true;
    Changed();
  });
}

// The title's font height (LOGFONT, negative: em size): its size in points,
// but never more than a fixed share of the window's height, so that in a
// small window it covers no more of the drawing than in a large one, nor
// wider than the window. 0 where it would be too small to be read.
int Control2D::TitleFontHeight(int clientWidth, int clientHeight) const {
  const double points = std::min(title_.size, 1000) * 96.0 / 72.0;
  const double share = std::max(clientHeight, 1) / 16.0;
  double height = std::lround(std::max(1.0, std::min(points, share)));
  double tw = 0, th = 0;
  MeasurePixels(title_.text, -static_cast<int>(height), (title_.flags & 0x20) != 0, &tw, &th);
  const double room = clientWidth - 8.0;
  if (tw > room) height = room > 0 ? std::floor(height * room / tw) : 0;
  return height < kLeastTitlePixels ? 0 : -static_cast<int>(height);
}

bool Control2D::TitleBox(const Mapping& m, int w, int h, Rect* box) const {
  if (title_.size <= 0 || title_.text.find_first_not_of(' ') == std::string::npos) return false;
  const int fontHeight = TitleFontHeight(w, h);
  if (fontHeight == 0) return false;
  double tw = 0, th = 0;
  MeasurePixels(title_.text, fontHeight, (title_.flags & 0x20) != 0, &tw, &th);
  const double x = (title_.flags & 4) ? (w - tw) / 2 : 4;
  const double top = (title_.flags & 1) ? (h - th) / 2 : 4;
  const Point a = m.Unmap(x, top + th), b = m.Unmap(x + tw, top);
  *box = {a.x, a.y, b.x, b.y};
  return true;
}

std::vector<TextCell> Control2D::TextCells() const {
  PlaceTexts();
  std::vector<TextCell> cells = TextCellsOf(items_);
  int w, h;
  ClientSize(&w, &h);
  Rect title;
  if (w > 0 && h > 0 && TitleBox(Map(), w, h, &title)) {
    TextCell cell;
    cell.item = items_.size();
    cell.text = title_.text;
    cell.corners[0] = {title.x1, title.y1};
    cell.corners[1] = {title.x2, title.y1};
    cell.corners[2] = {title.x2, title.y2};
    cell.corners[3] = {title.x1, title.y2};
    cells.push_back(cell);
  }
  return cells;
}

Control2D::Placement Control2D::PlacementNow() const {
  // Before the first zoom the window follows the extents, which follow the
  // texts: then the texts keep only off one another and the drawing.
  Placement key;
  if (hasZoom_ || hasWindow_) {
    ClientSize(&key.w, &key.h);
    key.shown = Shown();
    key.title = title_;
  }
  return key;
}

void Control2D::PlaceTexts() const {
  const Placement key = PlacementNow();
  const bool framed = hasZoom_ || hasWindow_;
  if (textsPlaced_ && key == placedFor_) return;
  Rect frame{};
  std::vector<Rect> keepOff;
  if (framed && key.w > 0 && key.h > 0) {
    const Mapping m = MapFor(key.shown, key.w, key.h);
    const Point lo = m.Unmap(0, key.h), hi = m.Unmap(key.w, 0);
    frame = {lo.x, lo.y, hi.x, hi.y};
    Rect title;
    if (TitleBox(m, key.w, key.h, &title)) keepOff.push_back(title);
  }
  const bool sized = framed && key.w > 0 && key.h > 0;
  PlaceLabels(items_, sized ? &frame : nullptr, keepOff, sized ? (frame.x2 - frame.x1) / key.w : 0);
  textsPlaced_ = true;
  placedFor_ = key;
}

bool Control2D::Extents(Rect* box) const {
  PlaceTexts();
  bool any = false;
  Rect b;
  for (const DrawnItem& d : items_) {
    if (!d.hasBox) continue;
    if (!any) {
      b = d.box;
      any = true;
      continue;
    }
    b.x1 = std::min(b.x1, d.box.x1);
    b.y1 = std::min(b.y1, d.box.y1);
    b.x2 = std::max(b.x2, d.box.x2);
    b.y2 = std::max(b.y2, d.box.y2);
  }
  *box = any ? b : Rect{};
  return any;
}

// A restyle changes only the item's own pixels: a click that marks one item
// of a large sketch repaints that item's box rather than the whole sketch.
// Where the texts are still to be placed, or an item is dragged or the view
// panned, what is shown may change elsewhere too, and all of it is repainted.
void Control2D::InvalidateItem(int id) {
  int w = 0, h = 0;
  ClientSize(&w, &h);
  if (w <= 0 || h <= 0) return;
  if (press_ != Press::None || !TextsInPlace()) {
    ::InvalidateRect(hwnd_, nullptr, TRUE);
    return;
  }
  // Wide pens (3 pixels), their round ends and joins, smoothed edges and the
  // glyphs of texts reach a little past the shapes' box.
  constexpr double kInk = 5;
  const Mapping m = MapFor(Shown(), w, h);
  for (const DrawnItem& d : items_) {
    if (d.item.id != id || !d.hasBox) continue;
    const DPoint a = m.Map({d.box.x1, d.box.y2}), b = m.Map({d.box.x2, d.box.y1});
    auto clamp = [](double v, int size) { return static_cast<LONG>(std::clamp(v, -1.0, size + 1.0)); };
    const RECT r{clamp(std::floor(std::min(a.x, b.x) - kInk), w), clamp(std::floor(std::min(a.y, b.y) - kInk), h),
                 clamp(std::ceil(std::max(a.x, b.x) + kInk), w), clamp(std::ceil(std::max(a.y, b.y) + kInk), h)};
    if (r.right <= r.left || r.bottom <= r.top) continue;
    // What waits for the paint is one rectangle: the boxes of two items far
    // apart (a grid click's unmark and mark) would grow into the one around
    // both, and all of the sketch between them would be painted again. Where
    // that rectangle is more than twice the two boxes, the box that waits is
    // painted first.
    RECT pending{}, both{};
    if (::GetUpdateRect(hwnd_, &pending, FALSE) && !IntersectRect(&both, &pending, &r)) {
      UnionRect(&both, &pending, &r);
      const auto area = [](const RECT& a) { return static_cast<long>(a.right - a.left) * (a.bottom - a.top); };
      if (area(both) > 2 * (area(pending) + area(r))) ::UpdateWindow(hwnd_);
    }
    ::InvalidateRect(hwnd_, &r, TRUE);
  }
}

Rect Control2D::Shown() const {
  if (hasZoom_) return zoom_;
  if (hasWindow_) return window_;
  Rect b;
  if (!Extents(&b)) return {0, 0, 1, 1};
  return Widened(b);
}

void Control2D::ClientSize(int* w, int* h) const {
  RECT rc{};
  ::GetClientRect(hwnd_, &rc);
  *w = rc.right - rc.left;
  *h = rc.bottom - rc.top;
}

Mapping Control2D::MapFor(const Rect& shown, int w, int h) const {
  Mapping m;
  double ww = shown.x2 - shown.x1, wh = shown.y2 - shown.y1;
  double sw = w > 0 ? w : 1, sh = h > 0 ? h : 1;
  m.scale = std::min(sw / ww, sh / wh);
  if (!std::isfinite(m.scale) || m.scale <= 0) m.scale = 1e-300;
  double mx = shown.x1 / 2 + shown.x2 / 2, my = shown.y1 / 2 + shown.y2 / 2;
  m.ox = sw / 2 - mx * m.scale;
  m.oy = sh / 2 + my * m.scale;
  return m;
}

Mapping Control2D::Map() const {
  int w, h;
  ClientSize(&w, &h);
  return MapFor(Shown(), w, h);
}

Rect Control2D::Visible() const {
  int w, h;
  ClientSize(&w, &h);
  Mapping m = MapFor(Shown(), w, h);
  Point a = m.Unmap(0, h > 0 ? h : 1), b = m.Unmap(w > 0 ? w : 1, 0);
  return {a.x, a.y, b.x, b.y};
}

// ---------------------------------------------------------------------------
// Painting

// The texts are painted after every line and body, so that nothing drawn
// later runs over them; a dimension's or a free text's letters stand on a
// white ground of their own, which keeps them readable on a hatch or a
// filled body. The text of the item marked last comes last of all.
void Control2D::Paint(Painter& p, const Mapping& m, int w, int h, bool withDrag) const {
  PlaceTexts();
  std::vector<size_t> withTexts;
  for (size_t index = 0; index < items_.size(); ++index) {
    const DrawnItem& d = items_[index];
    const Pen& pen = d.item.pen;
    COLORREF colour = static_cast<COLORREF>(pen.colour) & 0xFFFFFF;
    Stroke stroke{colour, EffectiveLineKind(pen.lineKind)};
    Point shift{};
    if (withDrag && dragId_ != 0 && d.item.id == dragId_) shift = dragDelta_;
    auto map = [&](Point q) { return m.Map({q.x + shift.x, q.y + shift.y}); };
    bool text = false;
    for (const Shape& s : d.shapes) {
      Fill fill{colour, 3};
      switch (s.fill) {
        case FillRule::None: break;
        case FillRule::FromPen: fill.kind = EffectiveFillKind(pen.fillKind); break;
        case FillRule::HeadPen: fill.kind = pen.fillKind == 0 ? 0 : 3; break;
        case FillRule::Solid: fill.kind = 0; break;
      }
      switch (s.type) {
        case Shape::Poly: {
          std::vector<DPoint> pts;
          pts.reserve(s.points.size());
          for (Point q : s.points) pts.push_back(map(q));
          p.Polyline(pts, s.closed, stroke, fill);
          break;
        }
        case Shape::Rectangle:
          p.Rectangle(map(s.points[0]), map(s.points[1]), stroke, fill);
          break;
        case Shape::Circle:
          p.Ellipse(map(s.centre), s.radius * m.scale, stroke, fill);
          break;
        case Shape::Arc: {
          double a0 = s.start * std::numbers::pi / 180, a1 = (s.start + s.sweep) * std::numbers::pi / 180;
          Point from{s.centre.x + s.radius * std::cos(a0), s.centre.y + s.radius * std::sin(a0)};
          Point to{s.centre.x + s.radius * std::cos(a1), s.centre.y + s.radius * std::sin(a1)};
          p.Arc(map(s.centre), s.radius * m.scale, map(from), map(to), stroke);
          break;
        }
        case Shape::Text:
          text = true;
          break;
      }
    }
    if (text) withTexts.push_back(index);
  }
  std::stable_sort(withTexts.begin(), withTexts.end(),
                   [this](size_t a, size_t b) { return items_[a].styled < items_[b].styled; });
  for (size_t index : withTexts) {
    const DrawnItem& d = items_[index];
    const COLORREF colour = static_cast<COLORREF>(d.item.pen.colour) & 0xFFFFFF;
    Point shift{};
    if (withDrag && dragId_ != 0 && d.item.id == dragId_) shift = dragDelta_;
    auto map = [&](Point q) { return m.Map({q.x + shift.x, q.y + shift.y}); };
    const bool grounded = d.item.kind == Kind::Dimension || d.item.kind == Kind::Text;
    for (const Shape& s : d.shapes) {
      if (s.type != Shape::Text) continue;
      if (grounded && s.inked > 0) {
        Point ground[4];
        GroundCorners(s, ground);
        std::vector<DPoint> pts;
        for (Point q : ground) pts.push_back(map(q));
        p.Polyline(pts, true, Stroke{kWhiteGround, 4}, Fill{kWhiteGround, 0});
      }
      std::vector<double> adv;
      if (p.WantsAdvances()) {
        adv = TextAdvances(s.height, s.text);
        for (double& a : adv) a *= m.scale;
      }
      p.Text(map(s.points[0]), s.angle, s.height * m.scale, false, s.text, adv, colour);
    }
  }
  PaintTitle(p, w, h);
}

void Control2D::PaintTitle(Painter& p, int w, int h) const {
  if (title_.size <= 0 || title_.text.find_first_not_of(' ') == std::string::npos) return;
  const int fontHeight = TitleFontHeight(w, h);
  if (fontHeight == 0) return;
  bool bold = (title_.flags & 0x20) != 0;
  double tw = 0, th = 0;
  MeasurePixels(title_.text, fontHeight, bold, &tw, &th);
  double x = (title_.flags & 4) ? (w - tw) / 2 : 4;
  double top = (title_.flags & 1) ? (h - th) / 2 : 4;
  std::vector<double> adv;
  double previous = 0;
  for (size_t i = 0; i < title_.text.size();) {
    unsigned char ch = static_cast<unsigned char>(title_.text[i]);
    i += std::min<size_t>(ch < 0x80 ? 1 : ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : 2, title_.text.size() - i);
    double cw = 0, unused = 0;
    MeasurePixels(title_.text.substr(0, i), fontHeight, bold, &cw, &unused);
    adv.push_back(cw - previous);
    if (ch >= 0xF0) adv.push_back(0);
    previous = cw;
  }
  p.Text({x, top + th}, 0, fontHeight, bold, title_.text, adv, 0);
}

// ---------------------------------------------------------------------------
// Metafile

std::vector<uint8_t> Control2D::Metafile() const {
  int w, h;
  ClientSize(&w, &h);
  if (w <= 0 || h <= 0) w = 800, h = 600;
  Rect b;
  Rect shown = hasWindow_ ? window_ : Extents(&b) ? Widened(b) : Rect{0, 0, 1, 1};
  EmfPainter p(w, h);
  Paint(p, MapFor(shown, w, h), w, h, false);
  return p.Finish();
}

std::vector<PaintedText> Control2D::PaintedTexts() const {
  std::vector<PaintedText> texts;
  int w, h;
  ClientSize(&w, &h);
  if (w <= 0 || h <= 0) return texts;
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  {
    DCPainter painter(dc);
    painter.RecordTexts(&texts);
    Paint(painter, MapFor(Shown(), w, h), w, h, false);
  }
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  return texts;
}

void Control2D::SaveMetafile(const std::string& path) const {
  const std::vector<uint8_t> bytes = Metafile();
  const std::string native = KesuToNativePath(path.c_str());
  const int error = native.empty() ? ENOENT
                                   : KesuWriteFile(native, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (error != 0) {
    std::string text = "The picture could not be written to \"" + path + "\": " + KesuWriteErrorText(error) + ".";
    throw new COleDispatchException(text.c_str(), 38);
  }
}

// ---------------------------------------------------------------------------
// Hit testing

bool Control2D::Reach(size_t first, const PixelBox& cell) const {
  // A point of the cell that hits a stroke lies within the tolerance of a
  // point of the stroke inside the cell grown by the tolerance; a pixel of
  // slack keeps rounding on the safe side. The hit test itself decides.
  const double grow = kHitTolerance + 1;
  const PixelBox r{cell.x1 - grow, cell.y1 - grow, cell.x2 + grow, cell.y2 + grow};
  // Whether segment p-q meets r (Liang-Barsky); anything not finite may.
  auto meets = [&](DPoint p, DPoint q) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y)) return true;
    const double dx = q.x - p.x, dy = q.y - p.y;
    double t0 = 0, t1 = 1;
    auto clip = [&](double den, double num) {
      if (den == 0) return num >= 0;
      const double t = num / den;
      if (den < 0) {
        if (t > t1) return false;
        t0 = std::max(t0, t);
      } else {
        if (t < t0) return false;
        t1 = std::min(t1, t);
      }
      return true;
    };
    return clip(-dx, p.x - r.x1) && clip(dx, r.x2 - p.x) && clip(-dy, p.y - r.y1) && clip(dy, r.y2 - p.y);
  };
  const HitRecord* s = &hits_[first + 2];
  for (uint32_t k = 0; k < hits_[first + 1].item.shapes; ++k, s += 1 + s->shape.points) {
    const HitRecord* pts = s + 1;
    const size_t n = s->shape.points;
    const Shape::Type type = s->shape.type;
    if ((type == Shape::Poly || type == Shape::Rectangle) && !(s->shape.closed && s->shape.filled)) {
      if (n == 1 && meets(At(pts[0]), At(pts[0]))) return true;
      for (size_t i = 0; i + 1 < n; ++i) {
        if (meets(At(pts[i]), At(pts[i + 1]))) return true;
      }
      if (s->shape.closed && n > 1 && meets(At(pts[n - 1]), At(pts[0]))) return true;
    } else if (type == Shape::Circle && !s->shape.filled) {
      // The outline's ring against the cell's nearest and farthest points.
      const DPoint o = At(pts[0]);
      const double radius = pts[1].pt.x;
      const double nx = std::max({r.x1 - o.x, 0.0, o.x - r.x2}), ny = std::max({r.y1 - o.y, 0.0, o.y - r.y2});
      const double fx = std::max(std::fabs(o.x - r.x1), std::fabs(o.x - r.x2));
      const double fy = std::max(std::fabs(o.y - r.y1), std::fabs(o.y - r.y2));
      if (!(std::hypot(nx, ny) > radius + grow) && !(std::hypot(fx, fy) < radius - grow)) return true;
    } else {
      // Filled shapes, arcs and texts: the whole box.
      return true;
    }
  }
  return false;
}

void Control2D::RebuildGrid(const Mapping& m, int w, int h) {
  PlaceTexts();
  // Cells of about the size one item would get if they shared the area
  // evenly, so that a query meets a handful of candidates however many
  // items there are.
  size_t pickable = 0;
  for (const DrawnItem& d : items_) pickable += d.item.id != 0 && d.item.pen.flag && d.hasBox;
  double even = std::sqrt(static_cast<double>(std::max(w, 1)) * std::max(h, 1) / static_cast<double>(std::max<size_t>(pickable, 1)));
  gridCell_ = static_cast<int>(std::clamp(even, 8.0, 64.0));
  // A huge client area gets bigger cells, not millions of them.
  gridCell_ = std::max(gridCell_, (std::max(w, h) + 255) / 256);
  gridW_ = std::max(1, (w + gridCell_ - 1) / gridCell_);
  gridH_ = std::max(1, (h + gridCell_ - 1) / gridCell_);
  hits_.clear();
  const size_t cellCount = static_cast<size_t>(gridW_) * static_cast<size_t>(gridH_);
  // Each item's candidate for each cell it may reach, in drawing order.
  std::vector<std::pair<size_t, uint32_t>> placed;
  // Boxes only filter: rounded outwards and kept near the client area, so
  // that floats hold them exactly enough.
  auto lo = [&](double v, int size) { return static_cast<float>(std::clamp(std::floor(v), -16.0, size + 16.0)); };
  auto hi = [&](double v, int size) { return static_cast<float>(std::clamp(std::ceil(v), -16.0, size + 16.0)); };
  for (const DrawnItem& d : items_) {
    if (d.item.id == 0 || !d.item.pen.flag || !d.hasBox) continue;
    DPoint a = m.Map({d.box.x1, d.box.y2}), b = m.Map({d.box.x2, d.box.y1});
    const PixelBox whole{a.x - kHitTolerance, a.y - kHitTolerance, b.x + kHitTolerance, b.y + kHitTolerance};
    double x1 = whole.x1 / gridCell_, x2 = whole.x2 / gridCell_, y1 = whole.y1 / gridCell_, y2 = whole.y2 / gridCell_;
    if (!(x2 >= 0 && y2 >= 0 && x1 < gridW_ && y1 < gridH_)) continue;
    const int cx1 = static_cast<int>(std::max(0.0, x1)), cx2 = static_cast<int>(std::min<double>(gridW_ - 1, x2));
    const int cy1 = static_cast<int>(std::max(0.0, y1)), cy2 = static_cast<int>(std::min<double>(gridH_ - 1, y2));
    const size_t first = hits_.size();
    HitRecord box, item;
    box.box = {lo(whole.x1, w), lo(whole.y1, h), hi(whole.x2, w), hi(whole.y2, h)};
    item.item = {d.item.id, static_cast<uint32_t>(d.shapes.size())};
    hits_.push_back(box);
    hits_.push_back(item);
    const bool filled = EffectiveFillKind(d.item.pen.fillKind) != 3;
    for (const Shape& s : d.shapes) {
      const size_t header = hits_.size();
      HitRecord shape;
      shape.shape = {s.type, s.closed, s.fill == FillRule::FromPen ? filled : s.fill != FillRule::None, 0};
      hits_.push_back(shape);
      switch (s.type) {
        case Shape::Rectangle: {
          DPoint r1 = m.Map(s.points[0]), r2 = m.Map(s.points[1]);
          for (DPoint q : {r1, DPoint{r2.x, r1.y}, r2, DPoint{r1.x, r2.y}}) hits_.push_back(PointRecord(q));
          break;
        }
        case Shape::Poly:
          for (Point q : s.points) hits_.push_back(PointRecord(m.Map(q)));
          break;
        case Shape::Text:
          for (Point q : s.cell) hits_.push_back(PointRecord(m.Map(q)));
          break;
        case Shape::Circle:
        case Shape::Arc:
          hits_.push_back(PointRecord(m.Map(s.centre)));
          hits_.push_back(PointRecord({s.radius * m.scale, 0}));
          hits_.push_back(PointRecord({s.start, s.sweep}));
          break;
      }
      hits_[header].shape.points = static_cast<uint32_t>(hits_.size() - header - 1);
    }
    for (int y = cy1; y <= cy2; ++y) {
      for (int x = cx1; x <= cx2; ++x) {
        if (!Reach(first, {double(x) * gridCell_, double(y) * gridCell_, double(x + 1) * gridCell_, double(y + 1) * gridCell_}))
          continue;
        placed.emplace_back(static_cast<size_t>(y) * static_cast<size_t>(gridW_) + static_cast<size_t>(x),
                            static_cast<uint32_t>(first));
      }
    }
  }
  cellStart_.assign(cellCount + 1, 0);
  for (const auto& p : placed) ++cellStart_[p.first + 1];
  for (size_t i = 0; i < cellCount; ++i) cellStart_[i + 1] += cellStart_[i];
  cells_.resize(cellStart_[cellCount]);
  std::vector<uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
  for (const auto& p : placed) cells_[next[p.first]++] = p.second;
  gridVersion_ = version_;
}

int Control2D::HitTest(double px, double py) {
  int w, h;
  ClientSize(&w, &h);
  if (px < 0 || py < 0 || px >= w || py >= h) return 0;
  Mapping m = MapFor(Shown(), w, h);
  if (gridVersion_ != version_) RebuildGrid(m, w, h);
  int cx = std::min(gridW_ - 1, static_cast<int>(px) / gridCell_), cy = std::min(gridH_ - 1, static_cast<int>(py) / gridCell_);
  const size_t cell = static_cast<size_t>(cy) * static_cast<size_t>(gridW_) + static_cast<size_t>(cx);
  const uint32_t* first = cells_.data() + cellStart_[cell];
  // Rounding the point to floats may move it onto a box's edge, never out
  // of a box it is in.
  const float fx = static_cast<float>(px), fy = static_cast<float>(py);
  // The last drawn wins: the cell's candidates backwards.
  for (const uint32_t* at = cells_.data() + cellStart_[cell + 1]; at != first;) {
    const HitRecord* r = &hits_[*--at];
    if (fx < r->box.x1 || fx > r->box.x2 || fy < r->box.y1 || fy > r->box.y2) continue;
    const HitRecord* s = r + 2;
    for (uint32_t k = 0; k < r[1].item.shapes; ++k, s += 1 + s->shape.points) {
      if (Hits(s, {px, py})) return r[1].item.id;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Messages

void Control2D::OnButtonDown(LPARAM lParam, WPARAM wParam) {
  POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::SetCapture(hwnd_);
  pressAt_ = pt;
  int id = HitTest(pt.x, pt.y);
  press_ = Press::None;
  if (id != 0) {
    Point w = Map().Unmap(pt.x, pt.y);
    press_ = editMode_ ? Press::Drag : Press::Item;
    dragId_ = editMode_ ? id : 0;
    dragDelta_ = {};
    HWND self = hwnd_;
    vistrel::FireEvent(hwnd_, kItemClick,
                       {KesuVariant::Long(id), KesuVariant::Double(w.x), KesuVariant::Double(w.y),
                        KesuVariant::Bool((wParam & MK_SHIFT) != 0), KesuVariant::Bool((wParam & MK_CONTROL) != 0)});
    if (!::IsWindow(self)) return;
  } else if (viewMode_) {
    press_ = Press::Pan;
    panStart_ = Shown();
  }
}

void Control2D::OnMouseMove(LPARAM lParam) {
  if (press_ != Press::Drag && press_ != Press::Pan) return;
  POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  Mapping m = Map();
  double dx = (pt.x - pressAt_.x) / m.scale, dy = -(pt.y - pressAt_.y) / m.scale;
  if (press_ == Press::Drag) {
    dragDelta_ = {dx, dy};
  } else {
    Rect moved{panStart_.x1 - dx, panStart_.y1 - dy, panStart_.x2 - dx, panStart_.y2 - dy};
    if (!Usable(moved)) return;
    zoom_ = moved;
    hasZoom_ = true;
  }
  Changed();
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void Control2D::OnButtonUp(LPARAM lParam) {
  POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  Press press = press_;
  press_ = Press::None;
  if (::GetCapture() == hwnd_) ::ReleaseCapture();
  if (press != Press::Drag) return;
  OnMouseMove(lParam);
  Point delta = dragDelta_;
  dragId_ = 0;
  dragDelta_ = {};
  Changed();
  ::InvalidateRect(hwnd_, nullptr, TRUE);
  int moved = std::max(std::abs(pt.x - pressAt_.x), std::abs(pt.y - pressAt_.y));
  if (moved > kDragThreshold) {
    vistrel::FireEvent(hwnd_, kDragMove, {KesuVariant::Double(delta.x), KesuVariant::Double(delta.y)});
  }
}

bool Control2D::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_PAINT: {
      CWnd* wnd = CWnd::FromHandle(hwnd_);
      CPaintDC dc(wnd);
      int w, h;
      ClientSize(&w, &h);
      if (w > 0 && h > 0) {
        RECT rc{0, 0, w, h};
        ::FillRect(dc.GetSafeHdc(), &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        DCPainter painter(dc.GetSafeHdc());
        Paint(painter, MapFor(Shown(), w, h), w, h, true);
      }
      *result = 0;
      return true;
    }
    case WM_ERASEBKGND:
      *result = 1;
      return true;
    case WM_SIZE:
      Changed();
      return false;
    case WM_LBUTTONDOWN:
      OnButtonDown(lParam, wParam);
      *result = 0;
      return true;
    case WM_MOUSEMOVE:
      OnMouseMove(lParam);
      *result = 0;
      return true;
    case WM_LBUTTONUP:
      OnButtonUp(lParam);
      *result = 0;
      return true;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      if (press_ != Press::None && ::GetCapture() != hwnd_) {
        press_ = Press::None;
        dragId_ = 0;
        dragDelta_ = {};
        Changed();
        ::InvalidateRect(hwnd_, nullptr, TRUE);
      }
      return false;
    case WM_RBUTTONUP: {
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ::ClientToScreen(hwnd_, &pt);
      long chosen = menu_.Track(hwnd_, pt);
      if (chosen != 0) vistrel::FireEvent(hwnd_, kMenuCommand, {KesuVariant::Long(chosen)});
      *result = 0;
      return true;
    }
    case WM_MOUSEWHEEL: {
      *result = 0;
      if (!viewMode_) return true;
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ::ScreenToClient(hwnd_, &pt);
      int delta = static_cast<short>(HIWORD(wParam));
      Mapping m = Map();
      Point at = m.Unmap(pt.x, pt.y);
      double factor = std::pow(1.25, -delta / 120.0);
      Rect v = Visible();
      Rect zoomed{at.x + (v.x1 - at.x) * factor, at.y + (v.y1 - at.y) * factor, at.x + (v.x2 - at.x) * factor,
                  at.y + (v.y2 - at.y) * factor};
      if (!Usable(zoomed)) return true;  // as far as numbers go
      zoom_ = zoomed;
      hasZoom_ = true;
      Changed();
      ::InvalidateRect(hwnd_, nullptr, TRUE);
      return true;
    }
    default:
      return false;
  }
}

std::string Control2D::Dump() const {
  std::ostringstream out;
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i].item;
    char head[160];
    std::snprintf(head, sizeof(head), "%zu %s id=%d mode=%d colour=0x%06x line=%d fill=%d flag=%d (", i, KindName(it.kind),
                  it.id, it.mode, static_cast<unsigned>(it.pen.colour), it.pen.lineKind, it.pen.fillKind,
                  it.pen.flag ? 1 : 0);
    out << head;
    for (size_t k = 0; k < it.args.size(); ++k) out << (k ? ", " : "") << it.args[k];
    out << ")";
    for (const std::string& t : it.texts) out << " \"" << t << "\"";
    out << "\n";
  }
  return out.str();
}

// ---------------------------------------------------------------------------
// Registration and inspection

namespace {

vistrel::Windows<Control2D>& Controls() {
  static auto* windows = new vistrel::Windows<Control2D>;
  return *windows;
}

LRESULT CALLBACK Control2DProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return vistrel::ControlWindowProc(Controls(), hwnd, message, wParam, lParam);
}

std::shared_ptr<Control2D> Of(HWND hwnd) { return Controls().Get(hwnd); }

// The class is there in every program that loads the library.
[[maybe_unused]] const bool registered = (Register(), true);

}  // namespace

void Register() { vistrel::RegisterControl(kVistrel2DClass, kVistrel2DClsid, Control2DProc); }

const char* KindName(Kind kind) {
  static const char* names[] = {"Line", "Polygon", "Rectangle", "Arc", "Circle", "Text",
                                "TextInRect", "Dimension", "PointLoad", "LineLoad", "Symbol"};
  return names[static_cast<int>(kind)];
}

std::vector<TextCell> TextCells(HWND control) {
  auto c = Of(control);
  return c ? c->TextCells() : std::vector<TextCell>{};
}
std::vector<PaintedText> PaintedTexts(HWND control) {
  auto c = Of(control);
  return c ? c->PaintedTexts() : std::vector<PaintedText>{};
}
std::vector<Item> Items(HWND control) {
  auto c = Of(control);
  return c ? c->Items() : std::vector<Item>{};
}
bool Extents(HWND control, Rect* box) {
  auto c = Of(control);
  *box = Rect{};
  return c && c->Extents(box);
}
Rect WorldWindow(HWND control) {
  auto c = Of(control);
  return c ? c->WorldWindow() : Rect{};
}
Rect Visible(HWND control) {
  auto c = Of(control);
  return c ? c->Visible() : Rect{};
}
void WorldToClient(HWND control, double x, double y, double* px, double* py) {
  auto c = Of(control);
  DPoint p = c ? c->Map().Map({x, y}) : DPoint{};
  *px = p.x;
  *py = p.y;
}
void ClientToWorld(HWND control, double px, double py, double* x, double* y) {
  auto c = Of(control);
  Point p = c ? c->Map().Unmap(px, py) : Point{};
  *x = p.x;
  *y = p.y;
}
int HitTest(HWND control, int x, int y) {
  auto c = Of(control);
  return c ? c->HitTest(x, y) : 0;
}
std::vector<vistrel::ContextMenu::Entry> Menu(HWND control) {
  auto c = Of(control);
  return c ? c->Menu().Entries() : std::vector<vistrel::ContextMenu::Entry>{};
}
Title GetTitle(HWND control) {
  auto c = Of(control);
  return c ? c->GetTitle() : Title{};
}
Title ShownTitle(HWND control) {
  auto c = Of(control);
  return c ? c->ShownTitle() : Title{};
}
bool ViewMode(HWND control) {
  auto c = Of(control);
  return c && c->ViewMode();
}
bool EditMode(HWND control) {
  auto c = Of(control);
  return c && c->EditMode();
}
Pen CurrentPen(HWND control) {
  auto c = Of(control);
  return c ? c->CurrentPen() : Pen{};
}
int RefusedCount(HWND control) {
  auto c = Of(control);
  return c ? c->dispatcher().RefusedCount() : 0;
}
std::vector<vistrel::CallRecord> CallLog(HWND control) {
  auto c = Of(control);
  return c ? c->dispatcher().Log() : std::vector<vistrel::CallRecord>{};
}
void ClearCallLog(HWND control) {
  if (auto c = Of(control)) c->dispatcher().ClearLog();
}
std::string Dump(HWND control) {
  auto c = Of(control);
  return c ? c->Dump() : std::string();
}
double TextWidth(double height, const std::string& text) { return TextWidthAt(height, vistrel::ToUtf8(text)); }

}  // namespace vistrel2d
