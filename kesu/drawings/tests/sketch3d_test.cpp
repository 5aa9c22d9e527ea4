// The cantilever wall's 3D view: its bodies, their depths and places, the
// dimensions in front of the wall, and that it leaves the 2D sketch alone.
#include <cstdint>
#include <fstream>
#include <iterator>

#include "WallSketchFixture.h"
#include "kesutest/TempTree.h"
#include "kesutest/WindowPixels.h"

namespace {

using vistrel3d::ItemKind;

// A 24-bit bitmap file as the 3D control writes it (rows bottom-up), its
// pixels as 0x00RRGGBB.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

Bitmap ReadBmp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Bitmap bmp;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return bmp;
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
  const size_t offset = u32(10);
  const int width = static_cast<int>(u32(18)), height = static_cast<int>(u32(22));
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  if (width <= 0 || height <= 0 || offset + stride * static_cast<size_t>(height) > b.size()) return bmp;
  bmp.width = width, bmp.height = height;
  bmp.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const size_t row = offset + stride * static_cast<size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const size_t at = row + 3 * static_cast<size_t>(x);
      bmp.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x] = b[at + 2] << 16 | b[at + 1] << 8 | b[at];
    }
  }
  return bmp;
}

struct Range {
  double lo = 1e300, hi = -1e300;
  void Add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  bool Empty() const { return lo > hi; }
};

// The x and z ranges of the items of one kind and colour.
std::pair<Range, Range> Extent(const vistrel3d::Scene& scene, ItemKind kind, long colour) {
  Range x, z;
  for (const auto& item : scene.items) {
    if (item.kind != kind || item.style.colour != colour) continue;
    for (const auto& p : item.points) {
      x.Add(p.x);
      z.Add(p.z);
    }
  }
  return {x, z};
}

TEST_F(WallSketchTest, TheBodiesLieInsideTheWallsLengthAtTheirTrueX) {
  AllOptionsOn(data_);
  data_.Draw3DSketch(0);
  const vistrel3d::Scene& scene = Scene3D();
  ASSERT_FALSE(scene.empty());
  CKesuData::CWallSketchParams params;
  data_.BuildWallSketchParams(params);
  CKesuData::CWallSketchOutline outline;
  data_.BuildWallOutline(outline, params);
  ASSERT_GT(outline.P[13].x, 2.4);
  const double W = params.D(41);  // 2.4
  ASSERT_NEAR(W, 2.4, 1e-12);

  Range wallX, wallZ;
  int bodies = 0;
  for (const auto& item : scene.items) {
    if (item.kind != ItemKind::Body) continue;
    ++bodies;
    for (const auto& p : item.points) {
      wallX.Add(p.x);
      wallZ.Add(p.z);
    }
  }
  EXPECT_EQ(bodies, 1);
  EXPECT_NEAR(wallX.lo, 0, 1e-6);
  EXPECT_NEAR(wallX.hi, W, 1e-6);
  EXPECT_NEAR(wallZ.lo, -W, 1e-6);
  EXPECT_NEAR(wallZ.hi, 0, 1e-6);

  // The layers behind the stem, inset 0.06 from the ends; not mirrored.
  for (long colour : {0x004B8C, 0x0050B4}) {
    const auto [x, z] = Extent(scene, ItemKind::Face, colour);
    ASSERT_FALSE(x.Empty()) << colour;
    // The valley-side part reaches to P14, the mountain side to P13.
    EXPECT_GE(x.lo, outline.P[14].x - 1e-5) << colour;
    EXPECT_NEAR(x.hi, outline.P[13].x + 0.01, 1e-5) << colour;
    EXPECT_NEAR(z.lo, -W + 0.06, 1e-5);
    EXPECT_NEAR(z.hi, -0.06, 1e-5);
  }
  EXPECT_NEAR(Extent(scene, ItemKind::Face, static_cast<long>(g_DrawingColors[12])).first.hi, outline.P[13].x, 1e-5);
  // Water on both sides, inset 0.02 from the ends.
  const auto [waterX, waterZ] = Extent(scene, ItemKind::Face, 0x1C04040);
  ASSERT_FALSE(waterX.Empty());
  EXPECT_NEAR(waterZ.lo, -W + 0.02, 1e-5);
  EXPECT_NEAR(waterZ.hi, -0.02, 1e-5);

  // Dimensions in the plane 0.3 s in front of the wall, no angles.
  int dimensions = 0;
  for (const auto& item : scene.items) {
    if (item.kind != ItemKind::Dimension) continue;
    ++dimensions;
    for (const auto& p : item.points) EXPECT_NEAR(p.z, params.D(45), 1e-5);
  }
  // bv bm bh dv dm dh hw dwo ttal tgt tgb and the two layers.
  EXPECT_EQ(dimensions, 13);
  ExpectCleanCalls();
}

