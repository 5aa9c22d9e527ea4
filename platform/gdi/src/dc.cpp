// Device contexts: creation, attributes, coordinate mapping, object
// selection, saved states and clipping.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <strings.h>

#include "gdiint.h"
#include "kesugdi.h"

namespace kesugdi {

// Backs device context and region handles with shared objects and puts drawing onto cairo
// surfaces. Calls look a handle up, then read or change the Dc's `st`, the block of attributes
// that SaveDC copies and RestoreDC puts back whole. Mapping calls set the window and viewport
// origins and extents there, and the clip is kept there in device coordinates. Paint joins these
// parts: it takes the surface from Target, cuts the drawing to the effective clip and applies the
// raster operation. A context's type must be set before SelectDefaults, and a bitmap's
// `selectedIn` has to follow changes of the selected bitmap.
HBITMAP NewBitmapHandle(int width, int height, int bpp);

namespace {

// The 1 x 1 monochrome bitmap of new memory contexts.
HBITMAP DefaultBitmap() {
  // Made once, on first use, and then shared by the memory contexts.
  static HBITMAP h = [] {
    HBITMAP b = NewBitmapHandle(1, 1, 1);
    // The stock mark exempts this bitmap from the one-context rule in SelectObject; without it, a
    // second memory context could not select it back once a first one had claimed it.
    if (auto o = FindObject(b)) o->stock = true;
    return b;
  }();
  return h;
}

// Device coordinates stay within ±2^29, so that their differences fit 32
// bits.
long RoundL(double v) { return std::lround(std::clamp(v, -536870912.0, 536870912.0)); }

}  // namespace

// A bitmap is shared and can outlive the context, so its raw back pointer must not be left
// pointing at a destroyed Dc. The test keeps a claim held by another context intact.
Dc::~Dc() {
  if (st.bitmap && st.bitmap->selectedIn == this) st.bitmap->selectedIn = nullptr;
}

// Sets each handle together with the object it names, since drawing uses the object and
// SelectObject returns the handle. Reads `type`, so creators set that first: only memory contexts
// get a bitmap.
void Dc::SelectDefaults() {
  st.penH = Stock(BLACK_PEN);
  st.pen = FindPen(st.penH);
  st.brushH = Stock(WHITE_BRUSH);
  st.brush = FindBrush(st.brushH);
  st.fontH = Stock(SYSTEM_FONT);
  st.font = FindFont(st.fontH);
  st.paletteH = Stock(DEFAULT_PALETTE);
  st.palette = FindPalette(st.paletteH);
  if (type == DcType::Memory) {
    st.bitmapH = DefaultBitmap();
    st.bitmap = FindBitmap(st.bitmapH);
  }
}

POINT Dc::ToDevice(int x, int y) const {
  return POINT{static_cast<LONG>(RoundL(DevX(x))), static_cast<LONG>(RoundL(DevY(y)))};
}

POINT Dc::ToLogical(int x, int y) const {
  return POINT{static_cast<LONG>(RoundL(LogX(x))), static_cast<LONG>(RoundL(LogY(y)))};
}

// Maps two opposite corners and sorts them again, because a mapping with a negative extent, such
// as the metric modes with y pointing up, swaps top and bottom.
RECT Dc::ToDevice(const RECT& r) const {
  POINT a = ToDevice(r.left, r.top), b = ToDevice(r.right, r.bottom);
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RECT Dc::ToLogical(const RECT& r) const {
  POINT a = ToLogical(r.left, r.top), b = ToLogical(r.right, r.bottom);
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A length has no origin, so only the scale applies. The scale can be negative, hence the absolute
// value.
int Dc::LenToDeviceX(int len) const { return static_cast<int>(RoundL(std::fabs(len * ScaleX()))); }
int Dc::LenToDeviceY(int len) const { return static_cast<int>(RoundL(std::fabs(len * ScaleY()))); }

// Gives the surface to draw on, or null when there is none at the moment: a printer has one only
// while a page is open, and a screen context made by CreateDCA has none. Paint returns false on
// null.
cairo_surface_t* Dc::Target() const {
  switch (type) {
    case DcType::Memory: return st.bitmap ? st.bitmap->surface : nullptr;
    case DcType::Window: return window ? window->surface : nullptr;
    case DcType::Printer: return job && job->inPage ? job->surface : nullptr;
    default: return nullptr;
  }
}

// Printer surfaces are measured in points, 72 to the inch, while drawing uses printer pixels. At
// 600 dpi the factor is 0.12, so 600 pixels become 72 points, one inch.
double Dc::SurfaceScale() const { return type == DcType::Printer ? 72.0 / dpiX : 1.0; }

// A memory context is as large as its selected bitmap, so its bounds change with each selection;
// the other types use the stored `bounds`.
RECT Dc::DeviceBounds() const {
  if (type == DcType::Memory) return st.bitmap ? RECT{0, 0, st.bitmap->width, st.bitmap->height} : RECT{0, 0, 1, 1};
  return bounds;
}

// Meets up to three areas: the device, the visible region `vis` and the clip chosen by the
// program. `vis` lies outside `st`, so SaveDC and RestoreDC leave it alone.
Region Dc::EffectiveClip() const {
  Region r(DeviceBounds());
  if (vis) r.Intersect(*vis);
  if (st.clip) r.Intersect(*st.clip);
  return r;
}

// Same box as EffectiveClip().Box(), but a plain clip needs no Region built for it. An empty or
// reversed area comes back as all zeros.
RECT Dc::EffectiveClipBox() const {
  if (!PlainClip()) return EffectiveClip().Box();
  const RECT b = DeviceBounds();
  return b.right > b.left && b.bottom > b.top ? b : RECT{0, 0, 0, 0};
}

std::shared_ptr<Dc> FindDc(HDC hdc) { return Find<Dc>(hdc, Kind::Dc); }

HDC AddDc(std::shared_ptr<Dc> dc) { return static_cast<HDC>(AddObject(std::move(dc))); }

// cairo takes each channel as 0 to 1, so the 0 to 255 values are divided: 51 becomes 0.2.
void SetSourceColor(cairo_t* cr, COLORREF c) {
  c = PlainColor(c);
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

namespace {

// Combines pen pixel `p` and destination pixel `d` bit by bit. The R2_ codes run from 1 to 16, and
// code minus 1 is a truth table with one bit for each pair of pen and destination bits. R2_XORPEN
// is 7, so the table is 6, binary 0110: the result is (~p & d) | (p & ~d), an exclusive or.
uint32_t Rop2(int rop, uint32_t p, uint32_t d) {
  unsigned code = static_cast<unsigned>(rop - 1) & 0x0F;
  uint32_t r = 0;
  if (code & 1) r |= ~p & ~d;
  if (code & 2) r |= ~p & d;
  if (code & 4) r |= p & ~d;
  if (code & 8) r |= p & d;
  // The operation covers the colour bits only; inverting operations would otherwise clear the
  // alpha byte, so it is set to opaque.
  return 0xFF000000u | (r & 0x00FFFFFFu);
}

// Clips to `clip`, or to the rectangle `box` when there is no region.
void ClipTo(cairo_t* cr, const std::optional<Region>& clip, const RECT& box) {
  if (!clip) {
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  } else {
    // The rectangles go into one path that is clipped to once. A cairo_clip for each would
    // intersect them, and separate rectangles would leave nothing.
    for (int i = 0; i < clip->Count(); ++i) {
      RECT r = clip->Rect(i);
      cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
  }
  cairo_clip(cr);
}

}  // namespace

// Runs `draw` with a cairo context that is set up in device coordinates and already clipped, then
// applies `rop`. `extraClip` is also in device coordinates. Returns false only when there is no
// surface; an empty clip or R2_NOP counts as success, and `draw` is then not called. The context
// belongs to Paint, so `draw` must not destroy or keep it.
bool Paint(Dc& dc, const std::function<void(cairo_t*)>& draw, int rop, const RECT* extraClip, bool antialias) {
  cairo_surface_t* target = dc.Target();
  if (!target) return false;
  // A plain clip is one rectangle, the device area, and so is its meet with
  // an extra clip rectangle: no region for them.
  std::optional<Region> clip;
  // `box` is set on both paths: it is the whole clip when `clip` is empty, and otherwise the
  // bounding box that sizes the scratch surface.
  RECT box;
  if (dc.PlainClip()) {
    box = dc.EffectiveClipBox();
    if (extraClip) box = IntersectDevice(box, *extraClip);
  } else {
    clip.emplace(dc.EffectiveClip());
    if (extraClip) clip->Intersect(Region(*extraClip));
    box = clip->Box();
  }
  if (box.right <= box.left || box.bottom <= box.top) return true;
  if (rop == R2_NOP) return true;
  // Raster targets get hard pixel edges unless the caller asks for smoothing; others keep cairo's
  // default.
  cairo_antialias_t aa = dc.Raster() && !antialias ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT;
  // Copying needs no look at the destination, so it goes straight to the target. Targets that are
  // not raster have no pixels to read back, so there the raster operation is ignored and the
  // drawing is simply painted.
  if (rop == R2_COPYPEN || !dc.Raster()) {
    cairo_t* cr = cairo_create(target);
    // The translation comes before the scale, so `origin` counts in surface units and is not
    // scaled itself.
    cairo_translate(cr, dc.origin.x, dc.origin.y);
    double s = dc.SurfaceScale();
    cairo_scale(cr, s, s);
    ClipTo(cr, clip, box);
    cairo_set_antialias(cr, aa);
    draw(cr);
    cairo_destroy(cr);
    return true;
  }
  // Other raster operations: paint into a scratch surface over the clip
  // box, then combine its painted pixels with the target's.
  int w = box.right - box.left, h = box.bottom - box.top;
  // A new ARGB32 surface is fully transparent, so after drawing the alpha tells which pixels were
  // painted.
  cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(tmp);
  // Puts the clip box's corner at pixel (0, 0) of the scratch surface, while `draw` goes on using
  // device coordinates.
  cairo_translate(cr, -box.left, -box.top);
  ClipTo(cr, clip, box);
  cairo_set_antialias(cr, aa);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(tmp);
  // cairo may still hold drawing for the target; it must reach memory before the pixels are read
  // and written directly.
  cairo_surface_flush(target);
  const unsigned char* src = cairo_image_surface_get_data(tmp);
  int sstride = cairo_image_surface_get_stride(tmp);
  unsigned char* dst = cairo_image_surface_get_data(target);
  int dstride = cairo_image_surface_get_stride(target);
  int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  for (int y = 0; y < h; ++y) {
    // From scratch row to surface row: with box.top 10 and origin.y 30, scratch row 5 is surface
    // row 45. Rows off the surface are skipped, as the clip box need not lie inside it.
    int ty = box.top + y + dc.origin.y;
    if (ty < 0 || ty >= th) continue;
    auto* sp = reinterpret_cast<const uint32_t*>(src + static_cast<long>(sstride) * y);
    auto* dp = reinterpret_cast<uint32_t*>(dst + static_cast<long>(dstride) * ty);
    for (int x = 0; x < w; ++x) {
      // Less than half covered counts as not painted, and the target pixel stays. This matters
      // most for operations such as R2_NOT, which ignore the pen colour and would otherwise change
      // the whole box.
      if ((sp[x] >> 24) < 128) continue;
      int tx = box.left + x + dc.origin.x;
      if (tx < 0 || tx >= tw) continue;
      dp[tx] = Rop2(rop, sp[x], dp[tx]);
    }
  }
  // Tells cairo that the memory changed behind its back, so that it drops anything it had cached
  // of the surface.
  cairo_surface_mark_dirty(target);
  cairo_surface_destroy(tmp);
  return true;
}

// Fills rectangles given in device coordinates by writing pixels, without a cairo context. False
// means that nothing was written and the caller has to draw in another way; true also covers an
// empty list and an empty clip.
bool FillPixelRectsDirect(Dc& dc, const std::vector<RECT>& rects, COLORREF c) {
  cairo_surface_t* target = dc.Target();
  // Direct writes need a 32-bit image surface on which one device unit is one pixel. The checks
  // down to the device offset and scale turn away every other target.
  if (!target || !dc.Raster() || dc.SurfaceScale() != 1.0) return false;
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  cairo_format_t format = cairo_image_surface_get_format(target);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
  double ox = 0, oy = 0, scaleX = 1, scaleY = 1;
  cairo_surface_get_device_offset(target, &ox, &oy);
  cairo_surface_get_device_scale(target, &scaleX, &scaleY);
  if (ox != 0 || oy != 0 || scaleX != 1 || scaleY != 1) return false;
  if (rects.empty()) return true;
  std::optional<Region> clip;
  if (!dc.PlainClip()) clip.emplace(dc.EffectiveClip());
  const RECT box = clip ? clip->Box() : dc.EffectiveClipBox();
  if (box.right <= box.left || box.bottom <= box.top) return true;
  // Pending cairo drawing must land first, or it could later cover the pixels written here.
  cairo_surface_flush(target);
  unsigned char* data = cairo_image_surface_get_data(target);
  if (!data) return false;
  const int stride = cairo_image_surface_get_stride(target);
  const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  const uint32_t pixel = ToPixel(PlainColor(c));
  const int clips = clip ? clip->Count() : 1;
  for (const RECT& r : rects) {
    for (int i = 0; i < clips; ++i) {
      // Each rectangle is cut by each clip rectangle in turn. For a span from 10 to 50, a clip
      // from 20 to 40 and origin.x 5, `l` is 25 and `rr` is 45, so 20 pixels are filled in each
      // row.
      RECT k = clip ? clip->Rect(i) : box;
      // Surface coordinates, cut to the clip and to the surface.
      long l = std::max<long>(std::max(r.left, k.left) + static_cast<long>(dc.origin.x), 0);
      long rr = std::min<long>(std::min(r.right, k.right) + static_cast<long>(dc.origin.x), tw);
      long t = std::max<long>(std::max(r.top, k.top) + static_cast<long>(dc.origin.y), 0);
      long b = std::min<long>(std::min(r.bottom, k.bottom) + static_cast<long>(dc.origin.y), th);
      for (long y = t; y < b; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<long>(stride) * y);
        // Where rectangle and clip do not meet, `rr` is below `l`; the max turns that into an
        // empty span, since std::fill must not get a reversed one.
        std::fill(row + l, row + std::max(l, rr), pixel);
      }
    }
  }
  cairo_surface_mark_dirty(target);
  return true;
}

}  // namespace kesugdi

using namespace kesugdi;

// ---------------------------------------------------------------------------
// Creation and deletion.

HDC CreateCompatibleDC(HDC hdc) {
  auto dc = std::make_shared<Dc>();
  dc->type = DcType::Memory;
  if (hdc) {
    auto ref = FindDc(hdc);
    if (!ref) return nullptr;
    dc->horzRes = ref->horzRes;
    dc->vertRes = ref->vertRes;
    dc->dpiX = ref->dpiX;
    dc->dpiY = ref->dpiY;
  }
  dc->SelectDefaults();
  return AddDc(dc);
}

namespace {

// Either the driver name DISPLAY, in any letter case, or no names at all means the screen. A
// device name without a driver therefore leads to a printer context.
bool IsDisplay(LPCSTR driver, LPCSTR device) {
  if (driver && strcasecmp(driver, "DISPLAY") == 0) return true;
  return !driver && !device;
}

}  // namespace

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const DEVMODEA* devMode) {
  auto dc = std::make_shared<Dc>();
  if (IsDisplay(driver, device)) {
    dc->type = DcType::Screen;
  } else {
    dc->type = DcType::Printer;
    // Runs after the type is set and before the handle exists, so no caller sees a context with
    // half its printer data.
    InitPrinterDc(*dc, devMode);
  }
  dc->SelectDefaults();
  return AddDc(dc);
}

// An information context is an ordinary device context here.
HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devMode) {
  return CreateDCA(driver, device, port, devMode);
}

HDC ResetDCA(HDC hdc, const DEVMODEA* devMode) {
  auto dc = FindDc(hdc);
  if (!dc) return nullptr;
  // New settings are taken only between pages, as they would change the geometry under an open
  // page. The handle is returned even when nothing was changed, and null only when it is not
  // found.
  if (dc->type == DcType::Printer && devMode && !(dc->job && dc->job->inPage)) InitPrinterDc(*dc, devMode);
  return hdc;
}

BOOL DeleteDC(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  // AbortDoc works on the handle, so it has to run before RemoveObject.
  if (dc->job && dc->job->surface) AbortDoc(hdc);
  // Frees the bitmap for other contexts right away. The destructor does this too, but runs only
  // when the last shared pointer to the Dc goes, and `dc` here is still one.
  if (dc->st.bitmap && dc->st.bitmap->selectedIn == dc.get()) dc->st.bitmap->selectedIn = nullptr;
  RemoveObject(hdc);
  return TRUE;
}

// Answers from the fields of the Dc; an unknown index or handle gives 0.
int GetDeviceCaps(HDC hdc, int index) {
  auto dc = FindDc(hdc);
  if (!dc) return 0;
  bool printer = dc->type == DcType::Printer;
  int bits = dc->bitsPixel;
  // A memory context with a monochrome bitmap reports that bitmap's depth, which also makes
  // NUMCOLORS 2 instead of -1.
  if (dc->type == DcType::Memory && dc->st.bitmap && dc->st.bitmap->bitsPixel == 1) bits = 1;
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Size in millimetres, from pixels and dpi: 1920 pixels at 96 dpi are 20 inches, or 508 mm.
    case HORZSIZE: return static_cast<int>(std::lround(dc->horzRes * 25.4 / dc->dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(dc->vertRes * 25.4 / dc->dpiY));
    case HORZRES: return dc->horzRes;
    case VERTRES: return dc->vertRes;
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return bits == 1 ? 2 : -1;
    case NUMMARKERS:
    case NUMFONTS: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7E00;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
             (printer ? RC_BANDING : 0);
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case PHYSICALWIDTH: return printer ? dc->physWidth : 0;
    case PHYSICALHEIGHT: return printer ? dc->physHeight : 0;
    case PHYSICALOFFSETX: return printer ? dc->physOffsetX : 0;
    case PHYSICALOFFSETY: return printer ? dc->physOffsetY : 0;
    case SCALINGFACTORX:
    case SCALINGFACTORY: return 0;
    case VREFRESH: return printer ? 0 : 60;
    case DESKTOPHORZRES: return printer ? 0 : dc->horzRes;
    case DESKTOPVERTRES: return printer ? 0 : dc->vertRes;
    case BLTALIGNMENT: return 0;
    case SHADEBLENDCAPS: return 0x3F;
    case COLORMGMTCAPS: return 0;
    default: return 0;
  }
}

// No batch of calls is kept here, so there is nothing to send.
BOOL GdiFlush() { return TRUE; }

// ---------------------------------------------------------------------------
// Object selection.

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  auto dc = FindDc(hdc);
  auto o = FindObject(object);
  if (!dc || !o) return nullptr;
  DcState& st = dc->st;
  HGDIOBJ old = nullptr;
  switch (o->kind) {
    case Kind::Pen:
      old = st.penH;
      st.penH = object;
      st.pen = std::static_pointer_cast<Pen>(o);
      return old;
    case Kind::Brush:
      old = st.brushH;
      st.brushH = object;
      st.brush = std::static_pointer_cast<Brush>(o);
      return old;
    case Kind::Font:
      old = st.fontH;
      st.fontH = object;
      st.font = std::static_pointer_cast<Font>(o);
      return old;
    case Kind::Bitmap: {
      // Only memory contexts draw into a selected bitmap; see Target.
      if (dc->type != DcType::Memory) return nullptr;
      auto b = std::static_pointer_cast<Bitmap>(o);
      // A bitmap is drawn into through one memory context at a time.
      if (!b->stock && b->selectedIn && b->selectedIn != dc.get()) return nullptr;
      old = st.bitmapH;
      // The old claim is dropped before the new one is made. In the other order, selecting the
      // same bitmap again would leave it with no claim at all.
      if (st.bitmap && st.bitmap->selectedIn == dc.get()) st.bitmap->selectedIn = nullptr;
      st.bitmapH = object;
      st.bitmap = b;
      if (!b->stock) b->selectedIn = dc.get();
      return old;
    }
    case Kind::Region: {
      int r = SelectClipRgn(hdc, static_cast<HRGN>(object));
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r));
    }
    case Kind::Palette: return SelectPalette(hdc, static_cast<HPALETTE>(object), FALSE);
    default: return nullptr;
  }
}

