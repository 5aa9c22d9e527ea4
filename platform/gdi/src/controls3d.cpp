// The three-dimensional look of the window system: edges, frame controls
// (buttons, check boxes, radio buttons, scroll arrows, caption buttons) and
// icons.
#include <algorithm>
#include <cmath>

#include "gdiint.h"

namespace kesugdi {

// Paints window-frame parts in device pixels, and builds, copies and draws icons. DrawEdge and
// DrawFrameControl turn a logical rectangle into device coordinates, call the device routines, and
// convert the shrunken rectangle back if the flags ask for it. DrawFrameControlDevice picks a
// painter by control type; the painters combine bevels, filled shapes and strokes. Strokes take
// their pen from the Dc state, so a painter that swaps the pen has to put the old one back.
// CreateIconIndirect merges mask and colour bitmaps into one ARGB image plus an optional inversion
// mask, and DrawIconEx scales both onto the target.
std::shared_ptr<Icon> IconOfHandle(HICON h);

namespace {

// Paints a device rectangle in a system colour.
void Fill(Dc& dc, const RECT& r, COLORREF c) { FillDeviceRect(dc, r, c); }

// One pixel wide lines along the top-left and the bottom-right of a device
// rectangle (the bottom-right ones include the corners).
void Bevel(Dc& dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight, UINT sides) {
  // An empty or inverted rectangle draws nothing, which matters because repeated deflating can
  // shrink a small control past zero.
  if (r.right <= r.left || r.bottom <= r.top) return;
  // Top and left stop one pixel short, so the two shared corners belong to the bottom-right
  // colour. In a 4 by 4 box at the origin, the top line covers columns 0 to 2 and the right line
  // covers column 3, rows 0 to 3.
  if (sides & BF_TOP) Fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
  if (sides & BF_LEFT) Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
  if (sides & BF_BOTTOM) Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  if (sides & BF_RIGHT) Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// Moves only the sides named in the flags, so a partial edge takes no space from the other sides.
// With BF_RECT and by = 2, a 16 by 16 rectangle becomes 12 by 12. The result is not checked for
// being empty.
RECT Deflate(RECT r, UINT sides, int by = 1) {
  if (sides & BF_LEFT) r.left += by;
  if (sides & BF_TOP) r.top += by;
  if (sides & BF_RIGHT) r.right -= by;
  if (sides & BF_BOTTOM) r.bottom -= by;
  return r;
}

// Edges in device coordinates; returns the rectangle inside them.
RECT DeviceEdge(Dc& dc, RECT r, UINT edge, UINT flags) {
  UINT sides = flags & BF_RECT;
  bool flat = flags & BF_FLAT, mono = flags & BF_MONO;
  COLORREF face = SysColor(COLOR_3DFACE);
  // Diagonals leave early: BF_MIDDLE is ignored and the rectangle comes back unshrunk.
  if (flags & BF_DIAGONAL) {
    // Diagonal edges: one line across the rectangle in the outer colour.
    COLORREF c = (edge & BDR_RAISEDOUTER) ? SysColor(COLOR_3DDKSHADOW) : SysColor(COLOR_3DSHADOW);
    std::vector<POINT> pts;
    // The line rises from bottom-left to top-right when the flags hold top and right, or bottom
    // and left, together. Other combinations fall from top-left to bottom-right.
    bool up = (flags & (BF_TOP | BF_RIGHT)) == (BF_TOP | BF_RIGHT) || (flags & (BF_BOTTOM | BF_LEFT)) == (BF_BOTTOM | BF_LEFT);
    if (up)
      pts = {{r.left, r.bottom - 1}, {r.right - 1, r.top}};
    else
      pts = {{r.left, r.top}, {r.right - 1, r.bottom - 1}};
    // StrokeDevicePolyline is given no pen and uses the one in the Dc state, so a temporary pen is
    // swapped in and the caller's pen restored after the stroke.
    auto saved = dc.st.pen;
    auto pen = std::make_shared<Pen>();
    pen->color = c;
    dc.st.pen = pen;
    StrokeDevicePolyline(dc, pts, false, false);
    dc.st.pen = saved;
    return r;
  }
  struct Pair {
    COLORREF tl, br;
  };
  // The order of the tests sets the priority: mono beats flat, and flat beats the raised and
  // sunken bits. If both outer bits are set, raised wins.
  auto outer = [&]() -> std::optional<Pair> {
    if (mono) return Pair{SysColor(COLOR_WINDOWFRAME), SysColor(COLOR_WINDOWFRAME)};
    if (flat) return Pair{SysColor(COLOR_3DSHADOW), SysColor(COLOR_3DSHADOW)};
    if (edge & BDR_RAISEDOUTER) return Pair{SysColor(COLOR_3DLIGHT), SysColor(COLOR_3DDKSHADOW)};
    if (edge & BDR_SUNKENOUTER) return Pair{SysColor(COLOR_3DSHADOW), SysColor(COLOR_3DHIGHLIGHT)};
    return std::nullopt;
  };
  // For mono and flat edges the inner line takes the face colour, so only the outer line stands
  // out.
  auto inner = [&]() -> std::optional<Pair> {
    if (mono || flat) return Pair{face, face};
    if (edge & BDR_RAISEDINNER) return Pair{SysColor(COLOR_3DHIGHLIGHT), SysColor(COLOR_3DSHADOW)};
    if (edge & BDR_SUNKENINNER) return Pair{SysColor(COLOR_3DDKSHADOW), SysColor(COLOR_3DLIGHT)};
    return std::nullopt;
  };
  bool hasOuter = edge & BDR_OUTER, hasInner = edge & BDR_INNER;
  if (hasOuter) {
    if (auto p = outer()) {
      // The outer line is drawn on the full rectangle and then deflated away, so that the inner
      // line lands one pixel further in. EDGE_RAISED with BF_RECT therefore turns 20 by 20 into 16
      // by 16.
      Bevel(dc, r, p->tl, p->br, sides);
      r = Deflate(r, sides);
    }
  }
  if (hasInner) {
    if (auto p = inner()) {
      // A mono or flat edge with only an inner part paints no line, but still gives up its pixel,
      // so the returned rectangle has the same size in every style.
      if (!(mono || flat) || hasOuter) Bevel(dc, r, p->tl, p->br, sides);
      r = Deflate(r, sides);
    }
  }
  // Must come after both deflations, otherwise the fill would cover the lines just drawn.
  if (flags & BF_MIDDLE) Fill(dc, r, mono ? SysColor(COLOR_WINDOW) : face);
  return r;
}

// Fills a closed polygon. Coordinates are cairo's, where whole numbers lie on pixel boundaries and
// .5 is a pixel's centre. The list must not be empty, since the first point is read
// unconditionally.
void FillPolygonDevice(Dc& dc, const std::vector<std::pair<double, double>>& pts, COLORREF c) {
  Paint(dc, [&](cairo_t* cr) {
    SetSourceColor(cr, c);
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
    cairo_close_path(cr);
    cairo_fill(cr);
  });
}

// A filled triangle pointing in `dir` (0 up, 1 down, 2 left, 3 right),
// centred in the rectangle.
void Arrow(Dc& dc, const RECT& r, int dir, COLORREF c, int dx = 0, int dy = 0) {
  int w = r.right - r.left, h = r.bottom - r.top;
  // The minimum of 2 keeps the arrow visible in tiny buttons. A 12 by 12 rectangle gives 12 / 3 =
  // 4.
  int size = std::max(2, std::min(w, h) / 3);  // half the base
  double cx = r.left + w / 2 + dx, cy = r.top + h / 2 + dy;
  // Held as a double so that the halves below keep their fraction when the size is odd.
  double hgt = size;
  std::vector<std::pair<double, double>> pts;
  switch (dir) {
    // The base runs from cx - size to cx + size + 1, an odd number of pixels, and the tip sits at
    // the centre of the middle one. With cx = 8 and size = 4 the base spans 4 to 13, nine pixels,
    // and the tip is at 8.5.
    case 0: pts = {{cx - size, cy + hgt / 2}, {cx + size + 1, cy + hgt / 2}, {cx + 0.5, cy - hgt / 2}}; break;
    case 1: pts = {{cx - size, cy - hgt / 2}, {cx + size + 1, cy - hgt / 2}, {cx + 0.5, cy + hgt / 2 + 1}}; break;
    case 2: pts = {{cx + hgt / 2, cy - size}, {cx + hgt / 2, cy + size + 1}, {cx - hgt / 2, cy + 0.5}}; break;
    default: pts = {{cx - hgt / 2, cy - size}, {cx - hgt / 2, cy + size + 1}, {cx + hgt / 2 + 1, cy + 0.5}}; break;
  }
  FillPolygonDevice(dc, pts, c);
}

// A check mark scaled to the box's inner square.
void CheckMark(Dc& dc, const RECT& box, COLORREF c) {
  // The mark is laid out in the largest centred square, so it keeps its proportions in an oblong
  // rectangle such as a menu cell.
  double w = box.right - box.left, h = box.bottom - box.top;
  double s = std::min(w, h);
  double x0 = box.left + (w - s) / 2, y0 = box.top + (h - s) / 2;
  // A tick of three pixels' thickness at 13-pixel size, scaled.
  auto P = [&](double fx, double fy) { return std::pair<double, double>{x0 + fx * s, y0 + fy * s}; };
  // Three points along the upper edge, then the same three in reverse, each 0.23 of the square
  // lower. At size 13 that is 2.99 pixels.
  FillPolygonDevice(dc, {P(0.22, 0.42), P(0.42, 0.62), P(0.80, 0.24), P(0.80, 0.47), P(0.42, 0.85), P(0.22, 0.65)}, c);
}

void DrawEllipseDevice(Dc& dc, double cx, double cy, double r, COLORREF c) {
  Paint(dc, [&](cairo_t* cr) {
    SetSourceColor(cr, c);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
  });
}

// Draws discs from the largest to the smallest, each hiding the middle of the one before, so that
// only one-pixel rings remain. For a 13-pixel box the radii are 6.5, 5.5 and 4.5. The order of the
// calls is therefore part of the picture.
void Radio(Dc& dc, const RECT& r, UINT state) {
  int size = std::min(r.right - r.left, r.bottom - r.top);
  double cx = r.left + (r.right - r.left) / 2.0, cy = r.top + (r.bottom - r.top) / 2.0;
  double rad = size / 2.0;
  bool inactive = state & DFCS_INACTIVE, pushed = state & DFCS_PUSHED;
  if (state & DFCS_MONO) {
    DrawEllipseDevice(dc, cx, cy, rad, SysColor(COLOR_WINDOWFRAME));
    DrawEllipseDevice(dc, cx, cy, rad - 1, SysColor(COLOR_WINDOW));
  } else {
    // Upper left half dark, lower right half light, as a sunken ring.
    Paint(dc, [&](cairo_t* cr) {
      // Fills a half disc starting at angle a0. Cairo's angles grow clockwise on screen because y
      // points down, so 0.75 pi starts at the lower left and sweeps over the top to the upper
      // right, and -0.25 pi covers the opposite half.
      auto half = [&](double radius, double a0, COLORREF c) {
        SetSourceColor(cr, c);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, radius, a0, a0 + M_PI);
        cairo_close_path(cr);
        cairo_fill(cr);
      };
      half(rad, M_PI * 0.75, SysColor(COLOR_3DSHADOW));
      half(rad, -M_PI * 0.25, SysColor(COLOR_3DHIGHLIGHT));
      half(rad - 1, M_PI * 0.75, SysColor(COLOR_3DDKSHADOW));
      half(rad - 1, -M_PI * 0.25, SysColor(COLOR_3DLIGHT));
    });
    DrawEllipseDevice(dc, cx, cy, rad - 2, inactive || pushed ? SysColor(COLOR_3DFACE) : SysColor(COLOR_WINDOW));
  }
  if (state & DFCS_CHECKED)
    DrawEllipseDevice(dc, cx, cy, std::max(1.5, rad / 3.0),
                      inactive ? SysColor(COLOR_3DSHADOW) : SysColor(COLOR_WINDOWTEXT));
}

void Button(Dc& dc, RECT r, UINT state) {
  // The low five bits hold the control's kind; the state bits such as pushed and checked lie above
  // them. The same mask is used for scroll, caption and menu controls, whose kind values overlap
  // with these.
  UINT kind = state & 0x1F;
  bool inactive = state & DFCS_INACTIVE;
  if (kind == DFCS_BUTTONPUSH) {
    if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
      if (state & DFCS_FLAT) {
        DeviceEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_FLAT);
      } else {
        // Pushed: a dark frame and the shadow inside it.
        Bevel(dc, r, SysColor(COLOR_WINDOWFRAME), SysColor(COLOR_WINDOWFRAME), BF_RECT);
        RECT in = Deflate(r, BF_RECT);
        Bevel(dc, in, SysColor(COLOR_3DSHADOW), SysColor(COLOR_3DSHADOW), BF_RECT);
        // Only a button that is checked but not held down gets the lighter face; while pressed it
        // shows the normal one.
        Fill(dc, Deflate(in, BF_RECT), (state & DFCS_CHECKED) && !(state & DFCS_PUSHED) ? SysColor(COLOR_3DLIGHT)
                                                                                          : SysColor(COLOR_3DFACE));
      }
    } else {
      DeviceEdge(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0) |
                                         ((state & DFCS_MONO) ? BF_MONO : 0));
    }
    return;
  }
  // Check boxes and radio buttons use a square of the smaller side,
  // centred vertically at the left.
  int size = std::min(r.right - r.left, r.bottom - r.top);
  // A rectangle 13 wide and 21 high gives size 13 and an offset of (21 - 13) / 2 = 4, so the box
  // starts 4 pixels below the top.
  RECT box{r.left, r.top + (r.bottom - r.top - size) / 2, r.left + size, r.top + (r.bottom - r.top - size) / 2 + size};
  if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
    // The mask variant is a black disc on white in fixed colours, independent of the system
    // colours and the other state bits.
    if (kind & DFCS_BUTTONRADIOMASK) {
      Fill(dc, box, RGB(255, 255, 255));
      DrawEllipseDevice(dc, box.left + size / 2.0, box.top + size / 2.0, size / 2.0, RGB(0, 0, 0));
      return;
    }
    Radio(dc, box, state);
    return;
  }
  // Check box (two or three states).
  bool mono = state & DFCS_MONO, flat = state & DFCS_FLAT;
  // The sunken edge uses two pixels on each side in all styles, so a 13-pixel box leaves 9 by 9
  // for the fill and the check mark.
  RECT in = DeviceEdge(dc, box, EDGE_SUNKEN, BF_RECT | (mono ? BF_MONO : 0) | (flat ? BF_FLAT : 0));
  bool threeState = kind & DFCS_BUTTON3STATE;
  // A checked three-state box shows a grey mark on the face colour, which sets it apart from an
  // ordinary checked box.
  COLORREF inside = inactive || (state & DFCS_PUSHED) || (threeState && (state & DFCS_CHECKED)) ? SysColor(COLOR_3DFACE)
                                                                                                 : SysColor(COLOR_WINDOW);
  Fill(dc, in, inside);
  if (state & DFCS_CHECKED)
    CheckMark(dc, in, inactive || threeState ? SysColor(COLOR_3DSHADOW) : SysColor(COLOR_WINDOWTEXT));
}

