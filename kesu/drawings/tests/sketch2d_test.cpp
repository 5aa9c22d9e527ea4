// The cantilever wall's 2D sketch: its display list, what each option
// changes, and the small fixtures as pictures.
#include <initializer_list>
#include <limits>
#include <map>

#include "WallSketchFixture.h"

namespace {

using vistrel2d::Item;
using vistrel2d::Kind;

// Soil layers appended to the position: thickness (m), unit weight, wall
// thickness and back-face shift (cm).
struct LayerValues {
  double sd, gamma, wdu, deltax;
};
void AddLayers(CKesuData& d, std::initializer_list<LayerValues> layers) {
  for (const LayerValues& l : layers) {
    CKesuData::CSoilLayer layer;
    layer.sd = l.sd;
    layer.gamma = l.gamma;
    layer.wdu = l.wdu;
    layer.deltax = l.deltax;
    d.schichten.Add(layer);
  }
}

// The wall's sketch parameters and outline as the sketches build them.
CKesuData::CWallSketchOutline Outline(CKesuData& data, CKesuData::CWallSketchParams& params) {
  data.BuildWallSketchParams(params);
  CKesuData::CWallSketchOutline outline;
  data.BuildWallOutline(outline, params);
  return outline;
}

// The polygons drawn with a fill: (colour, fill kind) in painting order.
std::vector<std::pair<int, int>> Fills(const std::vector<Item>& items) {
  std::vector<std::pair<int, int>> fills;
  for (const Item& item : items)
    if (item.kind == Kind::Polygon && item.pen.fillKind != 3) fills.emplace_back(item.pen.colour, item.pen.fillKind);
  return fills;
}

bool HasFill(const std::vector<Item>& items, int colour, int fill) {
  for (const auto& f : Fills(items))
    if (f == std::pair{colour, fill}) return true;
  return false;
}

// Where a fill first appears in the painting order; -1 when it does not.
int FirstFill(const std::vector<Item>& items, int colour, int fill) {
  const auto fills = Fills(items);
  for (size_t i = 0; i < fills.size(); ++i)
    if (fills[i] == std::pair{colour, fill}) return static_cast<int>(i);
  return -1;
}

TEST_F(WallSketchTest, TheExampleDrawsItsItemsTitleAndMenuInPaintingOrder) {
  AllOptionsOn(data_);
  data_.Draw2DSketch(0);
  const std::vector<Item> items = Items2D();
  ASSERT_FALSE(items.empty());
  // The example: no berm, a flat terrain and sole (no angles), water on both
  // sides, two layers, two area loads behind the wall.
  const std::set<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 0x1000, 0x1001, 0x2000, 0x2001};
  EXPECT_EQ(Ids2D(), expected);
  const vistrel2d::Title title = vistrel2d::GetTitle(v2_.m_hWnd);
  EXPECT_EQ(title.text, "Winkelstützwand");
  EXPECT_EQ(title.flags, 36);
  EXPECT_EQ(title.size, 25);
  // The zero-length dimension at the lower-left corner comes before every
  // item that belongs to the wall.
  size_t anchor = items.size();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == Kind::Dimension) {
      anchor = i;
      break;
    }
  }
  ASSERT_LT(anchor, items.size());
  EXPECT_EQ(items[anchor].args[0], items[anchor].args[2]);
  EXPECT_EQ(items[anchor].args[1], items[anchor].args[3]);
  EXPECT_EQ(items[anchor].id, 0);
  // Soil, ground band, layers, water, then the wall solid and hatched.
  const int soil = static_cast<int>(g_DrawingColors[11]);
  const int order[] = {FirstFill(items, soil, 0),     FirstFill(items, 0, 1),        FirstFill(items, 0x004B8C, 0),
                       FirstFill(items, 0x0050B4, 0), FirstFill(items, 0xC04040, 1), FirstFill(items, 0xC0C0C0, 0),
                       FirstFill(items, 0xC0C0C0, 1)};
  for (size_t i = 0; i < std::size(order); ++i) {
    EXPECT_GE(order[i], 0) << i;
    if (i > 0) {
      EXPECT_GT(order[i], order[i - 1]) << i;
    }
  }
  // The wall's labels and a layer's label of 17 blanks and its thickness.
  std::set<std::string> labels;
  for (const Item& item : items)
    if (item.kind == Kind::Dimension && !item.texts.empty()) labels.insert(item.texts[0]);
  for (const char* label : {"3.00 m", "0.60 m", "0.30 m", "1.50 m", "25.0 cm", "40.0 cm", "2.60 m", "2.80 m",
                            "2.00 m", "                 2.50 m"}) {
    EXPECT_TRUE(labels.count(label)) << label;
  }
  EXPECT_EQ(vistrel2d::Menu(v2_.m_hWnd).size(), 9u);
  ExpectCleanCalls();
}