// Handles are returned as they were selected. Kinds without a case, regions among them, give null.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  auto dc = FindDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->st.penH;
    case OBJ_BRUSH: return dc->st.brushH;
    case OBJ_FONT: return dc->st.fontH;
    case OBJ_BITMAP: return dc->st.bitmapH;
    case OBJ_PAL: return dc->st.paletteH;
    default: return nullptr;
  }
}

// Replaces handle and object together; the third argument has no effect.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
  auto dc = FindDc(hdc);
  auto p = FindPalette(palette);
  if (!dc || !p) return nullptr;
  HGDIOBJ old = dc->st.paletteH;
  dc->st.paletteH = palette;
  dc->st.palette = p;
  return static_cast<HPALETTE>(old);
}

// No palette entries are ever remapped, so the count is 0.
UINT RealizePalette(HDC hdc) { return FindDc(hdc) ? 0 : GDI_ERROR; }

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  auto dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  color = PlainColor(color);
  // Only a monochrome bitmap limits the colours; elsewhere the plain colour is its own nearest
  // match.
  if (dc->type == DcType::Memory && dc->st.bitmap && dc->st.bitmap->bitsPixel == 1) {
    // Weighted brightness from 0 to 25500, with the cut at half. Pure green gives 15045 and
    // becomes white; pure red gives 7650 and becomes black.
    int lum = GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11;
    return lum >= 12750 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  }
  return color;
}

