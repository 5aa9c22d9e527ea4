// The control window: automation calls by dispatch id, painting, the user's
// turning, moving and zooming of the view, the context menu, the view state
// as an array of floats, triangulation for callers and the BMP export.
#include <algorithm>
#include <cmath>
#include <memory>

#include "bmp.h"
#include "kesupath.h"
#include "model.h"
#include "render.h"
#include "vistrel3d.h"
#include "vistrelbase.h"
#include "wingdi.h"

namespace vistrel3d {

namespace {

// Above this a count is no drawing but a broken caller.
constexpr long kMaxCount = 1000000;
// Dragging turns the view by this many degrees per pixel.
constexpr double kDegreesPerPixel = 0.5;
constexpr int kEventMenuCommand = 1;
// The bitmap goes into the report, which sets a picture as wide as the
// page's text. The view fits the scene into the picture's shorter side, so
// a picture of a wide, low client (the preview's strip) would print the
// scene small and its texts a millimetre high. The bitmap is therefore the
// view in the shape of a printed picture, 4 : 3, as wide as the client and
// at least kExportWidth pixels, so that scene and texts keep one share of
// the printed width whatever the client's shape; kExportWidthMost keeps it
// within what the renderer draws.
constexpr int kExportWidth = 1024, kExportWidthMost = 3200;

class Control3D {
 public:
  explicit Control3D(HWND h);
  vistrel::Dispatcher& dispatcher() { return dispatcher_; }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // The picture of the current state at a size, texts included.
  const Frame& Picture(int width, int height);
  const Frame& ClientPicture();
  // What a dimension's text should not cover, as counts of pixels over
  // any box: the picture's bodies and faces, and its lines and arrows.
  struct Cover {
    int width = 0, height = 0;
    std::vector<int> bodies, ink;  // summed-area tables, (width + 1) x (height + 1)
    void Build(const Frame& f, const Scene& scene);
    static int Count(const std::vector<int>& table, int width, const RECT& box, int w, int h);
  };
  // A dimension line as the picture shows it.
  struct Segment {
    double ax, ay, bx, by;
    double Distance(double x, double y) const;
  };
  // Places a text clear of the boxes drawn before it; false where it can
  // only stand on one of them.
  static bool PlaceText(FrameText& t, SIZE extent, const std::vector<RECT>& drawn, const Cover* cover = nullptr,
                        const std::vector<Segment>* others = nullptr);
  void Changed() { ::InvalidateRect(hwnd_, nullptr, FALSE); }

  HWND hwnd_;
  vistrel::Dispatcher dispatcher_{"3D drawing control"};
  Model model_;
  View view_;
  RenderSettings settings_;
  vistrel::ContextMenu menu_;
  bool menuFresh_ = true;
  std::vector<double> triangles_;  // the last triangulation, as floats
  // The texts of the last bitmap written, where they stand in it.
  std::vector<TextBox> exportTexts_;

 private:
  void AddMethods();
  // Reads `count` numbers of the array argument i; false (refused) for a
  // null array or a value that is not a number.
  bool Numbers(vistrel::Call& call, size_t i, size_t count, std::vector<double>* out);
  // Reads n points (3n floats) of argument i; false (refused) for a null
  // array, a count out of range or a value that is not a number.
  bool Points(vistrel::Call& call, size_t i, long n, std::vector<Vec3>* out);
  bool Point(vistrel::Call& call, size_t i, Vec3* out) {
    std::vector<Vec3> p;
    if (!Points(call, i, 1, &p)) return false;
    *out = p[0];
    return true;
  }
  bool Finite(vistrel::Call& call, std::initializer_list<size_t> args);
  void Refuse(vistrel::Call& call, const char* why) { dispatcher_.Refuse(call, why); }
  void Apply(vistrel::Call& call, Refusal refusal) {
    if (refusal) Refuse(call, refusal);
  }
  void SaveBitmap(const std::string& path);
  void Paint();
  void ShowMenu(POINT client);

  struct Key {
    unsigned scene = 0, settings = 0;
    View view;
    int width = 0, height = 0;
    long background = 0;
    bool grid = false, shading = false, edges = false, axes = false;
    std::string labels[3];
    bool operator==(const Key&) const = default;
  };
  Key KeyFor(int width, int height) const;
  Frame frame_;
  Key frameKey_;
  bool framed_ = false;
  unsigned settingsVersion_ = 0;

