#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>

#include "wingdi.h"

namespace vistrel2d {

namespace {

constexpr double kPi = std::numbers::pi;

Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point Mul(Point a, double k) { return {a.x * k, a.y * k}; }
double Len(Point a) { return std::hypot(a.x, a.y); }

Shape Poly(std::vector<Point> pts, bool closed, FillRule fill = FillRule::None) {
  Shape s;
  s.type = Shape::Poly;
  s.points = std::move(pts);
  s.closed = closed;
  s.fill = fill;
  return s;
}

// A filled arrowhead with its tip at `tip`, coming along the unit vector u.
Shape Head(Point tip, Point u, double size, FillRule fill) {
  Point n{-u.y, u.x};
  Point base = Sub(tip, Mul(u, size));
  return Poly({tip, Add(base, Mul(n, size / 3)), Sub(base, Mul(n, size / 3))}, true, fill);
}

Shape TextShape(Point anchor, double angle, double height, const std::string& text) {
  Shape s;
  s.type = Shape::Text;
  s.points = {anchor};
  s.angle = angle;
  s.height = height;
  s.text = text;
  MeasureText(s);
  TextCorners(s, s.cell);
  return s;
}

// The anchor that centres a text cell of this size on `centre`.
Point CentredAnchor(Point centre, double angle, double width, double height) {
  double a = angle * kPi / 180;
  Point u{std::cos(a), std::sin(a)}, n{-std::sin(a), std::cos(a)};
  return Sub(Sub(centre, Mul(u, width / 2)), Mul(n, height / 2));
}

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The item's arguments, with the ones a kind does not have read as 0.
struct Args {
  const std::vector<double>& v;
  double operator[](size_t i) const { return i < v.size() ? v[i] : 0.0; }
};

void BuildDimension(DrawnItem& d, const Args& a, const std::string& text) {
  Point p1{a[0], a[1]}, p2{a[2], a[3]};
  double e = a[4], f = a[5], h = a[6], arrow = a[7];
  Point dir = Sub(p2, p1);
  double length = Len(dir);
  if (length == 0) {
    d.extra.push_back(p1);
    return;
  }
  Point u = Mul(dir, 1 / length);
  d.shapes.push_back(Poly({p1, p2}, false));
  if (arrow > 0) {
    d.shapes.push_back(Head(p1, Mul(u, -1), arrow, FillRule::Solid));
    d.shapes.push_back(Head(p2, u, arrow, FillRule::Solid));
  }
  // Extension lines from the points, across the dimension.
  bool vertical = std::fabs(dir.y) > std::fabs(dir.x);
  Point ext = vertical ? Point{e, 0} : Point{0, -f};
  if (Len(ext) > 0) {
    d.shapes.push_back(Poly({p1, Add(p1, ext)}, false));
    d.shapes.push_back(Poly({p2, Add(p2, ext)}, false));
  }
  std::string shown = text;
  if (shown.empty()) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.2f", length);
    shown = buf;
  }
  if (Blank(shown) || h <= 0) return;
  // Readable from below or from the right: the angle in (-90, 90].
  double angle = std::atan2(dir.y, dir.x) * 180 / kPi;
  if (angle > 90) angle -= 180;
  if (angle <= -90) angle += 180;
  double r = angle * kPi / 180;
  Point along{std::cos(r), std::sin(r)}, normal{-std::sin(r), std::cos(r)};
  double width = TextWidthAt(h, shown);
  Point mid = Mul(Add(p1, p2), 0.5);
  Point anchor = Add(Sub(mid, Mul(along, width / 2)), Mul(normal, 0.2 * h));
  d.textShape = d.shapes.size();
  d.shapes.push_back(TextShape(anchor, angle, h, shown));
  d.movableText = true;
  d.from = p1;
  d.to = p2;
  d.arrow = arrow;
}

// One load arrow: tip, tail `len` back against the unit direction u.
void LoadArrow(DrawnItem& d, Point tip, Point u, double len, double head) {
  Point tail = Sub(tip, Mul(u, len));
  d.shapes.push_back(Poly({tail, tip}, false));
  if (head > 0) d.shapes.push_back(Head(tip, u, head, FillRule::HeadPen));
}

void BuildLineLoad(DrawnItem& d, const Args& a) {
  Point p1{a[0], a[1]}, p2{a[2], a[3]}, dir{a[4], a[5]};
  double l1 = a[6], l2 = a[7];
  double head = Len(dir);
  d.extra.push_back(p1);
  d.extra.push_back(p2);
  if (head == 0) return;
  Point u = Mul(dir, 1 / head);
  double span = Len(Sub(p2, p1));
  // About three heads apart, both ends at least; a bound keeps a tiny head
  // on a long segment from making a million arrows.
  double count = std::clamp(std::floor(span / (3 * head)) + 1, 2.0, 1000.0);
  int n = static_cast<int>(count);
  std::vector<Point> tails;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / (n - 1);
    Point tip = Add(p1, Mul(Sub(p2, p1), t));
    double len = l1 + (l2 - l1) * t;
    LoadArrow(d, tip, u, len, head);
    tails.push_back(Sub(tip, Mul(u, len)));
  }
  d.shapes.push_back(Poly(tails, false));
  for (size_t k = 0; k < 2 && k < d.item.texts.size(); ++k) {
    const std::string& text = d.item.texts[k];
    if (Blank(text)) continue;
    Point at = k == 0 ? tails.front() : tails.back();
    d.shapes.push_back(TextShape(at, 0, head, text));
  }
}

