// The cantilever wall's sketch parameters and outline against hand-computed
// values.
#include <cmath>
#include <array>
#include <limits>
#include <string>

#include "SketchTool.h"
#include "mathtools.h"
#include "WallSketchFixture.h"

namespace {

using Params = CKesuData::CWallSketchParams;
using Outline = CKesuData::CWallSketchOutline;

void ExpectPoint(XY got, double x, double y, const char* name) {
  EXPECT_NEAR(got.x, x, 1e-9) << name;
  EXPECT_NEAR(got.y, y, 1e-9) << name;
}

// An empty position of the cantilever wall, not attached to any graph.
class WallSketchData : public ::testing::Test {
 protected:
  WallSketchData() {
    data_.Reset();
    data_.m_strModuleName = "G1";
  }
  Params BuildParams() {
    Params p;
    data_.BuildWallSketchParams(p);
    return p;
  }
  Outline BuildOutline() {
    Outline o;
    data_.BuildWallOutline(o, BuildParams());
    return o;
  }
  // A wall 3 m high and 30 cm thick at the crown on a foundation 40 cm
  // thick throughout with a 0.5 m toe, 0.5 m under the stem and a heel.
  void SetWall(double heel) {
    data_.geom.wand_hw = 3.0;
    data_.geom.fund_bv = 0.5;
    data_.geom.fund_bm = 0.5;
    data_.geom.fund_bh = heel;
    data_.geom.wand_dwo = 30.0;
    data_.geom.fund_dv = data_.geom.fund_dm = data_.geom.fund_dh = 40.0;
  }
  void AddLayer(double sd, double gamma, double wduCm, double deltaxCm = 0) {
    CKesuData::CSoilLayer layer;
    layer.sd = sd;
    layer.gamma = gamma;
    layer.wdu = wduCm;
    layer.deltax = deltaxCm;
    data_.schichten.Add(layer);
  }
  CKesuData data_;
};

TEST_F(WallSketchData, OnlyAWallHeightFillsTheRestInProportionAndKeepsTheSymbols) {
  data_.geom.wand_hw = 3.0;
  const Params p = BuildParams();
  const struct {
    const char* name;
    double value;
    const CString& label;
    const char* text;
  } rows[] = {
      {"hw", p.hw, p.lhw, "3.00 m"},    {"bm", p.bm, p.lbm, "bm"},     {"dm", p.dm, p.ldm, "dm"},
      {"dv", p.dv, p.ldv, "dv"},        {"dh", p.dh, p.ldh, "dh"},     {"dwo", p.dwo, p.ldwo, "dwo"},
      {"dwu", p.dwu, p.ldwu, "dwu"},    {"bd", p.bd, p.lbd, "bd"},     {"bv", p.bv, p.lbv, "bv"},
      {"bh", p.bh, p.lbh, "bh"},        {"ba", p.ba, p.lba, "ba"},     {"tgt", p.tgt, p.ltgt, "0.00 m"},
      {"ttal", p.ttal, p.lttal, "ttal"}, {"bn", p.bn, p.lbn, "dn"},    {"sn", p.sn, p.lsn, "sn"},
  };
  const double expected[] = {3.0, 0.45, 0.525, 0.375, 0.375, 0.3, 0.45, 0.9375, 0, 0, 0, 0.0001, 0,
                             30 * kDegToRad, 0};
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_NEAR(rows[i].value, expected[i], 1e-12);
    EXPECT_STREQ(rows[i].label, rows[i].text);
  }
  // No 2D graph: no size unit and nothing derived from it.
  EXPECT_EQ(p.D(35), 0);
  EXPECT_EQ(p.D(39), 0);
  EXPECT_NEAR(p.D(41), 0.45, 1e-12);
  EXPECT_EQ(p.D(51), 25);
  EXPECT_EQ(p.colors.layers, (std::vector<COLORREF>{0x004B8C, 0x0050B4, 0x0050DC, 0x0050FF}));
}

