// Lines, shapes, rectangle fills and regions painted with pens and brushes.
//
// On raster devices lines of one-pixel pens are set pixel by pixel (the last
// point of a line is left out, dashes count pixels); wider pens, curves and
// printer output are stroked by cairo without anti-aliasing.
#include <algorithm>
#include <cmath>

#include "gdiint.h"

namespace kesugdi {

// Handles with values 1 to 31 are read as index + 1, so 6 becomes system colour 5. Zero is outside
// that range and goes to FindBrush like a real handle; callers here treat an empty result as
// failure.
std::shared_ptr<Brush> BrushFromHandle(HBRUSH h) {
  // A system colour index + 1 stands for that colour's brush (window classes
  // give their background this way).
  auto v = reinterpret_cast<uintptr_t>(h);
  if (v >= 1 && v <= 31) return FindBrush(SysColorBrush(static_cast<int>(v - 1)));
  return FindBrush(h);
}

namespace {

// Builds one 8x8 tile that SetSourceBrush repeats over the plane. The caller owns the returned
// pattern and must destroy it.
cairo_pattern_t* HatchPattern(const Dc& dc, const Brush& b) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_surface_flush(s);
  auto* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  uint32_t fg = ToPixel(BrushColor(dc, b));
  // With a transparent background mode the gaps are 0, which in ARGB32 is fully transparent, so
  // what is already on the surface shows between the hatch lines.
  uint32_t bg = dc.st.bkMode == OPAQUE ? ToPixel(PlainColor(dc.st.bkColor)) : 0;
  for (int y = 0; y < 8; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + stride * y);
    for (int x = 0; x < 8; ++x) {
      bool on = false;
      switch (b.hatch) {
        case HS_HORIZONTAL: on = y == 7; break;
        case HS_VERTICAL: on = x == 7; break;
        // Rows count downwards, so x == y falls to the right and x == 7 - y rises to the right.
        // Both run corner to corner, so neighbouring tiles join into unbroken lines.
        case HS_FDIAGONAL: on = x == y; break;
        case HS_BDIAGONAL: on = x == 7 - y; break;
        case HS_CROSS: on = x == 7 || y == 7; break;
        case HS_DIAGCROSS: on = x == y || x == 7 - y; break;
        default: break;
      }
      row[x] = on ? fg : bg;
    }
  }
  // cairo has to be told that the pixels were changed behind its back, or it may go on using
  // cached contents.
  cairo_surface_mark_dirty(s);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
  // The pattern holds its own reference to the surface, so this gives up just the local one.
  cairo_surface_destroy(s);
  return p;
}

cairo_pattern_t* BitmapPattern(const Dc& dc, const Brush& b) {
  const Bitmap& bm = *b.pattern;
  // Colour bitmaps are used in place, without a copy: the pattern refers to the bitmap's own
  // surface.
  if (bm.bitsPixel != 1) return cairo_pattern_create_for_surface(bm.surface);
  // Monochrome patterns: 0 bits take the text colour, 1 bits the background.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bm.width, bm.height);
  // Flushing finishes pending cairo drawing on the bitmap before its memory is read directly.
  cairo_surface_flush(bm.surface);
  cairo_surface_flush(s);
  auto* src = cairo_image_surface_get_data(bm.surface);
  auto* dst = cairo_image_surface_get_data(s);
  int ss = cairo_image_surface_get_stride(bm.surface), ds = cairo_image_surface_get_stride(s);
  uint32_t fg = ToPixel(PlainColor(dc.st.textColor)), bg = ToPixel(PlainColor(dc.st.bkColor));
  for (int y = 0; y < bm.height; ++y) {
    auto* sp = reinterpret_cast<const uint32_t*>(src + ss * y);
    auto* dp = reinterpret_cast<uint32_t*>(dst + ds * y);
    // Even one-bit bitmaps are held with 32 bits per pixel here. The mask drops the unused top
    // byte, so any non-zero colour counts as a 1 bit.
    for (int x = 0; x < bm.width; ++x) dp[x] = (sp[x] & 0xFFFFFF) ? bg : fg;
  }
  cairo_surface_mark_dirty(s);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
  cairo_surface_destroy(s);
  return p;
}

}  // namespace

// Makes the brush the cairo source. False means a null brush: the source is then left as it was,
// so callers must skip the fill or they would paint with whatever was set before.
bool SetSourceBrush(cairo_t* cr, Dc& dc, const Brush& b) {
  cairo_pattern_t* p = nullptr;
  switch (b.style) {
    case BS_NULL: return false;
    case BS_HATCHED: p = HatchPattern(dc, b); break;
    case BS_PATTERN:
    case BS_PATTERN8X8:
      if (b.pattern) p = BitmapPattern(dc, b);
      break;
    default: break;
  }
  // Solid brushes end up here, and so do pattern brushes that have no bitmap; both paint a flat
  // colour.
  if (!p) {
    SetSourceColor(cr, BrushColor(dc, b));
    return true;
  }
  cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
  // Without nearest sampling cairo could blend neighbouring pattern pixels and blur the hatch.
  cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
  cairo_matrix_t m;
  // A pattern matrix maps from the surface to the pattern, hence the minus signs. With a brush
  // origin of (3, 0), device x 3 reads tile column 0 and x 4 reads column 1.
  cairo_matrix_init_translate(&m, -dc.st.brushOrg.x, -dc.st.brushOrg.y);
  cairo_pattern_set_matrix(p, &m);
  cairo_set_source(cr, p);
  // cairo_set_source took its own reference, so the local one can go.
  cairo_pattern_destroy(p);
  return true;
}

void FillDeviceRect(Dc& dc, const RECT& rect, COLORREF c) {
  // Cutting to the clip box plus one pixel keeps huge rectangles away from cairo's limited
  // coordinate range without changing what is visible.
  RECT r = IntersectDevice(rect, GuardBox(dc, 1));
  if (r.right <= r.left || r.bottom <= r.top) return;
  Paint(dc, [&](cairo_t* cr) {
    SetSourceColor(cr, c);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
  });
}

