#include "SketchPalette.h"

#include "RegSettings.h"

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
  m_Colors[12] = KesuPaletteRelative(0x1E5584);

  // The toolkit's colours that follow the palette, set after the ones they copy.
  g_DrawingColors[13] = m_Colors[6];
  g_DrawingColors[14] = m_Colors[5];
  g_DrawingColors[15] = m_Colors[6];
  g_DrawingColors[16] = KesuPaletteRelative(RGB(64, 64, 192));
  g_DrawingColors[17] = m_Colors[2];
  g_DrawingColors[18] = m_Colors[2];
  g_DrawingColors[19] = m_Colors[8];
  g_DrawingColors[20] = g_DrawingColors[19];
  g_DrawingColors[21] = RGB(254, 179, 1);
  g_DrawingColors[22] = RGB(180, 100, 0);
  g_DrawingColors[23] = KesuPaletteRelative(RGB(220, 150, 0));
}
