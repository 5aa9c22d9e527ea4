// Rotated rectangles, bolts and supports, the pattern figures and the
// curve, force and shape figures, checked through the display list, with a
// gallery picture of each group.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FiguresFixture.h"

namespace {

using vistrel2d::Item;
using vistrel2d::Kind;

class ShapesTest : public FiguresTest {
 protected:
  static void ExpectPoints(const Item& item, const std::vector<double>& want, const std::string& what) {
    ASSERT_EQ(item.args.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(item.args[i], want[i], 1e-6) << what << " " << i;
  }
  // The centres of the filled circles (fill passes: every second arc).
  std::vector<XY> DotCentres() const {
    std::vector<XY> out;
    const std::vector<Item> arcs = Items2D(Kind::Arc);
    for (size_t i = 0; i < arcs.size(); i += 2) out.push_back(MakeXY(arcs[i].args[0], arcs[i].args[1]));
    return out;
  }
  size_t LinesOfColour(int colour) const {
    size_t n = 0;
    for (const Item& l : Items2D(Kind::Line)) n += l.pen.colour == colour;
    return n;
  }
};

TEST_F(ShapesTest, RotatedRectanglesAndTheirDimensions) {
  tool_.DrawRotatedRectangle2D(&v2_, 0, 0, 0, 4, 2);
  ExpectPoints(Items2D(Kind::Polygon).at(0), {2, 1, -2, 1, -2, -1, 2, -1}, "rectangle");
  Fresh2D();
  tool_.DrawRotatedRectangle2D(&v2_, 1, 1, 1.5707963267948966, 4, 2);
  ExpectPoints(Items2D(Kind::Polygon).at(0), {0, 3, 0, -1, 2, -1, 2, 3}, "turned a quarter");

  struct Case {
    const char* what;
    long widthId, heightId, angleId;
    const char* heightText;
    size_t dimensions, angleTexts;
  };
  const Case cases[] = {
      {"all three", 1, 2, 3, "h", 2, 1},
      {"width id 0", 0, 2, 3, "h", 1, 1},
      {"empty height text", 1, 2, 3, "", 1, 1},
      {"angle id 0", 1, 2, 0, "h", 2, 0},
  };
  for (const Case& c : cases) {
    Fresh2D();
    tool_.DrawDimensionedRectangle2D(&v2_, 0, 0, 0.5, 4, 2, true, 0.5, "w", c.widthId, c.heightText, c.heightId, "30°",
                                     c.angleId);
    EXPECT_EQ(Items2D(Kind::Dimension).size(), c.dimensions) << c.what;
    size_t angles = 0;
    for (const Item& t : Items2D(Kind::Text)) angles += t.texts[0] == "30°";
    EXPECT_EQ(angles, c.angleTexts) << c.what;
    EXPECT_EQ(tool_.m_Style.lineColor, 0u) << c.what;
  }
  Fresh2D();
  tool_.DrawDimensionedRectangle2D(&v2_, 0, 0, 0.5, 4, 2, false, 0.5, "w", 1, "h", 2, "a", 3);
  EXPECT_TRUE(Items2D(Kind::Dimension).empty());
}

TEST_F(ShapesTest, AnchorBoltSupportStripAndPinSupport) {
  // The foot at p2, the washer end 10 above it.
  tool_.DrawAnchorBolt2D(&v2_, {0, 10}, {0, 0}, 2, 4);
  const std::vector<Item> parts = Items2D(Kind::Polygon);
  ASSERT_EQ(parts.size(), 3u);
  ExpectPoints(parts[0], {-1, 0, -1, 14, 1, 14, 1, 0}, "shank");
  ExpectPoints(parts[1], {-1.7, 10, -1.7, 10.8, 1.7, 10.8, 1.7, 10}, "washer");
  ExpectPoints(parts[2], {-1.4, 10.8, -1.4, 12.8, 1.4, 12.8, 1.4, 10.8}, "nut");
  Fresh2D();
  tool_.DrawAnchorBolt2D(&v2_, {0, 0}, {10, 0}, 2, 4);
  // Lying along x: the local +y axis runs from the foot (10, 0) to p1.
  ExpectPoints(Items2D(Kind::Polygon).at(0), {10, -1, -4, -1, -4, 1, 10, 1}, "lying");
  Fresh2D();
  tool_.DrawAnchorBolt2D(&v2_, {0, 10}, {0, 0}, 0, 4);
  EXPECT_TRUE(Calls2D().empty());

  struct Case {
    int edge;
    std::vector<double> line;
  };
  const Case cases[] = {{1, {0, 0, 0, 1}}, {2, {4, 0, 4, 1}}, {4, {0, 1, 4, 1}}, {8, {0, 0, 4, 0}}, {3, {}}, {0, {}}};
  for (const Case& c : cases) {
    Fresh2D();
    tool_.DrawSupportStrip2D(&v2_, 0, 0, 4, 1, c.edge);
    const std::vector<Item> rects = Items2D(Kind::Rectangle), lines = Items2D(Kind::Line);
    ASSERT_EQ(rects.size(), 2u) << c.edge;
    EXPECT_EQ(rects[0].pen.fillKind, 1) << "hatched";
    if (c.line.empty()) {
      EXPECT_TRUE(lines.empty()) << c.edge;
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.edge;
      ExpectPoints(lines[0], c.line, "edge");
      EXPECT_EQ(lines[0].pen.lineKind, 0);
    }
    EXPECT_EQ(tool_.m_Style.fillKind, 3) << "restored";
  }
  Fresh2D();
  tool_.DrawPinSupport2D(&v2_, {1, 1}, 10);
  EXPECT_EQ(DotCentres().size(), 1u);
  EXPECT_NEAR(Items2D(Kind::Arc)[0].args[2] - 1, 1, 1e-9);  // diameter 2
  ExpectPoints(Items2D(Kind::Polygon).at(0), {1, -0.2, 1 + 3.75, -7.7, 1 - 3.75, -7.7}, "arrow head");
  EXPECT_EQ(tool_.m_Style.fillKind, 3);

  // The gallery.
  Fresh2D();
  tool_.m_Style.fillColor = 0xD4D4D4;
  tool_.m_Style.fillKind = 0;
  tool_.DrawDimensionedRectangle2D(&v2_, 0, 0, 0.4, 6, 3, true, 0.8, "6.00", 1, "3.00", 2, "22.92°", 3);
  tool_.DrawAnchorBolt2D(&v2_, {10, 2}, {10, -6}, 1, 3);
  tool_.DrawAnchorBolt2D(&v2_, {12, 2}, {18, -4}, 1, 3);
  tool_.DrawSupportStrip2D(&v2_, -6, -8, 20, -6, 4);
  tool_.DrawPinSupport2D(&v2_, {-4, -4}, 3);
  SaveGallery2D("sketch_rotated_supports.png");
}

TEST_F(ShapesTest, DiscHolesPlatesAndPlacement) {
  tool_.DrawPerforatedDisc2D(&v2_, {0, 0}, {10, 10}, 1, 0, 4);
  std::vector<XY> dots = DotCentres();
  ASSERT_EQ(dots.size(), 5u);
  const XY holes[4] = {{5, 9}, {1, 5}, {5, 1}, {9, 5}};  // from 90 degrees on
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(dots[i + 1].x, holes[i].x, 1e-9) << i;
    EXPECT_NEAR(dots[i + 1].y, holes[i].y, 1e-9) << i;
  }
  // Seven holes step by whole degrees, 360 / 7 = 51: the gap between the
  // last and the first is 54 degrees.
  Fresh2D();
  tool_.DrawPerforatedDisc2D(&v2_, {0, 0}, {10, 10}, 1, 0, 7);
  dots = DotCentres();
  ASSERT_EQ(dots.size(), 8u);
  for (int i = 0; i < 7; ++i) {
    const XY a = dots[1 + i], b = dots[1 + (i + 1) % 7];
    const double step = std::remainder(std::atan2(b.y - 5, b.x - 5) - std::atan2(a.y - 5, a.x - 5), 2 * M_PI);
    EXPECT_NEAR(step * 180 / M_PI, i < 6 ? 51 : 54, 1e-9) << i;
  }
  SaveGallery2D("sketch_perforated_disc.png");
  for (int n : {0, -3}) {
    Fresh2D();
    tool_.DrawPerforatedDisc2D(&v2_, {0, 0}, {10, 10}, 1, 0, n);
    EXPECT_EQ(DotCentres().size(), 1u) << n;
  }
  struct Case {
    XY p2;
    int flags;
    XY centre;
  };
  const Case placements[] = {{{20, 10}, 0, {5, 5}},    {{20, 10}, 2, {15, 5}},   {{20, 10}, 0x20, {10, 5}},
                             {{10, 20}, 4, {5, 15}},   {{10, 20}, 0x10, {5, 10}}, {{20, 10}, 2 | 0x20, {10, 5}}};
  for (const Case& c : placements) {
    Fresh2D();
    tool_.DrawPerforatedDisc2D(&v2_, {0, 0}, c.p2, 1, c.flags, 0);
    EXPECT_NEAR(DotCentres().at(0).x, c.centre.x, 1e-9) << c.flags;
    EXPECT_NEAR(DotCentres().at(0).y, c.centre.y, 1e-9) << c.flags;
  }
  // The plate fitted into 20 x 10 (scale 2 for 4 x 5... the smaller: 2),
  // rows of two holes; no rows: the plate alone.
  Fresh2D();
  tool_.m_Style.fillKind = 0;
  tool_.DrawPerforatedPlate2D(&v2_, 0, 0, 20, 10, 4, 5, 0, 2);
  ExpectPoints(Items2D(Kind::Rectangle).at(0), {0, 0, 8, 10}, "plate");
  dots = DotCentres();
  ASSERT_EQ(dots.size(), 4u);
  EXPECT_NEAR(dots[0].x, 0.8, 1e-9);
  EXPECT_NEAR(dots[0].y, 2.5, 1e-9);
  EXPECT_NEAR(dots[3].x, 7.2, 1e-9);
  EXPECT_NEAR(dots[3].y, 7.5, 1e-9);
  Fresh2D();
  tool_.DrawPerforatedPlate2D(&v2_, 0, 0, 20, 10, 4, 5, 0x20, 0);
  EXPECT_TRUE(DotCentres().empty());
  EXPECT_NEAR(Items2D(Kind::Rectangle).at(0).args[0], 6, 1e-9);
  EXPECT_EQ(tool_.m_Style.fillKind, 0) << "restored";
  // A plate of no width is fitted by its height alone; one of no size at
  // all has no scale and is not drawn.
  Fresh2D();
  tool_.DrawPerforatedPlate2D(&v2_, 0, 0, 20, 10, 0, 5, 0, 0);
  ExpectPoints(Items2D(Kind::Rectangle).at(0), {0, 0, 0, 10}, "no width");
  Fresh2D();
  tool_.DrawPerforatedPlate2D(&v2_, 0, 0, 20, 10, 0, 0, 0, 2);
  EXPECT_TRUE(Calls2D().empty());
}

TEST_F(ShapesTest, BarGroupsTSectionsAndZigzagStrips) {
  struct Case {
    int k;
    std::vector<XY> dots;
  };
  const double x = 2, b = 3;
  const Case cases[] = {
      {0, {}},
      {1, {{0, 0}}},
      {3, {{-x, -x}, {x, -x}, {0, x}}},
      {5, {{-b, -x}, {0, -x}, {b, -x}, {-x, x}, {x, x}}},
      {8, {{-b, -b}, {0, -b}, {b, -b}, {-b, 0}, {0, 0}, {b, 0}, {-x, b}, {x, b}}},
      {12, {{-b, -b}, {0, -b}, {b, -b}, {-b, 0}, {0, 0}, {b, 0}, {-b, b}, {0, b}, {b, b}}},
  };
  for (const Case& c : cases) {
    Fresh2D();
    tool_.DrawBarGroup2D(&v2_, 10, 20, c.k, x);
    const std::vector<XY> dots = DotCentres();
    ASSERT_EQ(dots.size(), c.dots.size()) << c.k;
    for (size_t i = 0; i < dots.size(); ++i) {
      EXPECT_NEAR(dots[i].x, 10 + c.dots[i].x, 1e-9) << c.k << " " << i;
      EXPECT_NEAR(dots[i].y, 20 + c.dots[i].y, 1e-9) << c.k << " " << i;
    }
  }

  // The T-section in a 20 x 10 box: scale 1 for sizes 20/4/10/6.
  struct TCase {
    int groups, perRow;
    size_t rows;
  };
  for (const TCase& c : {TCase{5, 2, 3}, TCase{5, 0, 5}, TCase{5, -2, 5}, TCase{0, 2, 0}, TCase{4, 9, 1}}) {
    Fresh2D();
    tool_.DrawTSection2D(&v2_, {0, 0}, {20, 10}, 20, 4, 10, 6, 1, c.groups, c.perRow, 2, 0.5, 0.5);
    const std::vector<XY> dots = DotCentres();
    ASSERT_EQ(dots.size(), 2 * c.rows) << c.groups << "/" << c.perRow;
    // Rows step inwards from both sides at the height d = min(2.5 g + h, f).
    for (size_t r = 0; r < c.rows; ++r) {
      EXPECT_NEAR(dots[2 * r].x, 1.75 + 2.0 * r, 1e-9);
      EXPECT_NEAR(dots[2 * r + 1].x, 20 - 1.75 - 2.0 * r, 1e-9);
      EXPECT_NEAR(dots[2 * r].y, 1.75, 1e-9);
    }
  }
  const std::vector<Item> edges = Items2D(Kind::Line);
  ASSERT_EQ(edges.size(), 7u);
  for (const Item& e : edges) EXPECT_FALSE(e.args[1] == 10 && e.args[3] == 10) << "the top edge stays open";
  ExpectPoints(Items2D(Kind::Polygon).at(0), {0, 0, 0, 4, 5, 4, 5, 10, 15, 10, 15, 4, 20, 4, 20, 0}, "section");
  // A lower part of no width still leaves a scale (10 / 6, from the upper
  // height): the section stands on the middle with a bare upper part.
  Fresh2D();
  tool_.DrawTSection2D(&v2_, {0, 0}, {20, 10}, 0, 4, 10, 6, 1, 0, 2, 2, 0.5, 0.5);
  const double k = 10.0 / 6;
  ExpectPoints(Items2D(Kind::Polygon).at(0),
               {10, 0, 10, 4 * k, 10 - 5 * k, 4 * k, 10 - 5 * k, 10 * k, 10 + 5 * k, 10 * k, 10 + 5 * k, 4 * k, 10,
                4 * k, 10, 0},
               "no lower width");
  // No sizes at all: no scale, nothing drawn.
  Fresh2D();
  tool_.DrawTSection2D(&v2_, {0, 0}, {20, 10}, 0, 0, 0, 0, 1, 5, 2, 2, 0.5, 0.5);
  EXPECT_TRUE(Calls2D().empty());

  // The zigzag strip: teeth outwards on both sides, cross lines.
  tool_.DrawZigzagStrip2D(&v2_, {0, 0}, {10, 4}, 1, 2, 3);
  const Item strip = Items2D(Kind::Polygon).at(0);
  ExpectPoints(strip,
               {0, 4, 10, 4, 11, 3, 10, 2, 11, 1, 10, 0, 10, 0, 0, 0, -1, 1, 0, 2, -1, 3, 0, 4}, "strip");
  EXPECT_EQ(LinesOfColour(0xC0C0C0), 2u);
  EXPECT_EQ(LinesOfColour(0), 3u);
  Fresh2D();
  tool_.DrawZigzagStrip2D(&v2_, {0, 0}, {10, 4}, 0, 0, 0);
  EXPECT_EQ(Items2D(Kind::Polygon).at(0).args.size(), 8u) << "no teeth";
  EXPECT_EQ(Refused2D(), 0);

  // The gallery of the pattern figures.
  Fresh2D();
  tool_.DrawZigzagStrip2D(&v2_, {0, 0}, {6, 12}, -1, 4, 3);
  tool_.DrawPerforatedDisc2D(&v2_, {10, 0}, {22, 12}, 1, 0x30, 7);
  tool_.DrawPerforatedPlate2D(&v2_, 26, 0, 36, 12, 4, 6, 0x30, 3);
  tool_.DrawTSection2D(&v2_, {40, 0}, {60, 12}, 20, 4, 8, 8, 3, 5, 2, 2.5, 0.4, 0.4);
  for (int k = 1; k <= 9; ++k) tool_.DrawBarGroup2D(&v2_, 4.0 + 7 * (k - 1), -6, k, 0.8);
  SaveGallery2D("sketch_patterns.png");
}

TEST_F(ShapesTest, PolylinesSteppedProfilesAndCircleRows) {
  tool_.DrawPolyline2D(&v2_, {{0, 0}});
  tool_.DrawPolyline2D(&v2_, {});
  EXPECT_TRUE(Calls2D().empty());
  tool_.DrawPolyline2D(&v2_, {{0, 0}, {1, 0}, {1, 1}});
  EXPECT_EQ(Only(Calls2D(), "DrawLine").size(), 2u);

  // Kind 17: turned over in x and y, the outline negated before it moves.
  Fresh2D();
  tool_.DrawSteppedProfile2D(&v2_, 17, 0x3060A0, {0, 0}, 2, 3, 1, 4, 5, {{0, 0}, {1, 0}, {1, 1}});
  std::vector<Item> polygons = Items2D(Kind::Polygon);
  ASSERT_EQ(polygons.size(), 6u);
  ExpectPoints(polygons[0], {0, 0, 0, -2, -3, -2, -3, -1, -5, -1, -5, 0}, "profile");
  EXPECT_EQ(polygons[0].pen.colour, 0x3060A0);
  ExpectPoints(polygons[2], {0, -0.1, 0, 0.1, -4, 0.1, -4, -0.1}, "band");
  ExpectPoints(polygons[4], {-4, 0, -5, 0, -5, -1}, "outline");
  ExpectPoints(Items2D(Kind::Line).at(0), {-3, -2, -3, -1}, "step");
  // Kind 0: ten points with the band's notch.
  Fresh2D();
  tool_.DrawSteppedProfile2D(&v2_, 0, 0x3060A0, {0, 0}, 2, 3, 1, 4, 5, {{0, 0}, {1, 0}, {1, 1}});
  ExpectPoints(Items2D(Kind::Polygon).at(0), {0, 0, 0, 2, 3, 2, 3, 1, 8, 1, 8, -0.1, 3, -0.1, 3, 1, 5, 1, 5, 0},
               "ten points");
  // Another kind: no profile and no band, the step and the outline still.
  Fresh2D();
  tool_.DrawSteppedProfile2D(&v2_, 5, 0x3060A0, {0, 0}, 2, 3, 1, 4, 5, {{0, 0}, {1, 0}, {1, 1}});
  const std::vector<std::string> calls = Calls2D();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.rfind("DrawPolygon(0,", 0) == 0; }),
            4);
  EXPECT_EQ(Only(calls, "DrawLine").size(), 1u);

  // The circle row: an empty list without end lines gives the strip from
  // S.x to S.x; spacings place the circles.
  Fresh2D();
  tool_.DrawCircleRow2D(&v2_, 0, 0xD4D4D4, {1, 1}, {}, 3, 1, 0.5, 0, 0);
  std::vector<Item> rects = Items2D(Kind::Rectangle);
  ASSERT_EQ(rects.size(), 2u);
  ExpectPoints(rects[0], {1, 3, 1, 4}, "empty strip");
  EXPECT_TRUE(Items2D(Kind::Arc).empty());
  Fresh2D();
  tool_.DrawCircleRow2D(&v2_, 1, 0xD4D4D4, {0, 0}, {1, 2}, 3, 1, 0.5, 0.5, -0.5);
  const std::vector<XY> dots = DotCentres();
  ASSERT_EQ(dots.size(), 4u);  // circle and dot each
  EXPECT_NEAR(dots[2].x, 3, 1e-9);
  rects = Items2D(Kind::Rectangle);
  ExpectPoints(rects.at(0), {-0.5, -2, 3, -3}, "turned over, a negative end counts as 0");
  EXPECT_EQ(Only(Calls2D(), "DrawLine").size(), 2u + 2u);  // two leaders, two end lines
}

