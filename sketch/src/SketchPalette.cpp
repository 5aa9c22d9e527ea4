/*
 * Keeps the colour tables that sketches share and maps values to colours for graded displays.
 * ReadSettings fills runs of m_Colors from the registry settings and then sets the g_DrawingColors
 * entries from 13 on, several of which copy palette slots, so it has to run again before a changed
 * setting reaches those globals. ValueToRampColor stands apart: it depends on its arguments alone.
 */
#include "SketchPalette.h"

#include <algorithm>
#include <cmath>

#include "RegSettings.h"

namespace {

constexpr std::array<COLORREF, kSketchColorCount> kFixedSketchColors = {
    0x408080, 0x80FF80, 0xD4D4D4, 0xC0C0C0, 0x808080, 0xC0C0C0,  0x808080, 0xD4D4D4, 0xC0C0C0, 0x0064B4,
    0x0064B4, 0x808080, 0x808080, 0xC04040, 0xFFFFFF, 0xFFFFFF,  0x0000E1, 0x0000E1, 0x9191DC, 0x9191DC,
    0x808080, 0x5F5F5F, 0x808080, 0xD4D4D4, 0xC0C0C0, 0x01B3FE, 0x0064B4, 0x10096DC, 0x01B3FE, 0x0096DC,
};

}  // namespace

std::array<COLORREF, kSketchColorCount> g_SketchColors = kFixedSketchColors;

// The values the module starts with; entries 13 to 20 repeat the palette
// entries they follow.
COLORREF g_DrawingColors[kDrawingColorCount] = {
    RGB(50, 94, 111),   RGB(58, 110, 135),  RGB(75, 131, 162),  RGB(160, 90, 90),
    RGB(76, 76, 76),    RGB(128, 128, 128), RGB(192, 192, 192), RGB(138, 102, 53),
    RGB(180, 133, 69),  RGB(196, 155, 101), RGB(90, 90, 255),   RGB(132, 85, 30),
    KesuPaletteRelative(RGB(132, 85, 30)),
    RGB(192, 192, 192),  // follows 6
    RGB(128, 128, 128),  // follows 5
    RGB(192, 192, 192),  // follows 6
    KesuPaletteRelative(RGB(64, 64, 192)),
    RGB(75, 131, 162),   // follows 2
    RGB(75, 131, 162),   // follows 2
    RGB(180, 133, 69),   // follows 8
    RGB(180, 133, 69),   // follows 19
    RGB(254, 179, 1),   RGB(180, 100, 0),   KesuPaletteRelative(RGB(220, 150, 0)),
};

namespace {

struct PaletteSetting {
  const char* name;
  int defaultValue;
  // Both bounds are inclusive: 8 and 9 fill two slots, 10 and 10 fill one.
  int firstSlot;
  int lastSlot;
};

// Read in this order; each setting fills a run of slots.
constexpr PaletteSetting kSettings[] = {
    {"rgb4", 0xFF5A5A, 10, 10}, {"rgb5", 0x4521B4, 8, 9}, {"rgb6", 0x876E3A, 1, 3},
    {"rgb7", 0x808080, 4, 6},   {"rgb8", 0x1E5584, 11, 11}, {"rgb9", 0x4521B4, 7, 7},
};

}  // namespace

void SketchPalette::ReadSettings() {
  for (const PaletteSetting& s : kSettings) {
    int value = s.defaultValue;
    theRegSettings.GetInt("", s.name, &value, s.defaultValue);
    for (int slot = s.firstSlot; slot <= s.lastSlot; ++slot) m_Colors[slot] = static_cast<COLORREF>(value);
  }
  // No setting covers slot 12, so it keeps this colour even when rgb8 gives slot 11 another one.
  m_Colors[12] = KesuPaletteRelative(0x1E5584);

  // The toolkit's colours that follow the palette, set after the ones they copy.
  g_DrawingColors[13] = m_Colors[6];
  g_DrawingColors[14] = m_Colors[5];
  g_DrawingColors[15] = m_Colors[6];
  g_DrawingColors[16] = KesuPaletteRelative(RGB(64, 64, 192));
  g_DrawingColors[17] = m_Colors[2];
  g_DrawingColors[18] = m_Colors[2];
  g_DrawingColors[19] = m_Colors[8];
  // Reads entry 19 back, so it has to come after the line that sets it.
  g_DrawingColors[20] = g_DrawingColors[19];
  g_DrawingColors[21] = RGB(254, 179, 1);
  g_DrawingColors[22] = RGB(180, 100, 0);
  g_DrawingColors[23] = KesuPaletteRelative(RGB(220, 150, 0));
  g_SketchColors = kFixedSketchColors;
}

// Rounds the value to a class and colours it from blue through green to red, or in greys from 64
// upwards. With 0 to 10, five classes and value 4, step is 2, index 2 and level 127, which gives
// pure green, or grey 149. An empty range or a value that is not finite gets class 0.
RampColor ValueToRampColor(double low, double high, int classes, double value, BOOL grey) {
  classes = std::max(classes, 2);
  int index = 0;
  if (high > low && std::isfinite(value) && std::isfinite(high - low)) {
    double step = (high - low) / classes;
    double v = std::clamp(value, low, high);
    // The cap matters at the top: value 10 rounds to 5 in that example and becomes 4.
    index = std::min(static_cast<int>((v - low) / step + 0.5), classes - 1);
  }
  int level = std::clamp(static_cast<int>(255.0 / (classes - 1) * index), 0, 255);
  if (grey) {
    int g = 64 + static_cast<int>(170.0 / (classes - 1) * index);
    return {RGB(g, g, g), level};
  }
  int r, gr, b;
  if (level < 64) {
    r = 0, gr = 4 * level, b = 255;
  } else if (level < 128) {
    r = 0, gr = 255, b = 4 * (127 - level);
  } else if (level < 192) {
    r = 4 * (level - 128), gr = 255, b = 0;
  } else {
    r = 255, gr = 4 * (255 - level), b = 0;
  }
  return {RGB(std::min(r, 255), std::min(gr, 255), std::min(b, 255)), level};
}
