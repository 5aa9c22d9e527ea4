// Both controls for the toolkit's figures: the 2D control's call log and
// display list, the 3D control's calls and scene (Fixture3DSketch.h), and a
// gallery picture of each.
#pragma once

#include <string>
#include <vector>

#include "Fixture3DSketch.h"
#include "vistrel2d.h"

class FiguresTest : public Sketch3DTest {
 protected:
  // Larger controls for the galleries: the 2D one 800 x 450 on the left.
  void SetUp() override {
    Sketch3DTest::SetUp();
    host_.MoveWindow(0, 0, 1400, 450);
    v2_.MoveWindow(0, 0, 800, 450);
    v3_.MoveWindow(800, 0, 600, 450);
  }
  // The 2D calls since the last look, as "Method(args)".
  std::vector<std::string> Calls2D() {
    std::vector<std::string> out;
    for (const auto& r : vistrel2d::CallLog(v2_.m_hWnd)) out.push_back(r.Text());
    vistrel2d::ClearCallLog(v2_.m_hWnd);
    return out;
  }
  // The calls of one method among them.
  static std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& method) {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind(method + "(", 0) == 0) out.push_back(c);
    return out;
  }
  std::vector<vistrel2d::Item> Items2D(vistrel2d::Kind kind) const {
    std::vector<vistrel2d::Item> out;
    for (const auto& item : vistrel2d::Items(v2_.m_hWnd))
      if (item.kind == kind) out.push_back(item);
    return out;
  }
  // The 2D control cleared, with its log.
  void Fresh2D() {
    v2_.Clear();
    vistrel2d::ClearCallLog(v2_.m_hWnd);
  }
  // A gallery of the 2D control: what is drawn with a margin for the texts
  // that stand beyond it.
  void SaveGallery2D(const char* name) {
    v2_.ZoomExtents();
    vistrel2d::Rect box;
    if (vistrel2d::Extents(v2_.m_hWnd, &box)) {
      const double mx = 0.12 * (box.x2 - box.x1) + 0.5, my = 0.12 * (box.y2 - box.y1) + 0.5;
      v2_.SetZoomWindow(box.x1 - mx, box.y1 - my, box.x2 + mx, box.y2 + my);
    }
    v2_.Refresh();
    SavePicture(name);
  }
  int Refused2D() const { return vistrel2d::RefusedCount(v2_.m_hWnd); }
};
