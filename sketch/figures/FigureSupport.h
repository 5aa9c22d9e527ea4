// What the toolkit's figures share: the test that keeps non-finite numbers
// away from the controls, the caller's style kept across a figure whose
// inner figures use the default slot themselves, and small point helpers.
#pragma once

#include <cmath>
#include <initializer_list>

#include "SketchTool.h"

namespace sketchfig {

inline bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}
inline bool Finite(XY p) { return Finite({p.x, p.y}); }
inline bool Finite(XYZ p) { return Finite({p.x, p.y, p.z}); }
inline bool Finite(const XYVector& points) {
  for (const XY& p : points)
    if (!Finite(p)) return false;
  return true;
}

// Saves the caller's style at the start of a figure and restores it (pen
// set twice) at the end, whatever the figure's own figures did to the
// default slot in between.
class KeptStyle2D {
 public:
  KeptStyle2D(CSketchTool& tool, CVistrel2D* c) : tool_(tool), c_(c), caller_(tool.m_Style) { tool.SaveDefaultStyle(); }
  ~KeptStyle2D() {
    tool_.m_SavedStyle = caller_;
    tool_.RestoreDefaultStyle2D(c_);
  }
  KeptStyle2D(const KeptStyle2D&) = delete;
  KeptStyle2D& operator=(const KeptStyle2D&) = delete;
  const SketchStyle& Caller() const { return caller_; }

 private:
  CSketchTool& tool_;
  CVistrel2D* c_;
  SketchStyle caller_;
};

inline XY Add(XY a, XY b) { return MakeXY(a.x + b.x, a.y + b.y); }
inline XY Sub(XY a, XY b) { return MakeXY(a.x - b.x, a.y - b.y); }
inline XY Mul(XY a, double f) { return MakeXY(a.x * f, a.y * f); }

// The style's line, fill and kinds at once, issued as one pen.
inline void SetAll(CSketchTool& t, CVistrel2D* c, COLORREF line, int lineKind, COLORREF fill, int fillKind) {
  t.m_Style.lineColor = line;
  t.m_Style.lineKind = lineKind;
  t.m_Style.fillColor = fill;
  t.m_Style.fillKind = fillKind;
  t.ApplyPen2D(c);
}

// The standard bolts (millimetres): nominal and shaft diameter, head
// height, nut height and width across flats of both sets, washer diameter
// and the washer thickness of set 1.
struct BoltRow {
  double nominal, d, k, m0, m1, s0, s1, D, t1;
};
inline constexpr BoltRow kBoltRows[8] = {
    {12, 12, 8, 12, 10, 18, 22, 24, 3},  {16, 16, 10, 16, 13, 24, 27, 30, 4}, {20, 20, 13, 19, 16, 30, 32, 37, 4},
    {22, 22, 14, 20, 18, 34, 36, 39, 4}, {24, 24, 15, 22, 19, 36, 36, 44, 4}, {27, 27, 17, 25, 22, 41, 41, 50, 5},
    {30, 30, 19, 26, 24, 46, 46, 56, 5}, {36, 36, 23, 31.5, 29, 55, 55, 60, 6},
};
// The row of a nominal size or of a row index; -1 for anything else.
inline int BoltRowOf(int size) {
  if (size >= 0 && size < 8) return size;
  for (int row = 0; row < 8; ++row)
    if (kBoltRows[row].nominal == size) return row;
  return -1;
}

}  // namespace sketchfig