void FillDeviceRectBrush(Dc& dc, const RECT& rect, const Brush& brush) {
  RECT r = IntersectDevice(rect, GuardBox(dc, 1));
  if (r.right <= r.left || r.bottom <= r.top) return;
  Paint(dc, [&](cairo_t* cr) {
    // A null brush leaves the surface unchanged.
    if (!SetSourceBrush(cr, dc, brush)) return;
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
  });
}

void InvertDeviceRegion(Dc& dc, const Region& rgn) {
  if (!dc.Raster()) return;
  Paint(dc, [&](cairo_t* cr) {
    // R2_NOT inverts the destination whatever the source colour is, so white merely marks the
    // covered pixels. Doing the same inversion twice restores the picture.
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (int i = 0; i < rgn.Count(); ++i) {
      RECT r = rgn.Rect(i);
      cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    cairo_fill(cr);
  }, R2_NOT);
}

// ---------------------------------------------------------------------------
// Pens.

int PenDeviceWidth(const Dc& dc) {
  // A result of 0 means there is nothing to stroke, and the stroking functions return early on it.
  const Pen* pen = dc.st.pen.get();
  if (!pen || pen->Style() == PS_NULL) return 0;
  // A plain pen of width 0 or 1 stays one pixel wide at any scale. An extended geometric pen of
  // width 1 does not stop here: where one unit maps to three pixels, it becomes 3 wide.
  if (pen->width <= 1 && (!pen->extended || (pen->style & PS_TYPE_MASK) == PS_COSMETIC)) return 1;
  // Widths scale by the horizontal factor, and the lower bound keeps a pen from vanishing when the
  // page is scaled down.
  return std::max(1, dc.LenToDeviceX(pen->width));
}

namespace {

// The dash pattern in device units: on, off, on, off...; empty for solid.
std::vector<double> DashPattern(const Dc& dc, int width) {
  const Pen& pen = *dc.st.pen;
  bool geometric = pen.extended && (pen.style & PS_TYPE_MASK) == PS_GEOMETRIC;
  // Geometric pens measure dashes in pen widths, the others in pixels. PS_DASH with a geometric
  // pen 4 wide gives {12, 4}.
  double unit = geometric ? width : 1.0;
  switch (pen.Style()) {
    case PS_DASH: return geometric ? std::vector<double>{3 * unit, unit} : std::vector<double>{18, 6};
    case PS_DOT: return geometric ? std::vector<double>{unit, unit} : std::vector<double>{3, 3};
    case PS_DASHDOT: return geometric ? std::vector<double>{3 * unit, unit, unit, unit} : std::vector<double>{9, 6, 3, 6};
    case PS_DASHDOTDOT:
      return geometric ? std::vector<double>{3 * unit, unit, unit, unit, unit, unit}
                       : std::vector<double>{9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    case PS_USERSTYLE: {
      std::vector<double> d;
      // The lower bound keeps zero entries out, so the sum of the pattern, by which
      // StrokeDevicePolyline divides, cannot be zero.
      for (DWORD v : pen.userStyle) d.push_back(std::max(1.0, v * unit));
      // An even count keeps on and off in step when the pattern starts over: {5} becomes {5, 5},
      // and {4, 2, 6} becomes {4, 2, 6, 6}. An empty style skips this and means a solid line.
      if (d.size() % 2) d.push_back(d.back());
      return d;
    }
    default: return {};
  }
}

// Collects pixels into horizontal runs, and the runs into rectangles.
class PixelRuns {
 public:
  void Add(int x, int y) {
    // A run grows only when the new pixel lies directly to the right of the last one. (3,5),
    // (4,5), (5,5) become the rectangle 3,5-6,6, while lines drawn leftwards or vertically give
    // one rectangle per pixel.
    if (has_ && y == y_ && x == x1_) {
      ++x1_;
      return;
    }
    Flush();
    has_ = true;
    y_ = y;
    x0_ = x;
    x1_ = x + 1;
  }
  void Flush() {
    if (has_) rects_.push_back(RECT{x0_, y_, x1_, y_ + 1});
    has_ = false;
  }
  const std::vector<RECT>& Rects() {
    // The last run is still open at this point and would be lost without the flush. The reference
    // points into this object and grows stale with later additions.
    Flush();
    return rects_;
  }

 private:
  std::vector<RECT> rects_;
  bool has_ = false;
  int y_ = 0, x0_ = 0, x1_ = 0;
};

void AddRects(cairo_t* cr, const std::vector<RECT>& rects) {
  for (const RECT& r : rects) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

// Cuts the segment (x0,y0)-(x1,y1) to the box; false when nothing of it is
// inside. t0 and t1 tell which part of the segment is left.
bool ClipSegment(double x0, double y0, double x1, double y1, const RECT& box, double* t0, double* t1) {
  // Liang-Barsky clipping: the segment is a + t * (b - a), and each box edge narrows the range
  // lo..hi. From (-10,5) to (10,5) against the box 0,0-5,10, the left edge raises lo to 0.5 and
  // the right edge lowers hi to 0.75.
  double dx = x1 - x0, dy = y1 - y0;
  double lo = 0, hi = 1;
  auto edge = [&](double p, double q) {
    // A segment parallel to the edge never crosses it, so it is wholly on one side. Testing that
    // here also avoids a division by zero.
    if (p == 0) return q >= 0;
    double r = q / p;
    // A negative p means the segment enters through this edge, a positive one that it leaves.
    // Entering after it has left, or the reverse, means it misses the box.
    if (p < 0) {
      if (r > hi) return false;
      lo = std::max(lo, r);
    } else {
      if (r < lo) return false;
      hi = std::min(hi, r);
    }
    return true;
  };
  if (!edge(-dx, x0 - box.left) || !edge(dx, box.right - x0) || !edge(-dy, y0 - box.top) ||
      !edge(dy, box.bottom - y0))
    return false;
  *t0 = lo;
  *t1 = hi;
  return lo <= hi;
}

// The clip box of a context grown by `margin` pixels: shapes reaching
// beyond it are cut there, so that far-away coordinates cost nothing.
RECT GuardBox(const Dc& dc, int margin) {
  RECT b = dc.EffectiveClipBox();
  return RECT{b.left - margin, b.top - margin, b.right + margin, b.bottom + margin};
}

RECT IntersectDevice(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

bool Inside(const RECT& box, POINT p) { return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom; }

// Draws through device points with the selected pen, in one of two ways. One-pixel pens on raster
// devices are walked pixel by pixel; other strokes go to StrokeDevicePath, where omitLast plays no
// part.
void StrokeDevicePolyline(Dc& dc, const std::vector<POINT>& pts, bool closed, bool omitLast) {
  int width = PenDeviceWidth(dc);
  // Besides skipping useless work, the empty test keeps n - 1 below from wrapping around.
  if (width == 0 || pts.empty()) return;
  const Pen& pen = *dc.st.pen;
  COLORREF color = PenColor(dc, pen);
  std::vector<double> dash = DashPattern(dc, width);
  bool opaqueGaps = !dash.empty() && dc.st.bkMode == OPAQUE;
  // The margin exceeds the pen width, so ends made by cutting, with their caps, stay out of sight.
  RECT guard = GuardBox(dc, width + 2);
  size_t n = pts.size();
  // A closed outline has one segment more, from the last point back to the first.
  size_t segments = closed ? n : n - 1;
  if (width == 1 && dc.Raster()) {
    PixelRuns on, off;
    double period = 0;
    for (double d : dash) period += d;
    // Pixels are counted over the whole polyline and not per segment, so dashes carry on round the
    // corners.
    long long step = 0;
    auto plot = [&](int x, int y) {
      bool draw = true;
      if (!dash.empty()) {
        // With the pattern {18, 6}, step 20 lies 2 pixels into the second entry and is a gap; step
        // 24 wraps to 0 and starts a new dash. Even entries are dashes, odd ones gaps.
        double pos = std::fmod(static_cast<double>(step), period);
        for (size_t i = 0; i < dash.size(); ++i) {
          if (pos < dash[i]) {
            draw = i % 2 == 0;
            break;
          }
          pos -= dash[i];
        }
      }
      ++step;
      (draw ? on : off).Add(x, y);
    };
    // A single point has no length to walk, so its pixel is set here.
    if (n == 1 && !omitLast && Inside(guard, pts[0])) plot(pts[0].x, pts[0].y);
    for (size_t i = 0; i < segments; ++i) {
      POINT a = pts[i], b = pts[(i + 1) % n];
      // Bresenham takes one step per pixel of the longer axis, so this is also how far a segment
      // advances the dashes. The differences are taken in 64 bits because those of far-apart
      // coordinates overflow 32.
      long long major = std::max(std::llabs(static_cast<long long>(b.x) - a.x), std::llabs(static_cast<long long>(b.y) - a.y));
      bool endCut = false;
      if (!Inside(guard, a) || !Inside(guard, b)) {
        // Only the part near the visible area is walked; the dash pattern
        // goes on as if the whole line had been.
        double t0 = 0, t1 = 0;
        if (!ClipSegment(a.x, a.y, b.x, b.y, guard, &t0, &t1)) {
          // A hidden segment still uses up its share of the pattern: 100 skipped pixels move a
          // 24-pixel pattern on by 4.
          step += major;
          continue;
        }
        POINT na{static_cast<LONG>(std::lround(a.x + t0 * (double(b.x) - a.x))),
                 static_cast<LONG>(std::lround(a.y + t0 * (double(b.y) - a.y)))};
        POINT nb{static_cast<LONG>(std::lround(a.x + t1 * (double(b.x) - a.x))),
                 static_cast<LONG>(std::lround(a.y + t1 * (double(b.y) - a.y)))};
        step += static_cast<long long>(std::llround(t0 * static_cast<double>(major)));
        // The next segment starts at the true corner and not at the cut, so the pixel at a cut end
        // has to be set separately after the walk.
        endCut = t1 < 1.0;
        a = na;
        b = nb;
      }
      // Bresenham from a towards b; b itself is the next segment's start.
      long long dx = std::llabs(static_cast<long long>(b.x) - a.x), dy = -std::llabs(static_cast<long long>(b.y) - a.y);
      int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
      long long err = dx + dy;
      int x = a.x, y = a.y;
      // From (0,0) to (3,1) dx is 3, dy is -1 and err starts at 2. The loop sets (0,0), (1,0) and
      // (2,1) and stops at (3,1) without setting it, so corners shared by two segments are not set
      // twice.
      while (!(x == b.x && y == b.y)) {
        plot(x, y);
        long long e2 = 2 * err;
        if (e2 >= dy) {
          err += dy;
          x += sx;
        }
        if (e2 <= dx) {
          err += dx;
          y += sy;
        }
      }
      if (endCut) plot(b.x, b.y);
    }
    // Open lines set their final pixel just on request. Closed ones have already set it as the
    // start of the closing segment.
    if (!closed && !omitLast && n > 1 && Inside(guard, pts.back())) plot(pts.back().x, pts.back().y);
    const auto& onRects = on.Rects();
    const auto& offRects = off.Rects();
    // Copying pens on an image: the pixels go straight into its memory
    // (gaps first, as below).
    if (dc.st.rop2 == R2_COPYPEN && dc.Raster() && FillPixelRectsDirect(dc, {}, color)) {
      // The call with an empty list above serves as a test: the real pixels are written directly
      // once it has returned true, and otherwise Paint is used below.
      if (opaqueGaps) FillPixelRectsDirect(dc, offRects, dc.st.bkColor);
      FillPixelRectsDirect(dc, onRects, color);
      return;
    }
    Paint(dc, [&](cairo_t* cr) {
      // Gaps come first so that where a line crosses itself the dash pixels win.
      if (opaqueGaps && !offRects.empty()) {
        SetSourceColor(cr, dc.st.bkColor);
        AddRects(cr, offRects);
        cairo_fill(cr);
      }
      SetSourceColor(cr, color);
      AddRects(cr, onRects);
      cairo_fill(cr);
    }, dc.st.rop2);
    return;
  }
  bool far = false;
  // A single point outside the guard box is enough to switch to the cut segments below.
  for (const POINT& p : pts) far |= !Inside(guard, p);
  StrokeDevicePath(dc, [&](cairo_t* cr) {
    if (!far) {
      // Half a pixel is added because cairo's whole coordinates lie on pixel corners, while the
      // pen should run through pixel centres.
      cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
      for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
      if (closed) cairo_close_path(cr);
      return;
    }
    // Segments cut to the area around the visible part.
    for (size_t i = 0; i < segments; ++i) {
      POINT a = pts[i], b = pts[(i + 1) % n];
      double t0 = 0, t1 = 0;
      if (!ClipSegment(a.x, a.y, b.x, b.y, guard, &t0, &t1)) continue;
      // Each cut segment is a sub-path of its own, so its ends get caps where the uncut path would
      // have joins.
      cairo_move_to(cr, a.x + t0 * (double(b.x) - a.x) + 0.5, a.y + t0 * (double(b.y) - a.y) + 0.5);
      cairo_line_to(cr, a.x + t1 * (double(b.x) - a.x) + 0.5, a.y + t1 * (double(b.y) - a.y) + 0.5);
    }
  });
}

// Strokes a path in device coordinates with the selected pen. The callback must add the same path
// whenever it is called: cairo_stroke clears the path, so opaque dashed pens need it twice.
void StrokeDevicePath(Dc& dc, const std::function<void(cairo_t*)>& path) {
  int width = PenDeviceWidth(dc);
  if (width == 0) return;
  const Pen& pen = *dc.st.pen;
  COLORREF color = PenColor(dc, pen);
  std::vector<double> dash = DashPattern(dc, width);
  bool geometric = pen.extended && (pen.style & PS_TYPE_MASK) == PS_GEOMETRIC;
  cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
  cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
  // Cap and join flags are honoured for geometric pens; other pens keep the round ones.
  if (geometric) {
    DWORD c = pen.style & PS_ENDCAP_MASK, j = pen.style & PS_JOIN_MASK;
    cap = c == PS_ENDCAP_FLAT ? CAIRO_LINE_CAP_BUTT : c == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND;
    join = j == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER : j == PS_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_ROUND;
  }
  // Round or square caps would lengthen a thin line by half a pixel at each end, and would eat
  // into the gaps of its dashes.
  if (width == 1) cap = CAIRO_LINE_CAP_BUTT;
  Paint(dc, [&](cairo_t* cr) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, cap);
    cairo_set_line_join(cr, join);
    if (!dash.empty() && dc.st.bkMode == OPAQUE) {
      // The whole line is stroked solid in the background colour and the dashes are laid over it.
      // This has to come before cairo_set_dash, or the gaps would stay unpainted.
      SetSourceColor(cr, dc.st.bkColor);
      path(cr);
      cairo_stroke(cr);
    }
    if (!dash.empty()) cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), 0);
    SetSourceColor(cr, color);
    path(cr);
    cairo_stroke(cr);
  }, dc.st.rop2);
}

}  // namespace kesugdi

