// The 2D control in a container window, called as the module's wrapper calls
// it (one InvokeHelper per method), with the container's event-sink map
// recording the events.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "afxwin.h"
#include "kesugdi.h"
#include "vistrel2d.h"
#include "winctrlhost.h"
#include "winhost.h"

namespace draw2dtest {

// The wrapper, as the module declares it.
class Sketch2D : public CWnd {
 public:
  void Clear() { InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
  void SetViewMode(BOOL on) { InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BOOL, on); }
  void DrawLine(double x1, double y1, double x2, double y2) {
    InvokeHelper(3, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8, x1, y1, x2, y2);
  }
  void DrawPolygon(long n, double* xs, double* ys) {
    InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PR8 VTS_PR8, n, xs, ys);
  }
  void DrawRectangle(double x1, double y1, double x2, double y2) {
    InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8, x1, y1, x2, y2);
  }
  void DrawText(double x, double y, double angle, double height, const char* text) {
    InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, x, y, angle, height, text);
  }
  void DrawTextInRect(double x1, double y1, double x2, double y2, double angle, double height, const char* text) {
    InvokeHelper(9, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, x1, y1, x2,
                 y2, angle, height, text);
  }
  void DrawDimension(double x1, double y1, double x2, double y2, double e, double f, double h, double arrow,
                     const char* text, short s, BOOL b, short flag) {
    InvokeHelper(11, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2, x1, y1, x2, y2,
                 e, f, h, arrow, text, s, b, flag);
  }
  void Refresh() { InvokeHelper(15, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
  void MoveControl(short x, short y, short w, short h) {
    InvokeHelper(16, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2 VTS_I2 VTS_I2 VTS_I2, x, y, w, h);
  }
  void SetEditMode(BOOL on) { InvokeHelper(17, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BOOL, on); }
  void SetItemId(long id, long mode) { InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, id, mode); }
  void DrawPointLoad(float x, float y, float dx, float dy, float len, const char* text) {
    InvokeHelper(22, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR, x, y, dx, dy, len,
                 text);
  }
  void DrawLineLoad(float x1, float y1, float x2, float y2, float dx, float dy, float l1, float l2, const char* t1,
                    const char* t2) {
    InvokeHelper(23, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR VTS_BSTR, x1, y1, x2, y2, dx, dy, l1,
                 l2, t1, t2);
  }
  void DrawArc(double cx, double cy, double x1, double y1, double x2, double y2) {
    InvokeHelper(24, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8, cx, cy, x1, y1, x2,
                 y2);
  }
  void DrawCircle(double cx, double cy, double r) {
    InvokeHelper(29, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8, cx, cy, r);
  }
  void SetTitle(const char* text, short flags, short size) {
    InvokeHelper(30, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I2 VTS_I2, text, flags, size);
  }
  double GetTextWidth(double h, const char* text) {
    double w = -1;
    InvokeHelper(31, DISPATCH_METHOD, VT_R8, &w, VTS_R8 VTS_BSTR, h, text);
    return w;
  }
  void SetZoomWindow(double x1, double y1, double x2, double y2) {
    InvokeHelper(34, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8, x1, y1, x2, y2);
  }
  void SetPen(long colour, long line, long fill, BOOL flag) {
    InvokeHelper(35, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4 VTS_I4 VTS_BOOL, colour, line, fill, flag);
  }
  void SetItemStyle(long id, long colour, long line, long fill) {
    InvokeHelper(37, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4 VTS_I4 VTS_I4, id, colour, line, fill);
  }
  void SaveMetafile(const char* path) { InvokeHelper(38, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, path); }
  void DrawSymbol(double x, double y, double dx, double dy, double s, double kind, double z, BOOL b) {
    InvokeHelper(45, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BOOL, x, y,
                 dx, dy, s, kind, z, b);
  }
  void GetExtents(double* x1, double* y1, double* x2, double* y2) {
    InvokeHelper(51, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8, x1, y1, x2, y2);
  }
  void AddMenuItem(const char* text, long id, BOOL enabled, BOOL checked) {
    InvokeHelper(53, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL, text, id, enabled, checked);
  }
  void ZoomExtents() { InvokeHelper(55, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
};

// The dialog that carries the control, with the event handlers the preview
// pages and the table dialog have.
class Host : public CWnd {
 public:
  struct Click {
    long id;
    double x, y;
    BOOL shift, ctrl;
  };
  std::vector<Click> clicks;
  std::vector<std::pair<double, double>> drags;
  std::vector<long> commands;
  std::function<void()> onClick;  // what the handler does after recording

 protected:
  void OnItemClick(long id, double x, double y, BOOL shift, BOOL ctrl) {
    clicks.push_back({id, x, y, shift, ctrl});
    if (onClick) onClick();
  }
  void OnDragMove(double dx, double dy) { drags.push_back({dx, dy}); }
  void OnMenuCommand(long id) { commands.push_back(id); }
  DECLARE_EVENTSINK_MAP()
};

inline constexpr UINT kControlId = 21345;

// The control at (0, 0) with the given size in a white host.
class Draw2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KesuResetWindowSystem();
    KesuRegisterStandardControls();
    vistrel2d::Register();
    previousLog_ = KesuSetWindowLogSink([this](const std::string& line) { logged_.push_back(line); });
    ASSERT_TRUE(host_.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
    ASSERT_TRUE(sketch_.CreateControl(kVistrel2DClsid, "", WS_VISIBLE, CRect(0, 0, 200, 200), &host_, kControlId));
  }
  void TearDown() override {
    if (sketch_.m_hWnd) sketch_.DestroyWindow();
    host_.DestroyWindow();
    KesuSetMenuHook(nullptr);
    KesuSetWindowLogSink(std::move(previousLog_));
    KesuResetWindowSystem();
  }

 public:
  HWND Control() const { return sketch_.m_hWnd; }
  // Client pixel of a world point.
  POINT At(double x, double y) const {
    double px, py;
    vistrel2d::WorldToClient(Control(), x, y, &px, &py);
    return {static_cast<LONG>(std::lround(px)), static_cast<LONG>(std::lround(py))};
  }
  COLORREF Pixel(int x, int y) const { return KesuGetWindowPixel(Control(), x, y); }
  std::vector<std::string> Logged(const char* part) const {
    std::vector<std::string> out;
    for (const auto& l : logged_) {
      if (l.find(part) != std::string::npos) out.push_back(l);
    }
    return out;
  }


 protected:
  Host host_;
  Sketch2D sketch_;
  std::vector<std::string> logged_;
  KesuWindowLogSink previousLog_;
};

// Where the pictures go: $KESU_TEST_OUTPUT, else the temporary folder.
inline std::string PicturePath(const char* name) {
  const char* dir = std::getenv("KESU_TEST_OUTPUT");
  std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

}  // namespace draw2dtest
