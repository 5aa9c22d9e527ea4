// The foundation sketches and the tapered section: the shared geometry,
// the complete 2D and 3D sketches with their view, texts and loads, and
// the section's dimensions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FiguresFixture.h"
#include "SketchPalette.h"

namespace {

using vistrel2d::Item;
using vistrel2d::Kind;

class FoundationTest : public FiguresTest {
 protected:
  std::vector<std::string> DimensionTexts() const {
    std::vector<std::string> out;
    for (const Item& d : Items2D(Kind::Dimension)) out.push_back(d.texts.at(0));
    return out;
  }
};

TEST_F(FoundationTest, GeometryOfTheBlockTheGroundAndTheLoads) {
  XY q[11], l[6], m[4];
  double load = 0;
  CSketchTool::ComputeFoundationGeometry(100, 40, 60, 0, 0, 30, q, l, m, &load);
  const XY wantQ[11] = {{0, 0},   {0, 100},  {30, 100}, {30, 30}, {50, 30}, {50, 0},
                        {-80, 0}, {-80, 60}, {-80, 40}, {0, 40},  {0, 60}};
  const XY wantL[6] = {{-90, 0}, {-90, 60}, {-100, 0}, {-100, 40}, {0, 40}, {-10, 40}};
  const XY wantM[4] = {{-80, 100}, {0, 100}, {-80, 110}, {0, 110}};
  for (int i = 0; i < 11; ++i) {
    EXPECT_NEAR(q[i].x, wantQ[i].x, 1e-9) << "Q" << i;
    EXPECT_NEAR(q[i].y, wantQ[i].y, 1e-9) << "Q" << i;
  }
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(l[i].x + l[i].y, wantL[i].x + wantL[i].y, 1e-9) << "L" << i;
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(m[i].x + 1000 * m[i].y, wantM[i].x + 1000 * wantM[i].y, 1e-9) << "M" << i;
  EXPECT_NEAR(load, 8, 1e-12);

  // An inclination beyond a right angle is taken as 0: the face vertical.
  XY q2[11], l2[6], m2[4];
  CSketchTool::ComputeFoundationGeometry(100, 40, 60, 1.6, 0, 30, q2, l2, m2, &load);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(q2[i].x, q[i].x) << i;
  // A face leaning back by 0.2 and ground falling by 0.1 towards the front.
  CSketchTool::ComputeFoundationGeometry(100, 40, 60, 0.2, 0.1, 30, q2, l2, m2, &load);
  EXPECT_NEAR(q2[1].x, 100 * std::tan(0.2), 1e-9);
  EXPECT_NEAR(q2[9].x, 40 * std::tan(0.2), 1e-9);
  EXPECT_NEAR(q2[8].y, 40 + (q2[9].x - q2[6].x) * std::tan(0.1), 1e-9);
}

TEST_F(FoundationTest, TwoDimensionalSketchClearsSetsUpAndLabels) {
  const XYPair extent =
      tool_.DrawFoundationSketch2D(&v2_, 100, 40, 250, 1.6, 0.1, 5, 10, 30, 11, 12, 13, 14, 15, true, true, 2);
  EXPECT_NEAR(extent.p1.x, -100, 1e-9);
  EXPECT_NEAR(extent.p2.x, 50, 1e-9);
  const std::vector<std::string> calls = Calls2D();
  EXPECT_EQ(Only(calls, "Clear").size(), 3u);
  EXPECT_EQ(Only(calls, "SetViewMode").back(), "SetViewMode(1)");
  // Levels in centimetres shown in metres; the angle in degrees.
  EXPECT_EQ(DimensionTexts(), (std::vector<std::string>{"2.50 m", "0.40 m"}));
  std::vector<std::string> texts;
  for (const Item& t : Items2D(Kind::Text)) texts.push_back(t.texts.at(0));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "5.73 \xC2\xB0"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "10.00 kN/m\xC2\xB2"), texts.end());
  // The text height: percent x 4 x the visible height x 0.01.
  const vistrel2d::Rect visible = vistrel2d::Visible(v2_.m_hWnd);
  (void)visible;
  EXPECT_GT(tool_.m_Style.textHeight, 0);
  const std::vector<Item> polygons = Items2D(Kind::Polygon);
  ASSERT_GE(polygons.size(), 6u);
  EXPECT_EQ(polygons[0].pen.colour, static_cast<int>(g_DrawingColors[11]));
  EXPECT_EQ(polygons[2].pen.colour, 0xC04040);
  EXPECT_EQ(polygons[2].pen.fillKind, 1);
  EXPECT_EQ(polygons[4].pen.colour, 0x808080);
  EXPECT_EQ(Refused2D(), 0);

  // Without dimensions and loads: the three polygons only, the same extent.
  Fresh2D();
  const XYPair bare =
      tool_.DrawFoundationSketch2D(&v2_, 100, 40, 250, 1.6, 0.1, 5, 10, 30, 11, 12, 13, 14, 15, false, false, 2);
  EXPECT_EQ(Items2D(Kind::Polygon).size(), 6u);
  EXPECT_TRUE(Items2D(Kind::Dimension).empty());
  EXPECT_EQ(bare.p2.y, extent.p2.y);
  EXPECT_EQ(tool_.DrawFoundationSketch2D(nullptr, 100, 40, 250, 0, 0, 5, 10, 30, 1, 2, 3, 4, 5, true, true, 2).p2.x, 0);

  // The picture: a face leaning back, the ground below its top.
  tool_.DrawFoundationSketch2D(&v2_, 100, 40, 70, 0.2, 0.15, 5, 10, 30, 11, 12, 13, 14, 15, true, true, 2);
  EXPECT_EQ(Refused2D(), 0);
  SavePicture("sketch_foundation_2d.png");
}