void Scroll(Dc& dc, RECT r, UINT state) {
  UINT kind = state & 0x1F;
  if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
    Fill(dc, r, SysColor(COLOR_3DFACE));
    // Three diagonal ridges in the bottom-right corner.
    auto saved = dc.st.pen;
    for (int i = 0; i < 3; ++i) {
      // Each ridge is one highlight line followed by two shadow lines, with a pitch of four
      // pixels. The distances from the corner are 2, 3, 4, then 6, 7, 8, then 10, 11, 12, leaving
      // a face-coloured gap between ridges.
      int off = 4 * i + 2;
      for (auto [c, d] : {std::pair{SysColor(COLOR_3DHIGHLIGHT), 0}, std::pair{SysColor(COLOR_3DSHADOW), 1},
                          std::pair{SysColor(COLOR_3DSHADOW), 2}}) {
        auto pen = std::make_shared<Pen>();
        pen->color = c;
        dc.st.pen = pen;
        int o = off + d;
        StrokeDevicePolyline(dc, {{r.right - 1, r.bottom - 1 - o}, {r.right - 1 - o, r.bottom - 1}}, false, false);
      }
    }
    // Restored once after all nine strokes, as the loop replaces the pen for each of them.
    dc.st.pen = saved;
    return;
  }
  bool pushed = state & DFCS_PUSHED;
  // A flat pushed button goes to the other branch and keeps its flat edge; there only the shifted
  // arrow shows the press.
  if (pushed && !(state & DFCS_FLAT)) {
    Bevel(dc, r, SysColor(COLOR_3DSHADOW), SysColor(COLOR_3DSHADOW), BF_RECT);
    Fill(dc, Deflate(r, BF_RECT), SysColor(COLOR_3DFACE));
  } else {
    DeviceEdge(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0));
  }
  // Any kind other than up, left or right gets the down arrow, which also covers the combo box
  // button.
  int dir = kind == DFCS_SCROLLUP ? 0 : kind == DFCS_SCROLLLEFT ? 2 : kind == DFCS_SCROLLRIGHT ? 3 : 1;
  int shift = pushed ? 1 : 0;
  RECT in = Deflate(r, BF_RECT, 2);
  if (state & DFCS_INACTIVE) {
    // The highlight copy goes first, one pixel down and to the right, and the shadow copy then
    // covers most of it. What remains visible gives the engraved look of a disabled arrow.
    Arrow(dc, in, dir, SysColor(COLOR_3DHIGHLIGHT), shift + 1, shift + 1);
    Arrow(dc, in, dir, SysColor(COLOR_3DSHADOW), shift, shift);
  } else {
    Arrow(dc, in, dir, SysColor(COLOR_BTNTEXT), shift, shift);
  }
}

