// Bitmaps and icons of the module's resources: BMP files as bitmaps (LoadBitmapA)
// and ICO files as icons (the icons the window system hands out), read with
// every offset and size checked against the file.
#include <algorithm>
#include <cstring>
#include <map>

#include "gdiint.h"
#include "kesugdi.h"
#include "winres.h"

namespace kesugdi {

namespace {

template <class T>
bool ReadAt(const unsigned char* data, size_t size, size_t offset, T* out) {
  // Comparing against the remaining size, after the offset is known to lie within the data, avoids
  // the overflow that offset + sizeof(T) could have. The memcpy allows unaligned offsets.
  if (offset > size || size - offset < sizeof(T)) return false;
  std::memcpy(out, data + offset, sizeof(T));
  return true;
}

// Rows are padded to a multiple of four bytes: 10 pixels at 24 bits are 240 bits, which rounds up
// to 32 bytes.
long DibStride(long width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

// Reads a BITMAPINFOHEADER at `offset` and checks that it and its colour
// table fit in the data; `colorsEnd` is where the table ends.
bool CheckedInfo(const unsigned char* data, size_t size, size_t offset, BITMAPINFOHEADER* h, size_t* colorsEnd) {
  // Headers longer than BITMAPINFOHEADER pass; shorter, older ones are refused.
  if (!ReadAt(data, size, offset, h) || h->biSize < sizeof(BITMAPINFOHEADER)) return false;
  if (h->biWidth <= 0 || h->biWidth > 16384 || h->biHeight == 0 || std::abs(h->biHeight) > 32768 || h->biPlanes != 1)
    return false;
  size_t colors = 0;
  // For palette formats a biClrUsed of zero means the full table, so 16 entries at 4 bits. With
  // BI_BITFIELDS the three colour masks take the place of the table.
  if (h->biBitCount <= 8) colors = h->biClrUsed ? h->biClrUsed : (1u << h->biBitCount);
  if (h->biCompression == BI_BITFIELDS) colors = 3;
  // Checked before the multiplication below, so a huge biClrUsed cannot inflate the table size.
  if (colors > 256) return false;
  if (h->biSize > size - offset) return false;
  size_t end = offset + h->biSize + colors * sizeof(RGBQUAD);
  if (end > size) return false;
  *colorsEnd = end;
  return true;
}

// An aligned BITMAPINFO with the colour table right after the header.
struct OwnedInfo {
  // Storing words instead of bytes gives the header its four-byte alignment. The pointer from
  // info() lasts only as long as this vector is neither resized nor destroyed.
  std::vector<uint32_t> words;
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(words.data()); }
};

// Extra fields of a longer header are dropped and biSize is reset to match, because the table must
// start directly behind the header in the copy.
OwnedInfo CopyInfo(const unsigned char* data, size_t offset, const BITMAPINFOHEADER& h, size_t colorsEnd) {
  size_t tableSize = colorsEnd - offset - h.biSize;
  OwnedInfo o;
  // Room for at least one colour is kept, as BITMAPINFO itself contains one, and the size is
  // rounded up to whole words: 40 + 8 bytes for two colours make 12 words.
  o.words.resize((sizeof(BITMAPINFOHEADER) + std::max<size_t>(tableSize, sizeof(RGBQUAD)) + 3) / 4);
  auto* bytes = reinterpret_cast<unsigned char*>(o.words.data());
  BITMAPINFOHEADER copy = h;
  copy.biSize = sizeof(BITMAPINFOHEADER);
  std::memcpy(bytes, &copy, sizeof(copy));
  if (tableSize) std::memcpy(bytes + sizeof(BITMAPINFOHEADER), data + offset + h.biSize, tableSize);
  return o;
}

HBITMAP BitmapFromBmp(const unsigned char* data, size_t size) {
  BITMAPFILEHEADER fh{};
  if (!ReadAt(data, size, 0, &fh) || fh.bfType != 0x4D42) return nullptr;
  size_t colorsEnd = 0;
  BITMAPINFOHEADER h{};
  if (!CheckedInfo(data, size, sizeof(BITMAPFILEHEADER), &h, &colorsEnd)) return nullptr;
  // Run-length formats are refused; the size check below assumes rows of a fixed stride.
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return nullptr;
  long rows = std::abs(h.biHeight);
  size_t bytes = static_cast<size_t>(DibStride(h.biWidth, h.biBitCount) * rows);
  // The pixels start at bfOffBits from the beginning of the file, not necessarily behind the
  // colour table, so their range is checked separately.
  if (fh.bfOffBits > size || size - fh.bfOffBits < bytes) return nullptr;
  OwnedInfo owned = CopyInfo(data, sizeof(BITMAPFILEHEADER), h, colorsEnd);
  // The bitmap is always 32 bits deep whatever the file's depth; SetDIBits does the conversion.
  // The sign of biHeight stays in the header passed to it, while the bitmap takes the absolute row
  // count.
  HBITMAP b = CreateBitmap(h.biWidth, static_cast<int>(rows), 1, 32, nullptr);
  if (b && !SetDIBits(nullptr, b, 0, static_cast<UINT>(rows), data + fh.bfOffBits, owned.info(), DIB_RGB_COLORS)) {
    DeleteObject(b);
    return nullptr;
  }
  return b;
}

// Callback for cairo's PNG reader. The closure holds the read position and the bytes left, both
// advanced by each call; a request beyond the end is an error, not a short read.
cairo_status_t ReadMemory(void* closure, unsigned char* out, unsigned int length) {
  auto* cur = static_cast<std::pair<const unsigned char*, size_t>*>(closure);
  if (cur->second < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, cur->first, length);
  cur->first += length;
  cur->second -= length;
  return CAIRO_STATUS_SUCCESS;
}

// One image of an ICO file as premultiplied ARGB.
cairo_surface_t* IcoImage(const unsigned char* data, size_t size) {
  // An ICO entry may hold a whole PNG file instead of a bitmap, recognised here by its signature.
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
    std::pair<const unsigned char*, size_t> cur{data, size};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadMemory, &cur);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      return nullptr;
    }
    return s;
  }
  size_t colorsEnd = 0;
  BITMAPINFOHEADER h{};
  if (!CheckedInfo(data, size, 0, &h, &colorsEnd)) return nullptr;
  int bpp = h.biBitCount;
  if (h.biCompression != BI_RGB || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)) return nullptr;
  // The header's height counts the colour rows and the mask rows together, so 64 means an image 32
  // pixels high.
  int w = h.biWidth, height = std::abs(h.biHeight) / 2;
  if (height <= 0) return nullptr;
  long xorStride = DibStride(w, bpp), andStride = DibStride(w, 1);
  // Colour rows come first, then the one-bit mask. A 32 by 32 image at 32 bits needs 128 * 32 + 4
  // * 32 = 4224 bytes after the header.
  size_t need = static_cast<size_t>(xorStride * height + andStride * height);
  if (size - colorsEnd < need) return nullptr;
  const unsigned char* xorBits = data + colorsEnd;
  const unsigned char* andBits = xorBits + xorStride * height;
  const auto* table = reinterpret_cast<const RGBQUAD*>(data + h.biSize);
  int ncolors = bpp <= 8 ? (h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << bpp) : 0;
  bool hasAlpha = false;
  // Some 32-bit icons leave the alpha byte zero throughout. One nonzero alpha means the channel is
  // used; otherwise the mask decides, as for the lower depths.
  if (bpp == 32)
    for (int i = 0; i < w * height && !hasAlpha; ++i) hasAlpha = xorBits[(i / w) * xorStride + (i % w) * 4 + 3] != 0;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, height);
  cairo_surface_flush(s);
  unsigned char* out = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y) {
    int row = height - 1 - y;  // rows are stored bottom-up
    const unsigned char* xr = xorBits + xorStride * row;
    const unsigned char* ar = andBits + andStride * row;
    auto* o = reinterpret_cast<uint32_t*>(out + static_cast<long>(stride) * y);
    for (int x = 0; x < w; ++x) {
      uint32_t r = 0, g = 0, b = 0, a = 255;
      // A pixel whose index lies beyond the colour table stays black, so the table is never read
      // past its end.
      auto index = [&](int i) {
        if (i < ncolors) r = table[i].rgbRed, g = table[i].rgbGreen, b = table[i].rgbBlue;
      };
      switch (bpp) {
        // The leftmost pixel is in the highest bit: x = 10 is bit 5 of byte 1. At 4 bits the left
        // pixel of a pair is likewise the high half.
        case 1: index((xr[x / 8] >> (7 - x % 8)) & 1); break;
        case 4: index((xr[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F); break;
        case 8: index(xr[x]); break;
        case 24: b = xr[x * 3], g = xr[x * 3 + 1], r = xr[x * 3 + 2]; break;
        case 32: b = xr[x * 4], g = xr[x * 4 + 1], r = xr[x * 4 + 2], a = hasAlpha ? xr[x * 4 + 3] : 255; break;
      }
      // A set mask bit makes the pixel transparent, but only for images without an alpha channel
      // of their own.
      if (!hasAlpha && ((ar[x / 8] >> (7 - x % 8)) & 1)) a = 0;
      // Cairo's ARGB32 holds colours already multiplied by alpha: red 200 at alpha 128 is stored
      // as 100.
      o[x] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
    }
  }
  // Cairo has to be told that the pixels were written behind its back.
  cairo_surface_mark_dirty(s);
  return s;
}

std::shared_ptr<Icon> IconFromIco(const unsigned char* data, size_t size, int want) {
  WORD reserved = 0, type = 0, count = 0;
  if (!ReadAt(data, size, 0, &reserved) || !ReadAt(data, size, 2, &type) || !ReadAt(data, size, 4, &count)) return nullptr;
  if (reserved != 0 || (type != 1 && type != 2) || count == 0) return nullptr;
  int best = -1, bestScore = 1 << 30;
  for (int i = 0; i < count; ++i) {
    unsigned char e[16];
    if (!ReadAt(data, size, 6 + 16 * static_cast<size_t>(i), &e)) return nullptr;
    // The width is a single byte in the directory, and 0 stands for 256.
    int w = e[0] ? e[0] : 256;
    DWORD bytes = 0, offset = 0;
    std::memcpy(&bytes, e + 8, 4);
    std::memcpy(&offset, e + 12, 4);
    // An entry whose data runs outside the file is skipped, so the remaining ones can still be
    // chosen.
    if (offset > size || size - offset < bytes) continue;
    // The nearest width wins, and the larger one on a tie: for 32 wanted, 48 scores 64 and 16
    // scores 65. Between equal scores the earlier entry stays.
    int score = std::abs(w - want) * 4 + (w < want ? 1 : 0);
    if (score < bestScore) bestScore = score, best = i;
  }
  if (best < 0) return nullptr;
  unsigned char e[16];
  ReadAt(data, size, 6 + 16 * static_cast<size_t>(best), &e);
  DWORD bytes = 0, offset = 0;
  std::memcpy(&bytes, e + 8, 4);
  std::memcpy(&offset, e + 12, 4);
  cairo_surface_t* img = IcoImage(data + offset, bytes);
  if (!img) return nullptr;
  auto icon = std::make_shared<Icon>();
  icon->image = img;
  icon->width = cairo_image_surface_get_width(img);
  icon->height = cairo_image_surface_get_height(img);
  icon->info.fIcon = TRUE;
  return icon;
}

}  // namespace

