// Pixels and block transfers: GetPixel/SetPixel, BitBlt and its relatives
// with the ternary raster operations, compatible and device-independent
// bitmaps.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdiint.h"

namespace kesugdi {

// Copies and combines blocks of pixels between contexts, bitmaps and device-independent bitmaps. A
// transfer maps its destination to a device rectangle, cuts that to the part that can show, and
// samples the source into a Pixels block of the same size in the destination's colours. Transfer
// then either paints the block through cairo or combines it pixel by pixel with brush and
// destination. As the source is fully read before the first write, overlapping copies within one
// surface come out right. The DIB functions decode into the same Pixels form, with image rows
// running top-down.
HBITMAP NewBitmapHandle(int width, int height, int bpp);
std::shared_ptr<Brush> BrushFromHandle(HBRUSH h);

namespace {

// A block of pixels (0x00RRGGBB with the top byte set).
struct Pixels {
  // Rows lie top-down without padding, so the stride is w, unlike in cairo surfaces and DIBs.
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  Pixels() = default;
  // A negative size allocates nothing but is still kept in w and h, so users test w and h for <= 0
  // or loop up to them.
  Pixels(int width, int height, uint32_t fill = 0xFF000000u)
      : w(width), h(height), px(static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)), fill) {}
  // Unchecked: callers keep x and y inside the block. The index is widened first, so large blocks
  // do not overflow int.
  uint32_t& at(int x, int y) { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
};

// Monochrome describes the bitmap's declared depth. Its surface still has 32 bits for each pixel,
// holding full black or white as StorePixels writes them.
bool IsMono(const Dc& dc) { return dc.type == DcType::Memory && dc.st.bitmap && dc.st.bitmap->bitsPixel == 1; }

// Reads the device rectangle `r` of a raster context; pixels outside its
// surface read as black.
Pixels ReadDevice(const Dc& dc, const RECT& r) {
  // Starts out black, so that pixels skipped below keep that value. A context without raster
  // pixels gives a wholly black block.
  Pixels out(r.right - r.left, r.bottom - r.top);
  cairo_surface_t* s = dc.Target();
  if (!s || !dc.Raster() || out.w <= 0 || out.h <= 0) return out;
  // Cairo may have drawing pending; it must reach memory before the pixels are read directly.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  RECT bounds = dc.DeviceBounds();
  for (int y = 0; y < out.h; ++y) {
    int dy = r.top + y;
    if (dy < bounds.top || dy >= bounds.bottom) continue;
    // Device coordinates are relative to the context; its origin shifts them to positions on the
    // surface.
    int ty = dy + dc.origin.y;
    if (ty < 0 || ty >= sh) continue;
    auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<long>(stride) * ty);
    for (int x = 0; x < out.w; ++x) {
      int dx = r.left + x;
      if (dx < bounds.left || dx >= bounds.right) continue;
      int tx = dx + dc.origin.x;
      // The top byte of an RGB24 pixel is undefined in cairo, so it is set here.
      if (tx >= 0 && tx < sw) out.at(x, y) = row[tx] | 0xFF000000u;
    }
  }
  return out;
}

// The caller destroys the surface. At least one pixel each way is allocated, so an empty block
// still yields a usable surface.
cairo_surface_t* ToSurface(const Pixels& p) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, p.w), std::max(1, p.h));
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  // Copied row by row, because cairo's stride may be wider than the block.
  for (int y = 0; y < p.h; ++y)
    std::memcpy(data + static_cast<long>(stride) * y, &p.px[static_cast<size_t>(y) * static_cast<size_t>(p.w)],
                static_cast<size_t>(p.w) * 4);
  cairo_surface_mark_dirty(s);
  return s;
}

// Colours between monochrome and colour contexts: a monochrome source's black
// becomes the destination's text colour and white its background colour; a
// colour source copied into a monochrome bitmap gives white where it has the
// source's background colour and black elsewhere.
void ConvertForDest(Pixels& p, const Dc& src, const Dc& dst) {
  // Two monochrome or two colour contexts need no conversion and leave the block as it is.
  bool sm = IsMono(src), dm = IsMono(dst);
  if (sm && !dm) {
    // Both colours come from the destination context, not from the source.
    uint32_t fg = ToPixel(PlainColor(dst.st.textColor)), bg = ToPixel(PlainColor(dst.st.bkColor));
    for (auto& v : p.px) v = (v & 0xFFFFFF) ? bg : fg;
  } else if (!sm && dm) {
    // Here the source's background colour decides. The top byte is masked off, as it carries no
    // colour.
    uint32_t key = ToPixel(PlainColor(src.st.bkColor)) & 0xFFFFFF;
    for (auto& v : p.px) v = (v & 0xFFFFFF) == key ? 0xFFFFFFFFu : 0xFF000000u;
  }
}