// ---------------------------------------------------------------------------
// Saved states.

int SaveDC(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  return static_cast<int>(dc->saved.size());
}

// Goes back to a saved level. A positive number names the level itself, a negative one counts from
// the newest: with three saved, -1 is level 3 and -3 is level 1. Zero and levels out of range fail
// and change nothing.
BOOL RestoreDC(HDC hdc, int savedDc) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  int n = static_cast<int>(dc->saved.size());
  int level = savedDc < 0 ? n + savedDc + 1 : savedDc;
  if (savedDc == 0 || level < 1 || level > n) return FALSE;
  DcState restored = dc->saved[static_cast<size_t>(level - 1)];
  // The bitmap's claim is not part of the copied state, so it has to be moved by hand when the
  // restore brings back another bitmap. Stock bitmaps are never claimed.
  if (dc->st.bitmap != restored.bitmap) {
    if (dc->st.bitmap && dc->st.bitmap->selectedIn == dc.get()) dc->st.bitmap->selectedIn = nullptr;
    if (restored.bitmap && !restored.bitmap->stock) restored.bitmap->selectedIn = dc.get();
  }
  dc->st = std::move(restored);
  // Drops the restored level and those above it, so a level can be restored once. Restoring level
  // 1 of 3 empties the stack.
  dc->saved.resize(static_cast<size_t>(level - 1));
  return TRUE;
}