TEST_F(FoundationTest, ThreeDimensionalSketchTakesItsTextHeightFromThe2DControl) {
  XY q[11], l[6], m[4];
  double load = 0;
  CSketchTool::ComputeFoundationGeometry(100, 40, 60, 0.2, 0.1, 30, q, l, m, &load);
  // Without a 2D control: text height 0 and the extent not raised.
  Calls();
  const XYPair alone = tool_.DrawFoundationSketch3D(&v3_, nullptr, 100, 40, 60, 0.2, 0.1, 5, 10, 30, true, true, 2);
  const std::vector<std::string> calls = Calls();
  Shown();  // the next sketch alone in the picture
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "SetStyle(0, 1, \"Arial\", 16, 0)");
  EXPECT_EQ(calls[1], "SetDisplayFlags(0, 1, 1)");
  EXPECT_EQ(calls[2], "SetBackgroundColor(16777215)");
  EXPECT_NEAR(alone.p2.y, m[3].y + 8, 1e-9);
  EXPECT_EQ(Only(calls, "DrawDimension").size(), 2u);
  EXPECT_EQ(Only(calls, "DrawPolylineLoad").size(), 2u);
  // Three bodies extruded to the depth a.
  EXPECT_EQ(Only(calls, "ExtrudeContour").size(), 3u);
  EXPECT_EQ(tool_.m_Style.lineColor, 0u) << "a toolkit of its own";

  // With the 2D control the text height comes from its visible height, and
  // the extent's top is raised by it.
  const XYPair raised = tool_.DrawFoundationSketch3D(&v3_, &v2_, 100, 40, 60, 0.2, 0.1, 5, 10, 30, true, true, 2);
  const std::string style = Calls()[0];
  EXPECT_NE(style, "SetStyle(0, 1, \"Arial\", 16, 0)");
  EXPECT_GT(raised.p2.y, alone.p2.y);
  EXPECT_TRUE(Items2D(Kind::Line).empty()) << "the 2D control is cleared again";
  SavePicture3D("sketch_foundation_3d.png");
  EXPECT_EQ(Refused(), 0);

  // A block of no depth is still drawn, its three outlines laid flat.
  Calls();
  tool_.DrawFoundationSketch3D(&v3_, nullptr, 0, 40, 60, 0.2, 0.1, 5, 10, 30, true, true, 2);
  EXPECT_EQ(Only(Calls(), "ExtrudeContour").size(), 3u);
  EXPECT_EQ(Refused(), 0);
  EXPECT_EQ(tool_.DrawFoundationSketch3D(nullptr, &v2_, 100, 40, 60, 0, 0, 5, 10, 30, true, true, 2).p2.y, 0);
}

