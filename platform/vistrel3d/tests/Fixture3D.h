// The 3D control as the module reaches it: a window wrapper whose methods
// are one InvokeHelper call each, on a page that sinks the control's menu
// event, plus helpers to grab pictures and write them for looking at.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "afxwin.h"
#include "kesugdi.h"
#include "vistrel3d.h"
#include "winhost.h"

namespace v3test {

using Floats = std::vector<float>;

// InvokeHelper reads its variable arguments by the VTS_ list, which the compiler cannot check. A
// change to a parameter must therefore change that list in the same number, order and type, or the
// call passes garbage or raises.
class Sketch3D : public CWnd {
 public:
  // Items and menu entries added since the previous Refresh stay out of sight until this call,
  // which puts them in place of the shown scene and menu.
  void Refresh() { InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
  void DrawPolyline(short n, float* p) { InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2 VTS_PR4, n, p); }
  void DrawPolygonPtr(short n, float* p, BOOL b) {
    InvokeHelper(3, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2 VTS_PR4 VTS_BOOL, n, p, b);
  }
  long AddContour(long n, float* xy) {
    // Starts at -1, unlike the 0 that a refused contour returns, so a result that was not written
    // stands out.
    long r = -1;
    InvokeHelper(5, DISPATCH_METHOD, VT_I4, &r, VTS_I4 VTS_PR4, n, xy);
    return r;
  }
  void ExtrudeContour(float* from, float* to, long a, long b, float f) {
    InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_I4 VTS_I4 VTS_R4, from, to, a, b, f);
  }
  void MoveControl(short x, short y, short w, short h) {
    InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2 VTS_I2 VTS_I2 VTS_I2, x, y, w, h);
  }
  void SetCoordinateSystem(float* o, float* x, float* y, float* z, BOOL f) {
    InvokeHelper(11, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BOOL, o, x, y, z, f);
  }
  void SetBackgroundColor(long c) { InvokeHelper(12, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, c); }
  void DrawPointLoad(float* p, float* d, float size, float length, LPCSTR text) {
    InvokeHelper(13, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_BSTR, p, d, size, length,
                 text);
  }
  void DrawLineLoad(float* p1, float* p2, float* d, float size, float l1, float l2, long kind, LPCSTR t1, LPCSTR t2) {
    InvokeHelper(14, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_R4 VTS_I4 VTS_BSTR VTS_BSTR, p1, p2, d, size, l1, l2, kind,
                 t1, t2);
  }
  void DrawPolylineLoad(long n, float* p, float* d, float size, float* values, LPCSTR text) {
    InvokeHelper(15, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PR4 VTS_PR4 VTS_R4 VTS_PR4 VTS_BSTR, n, p, d,
                 size, values, text);
  }
  void SetStyle(long colour, BOOL reflective, LPCSTR font, short size, float height) {
    InvokeHelper(16, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_BOOL VTS_BSTR VTS_I2 VTS_R4, colour, reflective,
                 font, size, height);
  }
  void DrawText(float* p, LPCSTR text) {
    InvokeHelper(17, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_BSTR, p, text);
  }
  void DrawDimension(float* p1, float* p2, float* p3, float* extents, LPCSTR text) {
    InvokeHelper(18, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BSTR, p1, p2, p3,
                 extents, text);
  }
  void DrawSymbol(float* p, float* d, float* second, float size, BOOL b) {
    InvokeHelper(22, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_BOOL, p, d, second, size,
                 b);
  }
  // In the renderer's terms a is the ground grid, b the lighting of reflective faces and c the
  // outlines and crease edges.
  void SetDisplayFlags(BOOL a, BOOL b, BOOL c) {
    InvokeHelper(23, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BOOL VTS_BOOL VTS_BOOL, a, b, c);
  }
  long GetPerspectiveSize() {
    long r = 0;
    InvokeHelper(30, DISPATCH_METHOD, VT_I4, &r, VTS_NONE);
    return r;
  }
  // No length goes with the pointer, so the buffer must already hold GetPerspectiveSize() floats.
  void GetPerspective(float* out) { InvokeHelper(31, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4, out); }
  void SetPerspective(float* in) { InvokeHelper(32, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4, in); }
  void SaveBitmap(LPCSTR path) { InvokeHelper(33, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, path); }
  // The id comes back through Page::OnMenuCommand when the entry is chosen.
  void AddMenuItem(LPCSTR text, long id, BOOL enabled, BOOL checked) {
    InvokeHelper(36, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL, text, id, enabled,
                 checked);
  }
  void SetAxisLabels(BOOL show, LPCSTR x, LPCSTR y, LPCSTR z) {
    InvokeHelper(38, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BOOL VTS_BSTR VTS_BSTR VTS_BSTR, show, x, y, z);
  }
  long Triangulate(long n, float* p) {
    long r = -1;
    InvokeHelper(39, DISPATCH_METHOD, VT_I4, &r, VTS_I4 VTS_PR4, n, p);
    return r;
  }
  long GetTriangles(float* out) {
    long r = -1;
    InvokeHelper(40, DISPATCH_METHOD, VT_I4, &r, VTS_PR4, out);
    return r;
  }

  // Conveniences over the calls above.
  void Line(Floats p) { DrawPolyline(static_cast<short>(p.size() / 3), p.data()); }
  // Taken by value so that data() gives the non-const pointer the call wants. Nine floats make 3
  // points; a leftover of one or two floats is dropped by the division.
  void Face(Floats p) { DrawPolygonPtr(static_cast<short>(p.size() / 3), p.data(), TRUE); }
  long Contour(Floats xy) { return AddContour(static_cast<long>(xy.size() / 2), xy.data()); }
  // Both ids must come from Contour and have equal point counts, otherwise the control refuses the
  // sweep and draws nothing.
  void Sweep(Floats from, Floats to, long a, long b) { ExtrudeContour(from.data(), to.data(), a, b, 0.0f); }
  // A box from lo to hi as a square contour swept along z.
  void Box(Floats lo, Floats hi) {
    // The outline is relative to lo because the sweep's end points carry the offset. For lo {1, 1,
    // 0} and hi {3, 2, 5} it is 0,0 2,0 2,1 0,1, swept from 1,1,0 to 1,1,5.
    long id = Contour({0, 0, hi[0] - lo[0], 0, hi[0] - lo[0], hi[1] - lo[1], 0, hi[1] - lo[1]});
    // Along +z the contour's x runs along world x and its y along world y.
    Sweep({lo[0], lo[1], lo[2]}, {lo[0], lo[1], hi[2]}, id, id);
  }
  // Colours are 0x00BBGGRR, so 0x0000FF is red, while Picture holds red as 0xFF0000.
  void Style(long colour, BOOL reflective = FALSE, float textHeight = 0.3f) {
    SetStyle(colour, reflective, "Arial", 16, textHeight);
  }
  // Puts the layout number 1 in front of v and brings the array to 8 floats. The zero padding
  // supplies no zoom: element 4, the fourth value of v, must be given and not zero, or the control
  // refuses the array and keeps its view. View({0, 0, 0, 1}) sends 1 0 0 0 1 0 0 0.
  void View(Floats v) {
    Floats all{1.0f};
    all.insert(all.end(), v.begin(), v.end());
    all.resize(8, 0.0f);
    SetPerspective(all.data());
  }
};

