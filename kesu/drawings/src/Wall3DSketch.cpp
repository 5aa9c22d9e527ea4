// The cantilever wall as a body in space on the preview's 3D graph: the
// cross-section extruded along the wall's length W, with the soil layers,
// the backfill and the groundwater as further bodies inset from the wall's
// faces, dimensions in front of the wall and the loads as load surfaces.
#include <algorithm>
#include <cmath>
#include <limits>

#include "PolyField.h"
#include "SketchGuard.h"
#include "SketchInput.h"
#include "SketchTool.h"
#include "WallSketch.h"
#include "texttools.h"

using kesu_drawings::SketchLayer;

namespace {

XYZ At(XY p, double z) { return MakeXYZ(p.x, p.y, z); }

// The 3D control takes its coordinates as floats, and a point beyond their
// range reaches it as infinity and is refused: a ground line all but level
// meets a layer line far out, and extreme input puts points there. Such a
// body, dimension or load is left out. Half the range leaves room for the
// small insets and the turn the bodies get on their way.
constexpr double kFarthest = std::numeric_limits<float>::max() / 2;

bool Drawable(XY p) { return std::fabs(p.x) <= kFarthest && std::fabs(p.y) <= kFarthest; }

bool Drawable(const std::vector<XY>& points) {
  return std::all_of(points.begin(), points.end(), [](XY p) { return Drawable(p); });
}

// A body of the cross-section between the depths `near` and `far`
// (negative, |far| > |near|). Swept towards -z, so that the section keeps
// its x and lines up with the wall and the dimensions.
void DrawBody(CVistrel3D* c, const std::vector<XY>& section, COLORREF colour, double near, double far, bool edges) {
  if (!Drawable(section)) return;
  CPolyField field(c, colour, TRUE);
  field.BuildExtrusion(MakeXYZ(0, 0, near), MakeXYZ(0, 0, far), section);
  field.Draw(c, edges ? TRUE : FALSE);
}

}  // namespace