// Renders the selected brush for the device rectangle `r` into a block of that size. Without a
// brush the block stays black.
Pixels BrushPixels(Dc& dc, const RECT& r) {
  Pixels out(r.right - r.left, r.bottom - r.top);
  if (!dc.st.brush || out.w <= 0 || out.h <= 0) return out;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, out.w, out.h);
  cairo_t* cr = cairo_create(s);
  // Keeps device coordinates valid while drawing, so a pattern falls where it would on the device
  // and does not restart at the corner of `r`.
  cairo_translate(cr, -r.left, -r.top);
  if (SetSourceBrush(cr, dc, *dc.st.brush)) {
    cairo_rectangle(cr, r.left, r.top, out.w, out.h);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x)
      out.at(x, y) = reinterpret_cast<const uint32_t*>(data + static_cast<long>(stride) * y)[x] | 0xFF000000u;
  cairo_surface_destroy(s);
  return out;
}

// The code is a truth table: bit i gives the result for pattern, source and destination bits read
// as the number i, pattern highest. For 0x88, bits 3 and 7 are set, giving (~p & s & d) | (p & s &
// d), which is s & d. The whole word is worked on at once.
uint32_t Rop3(unsigned code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    r |= term;
  }
  // The complements also fill the top byte with stray bits, so it is set afresh.
  return 0xFF000000u | (r & 0x00FFFFFFu);
}

// The source matters if table entries that differ only in the source bit, two places apart, are
// unequal. For 0xCC, 0x33 ^ 0xCC masked with 0x33 is non-zero; for 0xF0, 0x3C ^ 0xF0 is 0xCC, and
// the mask leaves 0.
bool NeedsSource(unsigned code) { return ((code >> 2) ^ code) & 0x33; }
// The same test for the pattern bit, whose entries lie four places apart: 0xF0 needs it, 0xCC does
// not.
bool NeedsPattern(unsigned code) { return ((code >> 4) ^ code) & 0x0F; }

// Writes `result(x, y, dest)` into the destination's device rectangle `r`
// wherever the effective clip allows.
template <class F>
void WriteDevice(Dc& dc, const RECT& r, F result) {
  cairo_surface_t* s = dc.Target();
  if (!s || !dc.Raster()) return;
  // Only the overlap of the clip and `r` is visited, rectangle by rectangle, so `result` is never
  // asked for a position outside `r`.
  Region clip = dc.EffectiveClip();
  clip.Intersect(Region(r));
  if (clip.Empty()) return;
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  for (int i = 0; i < clip.Count(); ++i) {
    RECT c = clip.Rect(i);
    for (int y = c.top; y < c.bottom; ++y) {
      int ty = y + dc.origin.y;
      if (ty < 0 || ty >= sh) continue;
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<long>(stride) * ty);
      for (int x = c.left; x < c.right; ++x) {
        int tx = x + dc.origin.x;
        if (tx < 0 || tx >= sw) continue;
        // The position passed on is relative to `r` and not to the clip rectangle, so that it
        // indexes a block made for the whole of `r`.
        row[tx] = result(x - r.left, y - r.top, row[tx] | 0xFF000000u);
      }
    }
  }
  // Tells cairo that its memory was changed directly; cached copies would otherwise be drawn
  // later.
  cairo_surface_mark_dirty(s);
}

// Draws the block with its corner at that of `r`, unscaled. It goes through Paint and not through
// pixel memory, so it also serves contexts that are not raster.
void PaintImage(Dc& dst, const RECT& r, const Pixels& img, double alpha = 1.0) {
  cairo_surface_t* s = ToSurface(img);
  Paint(dst, [&](cairo_t* cr) {
    cairo_set_source_surface(cr, s, r.left, r.top);
    // Keeps pixel values unblended if the drawing does not fall exactly on device pixels.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, r.left, r.top, img.w, img.h);
    cairo_clip(cr);
    if (alpha >= 1.0)
      cairo_paint(cr);
    else
      cairo_paint_with_alpha(cr, alpha);
  });
  cairo_surface_destroy(s);
}