TEST_F(WallSketchTest, ThreeDOptionsPickFacesOrEdgesAndLeaveOutWaterDimensionsAndLoads) {
  AllOptionsOn(data_);
  data_.steu.bemassung3d = data_.steu.lasten3d = data_.steu.erdreich3d = FALSE;
  data_.steu.grundwasser3d = data_.steu.schichten3d = FALSE;
  data_.Draw3DSketch(0);
  const vistrel3d::Scene& scene = Scene3D();
  std::map<ItemKind, int> kinds;
  for (const auto& item : scene.items) ++kinds[item.kind];
  EXPECT_EQ(kinds[ItemKind::Body], 1);
  EXPECT_EQ(kinds[ItemKind::Dimension], 0);
  EXPECT_EQ(kinds[ItemKind::PolylineLoad] + kinds[ItemKind::LineLoad], 0);
  EXPECT_TRUE(Extent(scene, ItemKind::Face, 0x1C04040).first.Empty());
  EXPECT_TRUE(Extent(scene, ItemKind::Face, 0x004B8C).first.Empty());
  // Layers and backfill as edges.
  EXPECT_FALSE(Extent(scene, ItemKind::Polyline, 0x004B8C).first.Empty());
  EXPECT_FALSE(Extent(scene, ItemKind::Polyline, static_cast<long>(g_DrawingColors[12])).first.Empty());
  ExpectCleanCalls();
}

TEST_F(WallSketchTest, TheThreeDViewLeavesTheTwoDSketchAsItIs) {
  AllOptionsOn(data_);
  data_.Draw2DSketch(0);
  const std::string before = vistrel2d::Dump(v2_.m_hWnd);
  ASSERT_FALSE(before.empty());
  data_.Draw3DSketch(0);
  EXPECT_EQ(vistrel2d::Dump(v2_.m_hWnd), before);
  EXPECT_FALSE(Scene3D().empty());
  // Without a 2D graph the text height and the sizes are 0; the bodies are
  // still drawn.
  data_.m_pGraph2D = nullptr;
  data_.Draw3DSketch(0);
  EXPECT_FALSE(Scene3D().empty());
  ExpectCleanCalls();
}

// Groundwater on the mountain side alone closes round the toe: P0 stays
// where it is and only the two points on the soil's left edge, below and at
// the toe's height, are inset 0.02 towards the valley. Without a 2D graph
// (every size from s is 0) those two points lie on P0 itself.
TEST_F(WallSketchTest, MountainSideWaterAloneKeepsTheToeCornerAndInsetsOnlyTheSoilEdge) {
  for (const bool with2D : {true, false}) {
    SCOPED_TRACE(with2D ? "with a 2D graph" : "without a 2D graph");
    AllOptionsOn(data_);
    data_.bome.tgv = -1;  // no water on the valley side
    data_.bome.tgh = 1.0;
    data_.m_pGraph2D = with2D ? &v2_ : nullptr;
    data_.Draw3DSketch(0);
    ExpectCleanCalls();
    CKesuData::CWallSketchParams params;
    data_.BuildWallSketchParams(params);
    ASSERT_TRUE(params.waterMountain && !params.waterValley);
    CKesuData::CWallSketchOutline outline;
    data_.BuildWallOutline(outline, params);
    const XY* P = outline.P;
    const XY wanted[] = {P[0], XY{P[14].x - 0.02, P[0].y}, XY{P[14].x - 0.02, P[14].y}};
    bool found[3] = {false, false, false};
    int faces = 0;
    for (const auto& item : Scene3D().items) {
      if (item.kind != ItemKind::Face || item.style.colour != 0x1C04040) continue;
      ++faces;
      for (const auto& q : item.points) {
        for (int k = 0; k < 3; ++k) {
          if (std::fabs(q.x - wanted[k].x) < 1e-5 && std::fabs(q.y - wanted[k].y) < 1e-5) found[k] = true;
        }
      }
    }
    ASSERT_GT(faces, 0);
    EXPECT_TRUE(found[0]) << "the toe corner P0 keeps its x";
    EXPECT_TRUE(found[1]) << "(P14.x - 0.02, P0.y)";
    EXPECT_TRUE(found[2]) << "(P14.x - 0.02, P14.y)";
  }
}

