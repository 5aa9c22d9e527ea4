// Bitmaps and icons from BMP and ICO files, from the resources and from the
// window system, and icon drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kesugdi.h"
#include "winres.h"
#include "wingdi.h"

namespace {

void Put16(std::vector<unsigned char>& v, size_t at, uint16_t x) { std::memcpy(&v[at], &x, 2); }
void Put32(std::vector<unsigned char>& v, size_t at, uint32_t x) { std::memcpy(&v[at], &x, 4); }

// A 3 x 2 bitmap file of 24 bits: top row red, green, blue; bottom row white.
std::vector<unsigned char> SmallBmp() {
  const int stride = 12;  // 9 bytes padded to 12
  std::vector<unsigned char> v(14 + 40 + stride * 2, 0);
  v[0] = 'B', v[1] = 'M';
  Put32(v, 2, static_cast<uint32_t>(v.size()));
  Put32(v, 10, 54);
  Put32(v, 14, 40);
  Put32(v, 18, 3);
  Put32(v, 22, 2);  // bottom-up
  Put16(v, 26, 1);
  Put16(v, 28, 24);
  // Bottom row (first in the file): white.
  for (int i = 0; i < 9; ++i) v[54 + i] = 255;
  // Top row: red, green, blue (B, G, R order).
  unsigned char top[9] = {0, 0, 255, 0, 255, 0, 255, 0, 0};
  std::memcpy(&v[54 + stride], top, 9);
  return v;
}

// A 16 x 16 icon file with one 32-bit image: a red square with a
// transparent border of 4 pixels (by the AND mask).
std::vector<unsigned char> SmallIco() {
  const int w = 16, h = 16;
  const int xorBytes = w * h * 4, andStride = 4, andBytes = andStride * h;
  std::vector<unsigned char> v(6 + 16 + 40 + xorBytes + andBytes, 0);
  Put16(v, 2, 1);
  Put16(v, 4, 1);
  v[6] = w, v[7] = h;
  Put16(v, 10, 1);
  Put16(v, 12, 32);
  Put32(v, 14, 40 + xorBytes + andBytes);
  Put32(v, 18, 22);
  size_t d = 22;
  Put32(v, d, 40);
  Put32(v, d + 4, w);
  Put32(v, d + 8, h * 2);
  Put16(v, d + 12, 1);
  Put16(v, d + 14, 32);
  size_t xorAt = d + 40, andAt = xorAt + xorBytes;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t p = xorAt + (static_cast<size_t>(y) * w + x) * 4;
      v[p + 2] = 255;  // red, alpha 0: the mask decides
      bool border = x < 4 || y < 4 || x >= 12 || y >= 12;
      if (border) v[andAt + static_cast<size_t>(y) * andStride + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
  return v;
}

COLORREF Pixel(HBITMAP b, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

TEST(Resources, BmpFileBecomesABitmap) {
  auto bmp = SmallBmp();
  HBITMAP b = KesuBitmapFromBmpFile(bmp.data(), bmp.size());
  ASSERT_NE(b, nullptr);
  BITMAP bm{};
  GetObject(b, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(Pixel(b, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(b, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(Pixel(b, 2, 0), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(b, 1, 1), RGB(255, 255, 255));
  DeleteObject(b);
}

TEST(Resources, BrokenFilesAreRefused) {
  auto bmp = SmallBmp();
  // Cut short, a pixel offset past the end, a width of zero, not a bitmap.
  EXPECT_EQ(KesuBitmapFromBmpFile(bmp.data(), bmp.size() - 1), nullptr);
  auto far = bmp;
  Put32(far, 10, 1u << 30);
  EXPECT_EQ(KesuBitmapFromBmpFile(far.data(), far.size()), nullptr);
  auto flat = bmp;
  Put32(flat, 18, 0);
  EXPECT_EQ(KesuBitmapFromBmpFile(flat.data(), flat.size()), nullptr);
  EXPECT_EQ(KesuBitmapFromBmpFile("hello", 5), nullptr);
  auto ico = SmallIco();
  EXPECT_EQ(KesuIconFromIcoFile(ico.data(), ico.size() - 10), nullptr);
  auto badOffset = ico;
  Put32(badOffset, 18, 0xFFFFFFF0u);
  EXPECT_EQ(KesuIconFromIcoFile(badOffset.data(), badOffset.size()), nullptr);
  EXPECT_EQ(KesuIconFromIcoFile(nullptr, 0), nullptr);
}

TEST(Resources, IcoFileDrawsWithItsMask) {
  auto ico = SmallIco();
  HICON icon = KesuIconFromIcoFile(ico.data(), ico.size());
  ASSERT_NE(icon, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateBitmap(40, 40, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  RECT all{0, 0, 40, 40};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(DrawIconEx(dc, 2, 2, icon, 16, 16, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(GetPixel(dc, 2 + 8, 2 + 8), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2 + 1, 2 + 1), RGB(255, 255, 255));  // transparent border
  // DrawIcon draws at the standard icon size: the square doubles.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
  EXPECT_EQ(GetPixel(dc, 9, 9), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 22, 22), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
  EXPECT_TRUE(KesuDestroyIcon(icon));
  EXPECT_FALSE(DrawIcon(dc, 0, 0, icon));
  // Not an icon at all.
  EXPECT_FALSE(DrawIcon(dc, 0, 0, reinterpret_cast<HICON>(canvas)));
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
}

TEST(Resources, IconsOfTheWindowSystemAndBitmapsOfTheResources) {
  // No such bitmap among the resources.
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(64999)), nullptr);
  EXPECT_EQ(LoadBitmapA(nullptr, "not a number"), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateBitmap(32, 32, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  RECT all{0, 0, 32, 32};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // A standard icon: the warning triangle is yellow in its middle.
  EXPECT_TRUE(DrawIcon(dc, 0, 0, LoadIconA(nullptr, IDI_WARNING)));
  COLORREF mid = GetPixel(dc, 9, 24);
  EXPECT_GT(GetRValue(mid), 200);
  EXPECT_GT(GetGValue(mid), 150);
  EXPECT_LT(GetBValue(mid), 80);
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
}

}  // namespace
