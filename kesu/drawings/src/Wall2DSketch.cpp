// The cantilever wall's dimensioned cross-section on the preview's 2D
// graph. The steps run in painting order: soil, ground band, layers,
// groundwater, the wall, the ground surface, dimensions, loads.
#include <algorithm>
#include <cmath>

#include "SketchGuard.h"
#include "SketchInput.h"
#include "SketchTool.h"
#include "TreloManager.h"
#include "WallSketch.h"
#include "texttools.h"

namespace kesu_drawings {

std::vector<XY> WallPolygon(const CKesuData::CWallSketchOutline& o) {
  const XY* P = o.P;
  std::vector<XY> polygon{P[0], P[1], P[3], P[5]};
  polygon.insert(polygon.end(), o.backFace.begin(), o.backFace.end());
  polygon.push_back(P[7]);
  polygon.push_back(P[6]);
  polygon.insert(polygon.end(), o.frontFace.rbegin(), o.frontFace.rend());
  polygon.push_back(P[4]);
  polygon.push_back(P[2]);
  return polygon;
}

std::vector<XY> ValleyWaterPolygon(const CKesuData::CWallSketchOutline& o, bool mountainWater) {
  const XY* P = o.P;
  std::vector<XY> polygon{P[14], P[17], P[18]};
  if (!mountainWater) {
    polygon.insert(polygon.end(), {P[35], P[36], P[1], XY{P[13].x, P[1].y}, P[13], P[37]});
    return polygon;
  }
  if (P[0].y > P[18].y) {
    XY q = IntersectLines(P[0], P[1], P[17], P[18]);
    if (IsFinite(q)) {
      q.x = std::min(q.x, P[1].x);
      q.y = std::max(q.y, P[1].y);
      polygon.push_back(q);
    }
  }
  polygon.insert(polygon.end(), {P[35], P[1], XY{P[1].x, P[13].y}});
  return polygon;
}

std::vector<XY> MountainWaterPolygon(const CKesuData::CWallSketchOutline& o, bool valleyWater) {
  const XY* P = o.P;
  std::vector<XY> polygon{P[13], P[20], P[19], P[35]};
  if (!valleyWater) {
    polygon.insert(polygon.end(), {P[36], P[0], XY{P[14].x, P[0].y}, P[14], P[37]});
  } else {
    polygon.insert(polygon.end(), {P[1], XY{P[1].x, P[13].y}});
  }
  return polygon;
}

std::vector<XY> GroundBehind(const CKesuData::CWallSketchOutline& o, bool berm) {
  const XY* P = o.P;
  if (berm) return {P[8], P[10], P[12], P[11]};
  return {P[8], P[9]};
}

namespace {

// The height of the ground at x: along its pieces, level beyond its ends;
// over a step, the higher side.
double GroundAt(const std::vector<XY>& ground, double x) {
  if (ground.empty()) return INFINITY;
  if (x <= ground.front().x) return ground.front().y;
  double y = ground.back().y;
  bool found = false;
  for (size_t i = 0; i + 1 < ground.size(); ++i) {
    const XY a = ground[i], b = ground[i + 1];
    if (!(x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x))) continue;
    const double here = b.x != a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : std::max(a.y, b.y);
    y = found ? std::max(y, here) : here;
    found = true;
  }
  return y;
}

}  // namespace

