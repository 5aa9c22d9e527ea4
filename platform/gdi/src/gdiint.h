// Internal model of the drawing library: regions, GDI objects, device
// contexts and the renderer helpers shared by the source files.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "wingdi.h"

namespace kesugdi {

// ---------------------------------------------------------------------------
// A set of pixels as a union of integer rectangles.
class Region {
 public:
  Region();
  explicit Region(const RECT& r);
  Region(const Region& other);
  Region& operator=(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(Region&& other) noexcept;
  ~Region();

  bool Empty() const;
  RECT Box() const;     // (0,0,0,0) when empty
  int Complexity() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
  int Count() const;
  RECT Rect(int i) const;
  bool Contains(int x, int y) const;
  bool Overlaps(const RECT& r) const;
  bool Equals(const Region& other) const;

  void Unite(const Region& other);
  void Intersect(const Region& other);
  void Subtract(const Region& other);
  void Xor(const Region& other);
  void Translate(int dx, int dy);
  void AddRect(const RECT& r);

  // Scan-converts a polygon (vertices at pixel corners, ALTERNATE or WINDING).
  static Region FromPolygons(const std::vector<std::vector<POINT>>& polygons, int fillMode);
  // The pixels whose centres lie inside the ellipse inscribed in the box.
  static Region FromEllipse(const RECT& box);
  static Region FromRoundRect(const RECT& box, int ellipseWidth, int ellipseHeight);

  cairo_region_t* Raw() const { return r_; }

 private:
  cairo_region_t* r_;
};

// ---------------------------------------------------------------------------
// GDI objects. Handles are small numbers registered in one table; a stale or
// foreign handle finds nothing.
enum class Kind { Pen, Brush, Font, Bitmap, Region, Palette, Dc, Icon };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  DWORD style = PS_SOLID;  // style with type, end cap and join bits
  int width = 0;           // logical units; 0 = one device pixel
  COLORREF color = 0;
  bool extended = false;   // made by ExtCreatePen
  bool dcPen = false;      // the DC_PEN stock pen: the colour comes from the DC
  std::vector<DWORD> userStyle;
  int Style() const { return static_cast<int>(style & PS_STYLE_MASK); }
};

struct Bitmap;

struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  std::shared_ptr<Bitmap> pattern;  // a copy of the pattern bitmap
  bool dcBrush = false;             // the DC_BRUSH stock brush
  int sysColor = -1;                // a system colour brush: the colour follows the scheme
};

struct Font : Object {
  Font() : Object(Kind::Font) {}
  LOGFONTA lf{};
};

struct Bitmap : Object {
  Bitmap(int w, int h, int bpp);
  ~Bitmap() override;
  cairo_surface_t* surface = nullptr;  // CAIRO_FORMAT_RGB24, w x h (at least 1 x 1)
  int width = 0;
  int height = 0;
  int bitsPixel = 32;  // 1 for monochrome bitmaps
  SIZE dimension{0, 0};
  const void* selectedIn = nullptr;  // the memory DC that holds it
};

struct RegionObject : Object {
  RegionObject() : Object(Kind::Region) {}
  Region rgn;
};

