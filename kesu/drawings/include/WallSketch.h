// The records the wall sketches are drawn from. The position data first
// fills a parameter record (drawing values of the named dimensions, their
// labels, colours and sizes derived from the sketch's size), then computes
// the outline: every point, line and point list the 2D and 3D sketches draw.
//
// Sketch geometry is planar, in metres, in the wall's cross-section: x from
// the valley side to the mountain side, y upwards, origin at the front
// bottom corner of the foundation; angles in radians.
#pragma once

#include <vector>

#include "KesuData.h"
#include "pointtypes.h"

struct CKesuData::CSketchColors {
  COLORREF wallFill = 0;    // 2D wall body, solid
  COLORREF wallHatch = 0;   // 2D wall body, hatch over the fill
  COLORREF soilFill = 0;    // 2D backfill
  COLORREF groundBand = 0;  // 2D band under the ground surface
  COLORREF layerLine = 0;   // 2D layer boundaries
  std::vector<COLORREF> layers;  // layer i in entry i modulo the count
  COLORREF water = 0;       // 2D hatch and level lines
  COLORREF wallLine3D = 0;
  COLORREF soil3D = 0;
  COLORREF start3D = 0;
  COLORREF water3D = 0;
  COLORREF gabion[4] = {};  // the gabion sketches
  COLORREF gabion3D = 0;

  COLORREF Layer(size_t i) const { return layers.empty() ? 0 : layers[i % layers.size()]; }
};

// One load as drawn: from p1 to p2 (one point for a line load), vertical
// values at both ends, the horizontal value and the load's sketch item.
struct CKesuData::CSketchLoad {
  XY p1{0, 0};
  XY p2{0, 0};
  double v1 = 0;
  double v2 = 0;
  double h = 0;
  int id = 0;
};

// The cantilever wall's drawing values (lengths in m, angles in radians),
// flags, labels and derived sizes.
struct CKesuData::CWallSketchParams {
  CSketchColors colors;
  double hw = 0, bv = 0, bm = 0, bh = 0, dwo = 0, dwu = 0, dv = 0, dm = 0, dh = 0;
  double ba = 0, bd = 0, bn = 0, gn = 0, sn = 0, ttal = 0, tgt = 0, tgb = 0;
  bool berm = false;
  bool waterValley = false;
  bool waterMountain = false;
  bool unused = false;
  // The label written at each dimension: value and unit, or the symbol
  // when nothing was entered.
  CString lhw, lbv, lbm, lbh, ldwo, ldwu, ldv, ldm, ldh, lgn, lba, lbd, lbn, lsn, ltgt, ltgb, lttal;
  // The derived sizes d35 to d52 (d35 = s, the sketch's size unit).
  double d[18] = {};
  double& D(int n) { return d[n - 35]; }
  double D(int n) const { return d[n - 35]; }
};

// The cantilever wall's outline: the points P0 to P70 (P32 to P34 and P68
// are not used), the stem faces from the foot upwards, the soil-layer
// lines, the layer-thickness chain and the loads.
struct CKesuData::CWallSketchOutline {
  XY P[71] = {};
  std::vector<XY> layerLeft;   // left ends of the layer lines
  std::vector<XY> layerRight;  // right ends
  std::vector<XY> frontFace;
  std::vector<XY> backFace;
  std::vector<XY> chain;
  std::vector<CSketchLoad> surfaceLoads;  // area and strip loads
  std::vector<CSketchLoad> lineLoads;
  // The largest vertical value of the area and strip loads: the reference
  // of the load arrows.
  double largestLoad = 0;
};

namespace kesu_drawings {

// The first load's sketch item; load i of the list is kLoadItem + i.
inline constexpr int kLoadItem = 0x2000;
// The layer-thickness dimension of layer i is kLayerItem + i.
inline constexpr int kLayerItem = 0x1000;

// What a sketch of the world rectangle width x height would measure as its
// text height at `percent` of the visible height on the control's client
// area (taken with the share below), without drawing anything; 0 without a
// control.
double MeasureSketchScale(CVistrel2D* control, double width, double height, double percent);

// The share of a view's visible height that the sketches take their text
// heights and offsets from: all of it on a control at least as wide as
// high; on a taller one, the part as high as the control is wide. A narrow
// strip then shows the sketch in its proportions instead of texts and
// offsets that tower over the drawing. 1 for a control without a size.
double SketchShare(const CWnd* control);

// Whether texts at `percent` of the visible height, taken with the share,
// stand high enough on the control to be read; where they would not, the
// sketch is drawn without them.
bool TextsLegible(const CWnd* control, double percent);

// The labels of a 2D sketch's dimensions: each text as given where texts
// can be read on the control, a blank (no text) where they cannot.
class SketchLabels {
 public:
  SketchLabels(const CWnd* control, double percent) : legible_(TextsLegible(control, percent)) {}
  const CString& operator()(const CString& text) const { return legible_ ? text : blank_; }

