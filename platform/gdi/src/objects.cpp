// The handle table and the GDI objects: pens, brushes, fonts, bitmaps,
// palettes, stock objects.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "gdiint.h"

namespace kesugdi {

std::mutex& GdiMutex() {
  static std::mutex m;
  return m;
}

namespace {

struct Table {
  std::mutex mutex;
  std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects;
  // Handles are never reused: a stale handle finds nothing.
  uintptr_t next = 0x10000;
};

Table& table() {
  static Table* t = new Table;  // lives until the process ends
  return *t;
}

}  // namespace

void* AddObject(std::shared_ptr<Object> object) {
  if (!object) return nullptr;
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  uintptr_t id = t.next;
  t.next += 4;
  t.objects.emplace(id, std::move(object));
  return reinterpret_cast<void*>(id);
}

std::shared_ptr<Object> FindObject(const void* handle) {
  if (!handle) return nullptr;
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

bool IssuedHandle(const void* handle) {
  auto v = reinterpret_cast<uintptr_t>(handle);
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  return v >= 0x10000 && v < t.next && v % 4 == 0;
}

void RemoveObject(const void* handle) {
  std::shared_ptr<Object> keep;  // destroyed outside the lock
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it != t.objects.end()) {
    keep = std::move(it->second);
    t.objects.erase(it);
  }
}

// ---------------------------------------------------------------------------
// Bitmaps and icons.

Bitmap::Bitmap(int w, int h, int bpp) : Object(Kind::Bitmap), width(w), height(h), bitsPixel(bpp) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, w), std::max(1, h));
}

Bitmap::~Bitmap() {
  if (surface) cairo_surface_destroy(surface);
}

Icon::~Icon() {
  if (image) cairo_surface_destroy(image);
  if (invert) cairo_surface_destroy(invert);
}

