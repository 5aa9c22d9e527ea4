// A window's picture as the window system shows it, for tests that look at
// its pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "windows.h"

namespace kesutest {

struct WindowPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down
};

// Empty when the window cannot be drawn.
inline WindowPixels GrabWindow(HWND hwnd) {
  WindowPixels p;
  HBITMAP bitmap = KesuRenderWindow(hwnd);
  BITMAP info{};
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return p;
  p.width = info.bmWidth;
  p.height = info.bmHeight;
  p.pixels.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
  GetBitmapBits(bitmap, static_cast<LONG>(p.pixels.size() * 4), p.pixels.data());
  for (uint32_t& v : p.pixels) v &= 0xFFFFFF;
  DeleteObject(bitmap);
  return p;
}

}  // namespace kesutest