// The loads along the wall's length: a line load's vertical and horizontal
// values and a strip load's horizontal value each stand as a line load
// along z over the whole length, at its point, pointing down, to the valley
// and to the mountain side.
TEST_F(WallSketchTest, LineLoadsAndHorizontalValuesRunAlongTheWallsLength) {
  AllOptionsOn(data_);
  CKesuData::CWallLoad line;
  line.lf = 1;
  line.art = CKesuData::kLineLoad;
  line.seite = 1;
  line.v = 20.0;
  line.h = 5.0;
  line.x = 0.3;
  data_.lasten.Add(line);
  CKesuData::CWallLoad strip = line;
  strip.art = 2;
  strip.v = 8.0;
  strip.h = -3.0;
  strip.x = 0.8;
  strip.b = 1.0;
  data_.lasten.Add(strip);
  data_.Draw2DSketch(0);
  data_.Draw3DSketch(0);
  ExpectCleanCalls();
  Save3D("fixture_line_loads_3d");
  CKesuData::CWallSketchParams params;
  data_.BuildWallSketchParams(params);
  const double W = params.D(41);
  std::vector<std::pair<double, double>> zs;  // z of the two ends
  for (const auto& item : Scene3D().items) {
    if (item.kind != ItemKind::LineLoad) continue;
    ASSERT_GE(item.points.size(), 2u);
    zs.emplace_back(item.points[0].z, item.points[1].z);
    EXPECT_NEAR(item.points[0].x, item.points[1].x, 1e-5);
    EXPECT_NEAR(item.points[0].y, item.points[1].y, 1e-5);
  }
  ASSERT_EQ(zs.size(), 3u) << "line load down and to the valley, strip load to the mountain side";
  for (const auto& [far, near] : zs) {
    EXPECT_NEAR(far, -W - 0.02, 1e-5);
    EXPECT_NEAR(near, 0.02, 1e-5);
  }
}

// A ground line all but level (1e-40 degrees) through a backfill crest at
// the foundation's top meets the soil-free layer's line far beyond the
// floats the 3D control takes: the layer above it is left out, in faces
// and in edges, and everything else is drawn as usual.
TEST_F(WallSketchTest, ABodyBeyondTheThreeDControlsRangeIsLeftOut) {
  AllOptionsOn(data_);
  data_.geom.mitberme = FALSE;
  data_.geom.wand_hw = 0.5;
  data_.geom.fund_dm = -50;
  data_.geom.gela_neigung = 1e-40;
  data_.schichten.RemoveAll();
  for (double gamma : {18.0, 0.0}) {
    CKesuData::CSoilLayer layer;
    layer.sd = 0.5;
    layer.gamma = gamma;
    data_.schichten.Add(layer);
  }
  const long soil = static_cast<long>(g_DrawingColors[12]);
  for (const BOOL faces : {TRUE, FALSE}) {
    SCOPED_TRACE(faces ? "faces" : "edges");
    data_.steu.schichten3d = data_.steu.erdreich3d = faces;
    data_.Draw2DSketch(0);
    data_.Draw3DSketch(0);
    ExpectCleanCalls();
    for (const std::string& line : logged_) ADD_FAILURE() << line;
    logged_.clear();
    const vistrel3d::Scene& scene = Scene3D();
    const ItemKind kind = faces ? ItemKind::Face : ItemKind::Polyline;
    EXPECT_TRUE(Extent(scene, kind, 0x004B8C).first.Empty());
    EXPECT_FALSE(Extent(scene, kind, soil).first.Empty());
    EXPECT_EQ(1, std::count_if(scene.items.begin(), scene.items.end(),
                               [](const auto& item) { return item.kind == ItemKind::Body; }));
  }
}

}  // namespace

