// Both drawing controls in a host window, wrapped as the module wraps them,
// with a reset sketch toolkit, the window log collected, and pictures saved
// where the tests' pictures go.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SketchTool.h"
#include "Vistrel.h"
#include "kesugdi.h"
#include "vistrel2d.h"
#include "vistrel3d.h"
#include "winhost.h"

class SketchFixture : public ::testing::Test {
 protected:
  // The 2D control's size; the 3D control (200 x 300) sits right of it.
  explicit SketchFixture(int width2D = 400, int height2D = 300) : width2D_(width2D), height2D_(height2D) {}

  void SetUp() override {
    KesuResetWindowSystem();
    previousLog_ = KesuSetWindowLogSink([this](const std::string& line) { logged_.push_back(line); });
    ASSERT_TRUE(host_.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, width2D_ + 200, 300, nullptr, nullptr));
    ASSERT_TRUE(v2_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width2D_, height2D_), &host_, 21345));
    ASSERT_TRUE(v3_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(width2D_, 0, width2D_ + 200, 300), &host_, 13375));
    tool_.ResetStyles();
  }
  void TearDown() override {
    v2_.DestroyWindow();
    v3_.DestroyWindow();
    host_.DestroyWindow();
    KesuSetWindowLogSink(std::move(previousLog_));
    KesuResetWindowSystem();
  }
  // The 2D control as a PNG file in $KESU_TEST_OUTPUT (else the temporary
  // folder), for a person to look at.
  void SavePicture(const char* name) {
    const char* dir = std::getenv("KESU_TEST_OUTPUT");
    std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(KesuRenderWindowToPng(v2_.m_hWnd, (folder / name).string().c_str()));
    EXPECT_EQ(vistrel2d::RefusedCount(v2_.m_hWnd), 0);
  }

  int width2D_, height2D_;
  CWnd host_;
  CVistrel2D v2_;
  CVistrel3D v3_;
  CSketchTool tool_;
  std::vector<std::string> logged_;
  KesuWindowLogSink previousLog_;
};
