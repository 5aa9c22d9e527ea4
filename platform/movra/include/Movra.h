// The section drawing library: draws a section of the section library
// (BexaReg.h) into a device context.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Draws the section: its outline filled (holes left open) and drawn, the
// centroidal axes (dash-dotted), the principal axes when the principal angle
// is not 0 (red), the shear centre (a small blue circle) and dimension lines
// for the overall height h (left) and width b (below), labelled in mm.
// `target` is the handle-table id of the HDC (CHandleTable); `scale` is in
// pixels per cm, <= 0 fits the section into the context's clip box with a
// margin for the dimension lines. The section sits in the middle of the clip
// box. 0, or -1 for an unknown or empty section or an unknown target.
int Movra_DrawSection(int section, int target, double scale);

#ifdef __cplusplus
}
#endif