void BuildSymbol(DrawnItem& d, const Args& a) {
  Point p{a[0], a[1]}, dir{a[2], a[3]};
  long kind = std::lround(std::clamp(a[5], -2.0, 2.0));
  double len = Len(dir);
  d.extra.push_back(p);
  if (len == 0) return;
  Point u = Mul(dir, 1 / len);
  double head = len / 4;
  Point from = kind == -1 ? p : Sub(p, dir);
  Point to = kind == -1 ? Add(p, dir) : p;
  d.shapes.push_back(Poly({from, to}, false));
  d.shapes.push_back(Head(to, u, head, FillRule::HeadPen));
  if (kind == 1) d.shapes.push_back(Head(from, Mul(u, -1), head, FillRule::HeadPen));
}

}  // namespace

int EffectiveLineKind(int kind) { return kind >= 0 && kind <= 4 ? kind : 0; }

int EffectiveFillKind(int kind) {
  if (kind == 1) return 1;
  if (kind == 0 || kind == 2) return 0;
  return 3;
}

void TextCorners(const Shape& s, Point out[4]) {
  double a = s.angle * kPi / 180;
  Point u{std::cos(a), std::sin(a)}, n{-std::sin(a), std::cos(a)};
  Point p = s.points.empty() ? Point{} : s.points[0];
  out[0] = p;
  out[1] = Add(p, Mul(u, s.width));
  out[2] = Add(out[1], Mul(n, s.height));
  out[3] = Add(p, Mul(n, s.height));
}

void InkCorners(const Shape& s, Point out[4]) {
  double a = s.angle * kPi / 180;
  Point u{std::cos(a), std::sin(a)}, n{-std::sin(a), std::cos(a)};
  Point p = s.points.empty() ? Point{} : s.points[0];
  out[0] = Add(p, Mul(u, s.lead));
  out[1] = Add(out[0], Mul(u, s.inked));
  out[2] = Add(out[1], Mul(n, s.height));
  out[3] = Add(out[0], Mul(n, s.height));
}

void GroundCorners(const Shape& s, Point out[4]) {
  double a = s.angle * kPi / 180;
  Point u{std::cos(a), std::sin(a)}, n{-std::sin(a), std::cos(a)};
  Point p = s.points.empty() ? Point{} : s.points[0];
  // The cell's margins, where a line beside the text may pass, stay
  // uncovered.
  const double edge = 0.08 * s.height;
  out[0] = Add(Add(p, Mul(u, s.lead)), Mul(n, edge));
  out[1] = Add(out[0], Mul(u, s.inked));
  out[2] = Add(out[1], Mul(n, s.height - 2 * edge));
  out[3] = Add(out[0], Mul(n, s.height - 2 * edge));
}