TEST_F(WallSketchTest, EachOptionSwitchesItsPartOfThe2DSketch) {
  const int soil = static_cast<int>(g_DrawingColors[11]);
  struct Case {
    const char* name;
    BOOL CSteuValues::*option;
  };
  const Case cases[] = {{"all on", nullptr},
                        {"dimensions", &CSteuValues::bemassung2d},
                        {"loads", &CSteuValues::lasten2d},
                        {"soil", &CSteuValues::erdreich2d},
                        {"water", &CSteuValues::grundwasser2d},
                        {"layers", &CSteuValues::schichten2d}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllOptionsOn(data_);
    if (c.option) data_.steu.*c.option = FALSE;
    data_.Draw2DSketch(0);
    const std::vector<Item> items = Items2D();
    const std::set<int> ids = Ids2D();
    EXPECT_EQ(ids.count(2) == 1, c.option != &CSteuValues::bemassung2d);
    EXPECT_EQ(ids.count(0x1000) == 1, c.option != &CSteuValues::bemassung2d);
    EXPECT_EQ(ids.count(0x2000) == 1, c.option != &CSteuValues::lasten2d);
    EXPECT_EQ(HasFill(items, soil, 0), c.option != &CSteuValues::erdreich2d);
    EXPECT_EQ(HasFill(items, 0xC04040, 1), c.option != &CSteuValues::grundwasser2d);
    EXPECT_EQ(HasFill(items, 0x004B8C, 0), c.option != &CSteuValues::schichten2d);
    // The ground band, the wall and the water-level lines stay.
    EXPECT_TRUE(HasFill(items, 0, 1));
    EXPECT_TRUE(HasFill(items, 0xC0C0C0, 1));
    int levelLines = 0;
    for (const Item& item : items)
      if (item.kind == Kind::Line && item.pen.colour == 0xC04040 && item.id == 0) ++levelLines;
    EXPECT_EQ(levelLines, 2);
  }
  ExpectCleanCalls();
}

// A layer's boundary line and colour follow its unit weight: 0 gives
// neither, a negative weight the line without colour, a positive one both.
// The line under the last layer has no weight of its own and is drawn.
TEST_F(WallSketchTest, LayerBoundariesAndColoursFollowTheUnitWeight) {
  data_.schichten.RemoveAll();
  const double gammas[] = {0, -18, 19, 20};
  AddLayers(data_, {{0.5, gammas[0], 25, 0}, {0.8, gammas[1], 28, 0}, {0.7, gammas[2], 30, 0}, {0.6, gammas[3], 32, 0}});
  AllOptionsOn(data_);
  data_.Draw2DSketch(0);
  const std::vector<Item> items = Items2D();
  CKesuData::CWallSketchParams params;
  const CKesuData::CWallSketchOutline outline = Outline(data_, params);
  ASSERT_EQ(outline.layerLeft.size(), 5u);
  auto drawn = [&](size_t i) {
    const XY a = outline.layerLeft[i], b = outline.layerRight[i];
    for (const Item& item : items) {
      if (item.kind != Kind::Line || item.pen.colour != 0 || item.args.size() < 4) continue;
      if (std::fabs(item.args[0] - a.x) < 1e-9 && std::fabs(item.args[1] - a.y) < 1e-9 &&
          std::fabs(item.args[2] - b.x) < 1e-9 && std::fabs(item.args[3] - b.y) < 1e-9)
        return true;
    }
    return false;
  };
  for (size_t i = 0; i < std::size(gammas); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drawn(i), gammas[i] != 0);
    EXPECT_EQ(HasFill(items, static_cast<int>(params.colors.Layer(i)), 0), gammas[i] > 0);
  }
  EXPECT_TRUE(drawn(4));
  Save2D("layer_weights_2d");
  ExpectCleanCalls();
}