using namespace kesugdi;

namespace {

std::vector<POINT> ToDevicePoints(const Dc& dc, const POINT* pts, size_t n) {
  std::vector<POINT> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(dc.ToDevice(pts[i].x, pts[i].y));
  return out;
}

// Cuts a polygon to a box (one edge of the box after the other).
std::vector<std::pair<double, double>> ClipPolygon(const std::vector<POINT>& poly, const RECT& box) {
  // Sutherland-Hodgman clipping: each pass cuts the result of the one before against one side. The
  // result may run along the box border, which suits filling but not outlines, so those are cut
  // segment by segment instead.
  std::vector<std::pair<double, double>> cur;
  for (const POINT& p : poly) cur.emplace_back(p.x, p.y);
  for (int side = 0; side < 4 && !cur.empty(); ++side) {
    auto inside = [&](const std::pair<double, double>& p) {
      switch (side) {
        case 0: return p.first >= box.left;
        case 1: return p.first <= box.right;
        case 2: return p.second >= box.top;
        default: return p.second <= box.bottom;
      }
    };
    auto cross = [&](const std::pair<double, double>& a, const std::pair<double, double>& b) {
      double t = 0;
      switch (side) {
        // The divisor cannot be zero, since cross is called just for edges whose ends lie on
        // different sides. With the left side at 0, the edge from (-10,0) to (10,20) gives t = 0.5
        // and the point (0,10).
        case 0: t = (box.left - a.first) / (b.first - a.first); break;
        case 1: t = (box.right - a.first) / (b.first - a.first); break;
        case 2: t = (box.top - a.second) / (b.second - a.second); break;
        default: t = (box.bottom - a.second) / (b.second - a.second); break;
      }
      return std::pair<double, double>{a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)};
    };
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i < cur.size(); ++i) {
      const auto& a = cur[i];
      const auto& b = cur[(i + 1) % cur.size()];
      bool ia = inside(a), ib = inside(b);
      // A corner inside is kept, and an edge that changes sides adds its crossing point. Testing
      // in this order keeps the points in sequence round the polygon.
      if (ia) out.push_back(a);
      if (ia != ib) out.push_back(cross(a, b));
    }
    cur = std::move(out);
  }
  return cur;
}

