// The gabion wall's sketch parameters and outline: the stacked baskets, the
// foundation under them, the soil box with terrain, berm and groundwater,
// the soil layers around the blocks, and the dimension points. Everything in
// centimetres, x towards the mountain side, origin at the foot of the
// wall's reference line.
#include <algorithm>
#include <cmath>

#include "SketchInput.h"
#include "WallSketch.h"
#include "mathtools.h"
#include "texttools.h"

using kesu_drawings::IntersectLines;
using kesu_drawings::IsFinite;
using kesu_drawings::SketchAngle;
using kesu_drawings::SketchLength;

namespace {

XY Plus(XY a, XY b) { return XY{a.x + b.x, a.y + b.y}; }
XY Times(XY a, double f) { return XY{a.x * f, a.y * f}; }
XY Mid(XY a, XY b) { return XY{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The label of a width or depth (cm shown in m), a thickness (cm) and an
// angle; the symbol for 0.
CString WidthLabel(double cm, const char* symbol) {
  return cm != 0 ? DoubleToString(cm / 100.0, 3) + " m" : CString(symbol);
}
CString ThicknessLabel(double cm, const char* symbol) {
  return cm != 0 ? DoubleToString(cm, 1) + " cm" : CString(symbol);
}
CString AngleLabel(double radians, const char* symbol) {
  return radians != 0 ? DoubleToString(RadToDeg(radians), 1) + " °" : CString(symbol);
}

}  // namespace

void CKesuData::BuildGabionSketchParams(CGabionSketchParams& params) {
  CGabionSketchParams& p = params;
  InitSketchColors(p.colors);
  p.thetaW = SketchAngle(geom.wand_neig.GetValue());
  p.thetaG = SketchAngle(geom.gab_neig.GetValue());
  p.as = SketchAngle(geom.fund_sohlneigung.GetValue());
  p.ab = SketchAngle(geom.berme_neigung.GetValue());
  p.agb = SketchAngle(geom.gela_neigung);
  p.dv = SketchLength(geom.fund_dv.GetValue());
  p.bv = SketchLength(geom.fund_bv.GetValue()) * 100;
  p.dm = SketchLength(geom.fund_dm.GetValue());
  p.bm = SketchLength(geom.fund_bm.GetValue()) * 100;
  p.dh = SketchLength(geom.fund_dh.GetValue());
  p.bh = SketchLength(geom.fund_bh.GetValue()) * 100;
  p.ba = SketchLength(geom.berme_abstand.GetValue()) * 100;
  p.bd = SketchLength(geom.berme_dicke.GetValue()) * 100;
  p.tg = SketchLength(bome.tg.GetValue()) * 100;
  p.ttal = SketchLength(tal.tiefe_tal.GetValue()) * 100;

  // A group with no courses, a negative width or a negative height is left
  // out of the stack and of H: a negative count would lower the wall, and
  // baskets stacked downwards or inside out have no back face for the soil
  // layers to follow. A group still being typed in (width or height 0) is
  // stacked as it stands. A damaged count draws at most the most courses a
  // sketch draws.
  p.courses.clear();
  p.H = 0;
  long long total = 0;
  for (INT_PTR i = 0; i < geom.gabionen.GetSize(); ++i) {
    const CGabionGroup& group = geom.gabionen[i];
    CGabionSketchParams::Course course{group.anzahl, SketchLength(group.breite.GetValue()) * 100,
                                       SketchLength(group.hoehe.GetValue()) * 100};
    if (course.count <= 0 || course.width < 0 || course.height < 0) course.count = 0;
    course.count = static_cast<int>(std::min<long long>(course.count, kesu_drawings::kMostCourses - total));
    total += course.count;
    p.H += course.count * course.height;
    p.courses.push_back(course);
  }
  p.soilLayers.clear();
  for (INT_PTR i = 0; i < schichten.GetSize(); ++i) {
    const double gamma = schichten[i].gamma.GetValue(), moist = schichten[i].gamma_feucht.GetValue();
    const double weight = std::max(std::isfinite(gamma) ? gamma : 0, std::isfinite(moist) ? moist : 0);
    p.soilLayers.push_back(XY{SketchLength(schichten[i].sd.GetValue()) * 100, weight});
  }
  p.berm = geom.mitberme != 0;
  p.water = p.tg > 0;
  p.reference = true;

  p.lbv = WidthLabel(p.bv, "bv");
  p.lbm = WidthLabel(p.bm, "bm");
  p.lbh = WidthLabel(p.bh, "bh");
  p.ldv = ThicknessLabel(p.dv, "dv");
  p.ldm = ThicknessLabel(p.dm, "dm");
  p.ldh = ThicknessLabel(p.dh, "dh");
  // An angle's label shows the angle entered, also one steeper than the
  // sketch draws it.
  const auto entered = [](double degrees) { return std::isfinite(degrees) ? DegToRad(degrees) : 0.0; };
  p.lagb = AngleLabel(entered(geom.gela_neigung), "agb");
  p.lba = WidthLabel(p.ba, "ba");
  p.lbd = WidthLabel(p.bd, "bd");
  p.lab = AngleLabel(entered(geom.berme_neigung.GetValue()), "ab");
  p.las = AngleLabel(entered(geom.fund_sohlneigung.GetValue()), "as");
  p.ltg = WidthLabel(p.tg, "tg");
  p.lttal = WidthLabel(p.ttal, "ttal");

  const double width = p.bv + p.bm + p.bh;
  p.Z = 0.1 * std::sqrt(p.H * p.H + width * width);
  p.Z2 = 2 * p.Z;
  p.Z1 = p.Z;
  p.Z15 = 1.5 * p.Z;
  p.depth = 100;
  p.Z05 = 0.5 * p.Z;
}

void CKesuData::BuildGabionOutline(CGabionSketchOutline& out, CGabionSketchParams params) const {
  const CGabionSketchParams& p = params;
  XY* Q = out.Q;
  const double Z = p.Z;

  // Stacking: the last group at the bottom, the first on top.
  const XY base{-std::cos(p.thetaG), std::sin(p.thetaG)};
  const XY up{std::sin(p.thetaG), std::cos(p.thetaG)};
  const double tw = std::tan(p.thetaW);
  const XY refDirection{tw, 1};
  out.blocks.clear();
  XY a{0, 0};
  for (auto group = p.courses.rbegin(); group != p.courses.rend(); ++group) {
    for (int k = 0; k < group->count; ++k) {
      const double w = group->width, h = group->height;
      XY b = a;
      if (p.thetaG > p.thetaW) {
        // Slide along the base so that the back-top corner meets the
        // reference line.
        const double t = (tw * (a.y + h * up.y) - a.x - h * up.x) / (base.x - tw * base.y);
        b = Plus(a, Times(base, t));
      }
      const XY frontBottom = Plus(b, Times(base, w));
      const XY frontTop = Plus(frontBottom, Times(up, h));
      const XY backTop = Plus(b, Times(up, h));
      out.blocks.push_back({b, frontBottom, frontTop, backTop});
      const XY next = IntersectLines(backTop, frontTop, XY{0, 0}, refDirection);
      a = IsFinite(next) ? next : backTop;
    }
  }
  const bool blocks = !out.blocks.empty();
  const std::vector<XY> none{XY{0, 0}, XY{0, 0}, XY{0, 0}, XY{0, 0}};
  const std::vector<XY>& lowest = blocks ? out.blocks.front() : none;
  const std::vector<XY>& top = blocks ? out.blocks.back() : none;
  Q[0] = top[3];
  Q[1] = Mid(top[2], top[3]);
  const XY mb = Mid(lowest[0], lowest[1]);
  Q[4] = XY{0, 0};
  Q[5] = XY{p.H * tw, p.H};
  out.lines[0] = {Q[4], Q[5]};
  out.lines[1] = {lowest[1], lowest[2]};
  out.lines[2] = {lowest[0], lowest[3]};
  out.lines[3] = {mb, Q[1]};

  // Foundation, always computed.
  const XY s{mb.x, mb.y - p.dm};
  const double ts = std::tan(p.as);
  auto sole = [&](double x) { return XY{x, s.y - (x - s.x) * ts}; };
  const XY h1 = sole(s.x + p.bm / 2 + p.bh);
  const XY h2{h1.x, h1.y + (p.dh > 0 ? p.dh : p.dh + p.dm)};
  const XY t1 = sole(s.x - p.bm / 2 - p.bv);
  const XY t2{t1.x, t1.y + (p.dv > 0 ? p.dv : p.dv + p.dm)};
  const XY soleDirection{1, -ts};
  XY f1 = IntersectLines(h2, Plus(h2, soleDirection), out.lines[2].p1, out.lines[2].p2);
  if (!IsFinite(f1)) f1 = lowest[0];
  XY f2 = IntersectLines(t2, Plus(t2, soleDirection), out.lines[1].p1, out.lines[1].p2);
  if (!IsFinite(f2)) f2 = lowest[1];
  out.foundation = {mb, lowest[0], f1, h2, h1, s, t1, t2, f2, lowest[1]};

  // Soil box, terrain, berm and groundwater. A wall without a foundation
  // (none is drawn unless both projections are given) stands on its lowest
  // basket: the box is measured from that basket's front and back faces,
  // else toe and heel would fall onto the base's middle and the ground
  // would shrink to a box under the baskets.
  const bool footing = p.bv != 0 && p.bh != 0;
  const XY valleyFoot = footing ? t1 : lowest[1];
  const XY mountainFoot = footing ? h1 : lowest[0];
  Q[3] = XY{valleyFoot.x - p.Z2, std::min(mountainFoot.y, valleyFoot.y) - p.Z15};
  Q[2] = XY{mountainFoot.x + p.Z2, Q[3].y};
  const double yt = Q[0].y - p.ttal;
  const double yw = Q[0].y - p.tg;
  double yb = Q[0].y;
  for (const XY& layer : p.soilLayers) {
    if (layer.y > 0) break;
    yb -= layer.x;
  }
  const XY gs{Q[0].x, yb};
  const double ta = std::tan(p.agb);
  // The box reaches past the start of a berm by its usual margin: a berm
  // beginning beyond the box's edge rose from there backwards and down to
  // it, outside the box, and the berm itself was not drawn.
  if (p.berm && std::isfinite(p.ba) && gs.x + p.ba + p.Z2 > Q[2].x) Q[2].x = gs.x + p.ba + p.Z2;
  const XY e{Q[2].x, yb + (Q[2].x - Q[0].x) * ta};
  std::vector<XY> berm;
  XY bs = gs;
  if (p.berm) {
    bs = Plus(gs, XY{p.ba, p.ba * ta});
    Q[6] = bs;
    Q[7] = e;
    berm.push_back(bs);
    const double tb = std::tan(p.ab);
    const double run = tb > ta ? p.bd / (tb - ta) : INFINITY;
    // A crest behind the berm's start (a damaged height or slope) is none:
    // the berm then rises to the box's edge.
    if (run >= 0 && bs.x + run < Q[2].x) {
      const XY crest{bs.x + run, bs.y + run * tb};
      berm.push_back(crest);
      berm.push_back(XY{Q[2].x, crest.y + (Q[2].x - crest.x) * ta});
    } else {
      berm.push_back(XY{Q[2].x, bs.y + (Q[2].x - bs.x) * tb});
    }
  }
  auto centreAt = [&](double y) {
    const XY c = IntersectLines(out.lines[3].p1, out.lines[3].p2, XY{0, y}, XY{1, y});
    return IsFinite(c) ? c : XY{mb.x, y};
  };
  out.soil = {XY{Q[3].x, yt}, centreAt(yt), p.soilLayers.empty() ? Q[0] : centreAt(yb), gs};
  out.soil.insert(out.soil.end(), berm.begin(), berm.end());
  out.soil.insert(out.soil.end(), {e, Q[2], Q[3]});
  Q[32] = Q[3];
  Q[33] = XY{Q[3].x, yw};
  Q[34] = XY{Q[2].x, yw};
  Q[35] = Q[2];

  // Dimension points.
  Q[8] = XY{Q[3].x - Z, t2.y};
  Q[9] = XY{Q[3].x - Z, t1.y};
  Q[10] = mb;
  Q[11] = s;
  Q[12] = XY{Q[2].x + Z, h2.y};
  Q[13] = XY{Q[2].x + Z, h1.y};
  Q[14] = XY{t1.x, Q[2].y - Z};
  Q[15] = XY{Q[14].x + p.bv, Q[14].y};
  Q[16] = XY{Q[15].x + p.bm, Q[14].y};
  Q[17] = XY{Q[16].x + p.bh, Q[14].y};
  Q[18] = XY{Q[3].x, Q[0].y};
  Q[19] = XY{Q[3].x, yt};
  Q[20] = XY{Q[0].x, Q[0].y + Z};
  Q[21] = XY{Q[0].x + p.ba, Q[0].y + Z};
  Q[22] = XY{Q[2].x + Z, e.y};
  Q[23] = XY{Q[2].x + Z, e.y + p.bd};
  // The sole's inclination is measured at the heel's bottom corner, also
  // for a wall whose foundation is not drawn.
  Q[24] = h1;
  Q[25] = XY{h1.x - Z, h1.y};
  Q[26] = gs;
  Q[27] = XY{gs.x + Z, gs.y};
  Q[28] = bs;
  Q[29] = XY{bs.x + Z, bs.y};
  Q[30] = XY{Q[3].x - p.Z2, Q[0].y};
  Q[31] = yw < Q[3].y ? Q[30] : XY{Q[30].x, yw};
  out.lowerLeft = XY{Q[30].x - p.Z05, Q[14].y - p.Z05};
  out.upperRight = XY{Q[12].x + p.Z05, std::max({Q[1].y, Q[23].y, Q[20].y}) + p.Z05};

  // Soil layers around the blocks: the back corners from the bottom up,
  // 0.1 inside each block, searched by height so that many layers and
  // blocks stay linear.
  std::vector<XY> back;
  back.reserve(out.blocks.size() * 2);
  for (const std::vector<XY>& block : out.blocks) {
    back.push_back(XY{block[0].x - 0.1, block[0].y + 0.1});
    back.push_back(XY{block[3].x - 0.1, block[3].y - 0.1});
  }
  auto backAt = [&](double y) {
    if (back.empty() || y <= back.front().y) return XY{mb.x, y};
    auto it = std::lower_bound(back.begin(), back.end(), y, [](const XY& point, double v) { return point.y < v; });
    if (it == back.end()) return XY{back.back().x, y};
    const XY hi = *it, lo = *(it - 1);
    const double x = hi.y == lo.y ? hi.x : lo.x + (hi.x - lo.x) * (y - lo.y) / (hi.y - lo.y);
    return XY{x, y};
  };
  out.layers.clear();
  double layerTop = Q[0].y;
  for (const XY& layer : p.soilLayers) {
    const double bottom = std::max(layerTop - layer.x, Q[3].y);
    if (layer.y > 0) {
      std::vector<XY> polygon{XY{Q[2].x, bottom}, XY{Q[2].x, layerTop}, backAt(layerTop)};
      // The back corners between the layer's top and bottom, downwards.
      const auto first = std::lower_bound(back.begin(), back.end(), layerTop,
                                          [](const XY& point, double v) { return point.y < v; });
      for (long long j = (first - back.begin()) - 1; j >= 0 && back[j].y > bottom; --j) polygon.push_back(back[j]);
      if (!back.empty() && bottom < back.front().y) {
        polygon.push_back(lowest[0]);
        polygon.push_back(mb);
        polygon.push_back(XY{mb.x, bottom});
      } else {
        polygon.push_back(backAt(bottom));
      }
      out.layers.push_back(std::move(polygon));
    }
    layerTop = bottom;
  }
}