std::vector<XY> LayerTopUnderGround(const std::vector<XY>& ground, XY left, XY right, double bottom) {
  const double top = left.y;
  std::vector<double> xs{left.x, right.x};
  for (size_t i = 0; i < ground.size(); ++i) {
    if (ground[i].x > left.x && ground[i].x < right.x) xs.push_back(ground[i].x);
    if (i + 1 == ground.size()) break;
    const XY a = ground[i], b = ground[i + 1];
    for (const double level : {top, bottom}) {
      if ((a.y - level) * (b.y - level) >= 0 || a.y == b.y) continue;
      const double x = a.x + (b.x - a.x) * (level - a.y) / (b.y - a.y);
      if (x > left.x && x < right.x) xs.push_back(x);
    }
  }
  std::sort(xs.begin(), xs.end());
  std::vector<XY> chain;
  bool under = true;
  for (const double x : xs) {
    const double y = std::clamp(GroundAt(ground, x), std::min(bottom, top), top);
    under = under && y >= top;
    chain.push_back(XY{x, y});
  }
  if (under || !std::isfinite(top) || !std::isfinite(bottom)) return {left, right};
  return chain;
}

}  // namespace kesu_drawings

using kesu_drawings::SketchLayer;

namespace {

XY Down(XY p, double d) { return XY{p.x, p.y - d}; }

CString LayerLabel(double thickness) {
  return CString(' ', 17) + DoubleToString(thickness, 2) + " m";
}

}  // namespace