void MeasureText(Shape& s) {
  s.width = TextWidthAt(s.height, s.text);
  const size_t first = s.text.find_first_not_of(' ');
  if (first == std::string::npos) {
    s.lead = s.width;
    s.inked = 0;
    return;
  }
  const size_t last = s.text.find_last_not_of(' ');
  s.lead = first > 0 ? TextWidthAt(s.height, s.text.substr(0, first)) : 0;
  const double upToLast = last + 1 < s.text.size() ? TextWidthAt(s.height, s.text.substr(0, last + 1)) : s.width;
  s.inked = std::max(0.0, upToLast - s.lead);
}

void BuildShapes(DrawnItem& d) {
  const Item& it = d.item;
  Args a{it.args};
  const std::string text = it.texts.empty() ? std::string() : it.texts[0];
  d.shapes.clear();
  d.extra.clear();
  d.movableText = false;
  switch (it.kind) {
    case Kind::Line:
      d.shapes.push_back(Poly({{a[0], a[1]}, {a[2], a[3]}}, false));
      break;
    case Kind::Polygon: {
      std::vector<Point> pts;
      for (size_t i = 0; i + 1 < it.args.size(); i += 2) pts.push_back({it.args[i], it.args[i + 1]});
      d.shapes.push_back(Poly(std::move(pts), true, FillRule::FromPen));
      break;
    }
    case Kind::Rectangle: {
      Shape s;
      s.type = Shape::Rectangle;
      s.points = {{a[0], a[1]}, {a[2], a[3]}};
      s.closed = true;
      s.fill = FillRule::FromPen;
      d.shapes.push_back(s);
      break;
    }
    case Kind::Circle:
    case Kind::Arc: {
      Shape s;
      s.type = Shape::Circle;
      s.centre = {a[0], a[1]};
      s.closed = true;
      s.fill = FillRule::FromPen;
      if (it.kind == Kind::Circle) {
        s.radius = std::fabs(a[2]);
      } else {
        Point p1{a[2] - a[0], a[3] - a[1]}, p2{a[4] - a[0], a[5] - a[1]};
        s.radius = Len(p1);
        if (p1.x != p2.x || p1.y != p2.y) {
          s.type = Shape::Arc;
          s.closed = false;
          s.fill = FillRule::None;
          s.start = std::atan2(p1.y, p1.x) * 180 / kPi;
          double end = std::atan2(p2.y, p2.x) * 180 / kPi;
          s.sweep = std::fmod(end - s.start + 720, 360);
        }
      }
      d.shapes.push_back(s);
      break;
    }
    case Kind::Text:
      if (a[3] > 0) d.shapes.push_back(TextShape({a[0], a[1]}, a[2], a[3], text));
      d.extra.push_back({a[0], a[1]});
      break;
    case Kind::TextInRect: {
      Point centre{(a[0] + a[2]) / 2, (a[1] + a[3]) / 2};
      if (a[5] > 0) {
        Shape s = TextShape({}, a[4], a[5], text);
        s.points = {CentredAnchor(centre, a[4], s.width, a[5])};
        TextCorners(s, s.cell);
        d.shapes.push_back(s);
      }
      d.extra.push_back(centre);
      break;
    }
    case Kind::Dimension:
      BuildDimension(d, a, text);
      break;
    case Kind::PointLoad: {
      Point tip{a[0], a[1]}, dir{a[2], a[3]};
      double head = Len(dir);
      d.extra.push_back(tip);
      if (head == 0) break;
      Point u = Mul(dir, 1 / head);
      // A head a third of the arrow at least: a long arrow with the small
      // head of its direction reads as a stroke.
      LoadArrow(d, tip, u, a[4], std::max(head, a[4] / 3));
      if (!Blank(text)) d.shapes.push_back(TextShape(Sub(tip, Mul(u, a[4])), 0, head, text));
      break;
    }
    case Kind::LineLoad:
      BuildLineLoad(d, a);
      break;
    case Kind::Symbol:
      BuildSymbol(d, a);
      break;
  }
  UpdateBox(d);
}