// ---------------------------------------------------------------------------
// Attributes.

#define KESU_DC_ATTR(Type, SetName, GetName, field, fail)     \
  Type SetName(HDC hdc, Type value) {                           \
    auto dc = FindDc(hdc);                                      \
    if (!dc) return fail;                                       \
    Type old = dc->st.field;                                    \
    dc->st.field = value;                                       \
    return old;                                                 \
  }                                                             \
  Type GetName(HDC hdc) {                                       \
    auto dc = FindDc(hdc);                                      \
    return dc ? dc->st.field : fail;                            \
  }

// Each line below makes a setter that returns the previous value and a getter; the last argument
// is what both return for a handle that is not found. Values are stored unchecked. The mode macro
// further down differs in that its setter refuses values outside `lo` to `hi`, returning 0 and
// keeping the old mode.
KESU_DC_ATTR(COLORREF, SetTextColor, GetTextColor, textColor, CLR_INVALID)
KESU_DC_ATTR(COLORREF, SetBkColor, GetBkColor, bkColor, CLR_INVALID)
KESU_DC_ATTR(int, SetTextCharacterExtra, GetTextCharacterExtra, charExtra, static_cast<int>(0x80000000u))
KESU_DC_ATTR(COLORREF, SetDCBrushColor, GetDCBrushColor, dcBrushColor, CLR_INVALID)
KESU_DC_ATTR(COLORREF, SetDCPenColor, GetDCPenColor, dcPenColor, CLR_INVALID)
KESU_DC_ATTR(UINT, SetTextAlign, GetTextAlign, textAlign, GDI_ERROR)
#undef KESU_DC_ATTR