// The icon behind a handle: one of ours, or one the window system handed
// out (a standard icon or an icon file of the resources).
std::shared_ptr<Icon> IconOfHandle(HICON h) {
  // Icons created by this library come first and bypass the cache below, so their lifetime is not
  // extended by it.
  if (auto mine = FindIcon(h)) return mine;
  // Another or a deleted object of ours is not an icon (and is no handle of
  // the window system).
  if (!h || IssuedHandle(h)) return nullptr;
  static std::mutex m;
  // Keeps window system icons for the life of the process, so each is decoded once and later calls
  // share the same object. Failures are not stored and are tried again next time.
  static std::map<HICON, std::shared_ptr<Icon>> cache;
  std::lock_guard<std::mutex> lock(m);
  if (auto it = cache.find(h); it != cache.end()) return it->second;
  std::shared_ptr<Icon> icon;
  // Icon file data takes precedence; without it, a standard icon number is turned into one of the
  // library's own icons.
  if (const KesuResourceData* data = KesuIconData(h); data && data->data) {
    icon = IconFromIco(data->data, data->size, ::GetSystemMetrics(SM_CXICON));
  } else if (UINT id = KesuIconId(h); id >= 32512 && id <= 32517) {
    icon = FindIcon(KesuStandardIcon(reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id))));
  }
  if (icon) cache[h] = icon;
  return icon;
}

}  // namespace kesugdi

using namespace kesugdi;

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name) {
  auto v = reinterpret_cast<uintptr_t>(name);
  // A resource number travels in the pointer's value, so anything above 0xFFFF is a real string
  // and is refused without being read.
  if (!name || v > 0xFFFF) return nullptr;  // bitmaps are known by number
  const KesuResourceData* data = KesuFindBitmapResource(static_cast<UINT>(v));
  if (!data || !data->data) return nullptr;
  return BitmapFromBmp(data->data, data->size);
}

HBITMAP KesuBitmapFromBmpFile(const void* data, size_t size) {
  return data ? BitmapFromBmp(static_cast<const unsigned char*>(data), size) : nullptr;
}

HICON KesuIconFromIcoFile(const void* data, size_t size, int size_wanted) {
  if (!data) return nullptr;
  // A wanted size of zero or less means 32.
  auto icon = IconFromIco(static_cast<const unsigned char*>(data), size, size_wanted > 0 ? size_wanted : 32);
  return icon ? static_cast<HICON>(AddObject(icon)) : nullptr;
}
