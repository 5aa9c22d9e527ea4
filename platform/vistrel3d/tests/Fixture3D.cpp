#include "Fixture3D.h"

namespace v3test {

BEGIN_EVENTSINK_MAP(Page, CWnd)
  ON_EVENT(Page, kControlId, 1, Page::OnMenuCommand, VTS_I4)
END_EVENTSINK_MAP()

Picture Grab(HWND hwnd) {
  Picture p;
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

std::string OutputFolder() {
  const char* dir = std::getenv("KESU_TEST_OUTPUT");
  return dir && *dir ? std::string(dir) : std::filesystem::temp_directory_path().string();
}

std::string SavePng(HWND hwnd, const std::string& name) {
  std::string path = (std::filesystem::path(OutputFolder()) / name).string();
  EXPECT_TRUE(KesuRenderWindowToPng(hwnd, path.c_str())) << path;
  return path;
}

void Control3DTest::SetUp() {
  ASSERT_TRUE(page.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
  ASSERT_TRUE(sketch.CreateControl(KESU_VISTREL3D_CLSID, "", WS_VISIBLE | WS_CHILD, CRect(10, 10, 410, 310), &page,
                                   kControlId));
}

void Control3DTest::TearDown() {
  KesuSetMenuHook(nullptr);
  if (sketch.GetSafeHwnd()) sketch.DestroyWindow();
  if (page.GetSafeHwnd()) page.DestroyWindow();
}

}  // namespace v3test