void CaptionButton(Dc& dc, RECT r, UINT state) {
  // The caption kind is masked out before the call, because its bits would be read as a button
  // kind. Inactive is not passed on either; it only changes the glyph colour below.
  Button(dc, r, DFCS_BUTTONPUSH | (state & (DFCS_PUSHED | DFCS_FLAT | DFCS_MONO)));
  COLORREF c = (state & DFCS_INACTIVE) ? SysColor(COLOR_3DSHADOW) : SysColor(COLOR_BTNTEXT);
  RECT in = Deflate(r, BF_RECT, 3);
  int shift = (state & DFCS_PUSHED) ? 1 : 0;
  // A pressed button moves its glyph one pixel down and to the right, and everything below is
  // placed relative to this shifted rectangle.
  OffsetRect(&in, shift, shift);
  int w = in.right - in.left, h = in.bottom - in.top;
  auto pen = std::make_shared<Pen>();
  pen->color = c;
  // The stroke grows with the button: a 30 by 30 button leaves 24 by 24, and 24 / 6 gives a width
  // of 4. Small buttons stay at 1.
  pen->width = std::max(1, std::min(w, h) / 6);
  auto saved = dc.st.pen;
  dc.st.pen = pen;
  switch (state & 0x1F) {
    case DFCS_CAPTIONCLOSE:
      StrokeDevicePolyline(dc, {{in.left + 1, in.top + 1}, {in.right - 2, in.bottom - 2}}, false, false);
      StrokeDevicePolyline(dc, {{in.right - 2, in.top + 1}, {in.left + 1, in.bottom - 2}}, false, false);
      break;
    case DFCS_CAPTIONMIN: Fill(dc, RECT{in.left + 1, in.bottom - 3, in.left + 1 + w / 2, in.bottom - 1}, c); break;
    case DFCS_CAPTIONMAX:
      Fill(dc, RECT{in.left, in.top, in.right, in.top + 2}, c);
      // The window outline needs a thin line whatever the button size. In GDI a pen of width 0 is
      // always one pixel wide, and the thicker title bar comes from the fill above.
      dc.st.pen = std::make_shared<Pen>(*pen);
      dc.st.pen->width = 0;
      StrokeDevicePolyline(dc, {{in.left, in.top}, {in.right - 1, in.top}, {in.right - 1, in.bottom - 1}, {in.left, in.bottom - 1}},
                           true, false);
      break;
    case DFCS_CAPTIONRESTORE:
      dc.st.pen = std::make_shared<Pen>(*pen);
      dc.st.pen->width = 0;
      // The rear window shows only its top and right sides, the parts not hidden by the front
      // window drawn next.
      StrokeDevicePolyline(dc, {{in.left + w / 3, in.top}, {in.right - 1, in.top}, {in.right - 1, in.top + h * 2 / 3}},
                           false, false);
      StrokeDevicePolyline(dc, {{in.left, in.top + h / 3}, {in.left + w * 2 / 3, in.top + h / 3},
                                {in.left + w * 2 / 3, in.bottom - 1}, {in.left, in.bottom - 1}},
                           true, false);
      break;
    case DFCS_CAPTIONHELP: {
      // A question mark: a hook and a dot.
      double cx = in.left + w / 2.0, r = std::max(1.5, w / 4.0), top = in.top + r;
      StrokeDevicePath(dc, [&](cairo_t* cr) {
        // The arc runs clockwise from the left over the top to 45 degrees below the right-hand
        // side, then a line leads back to the centre as the stem.
        cairo_arc(cr, cx, top, r, M_PI, M_PI * 2.25);
        cairo_line_to(cr, cx, in.top + h * 0.7);
      });
      Fill(dc, RECT{static_cast<LONG>(cx - 1), in.bottom - 2, static_cast<LONG>(cx + 1), in.bottom}, c);
      break;
    }
    default: break;
  }
  dc.st.pen = saved;
}

