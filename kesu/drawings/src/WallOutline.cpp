// The cantilever wall's outline: every point and point list the 2D and 3D
// sketches draw, computed from the sketch parameters and the wall's layers
// and loads.
#include <algorithm>
#include <cmath>
#include <limits>

#include "SketchInput.h"
#include "WallSketch.h"

namespace kesu_drawings {

bool IsFinite(XY p) { return std::isfinite(p.x) && std::isfinite(p.y); }

XY IntersectLines(XY a1, XY a2, XY b1, XY b2) {
  const double rx = a2.x - a1.x, ry = a2.y - a1.y;
  const double sx = b2.x - b1.x, sy = b2.y - b1.y;
  const double denominator = rx * sy - ry * sx;
  const double inf = std::numeric_limits<double>::infinity();
  if (denominator == 0 || !std::isfinite(denominator)) return XY{inf, inf};
  const double t = ((b1.x - a1.x) * sy - (b1.y - a1.y) * sx) / denominator;
  return XY{a1.x + t * rx, a1.y + t * ry};
}

double LoadArrowReference(const CKesuData::CWallSketchOutline& o) {
  double R = o.largestLoad;
  if (R > 0) return R;
  for (const auto* loads : {&o.surfaceLoads, &o.lineLoads})
    for (const CKesuData::CSketchLoad& load : *loads) R = std::max({R, load.v1, std::fabs(load.h)});
  return R;
}

}  // namespace kesu_drawings

using kesu_drawings::IntersectLines;
using kesu_drawings::IsFinite;
using kesu_drawings::SketchLayer;

namespace {

XY Add(XY p, double dx, double dy) { return XY{p.x + dx, p.y + dy}; }

// The x where the horizontal at y meets the line a-b; `fallback` when it
// does not.
double XAtY(XY a, XY b, double y, double fallback) {
  const XY p = IntersectLines(a, b, XY{0, y}, XY{1, y});
  return IsFinite(p) ? p.x : fallback;
}

}  // namespace

bool CKesuData::HasBothFoundationProjections() const {
  return geom.fund_bv.GetValue() != 0 && geom.fund_bh.GetValue() != 0;
}

XY CKesuData::GetFacePointAtDepth(double depth, const std::vector<XY>& face, XY foot, XY crown) const {
  const std::vector<SketchLayer> layers = kesu_drawings::SketchLayers(*this);
  // The layers passed before the one the depth lies in.
  size_t passed = 0;
  double sum = 0;
  for (const SketchLayer& layer : layers) {
    if (sum + layer.sd > depth) break;
    sum += layer.sd;
    ++passed;
  }
  const long long n = static_cast<long long>(face.size());
  const long long upperIndex = n - static_cast<long long>(passed) - 1;
  const bool onFace = upperIndex >= 0 && upperIndex < n;
  const XY upper = onFace ? face[upperIndex] : Add(crown, 0, 1);
  // The face's next point down (the foot itself at the bottom): a point
  // below the foot would miss a slanted face.
  const XY lower = onFace && upperIndex >= 1 ? face[upperIndex - 1] : Add(foot, 0, -1);
  const double y = crown.y - depth;
  const XY p = IntersectLines(upper, lower, XY{crown.x, y}, XY{crown.x + 1, y});
  return IsFinite(p) ? p : XY{upper.x, y};
}