namespace {

// Whether two text boxes overlap.
bool Overlap(const vistrel3d::TextBox& a, const vistrel3d::TextBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The report sets the 3D picture as wide as the page's text: an A4 page
// of 210 mm with margins of 25 and 20 mm.
constexpr double kPrintedWidthMm = 165.0;

// The 3D sketches of the three examples at the preview's default view, at
// every size the 3D graph is seen in. Their texts take their height from
// the 2D graph, which the preview sizes as the 3D graph (both fill the same
// page): at the preview dialog's size (a strip far wider than high), at the
// desk's (a page taller than wide) and at half of each. On the screen no
// text's box covers another's or stands across a dimension line (a pixel
// under the box, but for its rim, that shows a dimension); at half the
// preview's size they would be too small to read and are left out. The
// bitmap exported for the report has the shape of a printed picture
// whatever the client's: every text is in it, clear of the others, where
// its box says, and printed as wide as the page's text its box is at least
// 3 mm high (drawn at the preview's client size it printed under 2 mm).
TEST_F(WallSketchTest, TheDimensionTextsOfThe3DSketchesKeepClearOfEachOtherAtEverySizeAndPrintReadably) {
  host_.MoveWindow(0, 0, 3 * kWidth + 100, 900);
  const struct {
    const char* name;
    int width, height;
    bool readable;  // the dimensions' texts stand at least 6 pixels high on the screen
  } sizes[] = {{"preview", 749, 320, true},
               {"preview_half", 374, 160, false},
               {"desk", 669, 822, true},
               {"desk_half", 334, 411, true}};
  kesutest::TempTree tree;
  for (const char* variant : {"G1", "G2", "G3"}) {
    kesutest::MakeExample(data_, variant);
    Attach(data_);
    AllOptionsOn(data_);
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::string(variant) + " at the " + size.name + " size");
      v2_.MoveWindow(0, 0, size.width, size.height);
      // Beside the 2D control, not under it: the saved picture of the
      // window shows what the 3D control shows on the screen.
      v3_.MoveWindow(std::max(kWidth, size.width) + 10, 0, size.width, size.height);
      data_.Draw3DSketch(0);
      const vistrel3d::Scene& scene = Scene3D();
      // Every dimension's text found a place, and the axes their labels;
      // texts too small to be read are left out.
      const auto dimensions = std::count_if(scene.items.begin(), scene.items.end(), [](const vistrel3d::Item& item) {
        return item.kind == vistrel3d::ItemKind::Dimension;
      });
      EXPECT_GE(dimensions, 2);

      const std::vector<vistrel3d::TextBox> boxes = Vistrel3DTextBoxes(v3_.m_hWnd);
      EXPECT_EQ(boxes.size(), (size.readable ? static_cast<size_t>(dimensions) : 0) + 3);
      for (size_t i = 0; i < boxes.size(); ++i) {
        const auto& a = boxes[i];
        for (size_t k = i + 1; k < boxes.size(); ++k)
          EXPECT_FALSE(Overlap(a, boxes[k])) << "\"" << a.text << "\" on \"" << boxes[k].text << "\"";
        // The axis tripod's labels stand in the corner at a fixed size.
        if (a.text == "X" || a.text == "-Y" || a.text == "Z") continue;
        int crossed = 0;
        for (int y = a.top + 1; y < a.bottom - 1; ++y) {
          for (int x = a.left + 1; x < a.right - 1; ++x) {
            const int item = Vistrel3DPickAt(v3_.m_hWnd, x, y).item;
            if (item > 0 && static_cast<size_t>(item) <= scene.items.size() &&
                scene.items[static_cast<size_t>(item) - 1].kind == vistrel3d::ItemKind::Dimension)
              ++crossed;
          }
        }
        EXPECT_EQ(crossed, 0) << "\"" << a.text << "\" across a dimension line";
      }
      Save3D(std::string(variant) + "_3d_texts_" + size.name);

      const std::string bitmap = tree.Path(std::string(variant) + size.name + "3D.bmp");
      v3_.SaveBitmap(bitmap.c_str());
      const Bitmap exported = ReadBmp(bitmap);
      ASSERT_EQ(exported.width, std::max(1024, size.width));
      ASSERT_EQ(exported.height, (3 * exported.width + 2) / 4);
      const std::vector<vistrel3d::TextBox> printed = Vistrel3DBitmapTextBoxes(v3_.m_hWnd);
      EXPECT_EQ(printed.size(), static_cast<size_t>(dimensions) + 3);
      for (size_t i = 0; i < printed.size(); ++i) {
        const auto& a = printed[i];
        for (size_t k = i + 1; k < printed.size(); ++k)
          EXPECT_FALSE(Overlap(a, printed[k])) << "\"" << a.text << "\" on \"" << printed[k].text << "\"";
        int ink = 0;
        for (int y = std::max(0, a.top); y < std::min(exported.height, a.bottom); ++y) {
          for (int x = std::max(0, a.left); x < std::min(exported.width, a.right); ++x) {
            // Letters on the white ground (their edges smoothed).
            const uint32_t v = exported.At(x, y);
            ink += std::min({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF}) < 0xC0;
          }
        }
        EXPECT_GT(ink, 0) << "\"" << a.text << "\" is not in the exported picture where its box says";
        if (a.text == "X" || a.text == "-Y" || a.text == "Z") continue;
        const double millimetres = (a.bottom - a.top) * kPrintedWidthMm / exported.width;
        EXPECT_GE(millimetres, 3.0) << "\"" << a.text << "\" prints " << millimetres << " mm high";
      }
    }
  }
  ExpectCleanCalls();
}

}  // namespace