// Paints just the glyph in the menu text colour. The background is left untouched, and state bits
// such as inactive or pushed have no effect.
void MenuGlyph(Dc& dc, RECT r, UINT state) {
  COLORREF c = SysColor(COLOR_MENUTEXT);
  switch (state & 0x1F) {
    case DFCS_MENUCHECK: CheckMark(dc, r, c); break;
    case DFCS_MENUBULLET:
      DrawEllipseDevice(dc, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0,
                        std::max(1.5, std::min(r.right - r.left, r.bottom - r.top) / 6.0), c);
      break;
    case DFCS_MENUARROW: Arrow(dc, r, 3, c); break;
    // Despite its name, this kind points left; it marks submenus in right-to-left menus.
    case DFCS_MENUARROWRIGHT: Arrow(dc, r, 2, c); break;
    default: break;
  }
}

}  // namespace

// Device-space drawing for the window frames of window.cpp.
RECT DrawEdgeDevice(Dc& dc, const RECT& r, UINT edge, UINT flags) { return DeviceEdge(dc, r, edge, flags); }
// Expects device coordinates. An unknown type draws nothing, and no error is reported.
void DrawFrameControlDevice(Dc& dc, const RECT& r, UINT type, UINT state) {
  switch (type) {
    case DFC_BUTTON: Button(dc, r, state); break;
    case DFC_SCROLL: Scroll(dc, r, state); break;
    case DFC_CAPTION: CaptionButton(dc, r, state); break;
    case DFC_MENU:
    case DFC_POPUPMENU: MenuGlyph(dc, r, state); break;
    default: break;
  }
}

}  // namespace kesugdi