#define KESU_DC_MODE(SetName, GetName, field, lo, hi)   \
  int SetName(HDC hdc, int value) {                     \
    auto dc = FindDc(hdc);                              \
    if (!dc || value < (lo) || value > (hi)) return 0;  \
    int old = dc->st.field;                             \
    dc->st.field = value;                               \
    return old;                                         \
  }                                                     \
  int GetName(HDC hdc) {                                \
    auto dc = FindDc(hdc);                              \
    return dc ? dc->st.field : 0;                       \
  }

KESU_DC_MODE(SetBkMode, GetBkMode, bkMode, TRANSPARENT, OPAQUE)
KESU_DC_MODE(SetROP2, GetROP2, rop2, R2_BLACK, R2_WHITE)
KESU_DC_MODE(SetPolyFillMode, GetPolyFillMode, polyFill, ALTERNATE, WINDING)
KESU_DC_MODE(SetStretchBltMode, GetStretchBltMode, stretchMode, BLACKONWHITE, HALFTONE)
KESU_DC_MODE(SetArcDirection, GetArcDirection, arcDirection, AD_COUNTERCLOCKWISE, AD_CLOCKWISE)
KESU_DC_MODE(SetGraphicsMode, GetGraphicsMode, graphicsMode, GM_COMPATIBLE, GM_ADVANCED)
#undef KESU_DC_MODE

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.brushOrg;
  dc->st.brushOrg = POINT{x, y};
  return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT org) {
  auto dc = FindDc(hdc);
  if (!dc || !org) return FALSE;
  *org = dc->st.brushOrg;
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point) {
  auto dc = FindDc(hdc);
  if (!dc || !point) return FALSE;
  *point = dc->st.cur;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Coordinate mapping.

namespace {

// Keeps one unit equally long on both axes in MM_ISOTROPIC by shrinking the viewport extent of the
// axis with the larger scale. A window of 100 x 100 with a viewport of 200 x 100 has scales 2 and
// 1, so the viewport becomes 100 x 100. Signs are kept, as they give the axis direction. The
// window extents must not be zero, which SetExtent sees to.
void FixIsotropic(DcState& st) {
  if (st.mapMode != MM_ISOTROPIC) return;
  double sx = std::fabs(static_cast<double>(st.vpExt.cx) / st.winExt.cx);
  double sy = std::fabs(static_cast<double>(st.vpExt.cy) / st.winExt.cy);
  if (sx < sy) {
    long v = std::lround(std::fabs(static_cast<double>(st.winExt.cy)) * sx);
    st.vpExt.cy = static_cast<LONG>(st.vpExt.cy < 0 ? -v : v);
  } else if (sy < sx) {
    long v = std::lround(std::fabs(static_cast<double>(st.winExt.cx)) * sy);
    st.vpExt.cx = static_cast<LONG>(st.vpExt.cx < 0 ? -v : v);
  }
  // Rounding can bring a small extent down to 0, which would make the mapping collapse and the
  // reverse mapping divide by zero.
  if (st.vpExt.cx == 0) st.vpExt.cx = 1;
  if (st.vpExt.cy == 0) st.vpExt.cy = 1;
}

// One inch is `unitsPerInch` logical units and dpi device units; at 96 dpi, 254 units of
// MM_LOMETRIC cover 96 pixels. The negative height makes y grow upwards.
void MetricExtents(Dc& dc, int unitsPerInch) {
  dc.st.winExt = SIZE{unitsPerInch, unitsPerInch};
  dc.st.vpExt = SIZE{dc.dpiX, -dc.dpiY};
}

}  // namespace

// Sets the mode and the extents that belong to it; the origins stay. Returns the previous mode, or
// 0 on failure.
int SetMapMode(HDC hdc, int mode) {
  auto dc = FindDc(hdc);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->st.mapMode;
  dc->st.mapMode = mode;
  switch (mode) {
    case MM_TEXT:
      dc->st.winExt = SIZE{1, 1};
      dc->st.vpExt = SIZE{1, 1};
      break;
    case MM_LOMETRIC: MetricExtents(*dc, 254); break;
    case MM_HIMETRIC: MetricExtents(*dc, 2540); break;
    case MM_LOENGLISH: MetricExtents(*dc, 100); break;
    case MM_HIENGLISH: MetricExtents(*dc, 1000); break;
    case MM_TWIPS: MetricExtents(*dc, 1440); break;
    case MM_ISOTROPIC:
      // Only a starting point: in this mode SetExtent may replace the extents.
      MetricExtents(*dc, 254);
      break;
    case MM_ANISOTROPIC: break;  // keeps the extents of the previous mode
  }
  return old;
}

int GetMapMode(HDC hdc) {
  auto dc = FindDc(hdc);
  return dc ? dc->st.mapMode : 0;
}

namespace {

// Sets the window or viewport origin to (x, y), or with `relative` moves it by
// (x, y); `old` gets the origin before.
BOOL MoveOrigin(HDC hdc, POINT DcState::*origin, int x, int y, bool relative, LPPOINT old) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  POINT& org = dc->st.*origin;
  if (old) *old = org;
  if (relative) {
    org.x += x;
    org.y += y;
  } else {
    org = POINT{x, y};
  }
  return TRUE;
}

// Copies one field of the state (an origin, an extent) to the caller.
template <class T>
BOOL GetState(HDC hdc, T DcState::*field, T* out) {
  auto dc = FindDc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.*field;
  return TRUE;
}

}  // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) { return MoveOrigin(hdc, &DcState::winOrg, x, y, false, old); }
BOOL GetWindowOrgEx(HDC hdc, LPPOINT org) { return GetState(hdc, &DcState::winOrg, org); }
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return MoveOrigin(hdc, &DcState::winOrg, dx, dy, true, old);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) { return MoveOrigin(hdc, &DcState::vpOrg, x, y, false, old); }
BOOL GetViewportOrgEx(HDC hdc, LPPOINT org) { return GetState(hdc, &DcState::vpOrg, org); }
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return MoveOrigin(hdc, &DcState::vpOrg, dx, dy, true, old);
}

