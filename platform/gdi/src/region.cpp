// Regions: unions of integer rectangles, with scan conversion of polygons
// and ellipses (a pixel belongs to a shape when its centre lies inside).
#include <algorithm>
#include <cmath>

#include "gdiint.h"

namespace kesugdi {

namespace {
// Shapes are scanned no further than this from the origin (well beyond any
// device's pixels).
constexpr long kRegionLimit = 1L << 20;
}  // namespace

// Every constructor leaves r_ pointing at a region this object owns, empty if need be, so the
// methods and the destructor use it without a null check.
Region::Region() : r_(cairo_region_create()) {}

namespace {
// Rectangles are kept within ±2^29, so that their sizes fit 32 bits.
RECT Bounded(const RECT& r) {
  // With both edges clamped to this range a width is at most 2^30, so the subtractions that follow
  // cannot overflow.
  auto c = [](LONG v) { return std::clamp<LONG>(v, -(1 << 29), 1 << 29); };
  return RECT{c(r.left), c(r.top), c(r.right), c(r.bottom)};
}
}  // namespace

Region::Region(const RECT& rect) : r_(nullptr) {
  RECT r = Bounded(rect);
  // An empty or inverted rectangle gives an empty region; its edges are not swapped into order.
  if (r.right > r.left && r.bottom > r.top) {
    cairo_rectangle_int_t c{r.left, r.top, r.right - r.left, r.bottom - r.top};
    r_ = cairo_region_create_rectangle(&c);
  } else {
    r_ = cairo_region_create();
  }
}

Region::Region(const Region& other) : r_(cairo_region_copy(other.r_)) {}

Region& Region::operator=(const Region& other) {
  if (this != &other) {
    // The copy is made before the old region is released, and the self-assignment test above
    // spares needless work.
    cairo_region_t* copy = cairo_region_copy(other.r_);
    cairo_region_destroy(r_);
    r_ = copy;
  }
  return *this;
}

// The source receives a fresh empty region in exchange, so it can still be used and destroyed
// normally.
Region::Region(Region&& other) noexcept : r_(other.r_) { other.r_ = cairo_region_create(); }

Region& Region::operator=(Region&& other) noexcept {
  // The old contents move into the other object and are released when that one is destroyed or
  // assigned.
  std::swap(r_, other.r_);
  return *this;
}

Region::~Region() { cairo_region_destroy(r_); }

bool Region::Empty() const { return cairo_region_is_empty(r_); }

RECT Region::Box() const {
  if (Empty()) return RECT{0, 0, 0, 0};
  cairo_rectangle_int_t e;
  cairo_region_get_extents(r_, &e);
  // Cairo stores a position and a size; RECT wants exclusive right and bottom edges, so a box at x
  // 3 with width 4 ends at 7.
  return RECT{e.x, e.y, e.x + e.width, e.y + e.height};
}

int Region::Complexity() const {
  int n = cairo_region_num_rectangles(r_);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int Region::Count() const { return cairo_region_num_rectangles(r_); }

RECT Region::Rect(int i) const {
  cairo_rectangle_int_t e;
  cairo_region_get_rectangle(r_, i, &e);
  return RECT{e.x, e.y, e.x + e.width, e.y + e.height};
}

bool Region::Contains(int x, int y) const { return cairo_region_contains_point(r_, x, y); }

bool Region::Overlaps(const RECT& r) const {
  if (r.right <= r.left || r.bottom <= r.top) return false;
  cairo_rectangle_int_t c{r.left, r.top, r.right - r.left, r.bottom - r.top};
  // Partial cover counts as overlap as well as full cover; only a rectangle wholly outside gives
  // false.
  return cairo_region_contains_rectangle(r_, &c) != CAIRO_REGION_OVERLAP_OUT;
}

bool Region::Equals(const Region& other) const { return cairo_region_equal(r_, other.r_); }

void Region::Unite(const Region& other) { cairo_region_union(r_, other.r_); }
void Region::Intersect(const Region& other) { cairo_region_intersect(r_, other.r_); }
void Region::Subtract(const Region& other) { cairo_region_subtract(r_, other.r_); }
void Region::Xor(const Region& other) { cairo_region_xor(r_, other.r_); }
void Region::Translate(int dx, int dy) { cairo_region_translate(r_, dx, dy); }

void Region::AddRect(const RECT& rect) {
  RECT r = Bounded(rect);
  if (r.right <= r.left || r.bottom <= r.top) return;
  cairo_rectangle_int_t c{r.left, r.top, r.right - r.left, r.bottom - r.top};
  cairo_region_union_rectangle(r_, &c);
}

namespace {

// Adds the pixels x in [x0, x1) of row y, merging rows with equal spans into
// taller rectangles before they enter the region.
class SpanCollector {
 public:
  explicit SpanCollector(Region& out) : out_(out) {}
  // Expects rows from top to bottom. A row extends the pending block only if its spans are
  // identical and it directly follows: rows 5, 6 and 7 with the span [2, 9) become the one
  // rectangle (2, 5, 9, 8). Anything else flushes the block and starts a new one.
  void Row(int y, std::vector<std::pair<int, int>> spans) {
    if (spans == current_ && y == top_ + height_) {
      ++height_;
      return;
    }
    Flush();
    current_ = std::move(spans);
    top_ = y;
    height_ = 1;
  }
  // Must also be called after the last row, since the destructor does not do it and the final
  // block would be lost. Clearing the spans makes a second call harmless.
  void Flush() {
    for (auto& s : current_) out_.AddRect(RECT{s.first, top_, s.second, top_ + height_});
    current_.clear();
    height_ = 0;
  }

 private:
  Region& out_;
  std::vector<std::pair<int, int>> current_;
  int top_ = 0;
  int height_ = 0;
};

}  // namespace

// Scans row by row: finds where the edges cross the line through the pixel centres, sorts the
// crossings and fills between neighbours according to the fill mode.
Region Region::FromPolygons(const std::vector<std::vector<POINT>>& polygons, int fillMode) {
  Region out;
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  long minY = 0, maxY = 0;
  bool first = true;
  for (const auto& poly : polygons) {
    size_t n = poly.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      const POINT& a = poly[i];
      // The modulo closes the polygon by joining its last point to its first.
      const POINT& b = poly[(i + 1) % n];
      if (first) {
        minY = maxY = a.y;
        first = false;
      }
      minY = std::min<long>(minY, std::min(a.y, b.y));
      maxY = std::max<long>(maxY, std::max(a.y, b.y));
      // A horizontal edge crosses no row of centres, and keeping it would lead to a division by
      // zero in the interpolation below.
      if (a.y == b.y) continue;
      // Edges are stored with the smaller y first, and dir remembers which way they ran for the
      // winding count.
      if (a.y < b.y)
        edges.push_back({double(a.x), double(a.y), double(b.x), double(b.y), 1});
      else
        edges.push_back({double(b.x), double(b.y), double(a.x), double(a.y), -1});
    }
  }
  if (edges.empty()) return out;
  SpanCollector rows(out);
  std::vector<std::pair<double, int>> xs;
  // Regions reach no further than this from the origin.
  minY = std::max(minY, -kRegionLimit);
  maxY = std::min(maxY, kRegionLimit);
  for (long y = minY; y < maxY; ++y) {
    // Vertices have integer coordinates, so a line at half a pixel never passes exactly through
    // one, and a corner shared by two edges is not ambiguous.
    double sy = y + 0.5;
    xs.clear();
    for (const Edge& e : edges) {
      if (sy < e.y0 || sy >= e.y1) continue;
      double x = e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
      xs.emplace_back(x, e.dir);
    }
    std::sort(xs.begin(), xs.end());
    std::vector<std::pair<int, int>> spans;
    int winding = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      winding += xs[i].second;
      // Two nested squares drawn in the same direction, crossed at 0, 2, 8 and 10, give windings
      // 1, 2, 1: WINDING fills 0 to 10, while the alternate rule fills only gaps with an even
      // index, 0 to 2 and 8 to 10.
      bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
      if (!inside) continue;
      // Pixels whose centre lies in [xa, xb).
      int x0 = static_cast<int>(std::clamp(std::ceil(xs[i].first - 0.5), -double(kRegionLimit), double(kRegionLimit)));
      // Rounding by ceil(x - 0.5) keeps a centre on the left crossing and drops one on the right:
      // crossings at 2.5 and 4.5 give pixels 2 and 3. Clamping precedes the cast because
      // converting a double outside the int range is undefined.
      int x1 = static_cast<int>(std::clamp(std::ceil(xs[i + 1].first - 0.5), -double(kRegionLimit), double(kRegionLimit)));
      if (x1 > x0) {
        // Touching or overlapping spans are joined, so rows that cover the same pixels have equal
        // span lists and SpanCollector can merge them.
        if (!spans.empty() && spans.back().second >= x0)
          spans.back().second = std::max(spans.back().second, x1);
        else
          spans.emplace_back(x0, x1);
      }
    }
    rows.Row(static_cast<int>(y), std::move(spans));
  }
  rows.Flush();
  return out;
}