  // The drag in progress.
  bool dragging_ = false;
  bool panning_ = false;
  POINT dragStart_{};
  View dragView_;
};

Control3D::Control3D(HWND h) : hwnd_(h) { AddMethods(); }

bool Control3D::Numbers(vistrel::Call& call, size_t i, size_t count, std::vector<double>* out) {
  if (count > 0 && !call.Ref<void>(i)) {
    Refuse(call, "no array");
    return false;
  }
  *out = call.ReadArray(i, count);
  for (double v : *out) {
    if (!std::isfinite(v)) {
      Refuse(call, "a value is not a number");
      return false;
    }
  }
  return true;
}

bool Control3D::Points(vistrel::Call& call, size_t i, long n, std::vector<Vec3>* out) {
  if (n < 0 || n > kMaxCount) {
    Refuse(call, "count out of range");
    return false;
  }
  std::vector<double> v;
  if (!Numbers(call, i, static_cast<size_t>(n) * 3, &v)) return false;
  out->clear();
  for (size_t k = 0; k + 2 < v.size(); k += 3) out->push_back({v[k], v[k + 1], v[k + 2]});
  return true;
}

bool Control3D::Finite(vistrel::Call& call, std::initializer_list<size_t> args) {
  for (size_t i : args) {
    if (!std::isfinite(call.Double(i))) {
      Refuse(call, "a value is not a number");
      return false;
    }
  }
  return true;
}

void Control3D::AddMethods() {
  using vistrel::Call;
  auto add = [this](DISPID id, const char* name, const char* params, VARTYPE result,
                    std::function<void(Call&)> handler) {
    dispatcher_.Add(vistrel::Method{id, name, params, result}, std::move(handler));
  };
  add(1, "Refresh", VTS_NONE, VT_EMPTY, [this](Call&) {
    model_.Refresh();
    menuFresh_ = true;
    Changed();
  });
  add(2, "DrawPolyline", VTS_I2 VTS_PR4, VT_EMPTY, [this](Call& c) {
    std::vector<Vec3> p;
    if (Points(c, 1, c.Long(0), &p)) model_.Polyline(p);
  });
  add(3, "DrawPolygonPtr", VTS_I2 VTS_PR4 VTS_BOOL, VT_EMPTY, [this](Call& c) {
    std::vector<Vec3> p;
    if (Points(c, 1, c.Long(0), &p)) model_.Face(p);
  });
  add(5, "AddContour", VTS_I4 VTS_PR4, VT_I4, [this](Call& c) {
    c.SetResult(KesuVariant::Long(0));
    const long n = c.Long(0);
    if (n < 1 || n > kMaxCount) {
      Refuse(c, "count out of range");
      return;
    }
    std::vector<double> v;
    if (!Numbers(c, 1, static_cast<size_t>(n) * 2, &v)) return;
    const long id = model_.AddContour(std::vector<float>(v.begin(), v.end()));
    if (!id) Refuse(c, "no contour id left");
    c.SetResult(KesuVariant::Long(id));
  });
  add(6, "ExtrudeContour", VTS_PR4 VTS_PR4 VTS_I4 VTS_I4 VTS_R4, VT_EMPTY, [this](Call& c) {
    Vec3 from, to;
    if (Point(c, 0, &from) && Point(c, 1, &to) && Finite(c, {4})) Apply(c, model_.Sweep(from, to, c.Long(2), c.Long(3)));
  });
  add(7, "MoveControl", VTS_I2 VTS_I2 VTS_I2 VTS_I2, VT_EMPTY, [this](Call& c) {
    // A page shrunk below its margins asks for a negative size: nothing shows.
    ::MoveWindow(hwnd_, static_cast<int>(c.Long(0)), static_cast<int>(c.Long(1)),
                 std::max(0, static_cast<int>(c.Long(2))), std::max(0, static_cast<int>(c.Long(3))), TRUE);
  });
  add(11, "SetCoordinateSystem", VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BOOL, VT_EMPTY, [this](Call& c) {
    Vec3 o, x, y, z;
    if (Point(c, 0, &o) && Point(c, 1, &x) && Point(c, 2, &y) && Point(c, 3, &z))
      Apply(c, model_.SetCoordinateSystem(o, x, y, z));
  });
  add(12, "SetBackgroundColor", VTS_I4, VT_EMPTY, [this](Call& c) {
    settings_.background = c.Int32(0);
    ++settingsVersion_;
    Changed();
  });
  add(13, "DrawPointLoad", VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_BSTR, VT_EMPTY, [this](Call& c) {
    Vec3 p, d;
    if (Point(c, 0, &p) && Point(c, 1, &d) && Finite(c, {2, 3}))
      Apply(c, model_.PointLoad(p, d, static_cast<float>(c.Double(2)), static_cast<float>(c.Double(3)), c.Text(4)));
  });
  add(14, "DrawLineLoad", VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_R4 VTS_I4 VTS_BSTR VTS_BSTR, VT_EMPTY,
      [this](Call& c) {
        Vec3 a, b, d;
        if (Point(c, 0, &a) && Point(c, 1, &b) && Point(c, 2, &d) && Finite(c, {3, 4, 5}))
          Apply(c, model_.LineLoad(a, b, d, static_cast<float>(c.Double(3)), static_cast<float>(c.Double(4)),
                                   static_cast<float>(c.Double(5)), c.Text(7), c.Text(8)));
      });
  add(15, "DrawPolylineLoad", VTS_I4 VTS_PR4 VTS_PR4 VTS_R4 VTS_PR4 VTS_BSTR, VT_EMPTY, [this](Call& c) {
    std::vector<Vec3> p;
    Vec3 d;
    if (!Points(c, 1, c.Long(0), &p) || !Point(c, 2, &d) || !Finite(c, {3})) return;
    std::vector<double> v;
    if (!Numbers(c, 4, p.size(), &v)) return;
    Apply(c, model_.PolylineLoad(p, d, static_cast<float>(c.Double(3)), std::vector<float>(v.begin(), v.end()),
                                 c.Text(5)));
  });
  add(16, "SetStyle", VTS_I4 VTS_BOOL VTS_BSTR VTS_I2 VTS_R4, VT_EMPTY, [this](Call& c) {
    if (!Finite(c, {4})) return;
    model_.style = Style{c.Int32(0), c.Bool(1), c.Text(2), static_cast<int>(c.Long(3)), static_cast<float>(c.Double(4))};
    if (model_.style.font.empty()) model_.style.font = "Arial";
  });
  add(17, "DrawText", VTS_PR4 VTS_BSTR, VT_EMPTY, [this](Call& c) {
    Vec3 p;
    if (Point(c, 0, &p)) model_.Text(p, c.Text(1));
  });
  add(18, "DrawDimension", VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BSTR, VT_EMPTY, [this](Call& c) {
    Vec3 a, b, p, e;
    if (!Point(c, 0, &a) || !Point(c, 1, &b) || !Point(c, 2, &p) || !Point(c, 3, &e)) return;
    const float extents[3] = {static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.z)};
    model_.Dimension(a, b, p, extents, c.Text(4));
  });
  add(22, "DrawSymbol", VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_BOOL, VT_EMPTY, [this](Call& c) {
    Vec3 p, d, s;
    if (Point(c, 0, &p) && Point(c, 1, &d) && Point(c, 2, &s) && Finite(c, {3}))
      Apply(c, model_.Symbol(p, d, s, static_cast<float>(c.Double(3))));
  });
  add(23, "SetDisplayFlags", VTS_BOOL VTS_BOOL VTS_BOOL, VT_EMPTY, [this](Call& c) {
    settings_.grid = c.Bool(0);
    settings_.shading = c.Bool(1);
    settings_.edges = c.Bool(2);
    ++settingsVersion_;
    Changed();
  });
  add(30, "GetPerspectiveSize", VTS_NONE, VT_I4, [](Call& c) { c.SetResult(KesuVariant::Long(kPerspectiveSize)); });
  add(31, "GetPerspective", VTS_PR4, VT_EMPTY, [this](Call& c) {
    if (!c.WriteArray(0, {kPerspectiveLayout, view_.yaw, view_.pitch, view_.roll, view_.zoom, view_.panX, view_.panY,
                          0.0}))
      Refuse(c, "no array");
  });
  add(32, "SetPerspective", VTS_PR4, VT_EMPTY, [this](Call& c) {
    if (!c.Ref<void>(0)) {
      Refuse(c, "no array");
      return;
    }
    const std::vector<double> v = c.ReadArray(0, kPerspectiveSize);
    for (double x : v) {
      if (!std::isfinite(x)) {
        Refuse(c, "a value is not a number; the view stays");
        return;
      }
    }
    // Only our own layout is read: another one would turn into a wrong view.
    if (v[0] != kPerspectiveLayout || v[7] != 0.0 || !(v[4] > 0)) {
      Refuse(c, "not a view state of this control; the view stays");
      return;
    }
    view_ = View{static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]),
                 static_cast<float>(v[4]), static_cast<float>(v[5]), static_cast<float>(v[6])};
    Changed();
  });
  add(33, "SaveBitmap", VTS_BSTR, VT_EMPTY, [this](Call& c) { SaveBitmap(c.Text(0)); });
  add(36, "AddMenuItem", VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL, VT_EMPTY, [this](Call& c) {
    if (menuFresh_) {
      menu_.Clear();
      menuFresh_ = false;
    }
    menu_.Add(c.Text(0), c.Int32(1), c.Bool(2), c.Bool(3));
  });
  add(38, "SetAxisLabels", VTS_BOOL VTS_BSTR VTS_BSTR VTS_BSTR, VT_EMPTY, [this](Call& c) {
    settings_.axes = c.Bool(0);
    for (size_t i = 0; i < 3; ++i) settings_.axisLabels[i] = c.Text(i + 1);
    ++settingsVersion_;
    Changed();
  });
  add(39, "Triangulate", VTS_I4 VTS_PR4, VT_I4, [this](Call& c) {
    c.SetResult(KesuVariant::Long(0));
    triangles_.clear();
    std::vector<Vec3> p;
    if (!Points(c, 1, c.Long(0), &p)) return;
    for (const Triangle& t : Triangulate(p))
      for (const Vec3& v : t) triangles_.insert(triangles_.end(), {v.x, v.y, v.z});
    c.SetResult(KesuVariant::Long(static_cast<long>(triangles_.size())));
  });
  add(40, "GetTriangles", VTS_PR4, VT_I4, [this](Call& c) {
    c.SetResult(KesuVariant::Long(0));
    if (triangles_.empty()) return;
    if (!c.WriteArray(0, triangles_)) {
      Refuse(c, "no array");
      return;
    }
    c.SetResult(KesuVariant::Long(static_cast<long>(triangles_.size())));
  });
}