using namespace kesugdi;

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  auto dc = FindDc(hdc);
  if (!dc || !rect) return FALSE;
  // Drawing happens after the conversion, so the edge lines stay one device pixel thick whatever
  // the mapping.
  RECT d = dc->ToDevice(*rect);
  RECT in = DeviceEdge(*dc, d, edge, flags);
  if (flags & BF_ADJUST) *rect = dc->ToLogical(in);
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
  auto dc = FindDc(hdc);
  if (!dc || !rect) return FALSE;
  // Relies on the DFC_ constants being consecutive, from caption to popup menu.
  if (type < DFC_CAPTION || type > DFC_POPUPMENU) return FALSE;
  RECT d = dc->ToDevice(*rect);
  DrawFrameControlDevice(*dc, d, type, state);
  if (state & DFCS_ADJUSTRECT) {
    // The inset is always two device pixels per side, regardless of the control type or what was
    // painted.
    RECT in = Deflate(d, BF_RECT, 2);
    *rect = dc->ToLogical(in);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Icons.

HICON CreateIconIndirect(PICONINFO info) {
  // A mask is mandatory, while the colour bitmap may be absent. Without colour the mask holds two
  // pictures stacked, the AND half above the XOR half, so a 32 by 64 mask makes a 32 by 32 icon.
  if (!info) return nullptr;
  auto mask = FindBitmap(info->hbmMask);
  if (!mask) return nullptr;
  auto color = FindBitmap(info->hbmColor);
  auto icon = std::make_shared<Icon>();
  icon->width = mask->width;
  icon->height = color ? mask->height : mask->height / 2;
  if (icon->height <= 0) return nullptr;
  icon->image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon->width, icon->height);
  // Cairo requires a flush before a surface's pixels are touched directly, and mark_dirty after
  // they have been written.
  cairo_surface_flush(icon->image);
  cairo_surface_flush(mask->surface);
  auto* out = cairo_image_surface_get_data(icon->image);
  int os = cairo_image_surface_get_stride(icon->image);
  auto* md = cairo_image_surface_get_data(mask->surface);
  int ms = cairo_image_surface_get_stride(mask->surface);
  const unsigned char* cd = nullptr;
  int cs = 0;
  if (color) {
    cairo_surface_flush(color->surface);
    cd = cairo_image_surface_get_data(color->surface);
    cs = cairo_image_surface_get_stride(color->surface);
  }
  std::vector<unsigned char> invert(static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height), 0);
  bool anyInvert = false;
  for (int y = 0; y < icon->height; ++y) {
    // Rows are found through the stride, which may be larger than the width times the pixel size.
    // Both source bitmaps are read as 32-bit pixels.
    auto* orow = reinterpret_cast<uint32_t*>(out + static_cast<long>(os) * y);
    auto* andRow = reinterpret_cast<const uint32_t*>(md + static_cast<long>(ms) * y);
    for (int x = 0; x < icon->width; ++x) {
      bool transparent = (andRow[x] & 0xFFFFFF) != 0;
      uint32_t xorPx;
      if (color) {
        // A colour bitmap smaller than the mask is allowed; the pixels outside it count as black.
        xorPx = (x < color->width && y < color->height)
                    ? reinterpret_cast<const uint32_t*>(cd + static_cast<long>(cs) * y)[x] & 0xFFFFFF
                    : 0;
      } else {
        xorPx = reinterpret_cast<const uint32_t*>(md + static_cast<long>(ms) * (y + icon->height))[x] & 0xFFFFFF;
      }
      if (!transparent) {
        // The source's top byte was dropped, and opaque pixels get full alpha. With alpha at 255
        // or 0, the values already meet cairo's premultiplied format.
        orow[x] = 0xFF000000u | xorPx;
      } else {
        orow[x] = 0;
        // A transparent pixel with a white XOR bit inverts the screen.
        if (xorPx) {
          invert[static_cast<size_t>(y) * static_cast<size_t>(icon->width) + static_cast<size_t>(x)] = 1;
          anyInvert = true;
        }
      }
    }
  }
  cairo_surface_mark_dirty(icon->image);
  // The inversion surface exists only if at least one pixel needs it; DrawIconEx skips its second
  // pass when it is null.
  if (anyInvert) {
    icon->invert = cairo_image_surface_create(CAIRO_FORMAT_A8, icon->width, icon->height);
    cairo_surface_flush(icon->invert);
    auto* a = cairo_image_surface_get_data(icon->invert);
    int as = cairo_image_surface_get_stride(icon->invert);
    for (int y = 0; y < icon->height; ++y)
      for (int x = 0; x < icon->width; ++x)
        a[static_cast<long>(as) * y + x] = invert[static_cast<size_t>(y) * static_cast<size_t>(icon->width) + static_cast<size_t>(x)] ? 255 : 0;
    cairo_surface_mark_dirty(icon->invert);
  }
  // Hot spot and type are kept, but the handles are cleared because they belong to the caller. The
  // icon holds on to the bitmap objects instead, so it does not depend on those handles.
  icon->info = *info;
  icon->info.hbmMask = nullptr;
  icon->info.hbmColor = nullptr;
  icon->mask = mask;
  icon->color = color;
  return static_cast<HICON>(AddObject(icon));
}

