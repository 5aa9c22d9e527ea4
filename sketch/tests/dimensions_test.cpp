// The dimension figures: what they hand the controls, and a picture.
#include <gtest/gtest.h>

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

// Draws dimension figures through a CSketchTool and reads back, by window handle, what reached the
// 2D and 3D controls. Each test starts with fresh windows and reset styles. A control's call log
// accumulates, so the loops clear it before each case; otherwise Last could return an earlier
// case's arguments. The final test draws several figures together, writes them to a PNG and checks
// that the control refused nothing.
class DimensionsTest : public ::testing::Test {
 protected:
  // The host comes first because both controls need it as their parent. A failed ASSERT here skips
  // the test body, but TearDown still runs.
  void SetUp() override {
    KesuResetWindowSystem();
    previousLog_ = KesuSetWindowLogSink([](const std::string&) {});
    ASSERT_TRUE(host_.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300, nullptr, nullptr));
    ASSERT_TRUE(v2_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host_, 21345));
    ASSERT_TRUE(v3_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(400, 0, 600, 300), &host_, 13375));
    tool_.ResetStyles();
  }
  void TearDown() override {
    v2_.DestroyWindow();
    v3_.DestroyWindow();
    host_.DestroyWindow();
    // Restored after the windows are gone, so anything logged during their destruction still goes
    // to the silent sink.
    KesuSetWindowLogSink(std::move(previousLog_));
    KesuResetWindowSystem();
  }
  // The arguments of the control's last call of a method.
  std::vector<KesuVariant> Last(const char* method) {
    // Later matches overwrite earlier ones. Without a match the result stays empty, so callers
    // assert the size before indexing.
    std::vector<KesuVariant> args;
    for (const auto& r : vistrel2d::CallLog(v2_.m_hWnd)) {
      if (r.method == method) args = r.args;
    }
    return args;
  }

  CWnd host_;
  CVistrel2D v2_;
  CVistrel3D v3_;
  CSketchTool tool_;
  KesuWindowLogSink previousLog_;
};

TEST_F(DimensionsTest, LinearDimensionsPassTheirPointsOffsetsAndArrowSize) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2, e, f, arrow;
    bool automatic;
    std::vector<double> passed;  // x1, y1, x2, y2, e, f, text height, arrow
  };
  // A negative e is passed as 1 with the points shifted by e - 1, which keeps the sum: 2 - 0.5 =
  // 1.5 = 0.5 + 1. The automatic vertical case fits the same rule with e = -0.0001, giving x =
  // -1.0001.
  const Case cases[] = {
      {"e = -0.5 moves both points by 1.5", 2, 0, 4, 0, -0.5, 0, 0.2, false, {0.5, 0, 2.5, 0, 1, 0, 0.3, 0.2}},
      {"arrow 0: half the text height", 0, 0, 3, 0, 0, 1, 0, false, {0, 0, 3, 0, 0, 1, 0.3, 0.15}},
      {"auto, horizontal", 0, 0, 3, 0, 0, 0, 0.2, true, {0, 0, 3, 0, 0, -0.0001, 0.3, 0.2}},
      {"auto, vertical", 0, 0, 0, 3, 0, 0, 0.2, true, {-1.0001, 0, -1.0001, 3, 1, 0, 0.3, 0.2}},
  };
  for (const Case& c : cases) {
    tool_.m_Style.textHeight = 0.3f;
    vistrel2d::ClearCallLog(v2_.m_hWnd);
    if (c.automatic) {
      tool_.DrawDimensionAuto2D(&v2_, c.x1, c.y1, c.x2, c.y2, "", 0, c.arrow, 0);
    } else {
      tool_.DrawDimension2D(&v2_, c.x1, c.y1, c.x2, c.y2, c.e, c.f, "", 0, c.arrow, 0);
    }
    auto args = Last("DrawDimension");
    ASSERT_EQ(args.size(), 12u) << c.what;
    for (size_t i = 0; i < c.passed.size(); ++i) EXPECT_NEAR(args[i].dblVal, c.passed[i], 1e-6) << c.what << " " << i;
    // The caller's style and the control's pen are as before.
    EXPECT_EQ(tool_.m_Style.lineColor, 0u) << c.what;
    EXPECT_EQ(vistrel2d::CurrentPen(v2_.m_hWnd).colour, 0) << c.what;
  }
  vistrel2d::ClearCallLog(v2_.m_hWnd);
  tool_.DrawDimension2D(&v2_, 1, 1, 1, 1, 1, 1, "", 0, 1, 0);
  EXPECT_TRUE(vistrel2d::CallLog(v2_.m_hWnd).empty()) << "identical points: no call at all";
}