Control3D::Key Control3D::KeyFor(int width, int height) const {
  Key k;
  k.scene = model_.Version();
  k.settings = settingsVersion_;
  k.view = view_;
  k.width = width;
  k.height = height;
  k.background = settings_.background;
  k.grid = settings_.grid, k.shading = settings_.shading, k.edges = settings_.edges, k.axes = settings_.axes;
  for (int i = 0; i < 3; ++i) k.labels[i] = settings_.axisLabels[i];
  return k;
}

namespace {

// The box of a text of this extent at its anchor as placed.
RECT BoxAt(double x, double y, TextPlace place, SIZE extent) {
  const LONG ax = static_cast<LONG>(std::lround(std::clamp(x, -1e6, 1e6)));
  const LONG ay = static_cast<LONG>(std::lround(std::clamp(y, -1e6, 1e6)));
  switch (place) {
    case TextPlace::CentredAbove:
      return RECT{ax - extent.cx / 2, ay - extent.cy, ax - extent.cx / 2 + extent.cx, ay};
    case TextPlace::CentredBelow:
      return RECT{ax - extent.cx / 2, ay, ax - extent.cx / 2 + extent.cx, ay + extent.cy};
    case TextPlace::LowerLeft:
      break;
  }
  return RECT{ax, ay - extent.cy, ax + extent.cx, ay};
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void Control3D::Cover::Build(const Frame& f, const Scene& scene) {
  width = f.width, height = f.height;
  const size_t stride = static_cast<size_t>(width) + 1;
  bodies.assign(stride * (static_cast<size_t>(height) + 1), 0);
  ink.assign(bodies.size(), 0);
  for (int y = 0; y < height; ++y) {
    int bodyRow = 0, inkRow = 0;
    for (int x = 0; x < width; ++x) {
      const int id = f.ids[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      if (id > 0 && static_cast<size_t>(id) <= scene.items.size()) {
        const ItemKind kind = scene.items[static_cast<size_t>(id) - 1].kind;
        if (kind == ItemKind::Face || kind == ItemKind::Body) ++bodyRow;
        else if (kind != ItemKind::Text) ++inkRow;
      }
      const size_t at = (static_cast<size_t>(y) + 1) * stride + static_cast<size_t>(x) + 1;
      bodies[at] = bodies[at - stride] + bodyRow;
      ink[at] = ink[at - stride] + inkRow;
    }
  }
}

int Control3D::Cover::Count(const std::vector<int>& table, int width, const RECT& box, int w, int h) {
  const long x1 = std::clamp<long>(box.left, 0, w), x2 = std::clamp<long>(box.right, 0, w);
  const long y1 = std::clamp<long>(box.top, 0, h), y2 = std::clamp<long>(box.bottom, 0, h);
  if (x2 <= x1 || y2 <= y1) return 0;
  const size_t stride = static_cast<size_t>(width) + 1;
  const auto at = [&](long x, long y) { return table[static_cast<size_t>(y) * stride + static_cast<size_t>(x)]; };
  return at(x2, y2) - at(x1, y2) - at(x2, y1) + at(x1, y1);
}

// A dimension's text stands beside its line, clear of it, centred on the
// line's middle. Where that place is taken it moves as a drafter would:
// along the line (within its length), to the line's other side, or a row
// further out; never onto a text drawn before it. Of the free places it
// takes the one that covers the fewest lines and bodies of the picture,
// then the nearest; a place nearer to another dimension's line than to
// its own is taken only where no other is free, and where nothing beside
// its line is free, the nearest free place in the picture. A text that
// finds no free place at all, or is larger than the picture, is left out:
// over another it could not be read, nor could the other.
double Control3D::Segment::Distance(double x, double y) const {
  const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  const double s = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(x - (ax + s * dx), y - (ay + s * dy));
}

bool Control3D::PlaceText(FrameText& t, SIZE extent, const std::vector<RECT>& drawn, const Cover* cover,
                          const std::vector<Segment>* others) {
  auto free = [&](const RECT& box) {
    for (const RECT& other : drawn)
      if (Overlap(box, other)) return false;
    return true;
  };
  RECT box = BoxAt(t.x, t.y, t.place, extent);
  if (!t.movable) {
    t.left = box.left, t.top = box.top, t.right = box.right, t.bottom = box.bottom;
    return free(box);
  }
  const double w = extent.cx, h = extent.cy;
  // n: square to the line, towards the dimension's side as drawn.
  double nx = t.sx - t.ux * (t.sx * t.ux + t.sy * t.uy), ny = t.sy - t.uy * (t.sx * t.ux + t.sy * t.uy);
  double nl = std::hypot(nx, ny);
  if (!(nl > 1e-6)) nx = -t.uy, ny = t.ux, nl = 1;
  nx /= nl, ny /= nl;
  // How far the box reaches along n from its centre, and the gap it keeps.
  const double support = std::fabs(nx) * w / 2 + std::fabs(ny) * h / 2;
  const double gap = std::max(2.0, 0.25 * h);
  const double step = std::max(4.0, w / 4);
  const double reach = t.half + w / 2;
  const auto boxAround = [&](double cx, double cy) {
    const LONG left = static_cast<LONG>(std::lround(std::clamp(cx - w / 2, -1e6, 1e6)));
    const LONG top = static_cast<LONG>(std::lround(std::clamp(cy - h / 2, -1e6, 1e6)));
    return RECT{left, top, left + extent.cx, top + extent.cy};
  };
  // A text larger than the picture cannot be shown.
  if (cover && !(w < cover->width && h < cover->height)) return false;
  const bool fits = cover != nullptr;
  const auto inside = [&](const RECT& r) {
    return !fits || (r.left >= 0 && r.top >= 0 && r.right <= cover->width && r.bottom <= cover->height);
  };
  const Segment own{t.mx - t.ux * t.half, t.my - t.uy * t.half, t.mx + t.ux * t.half, t.my + t.uy * t.half};
  const auto stranger = [&](double cx, double cy) {
    if (!others) return false;
    const double mine = own.Distance(cx, cy);
    for (const Segment& o : *others)
      if (o.Distance(cx, cy) < mine) return true;
    return false;
  };
  double best = INFINITY;
  RECT bestBox{};
  const auto besideTheLine = [&](bool strangersAllowed) {
    for (const int sideSign : {1, -1}) {
      for (int row = 0; row < 6; ++row) {
        const double out = gap + support + row * (2 * support + gap);
        for (int k = 0; k <= 16; ++k) {
          for (const int sign : {1, -1}) {
            if (k == 0 && sign < 0) continue;
            const double shift = sign * k * step;
            if (std::fabs(shift) > reach) continue;
            const double cx = t.mx + t.ux * shift + nx * sideSign * out;
            const double cy = t.my + t.uy * shift + ny * sideSign * out;
            const RECT candidate = boxAround(cx, cy);
            if (!free(candidate) || !inside(candidate)) continue;
            if (!strangersAllowed && stranger(cx, cy)) continue;
            double cost = std::fabs(shift) + row * (2 * support + gap) * 1.5 + (sideSign < 0 ? h : 0);
            if (fits) {
              cost += 4.0 * Cover::Count(cover->ink, cover->width, candidate, cover->width, cover->height) +
                      0.25 * Cover::Count(cover->bodies, cover->width, candidate, cover->width, cover->height);
            }
            if (cost < best) best = cost, bestBox = candidate;
          }
        }
      }
    }
  };
  besideTheLine(false);
  if (!std::isfinite(best)) besideTheLine(true);
  if (!std::isfinite(best) && fits) {
    // Rings of places about the line's middle, the nearest free one.
    const double ring = std::max(4.0, h / 2);
    const double farthest = std::hypot(cover->width, cover->height);
    for (double r = ring; r <= farthest && !std::isfinite(best); r += ring) {
      const int around = std::max(8, static_cast<int>(2 * 3.14159265358979 * r / ring));
      for (int i = 0; i < around; ++i) {
        const double a = 2 * 3.14159265358979 * i / around;
        const RECT candidate = boxAround(t.mx + r * std::cos(a), t.my + r * std::sin(a));
        if (!free(candidate) || !inside(candidate)) continue;
        const double cost = Cover::Count(cover->ink, cover->width, candidate, cover->width, cover->height);
        if (cost < best) best = cost, bestBox = candidate;
      }
    }
  }
  if (!std::isfinite(best)) return false;
  box = bestBox;
  // Drawn from its lower-left corner.
  t.place = TextPlace::LowerLeft;
  t.x = box.left;
  t.y = box.bottom;
  t.left = box.left, t.top = box.top, t.right = box.right, t.bottom = box.bottom;
  return true;
}

const Frame& Control3D::Picture(int width, int height) {
  const Key key = KeyFor(width, height);
  if (framed_ && key == frameKey_) return frame_;
  Render(model_.Shown(), view_, settings_, width, height, frame_);
  frameKey_ = key;
  framed_ = true;
  if (frame_.empty()) {
    if (static_cast<long long>(width) * height > kMaxFramePixels)
      KesuWindowLog("3D drawing control: a picture of %d x %d pixels is too large to draw", width, height);
    return frame_;
  }
  if (frame_.texts.empty()) return frame_;
  // Texts go on top through the drawing library, which knows the fonts.
  HDC dc = ::CreateCompatibleDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(nullptr, width, height);
  HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), frame_.pixels.data(), &info, DIB_RGB_COLORS);
  ::SetBkMode(dc, TRANSPARENT);
  const auto fontFor = [](const FrameText& t) {
    return ::CreateFontA(-t.pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, t.font.c_str());
  };
  // The texts that stay where they are first, then the dimensions' texts
  // in order, each kept clear of those before it.
  std::vector<SIZE> extents;
  for (const FrameText& t : frame_.texts) {
    HFONT font = fontFor(t);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, t.text.c_str(), static_cast<int>(t.text.size()), &extent);
    extents.push_back(extent);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
  }
  std::vector<RECT> placed;
  std::vector<bool> shown(frame_.texts.size(), false);
  for (size_t i = 0; i < frame_.texts.size(); ++i) {
    FrameText& t = frame_.texts[i];
    if (t.movable) continue;
    shown[i] = PlaceText(t, extents[i], placed);
    if (shown[i]) placed.push_back(RECT{t.left, t.top, t.right, t.bottom});
  }
  Cover cover;
  bool covered = false;
  std::vector<Segment> lines;
  for (const FrameText& t : frame_.texts) {
    if (t.movable)
      lines.push_back({t.mx - t.ux * t.half, t.my - t.uy * t.half, t.mx + t.ux * t.half, t.my + t.uy * t.half});
  }
  std::vector<Segment> others;
  for (size_t i = 0, line = 0; i < frame_.texts.size(); ++i) {
    FrameText& t = frame_.texts[i];
    if (!t.movable) continue;
    if (!covered) cover.Build(frame_, model_.Shown()), covered = true;
    others = lines;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(line++));
    shown[i] = PlaceText(t, extents[i], placed, &cover, &others);
    if (shown[i]) placed.push_back(RECT{t.left, t.top, t.right, t.bottom});
  }
  // A dimension's text is drawn on the picture's background colour (as a
  // text drawn opaque), so that it stays readable where it must stand on a
  // body of its own colour or across a line. What is drawn is what the
  // texts' boxes tell: each is measured again as it is painted.
  ::SetBkColor(dc, static_cast<COLORREF>(settings_.background & 0xFFFFFF));
  std::vector<FrameText> painted;
  for (size_t i = 0; i < frame_.texts.size(); ++i) {
    if (!shown[i]) continue;
    FrameText t = frame_.texts[i];
    HFONT font = fontFor(t);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, t.movable ? OPAQUE : TRANSPARENT);
    ::SetTextColor(dc, static_cast<COLORREF>(t.colour & 0xFFFFFF));
    UINT align = TA_LEFT | TA_BOTTOM;
    if (t.place == TextPlace::CentredAbove) align = TA_CENTER | TA_BOTTOM;
    if (t.place == TextPlace::CentredBelow) align = TA_CENTER | TA_TOP;
    ::SetTextAlign(dc, align);
    const int x = static_cast<int>(std::lround(std::clamp(t.x, -1e6, 1e6)));
    const int y = static_cast<int>(std::lround(std::clamp(t.y, -1e6, 1e6)));
    ::TextOutA(dc, x, y, t.text.c_str(), static_cast<int>(t.text.size()));
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, t.text.c_str(), static_cast<int>(t.text.size()), &extent);
    const RECT box = BoxAt(x, y, t.place, extent);
    t.left = box.left, t.top = box.top, t.right = box.right, t.bottom = box.bottom;
    painted.push_back(std::move(t));
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
  }
  frame_.texts = std::move(painted);
  ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), frame_.pixels.data(), &info, DIB_RGB_COLORS);
  for (uint32_t& p : frame_.pixels) p &= 0xFFFFFF;
  ::SelectObject(dc, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  return frame_;
}