COLORREF PlainColor(COLORREF c) {
  if ((c >> 24) == 0x01) {
    // A palette index into the default palette: the 16 standard colours.
    static const COLORREF vga[16] = {RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                                     RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                                     RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                                     RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    return vga[c & 0x0F];
  }
  return c & 0x00FFFFFFu;
}

COLORREF SysColor(int index) { return PlainColor(static_cast<COLORREF>(::GetSysColor(index))); }

// ---------------------------------------------------------------------------
// Stock objects.

namespace {

std::shared_ptr<Font> MakeFont(const char* face, int height, int weight, BYTE pitch) {
  auto f = std::make_shared<Font>();
  f->lf.lfHeight = height;
  f->lf.lfWeight = weight;
  f->lf.lfCharSet = ANSI_CHARSET;
  f->lf.lfPitchAndFamily = pitch;
  std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

}  // namespace

HGDIOBJ Stock(int index) {
  static std::mutex m;
  static HGDIOBJ objects[20] = {};
  if (index < 0 || index >= 20 || index == 9) return nullptr;
  std::lock_guard<std::mutex> lock(m);
  if (objects[index]) return objects[index];
  std::shared_ptr<Object> o;
  auto brush = [](COLORREF c, UINT style = BS_SOLID) {
    auto b = std::make_shared<Brush>();
    b->color = c;
    b->style = style;
    return b;
  };
  auto pen = [](COLORREF c, int style = PS_SOLID) {
    auto p = std::make_shared<Pen>();
    p->color = c;
    p->style = style;
    return p;
  };
  switch (index) {
    case WHITE_BRUSH: o = brush(RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: o = brush(RGB(192, 192, 192)); break;
    case GRAY_BRUSH: o = brush(RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: o = brush(RGB(64, 64, 64)); break;
    case BLACK_BRUSH: o = brush(RGB(0, 0, 0)); break;
    case NULL_BRUSH: o = brush(0, BS_NULL); break;
    case WHITE_PEN: o = pen(RGB(255, 255, 255)); break;
    case BLACK_PEN: o = pen(RGB(0, 0, 0)); break;
    case NULL_PEN: o = pen(0, PS_NULL); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: o = MakeFont("Courier New", -13, FW_NORMAL, FIXED_PITCH | FF_MODERN); break;
    case ANSI_VAR_FONT: o = MakeFont("MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: o = MakeFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS); break;
    case DEFAULT_GUI_FONT: o = MakeFont("MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS); break;
    case DEFAULT_PALETTE: {
      auto p = std::make_shared<Palette>();
      for (int i = 0; i < 16; ++i) {
        COLORREF c = PlainColor(0x01000000u | static_cast<COLORREF>(i));
        p->entries.push_back(PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0});
      }
      o = p;
      break;
    }
    case DC_BRUSH: {
      auto b = brush(RGB(255, 255, 255));
      b->dcBrush = true;
      o = b;
      break;
    }
    case DC_PEN: {
      auto p = pen(RGB(0, 0, 0));
      p->dcPen = true;
      o = p;
      break;
    }
    default: return nullptr;
  }
  o->stock = true;
  objects[index] = AddObject(o);
  return objects[index];
}

HBRUSH SysColorBrush(int index) {
  static std::mutex m;
  static HBRUSH brushes[31] = {};
  if (index < 0 || index > 30) return nullptr;
  std::lock_guard<std::mutex> lock(m);
  if (!brushes[index]) {
    auto b = std::make_shared<Brush>();
    b->sysColor = index;
    b->stock = true;
    brushes[index] = static_cast<HBRUSH>(AddObject(b));
  }
  return brushes[index];
}

COLORREF PenColor(const Dc& dc, const Pen& pen) {
  return PlainColor(pen.dcPen ? dc.st.dcPenColor : pen.color);
}

COLORREF BrushColor(const Dc& dc, const Brush& brush) {
  if (brush.dcBrush) return PlainColor(dc.st.dcBrushColor);
  if (brush.sysColor >= 0) return SysColor(brush.sysColor);
  return PlainColor(brush.color);
}

}  // namespace kesugdi

using namespace kesugdi;

HGDIOBJ GetStockObject(int index) { return Stock(index); }

BOOL DeleteObject(HGDIOBJ object) {
  auto o = FindObject(object);
  if (!o || o->kind == Kind::Dc || o->kind == Kind::Icon) return FALSE;
  if (o->stock) return TRUE;
  // A context that still holds the object keeps it alive until it lets go.
  RemoveObject(object);
  return TRUE;
}

BOOL UnrealizeObject(HGDIOBJ object) { return FindObject(object) ? TRUE : FALSE; }

UINT GetObjectType(HGDIOBJ object) {
  auto o = FindObject(object);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Pen: return static_cast<Pen&>(*o).extended ? OBJ_EXTPEN : OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::Palette: return OBJ_PAL;
    case Kind::Dc: return static_cast<Dc&>(*o).type == DcType::Memory ? OBJ_MEMDC : OBJ_DC;
    case Kind::Icon: return 0;
  }
  return 0;
}

namespace {

int CopyOut(const void* src, int srcSize, int size, LPVOID buffer) {
  if (!buffer) return srcSize;
  int n = std::min(size, srcSize);
  if (n <= 0) return 0;
  std::memcpy(buffer, src, static_cast<size_t>(n));
  return n;
}

}  // namespace

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  auto o = FindObject(object);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Pen: {
      auto& p = static_cast<Pen&>(*o);
      if (p.extended) {
        EXTLOGPEN e{};
        e.elpPenStyle = p.style;
        e.elpWidth = static_cast<DWORD>(p.width);
        e.elpBrushStyle = BS_SOLID;
        e.elpColor = p.color;
        return CopyOut(&e, static_cast<int>(sizeof(e)), size, buffer);
      }
      LOGPEN lp{p.style, POINT{p.width, 0}, p.color};
      return CopyOut(&lp, static_cast<int>(sizeof(lp)), size, buffer);
    }
    case Kind::Brush: {
      auto& b = static_cast<Brush&>(*o);
      LOGBRUSH lb{b.style, b.sysColor >= 0 ? SysColor(b.sysColor) : b.color, static_cast<ULONG_PTR>(b.hatch)};
      return CopyOut(&lb, static_cast<int>(sizeof(lb)), size, buffer);
    }
    case Kind::Font: {
      auto& f = static_cast<Font&>(*o);
      return CopyOut(&f.lf, static_cast<int>(sizeof(f.lf)), size, buffer);
    }
    case Kind::Bitmap: {
      auto& b = static_cast<Bitmap&>(*o);
      BITMAP bm{};
      bm.bmWidth = b.width;
      bm.bmHeight = b.height;
      bm.bmWidthBytes = ((b.width * b.bitsPixel + 15) / 16) * 2;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b.bitsPixel);
      return CopyOut(&bm, static_cast<int>(sizeof(bm)), size, buffer);
    }
    case Kind::Palette: {
      WORD n = static_cast<WORD>(static_cast<Palette&>(*o).entries.size());
      return CopyOut(&n, static_cast<int>(sizeof(n)), size, buffer);
    }
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Pens and brushes.

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  auto p = std::make_shared<Pen>();
  p->style = static_cast<DWORD>(style);
  p->width = std::abs(width);
  p->color = color;
  // Wide pens of this kind are always solid.
  if (p->width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) p->style = PS_SOLID;
  return static_cast<HPEN>(AddObject(p));
}

HPEN CreatePenIndirect(const LOGPEN* logPen) {
  if (!logPen) return nullptr;
  return CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
  if (!brush) return nullptr;
  DWORD kind = style & PS_STYLE_MASK;
  if (kind > PS_ALTERNATE) return nullptr;
  if (kind == PS_USERSTYLE && (styleCount == 0 || styleCount > 16 || !styles)) return nullptr;
  auto p = std::make_shared<Pen>();
  p->extended = true;
  p->style = style;
  p->width = (style & PS_TYPE_MASK) == PS_GEOMETRIC ? static_cast<int>(width) : 1;
  p->color = brush->lbStyle == BS_NULL ? 0 : brush->lbColor;
  if (brush->lbStyle == BS_NULL) p->style = (style & ~static_cast<DWORD>(PS_STYLE_MASK)) | PS_NULL;
  if (kind == PS_USERSTYLE) p->userStyle.assign(styles, styles + styleCount);
  return static_cast<HPEN>(AddObject(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_shared<Brush>();
  b->color = color;
  return static_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto b = std::make_shared<Brush>();
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = color;
  return static_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto src = FindBitmap(bitmap);
  if (!src) return nullptr;
  // The brush keeps its own copy: the bitmap may be deleted afterwards.
  auto copy = std::make_shared<Bitmap>(src->width, src->height, src->bitsPixel);
  cairo_t* cr = cairo_create(copy->surface);
  cairo_set_source_surface(cr, src->surface, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  auto b = std::make_shared<Brush>();
  b->style = BS_PATTERN;
  b->pattern = copy;
  return static_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(Stock(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default: return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Fonts.

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
  if (!logFont) return nullptr;
  auto f = std::make_shared<Font>();
  f->lf = *logFont;
  f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(AddObject(f));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

// ---------------------------------------------------------------------------
// Palettes. Every device here shows true colour: palettes hold entries but
// don't change how colours are drawn.

HPALETTE CreatePalette(const LOGPALETTE* logPalette) {
  if (!logPalette) return nullptr;
  auto p = std::make_shared<Palette>();
  p->entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
  return static_cast<HPALETTE>(AddObject(p));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries) {
  auto p = FindPalette(palette);
  if (!p) return 0;
  if (!entries) return static_cast<UINT>(p->entries.size());
  UINT n = 0;
  for (UINT i = start; i < p->entries.size() && n < count; ++i, ++n) entries[n] = p->entries[i];
  return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  auto p = FindPalette(palette);
  if (!p || !entries || p->stock) return 0;
  UINT n = 0;
  for (UINT i = start; i < p->entries.size() && n < count; ++i, ++n) p->entries[i] = entries[n];
  return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  auto p = FindPalette(palette);
  if (!p || p->entries.empty()) return CLR_INVALID;
  color = PlainColor(color);
  UINT best = 0;
  long bestDist = -1;
  for (UINT i = 0; i < p->entries.size(); ++i) {
    const auto& e = p->entries[i];
    long dr = long(e.peRed) - GetRValue(color), dg = long(e.peGreen) - GetGValue(color),
         db = long(e.peBlue) - GetBValue(color);
    long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) bestDist = d, best = i;
  }
  return best;
}

// ---------------------------------------------------------------------------
// Bitmaps.

namespace {

constexpr long kMaxPixels = 1L << 26;  // 64 megapixels: larger requests fail

std::shared_ptr<Bitmap> NewBitmap(int w, int h, int bpp) {
  if (w <= 0 || h <= 0) return std::make_shared<Bitmap>(1, 1, 1);
  if (static_cast<long>(w) * h > kMaxPixels) return nullptr;
  auto b = std::make_shared<Bitmap>(w, h, bpp > 1 ? 32 : 1);
  if (cairo_surface_status(b->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  return b;
}

// Reads device-dependent rows (word-aligned): 1 bit (MSB first, 1 = white),
// 24 bits (B, G, R) or 32 bits (B, G, R, x).
void ImportBits(Bitmap& b, int bpp, const BYTE* bits, long size) {
  cairo_surface_flush(b.surface);
  unsigned char* data = cairo_image_surface_get_data(b.surface);
  int stride = cairo_image_surface_get_stride(b.surface);
  long rowBytes = ((static_cast<long>(b.width) * bpp + 15) / 16) * 2;
  for (int y = 0; y < b.height; ++y) {
    const BYTE* row = bits + rowBytes * y;
    if (rowBytes * (y + 1) > size) break;
    auto* px = reinterpret_cast<uint32_t*>(data + static_cast<long>(stride) * y);
    for (int x = 0; x < b.width; ++x) {
      switch (bpp) {
        case 1: px[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u; break;
        case 24: px[x] = 0xFF000000u | (uint32_t(row[x * 3 + 2]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3]; break;
        case 32: px[x] = 0xFF000000u | (uint32_t(row[x * 4 + 2]) << 16) | (uint32_t(row[x * 4 + 1]) << 8) | row[x * 4]; break;
        default: break;
      }
    }
  }
  cairo_surface_mark_dirty(b.surface);
}

long ExportBits(const Bitmap& b, long size, BYTE* out) {
  cairo_surface_flush(b.surface);
  const unsigned char* data = cairo_image_surface_get_data(b.surface);
  int stride = cairo_image_surface_get_stride(b.surface);
  int bpp = b.bitsPixel == 1 ? 1 : 32;
  long rowBytes = ((static_cast<long>(b.width) * bpp + 15) / 16) * 2;
  long total = rowBytes * b.height;
  if (!out) return total;
  long n = 0;
  for (int y = 0; y < b.height && rowBytes * (y + 1) <= size; ++y) {
    BYTE* row = out + rowBytes * y;
    std::memset(row, 0, static_cast<size_t>(rowBytes));
    auto* px = reinterpret_cast<const uint32_t*>(data + static_cast<long>(stride) * y);
    for (int x = 0; x < b.width; ++x) {
      if (bpp == 1) {
        if ((px[x] & 0xFFFFFF) == 0xFFFFFF) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      } else {
        row[x * 4] = px[x] & 0xFF;
        row[x * 4 + 1] = (px[x] >> 8) & 0xFF;
        row[x * 4 + 2] = (px[x] >> 16) & 0xFF;
        row[x * 4 + 3] = 0;
      }
    }
    n += rowBytes;
  }
  return n;
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || bitsPerPixel == 0 || bitsPerPixel > 32) return nullptr;
  auto b = NewBitmap(width, height, static_cast<int>(bitsPerPixel));
  if (!b) return nullptr;
  if (bits && (bitsPerPixel == 1 || bitsPerPixel == 24 || bitsPerPixel == 32))
    ImportBits(*b, static_cast<int>(bitsPerPixel), static_cast<const BYTE*>(bits),
               ((static_cast<long>(width) * bitsPerPixel + 15) / 16) * 2 * height);
  return static_cast<HBITMAP>(AddObject(b));
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
  auto b = FindBitmap(bitmap);
  if (!b) return 0;
  return ExportBits(*b, size, static_cast<BYTE*>(bits));
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
  auto b = FindBitmap(bitmap);
  if (!b || !bits) return 0;
  ImportBits(*b, b->bitsPixel == 1 ? 1 : 32, static_cast<const BYTE*>(bits), static_cast<long>(size));
  return static_cast<LONG>(size);
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size) {
  auto b = FindBitmap(bitmap);
  if (!b || !size) return FALSE;
  *size = b->dimension;
  return TRUE;
}

BOOL SetBitmapDimensionEx(HBITMAP bitmap, int width, int height, LPSIZE oldSize) {
  auto b = FindBitmap(bitmap);
  if (!b) return FALSE;
  if (oldSize) *oldSize = b->dimension;
  b->dimension = SIZE{width, height};
  return TRUE;
}

namespace kesugdi {
// Used by CreateCompatibleBitmap and the DIB functions.
HBITMAP NewBitmapHandle(int width, int height, int bpp) {
  auto b = NewBitmap(width, height, bpp);
  return b ? static_cast<HBITMAP>(AddObject(b)) : nullptr;
}
}  // namespace kesugdi