void CKesuData::Draw2DSketch(int option) {
  // The export, the main dialog and the results page call this for every
  // variant: a gabion wall is drawn as one.
  if (IsVariant("G3")) {
    DrawGabion2DSketch(option);
    return;
  }
  kesu_drawings::RunGuarded("2D sketch", [&] {
    CWallSketchParams params;
    BuildWallSketchParams(params);
    CWallSketchOutline outline;
    BuildWallOutline(outline, params);
    CVistrel2D* const c = m_pGraph2D;
    if (c == nullptr) return;
    const CWallSketchParams& p = params;
    const CSketchColors& colours = p.colors;
    XY* P = outline.P;
    const std::vector<SketchLayer> layers = kesu_drawings::SketchLayers(*this);
    CSketchTool tool;
    tool.ResetStyles();

    // View.
    double t = 0;
    const double percent = kesu_drawings::SketchFontFactor(steu.schriftgrad2d) * 4;
    tool.SetupView2D(c, P[69].x, P[69].y, P[70].x, P[70].y, percent * kesu_drawings::SketchShare(c), &t, TRUE, TRUE);
    // Texts too small to be read are left out; the dimensions stay.
    const kesu_drawings::SketchLabels label(c, percent);
    P[70].y += t;
    tool.ClearWithExtents2D(c, P[69].x, P[69].y, P[70].x, P[70].y, 0xFFFFFF, 25);
    c->SetViewMode(TRUE);
    c->DrawDimension(P[69].x, P[69].y, P[69].x, P[69].y, 0, 0, 0, 0, " ", 2, 0, 0);
    Init2DSketchMenu(c);
    const CString title(TRELO_Translate("ZUX Eingabe", "tragon_i_kesu", "KesuDraft", "Winkelstützwand"));
    tool.DrawTitle2D(c, title, 36, false, static_cast<int>(p.D(51)));

    // Backfill soil, filled only when the soil is switched on.
    std::vector<XY> soil{P[13], P[14], P[15], P[16], P[35], P[8], P[10]};
    if (p.berm) soil.insert(soil.end(), {P[12], P[11]});
    soil.push_back(P[9]);
    tool.SetLine2D(c, 0, 2);
    tool.SetFill2D(c, colours.soilFill, steu.erdreich2d ? 0 : 3);
    tool.DrawPolygon2D(c, soil);

    tool.SetLine2D(c, 0, 0);
    tool.DrawLine2D(c, P[15].x, P[15].y, P[16].x, P[16].y);

    // The hatched band under the whole ground surface.
    const double band = p.D(46);
    std::vector<XY> ground{P[15], P[16], P[35], P[8], P[10]};
    if (p.berm) {
      ground.insert(ground.end(), {P[12], P[11], Down(P[11], band), Down(P[12], band)});
    } else {
      ground.insert(ground.end(), {P[9], Down(P[9], band)});
    }
    ground.insert(ground.end(), {Down(P[10], band), Down(P[8], band), P[35], Down(P[16], band), Down(P[15], band)});
    tool.SetLine2D(c, 0, 4);
    tool.SetFill2D(c, colours.groundBand, 1);
    tool.DrawPolygon2D(c, ground);

    // Layer boundaries and colours: a layer of unit weight 0 has neither,
    // one of a negative weight its boundary only.
    // Soil and its boundaries only under the ground: where it falls away
    // behind the wall, above it there is none.
    const size_t lines = outline.layerLeft.size();
    const std::vector<XY> behind = kesu_drawings::GroundBehind(outline, p.berm);
    tool.SetLine2D(c, colours.layerLine, 0);
    for (size_t i = 0; i < lines; ++i) {
      if (i < layers.size() && layers[i].gamma == 0) continue;
      const XY a = outline.layerLeft[i];
      // Above the backfill's top (a layer without soil) the line is drawn
      // across, as on level ground.
      if (behind.empty() || a.y > behind.front().y) {
        tool.DrawLine2D(c, a.x, a.y, outline.layerRight[i].x, outline.layerRight[i].y);
        continue;
      }
      // The boundary up to where the ground first falls below it.
      const std::vector<XY> under =
          kesu_drawings::LayerTopUnderGround(behind, a, outline.layerRight[i], a.y - 1e6);
      size_t end = 0;
      while (end + 1 < under.size() && under[end + 1].y >= a.y) ++end;
      if (end > 0) tool.DrawLine2D(c, a.x, a.y, under[end].x, under[end].y);
    }
    if (steu.schichten2d) {
      for (size_t i = 0; i + 1 < lines && i < layers.size(); ++i) {
        if (!layers[i].HasSoil()) continue;
        tool.SetFill2D(c, colours.Layer(i), 0);
        const double lower = outline.layerLeft[i + 1].y;
        std::vector<XY> polygon =
            kesu_drawings::LayerTopUnderGround(behind, outline.layerLeft[i], outline.layerRight[i], lower);
        polygon.insert(polygon.end(), {outline.layerRight[i + 1], outline.layerLeft[i + 1]});
        if (P[16].y > lower) polygon.insert(polygon.end(), {XY{P[15].x, lower}, P[15], P[16], P[35]});
        tool.DrawPolygon2D(c, polygon);
      }
    }

    // Groundwater: hatched only when switched on; its level lines always.
    const struct {
      bool present;
      std::vector<XY> polygon;
      XY level1, level2;
    } waters[] = {
        {p.waterValley, kesu_drawings::ValleyWaterPolygon(outline, p.waterMountain), P[17], P[18]},
        {p.waterMountain, kesu_drawings::MountainWaterPolygon(outline, p.waterValley), P[19], P[20]},
    };
    for (const auto& water : waters) {
      if (!water.present) continue;
      if (steu.grundwasser2d) {
        tool.SetLine2D(c, 0xFFFFFF, 4);
        tool.SetFill2D(c, colours.water, 1);
        tool.DrawPolygon2D(c, water.polygon);
      }
      tool.SetLine2D(c, colours.water, 0);
      tool.DrawLine2D(c, water.level1.x, water.level1.y, water.level2.x, water.level2.y);
    }

    // The wall: solid grey, then hatched over it.
    const std::vector<XY> wallPolygon = kesu_drawings::WallPolygon(outline);
    tool.SetLine2D(c, 0, 0);
    tool.SetFill2D(c, colours.wallFill, 0);
    tool.DrawPolygon2D(c, wallPolygon);
    tool.SetFill2D(c, colours.wallHatch, 1);
    tool.DrawPolygon2D(c, wallPolygon);

    // The ground surface behind the wall.
    if (p.berm) {
      tool.DrawLine2D(c, P[8].x, P[8].y, P[10].x, P[10].y);
      tool.DrawLine2D(c, P[10].x, P[10].y, P[12].x, P[12].y);
      tool.DrawLine2D(c, P[11].x, P[11].y, P[12].x, P[12].y);
      tool.SetLine2D(c, 0xC0C0C0, 2);
      tool.DrawLine2D(c, P[10].x, P[10].y, P[9].x, P[9].y);
    } else {
      tool.DrawLine2D(c, P[8].x, P[8].y, P[9].x, P[9].y);
    }

    if (steu.bemassung2d) {
      tool.SetLine2D(c, 0xC04040, 0);
      auto horizontal = [&](int a, int b, const CString& text, int id) {
        tool.DrawDimension2D(c, P[a].x, P[a].y, P[b].x, P[b].y, 0, -0.001, text, id, 0, 0);
      };
      auto vertical = [&](int a, int b, const CString& text, int id) {
        tool.DrawDimension2D(c, P[a].x, P[a].y, P[b].x, P[b].y, -0.001, 0, text, id, 0, 0);
      };
      horizontal(38, 39, label(p.lbv), 3);
      horizontal(39, 40, label(p.lbm), 7);
      horizontal(40, 41, label(p.lbh), 5);
      vertical(42, 43, label(p.ldv), 4);
      vertical(44, 45, label(p.ldm), 8);
      vertical(46, 47, label(p.ldh), 6);
      vertical(48, 49, label(p.lhw), 2);
      horizontal(50, 51, label(p.ldwo), 1);
      tool.DrawAngleDimension2D(c, P[52], P[53], -p.sn, &label(p.lsn), 15);
      tool.DrawAngleDimension2D(c, P[54], P[55], p.gn, &label(p.lgn), 16);
      if (p.berm) {
        tool.DrawAngleDimension2D(c, P[56], P[57], p.bn, &label(p.lbn), 17);
        horizontal(58, 59, label(p.lba), 9);
        horizontal(60, 61, label(p.lbd), 10);
      }
      horizontal(62, 63, label(p.lttal), 11);
      if (p.waterValley) horizontal(64, 65, label(p.ltgt), 12);
      if (p.waterMountain) horizontal(66, 67, label(p.ltgb), 13);
      for (size_t i = 0; i < layers.size() && i + 1 < outline.chain.size(); ++i) {
        const XY a = outline.chain[i], b = outline.chain[i + 1];
        tool.DrawDimension2D(c, a.x, a.y, b.x, b.y, 0, -0.001, label(LayerLabel(layers[i].sd)),
                             kesu_drawings::kLayerItem + static_cast<int>(i), 0, 0);
      }
    }

    if (steu.lasten2d) {
      // Line loads and horizontal values are drawn with the reference value,
      // so at the reference length.
      const double R = kesu_drawings::LoadArrowReference(outline);
      const double length = p.D(47);
      // The horizontal part of a load at `at`: pushing towards the valley
      // for a positive value, towards the mountain for a negative one.
      auto horizontalArrow = [&](const CSketchLoad& load, XY at) {
        if (load.h > 0) {
          tool.DrawPointLoad2D(c, at, R, length, R, 270, load.id, "", -1, false, 32);
        } else if (load.h < 0) {
          tool.DrawPointLoad2D(c, XY{at.x + length, at.y}, R, length, R, 90, load.id, "", -1, false, 32);
        }
      };
      for (const CSketchLoad& load : outline.surfaceLoads) {
        tool.DrawLineLoad2D(c, load.p1.x, load.p1.y, load.p2.x, load.p2.y, R, length, load.v1, load.v2, 0, load.id,
                            "", "", -1);
        horizontalArrow(load, load.p2);
      }
      for (const CSketchLoad& load : outline.lineLoads) {
        if (load.v1 != 0) tool.DrawPointLoad2D(c, load.p1, R, length, R, 0, load.id, "", -1, false, 32);
        horizontalArrow(load, load.p1);
      }
    }

    tool.DrawAxisCross2D(c, 10, false, "X", false, "Y", 10);
    tool.Finish2D(c);
  });
}