TEST_F(DimensionsTest, AngleDimensionsTurnTheSecondLegAndPlaceTheText) {
  struct Case {
    double alpha;  // degrees
    double qx, qy;
    bool arcFromP;
  };
  // The sign decides the order of the arc's ends: at 30 degrees the turned point is in arguments 4
  // and 5, at -30 in 2 and 3. The arc thus runs counter-clockwise from the first end to the second
  // both times.
  for (const Case& c : {Case{30, 0.8660254, 0.5, true}, Case{-30, 0.8660254, -0.5, false}}) {
    vistrel2d::ClearCallLog(v2_.m_hWnd);
    tool_.m_Style.textHeight = 0.1f;
    tool_.DrawAngleDimension2D(&v2_, XY{0, 0}, XY{1, 0}, c.alpha / 57.29577951308232, nullptr, 0);
    auto arc = Last("DrawArc");
    ASSERT_EQ(arc.size(), 6u);
    int q = c.arcFromP ? 4 : 2;
    EXPECT_NEAR(arc[q].dblVal, c.qx, 1e-6) << c.alpha;
    EXPECT_NEAR(arc[q + 1].dblVal, c.qy, 1e-6) << c.alpha;
    auto text = Last("DrawText");
    ASSERT_EQ(text.size(), 5u);
    EXPECT_NEAR(text[0].dblVal, 1, 1e-9);
    // Halfway in y between P and the turned point: 0.25 for 30 degrees, -0.25 for -30. The label
    // shows the magnitude, so it is the same for both.
    EXPECT_NEAR(text[1].dblVal, c.qy / 2, 1e-6);
    EXPECT_EQ(text[4].strVal, "30.00");
    EXPECT_EQ(tool_.m_Style.penFlag, 1) << "the flag is back after a figure with id 0";
  }
  vistrel2d::ClearCallLog(v2_.m_hWnd);
  // 0.008 rad is about 0.46 degrees.
  tool_.DrawAngleDimension2D(&v2_, XY{0, 0}, XY{1, 0}, 0.008, nullptr, 0);
  EXPECT_TRUE(vistrel2d::CallLog(v2_.m_hWnd).empty()) << "below half a degree: nothing";
}

TEST_F(DimensionsTest, SpaceDimensionsTakeAPlanePointOffOneAxisAndSignedExtents) {
  tool_.DrawDimension3D(&v3_, XYZ{0, 0, 0, 0}, XYZ{0, 2, 0, 0}, "2");
  std::string last = Vistrel3DCallLog(v3_.m_hWnd).back();
  EXPECT_EQ(last.rfind("DrawDimension(", 0), 0u) << last;
  // Neither the label nor the points contain 0.001, so a match shows a value the tool put in
  // itself.
  EXPECT_NE(last.find("0.001"), std::string::npos) << last;
  tool_.DrawDimension3D(&v3_, XYZ{0, 0, 0, 0}, XYZ{0, 0, 0, -1}, "1");
  last = Vistrel3DCallLog(v3_.m_hWnd).back();
  // The label has no minus sign, so the match must come from the other arguments.
  EXPECT_NE(last.find("-1"), std::string::npos) << last;
  EXPECT_EQ(tool_.m_Style.lineColor, 0xC04040u) << "the 3D dimension leaves its style";
}

TEST_F(DimensionsTest, GalleryOfTheDimensions) {
  tool_.SetupView2D(&v2_, -3, -2, 12, 8, 4, nullptr, TRUE, TRUE);
  tool_.SetLine2D(&v2_, 0, 0);
  tool_.DrawRectangle2D(&v2_, 2, 0, 8, 5);
  tool_.DrawDimensionAuto2D(&v2_, 2, -1, 8, -1, "6,00", 0, 0, 0);
  tool_.DrawDimensionAuto2D(&v2_, 0, 0, 0, 5, "", 16, 0, 0);
  tool_.DrawDimension2D(&v2_, 2, 6, 8, 6, 0, 0.5, "", 0, 0, 0);
  tool_.DrawAngleDimension2D(&v2_, XY{8, 0}, XY{10.5, 0}, 0.7, nullptr, 15);
  tool_.DrawTitle2D(&v2_, "Bemaßung", 36, false);
  tool_.Finish2D(&v2_);
  const char* dir = std::getenv("KESU_TEST_OUTPUT");
  // getenv returns null for an unset variable, so dir is tested before it is dereferenced; unset
  // and empty both fall back to the temporary folder.
  std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(KesuRenderWindowToPng(v2_.m_hWnd, (folder / "sketch_dimensions.png").string().c_str()));
  EXPECT_EQ(vistrel2d::RefusedCount(v2_.m_hWnd), 0);
}

}  // namespace