Region Region::FromEllipse(const RECT& boxIn) {
  RECT box = Bounded(boxIn);
  // An ellipse is a rounded rectangle whose corner ellipse is as large as the box, leaving no
  // straight sides.
  return FromRoundRect(box, std::abs(box.right - box.left), std::abs(box.bottom - box.top));
}

Region Region::FromRoundRect(const RECT& boxIn, int ew, int eh) {
  RECT box = Bounded(boxIn);
  if (box.left > box.right) std::swap(box.left, box.right);
  if (box.top > box.bottom) std::swap(box.top, box.bottom);
  Region out;
  int w = box.right - box.left, h = box.bottom - box.top;
  if (w <= 0 || h <= 0) return out;
  // A corner ellipse larger than the box is cut down to it, so the left corner centres never pass
  // the right ones.
  ew = std::min(std::abs(ew), w);
  eh = std::min(std::abs(eh), h);
  // Corners under two pixels across are not rounded; the plain rectangle is returned.
  if (ew < 2 || eh < 2) return Region(box);
  double rx = ew / 2.0, ry = eh / 2.0;
  // Corner ellipse centres.
  double cxl = box.left + rx, cxr = box.right - rx;
  double cyt = box.top + ry, cyb = box.bottom - ry;
  SpanCollector rows(out);
  int yEnd = static_cast<int>(std::min<long>(box.bottom, kRegionLimit));
  for (int y = static_cast<int>(std::max<long>(box.top, -kRegionLimit)); y < yEnd; ++y) {
    double sy = y + 0.5;
    // dy is the vertical distance from the nearer corner centre. Between the two centres it stays
    // 0, so half equals rx and the row spans the full box width.
    double dy = 0;
    if (sy < cyt)
      dy = cyt - sy;
    else if (sy > cyb)
      dy = sy - cyb;
    // For a 10 by 10 ellipse at the origin, row 0 has dy = 4.5 and half = 5 * sqrt(1 - 0.81) =
    // 2.18, so it runs from 2.82 to 7.18 and covers pixels 3 to 6.
    double half = dy >= ry ? 0 : rx * std::sqrt(1.0 - (dy / ry) * (dy / ry));
    double xa = cxl - half, xb = cxr + half;
    int x0 = static_cast<int>(std::clamp(std::ceil(xa - 0.5), -double(kRegionLimit), double(kRegionLimit)));
    int x1 = static_cast<int>(std::clamp(std::ceil(xb - 0.5), -double(kRegionLimit), double(kRegionLimit)));
    std::vector<std::pair<int, int>> spans;
    if (x1 > x0) spans.emplace_back(x0, x1);
    rows.Row(y, std::move(spans));
  }
  rows.Flush();
  return out;
}

}  // namespace kesugdi