HICON CopyIcon(HICON hicon) {
  auto icon = FindIcon(hicon);
  if (!icon) return nullptr;
  ICONINFO info = icon->info;
  // CreateIconIndirect accepts only handles, so the stored bitmaps are registered for the duration
  // of the call. The handles are removed again whether or not it succeeds, and the new icon shares
  // the bitmaps.
  info.hbmMask = static_cast<HBITMAP>(AddObject(icon->mask));
  info.hbmColor = icon->color ? static_cast<HBITMAP>(AddObject(icon->color)) : nullptr;
  HICON copy = CreateIconIndirect(&info);
  RemoveObject(info.hbmMask);
  if (info.hbmColor) RemoveObject(info.hbmColor);
  return copy;
}

BOOL GetIconInfo(HICON hicon, PICONINFO info) {
  auto icon = FindIcon(hicon);
  if (!icon || !info) return FALSE;
  *info = icon->info;
  // The caller owns (and deletes) copies of the bitmaps.
  auto copy = [](const std::shared_ptr<Bitmap>& b) -> HBITMAP {
    // An icon without a colour bitmap reports a null colour handle, which tells the caller that
    // the mask holds both halves.
    if (!b) return nullptr;
    auto c = std::make_shared<Bitmap>(b->width, b->height, b->bitsPixel);
    cairo_t* cr = cairo_create(c->surface);
    cairo_set_source_surface(cr, b->surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return static_cast<HBITMAP>(AddObject(c));
  };
  info->hbmMask = copy(icon->mask);
  info->hbmColor = copy(icon->color);
  return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hicon, int width, int height, UINT, HBRUSH flicker, UINT flags) {
  auto dc = FindDc(hdc);
  auto icon = IconOfHandle(hicon);
  if (!dc || !icon) return FALSE;
  // A zero size means the system icon size with DI_DEFAULTSIZE, otherwise the icon's own size.
  // Each direction is decided separately.
  if (width == 0) width = (flags & DI_DEFAULTSIZE) ? ::GetSystemMetrics(SM_CXICON) : icon->width;
  if (height == 0) height = (flags & DI_DEFAULTSIZE) ? ::GetSystemMetrics(SM_CYICON) : icon->height;
  RECT d = dc->ToDevice(RECT{x, y, x + width, y + height});
  // The brush is painted over the whole target first, so it shows through the icon's transparent
  // pixels.
  if (flicker) {
    if (auto b = FindBrush(flicker)) FillDeviceRectBrush(*dc, d, *b);
  }
  // Scale from icon pixels to device pixels: a 32-pixel icon on a 48-pixel target gives 1.5.
  double sx = static_cast<double>(d.right - d.left) / icon->width, sy = static_cast<double>(d.bottom - d.top) / icon->height;
  if (flags & DI_IMAGE) {
    Paint(*dc, [&](cairo_t* cr) {
      // Translate has to precede scale, otherwise the device offset would be multiplied by the
      // scale too.
      cairo_translate(cr, d.left, d.top);
      cairo_scale(cr, sx, sy);
      cairo_set_source_surface(cr, icon->image, 0, 0);
      // Nearest-neighbour sampling keeps edges hard; smoothing would blend opaque pixels with
      // transparent neighbours.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
    });
  }
  // Second pass for the pixels that invert the screen. R2_NOT flips the destination, so the white
  // source only marks where to act, and the A8 mask limits it to the flagged pixels.
  if (icon->invert && (flags & DI_MASK) && dc->Raster()) {
    Paint(*dc, [&](cairo_t* cr) {
      cairo_translate(cr, d.left, d.top);
      cairo_scale(cr, sx, sy);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_mask_surface(cr, icon->invert, 0, 0);
    }, R2_NOT);
  }
  return TRUE;
}

// Zero sizes together with DI_DEFAULTSIZE stretch the icon to the system metrics, even if its own
// size differs.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE); }