const Frame& Control3D::ClientPicture() {
  RECT r{};
  ::GetClientRect(hwnd_, &r);
  return Picture(r.right - r.left, r.bottom - r.top);
}

void Control3D::SaveBitmap(const std::string& path) {
  RECT r{};
  ::GetClientRect(hwnd_, &r);
  const int width = std::clamp(static_cast<int>(r.right - r.left), kExportWidth, kExportWidthMost);
  const int height = (3 * width + 2) / 4;
  const Frame& f = Picture(width, height);
  exportTexts_.clear();
  for (const FrameText& t : f.texts) exportTexts_.push_back(TextBox{t.text, t.left, t.top, t.right, t.bottom});
  std::string why;
  if (f.empty()) why = "the picture is too large";
  else why = WriteFileReplacing(KesuToNativePath(path.c_str()), EncodeBmp(f.width, f.height, f.pixels));
  if (why.empty()) return;
  CString text;
  text.Format("3D drawing control: could not write the bitmap \"%s\": %s", path.c_str(), why.c_str());
  throw new COleDispatchException(text, 33);
}

void Control3D::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd_, &ps);
  const Frame& f = ClientPicture();
  if (dc && !f.empty()) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = f.width;
    info.bmiHeader.biHeight = -f.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(f.width), static_cast<DWORD>(f.height), 0, 0, 0,
                        static_cast<UINT>(f.height), f.pixels.data(), &info, DIB_RGB_COLORS);
  }
  ::EndPaint(hwnd_, &ps);
}

