// Bytes become a gabion-wall input (groups with damaged counts, angles,
// foundation, berm, layers, water and options), drawn in 2D and 3D.
// Every coordinate handed to the controls must be finite: the controls
// refuse and count any call that is not, and the count must stay 0.
#include <cstdlib>

#include "KesuData.h"
#include "Vistrel.h"
#include "WallSketchInput.h"
#include "vistrel2d.h"
#include "vistrel3d.h"
#include "winhost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static CWnd* host = [] {
    CWnd* h = new CWnd;
    h->CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 300, nullptr, nullptr);
    return h;
  }();
  CVistrel2D v2;
  CVistrel3D v3;
  v2.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 300), host, 1);
  v3.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(320, 0, 640, 300), host, 2);
  CKesuData data;
  kesufuzz::FillGabionWall(data, bytes, size);
  data.m_pGraph2D = &v2;
  data.m_pGraph3D = &v3;
  data.Draw2DSketch(0);
  data.Draw3DSketch(0);
  if (vistrel2d::RefusedCount(v2.m_hWnd) != 0 || Vistrel3DRefusedCount(v3.m_hWnd) != 0) std::abort();
  v2.DestroyWindow();
  v3.DestroyWindow();
  return 0;
}
