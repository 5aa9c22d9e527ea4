// Where the control puts the texts of its dimensions: off the other texts,
// the filled bodies and the loads of the drawing, as a draughtsman would.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "shapes.h"

namespace vistrel2d {

namespace {

Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point Mul(Point a, double k) { return {a.x * k, a.y * k}; }
double Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

constexpr COLORREF kWhite = 0xFFFFFF;

// What covering each thing costs a text: the window's edge most, then
// standing apart from its own line (more than a text's height and a half
// off it, or with a line or outline between them: it reads as a free text
// or as another line's), then being read as another dimension's, then
// another text, another dimension's line or an outline, a load, a body
// (the text's white ground keeps it readable there), and last standing
// nearly as near to another dimension as to its own. Standing within a
// pixel's rounding as near to another costs almost as much as covering a
// text: drawn in a font of whole pixels it may tip over. Standing apart costs
// more than all that a place beside the line may cover together: where no
// place beside a short line is free, its text stays there on its white
// ground. Being read as another's or covering another text costs more than
// crossing a handful of lines and outlines (which a big font does at
// every free place) on the text's white ground.
constexpr int kCutOff = 4096;
constexpr int kApartWeight = 1024;
constexpr int kStrangerWeight = 64;
constexpr int kTextWeight = 48;
constexpr int kDimensionWeight = 8;
constexpr int kOutlineWeight = 8;
constexpr int kLoadWeight = 2;
constexpr int kBodyWeight = 2;
constexpr int kRoundedStrangerWeight = 40;
constexpr int kNearlyStrangerWeight = 1;
// A text wider than its dimension slid off the line's middle, short of
// standing beside an arrow: taken where it is free and the places over the
// middle are not.
constexpr int kSlidWeight = 4;
// How many steps the choice of all texts' places together may take: a
// redraw stays quick however crowded the drawing. A big font may need
// several texts moved at once before a single fault goes.
constexpr long kJointBudget = 40000;
constexpr size_t kJointPlaces = 32;
// How many texts are placed again together around one with a fault.
constexpr size_t kJointHood = 8;
// A fault a reader sees outweighs a good many places that a font of whole
// pixels may turn into one: else the choice of all places together stalls
// where ridding the drawing of its last fault takes a few such places.
constexpr int kFaultScale = 16;
// At a big font, two texts closer than this share of the room texts keep
// between them are a fault, closer than the whole room a risk: the room
// is a blank's width, and a big font's blank is many pixels wide.
constexpr double kBigFontApart = 0.6;
// A text higher than this share of the window's height is a big font.
constexpr double kBigFont = 1.0 / 18;

// What a text must keep clear of.
struct Obstacle {
  enum Type { Cell, Area, Stroke, Disc } type = Cell;
  std::vector<Point> points;  // Cell: four corners; Area: a closed outline; Stroke: a polyline
  Point centre;
  double radius = 0;
  Rect box;
  int weight = 1;
  bool head = false;  // a dimension's arrowhead or extension line: not its line
};

Rect BoxOf(const std::vector<Point>& pts) {
  Rect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (Point p : pts) {
    r.x1 = std::min(r.x1, p.x), r.y1 = std::min(r.y1, p.y);
    r.x2 = std::max(r.x2, p.x), r.y2 = std::max(r.y2, p.y);
  }
  return r;
}

bool BoxesMeet(const Rect& a, const Rect& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }

bool InsideConvex(const Point q[4], Point p) {
  for (int i = 0; i < 4; ++i)
    if (Cross(Sub(q[(i + 1) % 4], q[i]), Sub(p, q[i])) < 0) return false;
  return true;
}

bool InsidePolygon(const std::vector<Point>& poly, Point p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

bool SegmentsCross(Point a, Point b, Point c, Point d) {
  const double d1 = Cross(Sub(b, a), Sub(c, a)), d2 = Cross(Sub(b, a), Sub(d, a));
  const double d3 = Cross(Sub(d, c), Sub(a, c)), d4 = Cross(Sub(d, c), Sub(b, c));
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SegmentMeetsCell(Point a, Point b, const Point q[4]) {
  if (InsideConvex(q, a) || InsideConvex(q, b)) return true;
  for (int i = 0; i < 4; ++i)
    if (SegmentsCross(a, b, q[i], q[(i + 1) % 4])) return true;
  return false;
}

double Dist2ToSegment(Point p, Point a, Point b) {
  const Point d = Sub(b, a);
  const double len2 = Dot(d, d);
  const double t = len2 > 0 ? std::clamp(Dot(Sub(p, a), d) / len2, 0.0, 1.0) : 0.0;
  const Point e = Sub(Add(a, Mul(d, t)), p);
  return Dot(e, e);
}

// Two convex quadrilaterals overlap unless an edge of one separates them.
bool CellsMeet(const Point a[4], const Point b[4]) {
  for (const Point* q : {a, b}) {
    for (int i = 0; i < 4; ++i) {
      const Point axis{-(q[(i + 1) % 4].y - q[i].y), q[(i + 1) % 4].x - q[i].x};
      double amin = INFINITY, amax = -INFINITY, bmin = INFINITY, bmax = -INFINITY;
      for (int k = 0; k < 4; ++k) {
        const double pa = Dot(a[k], axis), pb = Dot(b[k], axis);
        amin = std::min(amin, pa), amax = std::max(amax, pa);
        bmin = std::min(bmin, pb), bmax = std::max(bmax, pb);
      }
      if (amax <= bmin || bmax <= amin) return false;
    }
  }
  return true;
}

bool Meets(const Obstacle& o, const Point q[4]) {
  switch (o.type) {
    case Obstacle::Cell:
      return CellsMeet(q, o.points.data());
    case Obstacle::Area: {
      for (int i = 0; i < 4; ++i)
        if (InsidePolygon(o.points, q[i])) return true;
      const size_t n = o.points.size();
      for (size_t i = 0; i < n; ++i) {
        if (InsideConvex(q, o.points[i])) return true;
        const Point a = o.points[i], b = o.points[(i + 1) % n];
        for (int k = 0; k < 4; ++k)
          if (SegmentsCross(a, b, q[k], q[(k + 1) % 4])) return true;
      }
      return false;
    }
    case Obstacle::Stroke:
      for (size_t i = 0; i + 1 < o.points.size(); ++i)
        if (SegmentMeetsCell(o.points[i], o.points[i + 1], q)) return true;
      return o.points.size() == 1 && InsideConvex(q, o.points[0]);
    case Obstacle::Disc: {
      if (InsideConvex(q, o.centre)) return true;
      const double r2 = o.radius * o.radius;
      for (int i = 0; i < 4; ++i)
        if (Dist2ToSegment(o.centre, q[i], q[(i + 1) % 4]) < r2) return true;
      return false;
    }
  }
  return false;
}

// A shape's letters as an obstacle: leading and trailing blanks draw
// nothing, so they cover nothing.
Obstacle InkObstacle(const Shape& s) {
  Obstacle o;
  o.type = Obstacle::Cell;
  o.points.resize(4);
  InkCorners(s, o.points.data());
  o.box = BoxOf(o.points);
  o.weight = kTextWeight;
  return o;
}

bool IsLoad(Kind k) { return k == Kind::PointLoad || k == Kind::LineLoad || k == Kind::Symbol; }

// The visible line of a shape that is not a dimension's or a load's (an
// outline, a line, an arc) as a stroke no text may stand on: a text over
// a hatch or a body has a white ground, a line through it would cut it.
void CollectOutline(const Shape& s, std::vector<Obstacle>& out) {
  Obstacle o;
  o.type = Obstacle::Stroke;
  o.weight = kOutlineWeight;
  switch (s.type) {
    case Shape::Poly:
      o.points = s.points;
      if (s.closed && !s.points.empty()) o.points.push_back(s.points.front());
      break;
    case Shape::Rectangle: {
      const Point a = s.points[0], b = s.points[1];
      o.points = {a, {b.x, a.y}, b, {a.x, b.y}, a};
      break;
    }
    case Shape::Circle:
    case Shape::Arc: {
      const double sweep = s.type == Shape::Circle ? 360 : s.sweep;
      constexpr int kSteps = 24;
      for (int i = 0; i <= kSteps; ++i) {
        const double a = (s.start + sweep * i / kSteps) * std::numbers::pi / 180;
        o.points.push_back({s.centre.x + s.radius * std::cos(a), s.centre.y + s.radius * std::sin(a)});
      }
      break;
    }
    case Shape::Text:
      return;
  }
  if (o.points.empty()) return;
  o.box = BoxOf(o.points);
  out.push_back(std::move(o));
}

// The obstacles an item brings: its texts, its visible lines and outlines,
// its filled bodies (white ones are background) and, for loads, their
// arrows.
void Collect(const DrawnItem& d, bool withTexts, std::vector<Obstacle>& out) {
  const Pen& pen = d.item.pen;
  const bool white = (static_cast<COLORREF>(pen.colour) & 0xFFFFFF) == kWhite;
  const bool lined = !white && EffectiveLineKind(pen.lineKind) != 4 && d.item.kind != Kind::Dimension &&
                     !IsLoad(d.item.kind);
  for (const Shape& s : d.shapes) {
    Obstacle o;
    if (s.type == Shape::Text) {
      if (!withTexts || s.height <= 0 || s.text.find_first_not_of(' ') == std::string::npos) continue;
      out.push_back(InkObstacle(s));
      continue;
    }
    if (lined) CollectOutline(s, out);
    if (white) {
      continue;
    } else if (s.fill == FillRule::FromPen && s.closed && EffectiveFillKind(pen.fillKind) == 0) {
      if (s.type == Shape::Circle) {
        o.type = Obstacle::Disc;
        o.weight = kBodyWeight;
        o.centre = s.centre;
        o.radius = s.radius;
        o.box = {s.centre.x - s.radius, s.centre.y - s.radius, s.centre.x + s.radius, s.centre.y + s.radius};
        out.push_back(std::move(o));
        continue;
      }
      if (s.points.size() < 2) continue;
      o.type = Obstacle::Area;
      o.weight = kBodyWeight;
      o.points = s.points;
      if (s.type == Shape::Rectangle) {
        const Point a = s.points[0], b = s.points[1];
        o.points = {a, {b.x, a.y}, b, {a.x, b.y}};
      }
      if (o.points.size() < 3) continue;
    } else if (IsLoad(d.item.kind) && s.type == Shape::Poly && !s.points.empty()) {
      o.type = Obstacle::Stroke;
      o.points = s.points;
      if (s.closed) o.points.push_back(s.points.front());
      o.weight = kLoadWeight;
    } else {
      continue;
    }
    o.box = BoxOf(o.points);
    out.push_back(std::move(o));
  }
}

// What a place of a text costs among the fixed drawing, for the choice of
// all the texts' places together: how many faults a reader sees there (cut
// off by the window's edge, standing apart, read as another's, on another
// text) and what else it covers; and its letters, bare and grown by the
// room texts keep between them.
struct Weighed {
  int faults = 1 << 20;  // kFaultScale for each fault, 1 for each risk
  int real = 1 << 20;    // the faults alone
  int off = 0;           // the risks of standing off the line
  int rest = 0;
  Point ink[4], wide[4], near[4];  // near: grown twice as far, where a font of whole pixels may meet
  Point tight[4];                  // grown by the room that must stay free between two texts
  Rect inkBox, wideBox, nearBox, tightBox;
};

// A dimension line with its arrows and extension lines: what another
// dimension's text must neither cover nor be nearer to than to its own.
struct DimensionLine {
  size_t item = 0;
  Point from, to;
  Rect box;  // of the whole figure
};

// Which of a list's boxes reach into each square of a grid laid over the
// drawing, so that a text's place is weighed against what stands near it
// and not against a thousand layers far off. A box outside the grid counts
// in its edge squares; one that reaches over a good part of the grid (or
// is not finite) is looked at for every place.
class BoxGrid {
 public:
  BoxGrid(const Rect& extent, size_t count) {
    const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))), 1, 96);
    const double w = extent.x2 - extent.x1, h = extent.y2 - extent.y1;
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
      nx_ = ny_ = 1;
    } else {
      nx_ = ny_ = n;
    }
    x0_ = std::isfinite(extent.x1) ? extent.x1 : 0;
    y0_ = std::isfinite(extent.y1) ? extent.y1 : 0;
    sx_ = nx_ > 1 ? nx_ / w : 0;
    sy_ = ny_ > 1 ? ny_ / h : 0;
    squares_.resize(static_cast<size_t>(nx_) * ny_);
  }
  void Add(size_t k, const Rect& box) {
    if (k >= seen_.size()) seen_.resize(k + 1, 0);
    int i1, i2, j1, j2;
    if (!Span(box, &i1, &i2, &j1, &j2) ||
        static_cast<long>(i2 - i1 + 1) * (j2 - j1 + 1) * 4 > static_cast<long>(nx_) * ny_ + 3) {
      everywhere_.push_back(static_cast<uint32_t>(k));
      return;
    }
    for (int j = j1; j <= j2; ++j)
      for (int i = i1; i <= i2; ++i) squares_[static_cast<size_t>(j) * nx_ + i].push_back(static_cast<uint32_t>(k));
  }
  // Calls `f(k)` once for each entry whose box may meet `box` until it
  // returns true; returns whether one did.
  template <class F>
  bool Any(const Rect& box, F&& f) {
    if (++stamp_ == 0) std::fill(seen_.begin(), seen_.end(), 0), stamp_ = 1;
    auto visit = [&](uint32_t k) {
      if (seen_[k] == stamp_) return false;
      seen_[k] = stamp_;
      return f(static_cast<size_t>(k));
    };
    for (const uint32_t k : everywhere_)
      if (visit(k)) return true;
    int i1, i2, j1, j2;
    if (!Span(box, &i1, &i2, &j1, &j2)) i1 = 0, i2 = nx_ - 1, j1 = 0, j2 = ny_ - 1;
    for (int j = j1; j <= j2; ++j)
      for (int i = i1; i <= i2; ++i)
        for (const uint32_t k : squares_[static_cast<size_t>(j) * nx_ + i])
          if (visit(k)) return true;
    return false;
  }

 private:
  int Index(double v, double origin, double scale, int n) const {
    const double at = (v - origin) * scale;
    return at <= 0 ? 0 : at >= n - 1 ? n - 1 : static_cast<int>(at);
  }
  bool Span(const Rect& b, int* i1, int* i2, int* j1, int* j2) const {
    if (!std::isfinite(b.x1) || !std::isfinite(b.x2) || !std::isfinite(b.y1) || !std::isfinite(b.y2)) return false;
    *i1 = Index(b.x1, x0_, sx_, nx_), *i2 = Index(b.x2, x0_, sx_, nx_);
    *j1 = Index(b.y1, y0_, sy_, ny_), *j2 = Index(b.y2, y0_, sy_, ny_);
    return *i1 <= *i2 && *j1 <= *j2;
  }
  double x0_ = 0, y0_ = 0, sx_ = 0, sy_ = 0;
  int nx_ = 1, ny_ = 1;
  std::vector<std::vector<uint32_t>> squares_;
  std::vector<uint32_t> everywhere_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
};

}  // namespace