// The transfer of a source block (for the destination rectangle `r`, in
// the destination's colours) with a raster operation.
void Transfer(Dc& dst, const RECT& r, const Pixels* src, DWORD rop) {
  // Bits 16 to 23 of the operation hold the truth table that Rop3 reads: SRCCOPY, 0x00CC0020,
  // gives 0xCC. A source block must have the size of `r`, as it is indexed from that corner.
  unsigned code = (rop >> 16) & 0xFF;
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  // A plain copy needs neither brush nor destination, so it is painted directly.
  if (code == 0xCC && src) {
    PaintImage(dst, r, *src);
    return;
  }
  if (code == 0xF0 || !dst.Raster()) {
    // Pattern copy, and what a printer can do: copy the source or fill.
    if (src && NeedsSource(code)) {
      PaintImage(dst, r, *src);
    } else if (code == 0x00 || code == 0xFF) {
      // The two constant operations: 0x00 is black and 0xFF white, whatever the brush.
      FillDeviceRect(dst, r, code ? RGB(255, 255, 255) : RGB(0, 0, 0));
    } else if (dst.st.brush) {
      FillDeviceRectBrush(dst, r, *dst.st.brush);
    }
    return;
  }
  Pixels pat;
  // Rendering the brush is costly, so it is done only when the operation depends on it. Otherwise
  // `pat` stays empty with w = 0.
  if (NeedsPattern(code)) pat = BrushPixels(dst, r);
  bool useSrc = src && NeedsSource(code);
  WriteDevice(dst, r, [&](int x, int y, uint32_t d) {
    // An unused operand may have any value, since equal table entries cancel it out; 0 is passed.
    uint32_t p = pat.w ? pat.at(x, y) : 0;
    uint32_t s = useSrc ? src->at(x, y) : 0;
    return Rop3(code, p, s, d);
  });
}

// The block is meaningful only with `ok` set; it stays false when the source has no raster pixels
// to read.
struct BlitSource {
  Pixels px;
  bool ok = false;
};

// The source pixels for the visible part `vis` of the destination rectangle
// `r` (whose signed size is dw x dh): each destination pixel takes the
// source pixel under its centre (pixels outside the source read as black),
// converted to the destination's colours.
BlitSource ReadSource(Dc& src, Dc& dst, int xs, int ys, int ws, int hs, const RECT& r, int dw, int dh,
                      const RECT& vis) {
  BlitSource out;
  cairo_surface_t* s = src.Target();
  if (!src.Raster() || !s) return out;
  // Both ends of the source are mapped through the source's own mapping. A flipped axis or
  // negative extent makes bx < ax or by < ay, and the interpolation below then runs backwards by
  // itself.
  double ax = src.DevX(xs), ay = src.DevY(ys), bx = src.DevX(static_cast<double>(xs) + ws),
         by = src.DevY(static_cast<double>(ys) + hs);
  out.px = Pixels(vis.right - vis.left, vis.bottom - vis.top);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  RECT bounds = src.DeviceBounds();
  // At least 1, as both are divisors.
  int adw = std::max(1, std::abs(dw)), adh = std::max(1, std::abs(dh));
  for (int y = 0; y < out.px.h; ++y) {
    // The half moves to the pixel's centre. Shrinking 4 source pixels to 2, centres 0.5 and 1.5
    // give fractions 0.25 and 0.75, hence source pixels 1 and 3.
    double cy = vis.top + y + 0.5;
    // A negative size mirrors, so the fraction is measured from the opposite edge: at size -4, the
    // first pixel has (4 - 0.5) / 4 = 0.875 and takes pixel 3 of 4. It is measured on the full
    // `r`, not on `vis`, so that clipping does not change the scale.
    double fy = dh >= 0 ? (cy - r.top) / adh : (r.bottom - cy) / adh;
    // Rounds down also below zero; a plain cast would pull positions just outside the source onto
    // its first row.
    long sy = static_cast<long>(std::floor(ay + fy * (by - ay)));
    if (sy < bounds.top || sy >= bounds.bottom) continue;
    long ty = sy + src.origin.y;
    if (ty < 0 || ty >= sh) continue;
    auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<long>(stride) * ty);
    for (int x = 0; x < out.px.w; ++x) {
      double cx = vis.left + x + 0.5;
      double fx = dw >= 0 ? (cx - r.left) / adw : (r.right - cx) / adw;
      long sx = static_cast<long>(std::floor(ax + fx * (bx - ax)));
      if (sx < bounds.left || sx >= bounds.right) continue;
      long tx = sx + src.origin.x;
      if (tx >= 0 && tx < sw) out.px.at(x, y) = row[tx] | 0xFF000000u;
    }
  }
  // Converted after sampling, so the black that stands for pixels outside the source is converted
  // too.
  ConvertForDest(out.px, src, dst);
  out.ok = true;
  return out;
}

