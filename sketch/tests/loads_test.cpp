// The load figures as the calls they hand the controls, and a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SketchFixture.h"
#include "kesugdi.h"
#include "vistrel2d.h"
#include "vistrel3d.h"
#include "winhost.h"

namespace {

// Each 2D test clears the control's log, draws through tool_, and reads back the numbers that
// reached the control. The 3D test compares log sizes and the last entry instead.
class LoadsTest : public SketchFixture {
 protected:
  // The numbers of every call of a method since the last look.
  std::vector<std::vector<double>> Calls(const char* method) {
    // Only floating-point arguments are kept, so an index into an inner list counts those alone
    // and skips texts and integers. Reading leaves the log in place, so one draw can be asked
    // about several methods and a test must clear the log itself.
    std::vector<std::vector<double>> out;
    for (const auto& r : vistrel2d::CallLog(v2_.m_hWnd)) {
      if (r.method != method) continue;
      std::vector<double> v;
      for (const auto& a : r.args) {
        if (a.vt == VT_R4 || a.vt == VT_R8) v.push_back(a.dblVal);
      }
      out.push_back(v);
    }
    return out;
  }
};

// A length is value / reference value * 10, so 10 with reference 5 gives 20 and 5 gives 10. Angle
// -1 stands the load square to the line: (10, 0) gives (0, -1) and (0, 10) gives (1, 0). Other
// angles count from straight down towards +x, hence (sin, -cos). That vector is as long as the
// larger of the size and half the text height: 1 for height 0.1, 2 for height 4.
TEST_F(LoadsTest, LineLoadsChooseLengthsAndDirection) {
  struct Case {
    const char* what;
    double x2, y2, refValue, v1, v2, angle, textHeight;
    std::vector<double> passed;  // x1, y1, x2, y2, dx, dy, l1, l2; empty: nothing drawn
  };
  // Reference length 10, percent 10: size 1, lengths at least 1.5.
  const Case cases[] = {
      {"negative start and zero end: nothing", 10, 0, 5, -5, 0, -1, 0.1, {}},
      {"zero start gets 1.5 size", 10, 0, 5, 0, 10, -1, 0.1, {0, 0, 10, 0, 0, -1, 1.5, 20}},
      {"reference value 0: the values themselves", 10, 0, 0, 3, 4, -1, 0.1, {0, 0, 10, 0, 0, -1, 3, 4}},
      {"vertical line: pointing +x", 0, 10, 5, 5, 5, -1, 0.1, {0, 0, 0, 10, 1, 0, 10, 10}},
      {"45 degrees below half the text height", 10, 0, 5, 5, 5, 45, 4,
       {0, 0, 10, 0, 2 * std::sin(0.7853981633974483), -2 * std::cos(0.7853981633974483), 10, 10}},
      {"a point, not a line: nothing", 0, 0, 5, 5, 5, -1, 0.1, {}},
  };
  for (const Case& c : cases) {
    vistrel2d::ClearCallLog(v2_.m_hWnd);
    // The style belongs to the shared tool, so every case has to set its own height or it would
    // inherit the one before.
    tool_.m_Style.textHeight = static_cast<float>(c.textHeight);
    tool_.DrawLineLoad2D(&v2_, 0, 0, c.x2, c.y2, c.refValue, 10, c.v1, c.v2, c.angle, 0, "", "", -1);
    auto calls = Calls("DrawLineLoad");
    if (c.passed.empty()) {
      EXPECT_TRUE(calls.empty()) << c.what;
      continue;
    }
    // Stops the test here if the call is missing, since calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u) << c.what;
    ASSERT_EQ(calls[0].size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(calls[0][i], c.passed[i], 1e-5) << c.what << " " << i;
    // The caller's style and the control's pen are as before.
    EXPECT_EQ(tool_.m_Style.lineColor, 0u) << c.what;
    EXPECT_EQ(vistrel2d::CurrentPen(v2_.m_hWnd).colour, 0) << c.what;
    EXPECT_EQ(vistrel2d::CurrentPen(v2_.m_hWnd).fillKind, 3) << c.what;
  }
}

// With reference value 0 the value 4 is itself the length. The first arrow starts at y = 0 and is
// 5 long, the second at y = -1 and is 4 long, so both reach back to y = -5. The text sits one text
// height of 0.5 below that, at -5.5, and is centred by half its width.
TEST_F(LoadsTest, APointLoadUpwardsWithASecondArrowAndItsText) {
  tool_.m_Style.textHeight = 0.5f;
  // Measured before the log is cleared, so that nothing the measuring may record mixes with the
  // calls of the drawing.
  const double w = tool_.GetTextWidth2D(&v2_, "12 kN", 0.5f);
  vistrel2d::ClearCallLog(v2_.m_hWnd);
  tool_.DrawPointLoad2D(&v2_, XY{0, 0}, 0, 10, 4, 180, 0, "12 kN", -1, true, 0);
  auto loads = Calls("DrawPointLoad");
  ASSERT_EQ(loads.size(), 2u);
  const double size = 1, length = 4;
  const std::vector<std::vector<double>> want = {{0, 0, 0, size, length + size}, {0, -size, 0, size, length}};
  for (size_t k = 0; k < 2; ++k) {
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(loads[k][i], want[k][i], 1e-6) << k << " " << i;
  }
  auto texts = Calls("DrawText");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0][0], -w / 2, 1e-6);
  EXPECT_NEAR(texts[0][1], -(0.5 + length + size), 1e-6);
  EXPECT_EQ(tool_.m_Style.lineColor, 0u);