struct Palette : Object {
  Palette() : Object(Kind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

struct Icon : Object {
  Icon() : Object(Kind::Icon) {}
  ~Icon() override;
  cairo_surface_t* image = nullptr;  // CAIRO_FORMAT_ARGB32
  int width = 0;
  int height = 0;
  // Pixels that invert the background (monochrome icons' XOR over a
  // transparent AND mask), as an A8 mask; may be null.
  cairo_surface_t* invert = nullptr;
  ICONINFO info{};
  std::shared_ptr<Bitmap> mask, color;
};

void* AddObject(std::shared_ptr<Object> object);
std::shared_ptr<Object> FindObject(const void* handle);
void RemoveObject(const void* handle);
// Whether the value was ever handed out as a handle here (alive or not).
bool IssuedHandle(const void* handle);
template <class T>
std::shared_ptr<T> Find(const void* handle, Kind kind) {
  auto o = FindObject(handle);
  if (!o || o->kind != kind) return nullptr;
  return std::static_pointer_cast<T>(o);
}
inline std::shared_ptr<Pen> FindPen(const void* h) { return Find<Pen>(h, Kind::Pen); }
inline std::shared_ptr<Brush> FindBrush(const void* h) { return Find<Brush>(h, Kind::Brush); }
inline std::shared_ptr<Font> FindFont(const void* h) { return Find<Font>(h, Kind::Font); }
inline std::shared_ptr<Bitmap> FindBitmap(const void* h) { return Find<Bitmap>(h, Kind::Bitmap); }
inline std::shared_ptr<RegionObject> FindRegion(const void* h) { return Find<RegionObject>(h, Kind::Region); }
inline std::shared_ptr<Palette> FindPalette(const void* h) { return Find<Palette>(h, Kind::Palette); }
inline std::shared_ptr<Icon> FindIcon(const void* h) { return Find<Icon>(h, Kind::Icon); }

// The stock objects (created on first use).
HGDIOBJ Stock(int index);
// A brush of a system colour (the window system's GetSysColorBrush).
HBRUSH SysColorBrush(int index);
COLORREF SysColor(int index);

// ---------------------------------------------------------------------------
// Device contexts.
enum class DcType { Screen, Memory, Window, Printer, Info };

struct DcState {
  POINT cur{0, 0};
  int mapMode = MM_TEXT;
  POINT winOrg{0, 0}, vpOrg{0, 0};
  SIZE winExt{1, 1}, vpExt{1, 1};
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  int polyFill = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  int arcDirection = AD_COUNTERCLOCKWISE;
  int graphicsMode = GM_COMPATIBLE;
  int charExtra = 0;
  POINT brushOrg{0, 0};
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  HGDIOBJ penH = nullptr, brushH = nullptr, fontH = nullptr, bitmapH = nullptr, paletteH = nullptr;
  std::shared_ptr<Pen> pen;
  std::shared_ptr<Brush> brush;
  std::shared_ptr<Font> font;
  std::shared_ptr<Bitmap> bitmap;
  std::shared_ptr<Palette> palette;
  std::optional<Region> clip;  // device coordinates
};

struct PrintJob;
struct WindowSurface;

struct Dc : Object {
  Dc() : Object(Kind::Dc) {}
  ~Dc() override;
  DcType type = DcType::Screen;
  DcState st;
  std::vector<DcState> saved;

  // Device description.
  int horzRes = 1280, vertRes = 1024;
  int dpiX = 96, dpiY = 96;
  int bitsPixel = 32;
  int physWidth = 0, physHeight = 0, physOffsetX = 0, physOffsetY = 0;
  RECT bounds{0, 0, 1280, 1024};  // device area of contexts without a bitmap

  // Window contexts: the top-level window's surface, the device origin in it
  // and the visible area (device coordinates).
  HWND hwnd = nullptr;
  std::shared_ptr<WindowSurface> window;
  POINT origin{0, 0};
  std::optional<Region> vis;
  bool paintDc = false;

  // Printer contexts.
  std::unique_ptr<PrintJob> job;
  DEVMODEA devMode{};
  ABORTPROC abortProc = nullptr;

  // Transforms.
  double ScaleX() const { return static_cast<double>(st.vpExt.cx) / st.winExt.cx; }
  double ScaleY() const { return static_cast<double>(st.vpExt.cy) / st.winExt.cy; }
  double DevX(double lx) const { return (lx - st.winOrg.x) * ScaleX() + st.vpOrg.x; }
  double DevY(double ly) const { return (ly - st.winOrg.y) * ScaleY() + st.vpOrg.y; }
  double LogX(double dx) const { return (dx - st.vpOrg.x) / ScaleX() + st.winOrg.x; }
  double LogY(double dy) const { return (dy - st.vpOrg.y) / ScaleY() + st.winOrg.y; }
  POINT ToDevice(int x, int y) const;
  POINT ToLogical(int x, int y) const;
  RECT ToDevice(const RECT& r) const;  // normalised
  RECT ToLogical(const RECT& r) const;  // normalised
  int LenToDeviceX(int len) const;
  int LenToDeviceY(int len) const;

  // What is drawn into (null: nothing is drawn, e.g. an information context
  // or a printer between pages) and how device coordinates map onto it.
  cairo_surface_t* Target() const;
  bool Raster() const { return type != DcType::Printer; }
  double SurfaceScale() const;
  // The device area: bitmap, client area or page.
  RECT DeviceBounds() const;
  // The pixels that may be drawn: device bounds, visible area, clip region.
  Region EffectiveClip() const;
  // Its bounding box ((0,0,0,0) when empty), and whether it is just the
  // device area (no visible area, no clip region): drawing asks for the clip
  // once per shape, and then no region is built for it.
  RECT EffectiveClipBox() const;
  bool PlainClip() const { return !vis && !st.clip; }
  void SelectDefaults();
};

std::shared_ptr<Dc> FindDc(HDC hdc);
HDC AddDc(std::shared_ptr<Dc> dc);

// ---------------------------------------------------------------------------
// Rendering helpers.

// Runs `draw` with a cairo context on the DC's target, in device
// coordinates, clipped to the effective clip (and to `extraClip`, device
// coordinates, when given). With a binary raster operation `rop` other than
// R2_COPYPEN, what `draw` paints is combined with the target by that
// operation (raster targets). Returns false when there is nothing to draw
// into.
bool Paint(Dc& dc, const std::function<void(cairo_t*)>& draw, int rop = R2_COPYPEN,
           const RECT* extraClip = nullptr, bool antialias = false);

// Sets whole device pixels of `rects` (device coordinates) to `c` inside the
// effective clip, straight in the target's memory: what Paint with a plain
// fill of these rectangles would give, without its costs. False (nothing
// done) when the target is not a raster image this can write directly.
bool FillPixelRectsDirect(Dc& dc, const std::vector<RECT>& rects, COLORREF c);

void SetSourceColor(cairo_t* cr, COLORREF c);
// Sets the brush as the source; false for a null brush.
bool SetSourceBrush(cairo_t* cr, Dc& dc, const Brush& brush);
COLORREF PenColor(const Dc& dc, const Pen& pen);
COLORREF BrushColor(const Dc& dc, const Brush& brush);

// Pixel conversions: COLORREF <-> cairo RGB24 pixel.
inline uint32_t ToPixel(COLORREF c) {
  return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}
inline COLORREF FromPixel(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
// A colour with the palette-index and palette-relative flags resolved.
COLORREF PlainColor(COLORREF c);

// Fills a device rectangle with a solid colour (raster operations ignored).
void FillDeviceRect(Dc& dc, const RECT& r, COLORREF c);
// Fills a device rectangle with a brush, honouring the brush origin.
void FillDeviceRectBrush(Dc& dc, const RECT& r, const Brush& brush);
// Inverts the pixels of a device region (raster targets only).
void InvertDeviceRegion(Dc& dc, const Region& r);

// Lines with the DC's pen through device points (open polyline; with
// `closed` the last point joins the first).
void StrokeDevicePolyline(Dc& dc, const std::vector<POINT>& pts, bool closed, bool omitLast);
// Strokes the path built by `path` (device coordinates) with the DC's pen.
void StrokeDevicePath(Dc& dc, const std::function<void(cairo_t*)>& path);
// The effective clip box grown by `margin` pixels: what lies beyond it is
// cut off before drawing, so far-away coordinates cost nothing.
RECT GuardBox(const Dc& dc, int margin);
// Whether a device coordinate is far enough out to need cutting (the
// renderer's fixed-point range).
inline bool FarOut(double v) { return v < -(1 << 22) || v > (1 << 22); }
RECT IntersectDevice(const RECT& a, const RECT& b);
// Device line width of the selected pen (0 for the null pen).
int PenDeviceWidth(const Dc& dc);

// ---------------------------------------------------------------------------
// Printing (printer.cpp).
struct PrintJob {
  ~PrintJob();
  std::string path;
  cairo_surface_t* surface = nullptr;  // PDF surface, points
  bool inPage = false;
  int pages = 0;
  bool aborted = false;
};
void InitPrinterDc(Dc& dc, const DEVMODEA* devMode);

// ---------------------------------------------------------------------------
// Window surfaces (window.cpp).
struct WindowSurface {
  ~WindowSurface();
  cairo_surface_t* surface = nullptr;
  int width = 0, height = 0;
  // What was drawn since a display last presented the surface: the bounds
  // (surface coordinates, empty when nothing) and the windows whose client
  // areas got a context, whose frames the display draws before presenting.
  RECT damage{};
  std::vector<RECT> areas;  // the same as rectangles, at most a few dozen
  std::vector<HWND> painted;
};

std::mutex& GdiMutex();

}  // namespace kesugdi