// The destination rectangle in device coordinates with its signed size.
RECT DestRect(const Dc& dc, int x, int y, int w, int h, int* dw, int* dh) {
  // Mapping the two corners, and not the size, keeps rounding the same for neighbouring rectangles
  // that share an edge.
  POINT a = dc.ToDevice(x, y), b = dc.ToDevice(x + w, y + h);
  *dw = b.x - a.x;
  *dh = b.y - a.y;
  // Ordered corners for clipping and loops; the mirroring survives only in the signs of dw and dh.
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The part of a destination rectangle that can show.
RECT Visible(const Dc& dc, const RECT& r) { return IntersectDevice(r, GuardBox(dc, 0)); }

// Common path of BitBlt, StretchBlt and PatBlt. Returns FALSE for an unknown destination, or for a
// source that is needed but unknown or unreadable.
BOOL StretchImpl(HDC hdest, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop) {
  auto dst = FindDc(hdest);
  if (!dst) return FALSE;
  unsigned code = (rop >> 16) & 0xFF;
  int dw = 0, dh = 0;
  RECT r = DestRect(*dst, x, y, w, h, &dw, &dh);
  // Bounds the work: blocks are allocated for the visible part, however large the requested
  // rectangle is.
  RECT vis = Visible(*dst, r);
  // Decided before the source is looked up, so hsrc may be null for operations that ignore it.
  if (!NeedsSource(code)) {
    Transfer(*dst, vis, nullptr, rop);
    return TRUE;
  }
  auto src = FindDc(hsrc);
  if (!src) return FALSE;
  BlitSource s = ReadSource(*src, *dst, xs, ys, ws, hs, r, dw, dh, vis);
  if (!s.ok) return FALSE;
  Transfer(*dst, vis, &s.px, rop);
  return TRUE;
}

}  // namespace

}  // namespace kesugdi