// The preview page that holds the control and hears its menu event.
class Page : public CWnd {
 public:
  // Kept in order of arrival, so a test can compare the whole list and notice an event that came
  // twice.
  std::vector<long> commands;

 protected:
  void OnMenuCommand(long id) { commands.push_back(id); }
  DECLARE_EVENTSINK_MAP()
};

// Both CreateControl and the page's event sink map use this id; if they differed, the menu event
// would not reach Page.
constexpr UINT kControlId = 21344;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  // Covers the size as well as the pixels, so equal pictures match pixel for pixel.
  bool operator==(const Picture&) const = default;
  // Does no range check: x and y must lie inside the picture. At width 400, At(200, 150) reads
  // index 150 * 400 + 200 = 60200.
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

// The control's picture as the window system shows it.
Picture Grab(HWND hwnd);
// RGB(r, g, b) as a picture pixel.
constexpr uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }
// Writes the window into $KESU_TEST_OUTPUT (or the temporary folder).
std::string SavePng(HWND hwnd, const std::string& name);
std::string OutputFolder();

class Control3DTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  HWND Hwnd() const { return sketch.GetSafeHwnd(); }
  // The scene as of the last Refresh; items drawn since then are in Vistrel3DDrawnScene. The
  // result is dereferenced unchecked, so the control must exist.
  const vistrel3d::Scene& Shown() const { return *Vistrel3DShownScene(Hwnd()); }
  // A running count, so tests compare it with an earlier reading.
  int Refused() const { return Vistrel3DRefusedCount(Hwnd()); }

  // Declared before sketch because members are destroyed in reverse order, which lets the child
  // wrapper go before its parent.
  Page page;
  Sketch3D sketch;
};

}  // namespace v3test