 private:
  bool legible_;
  CString blank_{" "};
};

// The crossing of the line a1-a2 with the line b1-b2; non-finite for
// parallel or degenerate lines.
XY IntersectLines(XY a1, XY a2, XY b1, XY b2);
bool IsFinite(XY p);

// The value the load arrows of both views are measured against: the
// outline's largest load. Line loads and horizontal values are drawn with
// it, so at the reference length; without an area or strip load pushing
// down it would be 0 and they would not show (or, in 3D, stretch to their
// own value in metres): then the largest of the loads' own values stands
// in.
double LoadArrowReference(const CKesuData::CWallSketchOutline& o);

// The wall's polygons shared by the 2D and 3D sketch.
std::vector<XY> WallPolygon(const CKesuData::CWallSketchOutline& o);
std::vector<XY> ValleyWaterPolygon(const CKesuData::CWallSketchOutline& o, bool mountainWater);
std::vector<XY> MountainWaterPolygon(const CKesuData::CWallSketchOutline& o, bool valleyWater);
// The ground behind the wall, from the top of the backfill at the stem to
// the soil box's edge, over the berm where there is one.
std::vector<XY> GroundBehind(const CKesuData::CWallSketchOutline& o, bool berm);
// The top of a soil layer from `left` to `right` (at one height) as far as
// it lies under the ground, never below the layer's `bottom`: where the
// ground falls below the layer's top, the top follows it. {left, right}
// where the ground lies above it all along.
std::vector<XY> LayerTopUnderGround(const std::vector<XY>& ground, XY left, XY right, double bottom);

}  // namespace kesu_drawings

// The gabion wall's drawing values (centimetres, radians), its courses and
// soil layers, flags, labels and sizes.
struct CKesuData::CGabionSketchParams {
  struct Course {
    int count = 0;
    double width = 0;
    double height = 0;
  };
  CSketchColors colors;
  double thetaW = 0, thetaG = 0, as = 0, ab = 0, agb = 0;
  double dv = 0, bv = 0, dm = 0, bm = 0, dh = 0, bh = 0, ba = 0, bd = 0, tg = 0, ttal = 0;
  std::vector<Course> courses;  // one per gabion group, in stored order
  std::vector<XY> soilLayers;   // x thickness, y unit weight
  bool berm = false;
  bool water = false;
  bool reference = true;
  double H = 0;  // total height of the stack
  CString lbv, lbm, lbh, ldv, ldm, ldh, lagb, lba, lbd, lab, las, ltg, lttal;
  double Z = 0, Z2 = 0, Z1 = 0, Z15 = 0, depth = 100, Z05 = 0;
};

// The gabion wall's outline: points Q0 to Q35, the reference line, the
// lowest block's front and back face, the centre line, the blocks from the
// bottom up (back-bottom, front-bottom, front-top, back-top corner), the
// layer polygons, the soil and foundation polygons and the extents.
struct CKesuData::CGabionSketchOutline {
  struct Line {
    XY p1{0, 0};
    XY p2{1, 1};
  };
  XY Q[36] = {};
  Line lines[4];
  std::vector<std::vector<XY>> blocks;
  std::vector<std::vector<XY>> layers;
  std::vector<XY> soil;
  std::vector<XY> foundation;
  XY lowerLeft{0, 0};
  XY upperRight{0, 0};
};

namespace kesu_drawings {
// The most courses a gabion sketch draws (a real wall has a few dozen): a
// damaged count draws this many, and the sketch, redrawn after every edit,
// still takes a tenth of a second (ten thousand took one and a half).
inline constexpr long long kMostCourses = 1000;
}  // namespace kesu_drawings