namespace {

// Shared by the window and viewport calls. `old` is filled even when the extent is then not
// changed. A fixed mode ignores the new values but still reports success, while a zero in a
// scalable mode fails, as it would lead to a division by zero.
BOOL SetExtent(HDC hdc, int x, int y, LPSIZE old, bool viewport) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  SIZE& ext = viewport ? dc->st.vpExt : dc->st.winExt;
  if (old) *old = ext;
  // Only the scalable modes take extents; the others keep theirs.
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  ext = SIZE{x, y};
  // Needed after a change on either side, since both extents enter the scale. In MM_ISOTROPIC the
  // viewport extent read back may therefore differ from the one just set.
  FixIsotropic(dc->st);
  return TRUE;
}

BOOL ScaleExtent(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old, bool viewport) {
  auto dc = FindDc(hdc);
  if (!dc || xDenom == 0 || yDenom == 0) return FALSE;
  SIZE ext = viewport ? dc->st.vpExt : dc->st.winExt;
  // Multiplies before dividing, in 64 bits, so that the fraction is not lost and the product does
  // not overflow: 100 by 3/2 gives 150. The quotient is cut towards zero, so 1 by 1/2 gives 0,
  // which SetExtent refuses in the scalable modes.
  return SetExtent(hdc, static_cast<int>(static_cast<long long>(ext.cx) * xNum / xDenom),
                   static_cast<int>(static_cast<long long>(ext.cy) * yNum / yDenom), old, viewport);
}

}  // namespace

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) { return SetExtent(hdc, x, y, old, false); }
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) { return SetExtent(hdc, x, y, old, true); }
BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
  return ScaleExtent(hdc, xn, xd, yn, yd, old, true);
}
BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
  return ScaleExtent(hdc, xn, xd, yn, yd, old, false);
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE ext) { return GetState(hdc, &DcState::winExt, ext); }

