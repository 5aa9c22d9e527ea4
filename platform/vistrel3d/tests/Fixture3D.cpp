/*
 * Puts a live control on a visible popup page for a test and turns its window into pixels or a
 * PNG. The page is created before the control, its child, and torn down after it.
 */
#include "Fixture3D.h"

#include "kesutest/WindowPixels.h"

namespace v3test {

BEGIN_EVENTSINK_MAP(Page, CWnd)
  ON_EVENT(Page, kControlId, 1, Page::OnMenuCommand, VTS_I4)
END_EVENTSINK_MAP()

Picture Grab(HWND hwnd) {
  kesutest::WindowPixels p = kesutest::GrabWindow(hwnd);
  return Picture{p.width, p.height, std::move(p.pixels)};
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
  // A hook may capture a test's locals by reference, so it must not outlive the test.
  KesuSetMenuHook(nullptr);
  // TearDown also runs after a fatal assertion in SetUp, so either window may be absent.
  if (sketch.GetSafeHwnd()) sketch.DestroyWindow();
  if (page.GetSafeHwnd()) page.DestroyWindow();
}

}  // namespace v3test
