// The 3D control of the shared sketch fixture, made larger for pictures,
// with its call log, its scene and a picture for looking at.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SketchFixture.h"

class Sketch3DTest : public SketchFixture {
 protected:
  void SetUp() override {
    SketchFixture::SetUp();
    host_.MoveWindow(0, 0, width2D_ + 600, 450);
    v3_.MoveWindow(width2D_, 0, 600, 450);
  }
  // The calls since the last look.
  std::vector<std::string> Calls() {
    const std::vector<std::string> all = Vistrel3DCallLog(v3_.m_hWnd);
    std::vector<std::string> out(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, all.size())), all.end());
    seen_ = all.size();
    return out;
  }
  // The names of the calls since the last look.
  std::vector<std::string> CallNames() {
    std::vector<std::string> out;
    for (const std::string& c : Calls()) out.push_back(c.substr(0, c.find('(')));
    return out;
  }
  std::vector<float> Contour(long id) {
    for (const auto& [key, xy] : Vistrel3DContours(v3_.m_hWnd))
      if (key == std::labs(id)) return xy;
    return {};
  }
  const vistrel3d::Scene& Shown() {
    v3_.Refresh();
    Calls();
    return *Vistrel3DShownScene(v3_.m_hWnd);
  }
  int Refused() const { return Vistrel3DRefusedCount(v3_.m_hWnd); }
  // Shows what was drawn and writes it into $KESU_TEST_OUTPUT (or the
  // temporary folder).
  std::string SavePicture3D(const std::string& name) {
    v3_.SetDisplayFlags(FALSE, TRUE, TRUE);
    v3_.SetBackgroundColor(0xFFFFFF);
    v3_.Refresh();
    const char* dir = std::getenv("KESU_TEST_OUTPUT");
    const std::filesystem::path folder =
        dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    const std::string path = (folder / name).string();
    EXPECT_TRUE(KesuRenderWindowToPng(v3_.m_hWnd, path.c_str())) << path;
    return path;
  }

  size_t seen_ = 0;
};
