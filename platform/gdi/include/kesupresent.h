// For a display that presents the top-level windows' surfaces: what was
// drawn since the last call as a few rectangles (window coordinates; a click
// that repaints a cell on the left and a sketch on the right gives those
// two, not everything between), and the windows whose client areas were
// painted. FALSE when nothing was drawn. KesuTakeWindowDamage (kesugdi.h)
// gives the same as one rectangle.
#pragma once

#include <vector>

#include "wingdi.h"

BOOL KesuTakeWindowDamageAreas(HWND top, std::vector<RECT>* areas, std::vector<HWND>* painted);