bool AnyFarOut(const RECT& r) { return FarOut(r.left) || FarOut(r.top) || FarOut(r.right) || FarOut(r.bottom); }

// Fills a path (device coordinates) with the selected brush.
void FillWithBrush(Dc& dc, const std::function<void(cairo_t*)>& path, int fillMode = ALTERNATE) {
  // No brush and a null brush both mean an unfilled shape, which is not an error.
  if (!dc.st.brush || dc.st.brush->style == BS_NULL) return;
  Paint(dc, [&](cairo_t* cr) {
    if (!SetSourceBrush(cr, dc, *dc.st.brush)) return;
    cairo_set_fill_rule(cr, fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    path(cr);
    cairo_fill(cr);
  }, dc.st.rop2);
}

RECT NormalDeviceRect(const Dc& dc, int l, int t, int r, int b) { return dc.ToDevice(RECT{l, t, r, b}); }

bool InsideFrame(const Dc& dc) { return dc.st.pen && dc.st.pen->Style() == PS_INSIDEFRAME; }

// Ellipse geometry in device space: the outline passes through the centres
// of the box's outermost pixels.
struct EllipseBox {
  // Centre and half axes, in coordinates where whole numbers are pixel corners.
  double cx, cy, rx, ry;
};

EllipseBox OutlineBox(const Dc& dc, const RECT& d) {
  int w = PenDeviceWidth(dc);
  // A PS_INSIDEFRAME pen must not reach beyond the box, so the outline moves in by half the extra
  // width. On a box 0..10, width 5 gives an inset of 2 and a half axis of 2.5; the stroke then
  // covers 0..5 on the left.
  double inset = InsideFrame(dc) && w > 1 ? (w - 1) / 2.0 : 0;
  // For a box 0..10 the centre is 5 and the half axis 4.5, so the outline runs from 0.5 to 9.5,
  // the centres of pixels 0 and 9.
  return EllipseBox{(d.left + d.right) / 2.0, (d.top + d.bottom) / 2.0,
                    std::max(0.0, (d.right - d.left - 1) / 2.0 - inset),
                    std::max(0.0, (d.bottom - d.top - 1) / 2.0 - inset)};
}

void EllipsePath(cairo_t* cr, const EllipseBox& e) {
  // A flat ellipse is drawn as a line, because scaling by zero would give a matrix cairo rejects.
  if (e.rx <= 0 || e.ry <= 0) {
    cairo_move_to(cr, e.cx - e.rx, e.cy - e.ry);
    cairo_line_to(cr, e.cx + e.rx, e.cy + e.ry);
    return;
  }
  // The scaling applies to the path alone. It is undone before the caller strokes, or the pen
  // would be stretched along with the circle.
  cairo_save(cr);
  cairo_translate(cr, e.cx, e.cy);
  cairo_scale(cr, e.rx, e.ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// The angle on the ellipse of a radial through point (px, py), device space.
double RadialAngle(const EllipseBox& e, double px, double py) {
  // Dividing by the half axes turns the ellipse into a unit circle, which is what the arc
  // functions work on. With half axes 4 and 2, the offset (4,2) gives 45 degrees and not the 27
  // seen on screen. A zero axis divides by 1 instead.
  double dx = (px - e.cx) / (e.rx > 0 ? e.rx : 1), dy = (py - e.cy) / (e.ry > 0 ? e.ry : 1);
  return std::atan2(dy, dx);
}

// Whether arcs run counter-clockwise on the device (y down: decreasing
// cairo angles).
bool DeviceCounterClockwise(const Dc& dc) {
  bool ccw = dc.st.arcDirection == AD_COUNTERCLOCKWISE;
  // Mirroring one axis reverses the sense of rotation; mirroring both restores it.
  bool flipped = dc.ScaleX() * dc.ScaleY() < 0;
  return ccw != flipped;
}

// Open is the bare curve, Chord joins its ends with a straight line, and Pie joins both ends to
// the centre.
enum class ArcKind { Open, Chord, Pie };

// Builds the arc path; returns the device end point.
void ArcPath(cairo_t* cr, const Dc& dc, const EllipseBox& e, double a1, double a2, bool full, ArcKind kind,
             bool continuePath) {
  // Starting at the centre makes cairo draw the first radius by itself, as an arc is linked to the
  // current point; closing the path adds the second radius.
  if (kind == ArcKind::Pie) cairo_move_to(cr, e.cx, e.cy);
  cairo_save(cr);
  cairo_translate(cr, e.cx, e.cy);
  // The tiny lower bound keeps the matrix invertible for flat boxes.
  cairo_scale(cr, std::max(e.rx, 1e-6), std::max(e.ry, 1e-6));
  // Without a new sub-path cairo would link the arc to whatever point came before. ArcTo and pies
  // want exactly that link, so they skip this.
  if (!continuePath && kind != ArcKind::Pie) cairo_new_sub_path(cr);
  // Equal angles would give cairo an arc of no length, so a full turn is asked for explicitly.
  if (full)
    cairo_arc(cr, 0, 0, 1, a1, a1 + 2 * M_PI);
  else if (DeviceCounterClockwise(dc))
    cairo_arc_negative(cr, 0, 0, 1, a1, a2);
  else
    cairo_arc(cr, 0, 0, 1, a1, a2);
  cairo_restore(cr);
  if (kind != ArcKind::Open) cairo_close_path(cr);
}

BOOL ArcShape(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, ArcKind kind, bool arcTo) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  RECT d = NormalDeviceRect(*dc, l, t, r, b);
  if (AnyFarOut(d)) return TRUE;  // curves that size are not drawn
  EllipseBox e = OutlineBox(*dc, d);
  POINT s = dc->ToDevice(xs, ys), en = dc->ToDevice(xe, ye);
  // The ellipse is measured from pixel corners, so half a pixel moves the radial points to the
  // centres of their pixels.
  double a1 = RadialAngle(e, s.x + 0.5, s.y + 0.5), a2 = RadialAngle(e, en.x + 0.5, en.y + 0.5);
  bool full = xs == xe && ys == ye;
  // Pixel centres: shift by half a pixel.
  EllipseBox pe{e.cx, e.cy, e.rx, e.ry};
  // The reverse of the half-pixel shift: with centre 5 and half axis 4.5, angle 0 lies at 9.5 and
  // names pixel 9.
  POINT start{static_cast<LONG>(std::lround(pe.cx + pe.rx * std::cos(a1) - 0.5)),
              static_cast<LONG>(std::lround(pe.cy + pe.ry * std::sin(a1) - 0.5))};
  if (kind != ArcKind::Open) {
    FillWithBrush(*dc, [&](cairo_t* cr) { ArcPath(cr, *dc, pe, a1, a2, full, kind, false); });
  }
  // Taken before the stroke, since the current position is where ArcTo's connecting line begins.
  POINT cur = dc->ToDevice(dc->st.cur.x, dc->st.cur.y);
  StrokeDevicePath(*dc, [&](cairo_t* cr) {
    if (arcTo) {
      cairo_move_to(cr, cur.x + 0.5, cur.y + 0.5);
      cairo_line_to(cr, start.x + 0.5, start.y + 0.5);
    }
    ArcPath(cr, *dc, pe, a1, a2, full, kind, arcTo);
  });
  if (arcTo) {
    POINT endDev{static_cast<LONG>(std::lround(pe.cx + pe.rx * std::cos(a2) - 0.5)),
                 static_cast<LONG>(std::lround(pe.cy + pe.ry * std::sin(a2) - 0.5))};
    // The position is kept in logical units, so the end pixel has to be mapped back.
    dc->st.cur = dc->ToLogical(endDev.x, endDev.y);
  }
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lines.

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.cur;
  // Stored in logical units and mapped when a line is drawn, so a mapping change in between
  // affects where that line starts.
  dc->st.cur = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  std::vector<POINT> pts{dc->ToDevice(dc->st.cur.x, dc->st.cur.y), dc->ToDevice(x, y)};
  // With a one-pixel pen on a raster device, a line from (0,0) to (3,0) sets pixels 0 to 2. A
  // following LineTo sets pixel 3, so joints are not drawn twice, which matters for inverting
  // drawing modes.
  StrokeDevicePolyline(*dc, pts, false, true);
  dc->st.cur = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  // Unlike PolylineTo, this neither uses nor moves the current position, so it needs two points of
  // its own.
  auto dc = FindDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  StrokeDevicePolyline(*dc, ToDevicePoints(*dc, points, static_cast<size_t>(count)), false, true);
  return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
  auto dc = FindDc(hdc);
  if (!dc || !points || count == 0) return FALSE;
  std::vector<POINT> pts{dc->ToDevice(dc->st.cur.x, dc->st.cur.y)};
  for (DWORD i = 0; i < count; ++i) pts.push_back(dc->ToDevice(points[i].x, points[i].y));
  StrokeDevicePolyline(*dc, pts, false, true);
  // The position becomes the given logical point itself, free of rounding by the mapping.
  dc->st.cur = points[count - 1];
  return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines) {
  if (!points || !counts) return FALSE;
  const POINT* p = points;
  for (DWORD i = 0; i < polylines; ++i) {
    // Lines are drawn as they are checked, so a count below 2 ends the call with the earlier ones
    // already on the surface.
    if (counts[i] < 2 || !Polyline(hdc, p, static_cast<int>(counts[i]))) return FALSE;
    p += counts[i];
  }
  return TRUE;
}

namespace {

void BezierPath(cairo_t* cr, const std::vector<POINT>& d) {
  cairo_move_to(cr, d[0].x + 0.5, d[0].y + 0.5);
  // Each curve takes two control points and an end point, and starts where the last one ended.
  // Seven points give curves at i = 1 and i = 4.
  for (size_t i = 1; i + 2 < d.size(); i += 3)
    cairo_curve_to(cr, d[i].x + 0.5, d[i].y + 0.5, d[i + 1].x + 0.5, d[i + 1].y + 0.5, d[i + 2].x + 0.5,
                   d[i + 2].y + 0.5);
}

}  // namespace

BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count) {
  auto dc = FindDc(hdc);
  // One starting point plus three for each curve: 4, 7, 10 and so on.
  if (!dc || !points || count < 4 || (count - 1) % 3 != 0) return FALSE;
  auto d = ToDevicePoints(*dc, points, count);
  for (const POINT& p : d)
    if (FarOut(p.x) || FarOut(p.y)) return TRUE;  // curves that size are not drawn
  StrokeDevicePath(*dc, [&](cairo_t* cr) { BezierPath(cr, d); });
  return TRUE;
}

BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count) {
  auto dc = FindDc(hdc);
  // The current position serves as the starting point, so the count is a plain multiple of three.
  if (!dc || !points || count < 3 || count % 3 != 0) return FALSE;
  std::vector<POINT> d{dc->ToDevice(dc->st.cur.x, dc->st.cur.y)};
  for (DWORD i = 0; i < count; ++i) d.push_back(dc->ToDevice(points[i].x, points[i].y));
  bool far = false;
  for (const POINT& p : d) far |= FarOut(p.x) || FarOut(p.y);
  if (!far) StrokeDevicePath(*dc, [&](cairo_t* cr) { BezierPath(cr, d); });
  // The position moves on even when the curve was too far out to be drawn.
  dc->st.cur = points[count - 1];
  return TRUE;
}

