// The gabion wall's parameters, stacking, foundation and berm against the
// hand-computed values, its 2D sketch and 3D view, and its export.
#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

#include "mathtools.h"

#include "SketchExport.h"
#include "WallSketchFixture.h"
#include "kesutest/TempTree.h"

namespace {

using GParams = CKesuData::CGabionSketchParams;
using GOutline = CKesuData::CGabionSketchOutline;

class GabionData : public ::testing::Test {
 protected:
  GabionData() {
    data_.Reset();
    data_.m_strModuleName = "G3";
  }
  void AddGroup(int count, double width, double height) {
    CKesuData::CGabionGroup group;
    group.anzahl = count;
    group.breite = width;
    group.hoehe = height;
    data_.geom.gabionen.Add(group);
  }
  GOutline Build(GParams* params = nullptr) {
    GParams p;
    data_.BuildGabionSketchParams(p);
    GOutline o;
    data_.BuildGabionOutline(o, p);
    if (params) *params = p;
    return o;
  }
  CKesuData data_;
};

void ExpectNear(XY got, double x, double y, const std::string& what) {
  EXPECT_NEAR(got.x, x, 1e-3) << what;
  EXPECT_NEAR(got.y, y, 1e-3) << what;
}

TEST_F(GabionData, TheFirstGroupLiesOnTopAndBlocksFollowTheInclinations) {
  struct Case {
    const char* name;
    double thetaW, thetaG;
    std::vector<std::array<double, 3>> groups;  // count, width m, height m
    size_t block;
    std::vector<XY> corners;  // back-bottom, front-bottom, front-top, back-top
  };
  const Case cases[] = {
      {"upright, lowest", 0, 0, {{1, 1.0, 1.0}, {2, 2.0, 0.5}}, 0, {{0, 0}, {-200, 0}, {-200, 50}, {0, 50}}},
      {"upright, second", 0, 0, {{1, 1.0, 1.0}, {2, 2.0, 0.5}}, 1, {{0, 50}, {-200, 50}, {-200, 100}, {0, 100}}},
      {"upright, top", 0, 0, {{1, 1.0, 1.0}, {2, 2.0, 0.5}}, 2, {{0, 100}, {-100, 100}, {-100, 200}, {0, 200}}},
      {"both 6°", 6, 6, {{2, 2.0, 1.0}}, 0, {{0, 0}, {-198.904, 20.906}, {-188.452, 120.358}, {10.453, 99.452}}},
      {"both 6°, next", 6, 6, {{2, 2.0, 1.0}}, 1, {{10.453, 99.452}}},
      {"upright wall, leaning baskets", 0, 6, {{1, 1.0, 0.5}}, 0, {{-5.226, 0.549}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data_.geom.gabionen.RemoveAll();
    data_.geom.wand_neig = c.thetaW;
    data_.geom.gab_neig = c.thetaG;
    for (const auto& g : c.groups) AddGroup(static_cast<int>(g[0]), g[1], g[2]);
    const GOutline o = Build();
    ASSERT_GT(o.blocks.size(), c.block);
    for (size_t k = 0; k < c.corners.size(); ++k) ExpectNear(o.blocks[c.block][k], c.corners[k].x, c.corners[k].y, "corner");
  }
  // θw = 0, θg = 6°: every back-top corner on x = 0.
  for (const auto& block : Build().blocks) EXPECT_NEAR(block[3].x, 0, 1e-9);
  // θw = 10°, θg = 6°: the next block starts where the reference line meets the top edge.
  data_.geom.gabionen.RemoveAll();
  data_.geom.wand_neig = 10;
  data_.geom.gab_neig = 6;
  AddGroup(2, 2.0, 1.0);
  const GOutline o = Build();
  ExpectNear(o.blocks[0][0], 0, 0, "lowest");
  EXPECT_NEAR(o.blocks[1][0].x, o.blocks[1][0].y * std::tan(10 * kDegToRad), 1e-9);
}

TEST_F(GabionData, LabelsSizesFoundationAndBerm) {
  AddGroup(3, 1.5, 1.0);  // H = 300
  data_.geom.fund_bv = 0.3;
  data_.geom.fund_bm = 1.5;
  data_.geom.fund_bh = 0.8;  // bv + bm + bh = 260
  data_.geom.fund_dm = 35;
  data_.geom.fund_dh = 0;
  data_.geom.fund_dv = 30;
  GParams p;
  GOutline o = Build(&p);
  EXPECT_EQ(p.H, 300);
  EXPECT_NEAR(p.Z, 39.699, 1e-3);
  EXPECT_NEAR(p.Z2, 79.398, 1e-3);
  EXPECT_NEAR(p.Z15, 59.549, 1e-3);
  EXPECT_NEAR(p.Z05, 19.850, 1e-3);
  EXPECT_STREQ(p.lbv, "0.300 m");
  EXPECT_STREQ(p.ldh, "dh");
  EXPECT_STREQ(p.ldm, "35.0 cm");
  // A heel thickness of 0 is drawn dm thick: H2 (index 3) over H1 (index 4).
  ASSERT_EQ(o.foundation.size(), 10u);
  EXPECT_NEAR(o.foundation[3].y - o.foundation[4].y, 35, 1e-9);
  data_.geom.fund_bv = 0;
  EXPECT_STREQ(Build(&p).Q[0].x == 0 ? p.lbv : p.lbv, "bv");

  // A berm of 45° rising 20 above a terrain of 10°, 30 behind the crest.
  data_.geom.mitberme = TRUE;
  data_.geom.berme_neigung = 45;
  data_.geom.berme_dicke = 0.2;
  data_.geom.berme_abstand = 0.3;
  data_.geom.gela_neigung = 10;
  o = Build(&p);
  ExpectNear(o.Q[6], o.Q[0].x + 30, o.Q[0].y + 5.29, "berm start");
  // A top layer without soil lowers the backfill start by its thickness.
  CKesuData::CSoilLayer air;
  air.sd = 1.0;
  data_.schichten.Add(air);
  CKesuData::CSoilLayer soil;
  soil.sd = 2.0;
  soil.gamma = 18;
  data_.schichten.Add(soil);
  o = Build(&p);
  EXPECT_NEAR(o.Q[26].y, o.Q[0].y - 100, 1e-9);
  EXPECT_EQ(o.layers.size(), 1u);

  // Angles: 1 decimal and " °", the symbol for 0; a label shows the angle
  // entered even where the sketch draws it less steep.
  const struct {
    double degrees;
    const char* text;  // null: the symbol
  } angles[] = {{0, nullptr}, {30, "30.0 °"}, {-12.34, "-12.3 °"}, {90, "90.0 °"}, {-95, "-95.0 °"}};
  for (const auto& a : angles) {
    data_.geom.berme_neigung = a.degrees;
    data_.geom.fund_sohlneigung = a.degrees;
    data_.geom.gela_neigung = a.degrees;
    Build(&p);
    EXPECT_STREQ(p.lab, a.text ? a.text : "ab") << a.degrees;
    EXPECT_STREQ(p.las, a.text ? a.text : "as") << a.degrees;
    EXPECT_STREQ(p.lagb, a.text ? a.text : "agb") << a.degrees;
  }
}

// Whether p lies inside the closed polygon (even-odd).
bool InsidePolygon(const std::vector<XY>& poly, XY p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const XY a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

TEST_F(GabionData, WithoutAFoundationTheGroundReachesPastTheLowestBasket) {
  // Three courses leaning 6° on the widest, 2.0 m basket, no foundation;
  // valley terrain 2.6 m below the crest.
  data_.geom.gab_neig = 6;
  AddGroup(1, 1.0, 1.0);
  AddGroup(1, 1.5, 1.0);
  AddGroup(1, 2.0, 1.0);
  data_.tal.tiefe_tal = 2.6;
  GParams p;
  const GOutline o = Build(&p);
  const std::vector<XY>& lowest = o.blocks.front();
  const double front = std::min(lowest[1].x, lowest[2].x), back = std::max(lowest[0].x, lowest[3].x);
  const double crest = o.Q[0].y, valley = crest - 260;
  const struct {
    const char* where;
    XY point;
    bool soil;
  } cases[] = {
      {"backfill behind the wall, at mid height", {back + p.Z, 150}, true},
      {"backfill just behind the lowest basket", {back + 5, 5}, true},
      {"ground under the lowest basket", {(front + back) / 2, -10}, true},
      {"valley soil in front of the wall, under the terrain", {front - p.Z, valley - 10}, true},
      {"valley soil just in front of the lowest basket", {front - 5, 10}, true},
      {"air over the valley terrain", {front - p.Z, valley + 10}, false},
      {"air over the backfill", {back + p.Z, crest + 10}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(InsidePolygon(o.soil, c.point), c.soil) << c.where;

  // The box and the dimensions on its edges stay off the baskets.
  EXPECT_LT(o.Q[3].x, front - p.Z);
  EXPECT_GT(o.Q[2].x, back + p.Z);
  EXPECT_LT(o.Q[18].x, front);
  EXPECT_LT(o.Q[30].x, front);
  // The sole's inclination is measured at the heel's bottom corner, also
  // when the foundation is not drawn: here under the middle of the base.
  ExpectNear(o.Q[24], o.foundation[4].x, o.foundation[4].y, "sole vertex");
  ExpectNear(o.Q[25], o.foundation[4].x - p.Z, o.foundation[4].y, "sole leg");
  ExpectNear(o.Q[24], (lowest[0].x + lowest[1].x) / 2, (lowest[0].y + lowest[1].y) / 2, "heel without foundation");

  // With a foundation the box follows toe and heel as before.
  data_.geom.fund_bv = 0.3;
  data_.geom.fund_bm = 2.0;
  data_.geom.fund_bh = 0.5;
  data_.geom.fund_dm = 40;
  const GOutline f = Build(&p);
  EXPECT_NEAR(f.Q[3].x, f.foundation[6].x - p.Z2, 1e-9);
  EXPECT_NEAR(f.Q[2].x, f.foundation[4].x + p.Z2, 1e-9);
  ExpectNear(f.Q[24], f.foundation[4].x, f.foundation[4].y, "heel vertex");
}

// A group whose width or height is still 0 is stacked as it stands: a
// zero-width group still raises the wall, a zero-height one adds baskets of
// no height. Groups with no courses or negative sizes are left out.
TEST_F(GabionData, GroupsStillBeingTypedInAreStacked) {
  const struct {
    const char* what;
    int count;
    double width, height;
    size_t blocks;
    double H;
  } cases[] = {
      {"no width yet", 2, 0.0, 0.5, 3, 150},   {"no height yet", 2, 1.5, 0.0, 3, 50},
      {"no courses", 0, 1.5, 0.5, 1, 50},      {"negative count", -2, 1.5, 0.5, 1, 50},
      {"negative width", 2, -1.5, 0.5, 1, 50}, {"negative height", 2, 1.5, -0.5, 1, 50},
  };
  for (const auto& c : cases) {
    data_.geom.gabionen.RemoveAll();
    AddGroup(1, 1.0, 0.5);  // on top
    AddGroup(c.count, c.width, c.height);
    GParams p;
    const GOutline o = Build(&p);
    ASSERT_EQ(o.blocks.size(), c.blocks) << c.what;
    EXPECT_NEAR(p.H, c.H, 1e-9) << c.what;
    // The top basket stands on what lies under it.
    ExpectNear(o.blocks.back()[0], 0, c.H - 50, c.what);
    ExpectNear(o.Q[0], 0, c.H, c.what);
  }
}

TEST_F(GabionData, DamagedInputStaysBoundedAndFinite) {
  AddGroup(INT_MAX, 1.0, 0.5);
  AddGroup(5, -1.0, 0.5);  // left out
  AddGroup(3, 1.0, -0.5);  // left out
  data_.geom.wand_neig = 95;
  data_.geom.gab_neig = std::numeric_limits<double>::quiet_NaN();
  for (int i = 0; i < 50; ++i) {
    CKesuData::CSoilLayer layer;
    layer.sd = 0.5;
    layer.gamma = i % 3 ? 18 : 0;
    data_.schichten.Add(layer);
  }
  GParams p;
  const GOutline o = Build(&p);
  EXPECT_EQ(o.blocks.size(), static_cast<size_t>(kesu_drawings::kMostCourses));
  EXPECT_EQ(p.H, kesu_drawings::kMostCourses * 50.0);
  for (const auto& block : o.blocks)
    for (const XY& corner : block) ASSERT_TRUE(kesu_drawings::IsFinite(corner));
  for (const auto& layer : o.layers)
    for (const XY& point : layer) ASSERT_TRUE(kesu_drawings::IsFinite(point));
}

// A berm that begins beyond the soil box's usual edge: the box reaches past
// its start, and the berm rises from there away from the wall, inside the
// box (it rose backwards and down to the box's edge, outside it).
TEST_F(GabionData, ABermBeyondTheUsualSoilBoxIsDrawnInsideIt) {
  AddGroup(3, 1.5, 1.0);
  data_.geom.mitberme = TRUE;
  data_.geom.berme_neigung = 30;
  data_.geom.berme_dicke = 1.0;
  GParams p;
  data_.geom.berme_abstand = 0.0;
  const double usual = Build(&p).Q[2].x;
  for (const double distance : {0.5, 2.0, 6.0}) {
    SCOPED_TRACE(distance);
    data_.geom.berme_abstand = distance;
    const GOutline o = Build(&p);
    const XY start = o.Q[6];
    EXPECT_NEAR(start.x, o.Q[0].x + 100 * distance, 1e-9);
    EXPECT_GE(o.Q[2].x, std::max(usual, start.x + p.Z2) - 1e-9);
    // The soil's outline from the berm's start on: away from the wall and
    // up to the box's edge, never back.
    size_t at = 0;
    while (at < o.soil.size() && !(o.soil[at].x == start.x && o.soil[at].y == start.y)) ++at;
    ASSERT_LT(at + 1, o.soil.size());
    EXPECT_GT(o.soil[at + 1].x, start.x);
    EXPECT_GT(o.soil[at + 1].y, start.y);
    EXPECT_LE(o.soil[at + 1].x, o.Q[2].x + 1e-9);
  }
}

// A berm whose slope is a hair steeper than the terrain's and whose height is
// negative would put its crest 6e171 cm behind the wall: out of the 3D
// control's single-precision range. The berm then rises to the box's edge.
TEST_F(GabionData, ADamagedBermStaysWithinTheSketchesRange) {
  AddGroup(2, 1.0, 0.5);
  data_.geom.mitberme = 1;
  data_.geom.gela_neigung = 0;
  data_.geom.berme_neigung = 1e-168;
  data_.geom.berme_abstand = 1.0;
  data_.geom.berme_dicke = -1.0;
  const GOutline o = Build();
  for (const XY& point : o.soil) {
    EXPECT_LT(std::fabs(point.x), 1e30) << point.x;
    EXPECT_LT(std::fabs(point.y), 1e30) << point.y;
  }
}

TEST_F(WallSketchTest, TheGabionExampleIsDrawnIn2DAnd3DAndExported) {
  kesutest::MakeExample(data_, "G3");
  Attach(data_);
  AllOptionsOn(data_);
  // The example lists its groups from the top down, as the sketch stacks
  // them: it stands on its widest basket (2.0 m) and ends in its narrowest.
  {
    CKesuData::CGabionSketchParams params;
    data_.BuildGabionSketchParams(params);
    CKesuData::CGabionSketchOutline outline;
    data_.BuildGabionOutline(outline, params);
    ASSERT_EQ(outline.blocks.size(), 3u);
    const auto width = [](const std::vector<XY>& b) { return std::hypot(b[1].x - b[0].x, b[1].y - b[0].y); };
    EXPECT_NEAR(width(outline.blocks.front()), 200, 1e-9);
    EXPECT_NEAR(width(outline.blocks.back()), 100, 1e-9);
  }
  // The cantilever wall's operations hand a gabion wall over.
  data_.Draw2DSketch(0);
  EXPECT_EQ(vistrel2d::GetTitle(v2_.m_hWnd).text, "Gabionenwand");
  // The example stands without a foundation: its dimensions have no
  // length and draw nothing, and neither does the sole's angle of 0 (the
  // baskets' own inclination is no dimension of the sketch); the valley
  // depth and the groundwater remain.
  EXPECT_EQ(Ids2D(), (std::set<int>{11, 14}));
  Save2D("G3_2d_all");
  // The 3D view leaves the 2D sketch as it is: the results page draws the
  // 2D sketch and then the 3D view also while the preview shows its 2D tab.
  const std::string before = vistrel2d::Dump(v2_.m_hWnd);
  data_.Draw3DSketch(0);
  EXPECT_EQ(vistrel2d::Dump(v2_.m_hWnd), before);
  EXPECT_FALSE(Scene3D().empty());
  Save3D("G3_3d_all");
  ExpectCleanCalls();

  kesutest::TempTree tree;
  const int doc = VAVIR_CreateDoc(tree.Path("Gabione.csx").c_str());
  data_.m_hDoc = doc;
  CString name;
  data_.Export2DSketch(name, &v2_, 1);
  EXPECT_STREQ(name, "Gabione2D.emf");
  EXPECT_TRUE(std::filesystem::exists(tree.Path("Gabione2D.emf")));
  EXPECT_EQ(vistrel2d::GetTitle(v2_.m_hWnd).text, "Gabionenwand");
  VAVIR_CloseDoc(doc);
  data_.m_hDoc = 0;

  // Options off, one at a time, for a person to look at.
  for (BOOL CSteuValues::*o : {&CSteuValues::erdreich2d, &CSteuValues::bemassung2d, &CSteuValues::schichten2d,
                               &CSteuValues::grundwasser2d}) {
    AllOptionsOn(data_);
    data_.steu.*o = FALSE;
    data_.steu.erdreich3d = data_.steu.erdreich2d;
    data_.steu.bemassung3d = data_.steu.bemassung2d;
    data_.steu.schichten3d = data_.steu.schichten2d;
    data_.steu.grundwasser3d = data_.steu.grundwasser2d;
    data_.DrawGabion2DSketch(0);
    data_.DrawGabion3DSketch(0);
    const std::string suffix = o == &CSteuValues::erdreich2d    ? "soil"
                               : o == &CSteuValues::bemassung2d ? "dimensions"
                               : o == &CSteuValues::schichten2d ? "layers"
                                                                : "water";
    Save2D("G3_2d_no_" + suffix);
    Save3D("G3_3d_no_" + suffix);
  }
  ExpectCleanCalls();
}

// The 3D view's texts are 4 x "schriftgrad3d" per cent of the height the
// 2D view of the outline shows, whatever the factor; only a height beyond a
// float's range stops at the largest float, which the control takes.
TEST_F(WallSketchTest, TheGabion3DTextsFollowTheFontSizeUpToAFloatsRange) {
  kesutest::MakeExample(data_, "G3");
  Attach(data_);
  AllOptionsOn(data_);
  const auto label = [&](double factor) {
    data_.steu.schriftgrad3d = factor;
    data_.DrawGabion3DSketch(0);
    for (const vistrel3d::RenderText& text : Scene3D().texts)
      if (text.text == "2.000 m") return text;
    ADD_FAILURE() << "no dimension text at " << factor;
    return vistrel3d::RenderText{};
  };
  const float normal = label(1).height;
  ASSERT_GT(normal, 0);
  for (const double factor : {0.5, 2.0, 20.0, 1e6}) {
    EXPECT_FLOAT_EQ(static_cast<float>(normal * factor), label(factor).height) << factor;
  }
  const vistrel3d::RenderText huge = label(1e40);
  EXPECT_EQ(std::numeric_limits<float>::max(), huge.height);
  EXPECT_EQ(0xC04040, huge.colour);
  ExpectCleanCalls();
}

TEST_F(WallSketchTest, AGabionWallWithFoundationBermLayersAndWater) {
  data_.Reset();
  data_.m_strModuleName = "G3";
  Attach(data_);
  AllOptionsOn(data_);
  // Four groups of 14 courses from the top down, leaning 6° in a wall of 10°.
  const struct {
    int count;
    double width, height;
  } groups[] = {{2, 1.0, 0.5}, {4, 1.5, 0.5}, {4, 2.0, 0.5}, {4, 2.5, 0.5}};
  for (const auto& g : groups) {
    CKesuData::CGabionGroup group;
    group.anzahl = g.count;
    group.breite = g.width;
    group.hoehe = g.height;
    data_.geom.gabionen.Add(group);
  }
  CKesuData::CGeomValues& geo = data_.geom;
  geo.wand_neig = 10;
  geo.gab_neig = 6;
  geo.fund_bv = 0.3;
  geo.fund_bm = 2.5;
  geo.fund_bh = 0.5;
  geo.fund_dv = 30;
  geo.fund_dm = 40;
  geo.fund_dh = 30;
  geo.fund_sohlneigung = 3;
  geo.mitberme = TRUE;
  geo.berme_abstand = 0.5;
  geo.berme_dicke = 0.6;
  geo.berme_neigung = 30;
  geo.gela_neigung = 8;
  data_.tal.tiefe_tal = 5.5;
  data_.bome.tg = 4.0;
  for (double gamma : {0.0, 18.0, 20.0}) {
    CKesuData::CSoilLayer layer;
    layer.sd = 2.0;
    layer.gamma = gamma;
    data_.schichten.Add(layer);
  }
  data_.Draw2DSketch(0);
  const std::set<int> ids = Ids2D();
  for (int id : {3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17}) EXPECT_TRUE(ids.count(id)) << id;
  Save2D("gabion_fixture_full_2d");
  data_.Draw3DSketch(0);
  Save3D("gabion_fixture_full_3d");
  ExpectCleanCalls();
}

}  // namespace

namespace {

TEST_F(WallSketchTest, TheResultDispatcherDrawsTheSoilChartAndKeepsItForOtherCodes) {
  data_.results.abheben_q = 0.3;
  data_.results.gleiten = 1.25;
  data_.results.e3 = 0.4;
  data_.results.sohldruck = -123456789;  // missing
  data_.results.grundbruch = std::numeric_limits<double>::quiet_NaN();
  data_.m_nLastResultSketch = -1;
  const HWND h = vr_.m_hWnd;

  // Without a results graph nothing is drawn, but the code is remembered:
  // the same code draws again only after the results page reset it.
  data_.m_pGraphResult = nullptr;
  data_.DrawResultSketch(0x100);
  EXPECT_EQ(data_.m_nLastResultSketch, 0x100);
  data_.m_pGraphResult = &vr_;
  vistrel2d::ClearCallLog(h);
  data_.DrawResultSketch(0x100);
  EXPECT_TRUE(vistrel2d::CallLog(h).empty());
  data_.m_nLastResultSketch = -1;
  data_.DrawResultSketch(0x100);
  EXPECT_EQ(data_.m_nLastResultSketch, 0x100);
  std::vector<std::string> texts;
  int red = 0, green = 0;
  for (const auto& item : vistrel2d::Items(h)) {
    if (item.kind == vistrel2d::Kind::Text) texts.push_back(item.texts[0]);
    if (item.kind == vistrel2d::Kind::Rectangle && item.pen.fillKind == 0) {
      if (item.pen.colour == 0x40C040) ++green;
      if (item.pen.colour == 0x4040C0) ++red;
    }
  }
  EXPECT_EQ(green, 3);
  EXPECT_EQ(red, 1);  // the part of 1.25 beyond 1
  for (const char* t : {"Ausnutzungsgrad Bodenmechanik", "0", "1", "0.30", "1.25", "0.40", "Abheben-q", "Gleiten", "b/3",
                        "Kippen"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
  }
  KesuRenderWindowToPng(h, kesutest::PicturePath("wallsketch_result_soil.png").c_str());

  // The same code again draws nothing.
  vistrel2d::ClearCallLog(h);
  data_.DrawResultSketch(0x100);
  EXPECT_TRUE(vistrel2d::CallLog(h).empty());
  // A code that selects no sketch is remembered and draws nothing: the
  // graph keeps the chart.
  const size_t chart = vistrel2d::Items(h).size();
  for (int code : {-1, 0, 0x700}) {
    data_.DrawResultSketch(code);
    EXPECT_TRUE(vistrel2d::CallLog(h).empty()) << code;
    EXPECT_EQ(vistrel2d::Items(h).size(), chart) << code;
    EXPECT_EQ(data_.m_nLastResultSketch, code);
  }
  EXPECT_EQ(vistrel2d::RefusedCount(h), 0);
}

}  // namespace

namespace {

int g_gabionTab = 0;

TEST_F(WallSketchTest, TheRefreshDrawsTheGabionViewsAndTheResultTab) {
  kesutest::MakeExample(data_, "G3");
  Attach(data_);
  AllOptionsOn(data_);
  CKesuData::s_pfnGetPreviewTab = [](CKesuPreviewDlg*) { return g_gabionTab; };
  alignas(8) char preview = 0;
  data_.SetPreviewDlg(reinterpret_cast<CKesuPreviewDlg*>(&preview));
  g_gabionTab = 1;
  data_.RefreshSketches(0);
  EXPECT_EQ(vistrel2d::GetTitle(v2_.m_hWnd).text, "Gabionenwand");
  g_gabionTab = 0;
  data_.RefreshSketches(0);
  EXPECT_FALSE(Scene3D().empty());
  // The result tab draws the selected entry's sketch once.
  g_gabionTab = 3;
  data_.results.gleiten = 0.5;
  data_.m_nSelectedResultSketch = 0x100;
  data_.m_nLastResultSketch = -1;
  data_.RefreshSketches(0);
  EXPECT_EQ(data_.m_nLastResultSketch, 0x100);
  EXPECT_FALSE(vistrel2d::Items(vr_.m_hWnd).empty());
  data_.SetPreviewDlg(nullptr);
  ExpectCleanCalls();
}

// The preview's 2D page as far as a click needs it: the ids the control
// raises through its item-click event.
class ClickSink : public CWnd {
 public:
  std::vector<long> clicks;

 protected:
  void OnItemClick(long id, double, double, BOOL, BOOL) { clicks.push_back(id); }
  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(ClickSink, CWnd)
  ON_EVENT(ClickSink, 21398, 3, ClickSink::OnItemClick, VTS_I4 VTS_R8 VTS_R8 VTS_BOOL VTS_BOOL)
END_EVENTSINK_MAP()

TEST_F(WallSketchTest, ClickingAGabionDimensionRaisesItsId) {
  ClickSink page;
  ASSERT_TRUE(page.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr));
  CVistrel2D graph;
  ASSERT_TRUE(graph.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &page, 21398));
  data_.Reset();
  data_.m_strModuleName = "G3";
  data_.m_pGraph2D = &graph;
  AllOptionsOn(data_);
  for (int k = 0; k < 3; ++k) {
    CKesuData::CGabionGroup group;
    group.anzahl = 2;
    group.breite = 1.0 + 0.5 * k;
    group.hoehe = 0.5;
    data_.geom.gabionen.Add(group);
  }
  // A foundation with a sloped sole, a terrain slope and a berm: every
  // dimension and angle of the sketch has a length.
  CKesuData::CGeomValues& geo = data_.geom;
  geo.fund_bv = 0.3;
  geo.fund_bm = 2.0;
  geo.fund_bh = 0.4;
  geo.fund_dv = geo.fund_dm = geo.fund_dh = 30;
  geo.fund_sohlneigung = 5;
  geo.gela_neigung = 10;
  geo.mitberme = TRUE;
  geo.berme_abstand = 0.5;
  geo.berme_dicke = 0.6;
  geo.berme_neigung = 30;
  data_.tal.tiefe_tal = 1.0;
  data_.bome.tg = 1.5;
  data_.Draw2DSketch(0);
  const HWND h = graph.m_hWnd;

  // Each id found at some client point is clicked there.
  std::map<int, POINT> places;
  for (int y = 0; y < kHeight; y += 2)
    for (int x = 0; x < kWidth; x += 2)
      if (const int id = vistrel2d::HitTest(h, x, y); id != 0 && !places.count(id)) places[id] = POINT{x, y};
  std::set<int> clicked;
  for (const auto& [id, at] : places) {
    page.clicks.clear();
    KesuClick(h, at.x, at.y);
    ASSERT_EQ(page.clicks.size(), 1u) << id;
    EXPECT_EQ(page.clicks[0], id);
    clicked.insert(id);
  }
  EXPECT_EQ(clicked, (std::set<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17}));
  KesuRenderWindowToPng(h, kesutest::PicturePath("wallsketch_gabion_clicks_2d.png").c_str());
  // The blocks carry no item: marking a gabion group's id (0x3000 + i)
  // changes nothing, and the grey blocks keep their colour.
  const std::string before = vistrel2d::Dump(h);
  for (int i = 0; i < 3; ++i) {
    data_.HighlightSketchItem(&graph, 0x3000 + i, TRUE, 0xC04040);
    EXPECT_EQ(vistrel2d::Dump(h), before) << i;
  }
  EXPECT_EQ(vistrel2d::RefusedCount(h), 0);
  graph.DestroyWindow();
  page.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(WallSketchTest, TheGeometrySketchShowsTheSlabAndStemFootAtTrueScale) {
  data_.results.breite_tal = 0.5;
  data_.results.breite_mitte = 0.4;
  data_.results.breite_berg = 1.5;
  data_.results.breite_gesamt = 2.4;
  data_.m_nLastResultSketch = -1;
  data_.DrawResultSketch(0x300);
  const HWND h = vr_.m_hWnd;
  std::vector<std::string> labels;
  const vistrel2d::Item* outline = nullptr;
  std::vector<double> dimensionY;
  const auto items = vistrel2d::Items(h);
  for (const auto& item : items) {
    if (item.kind == vistrel2d::Kind::Polygon && item.pen.fillKind == 0 && !outline) outline = &item;
    if (item.kind == vistrel2d::Kind::Dimension && !item.texts.empty()) {
      labels.push_back(item.texts[0]);
      dimensionY.push_back(item.args[1]);
    }
  }
  ASSERT_NE(outline, nullptr);
  // Slab 2.4 by 0.3 and the stem foot from 0.5 to 0.9 up to 0.78.
  const std::vector<double> xs{0, 0, 0.5, 0.5, 0.9, 0.9, 2.4, 2.4};
  const std::vector<double> ys{0, 0.3, 0.3, 0.78, 0.78, 0.3, 0.3, 0};
  ASSERT_EQ(outline->args.size(), 16u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(outline->args[2 * i], xs[i], 1e-9);
    EXPECT_NEAR(outline->args[2 * i + 1], ys[i], 1e-9);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"bt = 0.50 m", "bm = 0.40 m", "bb = 1.50 m", "bg = 2.40 m"}));
  EXPECT_NEAR(dimensionY.front(), -0.144, 1e-9);
  EXPECT_NEAR(dimensionY.back(), -0.288, 1e-9);
  // The window is the slab's width and reaches from three dimension
  // spacings below it to half a spacing above the title.
  const vistrel2d::Rect window = vistrel2d::WorldWindow(h);
  EXPECT_NEAR(window.x1, 0, 1e-9);
  EXPECT_NEAR(window.y1, -0.432, 1e-9);
  EXPECT_NEAR(window.x2, 2.4, 1e-9);
  EXPECT_NEAR(window.y2, 1.188, 1e-9);
  KesuRenderWindowToPng(h, kesutest::PicturePath("wallsketch_result_geometry.png").c_str());
  // A toe and a heel narrower than their texts: the texts move beside the
  // arrows and stay inside the window.
  data_.results.breite_tal = 0.1;
  data_.results.breite_mitte = 0.3;
  data_.results.breite_berg = 2.0;
  data_.m_nLastResultSketch = -1;
  data_.DrawResultSketch(0x300);
  const vistrel2d::Rect shown = vistrel2d::Visible(h);
  for (const vistrel2d::TextCell& cell : vistrel2d::TextCells(h)) {
    for (const auto& corner : cell.corners) {
      EXPECT_GE(corner.x, shown.x1 - 1e-9) << cell.text;
      EXPECT_LE(corner.x, shown.x2 + 1e-9) << cell.text;
    }
  }
  KesuRenderWindowToPng(h, kesutest::PicturePath("wallsketch_result_geometry_narrow.png").c_str());
  data_.results.breite_tal = 0.5;
  data_.results.breite_mitte = 0.4;
  data_.results.breite_berg = 1.5;
  // A negative width is drawn as given, unchecked; a missing or non-finite
  // one draws no outline and, not delivered, has no length and no number
  // (no bt dimension at all).
  const struct {
    double bt;
    const char* label;  // the bt dimension's text, "" for none
  } bad[] = {{-1, "bt = -1.00 m"},
             {-123456789, ""},
             {std::numeric_limits<double>::quiet_NaN(), ""},
             {std::numeric_limits<double>::infinity(), ""}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.label);
    data_.results.breite_tal = b.bt;
    data_.m_nLastResultSketch = -1;
    data_.DrawResultSketch(0x300);
    std::vector<std::string> texts;
    int outlines = 0;
    for (const auto& item : vistrel2d::Items(h)) {
      if (item.kind == vistrel2d::Kind::Polygon && item.pen.fillKind == 0) {
        ++outlines;
        EXPECT_NEAR(item.args[4], b.bt, 1e-9) << "the toe as given";
      }
      if (item.kind == vistrel2d::Kind::Dimension && !item.texts.empty()) texts.push_back(item.texts[0]);
    }
    std::vector<std::string> bt;
    for (const std::string& text : texts)
      if (text.rfind("bt = ", 0) == 0) bt.push_back(text);
    EXPECT_EQ(bt, *b.label ? std::vector<std::string>{b.label} : std::vector<std::string>{});
    EXPECT_EQ(texts.back(), "bg = 2.40 m");
    EXPECT_EQ(outlines, *b.label ? 1 : 0);
  }
  EXPECT_EQ(vistrel2d::RefusedCount(h), 0);
}

}  // namespace

namespace {

TEST_F(WallSketchTest, JointChartsNormaliseTheirBarsAndSkipJointsOutOfRange) {
  CKesuResults::CGabionSliding sliding;
  sliding.einwirkung = 40;
  sliding.widerstand = 80;
  sliding.ausnutzung = 1.25;
  data_.results.gleiten_gabionen.Add(sliding);
  data_.results.gleiten_gabionen.Add(CKesuResults::CGabionSliding{});  // both forces 0
  CKesuResults::CGabionTilting tilting;
  tilting.egk = 0.2;
  tilting.eqk = 0.2;
  tilting.ausnutzung_g = 0.5;
  tilting.ausnutzung_q = 0;
  data_.results.kippen_gabionen.Add(tilting);
  const HWND h = vr_.m_hWnd;
  auto texts = [&] {
    std::vector<std::string> all;
    for (const auto& item : vistrel2d::Items(h))
      if (item.kind == vistrel2d::Kind::Text) all.push_back(item.texts[0]);
    return all;
  };
  auto has = [](const std::vector<std::string>& all, const char* t) {
    return std::find(all.begin(), all.end(), t) != all.end();
  };
  data_.m_nLastResultSketch = -1;
  data_.DrawResultSketch(0x501);
  std::vector<std::string> all = texts();
  for (const char* t : {"40.00 kN", "80.00 kN", "1.250", "Einwirkung", "Widerstand", "Ausnutzung"})
    EXPECT_TRUE(has(all, t)) << t;
  EXPECT_EQ(vistrel2d::GetTitle(h).text, "Gleiten Gabione 1");
  KesuRenderWindowToPng(h, kesutest::PicturePath("wallsketch_result_sliding.png").c_str());
  // Both forces 0: bars of no length with their texts, nothing non-finite.
  data_.DrawResultSketch(0x502);
  EXPECT_TRUE(has(texts(), "0.00 kN"));
  EXPECT_EQ(vistrel2d::GetTitle(h).text, "Gleiten Gabione 2");
  data_.DrawResultSketch(0x601);
  all = texts();
  for (const char* t : {"0.20 m", "0.500", "0.000", "Ausmitte-g", "Ausmitte-q"}) EXPECT_TRUE(has(all, t)) << t;
  EXPECT_EQ(vistrel2d::GetTitle(h).text, "Kippen Gabione 1");
  KesuRenderWindowToPng(h, kesutest::PicturePath("wallsketch_result_overturning.png").c_str());
  // Joints out of range draw nothing: the graph keeps its picture.
  const std::vector<std::string> overturning = texts();
  vistrel2d::ClearCallLog(h);
  for (int code : {0x500, 0x503, 0x602}) {
    data_.DrawResultSketch(code);
    EXPECT_TRUE(vistrel2d::CallLog(h).empty()) << code;
    EXPECT_EQ(texts(), overturning) << code;
    EXPECT_EQ(data_.m_nLastResultSketch, code);
  }
  EXPECT_EQ(vistrel2d::RefusedCount(h), 0);
}

// The eccentricities are divided by the larger of the two, whatever their
// sign: -0.2 and -0.1 give bars of 2 and 1, not bars of no length.
TEST_F(WallSketchTest, EccentricitiesOfOneSignAreDividedByTheLarger) {
  CKesuResults::CGabionTilting tilting;
  tilting.egk = -0.2;
  tilting.eqk = -0.1;
  tilting.ausnutzung_g = 0.5;
  tilting.ausnutzung_q = 0.25;
  data_.results.kippen_gabionen.Add(tilting);
  data_.m_nLastResultSketch = -1;
  data_.DrawResultSketch(0x601);
  // The bars stand on the chart's base line; an overflow part starts higher.
  std::vector<double> heights;
  for (const auto& item : vistrel2d::Items(vr_.m_hWnd))
    if (item.kind == vistrel2d::Kind::Rectangle && item.pen.colour == 0x40C040 && item.pen.fillKind == 0 &&
        item.args[1] == 50)
      heights.push_back(std::fabs(item.args[3] - item.args[1]));
  ASSERT_EQ(heights.size(), 4u);
  EXPECT_GT(heights[2], 0);
  EXPECT_NEAR(heights[0], 2 * heights[2], 1e-9) << "e_g 2, e_q 1";
  EXPECT_NEAR(heights[2], 2 * heights[1], 1e-9) << "e_q 1, the utilisation of g 0.5";
}

}  // namespace