TEST_F(ShapesTest, DiagramsPairsAndTheSignConvention) {
  struct Case {
    const char* what;
    double d, e;
    size_t lines, pink, arrows;
  };
  // Frame 2, middle marks 2, top and bottom 2, two corner figures of two
  // lines and ten curve segments; the pink lines with e >= 0.
  const Case cases[] = {
      {"flag false, d = e = 0", 0, 0, 32, 2, 0},
      {"e = -1", 0, -1, 30, 0, 0},
      // Without the flag: the outer columns only, 3 + 6 x 2 + 3 arrows of
      // a line and a filled head each.
      {"arrows in every row", 1, 1, 32 + 18, 2, 2 * 18},
  };
  for (const Case& c : cases) {
    Fresh2D();
    tool_.DrawDiagram2D(&v2_, {0, 0}, {10, 10}, 2, 2, 1, c.d, c.e, false);
    EXPECT_EQ(Items2D(Kind::Line).size(), c.lines) << c.what;
    EXPECT_EQ(LinesOfColour(0xFF3787), c.pink) << c.what;
    EXPECT_EQ(Items2D(Kind::Polygon).size(), c.arrows) << c.what;
  }
  // With the flag: inner lines at 0.05 W, both further corner figures.
  Fresh2D();
  tool_.DrawDiagram2D(&v2_, {0, 0}, {10, 10}, 2, 2, 1, 0, 0, true);
  EXPECT_EQ(Items2D(Kind::Line).size(), 2u + 2 + 2 + 1 + 2 + 4 * 12);
  // The variant with f > 0: inner lines moved by f and dotted, two more
  // lines, no inner corner figures.
  Fresh2D();
  tool_.DrawDiagramWithArrow2D(&v2_, {0, 0}, {10, 10}, 2, 2, 1, 0, 0, 1);
  EXPECT_EQ(Items2D(Kind::Line).size(), 2u + 2 + 2 + 2 + 2 + 2 + 2 * 12);
  const std::vector<Item> pink = [&] {
    std::vector<Item> out;
    for (const Item& l : Items2D(Kind::Line))
      if (l.pen.colour == 0xFF3787) out.push_back(l);
    return out;
  }();
  ASSERT_EQ(pink.size(), 2u);
  EXPECT_NEAR(pink[0].args[0], 1.5, 1e-9);
  EXPECT_NEAR(pink[0].args[2], 8.5, 1e-9);

  // A pair with the reference value 0: every value not a number, passed as
  // 0 and drawn as 0.001; nothing refused.
  Fresh2D();
  tool_.DrawDiagramPair2D(&v2_, 0, 0, 20, 10, 5, 5, 2, 2, 0, 0, 0, 1, true, true);
  EXPECT_GT(Items2D(Kind::Line).size(), 60u);
  EXPECT_EQ(Refused2D(), 0);
  Fresh2D();
  tool_.DrawDiagramPairWithArrow2D(&v2_, 0, 0, 20, 10, 5, 5, 2, 2, 1, 2, 10, 1, true, false, 1);
  EXPECT_EQ(Refused2D(), 0);

  // The sign convention: all off with labels: the zoom and the set-up only.
  Fresh2D();
  tool_.DrawSignConvention2D(&v2_, {0, 0}, -1, -1, -1, true, false, false, false, false, false, false);
  const std::vector<std::string> calls = Calls2D();
  EXPECT_EQ(Only(calls, "ZoomExtents").size(), 1u);
  EXPECT_TRUE(Only(calls, "DrawLine").empty());
  EXPECT_TRUE(Only(calls, "DrawText").empty());
  tool_.DrawSignConvention2D(&v2_, {0, 0}, -1, -1, 2, true, true, true, true, true, true, true);
  std::vector<std::string> letters;
  for (const Item& t : Items2D(Kind::Text)) letters.push_back(t.texts[0]);
  EXPECT_EQ(letters, (std::vector<std::string>{"P", "H", "H", "P", "M", "M"}));
  // Force tips a quarter of the head length (0.75 s) from the origin.
  ExpectPoints(Items2D(Kind::Line).at(0), {0, 4, 0, 0.375}, "P from above");
  EXPECT_EQ(Items2D(Kind::Arc).size(), 2u);
  EXPECT_FLOAT_EQ(tool_.m_Style.textHeight, 1.0f) << "restored";

  // The gallery of the curve and force figures.
  Fresh2D();
  tool_.DrawDiagramPair2D(&v2_, 0, 0, 20, 10, 3, 4, 6, 7, 1, 2, 10, 0.6, true, true);
  tool_.DrawDiagramPairWithArrow2D(&v2_, 0, 14, 20, 24, 3, 4, 6, 7, 1, 2, 10, 0.6, true, true, 1);
  tool_.DrawSteppedProfile2D(&v2_, 1, 0x60A0C0, {26, 6}, 3, 4, 2, 3, 6, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  tool_.DrawCircleRow2D(&v2_, 0, 0xD4D4D4, {26, 14}, {1, 1.5, 1.5, 1.5}, 4, 1.5, 0.8, 0.5, 0.5);
  tool_.ResetStyles();
  tool_.DrawSignConvention2D(&v2_, {36, 4}, -1, -1, 2, true, true, true, true, true, true, true);
  SaveGallery2D("sketch_curves_forces.png");
}

// Every figure with zeros, negative sizes, empty and one-point lists and
// numbers that are not finite: nothing crashes and no control refuses a
// call (no such number reached it).
TEST_F(ShapesTest, BadInputNeverReachesTheControls) {
  const double nan = std::nan(""), inf = INFINITY;
  for (double v : {0.0, -1.0, nan, inf}) {
    CVistrel2D* c = &v2_;
    CVistrel3D* d = &v3_;
    CSketchTool& t = tool_;
    const XY p{v, v}, o{0, 0};
    const XYZ q = MakeXYZ(v, v, v), z = MakeXYZ(0, 0, 0);
    t.DrawCoordinateLabel2D(c, p, v, true, 0, "a");
    t.DrawCoordinateLabel2D(c, o, v, true, 0, "a");
    t.DrawCoordinateLabels2D(c, {p}, v, true, 0, "a");
    t.DrawCoordinateLabel3D(d, q, v, true, true, 0, "a");
    t.DrawCoordinateLabel3D(d, z, v, true, true, 0, "a");
    t.DrawCoordinateLabels3D(d, {q}, v, false, true, 0, "a");
    t.DrawPointMarker3D(d, q, "m");
    t.DrawBolt2D(c, 12, 1, o, p, v);
    t.DrawBolt2D(c, 12, 0, o, o, v);
    t.m_Style.symbolSize = v;
    t.DrawSymbol2D(c, o, 3, v, "s");
    t.DrawSymbol3D(d, z, 1, MakeXYZ(0, 0, 1));
    t.m_Style.symbolSize = 0;
    t.DrawArrowHead2D(c, o, v, v, v);
    t.DrawBrickPattern2D(c, 0, 0, v, v, 1, 2, 3, v, v);
    t.DrawSquareBar3D(d, v, v, v, v, v, true);
    t.DrawPolyFieldBody3D(d, 12, 1, z, q, v);
    t.DrawPolyFieldBody3D(d, 12, 1, z, z, v);
    CSketchTool::DrawSmiley2D(c, 0, 0, v, false, false);
    t.DrawSmiley3D(d, z, v, false, false);
    XYVector path;
    CSketchTool::MakeZigzagPath(&path, o, p, 3, v);
    CSketchTool::MakeZigzagPath(&path, o, o, 3, v);
    CSketchTool::MakeZigzagPath(nullptr, o, o, 3, v);
    t.DrawTrapezoidLoad2D(c, o, {1, 0}, v, v, 1, v, v, 1, "a", "b", v);
    t.DrawTrapezoidLoad2D(c, o, {0, 1}, 0, 0, 1, 1, 0, 0, "", "", 0);
    t.DrawLoadArrow2D(c, o, v, v, 1, v, 1, "a", v);
    t.DrawLimitBarChart2D(c, o, p, v, v, v, {{1, 2, 3, "a", v, "b"}}, "", "", v, v);
    t.DrawLimitBarChart2D(c, o, {1, 1}, 1, 0, 0, {}, "", "", -1, 0);
    t.DrawLimitBarChart2D(c, o, o, 1, 0, 0, {{1, 2, 3, "a", 0, "b"}}, "", "", -1, 0);
    t.DrawMomentDiagram2D(c, o, p, v, v, v, true, 1, "a", "b", v, true);
    t.DrawMomentDiagram2D(c, o, o, 1, 0, 0, true, 1, "a", "b", 0, true);
    t.DrawSlopeTriangle2D(c, o, p, v, v, v, v, v);
    t.DrawSlopeTriangle2D(c, o, o, 0, 0, 0, 0, 0);
    t.DrawGroupedColumns2D(c, o, p, {{1, {v}, v, v, v}}, o, o, v, v, v);
    t.DrawGroupedColumns2D(c, o, o, {{1, {}, 0, 0, 0}, {2, {}, 0, 0, 0}}, o, o, 0, 0, 0);
    t.DrawEnvelopeDiagram2D(c, o, p, v, {{0, static_cast<float>(v), 1}}, 2, 0);
    t.DrawEnvelopeDiagram2D(c, o, o, 0, {{0, 0, 0}}, 0, 0);
    XY qs[11], ls[6], ms[4];
    double size = 0;
    CSketchTool::ComputeFoundationGeometry(v, v, v, v, v, v, qs, ls, ms, &size);
    t.DrawFoundationSketch2D(c, v, v, v, v, v, v, v, v, 1, 2, 3, 4, 5, true, true, v);
    t.DrawFoundationSketch2D(c, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, true, true, 0);
    t.DrawFoundationSketch3D(d, c, v, v, v, v, v, v, v, v, true, true, v);
    t.DrawFoundationSketch3D(d, c, 0, 0, 0, 0, 0, 0, 0, 0, true, true, 0);
    t.DrawTaperedSection2D(c, o, p, v, v, v, v, "a", "b", v);
    t.DrawTaperedSection2D(c, o, {1, 1}, 1, -1, 1, 1, "a", "b", 0);
    t.DrawDimensionedRectangle2D(c, v, v, v, v, v, true, v, "a", 1, "b", 2, "c", 3);
    t.DrawDimensionedRectangle2D(c, 0, 0, 0, 0, 0, true, 0, "a", 1, "b", 2, "c", 3);
    t.DrawAnchorBolt2D(c, o, p, v, v);
    t.DrawAnchorBolt2D(c, o, o, 1, v);
    t.DrawSupportStrip2D(c, v, v, v, v, 1);
    t.DrawPinSupport2D(c, p, v);
    t.DrawZigzagStrip2D(c, o, p, v, v, v);
    t.DrawZigzagStrip2D(c, o, {1, 1}, 0, 1e12, 1e12);
    t.DrawPerforatedDisc2D(c, o, p, v, 0x32, static_cast<int>(std::isfinite(v) ? v : 0));
    t.DrawPerforatedPlate2D(c, 0, 0, v, v, v, v, 0x36, -2);
    t.DrawPerforatedPlate2D(c, 0, 0, 0, 0, 1, 1, 0, 3);
    t.DrawTSection2D(c, o, p, v, v, v, v, 9, 3, 0, v, v, v);
    t.DrawTSection2D(c, o, o, 1, 1, 1, 1, 9, 3, 0, 1, 1, 1);
    t.DrawBarGroup2D(c, v, v, 9, v);
    t.DrawPolyline2D(c, {p, o});
    t.DrawSteppedProfile2D(c, 1, 0, p, v, v, v, v, v, {p});
    t.DrawSteppedProfile2D(c, 16, 0, o, 0, 0, 0, 0, 0, {});
    t.DrawCircleRow2D(c, 1, 0, p, {v}, v, v, v, v, v);
    t.DrawDiagram2D(c, o, p, v, v, v, v, v, true);
    t.DrawDiagram2D(c, o, o, 0, 0, 0, 1, 1, true);
    t.DrawDiagramWithArrow2D(c, o, p, v, v, v, v, v, v);
    t.DrawDiagramPair2D(c, 0, 0, v, v, v, v, v, v, v, v, v, v, true, true);
    t.DrawDiagramPair2D(c, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, true, true);
    t.DrawDiagramPairWithArrow2D(c, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, true, true, v);
    t.DrawSignConvention2D(c, p, v, v, v, true, true, true, true, true, true, true);
    t.DrawSignConvention2D(c, o, 0, 0, 0, true, true, true, true, true, true, true);
    t.ResetStyles();
    EXPECT_EQ(Refused2D(), 0) << v;
    EXPECT_EQ(Refused(), 0) << v;
    for (const std::string& line : logged_) ADD_FAILURE() << line;
    logged_.clear();
  }
  // No control: nothing happens.
  CSketchTool t;
  t.DrawCoordinateLabel2D(nullptr, {0, 0}, 1, true, 0, "a");
  t.DrawCoordinateLabel3D(nullptr, MakeXYZ(0, 0, 0), 1, true, true, 0, "a");
  t.DrawBolt2D(nullptr, 12, 0, {0, 0}, {0, 1}, 0);
  t.DrawSymbol2D(nullptr, {0, 0}, 1, 0, "a");
  t.DrawSymbol3D(nullptr, MakeXYZ(0, 0, 0), 1, MakeXYZ(0, 0, 1));
  CSketchTool::DrawSmiley2D(nullptr, 0, 0, 1, true, true);
  t.DrawSmiley3D(nullptr, MakeXYZ(0, 0, 0), 1, true, true);
  t.DrawTrapezoidLoad2D(nullptr, {0, 0}, {1, 0}, 1, 1, 1, 1, 0, 0, "", "", -1);
  t.DrawEnvelopeDiagram2D(nullptr, {0, 0}, {1, 1}, 0, {{0, 1, 1}}, 0, 0);
  t.DrawTaperedSection2D(nullptr, {0, 0}, {1, 1}, 1, 1, 1, 1, "", "", 1);
  t.DrawTSection2D(nullptr, {0, 0}, {1, 1}, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
  t.DrawSignConvention2D(nullptr, {0, 0}, 1, 1, 1, true, true, true, true, true, true, true);
  EXPECT_EQ(t.DrawFoundationSketch3D(nullptr, nullptr, 1, 1, 1, 0, 0, 1, 1, 1, true, true, 1).p2.x, 0);
}

}  // namespace