// ---------------------------------------------------------------------------
// Closed shapes.

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
  auto dc = FindDc(hdc);
  if (!dc || !points || !counts || polygons <= 0) return FALSE;
  std::vector<std::vector<POINT>> polys;
  const POINT* p = points;
  for (int i = 0; i < polygons; ++i) {
    // Counts are checked while the points are gathered, so a bad one fails the call before
    // anything is painted.
    if (counts[i] < 2) return FALSE;
    polys.push_back(ToDevicePoints(*dc, p, static_cast<size_t>(counts[i])));
    p += counts[i];
  }
  bool far = false;
  for (const auto& poly : polys)
    for (const POINT& p : poly) far |= FarOut(p.x) || FarOut(p.y);
  RECT guard = GuardBox(*dc, PenDeviceWidth(*dc) + 2);
  // The polygons share one path so that the fill mode works across them: with ALTERNATE, a small
  // polygon inside a large one leaves a hole.
  FillWithBrush(*dc, [&](cairo_t* cr) {
    for (const auto& poly : polys) {
      if (far) {
        auto cut = ClipPolygon(poly, guard);
        // Fewer than three corners enclose no area.
        if (cut.size() < 3) continue;
        cairo_move_to(cr, cut[0].first, cut[0].second);
        for (size_t k = 1; k < cut.size(); ++k) cairo_line_to(cr, cut[k].first, cut[k].second);
      } else {
        cairo_move_to(cr, poly[0].x, poly[0].y);
        for (size_t k = 1; k < poly.size(); ++k) cairo_line_to(cr, poly[k].x, poly[k].y);
      }
      cairo_close_path(cr);
    }
  }, dc->st.polyFill);
  // Outlines follow the fill so that it cannot cover them. They use the uncut points, because
  // StrokeDevicePolyline does its own cutting.
  for (const auto& poly : polys) StrokeDevicePolyline(*dc, poly, true, false);
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  // The address of the parameter serves as a list with one count.
  return PolyPolygon(hdc, points, &count, 1);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  RECT d = NormalDeviceRect(*dc, left, top, right, bottom);
  if (d.right - d.left < 1 || d.bottom - d.top < 1) return TRUE;
  int w = PenDeviceWidth(*dc);
  // Edges far outside the visible area are moved in, still out of sight.
  d = IntersectDevice(d, GuardBox(*dc, w + 2));
  if (d.right - d.left < 1 || d.bottom - d.top < 1) return TRUE;
  // The interior covers [left, right - 1) x [top, bottom - 1); a one-pixel
  // outline completes it to [left, right) x [top, bottom).
  RECT inner{d.left, d.top, d.right - 1, d.bottom - 1};
  FillWithBrush(*dc, [&](cairo_t* cr) {
    cairo_rectangle(cr, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top);
  });
  // Without a pen the last column and row stay unpainted: a box of 10 by 10 pixels fills 9 by 9.
  if (w == 0) return TRUE;
  if (w == 1 && dc->Raster()) {
    // The corners are the outermost pixels themselves, hence right - 1 and bottom - 1.
    std::vector<POINT> pts{{d.left, d.top}, {d.right - 1, d.top}, {d.right - 1, d.bottom - 1}, {d.left, d.bottom - 1}};
    StrokeDevicePolyline(*dc, pts, true, false);
    return TRUE;
  }
  // As for ellipses, a PS_INSIDEFRAME pen is moved in so that its outer edge meets the box edge.
  double inset = InsideFrame(*dc) ? (w - 1) / 2.0 : 0;
  StrokeDevicePath(*dc, [&](cairo_t* cr) {
    cairo_rectangle(cr, d.left + 0.5 + inset, d.top + 0.5 + inset, std::max(0.0, d.right - d.left - 1 - 2 * inset),
                    std::max(0.0, d.bottom - d.top - 1 - 2 * inset));
  });
  return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  RECT d = NormalDeviceRect(*dc, left, top, right, bottom);
  if (AnyFarOut(d)) return TRUE;  // curves that size are not drawn
  // The corner ellipse cannot be wider than the outline: in a box 41 pixels wide, a width of 100
  // is cut to 40, giving a half axis of 20.
  double ew = std::min<double>(dc->LenToDeviceX(width), d.right - d.left - 1) / 2.0;
  double eh = std::min<double>(dc->LenToDeviceY(height), d.bottom - d.top - 1) / 2.0;
  // Corners under one pixel are not worth rounding. Rectangle gets the original logical values, as
  // it does its own mapping.
  if (ew < 1 || eh < 1) return Rectangle(hdc, left, top, right, bottom);
  // The outline passes through the centres of the box's outermost pixels.
  auto path = [&](cairo_t* cr) {
    double l = d.left + 0.5, t = d.top + 0.5, r = d.right - 0.5, b = d.bottom - 0.5;
    cairo_new_sub_path(cr);
    // Adds a quarter circle clockwise from a0. cairo links each arc to the end of the last, which
    // draws the straight sides, so the corners must be added in order round the box.
    auto corner = [&](double cx, double cy, double a0) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, ew, eh);
      cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
      cairo_restore(cr);
    };
    corner(r - ew, t + eh, -M_PI / 2);
    corner(r - ew, b - eh, 0);
    corner(l + ew, b - eh, M_PI / 2);
    corner(l + ew, t + eh, M_PI);
    cairo_close_path(cr);
  };
  FillWithBrush(*dc, path);
  StrokeDevicePath(*dc, path);
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  RECT d = NormalDeviceRect(*dc, left, top, right, bottom);
  if (d.right - d.left < 1 || d.bottom - d.top < 1) return TRUE;
  if (AnyFarOut(d)) return TRUE;  // curves that size are not drawn
  EllipseBox e = OutlineBox(*dc, d);
  FillWithBrush(*dc, [&](cairo_t* cr) { EllipsePath(cr, e); });
  StrokeDevicePath(*dc, [&](cairo_t* cr) { EllipsePath(cr, e); });
  return TRUE;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Open, false);
}

BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Open, true);
}

BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Chord, false);
}

BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Pie, false);
}

BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT startAngle, FLOAT sweepAngle) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  int r = static_cast<int>(radius);
  double a1 = startAngle * M_PI / 180.0, a2 = (startAngle + sweepAngle) * M_PI / 180.0;
  // Angles count counter-clockwise in logical space (y up on the page).
  int xs = x + static_cast<int>(std::lround(r * std::cos(a1))), ys = y - static_cast<int>(std::lround(r * std::sin(a1)));
  int xe = x + static_cast<int>(std::lround(r * std::cos(a2))), ye = y - static_cast<int>(std::lround(r * std::sin(a2)));
  // ArcShape takes its direction from the context, so it is changed for this call and put back at
  // the end. Returning early in between would leave the wrong direction behind.
  int saved = dc->st.arcDirection;
  dc->st.arcDirection = sweepAngle >= 0 ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE;
  BOOL ok = TRUE;
  // ArcShape recognises a full circle by equal end points, so larger sweeps pass the start twice.
  if (std::fabs(sweepAngle) >= 360.0f) {
    // A full turn: a line to the start, then the whole circle.
    LineTo(hdc, xs, ys);
    // Right and bottom are exclusive, so the extra 1 makes the circle reach as far on those sides
    // as on the left and top.
    ok = ArcShape(hdc, x - r, y - r, x + r + 1, y + r + 1, xs, ys, xs, ys, ArcKind::Open, false);
    dc->st.cur = POINT{xe, ye};
  } else {
    ok = ArcShape(hdc, x - r, y - r, x + r + 1, y + r + 1, xs, ys, xe, ye, ArcKind::Open, true);
    // Replaces the position ArcShape worked out from device pixels with the end point computed in
    // logical units.
    dc->st.cur = POINT{xe, ye};
  }
  dc->st.arcDirection = saved;
  return ok;
}

