// A popup menu of soil kinds with the range of their stiffness moduli.
#pragma once

#include "afxwin.h"

// Shows the soil menu at the mouse cursor and returns the middle of the
// chosen soil's range in MN/m², 0 when nothing is chosen.
double ShowStiffnessModulusMenu(CWnd* owner);