void CKesuData::Draw3DSketch(int option) {
  // The export, the main dialog and the results page call this for every
  // variant: a gabion wall is drawn as one.
  if (IsVariant("G3")) {
    DrawGabion3DSketch(option);
    return;
  }
  kesu_drawings::RunGuarded("3D sketch", [&] {
    CWallSketchParams params;
    BuildWallSketchParams(params);
    CWallSketchOutline outline;
    BuildWallOutline(outline, params);
    CVistrel3D* const c = m_pGraph3D;
    if (c == nullptr) return;
    const CWallSketchParams& p = params;
    const CSketchColors& colours = p.colors;
    const XY* P = outline.P;
    const double W = p.D(41);
    const double s = p.D(35);
    const std::vector<SketchLayer> layers = kesu_drawings::SketchLayers(*this);
    CSketchTool tool;
    tool.ResetStyles();

    // The text height the 2D view of the outline would have, measured
    // without touching the 2D sketch on the other page.
    const double t = kesu_drawings::MeasureSketchScale(m_pGraph2D, P[70].x - P[69].x, P[70].y - P[69].y,
                                                       kesu_drawings::SketchFontFactor(steu.schriftgrad3d) * 4);
    tool.SetTextSize3D(c, static_cast<float>(t), 16);
    tool.SetDisplayFlags3D(c, 0, 1, 1);
    if (m_pGraph2D != nullptr && m_pGraph2D->m_hWnd != nullptr) m_pGraph2D->SetViewMode(FALSE);
    tool.SetBackgroundColor3D(c, 0xFFFFFF);
    Init3DSketchMenu(c);
    tool.SetLine3D(c, colours.start3D, 0);

    // Soil layers: always there, the option picks faces or edges.
    // Soil only under the ground: where it falls away behind the wall,
    // above it there is none.
    const size_t lines = outline.layerLeft.size();
    const std::vector<XY> behind = kesu_drawings::GroundBehind(outline, p.berm);
    for (size_t i = 0; i + 1 < lines && i < layers.size(); ++i) {
      if (!layers[i].HasSoil()) continue;
      const XY& left = outline.layerLeft[i];
      const XY& right = outline.layerRight[i];
      const XY& lowerLeft = outline.layerLeft[i + 1];
      const XY& lowerRight = outline.layerRight[i + 1];
      std::vector<XY> section = kesu_drawings::LayerTopUnderGround(behind, left, right, lowerLeft.y);
      section.back().x += 0.01;
      section.insert(section.end(), {XY{lowerRight.x + 0.01, lowerRight.y}, lowerLeft});
      const double lower = lowerLeft.y;
      if (P[16].y > lower) {
        const double top = std::min(P[16].y, left.y);
        XY cut = kesu_drawings::IntersectLines(left, P[35], XY{0, top}, XY{1, top});
        if (!kesu_drawings::IsFinite(cut)) cut = XY{left.x, top};
        section.insert(section.end(), {XY{P[15].x, lower}, XY{P[15].x, top}, cut});
      }
      DrawBody(c, section, colours.Layer(i), -0.06, -W + 0.06, !steu.schichten3d);
    }

    // Groundwater bodies, only when switched on; no level line in 3D.
    if (steu.grundwasser3d) {
      if (p.waterValley) {
        std::vector<XY> section = kesu_drawings::ValleyWaterPolygon(outline, p.waterMountain);
        section[0] = XY{P[14].x - 0.02, P[14].y - 0.02};
        section[1] = XY{P[17].x - 0.02, P[17].y};
        DrawBody(c, section, colours.water3D, -0.02, -W + 0.02, false);
      }
      if (p.waterMountain) {
        std::vector<XY> section = kesu_drawings::MountainWaterPolygon(outline, p.waterValley);
        section[0] = XY{P[13].x + 0.02, P[13].y - 0.02};
        section[1] = XY{P[20].x + 0.02, P[20].y};
        // Without valley-side water the body closes round the toe through
        // P36, P0, (P14.x, P0.y), P14, P37: the two points on the soil's
        // left edge are inset by their places, since with s = 0 (no 2D
        // graph) they coincide with P0, which keeps its x.
        if (!p.waterValley && section.size() == 9) {
          section[6].x = P[14].x - 0.02;
          section[7].x = P[14].x - 0.02;
        }
        DrawBody(c, section, colours.water3D, -0.02, -W + 0.02, false);
      }
    }

    // The wall.
    tool.SetLine3D(c, colours.wallLine3D, 0);
    std::vector<XY> wall = kesu_drawings::WallPolygon(outline);
    if (Drawable(wall)) tool.DrawExtrusion3D(c, std::move(wall), -W, 0);

    // Dimensions in front of the wall.
    if (steu.bemassung3d) {
      const double z = p.D(45);
      tool.SetLine3D(c, 0xC04040, 0);
      auto dimension = [&](XY a, XY b, const CString& text) {
        if (Drawable(a) && Drawable(b)) tool.DrawDimension3D(c, At(a, z), At(b, z), text);
      };
      dimension(P[38], P[39], p.lbv);
      dimension(P[39], P[40], p.lbm);
      dimension(P[40], P[41], p.lbh);
      dimension(XY{P[2].x - s, P[2].y}, XY{P[0].x - s, P[0].y}, p.ldv);
      dimension(P[44], P[45], p.ldm);
      dimension(XY{P[3].x + s, P[3].y}, XY{P[1].x + s, P[1].y}, p.ldh);
      dimension(P[48], P[49], p.lhw);
      dimension(P[50], P[51], p.ldwo);
      if (p.berm) {
        dimension(P[58], P[59], p.lba);
        dimension(P[60], P[61], p.lbd);
      }
      dimension(P[62], P[63], p.lttal);
      if (p.waterValley) dimension(P[64], P[65], p.ltgt);
      if (p.waterMountain) dimension(P[66], P[67], p.ltgb);
      for (size_t i = 0; i < layers.size() && i + 1 < outline.chain.size(); ++i) {
        dimension(outline.chain[i], outline.chain[i + 1], DoubleToString(layers[i].sd, 2) + " m");
      }
    }

    // The backfill, inset from the wall's faces.
    std::vector<XY> soil{XY{P[13].x - 0.02, P[13].y + 0.02}, XY{P[14].x + 0.02, P[14].y + 0.02},
                         XY{P[15].x + 0.02, P[15].y - 0.02}, XY{P[16].x - 0.02, P[16].y - 0.02},
                         P[35],
                         XY{P[8].x + 0.02, P[8].y - 0.02},
                         XY{P[10].x - 0.02, P[10].y - 0.02}};
    if (p.berm) soil.insert(soil.end(), {P[12], P[11]});
    soil.push_back(P[9]);
    DrawBody(c, soil, colours.soil3D, -0.06, -W + 0.06, !steu.erdreich3d);

    if (steu.lasten3d) {
      // Measured as in the 2D sketch: horizontal values and line loads are
      // drawn with the reference value, so at the reference size.
      const double R = kesu_drawings::LoadArrowReference(outline);
      const double size = p.D(48);
      const double nearZ = 0.02, farZ = -W - 0.02;
      auto horizontal = [&](const CSketchLoad& load, XY at) {
        if (load.h > 0) {
          tool.DrawLineLoad3D(c, At(at, farZ), At(at, nearZ), R, size, R, R, MakeXYZ(-1, 0, 0), "", "", -1);
        } else if (load.h < 0) {
          const XY shifted{at.x + size, at.y};
          tool.DrawLineLoad3D(c, At(shifted, farZ), At(shifted, nearZ), R, size, R, R, MakeXYZ(1, 0, 0), "", "", -1);
        }
      };
      for (const CSketchLoad& load : outline.surfaceLoads) {
        if (!Drawable(load.p1) || !Drawable(load.p2)) continue;
        const float v1 = static_cast<float>(load.v1), v2 = static_cast<float>(load.v2);
        tool.DrawPolylineLoad3D(c,
                                {{At(load.p1, nearZ), v1}, {At(load.p2, nearZ), v2}, {At(load.p2, farZ), v2},
                                 {At(load.p1, farZ), v1}},
                                R, size, MakeXYZ(0, -1, 0), "", -1);
        horizontal(load, load.p2);
      }
      for (const CSketchLoad& load : outline.lineLoads) {
        if (!Drawable(load.p1)) continue;
        if (load.v1 != 0) {
          tool.DrawLineLoad3D(c, At(load.p1, farZ), At(load.p1, nearZ), R, size, R, R, MakeXYZ(0, -1, 0), "", "", -1);
        }
        horizontal(load, load.p1);
      }
    }

    tool.SetAxisLabels3D(c, 1, "X", "-Y", "Z");
    tool.Finish3D(c);
  });
}
