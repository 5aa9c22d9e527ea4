// Sketches saved as picture files for the output: the 2D sketch as a
// metafile, the 3D sketch as a bitmap. The controls raise their dispatch
// exception when a file cannot be written; these helpers turn it into FALSE
// (with a line in the window log), which is what the position data's sketch
// export checks. The module installs them into CBaseData's seams at load.
#pragma once

#include "afxwin.h"

class CVistrel2D;
class CVistrel3D;

BOOL SaveSketchMetafile(CVistrel2D* pControl, LPCSTR path);
BOOL SaveSketchBitmap(CVistrel3D* pControl, LPCSTR path);