void PlaceLabels(std::vector<DrawnItem>& items, const Rect* frame, const std::vector<Rect>& keepOff, double pixel) {
  size_t movable = 0;
  for (const DrawnItem& d : items) movable += d.movableText ? 1 : 0;
  if (movable == 0) return;
  // A sketch's few dozen texts are weighed against each other at every
  // place along their lines; a drawing of hundreds is placed in one go.
  const bool few = movable <= 64;
  // A font so big that a text stands higher than a share of the window.
  double tallest = 0;
  for (const DrawnItem& d : items)
    if (d.movableText && d.textShape < d.shapes.size()) tallest = std::max(tallest, d.shapes[d.textShape].height);
  const bool big = frame && frame->y2 > frame->y1 && tallest > kBigFont * (frame->y2 - frame->y1);
  std::vector<Obstacle> fixed;
  for (const DrawnItem& d : items) Collect(d, !d.movableText, fixed);
  for (const Rect& r : keepOff) {
    Obstacle o;
    o.type = Obstacle::Cell;
    o.points = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
    o.box = BoxOf(o.points);
    o.weight = kTextWeight;
    fixed.push_back(std::move(o));
  }
  // Every dimension's line, and its strokes (line, arrows, extension
  // lines) as obstacles for the texts of the others.
  std::vector<DimensionLine> lines;
  std::vector<std::vector<Obstacle>> strokes;
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawnItem& d = items[i];
    if (d.item.kind != Kind::Dimension || d.shapes.empty()) continue;
    DimensionLine l;
    l.item = i;
    l.from = d.from;
    l.to = d.to;
    if (!d.movableText) {
      // A dimension without a text still has its line.
      const Shape& first = d.shapes.front();
      if (first.type != Shape::Poly || first.points.size() != 2) continue;
      l.from = first.points[0];
      l.to = first.points[1];
    }
    std::vector<Obstacle> own;
    for (const Shape& s : d.shapes) {
      if (s.type != Shape::Poly || s.points.empty()) continue;
      Obstacle o;
      o.type = Obstacle::Stroke;
      o.points = s.points;
      if (s.closed) o.points.push_back(s.points.front());
      o.box = BoxOf(o.points);
      o.weight = kDimensionWeight;
      // A text stands beside its own line, and off its own arrows and
      // extension lines.
      o.head = &s != &d.shapes.front();
      own.push_back(std::move(o));
    }
    if (own.empty()) continue;
    l.box = own.front().box;
    for (const Obstacle& o : own) {
      l.box.x1 = std::min(l.box.x1, o.box.x1), l.box.y1 = std::min(l.box.y1, o.box.y1);
      l.box.x2 = std::max(l.box.x2, o.box.x2), l.box.y2 = std::max(l.box.y2, o.box.y2);
    }
    lines.push_back(l);
    strokes.push_back(std::move(own));
  }
  // The fixed drawing, the dimensions and the texts placed so far in
  // squares, so that a place is weighed against what stands near it.
  Rect extent{INFINITY, INFINITY, -INFINITY, -INFINITY};
  auto widen = [&extent](const Rect& b) {
    if (!std::isfinite(b.x1) || !std::isfinite(b.y1) || !std::isfinite(b.x2) || !std::isfinite(b.y2)) return;
    extent.x1 = std::min(extent.x1, b.x1), extent.y1 = std::min(extent.y1, b.y1);
    extent.x2 = std::max(extent.x2, b.x2), extent.y2 = std::max(extent.y2, b.y2);
  };
  for (const Obstacle& o : fixed) widen(o.box);
  for (const DimensionLine& l : lines) widen(l.box);
  if (frame) widen(*frame);
  BoxGrid fixedGrid(extent, fixed.size()), lineGrid(extent, lines.size()), textGrid(extent, movable);
  for (size_t k = 0; k < fixed.size(); ++k) fixedGrid.Add(k, fixed[k].box);
  // A dimension by its whole figure and the ends of its line, which the
  // nearness of a text to it is measured against.
  for (size_t k = 0; k < lines.size(); ++k) {
    const DimensionLine& l = lines[k];
    lineGrid.Add(k, Rect{std::min({l.box.x1, l.from.x, l.to.x}), std::min({l.box.y1, l.from.y, l.to.y}),
                         std::max({l.box.x2, l.from.x, l.to.x}), std::max({l.box.y2, l.from.y, l.to.y})});
  }
  // Whether the texts placed so far are in `textGrid` (while they are
  // placed one after the other; afterwards they move and are looked at
  // one by one, being a few dozen at most).
  bool textsInGrid = true;
  // Whether `f` holds for an obstacle of `obstacles` (the fixed drawing, or
  // it and the texts after it) whose box may meet `box`; it is asked of
  // each at most once and of no more after it held.
  auto anyNear = [&](const std::vector<Obstacle>& obstacles, const Rect& box, auto&& f) {
    if (fixedGrid.Any(box, [&](size_t k) { return f(obstacles[k]); })) return true;
    if (obstacles.size() <= fixed.size()) return false;
    if (textsInGrid) return textGrid.Any(box, [&](size_t k) { return f(obstacles[fixed.size() + k]); });
    for (size_t k = fixed.size(); k < obstacles.size(); ++k)
      if (f(obstacles[k])) return true;
    return false;
  };
  auto cutOff = [frame](const Point q[4]) {
    if (!frame) return false;
    for (int i = 0; i < 4; ++i)
      if (q[i].x < frame->x1 || q[i].x > frame->x2 || q[i].y < frame->y1 || q[i].y > frame->y2) return true;
    return false;
  };

  // Whether the place last chosen reads as another dimension's text, or
  // may once rounded to whole pixels.
  bool lastDoubt = false, lastCut = false;
  // The best place for the text of item `index` among the obstacles: the
  // index of the place in its list of tries. `keep` (a place's index, or
  // -1) is weighed first, so that it stays unless another is cheaper; with
  // `onlyKeep` it is the only place weighed, to learn what it costs. The
  // text is put at the place returned; `spent` gets its cost, and `all`
  // (where given) the cost of every place, each weighed to the end, and
  // `faults` the part of the cost for what the reader sees as wrong (a
  // text covered, standing apart, read as another's), not for lines.
  auto choose = [&](size_t index, const std::vector<Obstacle>& obstacles, long keep, bool onlyKeep = false,
                    int* spent = nullptr, std::vector<int>* all = nullptr, int* faults = nullptr,
                    std::vector<int>* allFaults = nullptr, std::vector<Obstacle>* allCells = nullptr,
                    std::vector<Weighed>* weighed = nullptr) -> size_t {
    DrawnItem& d = items[index];
    Shape& text = d.shapes[d.textShape];
    const double w = text.width, h = text.height, lead = text.lead, inked = text.inked;
    const double r = text.angle * std::numbers::pi / 180;
    const Point along{std::cos(r), std::sin(r)}, normal{-std::sin(r), std::cos(r)};
    const Point mid = Mul(Add(d.from, d.to), 0.5);
    const double half = std::fabs(Dot(Sub(d.to, d.from), along)) / 2;
    const double gap = 0.3 * h + d.arrow;
    // Offsets along the line are those of the letters' centre from the
    // line's middle. The whole text centred: the letters begin the width
    // of the blanks before them after the text's start.
    const double centred = -w / 2 + lead + inked / 2;
    // A text no longer than its line stands beside it, over the middle,
    // even where the margin to the arrows is short: painted in a font of
    // whole pixels it comes out a little narrower or wider than measured
    // here, and beside an arrow of a line it fits it would stand off that
    // line.
    const double room = std::max(0.0, half - inked / 2 - 0.2 * h);
    const bool fits = inked <= 2 * half;
    struct Try {
      double c;
      double lift;  // of the cell's lower edge from the line, along the normal
      bool slid = false;
      bool crowded = false;  // weighed only where every place before covers a text
    };
    std::vector<Try> tries;
    const double above = 0.2 * h, below = -1.2 * h;
    const double first = fits ? std::clamp(centred, -room, room) : 0;
    const double outside = half + gap + inked / 2;
    auto besideArrows = [&](double k) {
      for (double lift : {above, below}) {
        tries.push_back({outside + k * (inked / 2 + h), lift});
        tries.push_back({-outside - k * (inked / 2 + h), lift});
      }
    };
    // A text wider than its dimension starts outside beside an arrow; in a
    // chain, where that is beside the next dimension, it stands over its
    // own line's middle.
    if (!fits) besideArrows(0);
    tries.push_back({first, above});
    tries.push_back({first, below});
    if (fits) {
      // Along the line, nearest to the centred place first.
      std::vector<double> cs;
      for (int k = -8; k <= 8; ++k) cs.push_back(room * k / 8);
      std::stable_sort(cs.begin(), cs.end(),
                       [first](double a, double b) { return std::fabs(a - first) < std::fabs(b - first); });
      for (double lift : {above, below})
        for (double c : cs)
          if (c != first) tries.push_back({c, lift});
      besideArrows(0);
    }
    // Further out beside the arrows: a little first, where a big font
    // leaves the place next to an arrow to a neighbour's text.
    for (double k : {0.25, 0.5, 0.75}) besideArrows(k);
    besideArrows(1);
    besideArrows(2);
    // A text wider than its dimension, slid over one of its ends: where
    // the line is short among outlines, the free place may lie between
    // the middle and beside an arrow.
    if (!fits) {
      const double step = 0.25 * h;
      for (double lift : {above, below})
        for (double c = step; c < outside; c += step) {
          const bool offMiddle = c > inked / 2;
          tries.push_back({c, lift, offMiddle});
          tries.push_back({-c, lift, offMiddle});
        }
    }
    // Rows further off the line, over its middle: the last resort of a
    // text that fits nowhere beside it.
    for (int k = 1; k <= 3; ++k) {
      tries.push_back({first, above + k * 1.1 * h});
      tries.push_back({first, below - k * 1.1 * h});
    }
    // A font so big that every place above covers another text or reads
    // as another's: every place along the line, and for a text wider than
    // its line along its ends too, a quarter of a text height apart, so
    // that a free one is found wherever the drawing leaves one. (A sketch
    // of hundreds of texts never weighs them.)
    if (few) {
      const double reach = fits ? std::max(0.0, half - inked / 2) : half + inked + 1.5 * h;
      // At most a few dozen, that a long line does not weigh thousands.
      const double step = std::max(0.25 * h, reach / 24);
      // Each a little further off the line too: two upright texts whose
      // lines stand a text's height apart keep a blank between them only
      // where one stands that much further off.
      if (step > 0 && reach / step < 4096)
        for (double lift : {above, below, above + 0.3 * h, below - 0.3 * h, above + 0.6 * h, below - 0.6 * h})
          for (double c = -reach; c <= reach; c += step) tries.push_back({c, lift, false, true});
      // A text that fits its line, slid past an arrow with its middle still
      // over the line: where a neighbour's text needs the room beside the
      // line's other end.
      // At most a few dozen again.
      const double past = half - 0.1 * h - reach, stepPast = std::max(0.25 * h, past / 24);
      if (fits && past > 0 && stepPast > 0 && past / stepPast < 4096)
        for (double lift : {above, below})
          for (double c = reach + stepPast; c <= half - 0.1 * h; c += stepPast) {
            tries.push_back({c, lift, false, true});
            tries.push_back({-c, lift, false, true});
          }
    }

    // Letters may reach to a cell's margin; texts keep about a blank's width
    // apart, so that two never read as one.
    const double shrink = 0.08 * h, apart = 0.25 * h;
    size_t best = 0;
    int bestCost = -1, bestWrong = 0;
    bool bestDoubt = false, bestCut = false;
    Point q[4], small[4], wide[4];
    auto letters = [&](const Try& t, Point out[4]) {
      const Point start = Add(Add(mid, Mul(along, t.c - inked / 2)), Mul(normal, t.lift));
      out[0] = start;
      out[1] = Add(start, Mul(along, inked));
      out[2] = Add(out[1], Mul(normal, h));
      out[3] = Add(start, Mul(normal, h));
    };
    // Where a place's letters stand against the line: their ends along it
    // (t1, t2), their nearest edge across it (0 where they cover it) and how
    // far they reach past the line's end.
    struct Reach {
      double t1, t2, nText, beyond;
    };
    auto reachOf = [&](const Try& t) {
      Reach r;
      r.t1 = t.c - inked / 2;
      r.t2 = t.c + inked / 2;
      r.nText = t.lift > 0 ? t.lift : (t.lift + h < 0 ? t.lift + h : 0);
      r.beyond = r.t2 < -half ? -half - r.t2 : (r.t1 > half ? r.t1 - half : 0);
      return r;
    };
    // Whether a stroke of the drawing other than the text's own dimension
    // crosses the way from `a` to `b` (a reader's eye from line to letters).
    const double little = 0.05 * h;
    auto wayCrossed = [&](Point a, Point b) {
      const Rect box{std::min(a.x, b.x) - little, std::min(a.y, b.y) - little, std::max(a.x, b.x) + little,
                     std::max(a.y, b.y) + little};
      auto crosses = [&](const Obstacle& o) {
        if (o.type != Obstacle::Stroke || !BoxesMeet(box, o.box)) return false;
        for (size_t i = 0; i + 1 < o.points.size(); ++i)
          if (SegmentsCross(a, b, o.points[i], o.points[i + 1])) return true;
        return false;
      };
      if (anyNear(obstacles, box, crosses)) return true;
      return lineGrid.Any(box, [&](size_t k) {
        if (lines[k].item == index) return false;
        for (const Obstacle& o : strokes[k])
          if (crosses(o)) return true;
        return false;
      });
    };
    // Whether a place stands apart from the text's own line: its letters
    // further off the line than a text's height and a half, or a line of
    // the drawing (an outline, a free line, a load, another dimension's
    // strokes) between them and the line. Letters beside a good part of
    // the line are reached straight across from it; a line hugging the
    // dimension line, nearer than the text's own gap, parts nothing. Others
    // are reached from the line's middle, which they label, along the line
    // to a little beyond its end (so an arrow standing on an outline keeps
    // the text on its own side) and then across. The way ends at the
    // letters: a line just clear of them, by less than a pixel's rounding,
    // still stands between them and their line as drawn.
    auto standsApart = [&](const Try& t) {
      const auto [t1, t2, nText, beyond] = reachOf(t);
      // A little short of a height and a half: painted in a font of whole
      // pixels the letters may come out a pixel further off. And further
      // along: the font's height rounded by up to half a pixel stretches or
      // shrinks the whole text by that share from its start, so letters
      // after many blanks move most.
      const double stretch = pixel > 0 ? 0.5 * pixel / h : 0;
      const double drift = beyond > 0 ? (t2 < -half ? lead + inked : lead) * stretch : 0;
      if (std::hypot(beyond + drift, nText) > 1.4 * h) return true;
      // Letters whose middle lies past an end of the line: a text that fits
      // between the arrows with room to spare labels its line only from
      // there; a wider one beside an arrow, not beyond a text's width and a
      // height and a half past it, where it reads as a free text.
      const double past = std::fabs(t.c) - half;
      if (inked + 0.3 * h < 2 * half ? past > -0.05 * h : past > inked + 1.4 * h) return true;
      const double lo = std::max(t1, -half), hi = std::min(t2, half);
      const double side = nText > 0 ? 1 : -1;
      const double nEnd = side * std::fabs(nText);
      Point ways[3][2];
      if (hi - lo >= std::min(0.5 * h, half)) {
        ways[2][0] = ways[2][1] = mid;
        const Point foot = Add(mid, Mul(along, (lo + hi) / 2));
        const Point start = Add(foot, Mul(normal, side * std::min(0.15 * h, std::fabs(nEnd))));
        ways[0][0] = ways[0][1] = start;
        ways[1][0] = start;
        ways[1][1] = Add(foot, Mul(normal, nEnd));
      } else {
        double aText = std::clamp(0.0, t1, t2);
        if (aText != 0) aText += aText > 0 ? little : -little;
        const Point corner = Add(mid, Mul(along, aText));
        ways[0][0] = mid;
        ways[0][1] = ways[1][0] = corner;
        ways[1][1] = Add(corner, Mul(normal, nEnd));
        // And straight from the middle to the nearest of the letters, as a
        // reader's eye goes: a line across that way parts them too.
        ways[2][0] = mid;
        ways[2][1] = Add(Add(mid, Mul(along, std::clamp(0.0, t1, t2))), Mul(normal, nText));
      }
      for (const auto& way : ways) {
        const Point a = way[0], b = way[1];
        if (a.x == b.x && a.y == b.y) continue;
        if (wayCrossed(a, b)) return true;
      }
      return false;
    };
    // A line hugging the dimension line between it and letters straight
    // across from it: beside a line it fits, a text is read along the whole
    // line and the hugging line parts nothing (its gap is not wider). A
    // text longer than its line is tied to it at the middle alone, and a
    // reader following the short way from there to the letters crosses
    // it. Taken where no place is free of it.
    auto hugged = [&](const Try& t) {
      if (fits) return false;
      const Reach r = reachOf(t);
      const double lo = std::max(r.t1, -half), hi = std::min(r.t2, half);
      if (hi - lo < std::min(0.5 * h, half) || r.nText == 0) return false;
      const double side = r.nText > 0 ? 1 : -1;
      const Point foot = Add(mid, Mul(along, std::clamp(0.0, lo, hi)));
      return wayCrossed(foot, Add(foot, Mul(normal, side * std::min(0.15 * h, std::fabs(r.nText)))));
    };
    // The places in the order they are weighed: `keep` first.
    std::vector<size_t> order(tries.size());
    for (size_t t = 0; t < order.size(); ++t) order[t] = t;
    if (keep >= 0 && static_cast<size_t>(keep) < order.size())
      std::rotate(order.begin(), order.begin() + keep, order.begin() + keep + 1);
    if (all) all->assign(tries.size(), kCutOff + kApartWeight + 1);
    if (allFaults) allFaults->assign(tries.size(), kCutOff + kApartWeight + 1);
    if (allCells) allCells->assign(tries.size(), Obstacle{});
    if (weighed) weighed->assign(tries.size(), Weighed{});
    if (onlyKeep && keep >= 0 && static_cast<size_t>(keep) < order.size()) order.resize(1);
    for (const size_t t : order) {
      if (tries[t].crowded && (!few || (!all && bestCost < kTextWeight && static_cast<long>(t) != keep))) continue;
      letters(tries[t], q);
      // Shrunk along and across the letters alike.
      small[0] = Add(q[0], Mul(Add(along, normal), shrink));
      small[1] = Sub(q[1], Mul(Sub(along, normal), shrink));
      small[2] = Sub(q[2], Mul(Add(along, normal), shrink));
      small[3] = Add(q[3], Mul(Sub(along, normal), shrink));
      // Grown along and across the letters alike.
      wide[0] = Sub(q[0], Mul(Add(along, normal), apart));
      wide[1] = Add(q[1], Mul(Sub(along, normal), apart));
      wide[2] = Add(q[2], Mul(Add(along, normal), apart));
      wide[3] = Sub(q[3], Mul(Sub(along, normal), apart));
      const Rect box = BoxOf({small[0], small[1], small[2], small[3]});
      const Rect wideBox = BoxOf({wide[0], wide[1], wide[2], wide[3]});
      if (allCells) {
        Obstacle& cell = (*allCells)[t];
        cell.points.assign(wide, wide + 4);
        cell.box = wideBox;
      }
      const bool cut = cutOff(small);
      int cost = cut ? kCutOff : 0;
      int count = cut ? 1 : 0;
      // Nearer to another dimension's line than to its own: read as the
      // other's text.
      const Point centre = Mul(Add(Add(q[0], q[1]), Add(q[2], q[3])), 0.25);
      // Nearly as near to another: a place that the rounding of a small
      // font may tip over, taken only where nothing better is free.
      const double own = std::sqrt(Dist2ToSegment(centre, d.from, d.to));
      int stranger = 0;
      bool nearlyStranger = false;
      // Only dimensions within reach of that count.
      const double reach = own + 0.3 * h;
      lineGrid.Any(Rect{centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach}, [&](size_t k) {
        const DimensionLine& l = lines[k];
        const bool same = l.from.x == d.from.x && l.from.y == d.from.y && l.to.x == d.to.x && l.to.y == d.to.y;
        if (l.item == index || same) return false;
        const double other = std::sqrt(Dist2ToSegment(centre, l.from, l.to));
        if (other <= own) {
          stranger = kStrangerWeight;
          return true;
        }
        // Within a pixel's rounding as near: as drawn it may be nearer.
        if (other < own + 0.1 * h) stranger = std::max(stranger, kRoundedStrangerWeight);
        if (other < own + 0.15 * h) stranger = std::max(stranger, kNearlyStrangerWeight);
        if (other < own + 0.3 * h) nearlyStranger = true;
        return false;
      });
      cost += stranger;
      int wrong = stranger >= kStrangerWeight ? stranger : 0;
      count += wrong > 0 ? 1 : 0;
      // What drawn in a font of whole pixels may come out as a fault: as
      // near to another dimension within a pixel's rounding, or letters
      // further off the line than a text's height and a quarter.
      int risks = nearlyStranger && stranger < kStrangerWeight ? 1 : 0, off = 0;
      if (weighed) {
        const Try& x = tries[t];
        const Reach r = reachOf(x);
        off += std::hypot(r.beyond, r.nText) > 1.25 * h ? 1 : 0;
        // Letters whose middle lies about an end of a line they nearly
        // fit: painted a little narrower, they fit it and stand off it.
        off += std::fabs(x.c) > half - 0.1 * h - 0.15 * lead && 0.9 * inked + 0.4 * h < 2 * half ? 1 : 0;
        risks += off;
      }
      if (standsApart(tries[t])) cost += kApartWeight, wrong += kApartWeight, ++count;
      else if (hugged(tries[t])) cost += kStrangerWeight, wrong += kStrangerWeight, ++count;
      if (tries[t].slid) cost += kSlidWeight;
      // Other dimensions' lines, arrows and extension lines, and the
      // text's own arrowheads and extension lines.
      // (Weighed to the end only where the place may still be the best.)
      lineGrid.Any(box, [&](size_t k) {
        if (!all && bestCost >= 0 && cost >= bestCost) return true;
        if (!BoxesMeet(box, lines[k].box)) return false;
        const bool itself = lines[k].item == index;
        for (const Obstacle& o : strokes[k])
          if ((!itself || o.head) && BoxesMeet(box, o.box) && Meets(o, small)) {
            cost += o.weight;
            break;
          }
        return false;
      });
      const Rect reached{std::min(box.x1, wideBox.x1), std::min(box.y1, wideBox.y1), std::max(box.x2, wideBox.x2),
                         std::max(box.y2, wideBox.y2)};
      anyNear(obstacles, reached, [&](const Obstacle& o) {
        if (!all && bestCost >= 0 && cost >= bestCost) return true;
        // Texts keep apart; bodies and loads they may touch.
        if (o.type == Obstacle::Cell) {
          if (BoxesMeet(wideBox, o.box) && Meets(o, wide)) cost += o.weight, wrong += o.weight, ++count;
        } else if (BoxesMeet(box, o.box) && Meets(o, small)) {
          cost += o.weight;
        }
        return false;
      });
      // A place slid off the middle is taken only where it is free: covering
      // anything there, the text would stand past the end of its line
      // rather than beside it. Unless every place before covers another
      // text or reads as another's (a big font): then a slid place over a
      // line is the lesser fault.
      if (tries[t].slid && cost > kSlidWeight && (bestCost < kTextWeight || cost >= kTextWeight))
        cost += kApartWeight, wrong += kApartWeight, ++count;
      if (weighed) {
        Weighed& x = (*weighed)[t];
        x.faults = kFaultScale * count + risks;
        x.real = count;
        x.off = off;
        x.rest = cost - wrong - (cut ? kCutOff : 0);
        std::copy(q, q + 4, x.ink);
        // Grown along and across by the room texts keep between them, and
        // twice that where a font of whole pixels may bring two together.
        auto grown = [&](double by, Point out[4]) {
          const Point a = Mul(along, by), n = Mul(normal, by);
          out[0] = Sub(Sub(q[0], a), n);
          out[1] = Sub(Add(q[1], a), n);
          out[2] = Add(Add(q[2], a), n);
          out[3] = Add(Sub(q[3], a), n);
        };
        grown(apart, x.wide);
        grown(2 * apart, x.near);
        grown((big ? kBigFontApart : 1.0) * apart, x.tight);
        x.inkBox = BoxOf({q[0], q[1], q[2], q[3]});
        x.wideBox = BoxOf({x.wide[0], x.wide[1], x.wide[2], x.wide[3]});
        x.nearBox = BoxOf({x.near[0], x.near[1], x.near[2], x.near[3]});
        x.tightBox = BoxOf({x.tight[0], x.tight[1], x.tight[2], x.tight[3]});
      }
      if (bestCost < 0 || cost < bestCost) {
        bestCost = cost;
        best = t;
        bestWrong = wrong;
        bestDoubt = stranger >= kRoundedStrangerWeight;
        bestCut = cost >= kCutOff && cutOff(small);
      }
      if (all) (*all)[t] = cost;
      if (allFaults)
        (*allFaults)[t] = wrong + (stranger >= kRoundedStrangerWeight && stranger < kStrangerWeight ? stranger : 0) +
                          (cutOff(small) ? kCutOff : 0);
      if (cost == 0 && !all) break;
    }
    // The anchor is the start of the whole text, blanks included.
    const Try& chosen = tries[best];
    const Point anchor = Add(Add(mid, Mul(along, chosen.c - inked / 2 - lead)), Mul(normal, chosen.lift));
    text.points = {anchor};
    TextCorners(text, text.cell);
    UpdateBox(d);
    if (spent) *spent = bestCost;
    if (faults) *faults = bestWrong;
    lastDoubt = bestDoubt;
    lastCut = bestCut;
    return best;
  };
  // Each text in drawing order, among the texts placed before it.
  std::vector<Obstacle> around = fixed;
  const size_t firstText = around.size();
  std::vector<size_t> placed, chosen;
  for (size_t index = 0; index < items.size(); ++index) {
    DrawnItem& d = items[index];
    if (!d.movableText || d.textShape >= d.shapes.size()) continue;
    chosen.push_back(choose(index, around, -1));
    placed.push_back(index);
    around.push_back(InkObstacle(d.shapes[d.textShape]));
    textGrid.Add(placed.size() - 1, around.back().box);
  }
  textsInGrid = false;
  // A text placed early may have taken the only free place of one that
  // follows (a big font leaves few): each text is weighed again among all
  // the others and moved where it covers less, until none moves. A text
  // that covers nothing more than where it stood keeps its place.
  for (int pass = 0; pass < 3 && few; ++pass) {
    bool moved = false;
    for (size_t n = 0; n < placed.size(); ++n) {
      // Only a text that covers or nearly touches another is weighed again.
      {
        const Obstacle& mine = around[firstText + n];
        const Point c = Mul(Add(Add(mine.points[0], mine.points[1]), Add(mine.points[2], mine.points[3])), 0.25);
        const double margin = 0.35 * items[placed[n]].shapes[items[placed[n]].textShape].height;
        Point grown[4];
        for (int i = 0; i < 4; ++i) {
          const Point out = Sub(mine.points[i], c);
          const double len = std::hypot(out.x, out.y);
          grown[i] = len > 0 ? Add(mine.points[i], Mul(out, margin / len)) : mine.points[i];
        }
        const Rect box = BoxOf({grown[0], grown[1], grown[2], grown[3]});
        bool touches = false;
        for (size_t k = 0; k < around.size() && !touches; ++k)
          touches = k != firstText + n && around[k].type == Obstacle::Cell && BoxesMeet(box, around[k].box) &&
                    CellsMeet(grown, around[k].points.data());
        if (!touches) continue;
      }
      Obstacle hidden;
      hidden.box = {INFINITY, INFINITY, -INFINITY, -INFINITY};
      std::swap(around[firstText + n], hidden);
      const size_t place = choose(placed[n], around, static_cast<long>(chosen[n]));
      moved = moved || place != chosen[n];
      chosen[n] = place;
      DrawnItem& d = items[placed[n]];
      around[firstText + n] = InkObstacle(d.shapes[d.textShape]);
    }
    if (!moved) break;
  }
  // Where a text still covers another, stands apart or reads as another's,
  // one text alone cannot make room: a neighbour holds its only good place,
  // and the neighbour has another. The two are placed again together: the
  // text at each of its cheaper places, its neighbour at the best place
  // around it, kept where both cost less than before.
  auto hide = [&](size_t n) {
    Obstacle hidden;
    hidden.box = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    around[firstText + n] = std::move(hidden);
  };
  auto show = [&](size_t n) {
    const DrawnItem& d = items[placed[n]];
    around[firstText + n] = InkObstacle(d.shapes[d.textShape]);
  };
  for (int pass = 0; pass < 2 && few; ++pass) {
    bool moved = false;
    for (size_t n = 0; n < placed.size(); ++n) {
      int wrong = 0;
      hide(n);
      choose(placed[n], around, static_cast<long>(chosen[n]), true, nullptr, nullptr, &wrong);
      show(n);
      if (wrong == 0) continue;
      // Its neighbours: the texts within reach of its places.
      const DrawnItem& dn = items[placed[n]];
      const Shape& tn = dn.shapes[dn.textShape];
      const double reach = tn.inked + 3 * tn.height;
      const Rect near{std::min(dn.from.x, dn.to.x) - reach, std::min(dn.from.y, dn.to.y) - reach,
                      std::max(dn.from.x, dn.to.x) + reach, std::max(dn.from.y, dn.to.y) + reach};
      for (size_t m = 0; m < placed.size() && wrong > 0; ++m) {
        if (m == n || !BoxesMeet(near, around[firstText + m].box)) continue;
        // What the two cost where they stand.
        int costN = 0, costM = 0;
        hide(n), hide(m);
        choose(placed[n], around, static_cast<long>(chosen[n]), true, &costN);
        show(n);
        choose(placed[m], around, static_cast<long>(chosen[m]), true, &costM);
        // And placed again: the text at each of its places, cheapest first,
        // while it alone costs less than where it stands, with its
        // neighbour at the best place around it.
        int bestTotal = costN + costM;
        size_t placeN = chosen[n], placeM = chosen[m];
        std::vector<int> costs;
        hide(n), hide(m);
        choose(placed[n], around, -1, false, nullptr, &costs);
        std::vector<size_t> byCost(costs.size());
        for (size_t t = 0; t < byCost.size(); ++t) byCost[t] = t;
        std::stable_sort(byCost.begin(), byCost.end(), [&costs](size_t a, size_t b) { return costs[a] < costs[b]; });
        // A few dozen, that a crowded corner does not weigh hundreds.
        if (byCost.size() > 24) byCost.resize(24);
        for (const size_t t : byCost) {
          // Only places where the neighbour stood in its way: the others
          // it had already.
          if (costs[t] >= bestTotal || costs[t] >= costN) break;
          int atN = 0, atM = 0;
          hide(n);
          choose(placed[n], around, static_cast<long>(t), true, &atN);
          show(n);
          if (atN >= bestTotal) continue;
          const size_t tm = choose(placed[m], around, -1, false, &atM);
          if (atN + atM < bestTotal) bestTotal = atN + atM, placeN = t, placeM = tm;
        }
        moved = moved || placeN != chosen[n] || placeM != chosen[m];
        chosen[n] = placeN, chosen[m] = placeM;
        hide(n), hide(m);
        choose(placed[n], around, static_cast<long>(chosen[n]), true);
        show(n);
        choose(placed[m], around, static_cast<long>(chosen[m]), true);
        show(m);
        hide(n);
        choose(placed[n], around, static_cast<long>(chosen[n]), true, nullptr, nullptr, &wrong);
        show(n);
      }
    }
    if (!moved) break;
  }
  // Where a text still covers another, stands apart or reads as another's
  // after that, the room it needs is held by a chain of neighbours: it is
  // put at each of its places that is faultless but for texts, and the
  // texts it then covers are placed again, and those they cover in turn, a
  // few deep. Kept where all the texts together are less wrong than before
  // (a text read as another's or covered weighs more than any number of
  // lines crossed), or as wrong and cost less. Only for such texts, within
  // a fixed number of tries, so that a drawing whose texts have their
  // places pays nothing.
  if (few) {
    // What a text's place costs and how wrong it is: a place that may read
    // as another's once rounded to whole pixels counts as wrong too.
    constexpr long kWrongScale = 1L << 20;
    auto weigh = [&](size_t n, int* wrong) {
      int cost = 0, faults = 0;
      hide(n);
      choose(placed[n], around, static_cast<long>(chosen[n]), true, &cost, nullptr, &faults);
      show(n);
      if (lastDoubt && faults < kStrangerWeight) faults += kRoundedStrangerWeight;
      if (lastCut) faults += kCutOff;
      if (wrong) *wrong = faults;
      return cost + kWrongScale * faults;
    };
    auto total = [&] {
      long sum = 0;
      for (size_t n = 0; n < placed.size(); ++n) sum += weigh(n, nullptr);
      return sum;
    };
    // Every place of each text among the drawing alone, without the other
    // texts, weighed once: what covering the texts adds is counted apart.
    std::vector<std::vector<int>> alone(placed.size()), aloneWrong(placed.size());
    std::vector<std::vector<Obstacle>> cells(placed.size());
    auto weighAlone = [&](size_t m) {
      if (!alone[m].empty()) return;
      const size_t was = chosen[m];
      for (size_t k = 0; k < placed.size(); ++k) hide(k);
      choose(placed[m], around, -1, false, nullptr, &alone[m], nullptr, &aloneWrong[m], &cells[m]);
      choose(placed[m], around, static_cast<long>(was), true);
      for (size_t k = 0; k < placed.size(); ++k) show(k);
    };
    // What a place of text `m` costs among the others where they stand.
    auto keyAt = [&](size_t m, size_t t) {
      int texts = 0;
      const Obstacle& cell = cells[m][t];
      if (cell.points.size() == 4)
        for (size_t k = 0; k < placed.size(); ++k) {
          const Obstacle& o = around[firstText + k];
          if (k != m && o.points.size() == 4 && BoxesMeet(cell.box, o.box) &&
              CellsMeet(cell.points.data(), o.points.data()))
            texts += kTextWeight;
        }
      return kWrongScale * (aloneWrong[m][t] + texts) + alone[m][t] + texts;
    };
    // Whether text `m` stands within the room texts keep around text `n`.
    auto near = [&](const Obstacle& a, size_t n, size_t m) {
      const Obstacle& b = around[firstText + m];
      if (a.points.size() != 4 || b.points.size() != 4) return false;
      const double margin = 0.35 * items[placed[n]].shapes[items[placed[n]].textShape].height;
      const Point c = Mul(Add(Add(a.points[0], a.points[1]), Add(a.points[2], a.points[3])), 0.25);
      Point grown[4];
      for (int i = 0; i < 4; ++i) {
        const Point out = Sub(a.points[i], c);
        const double len = std::hypot(out.x, out.y);
        grown[i] = len > 0 ? Add(a.points[i], Mul(out, margin / len)) : a.points[i];
      }
      return BoxesMeet(BoxOf({grown[0], grown[1], grown[2], grown[3]}), b.box) &&
             CellsMeet(grown, b.points.data());
    };
    auto covered = [&](size_t n, size_t m) { return near(around[firstText + n], n, m); };
    // Each text weighs a hundred outcomes at most, the drawing four times
    // that: one text that finds no room leaves some to the others.
    const int each = 100;
    int left = 4 * each, budget = 0;
    for (int round = 0; round < 2 && left > 0; ++round) {
      bool improved = false;
      for (size_t n = 0; n < placed.size() && left > 0; ++n) {
        int wrongN = 0;
        const long keyN = weigh(n, &wrongN);
        if (wrongN == 0) continue;
        // What each text costs now, and where it stands: a text moved
        // changes what those around its old and new place cost, no other.
        std::vector<long> base(placed.size());
        std::vector<Obstacle> origin(placed.size());
        long before = 0;
        for (size_t k = 0; k < placed.size(); ++k) {
          base[k] = weigh(k, nullptr);
          before += base[k];
          origin[k] = around[firstText + k];
        }
        const long exactBefore = before;
        budget = std::min(each, left);
        const int given = budget;
        // Its places among the drawing alone, without the other texts.
        weighAlone(n);
        const std::vector<int>& free = alone[n];
        const std::vector<int>& freeWrong = aloneWrong[n];
        auto key = [&](size_t t) { return kWrongScale * freeWrong[t] + free[t]; };
        std::vector<size_t> byKey;
        for (size_t t = 0; t < free.size(); ++t)
          if (key(t) < keyN && t != chosen[n]) byKey.push_back(t);
        std::stable_sort(byKey.begin(), byKey.end(), [&key](size_t a, size_t b) { return key(a) < key(b); });
        if (byKey.size() > 12) byKey.resize(12);
        // Each displaced text at each of its few best places, and the texts
        // it displaces in turn, a handful in all; the best outcome kept.
        long bestTotal = before;
        std::vector<size_t> bestChosen;
        std::vector<size_t> moved;
        auto explore = [&](auto&& self, std::vector<size_t> queue) -> void {
          if (budget <= 0) return;
          if (queue.empty() || moved.size() >= 6) {
            --budget;
            long after = before;
            for (size_t k = 0; k < placed.size(); ++k) {
              bool touched = std::find(moved.begin(), moved.end(), k) != moved.end();
              for (size_t i = 0; i < moved.size() && !touched; ++i)
                touched = covered(moved[i], k) || near(origin[moved[i]], moved[i], k);
              if (touched) after += weigh(k, nullptr) - base[k];
            }
            if (after < bestTotal) bestTotal = after, bestChosen = chosen;
            return;
          }
          const size_t m = queue.front();
          queue.erase(queue.begin());
          --budget;
          weighAlone(m);
          std::vector<long> keys(alone[m].size());
          for (size_t t = 0; t < keys.size(); ++t) keys[t] = keyAt(m, t);
          std::vector<size_t> order(keys.size());
          for (size_t t = 0; t < order.size(); ++t) order[t] = t;
          std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
          // A text with a faultless place takes it; one without is tried at
          // its three least wrong.
          if (order.size() > 3) order.erase(order.begin() + (keys[order[0]] < kWrongScale ? 1 : 3), order.end());
          const size_t prev = chosen[m];
          moved.push_back(m);
          for (const size_t t : order) {
            hide(m);
            chosen[m] = choose(placed[m], around, static_cast<long>(t), true);
            show(m);
            std::vector<size_t> next = queue;
            for (size_t k = 0; k < placed.size(); ++k)
              if (std::find(moved.begin(), moved.end(), k) == moved.end() &&
                  std::find(next.begin(), next.end(), k) == next.end() && covered(m, k))
                next.push_back(k);
            self(self, std::move(next));
          }
          moved.pop_back();
          hide(m);
          chosen[m] = choose(placed[m], around, static_cast<long>(prev), true);
          show(m);
        };
        const size_t prevN = chosen[n];
        for (const size_t t : byKey) {
          if (budget <= 0) break;
          hide(n);
          chosen[n] = choose(placed[n], around, static_cast<long>(t), true);
          show(n);
          moved = {n};
          std::vector<size_t> queue;
          for (size_t k = 0; k < placed.size(); ++k)
            if (k != n && covered(n, k)) queue.push_back(k);
          explore(explore, std::move(queue));
        }
        hide(n);
        chosen[n] = choose(placed[n], around, static_cast<long>(prevN), true);
        show(n);
        left -= given - std::max(budget, 0);
        // Kept where the drawing as weighed in full agrees.
        if (!bestChosen.empty()) {
          const std::vector<size_t> was = chosen;
          auto placeAll = [&](const std::vector<size_t>& at) {
            chosen = at;
            for (size_t m = 0; m < placed.size(); ++m) hide(m);
            for (size_t m = 0; m < placed.size(); ++m) choose(placed[m], around, static_cast<long>(chosen[m]), true);
            for (size_t m = 0; m < placed.size(); ++m) show(m);
          };
          placeAll(bestChosen);
          if (total() < exactBefore) {
            improved = true;
          } else {
            placeAll(was);
          }
        }
      }
      if (!improved) break;
    }
  }
  // Where a text still covers another, stands apart or reads as another's
  // (a big font leaves few free places, and the steps above move one or
  // two texts at a time), the places of all the texts are chosen together:
  // the fewest faults a reader sees, then the least that they cover. Every
  // text's places are weighed once among the fixed drawing; two texts'
  // places that overlap add a fault. A sketch at a usual font never gets
  // here.
  if (!few || placed.size() < 2) return;
  const size_t texts = placed.size();
  {
    bool fine = true;
    for (size_t n = 0; n < texts && fine; ++n) {
      int wrong = 0, spent = 0;
      hide(n);
      choose(placed[n], around, static_cast<long>(chosen[n]), true, &spent, nullptr, &wrong);
      show(n);
      fine = wrong == 0 && spent < kCutOff;
    }
    // A font so big that a text stands higher than an eighteenth of the
    // window leaves places that only just hold: there a place that a font
    // of whole pixels may tip over is worth placing the texts again too.
    for (size_t n = 0; n < texts && fine && big; ++n) {
      std::vector<Weighed> here;
      hide(n);
      choose(placed[n], around, static_cast<long>(chosen[n]), true, nullptr, nullptr, nullptr, nullptr, nullptr,
             &here);
      show(n);
      fine = here[chosen[n]].off == 0;
    }
    if (fine) return;
  }
  std::vector<std::vector<Weighed>> weighed(texts);
  {
    std::vector<int> costs;
    for (size_t n = 0; n < texts; ++n)
      choose(placed[n], fixed, -1, false, nullptr, &costs, nullptr, nullptr, nullptr, &weighed[n]);
  }
  // A fault outweighs all that a place may cover besides.
  constexpr int64_t kFault = int64_t{1} << 24;
  // Two texts' places overlapping are a fault; nearly touching, a risk.
  auto clash = [](const Weighed& a, const Weighed& b) {
    if (!BoxesMeet(a.nearBox, b.inkBox) && !BoxesMeet(b.nearBox, a.inkBox)) return 0;
    if ((BoxesMeet(a.tightBox, b.inkBox) && CellsMeet(a.tight, b.ink)) ||
        (BoxesMeet(b.tightBox, a.inkBox) && CellsMeet(b.tight, a.ink)))
      return kFaultScale;
    if ((BoxesMeet(a.wideBox, b.inkBox) && CellsMeet(a.wide, b.ink)) ||
        (BoxesMeet(b.wideBox, a.inkBox) && CellsMeet(b.wide, a.ink)))
      return 1;
    return CellsMeet(a.near, b.ink) || CellsMeet(b.near, a.ink) ? 1 : 0;
  };
  struct Candidate {
    int64_t cost;
    size_t t;
  };
  std::vector<std::vector<Candidate>> cands(texts);
  std::vector<size_t> current(texts, 0);
  for (size_t n = 0; n < texts; ++n) {
    for (size_t t = 0; t < weighed[n].size(); ++t)
      if (weighed[n][t].faults < (1 << 20))
        cands[n].push_back({weighed[n][t].faults * kFault + weighed[n][t].rest, t});
    // Ties go to the place the text tries first, as one at a time.
    std::stable_sort(cands[n].begin(), cands[n].end(),
                     [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
    for (size_t a = 0; a < cands[n].size(); ++a)
      if (cands[n][a].t == chosen[n]) current[n] = a;
  }
  auto at = [&](size_t n, size_t a) -> const Weighed& { return weighed[n][cands[n][a].t]; };
  // The faults of the choice made so far, risks aside.
  auto realFaults = [&] {
    int f = 0;
    for (size_t n = 0; n < texts; ++n) {
      f += at(n, current[n]).real;
      for (size_t m = 0; m < n; ++m) f += clash(at(n, current[n]), at(m, current[m])) >= kFaultScale ? 1 : 0;
    }
    return f;
  };
  const int greedyFaults = realFaults();
  // And with the risks.
  auto allFaults = [&] {
    int f = 0;
    for (size_t n = 0; n < texts; ++n) {
      f += at(n, current[n]).faults;
      for (size_t m = 0; m < n; ++m) f += clash(at(n, current[n]), at(m, current[m]));
    }
    return f;
  };
  const int greedyRisks = allFaults();
  // Each text moved in turn to its cheapest place among the others, until
  // none moves: the choice to beat, and the last touch to the choice made.
  auto descend = [&] {
    for (int pass = 0; pass < 8; ++pass) {
      bool moved = false;
      for (size_t n = 0; n < texts; ++n) {
        auto costAt = [&](size_t a, int64_t bound) {
          int64_t c = cands[n][a].cost;
          for (size_t m = 0; m < texts && c < bound; ++m)
            if (m != n) c += clash(at(n, a), at(m, current[m])) * kFault;
          return c;
        };
        int64_t best = costAt(current[n], INT64_MAX);
        for (size_t a = 0; a < cands[n].size() && cands[n][a].cost < best; ++a) {
          const int64_t c = costAt(a, best);
          if (c < best) best = c, current[n] = a, moved = true;
        }
      }
      if (!moved) break;
    }
  };
  descend();
  int64_t total = 0, floor = 0;
  std::vector<int64_t> least(texts);
  for (size_t n = 0; n < texts; ++n) {
    least[n] = cands[n].front().cost;
    total += cands[n][current[n]].cost;
    floor += least[n];
    for (size_t m = 0; m < n; ++m)
      total += clash(at(n, current[n]), at(m, current[m])) * kFault;
  }
  // A place dearer than that choice in all, even with every other text at
  // its cheapest, is never taken.
  for (size_t n = 0; n < texts; ++n) {
    const Candidate own = cands[n][current[n]];
    const size_t mine = own.t;
    std::erase_if(cands[n], [&](const Candidate& c) { return c.t != mine && c.cost - least[n] + floor >= total; });
    // The cheapest few dozen: a crowded corner does not weigh hundreds.
    if (cands[n].size() > kJointPlaces) {
      const bool kept = std::any_of(cands[n].begin(), cands[n].begin() + kJointPlaces,
                                    [mine](const Candidate& c) { return c.t == mine; });
      cands[n].resize(kJointPlaces);
      if (!kept) cands[n].back() = own;
    }
    for (size_t a = 0; a < cands[n].size(); ++a)
      if (cands[n][a].t == mine) current[n] = a;
    least[n] = cands[n].front().cost;
  }
  // Which places of two texts overlap.
  struct Clash {
    size_t text, cand;
    int weight;
  };
  std::vector<Rect> reach(texts);
  for (size_t n = 0; n < texts; ++n) {
    reach[n] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (size_t a = 0; a < cands[n].size(); ++a) {
      const Rect& b = at(n, a).nearBox;
      reach[n] = {std::min(reach[n].x1, b.x1), std::min(reach[n].y1, b.y1), std::max(reach[n].x2, b.x2),
                  std::max(reach[n].y2, b.y2)};
    }
  }
  std::vector<std::vector<std::vector<Clash>>> clashes(texts);
  for (size_t n = 0; n < texts; ++n) clashes[n].resize(cands[n].size());
  for (size_t n = 0; n < texts; ++n)
    for (size_t m = 0; m < n; ++m) {
      if (!BoxesMeet(reach[n], reach[m])) continue;
      for (size_t a = 0; a < cands[n].size(); ++a) {
        if (!BoxesMeet(at(n, a).nearBox, reach[m])) continue;
        for (size_t b = 0; b < cands[m].size(); ++b)
          if (const int w = clash(at(n, a), at(m, b))) {
            clashes[n][a].push_back({m, b, w});
            clashes[m][b].push_back({n, a, w});
          }
      }
    }
  // The faults of a text's place among the drawing and the texts outside
  // `hood` where they stand.
  std::vector<char> inHood(texts, 0);
  auto faultsAt = [&](size_t n, size_t a) {
    int f = at(n, a).faults;
    for (const Clash& c : clashes[n][a])
      if (!inHood[c.text] && current[c.text] == c.cand) f += c.weight;
    return f;
  };
  // The texts placed one at a time again in another order, among the
  // places weighed above: the text with the fewest places free of faults
  // first, so that the texts with room to spare give way. Kept where it
  // has fewer faults, or as few and costs less.
  {
    auto costOf = [&](const std::vector<size_t>& choice) {
      int64_t c = 0;
      for (size_t n = 0; n < texts; ++n) {
        c += cands[n][choice[n]].cost;
        for (size_t m = 0; m < n; ++m) c += clash(at(n, choice[n]), at(m, choice[m])) * kFault;
      }
      return c;
    };
    std::vector<size_t> order(texts);
    std::vector<int> free(texts, 0);
    for (size_t n = 0; n < texts; ++n) {
      order[n] = n;
      for (size_t a = 0; a < cands[n].size(); ++a) free[n] += at(n, a).faults == 0 ? 1 : 0;
    }
    std::stable_sort(order.begin(), order.end(), [&free](size_t a, size_t b) { return free[a] < free[b]; });
    std::vector<size_t> saved = current, choice(texts, 0);
    std::vector<char> done(texts, 0);
    for (const size_t n : order) {
      int64_t best = INT64_MAX;
      for (size_t a = 0; a < cands[n].size() && cands[n][a].cost < best; ++a) {
        int64_t c = cands[n][a].cost;
        for (size_t m = 0; m < texts && c < best; ++m)
          if (done[m]) c += clash(at(n, a), at(m, choice[m])) * kFault;
        if (c < best) best = c, choice[n] = a;
      }
      done[n] = 1;
    }
    const int64_t before = costOf(current);
    current = choice;
    descend();
    if (costOf(current) >= before) current = saved;
  }
  // A text with a fault is placed again together with the texts standing
  // on its better places, and with those standing on theirs, the others
  // staying where they are: a branch and bound over the fewest faults,
  // the text with the fewest places at its least faults among those
  // placed so far first, its places cheapest first, so that the first
  // choice found is a cheap one. The faults so far and each text still to
  // place at its least bound what a branch can reach. A fixed budget of
  // steps keeps a redraw quick; the best found by then is taken.
  std::vector<std::vector<int>> base(texts), covered(texts);
  std::vector<long> put(texts, -1);
  std::vector<size_t> hood, found;
  int best = 0, floorFaults = 0;
  long budget = 0;
  auto search = [&](auto&& self, size_t depth, int sofar) -> void {
    if (--budget < 0 || best <= floorFaults) return;
    if (depth == hood.size()) {
      if (sofar < best) {
        best = sofar;
        found.clear();
        for (const size_t n : hood) found.push_back(static_cast<size_t>(put[n]));
      }
      return;
    }
    int rest = 0, fewest = INT32_MAX, atNext = 0;
    size_t next = texts;
    for (const size_t n : hood) {
      if (put[n] >= 0) continue;
      int least = INT32_MAX, count = 0;
      for (size_t a = 0; a < cands[n].size(); ++a) {
        const int f = base[n][a] + covered[n][a];
        if (f < least) least = f, count = 0;
        count += f == least ? 1 : 0;
      }
      rest += least;
      if (count < fewest) fewest = count, next = n, atNext = least;
    }
    if (sofar + rest >= best) return;
    const size_t n = next;
    for (size_t a = 0; a < cands[n].size(); ++a) {
      const int here = base[n][a] + covered[n][a];
      if (sofar + here + rest - atNext >= best) continue;
      put[n] = static_cast<long>(a);
      for (const Clash& c : clashes[n][a])
        if (inHood[c.text] && put[c.text] < 0) covered[c.text][c.cand] += c.weight;
      self(self, depth + 1, sofar + here);
      for (const Clash& c : clashes[n][a])
        if (inHood[c.text] && put[c.text] < 0) covered[c.text][c.cand] -= c.weight;
      put[n] = -1;
      if (budget < 0 || best <= floorFaults) return;
    }
  };
  for (int round = 0; round < 2; ++round) {
    bool improved = false;
    for (size_t f = 0; f < texts; ++f) {
      if (faultsAt(f, current[f]) == 0) continue;
      hood.assign(1, f);
      inHood.assign(texts, 0);
      inHood[f] = 1;
      for (size_t i = 0; i < hood.size() && hood.size() < kJointHood; ++i) {
        const size_t n = hood[i];
        const int now = faultsAt(n, current[n]);
        for (size_t a = 0; a < cands[n].size() && hood.size() < kJointHood; ++a) {
          if (at(n, a).faults >= std::max(now, 1)) continue;
          for (const Clash& c : clashes[n][a])
            if (!inHood[c.text] && current[c.text] == c.cand && hood.size() < kJointHood)
              inHood[c.text] = 1, hood.push_back(c.text);
        }
      }
      if (hood.size() < 2) continue;
      best = 0, floorFaults = 0;
      for (size_t i = 0; i < hood.size(); ++i) {
        const size_t n = hood[i];
        base[n].resize(cands[n].size());
        covered[n].assign(cands[n].size(), 0);
        for (size_t a = 0; a < cands[n].size(); ++a) base[n][a] = faultsAt(n, a);
        best += base[n][current[n]];
        floorFaults += *std::min_element(base[n].begin(), base[n].end());
        for (size_t j = 0; j < i; ++j)
          best += clash(at(n, current[n]), at(hood[j], current[hood[j]]));
      }
      found.clear();
      budget = kJointBudget;
      if (best > floorFaults) search(search, 0, 0);
      for (size_t i = 0; i < found.size(); ++i) current[hood[i]] = found[i];
      improved = improved || !found.empty();
    }
    inHood.assign(texts, 0);
    if (!improved) break;
  }
  descend();
  // Only a choice with fewer faults is taken (or, at a big font, as few
  // and fewer risks): otherwise the texts placed one at a time stay as
  // they were.
  const int faultsNow = realFaults();
  const bool better = faultsNow < greedyFaults || (big && faultsNow == greedyFaults && allFaults() < greedyRisks);
  for (size_t n = 0; n < texts; ++n) {
    if (better) chosen[n] = cands[n][current[n]].t;
    choose(placed[n], fixed, static_cast<long>(chosen[n]), true);
  }
}

std::vector<TextCell> TextCellsOf(const std::vector<DrawnItem>& items) {
  std::vector<TextCell> out;
  for (size_t i = 0; i < items.size(); ++i) {
    for (const Shape& s : items[i].shapes) {
      // A blank text draws nothing.
      if (s.type != Shape::Text || s.height <= 0 || s.text.find_first_not_of(' ') == std::string::npos) continue;
      TextCell b;
      b.item = i;
      b.text = s.text;
      InkCorners(s, b.corners);
      out.push_back(std::move(b));
    }
  }
  return out;
}

}  // namespace vistrel2d