  vistrel2d::ClearCallLog(v2_.m_hWnd);
  tool_.DrawPointLoad2D(&v2_, XY{0, 0}, 0, 10, 4, -1, 0, "", -1, false, 0);
  EXPECT_EQ(Calls("DrawPointLoad").size(), 1u);
  EXPECT_TRUE(Calls("DrawText").empty()) << "no text for an empty value text";
  vistrel2d::ClearCallLog(v2_.m_hWnd);
  // Reference value and value are both 0 here. The whole log is checked, so not even a style or
  // pen call may be left behind.
  tool_.DrawPointLoad2D(&v2_, XY{0, 0}, 0, 10, 0, -1, 0, "x", -1, false, 0);
  EXPECT_TRUE(vistrel2d::CallLog(v2_.m_hWnd).empty()) << "value 0: nothing";
}

// This log is not cleared between draws, so a skipped load shows as an unchanged size. 1.00001 and
// 1 are both 1.0000 at four decimals, which makes the first line a single point.
TEST_F(LoadsTest, SpaceLoadsSkipOnlyLinesWithoutLength) {
  size_t before = Vistrel3DCallLog(v3_.m_hWnd).size();
  tool_.DrawLineLoad3D(&v3_, XYZ{0, 1, 2, 3}, XYZ{0, 1.00001, 2.00001, 3.00001}, 1, 1, 2, 2, XYZ{0, 0, -1, 0}, "",
                       "", -1);
  EXPECT_EQ(Vistrel3DCallLog(v3_.m_hWnd).size(), before) << "one point at 4 decimals";
  tool_.DrawLineLoad3D(&v3_, XYZ{0, 1, 2, 3}, XYZ{0, 4, 2, 3}, 1, 1, 0, 0, XYZ{0, 0, -1, 0}, "", "", -1);
  EXPECT_EQ(Vistrel3DCallLog(v3_.m_hWnd).size(), before) << "both values 0";
  // A line along z, at one x and y, is drawn.
  tool_.DrawLineLoad3D(&v3_, XYZ{0, 0, 0, 0}, XYZ{0, 0, 0, -5}, 1, 1, 2, 2, XYZ{0, -1, 0, 0}, "", "", -1);
  ASSERT_EQ(Vistrel3DCallLog(v3_.m_hWnd).size(), before + 1);
  // rfind with start position 0 can match only at the beginning, so this asks whether the entry
  // starts with the method name.
  EXPECT_EQ(Vistrel3DCallLog(v3_.m_hWnd).back().rfind("DrawLineLoad(", 0), 0u);
  tool_.DrawLineLoad3D(&v3_, XYZ{0, 0, 0, 0}, XYZ{0, 4, 0, 0}, 1, 1, 2, 2, XYZ{0, 0, 0, -1}, "2", "2", -1);
  EXPECT_EQ(Vistrel3DCallLog(v3_.m_hWnd).back().rfind("DrawLineLoad(", 0), 0u);
  tool_.DrawPointLoad3D(&v3_, XYZ{0, 0, 0, 0}, 1, 1, 3, XYZ{0, 0, 0, -1}, "3", -1);
  EXPECT_EQ(Vistrel3DCallLog(v3_.m_hWnd).back().rfind("DrawPointLoad(", 0), 0u);
}

// The loads share reference value 10 and reference length 4, so the first one rises from 5 / 10 *
// 4 = 2 to 4. No figures are checked here; the result is the picture.
TEST_F(LoadsTest, GalleryOfTheLoads) {
  tool_.SetupView2D(&v2_, -2, -2, 20, 14, 4, nullptr, TRUE, TRUE);
  tool_.SetLine2D(&v2_, 0, 0);
  tool_.DrawLine2D(&v2_, 0, 0, 12, 0);
  tool_.DrawLineLoad2D(&v2_, 0, 0, 12, 0, 10, 4, 5, 10, -1, 0, "5,0", "10,0", -1);
  tool_.DrawLine2D(&v2_, 14, 0, 14, 10);
  tool_.DrawLineLoad2D(&v2_, 14, 0, 14, 10, 10, 4, 10, 10, -1, 21, "10,0", "10,0", -1);
  tool_.DrawPointLoad2D(&v2_, XY{6, 8}, 10, 4, 10, 0, 0, "Q = 10", -1, false, 0);
  tool_.DrawPointLoad2D(&v2_, XY{10, 8}, 10, 4, 10, 180, 22, "H", -1, true, 0);
  tool_.DrawTitle2D(&v2_, "Lasten", 36, false);
  tool_.Finish2D(&v2_);
  SavePicture("sketch_loads.png");
}

}  // namespace