TEST_F(WallSketchData, LabelsAndGroundwaterClampsFollowTheEnteredValues) {
  struct Case {
    const char* name;
    double tgv, tgh;
    double tgt, tgb;  // drawn
    const char* ltgt;
    const char* ltgb;
  };
  // hw 3, dm 0.4, bh 1, sole 5°: water deeper than 3.4875 m is not drawn.
  const Case cases[] = {
      {"water at the crown", 0, 2, 0.0001, 2, "0.00 m", "2.00 m"},
      {"negative is none", -1, 3.4, 0, 3.4, "tgt", "3.40 m"},
      {"below the foundation", 3.6, 3.48, 0, 3.48, "tgt", "3.48 m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data_.geom.wand_hw = 3.0;
    data_.geom.fund_dm = 40.0;
    data_.geom.fund_bh = 1.0;
    data_.geom.fund_sohlneigung = 5.0;
    data_.geom.berme_neigung = 20.0;
    data_.bome.tgv = c.tgv;
    data_.bome.tgh = c.tgh;
    const Params p = BuildParams();
    EXPECT_NEAR(p.tgt, c.tgt, 1e-12);
    EXPECT_NEAR(p.tgb, c.tgb, 1e-12);
    EXPECT_EQ(p.waterValley, c.tgt > 0);
    EXPECT_EQ(p.waterMountain, c.tgb > 0);
    EXPECT_STREQ(p.ltgt, c.ltgt);
    EXPECT_STREQ(p.ltgb, c.ltgb);
    EXPECT_STREQ(p.ldm, "40.0 cm");
    EXPECT_NEAR(p.dm, 0.4, 1e-12);
    EXPECT_STREQ(p.lsn, "5.0 °");
    EXPECT_STREQ(p.lbn, "20.0 °");
  }
}

// The drawing keeps lengths and angles within what a sketch can hold, but a
// label reads the value as entered.
TEST_F(WallSketchData, LabelsReadTheEnteredValueWhereTheDrawingIsBounded) {
  data_.geom.wand_hw = 3.0;
  data_.geom.fund_bv = 20000.0;
  data_.geom.fund_dm = 2.0e6;
  data_.geom.gela_neigung = 89.5;
  data_.geom.berme_neigung = -89.5;
  const Params p = BuildParams();
  const struct {
    const char* name;
    double drawn, expected;
    const CString& label;
    const char* text;
  } rows[] = {
      {"bv", p.bv, 1.0e4, p.lbv, "20000.00 m"},
      {"dm", p.dm, 1.0e4, p.ldm, "2000000.0 cm"},
      {"gn", p.gn, 89 * kDegToRad, p.lgn, "89.5 °"},
      {"bn", p.bn, -89 * kDegToRad, p.lbn, "-89.5 °"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(row.drawn, row.expected, 1e-12);
    EXPECT_STREQ(row.label, row.text);
  }
}

TEST_F(WallSketchData, WithoutAWallHeightTheFirstEnteredSizeIsTheReferenceOrTheNominalsStand) {
  // dm entered as 1.4 m: twice its nominal, so everything is twice nominal.
  data_.geom.fund_dm = 140.0;
  Params p = BuildParams();
  EXPECT_NEAR(p.hw, 8.0, 1e-12);
  EXPECT_NEAR(p.bm, 1.2, 1e-12);
  EXPECT_NEAR(p.dwo, 0.8, 1e-12);
  // Nothing usable entered (only an angle): the nominal wall.
  data_.Reset();
  data_.geom.gela_neigung = 10;
  p = BuildParams();
  EXPECT_NEAR(p.hw, 4.0, 1e-12);
  EXPECT_NEAR(p.bm, 0.6, 1e-12);
  EXPECT_NEAR(p.bn, 30 * kDegToRad, 1e-12);
  EXPECT_NEAR(p.gn, 10 * kDegToRad, 1e-12);
}

TEST_F(WallSketchData, TheSizeUnitIsMeasuredWithoutClearingTheGraph) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CVistrel2D graph;
  ASSERT_TRUE(graph.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
  data_.geom.wand_hw = 3.0;
  data_.m_pGraph2D = &graph;
  graph.DrawLine(0, 0, 1, 1);
  const Params p = BuildParams();
  EXPECT_EQ(vistrel2d::Items(graph.m_hWnd).size(), 1u);
  // The same as the toolkit's measure on a cleared drawing.
  for (const auto& [w, h] : {std::pair{0.45, 3.525}, std::pair{10.0, 1.0}, std::pair{3.0, 2.0}}) {
    EXPECT_NEAR(kesu_drawings::MeasureSketchScale(&graph, w, h, 55), CalcSketchScale(&graph, w, h, 55), 1e-9);
  }
  EXPECT_NEAR(p.D(35), CalcSketchScale(&graph, 0.45, 3.525, 55), 1e-9);
  EXPECT_NEAR(p.D(39), 0.45 * p.D(35), 1e-12);
  graph.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(WallSketchData, AWallWithoutLayersHasStraightFacesAndItsPointsWhereTheRulesPutThem) {
  SetWall(1.0);
  data_.tal.tiefe_tal = 1.0;
  data_.bome.tgv = 0;
  data_.bome.tgh = -1;
  const Outline o = BuildOutline();
  const struct {
    int n;
    double x, y;
  } points[] = {{0, 0, 0},     {1, 2, 0},       {2, 0, 0.4},   {3, 2, 0.4},   {35, 0.75, 0.4}, {36, 0.75, 0},
                {4, 0.5, 0.4}, {5, 1, 0.4},     {6, 0.7, 3.4}, {7, 1, 3.4},   {8, 1, 0.4},     {9, 2, 0.4},
                {13, 2, 0},    {14, 0, 0},      {15, 0, 2.4},  {17, 0, 3.3999}, {37, 0.75, 0}, {69, 0, 0},
                {70, 2, 3.4}};
  for (const auto& p : points) ExpectPoint(o.P[p.n], p.x, p.y, ("P" + std::to_string(p.n)).c_str());
  EXPECT_EQ(o.backFace.size(), 2u);
  EXPECT_EQ(o.frontFace.size(), 2u);
  // The valley terrain meets the slanted front face itself.
  ExpectPoint(o.P[16], 0.5 + 0.2 * 2.0 / 3.0, 2.4, "P16");
  EXPECT_TRUE(o.layerLeft.empty());
  EXPECT_EQ(o.chain.size(), 1u);
}

TEST_F(WallSketchData, LayersBuildTheStemFromTheFootUpwards) {
  struct Case {
    const char* name;
    std::vector<std::array<double, 4>> layers;  // sd, gamma, wdu cm, deltax cm
    std::vector<XY> back, front;
  };
  // hw 3 on a foundation of 0.4 under the stem (bv 0.5, bm 0.5, bh 1).
  const Case cases[] = {
      {"exact",
       {{1, 18, 25, 0}, {2, 19, 40, 10}},
       {{1, 0.4}, {0.9, 2.4}, {0.9, 3.4}},
       {{0.5, 0.4}, {0.65, 2.4}, {0.6, 3.4}}},
      {"overshooting",
       {{1, 18, 25, 0}, {4, 19, 40, 20}},
       {{1, 0.4}, {0.9, 2.4}, {0.9, 3.4}},
       {{0.5, 0.4}, {0.65, 2.4}, {0.6, 3.4}}},
      {"falling short",
       {{1, 18, 0, 0}, {1, 19, 40, 0}},
       {{1, 0.4}, {1, 1.4}, {1, 2.4}, {1, 3.4}},
       {{0.5, 0.4}, {0.6, 1.4}, {0.99, 2.4}, {0.7, 3.4}}},
      // The first point takes the thickness as entered, 0 included; only
      // the points above it turn 0 into 1 cm.
      {"falling short, no thickness at the bottom",
       {{1, 18, 40, 0}, {1, 19, 0, 0}},
       {{1, 0.4}, {1, 1.4}, {1, 2.4}, {1, 3.4}},
       {{0.5, 0.4}, {1, 1.4}, {0.6, 2.4}, {0.7, 3.4}}},
      {"exact, no thickness below the top layer",
       {{1, 18, 0, 0}, {2, 19, 40, 0}},
       {{1, 0.4}, {1, 2.4}, {1, 3.4}},
       {{0.5, 0.4}, {1, 2.4}, {0.7, 3.4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data_.Reset();
    SetWall(1.0);
    for (const auto& l : c.layers) AddLayer(l[0], l[1], l[2], l[3]);
    const Outline o = BuildOutline();
    ASSERT_EQ(o.backFace.size(), c.back.size());
    ASSERT_EQ(o.frontFace.size(), c.front.size());
    for (size_t i = 0; i < c.back.size(); ++i) {
      ExpectPoint(o.backFace[i], c.back[i].x, c.back[i].y, "back");
      ExpectPoint(o.frontFace[i], c.front[i].x, c.front[i].y, "front");
    }
    // The crown is hw above the foundation top in every case.
    EXPECT_NEAR(o.P[7].y, 3.4, 1e-12);
  }
}

TEST_F(WallSketchData, LayerLinesEndAtTheGroundForLayersWithoutSoil) {
  SetWall(3.0);
  data_.geom.gela_neigung = 45.0;
  AddLayer(1, 0, 30);   // air above the backfill: no soil
  AddLayer(1, -5, 30);  // a negative unit weight is no soil either
  AddLayer(1, 18, 30);
  AddLayer(5, 19, 30);  // reaching far below the foundation
  const Outline o = BuildOutline();
  // The backfill meets the wall at the top of the first layer with soil,
  // and the terrain rises at 45° from there to P9 = P8 + (bh, bh).
  ExpectPoint(o.P[8], 1, 1.4, "P8");
  ExpectPoint(o.P[9], 4, 4.4, "P9");
  ASSERT_EQ(o.layerLeft.size(), 4u);
  const double right[] = {3, 2, 4, 4};  // the first two stop at the terrain
  const double y[] = {3.4, 2.4, 1.4, 0.4};
  for (size_t i = 0; i < 4; ++i) {
    ExpectPoint(o.layerLeft[i], 1, y[i], "left");
    ExpectPoint(o.layerRight[i], right[i], y[i], "right");
  }
  ASSERT_EQ(o.chain.size(), 5u);
  EXPECT_NEAR(o.chain[0].y - o.chain[4].y, 8.0, 1e-9);
}

TEST_F(WallSketchData, AValleyTerrainDeeperThanTheWallSitsOnTheFoundation) {
  data_.geom.wand_hw = 3.0;
  data_.tal.tiefe_tal = 9.0;
  const Outline o = BuildOutline();
  EXPECT_EQ(o.P[15].y, o.P[0].y);
  ExpectPoint(o.P[16], o.P[0].x, o.P[0].y, "P16");
}

TEST_F(WallSketchData, TheFacePointOfTheExampleLiesOnTheSlantedFace) {
  kesutest::MakeExample(data_, "G1");
  const Outline o = BuildOutline();
  // P16 lies on the front-face segment at its height.
  const XY p16 = o.P[16];
  bool onFace = false;
  for (size_t i = 0; i + 1 < o.frontFace.size(); ++i) {
    const XY a = o.frontFace[i], b = o.frontFace[i + 1];
    if (p16.y < std::min(a.y, b.y) - 1e-9 || p16.y > std::max(a.y, b.y) + 1e-9 || a.y == b.y) continue;
    const double x = a.x + (b.x - a.x) * (p16.y - a.y) / (b.y - a.y);
    EXPECT_NEAR(p16.x, x, 1e-9);
    onFace = true;
  }
  EXPECT_TRUE(onFace);
}

TEST_F(WallSketchData, LoadsHaveAnItemEachAndTheAreaAndStripLoadsGiveTheReference) {
  data_.geom.wand_hw = 3.0;
  struct L {
    int art, seite;
    double v, h, x, y, b;
  };
  const L loads[] = {{1, 1, 5, 0, 0, 0, 0},  {1, 0, 3, 0, 0, 0, 0},  {7, 1, 99, 0, 0, 0, 0},
                     {2, 1, 4, -12, 1, 0.5, 2}, {3, 1, 20, 6, 0.5, 1, 0}};
  for (const L& l : loads) {
    CKesuData::CWallLoad load;
    load.art = l.art;
    load.seite = l.seite;
    load.v = l.v;
    load.h = l.h;
    load.x = l.x;
    load.y = l.y;
    load.b = l.b;
    data_.lasten.Add(load);
  }
  const Outline o = BuildOutline();
  ASSERT_EQ(o.surfaceLoads.size(), 3u);
  ASSERT_EQ(o.lineLoads.size(), 1u);
  EXPECT_EQ(o.surfaceLoads[0].id, 0x2000);
  EXPECT_EQ(o.surfaceLoads[1].id, 0x2001);
  EXPECT_EQ(o.surfaceLoads[2].id, 0x2003);  // the unknown kind 7 is skipped
  EXPECT_EQ(o.lineLoads[0].id, 0x2004);
  ExpectPoint(o.surfaceLoads[1].p1, o.P[15].x, o.P[15].y, "valley load");
  ExpectPoint(o.surfaceLoads[2].p1, o.P[7].x + 1, o.P[7].y - 0.5, "strip start");
  ExpectPoint(o.surfaceLoads[2].p2, o.P[7].x + 3, o.P[7].y - 0.5, "strip end");
  EXPECT_EQ(o.surfaceLoads[2].h, -12);
  ExpectPoint(o.lineLoads[0].p1, o.P[7].x + 0.5, o.P[7].y - 1, "line load");
  // The largest vertical value of the area and strip loads: not the line
  // load's 20, not the strip's horizontal 12.
  EXPECT_EQ(o.largestLoad, 5);
}

TEST_F(WallSketchData, NonFiniteAndAbsurdInputGivesFinitePoints) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  data_.geom.wand_hw = nan;
  data_.geom.fund_bv = inf;
  data_.geom.fund_bm = -2;
  data_.geom.fund_sohlneigung = 90;
  data_.geom.gela_neigung = 135;
  data_.geom.mitberme = TRUE;
  data_.geom.berme_neigung = -inf;
  data_.tal.tiefe_tal = 1e300;
  AddLayer(nan, 18, inf);
  AddLayer(0, 18, 0);
  AddLayer(-1, 18, 30, 1e9);
  const Outline o = BuildOutline();
  for (int i = 0; i <= 70; ++i) EXPECT_TRUE(kesu_drawings::IsFinite(o.P[i])) << "P" << i;
  for (const auto* list : {&o.backFace, &o.frontFace, &o.layerLeft, &o.layerRight, &o.chain})
    for (const XY& p : *list) EXPECT_TRUE(kesu_drawings::IsFinite(p));
}

// Under a negative wall height the foot's layer is cut at a part below its
// bottom, thousands of times the layer's thickness, and over a layer of
// almost none 1e50 times or more than the doubles hold. A part outside the
// layer does not shift the back face: the outline is that of a layer of no
// thickness, finite throughout.
TEST_F(WallSketchData, APartOutsideTheFootsLayerDoesNotShiftTheBackFace) {
  const auto outlineWith = [&](double sd) {
    data_.Reset();
    data_.m_strModuleName = "G1";
    SetWall(1.0);
    data_.geom.wand_hw = -10000.0;
    AddLayer(sd, 18, 88, 139);
    AddLayer(-1e57, 18, 30);
    return BuildOutline();
  };
  const Outline flat = outlineWith(0);
  for (const double sd : {0.5, 2.2141173723220576e-52, 1e-300, 2.1219957905e-314,
                          std::numeric_limits<double>::denorm_min()}) {
    SCOPED_TRACE(sd);
    const Outline o = outlineWith(sd);
    for (int i = 0; i <= 70; ++i) {
      ASSERT_TRUE(kesu_drawings::IsFinite(o.P[i])) << "P" << i;
      // The groundwater's face points find their depth among the layers'
      // thicknesses, which differ.
      if (i == 18 || i == 19) continue;
      ExpectPoint(o.P[i], flat.P[i].x, flat.P[i].y, ("P" + std::to_string(i)).c_str());
    }
    ASSERT_EQ(o.backFace.size(), flat.backFace.size());
    for (size_t i = 0; i < o.backFace.size(); ++i) {
      ExpectPoint(o.backFace[i], flat.backFace[i].x, flat.backFace[i].y, "back face");
      ExpectPoint(o.frontFace[i], flat.frontFace[i].x, flat.frontFace[i].y, "front face");
    }
    // The face's first step straight above the foot.
    EXPECT_EQ(o.backFace[1].x, o.P[5].x);
    for (const auto* list : {&o.layerLeft, &o.layerRight, &o.chain})
      for (const XY& p : *list) EXPECT_TRUE(kesu_drawings::IsFinite(p));
  }
}

}  // namespace
