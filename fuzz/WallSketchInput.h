// Bytes as a cantilever-wall input: every value the sketches read
// (including NaN, infinities and huge or negative sizes), the layers, the
// loads and the sketch options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "KesuData.h"
#include "Vistrel.h"
#include "vistrel2d.h"
#include "vistrel3d.h"

namespace kesufuzz {

class WallBytes {
 public:
  WallBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  double Number() {
    const uint8_t kind = Byte();
    if (kind < 180) return (static_cast<int8_t>(Byte()) + Byte() / 256.0) / 8.0;  // sizes a wall has
    if (kind < 200) return 0;
    if (kind < 210) return std::numeric_limits<double>::quiet_NaN();
    if (kind < 220) return (kind & 1 ? 1 : -1) * std::numeric_limits<double>::infinity();
    if (kind < 230) return (kind & 1 ? 1 : -1) * 1e300;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(Byte()) << (8 * i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The sketch options, each for both views, and the font factors.
inline void FillOptions(WallBytes& in, CKesuData& data) {
  const uint8_t options = in.Byte();
  CSteuValues& s = data.steu;
  s.bemassung2d = s.bemassung3d = options & 1;
  s.lasten2d = s.lasten3d = (options >> 1) & 1;
  s.erdreich2d = s.erdreich3d = (options >> 2) & 1;
  s.grundwasser2d = s.grundwasser3d = (options >> 3) & 1;
  s.schichten2d = s.schichten3d = (options >> 4) & 1;
  s.schriftgrad2d = in.Number();
  s.schriftgrad3d = in.Number();
}

inline void FillWall(CKesuData& data, const uint8_t* bytes, size_t size) {
  WallBytes in(bytes, size);
  data.Reset();
  data.m_strModuleName = "G1";
  CKesuData::CGeomValues& g = data.geom;
  for (CDouble* value : {&g.wand_hw, &g.wand_dwo, &g.wand_dwu, &g.fund_dv, &g.fund_bv, &g.fund_dm, &g.fund_bm,
                         &g.fund_dh, &g.fund_bh, &g.fund_sohlneigung, &g.berme_abstand, &g.berme_dicke,
                         &g.berme_neigung, &data.tal.tiefe_tal, &data.bome.tgv, &data.bome.tgh}) {
    *value = in.Number();
  }
  g.gela_neigung = in.Number();
  g.mitberme = in.Byte() & 1;
  const int layers = in.Byte() % 9;
  for (int i = 0; i < layers; ++i) {
    CKesuData::CSoilLayer layer;
    layer.sd = in.Number();
    layer.gamma = in.Number();
    layer.wdu = in.Number() * 10;
    layer.deltax = in.Number() * 10;
    data.schichten.Add(layer);
  }
  const int loads = in.Byte() % 7;
  for (int i = 0; i < loads; ++i) {
    CKesuData::CWallLoad load;
    load.art = in.Byte() % 5;
    load.seite = in.Byte() & 1;
    load.v = in.Number();
    load.h = in.Number();
    load.x = in.Number();
    load.y = in.Number();
    load.b = in.Number();
    data.lasten.Add(load);
  }
  FillOptions(in, data);
}

// Bytes as a gabion-wall input: groups (damaged counts included), angles,
// foundation, berm, soil layers, groundwater and options.
inline void FillGabionWall(CKesuData& data, const uint8_t* bytes, size_t size) {
  WallBytes in(bytes, size);
  data.Reset();
  data.m_strModuleName = "G3";
  CKesuData::CGeomValues& g = data.geom;
  for (CDouble* value : {&g.wand_neig, &g.gab_neig, &g.fund_dv, &g.fund_bv, &g.fund_dm, &g.fund_bm, &g.fund_dh,
                         &g.fund_bh, &g.fund_sohlneigung, &g.berme_abstand, &g.berme_dicke, &g.berme_neigung,
                         &data.tal.tiefe_tal, &data.bome.tg}) {
    *value = in.Number() * 10;
  }
  g.gela_neigung = in.Number() * 10;
  g.mitberme = in.Byte() & 1;
  const int groups = in.Byte() % 6;
  for (int i = 0; i < groups; ++i) {
    CKesuData::CGabionGroup group;
    const uint8_t count = in.Byte();
    group.anzahl = count == 255 ? 2147483647 : count % 12 - 2;
    group.breite = in.Number();
    group.hoehe = in.Number();
    g.gabionen.Add(group);
  }
  const int layers = in.Byte() % 6;
  for (int i = 0; i < layers; ++i) {
    CKesuData::CSoilLayer layer;
    layer.sd = in.Number();
    layer.gamma = in.Number() * 10;
    layer.gamma_feucht = in.Number() * 10;
    data.schichten.Add(layer);
  }
  FillOptions(in, data);
}

// The fuzz targets' body: the input drawn in 2D and 3D on headless controls;
// a call the controls refused (a non-finite number) ends the run.
inline int DrawOnHeadlessControls(void (*fill)(CKesuData&, const uint8_t*, size_t), const uint8_t* bytes,
                                  size_t size) {
  static CWnd* host = [] {
    CWnd* h = new CWnd;
    h->CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 300, nullptr, nullptr);
    return h;
  }();
  CVistrel2D v2;
  CVistrel3D v3;
  v2.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 300), host, 1);
  v3.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(320, 0, 640, 300), host, 2);
  CKesuData data;
  fill(data, bytes, size);
  data.m_pGraph2D = &v2;
  data.m_pGraph3D = &v3;
  data.Draw2DSketch(0);
  data.Draw3DSketch(0);
  if (vistrel2d::RefusedCount(v2.m_hWnd) != 0 || Vistrel3DRefusedCount(v3.m_hWnd) != 0) std::abort();
  v2.DestroyWindow();
  v3.DestroyWindow();
  return 0;
}

}  // namespace kesufuzz