namespace {

// Whether (x, y) lies inside the corner list of a gabion block.
bool InBlock(const std::vector<XY>& block, double x, double y) {
  bool inside = false;
  for (size_t i = 0, j = block.size() - 1; i < block.size(); j = i++) {
    const XY& a = block[i];
    const XY& b = block[j];
    if ((a.y > y) != (b.y > y) && x < a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

// The gabion wall's baskets hide the backfill, the soil layers and the
// water that lie inside and behind them, however little behind their faces
// (0.1 to 0.3 cm, less than a pixel): on the screen at the preview's size
// and in the bitmap exported for the report, every pixel of the baskets'
// front faces above the water shows a basket's grey or its black edges,
// with no tint and no outline of the soil in it.
TEST_F(WallSketchTest, TheGabionsIn3DHideTheSoilBehindThemAboveTheWater) {
  host_.MoveWindow(0, 0, 2 * kWidth + 1100, 800);
  kesutest::MakeExample(data_, "G3");
  Attach(data_);
  AllOptionsOn(data_);
  data_.steu.bemassung3d = FALSE;
  CKesuData::CGabionSketchParams params;
  data_.BuildGabionSketchParams(params);
  CKesuData::CGabionSketchOutline outline;
  data_.BuildGabionOutline(outline, params);
  ASSERT_TRUE(params.water) << "the example has groundwater";
  const double water = outline.Q[33].y;
  kesutest::TempTree tree;
  const struct {
    const char* name;
    int width, height;
    bool exported;  // the bitmap, written with the client at its size, else the screen
  } cases[] = {{"preview", 749, 320, false}, {"bitmap", 1024, 768, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    v3_.MoveWindow(kWidth, 0, c.width, c.height);
    data_.Draw3DSketch(0);
    Bitmap picture;
    if (c.exported) {
      const std::string path = tree.Path("G33D.bmp");
      v3_.SaveBitmap(path.c_str());
      picture = ReadBmp(path);
    } else {
      kesutest::WindowPixels shown = kesutest::GrabWindow(v3_.m_hWnd);
      picture = Bitmap{shown.width, shown.height, std::move(shown.pixels)};
    }
    // The picture's pixels are the client's, where the control picks.
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);
    int front = 0, tinted = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const vistrel3d::Pick pick = Vistrel3DPickAt(v3_.m_hWnd, x, y);
        // A basket's front face lies at z = 0; the soil 0.3, the layers 0.2
        // and the water 0.1 behind it.
        if (!pick.item || std::fabs(pick.world.z) > 0.05 || pick.world.y <= water) continue;
        if (std::none_of(outline.blocks.begin(), outline.blocks.end(),
                         [&](const std::vector<XY>& block) { return InBlock(block, pick.world.x, pick.world.y); }))
          continue;
        ++front;
        const uint32_t v = picture.At(x, y);
        const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        tinted += std::max({r, g, b}) - std::min({r, g, b}) > 2;
      }
    }
    EXPECT_GT(front, c.width * c.height / 40) << "the baskets above the water fill much of the picture";
    EXPECT_EQ(tinted, 0) << "pixels of the baskets' faces above the water not grey";
    Save3D(std::string("G3_3d_gabions_hide_the_soil_") + c.name);
  }
}

// The groundwater of the 3D views lets the soil and the wall show through:
// in the exported bitmap (the picture of the screen) hardly a pixel shows
// the water's colour alone.
TEST_F(WallSketchTest, TheGroundwaterIn3DLetsTheSoilAndTheWallShowThrough) {
  kesutest::TempTree tree;
  for (const char* variant : {"G1", "G2", "G3"}) {
    SCOPED_TRACE(variant);
    kesutest::MakeExample(data_, variant);
    Attach(data_);
    AllOptionsOn(data_);
    data_.steu.bemassung3d = FALSE;
    data_.Draw3DSketch(0);
    size_t waterFaces = 0;
    for (const vistrel3d::RenderTriangle& t : Scene3D().triangles) waterFaces += t.colour == 0x1C04040;
    EXPECT_GT(waterFaces, 0u) << "the example has groundwater";
    const std::string bitmap = tree.Path(std::string(variant) + "3D.bmp");
    v3_.SaveBitmap(bitmap.c_str());
    const Bitmap exported = ReadBmp(bitmap);
    ASSERT_GT(exported.width, 0);
    EXPECT_LT(SolidWaterShare(exported.pixels), 0.02);
    Save3D(std::string(variant) + "_3d_water");
  }
}

}  // namespace