TEST_F(WallSketchTest, DrawingTwiceLeavesOnePictureAndOneMenu) {
  AllOptionsOn(data_);
  data_.Draw2DSketch(0);
  const std::string first = vistrel2d::Dump(v2_.m_hWnd);
  const size_t menu = vistrel2d::Menu(v2_.m_hWnd).size();
  data_.Draw2DSketch(0);
  EXPECT_EQ(vistrel2d::Dump(v2_.m_hWnd), first);
  EXPECT_EQ(vistrel2d::Menu(v2_.m_hWnd).size(), menu);
  data_.Draw3DSketch(0);
  const size_t items3D = Scene3D().items.size();
  const size_t menu3D = Vistrel3DMenu(v3_.m_hWnd).size();
  data_.Draw3DSketch(0);
  EXPECT_EQ(Scene3D().items.size(), items3D);
  EXPECT_EQ(Vistrel3DMenu(v3_.m_hWnd).size(), menu3D);
  EXPECT_EQ(menu3D, 12u);
}

TEST_F(WallSketchTest, ABermAndSlopesAddTheirDimensionsAndAngles) {
  AllOptionsOn(data_);
  data_.geom.mitberme = TRUE;
  data_.geom.berme_abstand = 0.8;
  data_.geom.berme_dicke = 0.6;
  data_.geom.berme_neigung = 30;
  data_.geom.gela_neigung = 10;
  data_.geom.fund_sohlneigung = 5;
  data_.Draw2DSketch(0);
  const std::set<int> ids = Ids2D();
  for (int id : {9, 10, 15, 16, 17}) EXPECT_TRUE(ids.count(id)) << id;
  Save2D("fixture_berm_slopes_2d");
  data_.Draw3DSketch(0);
  Save3D("fixture_berm_slopes_3d");
  // A berm inclination not entered is drawn at 30 degrees and labelled "dn".
  data_.geom.berme_neigung = 0;
  data_.Draw2DSketch(0);
  std::set<std::string> bermTexts;
  for (const auto& item : Items2D())
    if (item.id == 17) bermTexts.insert(item.texts.begin(), item.texts.end());
  EXPECT_EQ(bermTexts, (std::set<std::string>{"dn"}));
  Save2D("fixture_berm_no_inclination_2d");
  data_.geom.berme_neigung = 30;
  // Without the berm its items go, and a flat terrain draws no angle.
  data_.geom.mitberme = FALSE;
  data_.geom.gela_neigung = 0;
  data_.Draw2DSketch(0);
  for (int id : {9, 10, 16, 17}) EXPECT_FALSE(Ids2D().count(id)) << id;
  EXPECT_TRUE(Ids2D().count(15));
  ExpectCleanCalls();
}

