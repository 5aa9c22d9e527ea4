// Arrows, the axis cross and the 3D axes as the calls they make.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SketchTool.h"
#include "kesugdi.h"
#include "vistrel2d.h"
#include "vistrel3d.h"
#include "winhost.h"

namespace {

// Draws arrows, an axis cross and 3D axes on child controls of a host window and compares what the
// controls recorded with coordinates worked out by hand. A test hands a control to the toolkit,
// then reads the 2D display list through Items() or the 3D call log. Both records grow with
// further drawing, so a test that counts entries starts from an empty control. SetUp and TearDown
// build and remove the windows around each test.
class ArrowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KesuResetWindowSystem();
    // The sink is swapped before the first ASSERT: when one fails here, gtest skips the test body
    // but still runs TearDown, which puts previousLog_ back.
    previousLog_ = KesuSetWindowLogSink([](const std::string&) {});
    ASSERT_TRUE(host_.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300, nullptr, nullptr));
    ASSERT_TRUE(v2_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &host_, 21345));
    ASSERT_TRUE(v3_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(400, 0, 600, 300), &host_, 13375));
    tool_.ResetStyles();
  }
  void TearDown() override {
    v2_.DestroyWindow();
    v3_.DestroyWindow();
    host_.DestroyWindow();
    KesuSetWindowLogSink(std::move(previousLog_));
    KesuResetWindowSystem();
  }
  std::vector<vistrel2d::Item> Items() { return vistrel2d::Items(v2_.m_hWnd); }

  CWnd host_;
  CVistrel2D v2_;
  CVistrel3D v3_;
  CSketchTool tool_;
  KesuWindowLogSink previousLog_;
};

TEST_F(ArrowsTest, ArrowHeadsPointAlongTheShaft) {
  struct Case {
    XY from, tip;
    XY base;  // the head's base centre
  };
  // A head of length 3 reaches back from the tip: 10 - 3 = 7 along +x, and 0 + 3 = 3 when the
  // arrow points to -x.
  const Case cases[] = {
      {{0, 0}, {10, 0}, {7, 0}},
      {{0, 0}, {0, 10}, {0, 7}},
      {{10, 0}, {0, 0}, {3, 0}},  // pointing to -x
  };
  for (const Case& c : cases) {
    // Without this the shafts and heads of the previous case would stay in the list and the count
    // of 2 would fail.
    v2_.Clear();
    tool_.DrawArrow2D(&v2_, c.from, c.tip, 3, 0);
    auto items = Items();
    ASSERT_EQ(items.size(), 2u);  // shaft and head outline (fill kind 3: no fill pass)
    EXPECT_EQ(items[1].kind, vistrel2d::Kind::Polygon);
    const auto& a = items[1].args;  // tip, A, A'
    EXPECT_NEAR(a[0], c.tip.x, 1e-9);
    EXPECT_NEAR((a[2] + a[4]) / 2, c.base.x, 1e-3);
    EXPECT_NEAR((a[3] + a[5]) / 2, c.base.y, 1e-3);
    EXPECT_NEAR(std::hypot(a[2] - a[4], a[3] - a[5]), 2.0, 1e-3) << "base width 2h/3";
    EXPECT_EQ(items[1].id, 0);
  }
}

TEST_F(ArrowsTest, ACurvedArrowEndsItsHeadAtTheSweptPoint) {
  tool_.DrawCurvedArrow2D(&v2_, XY{0, 0}, XY{10, 0}, 90, -1, -1);
  auto items = Items();
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0].kind, vistrel2d::Kind::Arc);
  // The arc stops short of the 90 degrees by atan(0.6), about 31 degrees, so it ends near (5.14,
  // 8.57) while the head's tip lies at (0, 10).
  const double phi2 = 3.14159265358979 / 2 - std::atan(0.6);
  EXPECT_NEAR(items[0].args[4], 10 * std::cos(phi2), 1e-9);
  EXPECT_NEAR(items[0].args[5], 10 * std::sin(phi2), 1e-9);
  const auto& head = items.back();
  EXPECT_EQ(head.kind, vistrel2d::Kind::Polygon);
  EXPECT_NEAR(head.args[0], 0, 1e-9);
  EXPECT_NEAR(head.args[1], 10, 1e-9);
  EXPECT_EQ(tool_.m_Style.fillKind, 3) << "the style is restored";
}

TEST_F(ArrowsTest, TheAxisCrossSitsInTheChosenCorner) {
  v2_.SetPen(0xFFFFFF, 4, 3, TRUE);
  // The line's box reaches from (0, 0) to (200, 100). The cross of size 10 has its origin 10 in
  // from the corner (200, 0), at (190, 10), and its shafts end on the box's edges.
  v2_.DrawLine(0, 0, 200, 100);
  tool_.DrawAxisCross2D(&v2_, 10, false, "X", false, "Y", 10);
  auto items = Items();
  // line, x shaft, x head (fill + outline), y shaft, y head (fill + outline), two texts
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[1].args, (std::vector<double>{190, 10, 200, 10}));
  EXPECT_EQ(items[1].pen.colour, 0x808080);
  EXPECT_EQ(items[4].args, (std::vector<double>{190, 10, 190, 0}));
  EXPECT_EQ(items[2].pen.fillKind, 0) << "filled heads";
  EXPECT_NEAR(items[7].args[3], 3.5, 1e-6) << "text height";
  EXPECT_EQ(tool_.m_Style.lineColor, 0u);
}

TEST_F(ArrowsTest, TheAxesIn3DAreThreeLinesWithTheirLabels) {
  tool_.DrawAxes3D(&v3_, XYZ{0, 1, 2, 3}, XYZ{0, 1, 1, 1}, true);
  auto log = Vistrel3DCallLog(v3_.m_hWnd);
  int lines = 0, texts = 0;
  for (const auto& l : log) {
    // rfind with position 0 can match only at the start, so this is a prefix test; its bool adds 0
    // or 1.
    lines += l.rfind("DrawPolyline(", 0) == 0;
    texts += l.rfind("DrawText(", 0) == 0;
  }
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(texts, 3);
  tool_.SetAxisLabels3D(&v3_, TRUE, "X", "-Y", "Z");
  // The log still holds the axis calls from above, so only its last entry is compared.
  EXPECT_EQ(Vistrel3DCallLog(v3_.m_hWnd).back().rfind("SetAxisLabels(", 0), 0u);
}

TEST_F(ArrowsTest, GalleryOfTheArrows) {
  tool_.SetupView2D(&v2_, 0, 0, 40, 20, 4, nullptr, TRUE, TRUE);
  tool_.SetLine2D(&v2_, 0, 0);
  tool_.SetFill2D(&v2_, 0, 0);
  tool_.DrawArrow2D(&v2_, XY{2, 15}, XY{12, 15}, 2, 0);
  tool_.DrawArrow2D(&v2_, XY{14, 5}, XY{14, 17}, 2, 4);
  tool_.DrawCurvedArrow2D(&v2_, XY{25, 10}, XY{30, 10}, 270, -1, -1);
  tool_.DrawAxisCross2D(&v2_, 10, false, "X", false, "Y", 10);
  tool_.DrawTitle2D(&v2_, "Pfeile", 36, false);
  tool_.Finish2D(&v2_);
  const char* dir = std::getenv("KESU_TEST_OUTPUT");
  // An unset variable and an empty one both lead to the temporary folder.
  std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(KesuRenderWindowToPng(v2_.m_hWnd, (folder / "sketch_arrows.png").string().c_str()));
}

}  // namespace