void UpdateBox(DrawnItem& d) {
  d.hasBox = false;
  auto grow = [&d](Point p) {
    if (!d.hasBox) {
      d.box = {p.x, p.y, p.x, p.y};
      d.hasBox = true;
      return;
    }
    d.box.x1 = std::min(d.box.x1, p.x);
    d.box.y1 = std::min(d.box.y1, p.y);
    d.box.x2 = std::max(d.box.x2, p.x);
    d.box.y2 = std::max(d.box.y2, p.y);
  };
  for (const Shape& s : d.shapes) {
    switch (s.type) {
      case Shape::Poly:
      case Shape::Rectangle:
        for (Point p : s.points) grow(p);
        break;
      case Shape::Circle:
        grow({s.centre.x - s.radius, s.centre.y - s.radius});
        grow({s.centre.x + s.radius, s.centre.y + s.radius});
        break;
      case Shape::Arc: {
        double r = s.start * kPi / 180, e = (s.start + s.sweep) * kPi / 180;
        grow(Add(s.centre, {s.radius * std::cos(r), s.radius * std::sin(r)}));
        grow(Add(s.centre, {s.radius * std::cos(e), s.radius * std::sin(e)}));
        // The axis points the arc passes.
        for (int q = -4; q <= 8; ++q) {
          double deg = q * 90.0;
          double rel = std::fmod(deg - s.start + 720 * 4, 360);
          if (rel <= s.sweep) grow(Add(s.centre, {s.radius * std::cos(deg * kPi / 180), s.radius * std::sin(deg * kPi / 180)}));
        }
        break;
      }
      case Shape::Text: {
        for (Point p : s.cell) grow(p);
        break;
      }
    }
  }
  for (Point p : d.extra) grow(p);
}

// ---------------------------------------------------------------------------
// Text measurement

namespace {

constexpr int kReferenceHeight = 1000;  // pixels of the cell

struct Measurer {
  HDC dc = nullptr;
  std::map<std::pair<int, bool>, HFONT> fonts;
  std::map<std::string, double> widths;  // at the reference size

  Measurer() { dc = ::CreateCompatibleDC(nullptr); }
  HFONT Font(int height, bool bold) {
    HFONT& f = fonts[{height, bold}];
    if (!f) f = ::CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    return f;
  }
  double Width(const std::string& text, int height, bool bold) {
    if (text.empty() || !dc) return 0;
    HGDIOBJ old = ::SelectObject(dc, Font(height, bold));
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    return size.cx;
  }
  double Reference(const std::string& text) {
    auto it = widths.find(text);
    if (it != widths.end()) return it->second;
    if (widths.size() > 20000) widths.clear();  // bounded: texts vary without end under a fuzzer
    double w = Width(text, kReferenceHeight, false);
    widths.emplace(text, w);
    return w;
  }
};

Measurer& M() {
  static Measurer* m = new Measurer;  // lives as long as the process, as the fonts it holds
  return *m;
}

}  // namespace

double TextWidthAt(double height, const std::string& text) {
  if (!(height > 0) || !std::isfinite(height)) return 0;
  return M().Reference(text) * height / kReferenceHeight;
}

std::vector<double> TextAdvances(double height, const std::string& text) {
  std::vector<double> out;
  double previous = 0;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    n = std::min(n, text.size() - i);
    i += n;
    double w = TextWidthAt(height, text.substr(0, i));
    out.push_back(w - previous);
    if (n == 4) out.push_back(0);  // the second half of a surrogate pair
    previous = w;
  }
  return out;
}

void MeasurePixels(const std::string& text, int fontHeight, bool bold, double* width, double* cellHeight) {
  Measurer& m = M();
  *width = m.Width(text, fontHeight, bold);
  *cellHeight = std::abs(fontHeight);
  if (fontHeight < 0 && m.dc) {
    HGDIOBJ old = ::SelectObject(m.dc, m.Font(fontHeight, bold));
    TEXTMETRICA tm{};
    if (::GetTextMetricsA(m.dc, &tm)) *cellHeight = tm.tmHeight;
    ::SelectObject(m.dc, old);
  }
}

}  // namespace vistrel2d