// ---------------------------------------------------------------------------
// Rectangles.

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto dc = FindDc(hdc);
  auto b = BrushFromHandle(brush);
  if (!dc || !rect || !b) return FALSE;
  // The drawing mode of the context is not passed to Paint here, unlike in FillWithBrush for
  // shapes.
  RECT d = IntersectDevice(dc->ToDevice(*rect), GuardBox(*dc, 1));
  Paint(*dc, [&](cairo_t* cr) {
    if (!SetSourceBrush(cr, *dc, *b)) return;
    cairo_rectangle(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
    cairo_fill(cr);
  });
  return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto dc = FindDc(hdc);
  auto b = BrushFromHandle(brush);
  if (!dc || !rect || !b) return FALSE;
  // The frame is one logical unit thick, but at least one pixel.
  int bw = std::max(1, dc->LenToDeviceX(1)), bh = std::max(1, dc->LenToDeviceY(1));
  // The margin is larger than the frame, so a side that was cut off does not show up as a false
  // edge in the visible area.
  RECT d = IntersectDevice(dc->ToDevice(*rect), GuardBox(*dc, std::max(bw, bh) + 1));
  if (d.right <= d.left || d.bottom <= d.top) return TRUE;
  Paint(*dc, [&](cairo_t* cr) {
    if (!SetSourceBrush(cr, *dc, *b)) return;
    // With the even-odd rule the inner rectangle becomes a hole: a 10 by 10 box with a one-pixel
    // frame leaves 8 by 8 untouched.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
    // A rectangle too small for a hole is filled whole.
    if (d.right - d.left > 2 * bw && d.bottom - d.top > 2 * bh)
      cairo_rectangle(cr, d.left + bw, d.top + bh, d.right - d.left - 2 * bw, d.bottom - d.top - 2 * bh);
    cairo_fill(cr);
  });
  return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  auto dc = FindDc(hdc);
  if (!dc || !rect) return FALSE;
  InvertDeviceRegion(*dc, Region(IntersectDevice(dc->ToDevice(*rect), GuardBox(*dc, 1))));
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  auto dc = FindDc(hdc);
  if (!dc || !rect) return FALSE;
  RECT d = dc->ToDevice(*rect);
  if (d.right <= d.left || d.bottom <= d.top || !dc->Raster() || AnyFarOut(d)) return TRUE;
  // Every other pixel of the border is inverted, so that drawing the same
  // rectangle again removes it.
  PixelRuns dots;
  auto dot = [&](int x, int y) {
    // The choice depends on the device position and not on the rectangle's corner, so the dots
    // keep their pattern round the corners.
    if (((x + y) & 1) == 0) dots.Add(x, y);
  };
  RECT g = GuardBox(*dc, 1);
  int x0 = std::max(d.left, g.left), x1 = std::min(d.right, g.right);
  // The top and bottom rows are left out here because they are drawn separately, corners included.
  int y0 = std::max(d.top + 1, g.top), y1 = std::min(d.bottom - 1, g.bottom);
  for (int x = x0; x < x1; ++x) dot(x, d.top);
  for (int y = y0; y < y1; ++y) {
    dot(d.left, y);
    // In a rectangle one pixel wide both sides are the same column, which the line above has
    // already handled.
    if (d.right - 1 > d.left) dot(d.right - 1, y);
  }
  if (d.bottom - 1 > d.top)
    for (int x = x0; x < x1; ++x) dot(x, d.bottom - 1);
  const auto& rects = dots.Rects();
  Paint(*dc, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    AddRects(cr, rects);
    cairo_fill(cr);
  }, R2_NOT);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Region painting.

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
  auto dc = FindDc(hdc);
  auto r = FindRegion(rgn);
  auto b = BrushFromHandle(brush);
  if (!dc || !r || !b) return FALSE;
  Paint(*dc, [&](cairo_t* cr) {
    if (!SetSourceBrush(cr, *dc, *b)) return;
    // Region rectangles are taken as device pixels; no mapping is applied to them.
    for (int i = 0; i < r->rgn.Count(); ++i) {
      RECT q = r->rgn.Rect(i);
      cairo_rectangle(cr, q.left, q.top, q.right - q.left, q.bottom - q.top);
    }
    cairo_fill(cr);
  });
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  return FillRgn(hdc, rgn, static_cast<HBRUSH>(dc->st.brushH));
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
  auto r = FindRegion(rgn);
  if (!r || width < 0 || height < 0) return FALSE;
  // The frame is the part of the region less than (width, height) away
  // from its outside.
  Region inner = r->rgn;
  // A pixel stays in the inner part if it remains covered when the region is shifted each way. For
  // 0..10 in both directions with width 2 and height 1, that leaves 2..8 by 1..9, and the frame is
  // the band around it. Zero sizes leave no frame.
  for (auto [dx, dy] : {std::pair{width, 0}, std::pair{-width, 0}, std::pair{0, height}, std::pair{0, -height}}) {
    Region moved = r->rgn;
    moved.Translate(dx, dy);
    inner.Intersect(moved);
  }
  Region frame = r->rgn;
  frame.Subtract(inner);
  // FillRgn takes a handle, so the frame is registered as a temporary object and removed again
  // whether or not the fill succeeds.
  auto tmp = std::make_shared<RegionObject>();
  tmp->rgn = frame;
  HRGN h = static_cast<HRGN>(AddObject(tmp));
  BOOL ok = FillRgn(hdc, h, brush);
  RemoveObject(h);
  return ok;
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
  auto dc = FindDc(hdc);
  auto r = FindRegion(rgn);
  if (!dc || !r) return FALSE;
  InvertDeviceRegion(*dc, r->rgn);
  return TRUE;
}