void CKesuData::BuildWallOutline(CWallSketchOutline& out, CWallSketchParams params) const {
  const CWallSketchParams& p = params;
  const std::vector<SketchLayer> layers = kesu_drawings::SketchLayers(*this);
  const size_t n = layers.size();
  XY* P = out.P;
  const double s = p.D(35);
  (void)s;
  const double width = p.bv + p.bm + p.bh;

  // Foundation.
  P[0] = XY{0, 0};
  P[1] = XY{width, -width * std::tan(p.sn)};
  P[2] = XY{0, p.dv};
  P[3] = XY{P[1].x, P[1].y + p.dh};
  P[21] = XY{p.bv + p.bm / 2, -1};
  P[22] = XY{P[21].x, 1};
  P[23] = XY{p.bv, -1};
  P[24] = XY{p.bv, 1};
  P[25] = XY{p.bv + p.bm, -1};
  P[26] = XY{p.bv + p.bm, 1};
  P[36] = IntersectLines(P[0], P[1], P[21], P[22]);
  if (!IsFinite(P[36])) P[36] = XY{P[21].x, 0};
  P[35] = XY{P[36].x, P[36].y + p.dm};
  P[4] = IntersectLines(P[23], P[24], P[2], P[35]);
  if (!IsFinite(P[4])) P[4] = XY{p.bv, P[2].y};
  P[5] = IntersectLines(P[25], P[26], P[3], P[35]);
  if (!IsFinite(P[5])) P[5] = XY{p.bv + p.bm, P[3].y};

  // Stem: the faces walked from the layer at the foot up to the crown.
  out.backFace.assign(1, P[5]);
  out.frontFace.assign(1, P[4]);
  double sum = 0;
  long long k = -1;
  for (size_t i = 0; i < n; ++i) {
    sum += layers[i].sd;
    if (sum >= p.hw) {
      k = static_cast<long long>(i);
      break;
    }
  }
  // The wall thickness at the top of layer j. Only the points above the
  // first one replace a thickness of 0 by 1 cm.
  auto thicknessAt = [&](long long j) { return j >= 1 ? layers[j - 1].wdu : p.dwo; };
  auto thicknessAbove = [&](long long j) {
    const double w = thicknessAt(j);
    return w == 0 ? 0.01 : w;
  };
  XY a{};
  double w = 0;
  long long next = 0;
  if (k >= 0) {
    const SketchLayer& layer = layers[k];
    if (sum > p.hw) {
      // The back face shifts in proportion to the part of the layer within
      // the wall height, which lies between none and all of the layer. A
      // negative height or thickness puts the part outside, and over a
      // layer of 1e-300 m the proportion would run to 1e300 or beyond the
      // doubles: it is kept to the layer's own shift at most.
      const double part = layer.sd - (sum - p.hw);
      const double share = layer.sd != 0 ? std::clamp(part / layer.sd, 0.0, 1.0) : 0;
      a = XY{P[5].x - layer.deltax * share, P[35].y + part};
    } else {
      a = XY{P[5].x - layer.deltax, P[35].y + layer.sd};
    }
    w = thicknessAt(k);
    next = k - 1;
  } else if (n > 0) {
    a = XY{P[5].x, P[35].y + p.hw - sum};
    w = layers[n - 1].wdu;
    next = static_cast<long long>(n) - 1;
  } else {
    a = XY{P[5].x, P[35].y + p.hw};
    w = p.dwo;
    next = -1;
  }
  out.backFace.push_back(a);
  out.frontFace.push_back(XY{a.x - w, a.y});
  for (long long j = next; j >= 0; --j) {
    a = XY{a.x - layers[j].deltax, a.y + layers[j].sd};
    w = thicknessAbove(j);
    out.backFace.push_back(a);
    out.frontFace.push_back(XY{a.x - w, a.y});
  }
  P[6] = out.frontFace.back();
  P[7] = out.backFace.back();

  // The back-face point at the top of layer i, when the face has one.
  const long long nb = static_cast<long long>(out.backFace.size());
  auto topOfLayer = [&](size_t i, XY* point) {
    const long long index = nb - 1 - static_cast<long long>(i);
    if (index < 0 || index >= nb) return false;
    *point = out.backFace[index];
    return true;
  };

  // Backfill, terrain and berm.
  P[8] = P[5];
  for (size_t i = 0; i < n; ++i) {
    if (layers[i].HasSoil()) {
      if (!topOfLayer(i, &P[8])) P[8] = P[5];
      break;
    }
  }
  const double d36 = p.D(36);
  P[9] = Add(P[8], d36, d36 * std::tan(p.gn));
  P[10] = Add(P[8], p.ba, p.ba * std::tan(p.gn));
  P[11] = XY{P[9].x, P[9].y + p.bd};
  P[27] = XY{P[9].x, P[10].y + (d36 - p.ba) * std::tan(p.bn)};
  P[28] = XY{P[11].x - 1, P[11].y - std::tan(p.gn)};
  if (P[11].y >= P[27].y) {
    P[11].y = P[27].y;
    P[12] = P[10];
  } else {
    P[12] = IntersectLines(P[11], P[28], P[10], P[27]);
    if (!IsFinite(P[12])) P[12] = P[10];
  }
  P[13] = XY{P[9].x, std::min(P[0].y, P[1].y) - p.D(37)};
  P[14] = XY{P[0].x - p.D(38), P[13].y};
  P[15] = XY{P[14].x, P[6].y - p.ttal};
  P[16] = GetFacePointAtDepth(p.ttal, out.frontFace, P[4], P[6]);
  if (P[0].y > P[15].y) {
    P[15].y = P[0].y;
    P[16] = P[0];
  }

  // Soil-layer lines, from the top down.
  out.layerLeft.clear();
  out.layerRight.clear();
  double y = P[7].y;
  for (size_t i = 0; i < n; ++i) {
    XY top{};
    if (topOfLayer(i, &top)) {
      double right = P[13].x;
      if (!layers[i].HasSoil()) {
        // A layer without soil ends where its line meets the ground.
        if (p.berm) {
          if (y > P[11].y) {
          } else if (y > P[12].y) {
            right = XAtY(P[11], P[12], y, right);
          } else if (y > P[10].y) {
            right = XAtY(P[10], P[12], y, right);
          } else if (y > P[8].y) {
            right = XAtY(P[8], P[9], y, right);
          }
        } else {
          right = std::min(P[13].x, XAtY(P[8], P[9], y, P[13].x));
        }
      }
      out.layerLeft.push_back(XY{top.x, y});
      out.layerRight.push_back(XY{right, y});
    }
    y -= layers[i].sd;
    if (y < P[13].y) y = P[13].y - 0.01;
  }
  XY bottom{};
  if (n > 0 && topOfLayer(n, &bottom)) {
    out.layerLeft.push_back(XY{bottom.x, y});
    out.layerRight.push_back(XY{P[13].x, y});
  }
  P[37] = XY{P[35].x, P[13].y};

  // Groundwater.
  P[17] = XY{P[15].x, P[6].y - p.tgt};
  P[18] = GetFacePointAtDepth(p.tgt, out.frontFace, P[4], P[6]);
  if (P[0].y > P[18].y) {
    const XY q = IntersectLines(P[0], P[1], P[17], P[18]);
    if (IsFinite(q)) P[18] = q;
  }
  P[19] = GetFacePointAtDepth(p.tgb, out.backFace, P[5], P[7]);
  P[20] = XY{P[13].x, P[7].y - p.tgb};
  if (P[5].y > P[19].y) {
    const XY q = IntersectLines(P[5], P[7], P[19], P[20]);
    if (IsFinite(q)) P[19] = q;
  }
  if (P[3].y > P[19].y) P[19].x = P[3].x;

  // Dimension and reference points.
  const double d39 = p.D(39), d40 = p.D(40);
  P[38] = XY{P[0].x, P[13].y - d39};
  P[39] = Add(P[38], p.bv, 0);
  P[40] = Add(P[39], p.bm, 0);
  P[41] = Add(P[40], p.bh, 0);
  P[42] = XY{P[14].x - 2 * d39, P[0].y};
  P[43] = XY{P[42].x, P[2].y};
  P[44] = P[36];
  P[45] = P[35];
  P[46] = XY{P[13].x + 2 * d39, P[1].y};
  P[47] = XY{P[46].x, P[3].y};
  P[48] = XY{P[42].x - d39, P[35].y};
  P[49] = XY{P[48].x, P[6].y};
  P[50] = XY{P[6].x, P[6].y + d39};
  P[51] = XY{P[7].x, P[50].y};
  P[52] = P[1];
  P[53] = XY{P[1].x - d40, P[1].y};
  P[54] = P[8];
  P[55] = XY{P[8].x + d40, P[8].y};
  P[56] = P[10];
  P[57] = XY{P[10].x + d40, P[10].y};
  P[58] = XY{P[8].x, P[51].y + 0.7 * d39};
  P[59] = XY{P[10].x, P[58].y};
  P[60] = XY{P[47].x, P[9].y};
  P[61] = XY{P[60].x, P[9].y + p.bd};
  P[62] = XY{P[15].x, P[6].y - p.ttal};
  P[63] = XY{P[15].x, P[6].y};
  P[64] = XY{P[15].x - d39, P[17].y};
  P[65] = XY{P[64].x, P[17].y + p.tgt};
  P[66] = XY{P[13].x + d39, P[20].y};
  P[67] = XY{P[66].x, P[20].y + p.tgb};

  // The layer-thickness chain.
  out.chain.assign(1, XY{P[46].x + d39, P[7].y});
  for (const SketchLayer& layer : layers) out.chain.push_back(Add(out.chain.back(), 0, -layer.sd));

  // Loads, each with its own item. The arrows' reference is the largest
  // vertical value of the area and strip loads: a line load or a
  // horizontal value does not shrink their arrows.
  out.surfaceLoads.clear();
  out.lineLoads.clear();
  out.largestLoad = 0;
  for (INT_PTR i = 0; i < lasten.GetSize(); ++i) {
    const CWallLoad& load = lasten[i];
    CSketchLoad l;
    l.v1 = l.v2 = kesu_drawings::SketchLength(load.v.GetValue());
    l.id = kesu_drawings::kLoadItem + static_cast<int>(i);
    const double x = kesu_drawings::SketchLength(load.x.GetValue());
    const double yy = kesu_drawings::SketchLength(load.y.GetValue());
    switch (load.art) {
      case kAreaLoad:
        if (load.seite == kValleySide) {
          l.p1 = P[15];
          l.p2 = P[16];
        } else {
          const double level = (p.berm ? P[11].y : P[9].y) + 0.85 * d39;
          l.p1 = XY{P[8].x, level};
          l.p2 = XY{p.berm ? P[11].x : P[9].x, level};
        }
        out.surfaceLoads.push_back(l);
        out.largestLoad = std::max(out.largestLoad, l.v1);
        break;
      case kPartialAreaLoad:
        l.p1 = XY{P[7].x + x, P[7].y - yy};
        l.p2 = Add(l.p1, kesu_drawings::SketchLength(load.b.GetValue()), 0);
        l.h = kesu_drawings::SketchLength(load.h.GetValue());
        out.surfaceLoads.push_back(l);
        out.largestLoad = std::max(out.largestLoad, l.v1);
        break;
      case kLineLoad:
        l.p1 = l.p2 = XY{P[7].x + x, P[7].y - yy};
        l.h = kesu_drawings::SketchLength(load.h.GetValue());
        out.lineLoads.push_back(l);
        break;
      default:
        continue;
    }
  }

  // Extents.
  const double d49 = p.D(49);
  P[69] = XY{P[48].x - d49, P[38].y - d49};
  P[70] = XY{P[46].x + d39 + d49, P[58].y + d49};
}
