// A 3D control on a page as the sketches use it, with the call log, the
// scene and a picture for looking at.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Vistrel.h"
#include "kesugdi.h"
#include "vistrel3d.h"
#include "winhost.h"

class Sketch3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KesuResetWindowSystem();
    previousLog_ = KesuSetWindowLogSink([](const std::string&) {});
    ASSERT_TRUE(host_.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 450, nullptr, nullptr));
    ASSERT_TRUE(v3_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 450), &host_, 13375));
  }
  void TearDown() override {
    v3_.DestroyWindow();
    host_.DestroyWindow();
    KesuSetWindowLogSink(std::move(previousLog_));
    KesuResetWindowSystem();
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
  std::string SavePicture(const std::string& name) {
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

  CWnd host_;
  CVistrel3D v3_;
  size_t seen_ = 0;
  KesuWindowLogSink previousLog_;
};
