// The sketch colours of a position and the module's drawing colours.
//
// Every position carries thirteen sketch colours. Part of them can be chosen
// by the user in the settings ("rgb4" to "rgb9"); ReadSettings takes them
// from there. The module-wide drawing colours hold the current position's
// thirteen colours in entries 0 to 12 (the position data copies them in)
// and colours of the sketch toolkit in entries 13 to 23, some of which
// follow the palette.
#pragma once

#include <array>

#include "wintypes.h"

// A colour in the palette-relative form: 1 in the top byte.
constexpr COLORREF KesuPaletteRelative(COLORREF color) { return 0x01000000u | color; }

class SketchPalette {
 public:
  static constexpr int kColorCount = 13;

  // Fills slots 1 to 12 from the settings (empty section; a missing setting
  // gives its default) and sets the drawing colours that follow them. Slot
  // 0 keeps its value.
  void ReadSettings();

  COLORREF m_Colors[kColorCount] = {};
};

// The module's drawing colours (entries 0 to 23).
constexpr int kDrawingColorCount = 24;
extern COLORREF g_DrawingColors[kDrawingColorCount];

// The fixed sketch colours (entries 0 to 29), set again by
// SketchPalette::ReadSettings. Entry 15 is the sketch white.
constexpr int kSketchColorCount = 30;
extern std::array<COLORREF, kSketchColorCount> g_SketchColors;
constexpr int kSketchWhite = 15;

// A class colour of a value on a ramp from blue over cyan, green and yellow
// to red (or grey from 64 to 234), and its level 0 to 255.
struct RampColor {
  COLORREF color;
  int level;
};
// Fewer than two classes count as two; a range without width (high <= low)
// or a value that is not a number gives the first class.
RampColor ValueToRampColor(double low, double high, int classes, double value, BOOL grey);