void Control3D::ShowMenu(POINT client) {
  POINT screen = client;
  ::ClientToScreen(hwnd_, &screen);
  const long command = menu_.Track(hwnd_, screen);
  if (command) vistrel::FireEvent(hwnd_, kEventMenuCommand, {KesuVariant::Long(command)});
}

bool Control3D::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_PAINT:
      Paint();
      return true;
    case WM_ERASEBKGND:
      *result = 1;  // the picture covers the whole client area
      return true;
    case WM_SIZE:
      Changed();
      return false;
    case WM_LBUTTONDOWN:
      dragging_ = true;
      panning_ = (wParam & MK_SHIFT) != 0;
      dragStart_ = at;
      dragView_ = view_;
      ::SetCapture(hwnd_);
      return true;
    case WM_MOUSEMOVE: {
      if (!dragging_) return false;
      RECT r{};
      ::GetClientRect(hwnd_, &r);
      const double dx = at.x - dragStart_.x, dy = at.y - dragStart_.y;
      View v = dragView_;
      if (panning_) {
        v.panX = static_cast<float>(dragView_.panX + dx / std::max(1L, static_cast<long>(r.right)));
        v.panY = static_cast<float>(dragView_.panY + dy / std::max(1L, static_cast<long>(r.bottom)));
      } else {
        v.yaw = static_cast<float>(std::remainder(dragView_.yaw + dx * kDegreesPerPixel, 360.0));
        v.pitch = static_cast<float>(std::remainder(dragView_.pitch + dy * kDegreesPerPixel, 360.0));
      }
      if (!(v == view_)) {
        view_ = v;
        Changed();
      }
      return true;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_) {
        dragging_ = false;
        if (message == WM_LBUTTONUP) ::ReleaseCapture();
      }
      return message == WM_LBUTTONUP;
    case WM_LBUTTONDBLCLK:
      view_ = View{};
      Changed();
      return true;
    case WM_MOUSEWHEEL: {
      const double notches = static_cast<short>(HIWORD(wParam)) / 120.0;
      view_.zoom = static_cast<float>(std::clamp(view_.zoom * std::pow(1.1, notches), 1e-3, 1e3));
      Changed();
      return true;
    }
    case WM_RBUTTONUP:
      ShowMenu(at);
      return true;
    default:
      return false;
  }
}