using namespace kesugdi;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  // Equal logical sizes on both sides; it still scales if the two contexts map logical units
  // differently.
  return StretchImpl(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
  return StretchImpl(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  unsigned code = (rop >> 16) & 0xFF;
  // There is no source context here, so operations that read one are refused.
  if (NeedsSource(code)) return FALSE;
  return StretchImpl(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL MaskBlt(HDC hdest, int x, int y, int w, int h, HDC hsrc, int xs, int ys, HBITMAP mask, int xm, int ym,
             DWORD rop) {
  auto m = FindBitmap(mask);
  // Without a mask the foreground operation applies everywhere; masking drops the background code
  // in the top byte.
  if (!m) return BitBlt(hdest, x, y, w, h, hsrc, xs, ys, rop & 0x00FFFFFFu);
  auto dst = FindDc(hdest);
  if (!dst || !dst->Raster()) return FALSE;
  // Two truth tables in one value: bits 16 to 23 apply where the mask is set, bits 24 to 31
  // elsewhere. 0xAACC0020 copies the source through the mask, and 0xAA reduces to d, keeping the
  // destination.
  unsigned fore = (rop >> 16) & 0xFF, back = (rop >> 24) & 0xFF;
  int dw = 0, dh = 0;
  RECT full = DestRect(*dst, x, y, w, h, &dw, &dh);
  RECT r = Visible(*dst, full);
  Pixels src;
  // One read serves both operations. If neither uses the source, `src` stays empty and hsrc is not
  // looked up.
  if (NeedsSource(fore) || NeedsSource(back)) {
    auto s = FindDc(hsrc);
    if (!s) return FALSE;
    BlitSource b = ReadSource(*s, *dst, xs, ys, w, h, full, dw, dh, r);
    if (!b.ok) return FALSE;
    src = std::move(b.px);
  }
  Pixels pat = BrushPixels(*dst, r);
  cairo_surface_flush(m->surface);
  const unsigned char* md = cairo_image_surface_get_data(m->surface);
  int ms = cairo_image_surface_get_stride(m->surface);
  WriteDevice(*dst, r, [&](int px, int py, uint32_t d) {
    // px and py count from the visible part, so what was cut off at the left and top is added
    // back; otherwise the mask would slide when the destination is clipped. Mask positions advance
    // in device pixels.
    int mx = xm + px + (r.left - full.left), my = ym + py + (r.top - full.top);
    // A non-black mask pixel selects the foreground operation; positions outside the mask count as
    // unset and take the background one.
    bool on = mx >= 0 && my >= 0 && mx < m->width && my < m->height &&
              (reinterpret_cast<const uint32_t*>(md + static_cast<long>(ms) * my)[mx] & 0xFFFFFF);
    uint32_t s = src.w ? src.at(px, py) : 0;
    return Rop3(on ? fore : back, pat.at(px, py), s, d);
  });
  return TRUE;
}

BOOL TransparentBlt(HDC hdest, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, UINT key) {
  auto dst = FindDc(hdest);
  auto src = FindDc(hsrc);
  // Sizes must be positive, so unlike StretchBlt this refuses mirroring through negative extents.
  if (!dst || !src || w <= 0 || h <= 0 || ws <= 0 || hs <= 0) return FALSE;
  int dw = 0, dh = 0;
  RECT full = DestRect(*dst, x, y, w, h, &dw, &dh);
  RECT r = Visible(*dst, full);
  BlitSource s = ReadSource(*src, *dst, xs, ys, ws, hs, full, dw, dh, r);
  if (!s.ok) return FALSE;
  // Brought to pixel form without the top byte, to compare with source pixels that are already in
  // the destination's colours.
  uint32_t k = ToPixel(PlainColor(key)) & 0xFFFFFF;
  if (!dst->Raster()) {
    PaintImage(*dst, r, s.px);
    return TRUE;
  }
  WriteDevice(*dst, r, [&](int px, int py, uint32_t d) {
    uint32_t v = s.px.at(px, py);
    // A pixel in the key colour keeps what the destination has; others replace it.
    return (v & 0xFFFFFF) == k ? d : v;
  });
  return TRUE;
}

// Blends the whole block with one constant opacity. Empty sizes are accepted here, negative ones
// refused.
BOOL AlphaBlend(HDC hdest, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, BLENDFUNCTION blend) {
  auto dst = FindDc(hdest);
  auto src = FindDc(hsrc);
  if (!dst || !src || w < 0 || h < 0 || ws < 0 || hs < 0) return FALSE;
  int dw = 0, dh = 0;
  RECT full = DestRect(*dst, x, y, w, h, &dw, &dh);
  RECT r = Visible(*dst, full);
  BlitSource s = ReadSource(*src, *dst, xs, ys, ws, hs, full, dw, dh, r);
  if (!s.ok) return FALSE;
  // Maps 0..255 to 0..1: 128 gives about 0.502, and 255 gives exactly 1, for which PaintImage
  // paints without blending.
  PaintImage(*dst, r, s.px, blend.SourceConstantAlpha / 255.0);
  return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  auto dc = FindDc(hdc);
  if (!dc || !dc->Raster() || !dc->Target()) return CLR_INVALID;
  POINT p = dc->ToDevice(x, y);
  // A point outside the clip has no readable colour, the same answer as for an unknown context.
  if (!dc->EffectiveClip().Contains(p.x, p.y)) return CLR_INVALID;
  Pixels px = ReadDevice(*dc, RECT{p.x, p.y, p.x + 1, p.y + 1});
  return FromPixel(px.at(0, 0));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  POINT p = dc->ToDevice(x, y);
  // The return value is the colour the context can actually show, which may differ from the one
  // asked for.
  COLORREF c = GetNearestColor(hdc, color);
  FillDeviceRect(*dc, RECT{p.x, p.y, p.x + 1, p.y + 1}, c);
  return c;
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

// ---------------------------------------------------------------------------
// Bitmaps for contexts.

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  auto dc = FindDc(hdc);
  // A null handle is allowed and gives 32 bits; a non-null handle that names no context fails.
  if (hdc && !dc) return nullptr;
  // A memory context with a monochrome bitmap selected yields another monochrome one. For a colour
  // bitmap, pass the context of the colour device.
  int bpp = dc && IsMono(*dc) ? 1 : 32;
  return NewBitmapHandle(width, height, bpp);
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height) { return CreateCompatibleBitmap(hdc, width, height); }

// ---------------------------------------------------------------------------
// Device-independent bitmaps.

namespace {

// Bytes in a DIB row, rounded up to a multiple of 4: 3 pixels of 24 bits are 72 bits, (72 + 31) /
// 32 = 3 words, so 12 bytes.
long DibStride(int width, int bpp) { return ((static_cast<long>(width) * bpp + 31) / 32) * 4; }

// Zero biClrUsed means the full table of the depth, such as 256 for 8 bits. Depths above 8 have no
// indexed colours and give 0.
int ColorCount(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return 0;
  return h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount;
}

// Decodes DIB rows [start, start + lines) (counted from the DIB's first
// row in memory) into `out` (image rows top-down).
bool DecodeDib(const BITMAPINFO* info, const void* bits, UINT start, UINT lines, Pixels& out) {
  // `out` must already measure biWidth by the absolute biHeight. Rows outside the given range keep
  // what the caller put there, on which SetDIBits relies. False means that the header was refused
  // and nothing was written.
  const BITMAPINFOHEADER& h = info->bmiHeader;
  int w = h.biWidth, height = std::abs(h.biHeight);
  int bpp = h.biBitCount;
  if (w <= 0 || height <= 0 || !bits) return false;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  // A positive height means that the last image row comes first in memory.
  bool bottomUp = h.biHeight > 0;
  long stride = DibStride(w, bpp);
  const auto* base = static_cast<const BYTE*>(bits);
  const RGBQUAD* colors = info->bmiColors;
  int ncolors = ColorCount(h);
  // Default layout for 16 bits: five bits each for red, green and blue.
  uint32_t rmask = 0x7C00, gmask = 0x03E0, bmask = 0x001F;
  if (bpp == 32) rmask = 0xFF0000, gmask = 0xFF00, bmask = 0xFF;
  if (h.biCompression == BI_BITFIELDS) {
    // With BI_BITFIELDS three masks stand where the colour table would begin.
    const auto* m = reinterpret_cast<const DWORD*>(info->bmiColors);
    rmask = m[0], gmask = m[1], bmask = m[2];
  }
  // Cuts out one colour by its mask and stretches it to 0..255. With a five-bit mask, 31 becomes
  // 255 and 16 becomes 16 * 255 / 31 = 131. An empty mask gives 0 and avoids counting the zeros of
  // 0.
  auto channel = [](uint32_t v, uint32_t mask) -> uint32_t {
    if (!mask) return 0;
    int shift = __builtin_ctz(mask);
    uint32_t max = mask >> shift;
    return ((v & mask) >> shift) * 255 / max;
  };
  for (UINT i = 0; i < lines; ++i) {
    UINT row = start + i;  // DIB row in memory order
    if (row >= static_cast<UINT>(height)) break;
    // In a bottom-up DIB of height 10, memory row 0 is image row 9.
    int y = bottomUp ? height - 1 - static_cast<int>(row) : static_cast<int>(row);
    // Indexed by i and not by row: `bits` points at the first row handed in, which is row `start`
    // of the DIB.
    const BYTE* src = base + stride * i;
    for (int x = 0; x < w; ++x) {
      uint32_t px = 0xFF000000u;
      auto fromIndex = [&](int idx) {
        // An index past the colour table gives black, so the table is not read beyond its end.
        if (idx < ncolors) {
          const RGBQUAD& q = colors[idx];
          return 0xFF000000u | (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
        }
        return 0xFF000000u;
      };
      switch (bpp) {
        // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5.
        case 1: px = fromIndex((src[x / 8] >> (7 - x % 8)) & 1); break;
        // Even positions take the high half of the byte.
        case 4: px = fromIndex((src[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F); break;
        case 8: px = fromIndex(src[x]); break;
        case 16: {
          // Put together from single bytes, low byte first, so the source needs no alignment.
          uint32_t v = src[x * 2] | (uint32_t(src[x * 2 + 1]) << 8);
          px = 0xFF000000u | (channel(v, rmask) << 16) | (channel(v, gmask) << 8) | channel(v, bmask);
          break;
        }
        // Bytes are stored blue, green, red.
        case 24: px = 0xFF000000u | (uint32_t(src[x * 3 + 2]) << 16) | (uint32_t(src[x * 3 + 1]) << 8) | src[x * 3]; break;
        case 32: {
          uint32_t v = src[x * 4] | (uint32_t(src[x * 4 + 1]) << 8) | (uint32_t(src[x * 4 + 2]) << 16) |
                       (uint32_t(src[x * 4 + 3]) << 24);
          px = 0xFF000000u | (channel(v, rmask) << 16) | (channel(v, gmask) << 8) | channel(v, bmask);
          break;
        }
      }
      out.at(x, y) = px;
    }
  }
  return true;
}

// Writes image rows y0 up to but not including y1, cut to both the bitmap and the block, and
// reduces colours for monochrome bitmaps.
void StorePixels(Bitmap& b, const Pixels& p, int y0, int y1) {
  cairo_surface_flush(b.surface);
  unsigned char* data = cairo_image_surface_get_data(b.surface);
  int stride = cairo_image_surface_get_stride(b.surface);
  for (int y = std::max(0, y0); y < std::min({y1, b.height, p.h}); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<long>(stride) * y);
    for (int x = 0; x < std::min(b.width, p.w); ++x) {
      uint32_t v = p.at(x, y);
      if (b.bitsPixel == 1) {
        // Weights add up to 100, so brightness runs to 25500 and 12750 is the middle. Pure red
        // gives 7650 and turns black; pure green gives 15045 and turns white.
        int lum = int((v >> 16) & 0xFF) * 30 + int((v >> 8) & 0xFF) * 59 + int(v & 0xFF) * 11;
        v = lum >= 12750 ? 0xFFFFFFFFu : 0xFF000000u;
      }
      row[x] = v;
    }
  }
  cairo_surface_mark_dirty(b.surface);
}

}  // namespace

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  auto b = FindBitmap(bitmap);
  if (!b || !info || !bits) return 0;
  int height = std::abs(info->bmiHeader.biHeight);
  // Refuses empty images and those above 2^26 pixels, before a block of 4 bytes for each pixel is
  // allocated. The product is taken in 64 bits, so it cannot wrap.
  if (info->bmiHeader.biWidth <= 0 || height == 0 ||
      static_cast<long long>(info->bmiHeader.biWidth) * height > (1LL << 26))
    return 0;
  Pixels p(info->bmiHeader.biWidth, height);
  // Keep the rows that are not set.
  cairo_surface_flush(b->surface);
  const unsigned char* data = cairo_image_surface_get_data(b->surface);
  int stride = cairo_image_surface_get_stride(b->surface);
  // StorePixels writes back all rows, so the block is first filled with the bitmap's present
  // pixels.
  for (int y = 0; y < std::min(height, b->height); ++y)
    for (int x = 0; x < std::min(p.w, b->width); ++x)
      p.at(x, y) = reinterpret_cast<const uint32_t*>(data + static_cast<long>(stride) * y)[x];
  if (!DecodeDib(info, bits, start, lines, p)) return 0;
  StorePixels(*b, p, 0, height);
  // Counts the rows that exist in the DIB: height 10, start 8 and 5 lines give 2. A start at or
  // past the end gives 0, and the test avoids unsigned wrap.
  return static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(height) > start ? height - start : 0));
}

// Two uses: with null `bits` it fills in the header, otherwise it copies rows in the format the
// header asks for and returns their number.
int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT) {
  auto b = FindBitmap(bitmap);
  if (!b || !info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (!bits) {
    // Describe the bitmap.
    h.biWidth = b->width;
    // Positive, so the description is of a bottom-up DIB.
    h.biHeight = b->height;
    h.biPlanes = 1;
    // A depth set by the caller is kept. It must be settled before biSizeImage, which is worked
    // out from it.
    if (h.biBitCount == 0) h.biBitCount = static_cast<WORD>(b->bitsPixel == 1 ? 1 : 32);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(DibStride(b->width, h.biBitCount) * b->height);
    h.biClrUsed = 0;
    return 1;
  }
  int bpp = h.biBitCount;
  // Rows can be written in these three depths only; others return 0 before the buffer is touched.
  if (bpp != 1 && bpp != 24 && bpp != 32) return 0;
  if (h.biWidth <= 0 || h.biHeight == 0) return 0;
  int w = std::min<int>(h.biWidth, b->width);
  int height = std::abs(h.biHeight);
  bool bottomUp = h.biHeight > 0;
  long stride = DibStride(h.biWidth, bpp);
  if (bpp == 1) {
    // The caller's structure must have room for two colours: index 0 is black and index 1 white.
    info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    (&info->bmiColors[0])[1] = RGBQUAD{255, 255, 255, 0};
  }
  cairo_surface_flush(b->surface);
  const unsigned char* data = cairo_image_surface_get_data(b->surface);
  int sstride = cairo_image_surface_get_stride(b->surface);
  auto* out = static_cast<BYTE*>(bits);
  int copied = 0;
  for (UINT i = 0; i < lines; ++i) {
    UINT row = start + i;
    if (row >= static_cast<UINT>(height)) break;
    int y = bottomUp ? height - 1 - static_cast<int>(row) : static_cast<int>(row);
    BYTE* dst = out + stride * i;
    // Clears the padding and pixels to the right of the bitmap, and lets the one-bit case merely
    // set bits.
    std::memset(dst, 0, static_cast<size_t>(stride));
    // Rows below the bitmap's end stay zero but still count as copied.
    if (y < b->height) {
      auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<long>(sstride) * y);
      for (int x = 0; x < w; ++x) {
        uint32_t v = src[x];
        if (bpp == 1) {
          // Only pure white sets a bit; other colours come out black. The leftmost pixel goes into
          // the highest bit.
          if ((v & 0xFFFFFF) == 0xFFFFFF) dst[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        } else if (bpp == 24) {
          dst[x * 3] = v & 0xFF, dst[x * 3 + 1] = (v >> 8) & 0xFF, dst[x * 3 + 2] = (v >> 16) & 0xFF;
        } else {
          dst[x * 4] = v & 0xFF, dst[x * 4 + 1] = (v >> 8) & 0xFF, dst[x * 4 + 2] = (v >> 16) & 0xFF;
          dst[x * 4 + 3] = 0;
        }
      }
    }
    ++copied;
  }
  return copied;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!header) return nullptr;
  // The size comes from `header`, while `info` describes the pixels; depth follows the context,
  // not the DIB.
  HBITMAP b = CreateCompatibleBitmap(hdc, header->biWidth, std::abs(header->biHeight));
  // Pixels are copied only if `init` asks for it and both `bits` and `info` are given.
  if (b && (init & 4) && bits && info)
    SetDIBits(hdc, b, 0, static_cast<UINT>(std::abs(header->biHeight)), bits, info, usage);
  return b;
}

int StretchDIBits(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* info, UINT, DWORD rop) {
  auto dst = FindDc(hdc);
  if (!dst || !info || !bits) return 0;
  int height = std::abs(info->bmiHeader.biHeight);
  if (info->bmiHeader.biWidth <= 0 || height == 0 ||
      static_cast<long long>(info->bmiHeader.biWidth) * height > (1LL << 26))
    return 0;
  // The whole DIB is decoded even if a small part is shown; the size check above bounds this.
  Pixels all(info->bmiHeader.biWidth, height);
  if (!DecodeDib(info, bits, 0, static_cast<UINT>(height), all)) return 0;
  // The source rectangle counts rows from the bottom for bottom-up DIBs.
  int top = info->bmiHeader.biHeight > 0 ? height - ys - hs : ys;
  int dw = 0, dh = 0;
  RECT r = DestRect(*dst, xd, yd, wd, hd, &dw, &dh);
  RECT vis = Visible(*dst, r);
  Pixels part(vis.right - vis.left, vis.bottom - vis.top);
  int adw = std::max(1, std::abs(dw)), adh = std::max(1, std::abs(dh));
  for (int y = 0; y < part.h; ++y) {
    double cy = vis.top + y + 0.5;
    double fy = dh >= 0 ? (cy - r.top) / adh : (r.bottom - cy) / adh;
    // `top` is the first source row counted from the top: for a bottom-up DIB of height 100 with
    // ys = 10 and hs = 20 it is 70. The sampling follows ReadSource, without a source mapping.
    long sy = top + static_cast<long>(std::floor(fy * hs));
    for (int x = 0; x < part.w; ++x) {
      double cx = vis.left + x + 0.5;
      double fx = dw >= 0 ? (cx - r.left) / adw : (r.right - cx) / adw;
      long sx = xs + static_cast<long>(std::floor(fx * ws));
      // Destination pixels that fall outside the DIB stay black.
      if (sx >= 0 && sy >= 0 && sx < all.w && sy < all.h) part.at(x, y) = all.at(static_cast<int>(sx), static_cast<int>(sy));
    }
  }
  Transfer(*dst, vis, &part, rop);
  // Returns the DIB's full height, not the number of rows drawn.
  return height;
}

int SetDIBitsToDevice(HDC hdc, int xd, int yd, DWORD w, DWORD h, int xs, int ys, UINT, UINT lines, const void* bits,
                      const BITMAPINFO* info, UINT usage) {
  // The same size on both sides, given in the logical units of the destination, so its mapping
  // still applies.
  if (!StretchDIBits(hdc, xd, yd, static_cast<int>(w), static_cast<int>(h), xs, ys, static_cast<int>(w),
                     static_cast<int>(h), bits, info, usage, SRCCOPY))
    return 0;
  return static_cast<int>(lines);
}