// Ground falling away behind the wall: the soil layers and their
// boundaries stand under it, none above it up to the crown's level.
TEST_F(WallSketchTest, SoilStandsUnderGroundFallingAwayBehindTheWall) {
  AllOptionsOn(data_);
  data_.geom.gela_neigung = -15;
  data_.Draw2DSketch(0);
  const std::vector<Item> items = Items2D();
  CKesuData::CWallSketchParams params;
  const CKesuData::CWallSketchOutline outline = Outline(data_, params);
  const XY a = outline.P[8], b = outline.P[9];
  ASSERT_LT(b.y, a.y);  // falling
  auto ground = [&](double x) { return x <= a.x ? a.y : x >= b.x ? b.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
  std::set<int> soil;
  for (int i = 0; i < data_.schichten.GetSize(); ++i) soil.insert(static_cast<int>(params.colors.Layer(i)));
  int polygons = 0, lines = 0;
  bool reachesTheEdge = false;
  for (const Item& item : items) {
    const bool layer = item.kind == Kind::Polygon && item.pen.fillKind == 0 && soil.count(item.pen.colour);
    const bool boundary = item.kind == Kind::Line && item.pen.colour == static_cast<int>(params.colors.layerLine);
    if (!layer && !boundary) continue;
    polygons += layer, lines += boundary;
    for (size_t i = 0; i + 1 < item.args.size(); i += 2) {
      const double x = item.args[i], y = item.args[i + 1];
      if (x < a.x) continue;  // the valley side and the stem's back
      EXPECT_LE(y, ground(x) + 1e-9) << (layer ? "a layer at " : "a boundary at ") << x;
      reachesTheEdge = reachesTheEdge || (layer && std::fabs(x - b.x) < 1e-9 && std::fabs(y - b.y) < 1e-9);
    }
  }
  EXPECT_GT(polygons, 0);
  EXPECT_GT(lines, 0);
  EXPECT_TRUE(reachesTheEdge) << "the top layer up to the ground at the box's edge";
  Save2D("fixture_falling_ground_2d");
  data_.Draw3DSketch(0);
  Save3D("fixture_falling_ground_3d");
  ExpectCleanCalls();
}

// The small fixtures of the pictures, each drawn in 2D and 3D.
TEST_F(WallSketchTest, TheSmallFixturesDrawCleanly) {
  struct Fixture {
    const char* name;
    void (*make)(CKesuData&);
  };
  const Fixture fixtures[] = {
      {"only_hw",
       [](CKesuData& d) {
         d.Reset();
         d.m_strModuleName = "G1";
         d.geom.wand_hw = 3.0;
       }},
      {"empty",
       [](CKesuData& d) {
         d.Reset();
         d.m_strModuleName = "G1";
       }},
      {"five_layers",
       [](CKesuData& d) {
         d.schichten.RemoveAll();
         AddLayers(d, {{0.5, 0, 25, 0}, {0.8, 18, 28, 5}, {0.7, 19, 0, -5}, {0.6, 20, 32, 0}, {2.0, 21, 35, 0}});
       }},
      {"five_layers_short",
       [](CKesuData& d) {
         d.schichten.RemoveAll();
         for (double sd : {0.3, 0.4, 0.5, 0.3, 0.4}) {
           CKesuData::CSoilLayer layer;
           layer.sd = sd;
           layer.gamma = 18;
           layer.wdu = 30;
           d.schichten.Add(layer);
         }
       }},
      {"every_load",
       [](CKesuData& d) {
         d.lasten.RemoveAll();
         const struct {
           int art, seite;
           double v, h, x, y, b;
         } loads[] = {{1, 0, 5, 0, 0, 0, 0},   {1, 1, 10, 0, 0, 0, 0},    {2, 1, 15, 4, 0.3, 0, 0.8},
                      {2, 0, 8, -3, -1.5, 1.0, 0.6}, {3, 1, 20, 6, 1.4, 0.2, 0}, {3, 0, 12, -5, -0.8, 2.0, 0},
                      {3, 1, 0, 7, 0.5, 0.5, 0}};
         for (const auto& l : loads) {
           CKesuData::CWallLoad load;
           load.art = l.art;
           load.seite = l.seite;
           load.v = l.v;
           load.h = l.h;
           load.x = l.x;
           load.y = l.y;
           load.b = l.b;
           d.lasten.Add(load);
         }
       }},
      {"water_crown",
       [](CKesuData& d) {
         d.bome.tgv = 0;
         d.bome.tgh = 0;
       }},
      {"water_below_foundation",
       [](CKesuData& d) {
         d.bome.tgv = 9;
         d.bome.tgh = 9;
       }},
      {"water_mountain_only", [](CKesuData& d) { d.bome.tgv = -1; }},
      {"water_valley_only", [](CKesuData& d) { d.bome.tgh = -1; }},
      {"valley_deeper_than_wall", [](CKesuData& d) { d.tal.tiefe_tal = 5.0; }},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    kesutest::MakeExample(data_, "G1");
    Attach(data_);
    f.make(data_);
    AllOptionsOn(data_);
    data_.Draw2DSketch(0);
    data_.Draw3DSketch(0);
    EXPECT_FALSE(Items2D().empty());
    EXPECT_FALSE(Scene3D().empty());
    Save2D(std::string("fixture_") + f.name + "_2d");
    Save3D(std::string("fixture_") + f.name + "_3d");
    ExpectCleanCalls();
  }
}

// The loads' arrows against the reference length: the area and strip
// loads' largest vertical value is the reference, line loads and
// horizontal values are drawn with it, so a large line load leaves the
// area load's arrows at full length; line loads alone still show.
TEST_F(WallSketchTest, LoadArrowsAreMeasuredAgainstTheAreaAndStripLoads) {
  struct Load {
    int art;
    double v, h;
  };
  const struct {
    const char* name;
    std::vector<Load> loads;
  } cases[] = {
      {"a large line load beside an area load", {{1, 10, 0}, {3, 100, 0}}},
      {"line loads beside a strip load", {{2, 10, -10}, {3, 20, 0}, {3, 5, 0}}},
      {"a strip load half the area load", {{1, 10, 0}, {2, 5, 0}}},
      {"line loads alone", {{3, 20, 0}, {3, 5, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data_.lasten.RemoveAll();
    for (const Load& l : c.loads) {
      CKesuData::CWallLoad load;
      load.art = l.art;
      load.seite = 1;
      load.v = l.v;
      load.h = l.h;
      load.x = 0.5;
      load.b = 1.0;
      data_.lasten.Add(load);
    }
    AllOptionsOn(data_);
    data_.Draw2DSketch(0);
    CKesuData::CWallSketchParams params;
    data_.BuildWallSketchParams(params);
    const double reference = params.D(47);
    ASSERT_GT(reference, 0);
    // Every arrow's length by load: the first load's (the largest or a
    // line load) and every line load's at the reference length.
    std::map<int, std::vector<double>> lengths;
    for (const Item& item : Items2D()) {
      if (item.kind == Kind::PointLoad) lengths[item.id].push_back(item.args[4]);
      if (item.kind == Kind::LineLoad) {
        lengths[item.id].push_back(item.args[6]);
        lengths[item.id].push_back(item.args[7]);
      }
    }
    ASSERT_EQ(lengths.size(), c.loads.size());
    for (size_t i = 0; i < c.loads.size(); ++i) {
      const std::vector<double>& drawn = lengths[0x2000 + static_cast<int>(i)];
      ASSERT_FALSE(drawn.empty()) << "load " << i;
      const bool full = i == 0 || c.loads[i].art == 3;
      for (double length : drawn) {
        if (full) {
          EXPECT_NEAR(length, reference, 1e-5 * reference) << "load " << i;
        }
      }
    }
    if (c.loads[1].art == 2) {
      // The strip load half as large as the area load: half the length.
      for (double length : lengths[0x2001]) EXPECT_NEAR(length, 0.5 * reference, 1e-5 * reference);
    }
    ExpectCleanCalls();
  }
}

// A wall input of extreme numbers: a height far below zero under a layer
// of a subnormal thickness with a back-face shift, the rest not numbers.
// Every call reaches the control with finite numbers, and the wall, its
// height dimension and the ground are drawn.
TEST_F(WallSketchTest, AVanishinglyThinLayerUnderANegativeWallHeightDrawsCleanly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  data_.Reset();
  data_.m_strModuleName = "G1";
  Attach(data_);
  CKesuData::CGeomValues& g = data_.geom;
  for (CDouble* value : {&g.wand_dwo, &g.wand_dwu, &g.fund_dv, &g.fund_dm, &g.fund_bm, &g.fund_dh, &g.fund_bh,
                         &g.fund_sohlneigung, &g.berme_abstand, &data_.bome.tgv, &data_.bome.tgh})
    *value = nan;
  g.wand_hw = -3.1630707963471946e57;
  g.fund_bv = -6.52587890625;
  g.gela_neigung = nan;
  g.mitberme = TRUE;
  data_.tal.tiefe_tal = 0.09912109375;
  AddLayers(data_, {{2.1219957905e-314, 0.03564453125, 87.8759765625, 138.7451171875},
                    {-1.3631157205844454e57, nan, nan, nan},
                    {nan, nan, nan, nan}});
  CSteuValues& s = data_.steu;
  s.bemassung2d = s.lasten2d = s.grundwasser2d = TRUE;
  s.erdreich2d = s.schichten2d = FALSE;
  s.schriftgrad2d = nan;
  data_.Draw2DSketch(0);
  ExpectCleanCalls();
  for (const std::string& line : logged_) ADD_FAILURE() << line;
  const std::vector<Item> items = Items2D();
  EXPECT_TRUE(HasFill(items, 0xC0C0C0, 0));
  EXPECT_TRUE(HasFill(items, 0, 1));
  EXPECT_TRUE(Ids2D().count(2));
  Save2D("thin_layer_negative_height_2d");
}

}  // namespace

namespace {

// The 2D sketches on controls of the preview's and the desk's sizes, and
// in the strip that a frame of 1000 to 1024 pixels leaves the preview: the
// texts stand 4 % of the control's shorter side high (of its height on a
// control wider than high), the drawing keeps its proportions, and where
// the texts would be too small to be read the dimensions are drawn without
// them.
TEST_F(WallSketchTest, TheTextsTakeTheirShareOfTheShorterSideOrAreLeftOutInANarrowStrip) {
  host_.MoveWindow(0, 0, 3 * kWidth, 900);
  const struct {
    const char* name;
    int width, height;
    bool texts;
  } sizes[] = {{"preview", 749, 320, true}, {"desk", 669, 822, true}, {"strip", 90, 560, false}};
  for (const char* variant : {"G1", "G3"}) {
    kesutest::MakeExample(data_, variant);
    Attach(data_);
    AllOptionsOn(data_);
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::string(variant) + " on the " + size.name);
      v2_.MoveWindow(0, 0, size.width, size.height);
      data_.Draw2DSketch(0);
      const std::vector<Item> items = Items2D();
      const size_t dimensions = static_cast<size_t>(
          std::count_if(items.begin(), items.end(), [](const Item& item) { return item.kind == Kind::Dimension; }));
      EXPECT_GE(dimensions, 3u) << "the dimensions are drawn in any case";
      int texts = 0;
      const double wanted = 0.04 * std::min(size.width, size.height);
      for (const vistrel2d::PaintedText& t : vistrel2d::PaintedTexts(v2_.m_hWnd)) {
        if (t.text.find_first_not_of(' ') == std::string::npos || t.text == "X" || t.text == "Y" ||
            t.text == vistrel2d::GetTitle(v2_.m_hWnd).text) {
          continue;
        }
        ++texts;
        EXPECT_NEAR(std::abs(t.fontHeight), wanted, 0.1 * wanted + 1) << t.text;
      }
      EXPECT_EQ(texts > 0, size.texts) << texts << " texts";
      // The drawing spans the control's width or height: texts and offsets
      // do not shrink it to a speck in a narrow strip.
      vistrel2d::Rect drawn;
      ASSERT_TRUE(vistrel2d::Extents(v2_.m_hWnd, &drawn));
      const vistrel2d::Rect shown = vistrel2d::Visible(v2_.m_hWnd);
      EXPECT_GT(std::max((drawn.x2 - drawn.x1) / (shown.x2 - shown.x1), (drawn.y2 - drawn.y1) / (shown.y2 - shown.y1)),
                0.75);
      Save2D(std::string(variant) + "_2d_" + size.name);
    }
  }
  ExpectCleanCalls();
}

}  // namespace