vistrel::Windows<Control3D>& AllWindows() {
  static auto* windows = new vistrel::Windows<Control3D>();
  return *windows;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return vistrel::ControlWindowProc(AllWindows(), hwnd, message, wParam, lParam);
}

std::shared_ptr<Control3D> Find(HWND hwnd) { return AllWindows().Get(hwnd); }

// The class is registered when the library is loaded, so that templates and
// CreateControl find it in every program that links the library.
[[maybe_unused]] const bool registered = [] {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;  // a double click returns to the default view
  wc.lpfnWndProc = WindowProc;
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = KESU_VISTREL3D_CLASS;
  ::RegisterClassA(&wc);
  vistrel::RegisterControl(KESU_VISTREL3D_CLASS, KESU_VISTREL3D_CLSID, WindowProc);
  return true;
}();

}  // namespace

}  // namespace vistrel3d

using vistrel3d::Find;

const vistrel3d::Scene* Vistrel3DShownScene(HWND control) {
  auto c = Find(control);
  return c ? &c->model_.Shown() : nullptr;
}

const vistrel3d::Scene* Vistrel3DDrawnScene(HWND control) {
  auto c = Find(control);
  return c ? &c->model_.Drawn() : nullptr;
}

vistrel3d::Style Vistrel3DStyle(HWND control) {
  auto c = Find(control);
  return c ? c->model_.style : vistrel3d::Style{};
}

