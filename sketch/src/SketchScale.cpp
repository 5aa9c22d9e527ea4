/*
 * Clears the control, fits a width by height area and returns percent of the visible height.
 */
#include "SketchTool.h"

double CalcSketchScale(CVistrel2D* c, double width, double height, double percent) {
  if (!c) return 0;
  CSketchTool tool;
  tool.ResetStyles();
  const XY lo = MakeXY(0, 0);
  const XY hi = MakeXY(width, height);
  return tool.SetupView2D(c, lo.x, lo.y, hi.x, hi.y, percent, nullptr, FALSE, TRUE);
}