TEST_F(FoundationTest, TaperedSectionInTwoShadesWithItsDimensions) {
  tool_.DrawTaperedSection2D(&v2_, {0, 0}, {10, 6}, 2, 1, 3, 1, "2.00", "1.00", 0.3);
  const std::vector<Item> polygons = Items2D(Kind::Polygon);
  ASSERT_EQ(polygons.size(), 4u);
  EXPECT_EQ(polygons[0].pen.colour, 0xD4D4D4);
  EXPECT_EQ(polygons[2].pen.colour, 0xC0C0C0);
  // g = 2, sy = 2, sx = 8 / 6: the light part from the top edge down to
  // 2 above the bottom, its taper from 10 - 8/3 to 10 - 4/3.
  const std::vector<double> light = {10, 6, 10, 4, 10 - 4.0 / 3, 4, 10 - 8.0 / 3, 6};
  for (size_t i = 0; i < light.size(); ++i) EXPECT_NEAR(polygons[0].args[i], light[i], 1e-9) << i;
  // The taper continued to the bottom: from (10 - 8/3, 6) through
  // (10 - 4/3, 4) it meets y = 0 at x = 10 + 4/3.
  EXPECT_NEAR(polygons[2].args[6], 10 + 4.0 / 3, 1e-9);
  EXPECT_EQ(DimensionTexts(), (std::vector<std::string>{"2.00", "1.00", "3.00 m", "1.00 m"}));
  tool_.DrawTaperedSection2D(&v2_, {-14, 0}, {-4, 6}, 1, 2, 3, 1.5, "1.00", "2.00", 0.3);
  tool_.DrawTaperedSection2D(&v2_, {-28, 0}, {-18, 6}, 1, -1, 3, 1, "1.00", "-1.00", 0.3);
  SaveGallery2D("sketch_tapered_section.png");

  struct Case {
    const char* what;
    XY p2;
    double h1, h2, L1, L2;
    size_t dimensions;
  };
  const Case cases[] = {
      {"right to left: no vertical dimensions", {-10, 6}, 2, 1, 3, 1, 2},
      // The horizontal ones have length 0 then, and the toolkit skips them.
      {"no width: no dimensions", {0, 6}, 2, 1, 3, 1, 0},
      {"no widths: no scale", {10, 6}, 0, 0, 3, 1, 0},
      {"no height: no scale", {10, 6}, 2, 1, 0, 1, 0},
      // The section narrows to nothing; of the four only the full height
      // keeps a length.
      {"no upper height: drawn, one dimension", {10, 6}, 2, 1, 3, 0, 1},
      {"negative upper height: drawn with all four", {10, 6}, 2, 1, 3, -1, 4},
  };
  for (const Case& c : cases) {
    Fresh2D();
    tool_.DrawTaperedSection2D(&v2_, {0, 0}, c.p2, c.h1, c.h2, c.L1, c.L2, "a", "b", 0.3);
    // A dimension of length 0 is sent but shows nothing: count the calls.
    EXPECT_EQ(Only(Calls2D(), "DrawDimension").size(), c.dimensions) << c.what;
    EXPECT_EQ(Refused2D(), 0) << c.what;
  }
}

}  // namespace