vistrel3d::View Vistrel3DView(HWND control) {
  auto c = Find(control);
  return c ? c->view_ : vistrel3d::View{};
}

std::vector<std::pair<long, std::vector<float>>> Vistrel3DContours(HWND control) {
  auto c = Find(control);
  return c ? c->model_.Contours() : std::vector<std::pair<long, std::vector<float>>>{};
}

vistrel3d::Pick Vistrel3DPickAt(HWND control, int x, int y) {
  auto c = Find(control);
  vistrel3d::Pick pick;
  if (!c) return pick;
  const vistrel3d::Frame& f = c->ClientPicture();
  if (x < 0 || y < 0 || x >= f.width || y >= f.height) return pick;
  const size_t k = static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x);
  pick.item = f.ids[k];
  if (pick.item && std::isfinite(f.depth[k])) {
    vistrel3d::Projection proj(c->model_.Shown(), c->view_, f.width, f.height);
    pick.world = proj.Unproject(x + 0.5, y + 0.5, f.depth[k]);
  }
  return pick;
}

std::vector<vistrel3d::MenuEntry> Vistrel3DMenu(HWND control) {
  std::vector<vistrel3d::MenuEntry> out;
  if (auto c = Find(control))
    for (const auto& e : c->menu_.Entries()) out.push_back({e.text, e.command, e.enabled, e.checked});
  return out;
}

std::vector<std::string> Vistrel3DCallLog(HWND control) {
  std::vector<std::string> out;
  if (auto c = Find(control))
    for (const auto& r : c->dispatcher_.Log()) out.push_back(r.Text());
  return out;
}

int Vistrel3DRefusedCount(HWND control) {
  auto c = Find(control);
  return c ? c->dispatcher_.RefusedCount() : 0;
}
std::vector<vistrel3d::TextBox> Vistrel3DBitmapTextBoxes(HWND control) {
  auto c = Find(control);
  return c ? c->exportTexts_ : std::vector<vistrel3d::TextBox>{};
}

std::vector<vistrel3d::TextBox> Vistrel3DTextBoxes(HWND control) {
  std::vector<vistrel3d::TextBox> boxes;
  auto c = Find(control);
  if (!c) return boxes;
  for (const vistrel3d::FrameText& t : c->ClientPicture().texts)
    boxes.push_back(vistrel3d::TextBox{t.text, t.left, t.top, t.right, t.bottom});
  return boxes;
}