BOOL GetViewportExtEx(HDC hdc, LPSIZE ext) { return GetState(hdc, &DcState::vpExt, ext); }

// Converts the points in place. A null array is accepted only if there is nothing to convert.
BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
  auto dc = FindDc(hdc);
  if (!dc || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->ToDevice(points[i].x, points[i].y);
  return TRUE;
}

// The reverse of LPtoDP, but both round to whole units, so a point taken there and back may shift
// when the scale is not 1.
BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
  auto dc = FindDc(hdc);
  if (!dc || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->ToLogical(points[i].x, points[i].y);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Clipping.

namespace {

// Clip calls report on the area that can really be drawn on, not just on the clip that was set.
int ResultOf(const Dc& dc) { return dc.EffectiveClip().Complexity(); }

// Without a clip, combining starts from the whole device area. `vis` is left out on purpose:
// EffectiveClip adds it at each use, so the stored clip is not tied to what is visible now.
Region CurrentClip(const Dc& dc) { return dc.st.clip ? *dc.st.clip : Region(dc.DeviceBounds()); }

}  // namespace

// Combines the clip with a region whose coordinates are taken as device units, with no mapping.
// The result is stored in the state itself, so the handle is not needed afterwards.
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
  auto dc = FindDc(hdc);
  if (!dc || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // A null region is valid only with RGN_COPY, where it removes the clip; the other modes need an
  // operand.
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    dc->st.clip.reset();
    return SIMPLEREGION;
  }
  auto r = FindRegion(rgn);
  if (!r) return ERROR;
  // RGN_COPY takes the region as it is, so the switch below has nothing left to do for it.
  Region result = mode == RGN_COPY ? r->rgn : CurrentClip(*dc);
  switch (mode) {
    case RGN_AND: result.Intersect(r->rgn); break;
    case RGN_OR: result.Unite(r->rgn); break;
    case RGN_XOR: result.Xor(r->rgn); break;
    case RGN_DIFF: result.Subtract(r->rgn); break;
    default: break;
  }
  dc->st.clip = std::move(result);
  return ResultOf(*dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

// Takes logical coordinates, unlike ExtSelectClipRgn, and maps them to device units before the
// cut. The clip can only get smaller.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = FindDc(hdc);
  if (!dc) return ERROR;
  Region clip = CurrentClip(*dc);
  clip.Intersect(Region(dc->ToDevice(RECT{left, top, right, bottom})));
  dc->st.clip = std::move(clip);
  return ResultOf(*dc);
}

// Works like IntersectClipRect, but cuts the rectangle out. With no clip set before, the result is
// the device area with a hole.
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = FindDc(hdc);
  if (!dc) return ERROR;
  Region clip = CurrentClip(*dc);
  clip.Subtract(Region(dc->ToDevice(RECT{left, top, right, bottom})));
  dc->st.clip = std::move(clip);
  return ResultOf(*dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  auto dc = FindDc(hdc);
  if (!dc) return ERROR;
  if (dc->st.clip) {
    // A move is a distance, so only the scale applies and no origin. The sign is kept: where y
    // points up, a positive `dy` moves the clip towards smaller device y.
    dc->st.clip->Translate(static_cast<int>(std::lround(dx * dc->ScaleX())),
                           static_cast<int>(std::lround(dy * dc->ScaleY())));
  }
  return ResultOf(*dc);
}

int GetClipBox(HDC hdc, LPRECT rect) {
  auto dc = FindDc(hdc);
  if (!dc || !rect) return ERROR;
  Region clip = dc->EffectiveClip();
  // An empty clip returns zeros directly; mapping them to logical units would add the origins and
  // give a meaningless position.
  if (clip.Empty()) {
    *rect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  *rect = dc->ToLogical(clip.Box());
  return clip.Complexity();
}

// Returns 1 with the clip copied to `rgn`, 0 when no clip is set, in which case `rgn` is
// untouched, and -1 for a bad handle. Only the program's own clip counts, in device units, without
// `vis` or the device bounds.
int GetClipRgn(HDC hdc, HRGN rgn) {
  auto dc = FindDc(hdc);
  auto r = FindRegion(rgn);
  if (!dc || !r) return -1;
  if (!dc->st.clip) return 0;
  r->rgn = *dc->st.clip;
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  POINT p = dc->ToDevice(x, y);
  return dc->EffectiveClip().Contains(p.x, p.y) ? TRUE : FALSE;
}

// True as soon as part of the rectangle lies in the effective clip, not just its bounding box.
// ToDevice sorts the corners, so a flipped axis does no harm.
BOOL RectVisible(HDC hdc, const RECT* rect) {
  auto dc = FindDc(hdc);
  if (!dc || !rect) return FALSE;
  return dc->EffectiveClip().Overlaps(dc->ToDevice(*rect)) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Region objects.

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto r = std::make_shared<RegionObject>();
  // Corners may come in any order; they are sorted so that the region gets a proper rectangle.
  r->rgn = Region(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
  return static_cast<HRGN>(AddObject(r));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  auto r = std::make_shared<RegionObject>();
  r->rgn = Region::FromEllipse(RECT{left, top, right, bottom});
  return static_cast<HRGN>(AddObject(r));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h) {
  auto r = std::make_shared<RegionObject>();
  r->rgn = Region::FromRoundRect(RECT{left, top, right, bottom}, w, h);
  return static_cast<HRGN>(AddObject(r));
}

// Builds one region from several polygons whose points follow each other in a single array. Counts
// of 4 and 3 make the first polygon from points 0 to 3 and the second from points 4 to 6. The
// array must hold as many points as the counts add up to.
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode) {
  if (!points || !counts || polygons <= 0) return nullptr;
  std::vector<std::vector<POINT>> polys;
  const POINT* p = points;
  for (int i = 0; i < polygons; ++i) {
    // A negative count would move `p` backwards, so the whole call fails before any region object
    // is made.
    if (counts[i] < 0) return nullptr;
    polys.emplace_back(p, p + counts[i]);
    p += counts[i];
  }
  auto r = std::make_shared<RegionObject>();
  r->rgn = Region::FromPolygons(polys, fillMode);
  return static_cast<HRGN>(AddObject(r));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

// `dest` must already exist, as its contents are replaced. `src2` is looked up only when the mode
// uses it, so RGN_COPY works with a null one.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  auto d = FindRegion(dest);
  auto a = FindRegion(src1);
  if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // The work is done on a copy, so `dest` may be one of the sources, and it keeps its old contents
  // if `src2` turns out to be invalid.
  Region result = a->rgn;
  if (mode != RGN_COPY) {
    auto b = FindRegion(src2);
    if (!b) return ERROR;
    switch (mode) {
      case RGN_AND: result.Intersect(b->rgn); break;
      case RGN_OR: result.Unite(b->rgn); break;
      case RGN_XOR: result.Xor(b->rgn); break;
      case RGN_DIFF: result.Subtract(b->rgn); break;
      default: break;
    }
  }
  d->rgn = std::move(result);
  return d->rgn.Complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto ra = FindRegion(a), rb = FindRegion(b);
  if (!ra || !rb) return ERROR;
  return ra->rgn.Equals(rb->rgn) ? TRUE : FALSE;
}

// Moves the region object itself. A clip set from it earlier is held in the context's state and is
// moved by OffsetClipRgn.
int OffsetRgn(HRGN rgn, int dx, int dy) {
  auto r = FindRegion(rgn);
  if (!r) return ERROR;
  r->rgn.Translate(dx, dy);
  return r->rgn.Complexity();
}

int GetRgnBox(HRGN rgn, LPRECT rect) {
  auto r = FindRegion(rgn);
  if (!r || !rect) return ERROR;
  *rect = r->rgn.Box();
  return r->rgn.Complexity();
}

// Reuses the object behind an existing handle, with the corners sorted as in CreateRectRgn.
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  auto r = FindRegion(rgn);
  if (!r) return FALSE;
  r->rgn = Region(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
  return TRUE;
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  auto r = FindRegion(rgn);
  return r && r->rgn.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
  auto r = FindRegion(rgn);
  if (!r || !rect) return FALSE;
  // Sorts the corners in a local copy, as the caller's rectangle is const and may be reversed.
  RECT n{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom), std::max(rect->left, rect->right),
         std::max(rect->top, rect->bottom)};
  return r->rgn.Overlaps(n) ? TRUE : FALSE;
}

// Lets a program draw with cairo directly on a context. `draw` works in device units, not logical
// ones, with the effective clip in place and smoothing on. The context's ROP2 mode is not used.
// TRUE does not mean that `draw` ran, because Paint skips it when the clip is empty.
BOOL KesuDrawWithCairo(HDC hdc, const std::function<void(cairo_t*)>& draw) {
  auto dc = FindDc(hdc);
  if (!dc || !draw) return FALSE;
  return Paint(*dc, draw, R2_COPYPEN, nullptr, true) ? TRUE : FALSE;
}
