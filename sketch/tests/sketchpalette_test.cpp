#include <cmath>
#include "SketchPalette.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "RegSettings.h"
#include "kesutest/TempTree.h"

namespace {

// A registry store of the test's own, so that colours set here are not seen
// by other tests.
class SketchPaletteTest : public ::testing::Test {
 protected:
  kesutest::TempTree tree_;
  kesutest::ScopedEnv registry_{"KESU_REGISTRY", tree_.Root()};
};

// Before any palette is read, the drawing colours hold the module's start
// values (runs first: the other tests change them).
TEST_F(SketchPaletteTest, TheDrawingColorsStartWithTheBuiltInValues) {
  const COLORREF expected[kDrawingColorCount] = {
      RGB(50, 94, 111),  RGB(58, 110, 135), RGB(75, 131, 162), RGB(160, 90, 90), RGB(76, 76, 76),
      RGB(128, 128, 128), RGB(192, 192, 192), RGB(138, 102, 53), RGB(180, 133, 69), RGB(196, 155, 101),
      RGB(90, 90, 255),  RGB(132, 85, 30),  0x01000000u | RGB(132, 85, 30), RGB(192, 192, 192),
      RGB(128, 128, 128), RGB(192, 192, 192), 0x01000000u | RGB(64, 64, 192), RGB(75, 131, 162),
      RGB(75, 131, 162), RGB(180, 133, 69), RGB(180, 133, 69), RGB(254, 179, 1), RGB(180, 100, 0),
      0x01000000u | RGB(220, 150, 0)};
  for (int i = 0; i < kDrawingColorCount; ++i) EXPECT_EQ(expected[i], g_DrawingColors[i]) << "entry " << i;
}

TEST_F(SketchPaletteTest, WithoutSettingsTheSlotsTakeTheDefaultsAndSlotZeroStays) {
  SketchPalette palette;
  palette.m_Colors[0] = 0x6F5E32;
  for (int i = 1; i < SketchPalette::kColorCount; ++i) palette.m_Colors[i] = 0xABCDEF;
  palette.ReadSettings();
  const COLORREF expected[13] = {0x6F5E32, 0x876E3A, 0x876E3A, 0x876E3A, 0x808080, 0x808080, 0x808080,
                                 0x4521B4, 0x4521B4, 0x4521B4, 0xFF5A5A, 0x1E5584, 0x11E5584};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(expected[i], palette.m_Colors[i]) << "slot " << i;
}

TEST_F(SketchPaletteTest, SettingsFillTheirSlotsAndTheColorsThatFollowThem) {
  theRegSettings.SetInt("", "rgb8", 255);
  theRegSettings.SetInt("", "rgb6", 0x010203);
  theRegSettings.SetInt("", "rgb7", 0x0A0B0C);
  theRegSettings.SetInt("", "rgb5", 0x111111);
  SketchPalette palette;
  palette.ReadSettings();
  EXPECT_EQ(0x0000FFu, palette.m_Colors[11]);
  EXPECT_EQ(0x11E5584u, palette.m_Colors[12]);  // never from the settings
  for (int slot : {1, 2, 3}) EXPECT_EQ(0x010203u, palette.m_Colors[slot]);
  for (int slot : {8, 9}) EXPECT_EQ(0x111111u, palette.m_Colors[slot]);

  EXPECT_EQ(0x0A0B0Cu, g_DrawingColors[13]);  // slot 6
  EXPECT_EQ(0x0A0B0Cu, g_DrawingColors[14]);  // slot 5
  EXPECT_EQ(0x0A0B0Cu, g_DrawingColors[15]);  // slot 6
  EXPECT_EQ(0x010203u, g_DrawingColors[17]);  // slot 2
  EXPECT_EQ(0x010203u, g_DrawingColors[18]);  // slot 2
  EXPECT_EQ(0x111111u, g_DrawingColors[19]);  // slot 8
  EXPECT_EQ(0x111111u, g_DrawingColors[20]);  // entry 19
  EXPECT_EQ(KesuPaletteRelative(RGB(64, 64, 192)), g_DrawingColors[16]);
  EXPECT_EQ(RGB(254, 179, 1), g_DrawingColors[21]);
  EXPECT_EQ(RGB(180, 100, 0), g_DrawingColors[22]);
  EXPECT_EQ(KesuPaletteRelative(RGB(220, 150, 0)), g_DrawingColors[23]);
}

}  // namespace

namespace {

TEST(SketchRamp, ClassesRunFromBlueToRedOrGrey) {
  struct Case {
    double low, high;
    int classes;
    double value;
    BOOL grey;
    COLORREF color;
    int level;
  };
  const Case cases[] = {
      {0, 10, 5, 0, FALSE, RGB(0, 0, 255), 0},
      {0, 10, 5, 10, FALSE, RGB(255, 0, 0), 255},
      {0, 10, 5, -3, FALSE, RGB(0, 0, 255), 0},      // below low: the first class
      {0, 10, 5, 99, FALSE, RGB(255, 0, 0), 255},    // above high: the last
      {0, 10, 5, 5, FALSE, RGB(252, 255, 0), 191},   // 5 / 2 + 0.5: index 3, green to yellow
      {0, 10, 5, 0, TRUE, RGB(64, 64, 64), 0},
      {0, 10, 5, 10, TRUE, RGB(234, 234, 234), 255},
      // No division by zero: one class counts as two, a flat range and a
      // value that is no number give the first class.
      {0, 10, 1, 10, TRUE, RGB(234, 234, 234), 255},
      {5, 5, 4, 5, FALSE, RGB(0, 0, 255), 0},
      {10, 0, 4, 5, FALSE, RGB(0, 0, 255), 0},
      {0, 10, 4, NAN, TRUE, RGB(64, 64, 64), 0},
  };
  for (const Case& c : cases) {
    RampColor r = ValueToRampColor(c.low, c.high, c.classes, c.value, c.grey);
    EXPECT_EQ(r.color, c.color) << c.low << " " << c.high << " " << c.classes << " " << c.value;
    EXPECT_EQ(r.level, c.level) << c.value;
  }
}

TEST(SketchRamp, TheFixedColourTableHoldsItsValuesAndIsSetAgainByReadSettings) {
  EXPECT_EQ(g_SketchColors[13], 0xC04040u);
  EXPECT_EQ(g_SketchColors[kSketchWhite], 0xFFFFFFu);
  EXPECT_EQ(g_SketchColors[20], 0x808080u);
  EXPECT_EQ(g_SketchColors[27], 0x10096DCu);
  g_SketchColors[13] = 1;
  SketchPalette palette;
  palette.ReadSettings();
  EXPECT_EQ(g_SketchColors[13], 0xC04040u);
}

}  // namespace
