// Diagram and area-load figures: the trapezoid load, the load arrow, the
// limit bar chart, the moment diagram, the slope triangle, the grouped
// columns and the envelope diagram, checked through the display list.
#include <gtest/gtest.h>
#include <algorithm>

#include <string>
#include <vector>

#include "FiguresFixture.h"

namespace {

using vistrel2d::Item;
using vistrel2d::Kind;

class DiagramsTest : public FiguresTest {
 protected:
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Item& t : Items2D(Kind::Text)) out.push_back(t.texts.at(0));
    return out;
  }
  static void ExpectArgs(const Item& item, const std::vector<double>& want, const char* what) {
    ASSERT_EQ(item.args.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(item.args[i], want[i], 1e-9) << what << " " << i;
  }
};

TEST_F(DiagramsTest, TrapezoidLoadHeightsPointsAndItems) {
  struct Case {
    const char* what;
    XY p1, p2;
    double ref, v1, v2;
    std::vector<double> area;  // lower edge to the tops
  };
  const Case cases[] = {
      {"0 and the reference: 0.4 l and l", {0, 0}, {10, 0}, 10, 0, 10, {0, 0.4, 10, 0.4, 10, 2, 0, 0.8}},
      {"p2 left of p1: the points exchanged", {10, 0}, {0, 0}, 10, 0, 10, {0, 0.4, 10, 0.4, 10, 2, 0, 0.8}},
      {"negative values by their magnitude", {0, 0}, {10, 0}, 10, -5, 5, {0, 0.4, 10, 0.4, 10, 1.4, 0, 1.4}},
      // Without a reference value the value stands for the scaled part.
      {"reference 0", {0, 0}, {10, 0}, 0, 1, 3, {0, 0.4, 10, 0.4, 10, 3.8, 0, 1.8}},
      {"reference -2", {0, 0}, {10, 0}, -2, 1, 1, {0, 0.4, 10, 0.4, 10, 1.8, 0, 1.8}},
  };
  for (const Case& c : cases) {
    Fresh2D();
    tool_.DrawTrapezoidLoad2D(&v2_, c.p1, c.p2, c.ref, 2, c.v1, c.v2, 0, 0, "", "", -1);
    const std::vector<Item> polygons = Items2D(Kind::Polygon);
    ASSERT_GE(polygons.size(), 4u) << c.what;
    ExpectArgs(polygons[0], c.area, c.what);
    EXPECT_EQ(polygons[0].pen.colour, 0xFFDAB5) << c.what;
    EXPECT_EQ(Refused2D(), 0) << c.what;
  }
  // The arrows from the tops down to the base; a negative value turns its
  // arrow round.
  const std::vector<Item> lines = Items2D(Kind::Line);
  std::vector<std::vector<double>> arrows;
  for (const Item& l : lines)
    if (l.args[0] == l.args[2] && l.args[1] != 0.4 && l.args[3] != 0.4) arrows.push_back(l.args);
  ASSERT_GE(arrows.size(), 2u);
  EXPECT_EQ(arrows[0], (std::vector<double>{0, 1.8, 0, 0}));
  Fresh2D();
  tool_.DrawTrapezoidLoad2D(&v2_, {0, 0}, {10, 0}, 10, 2, -5, 5, 0, 0, "", "", -1);
  std::vector<std::vector<double>> shafts;
  for (const Item& l : Items2D(Kind::Line))
    if (l.args[0] == l.args[2] && (l.args[1] == 0 || l.args[3] == 0)) shafts.push_back(l.args);
  ASSERT_EQ(shafts.size(), 4u);  // both with the item, both again without
  EXPECT_EQ(shafts[0], (std::vector<double>{0, 0, 0, 1.4}));
  EXPECT_EQ(shafts[1], (std::vector<double>{10, 1.4, 10, 0}));

  // Nothing for equal points or two zero values.
  Fresh2D();
  tool_.DrawTrapezoidLoad2D(&v2_, {1, 1}, {1, 1}, 10, 2, 1, 1, 0, 0, "a", "b", -1);
  tool_.DrawTrapezoidLoad2D(&v2_, {0, 0}, {1, 1}, 10, 2, 0, 0, 0, 0, "a", "b", -1);
  EXPECT_TRUE(Calls2D().empty());

  // A pickable load: the area, the end lines, the top and the arrows carry
  // the id; the second area and arrows do not. Texts turn with the load.
  tool_.m_Style.lineColor = 0x123456;
  tool_.DrawTrapezoidLoad2D(&v2_, {0, 0}, {0, 10}, 10, 2, 5, 10, 0, 7, "5.00", "10.00", -1);
  const std::vector<Item> picked = Items2D(Kind::Polygon);
  ASSERT_GE(picked.size(), 4u);
  EXPECT_EQ(picked[0].id, 7);
  EXPECT_EQ(picked[2].id, 0);
  const std::vector<Item> texts = Items2D(Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NEAR(texts[0].args[2], 90, 1e-6);
  EXPECT_EQ(texts[0].texts[0], "5.00");
  EXPECT_EQ(tool_.m_Style.lineColor, 0x123456u) << "the caller's style comes back";
}

TEST_F(DiagramsTest, LoadArrowsPointAtTheirPointOrAwayForNegativeValues) {
  struct Case {
    double ref, value, angle;
    std::vector<double> shaft;  // from, tip
  };
  const double q = 1.5707963267948966;
  const Case cases[] = {
      {10, 5, 0, {0, 1.4, 0, 0}},
      {10, -5, 0, {0, 0, 0, 1.4}},
      {10, 10, q, {-2, 0, 0, 0}},  // the angle turns the arrow counter-clockwise
      {0, 3, 0, {0, 3.8, 0, 0}},   // no reference: the value is the scaled part
  };
  for (const Case& c : cases) {
    Fresh2D();
    tool_.DrawLoadArrow2D(&v2_, {0, 0}, c.ref, 2, c.value, c.angle, 0, "q", -1);
    const std::vector<Item> lines = Items2D(Kind::Line);
    ASSERT_EQ(lines.size(), 2u) << c.value;
    ExpectArgs(lines[0], c.shaft, "shaft");
    EXPECT_EQ(Texts(), std::vector<std::string>{"q"});
  }
  Fresh2D();
  tool_.DrawLoadArrow2D(&v2_, {0, 0}, 10, 2, 0, 0, 0, "q", -1);
  EXPECT_TRUE(Calls2D().empty());
}

TEST_F(DiagramsTest, ALoadArrowsTextIsPartOfItsItemEvenWhenEmpty) {
  // The text follows the arrows as the pickable item in every case: an
  // empty one too, so that the item is the same with or without a text.
  for (const char* text : {"q", ""}) {
    Fresh2D();
    tool_.DrawLoadArrow2D(&v2_, {0, 0}, 10, 2, 5, 0, 7, text, -1);
    const std::vector<std::string> calls = Calls2D();
    const auto at =
        std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("DrawText(", 0) == 0; });
    ASSERT_TRUE(at != calls.end()) << "no text drawn for \"" << text << "\"";
    EXPECT_EQ(Only(calls, "DrawText").size(), 1u) << text;
    EXPECT_NE(at->find(std::string("\"") + text + "\")"), std::string::npos) << *at;
    ASSERT_GE(at - calls.begin(), 2);
    EXPECT_EQ(*(at - 2), "SetItemId(7, 2)") << text;
    ASSERT_TRUE(at + 1 != calls.end()) << text;
    EXPECT_EQ(*(at + 1), "SetItemId(0, 0)") << text;
  }
}

TEST_F(DiagramsTest, LimitBarChartScalesColoursAndLabelsItsBars) {
  std::vector<SketchLimitBar> bars = {{1, 2, 3, "A", 0.5, "low"}, {1, 2, 3, "B", 1.2, ""}, {1, 2, 3, "C", 2.0, ""}};
  tool_.DrawLimitBarChart2D(&v2_, {0, 0}, {100, 50}, -1, 1.0, 1.5, bars, "", "max", -1, 0);
  // Everything divided by 2: the first limit at 25 with its value, 1.00.
  const std::vector<Item> lines = Items2D(Kind::Line);
  ASSERT_EQ(lines.size(), 2u);
  ExpectArgs(lines[0], {0, 25, 100, 25}, "first limit");
  ExpectArgs(lines[1], {0, 37.5, 100, 37.5}, "second limit");
  const std::vector<std::string> texts = Texts();
  EXPECT_EQ(texts, (std::vector<std::string>{"1.00", "max", "A", "low", "B", "C"}));
  // Cells of min(0.2 W, W / (n + 1)) = 20: bars 18 wide after a gap of 2,
  // each in the colour its value earns.
  const std::vector<Item> rects = Items2D(Kind::Rectangle);
  ASSERT_EQ(rects.size(), 6u);
  ExpectArgs(rects[0], {2, 0, 20, 12.5}, "first bar");
  ExpectArgs(rects[2], {22, 0, 40, 30}, "second bar");
  EXPECT_EQ(rects[0].pen.colour, 1);
  EXPECT_EQ(rects[2].pen.colour, 2);
  EXPECT_EQ(rects[4].pen.colour, 3);

  // Many bars: W / (n + 1), not W / n + 1 world units.
  Fresh2D();
  std::vector<SketchLimitBar> many(9, SketchLimitBar{1, 2, 3, "", 1, ""});
  tool_.DrawLimitBarChart2D(&v2_, {0, 0}, {100, 50}, 1, 0.5, 2, many, "", "", -1, 0);
  const std::vector<Item> manyRects = Items2D(Kind::Rectangle);
  ASSERT_EQ(manyRects.size(), 18u);
  EXPECT_NEAR(manyRects[0].args[2] - manyRects[0].args[0], 9, 1e-9);
  // No positive value to scale by: the values as they are.
  Fresh2D();
  tool_.DrawLimitBarChart2D(&v2_, {0, 0}, {100, 50}, 1, -2, -1, {{1, 2, 3, "", -3, ""}}, "", "", 10, 1);
  ExpectArgs(Items2D(Kind::Line)[0], {0, -100, 100, -100}, "unscaled limit");
  EXPECT_EQ(Refused2D(), 0);
}

TEST_F(DiagramsTest, MomentDiagramColumnsAndSlopeTriangle) {
  tool_.DrawMomentDiagram2D(&v2_, {0, 0}, {10, 0}, 5, 2, 12.5, true, 0xD4D4D4, "A", "B", 0.5, true);
  const std::vector<Item> polygons = Items2D(Kind::Polygon);
  ASSERT_GE(polygons.size(), 2u);  // then the arrow heads
  // Start, 40 points to the maximum, 60 to the end; the scale 10 / 5 = 2.
  ASSERT_EQ(polygons[0].args.size(), 2u * 101);
  EXPECT_NEAR(polygons[0].args[80], 4, 1e-9);
  EXPECT_NEAR(polygons[0].args[81], -25, 1e-9);
  EXPECT_NEAR(polygons[0].args[200], 10, 1e-9);
  EXPECT_NEAR(polygons[0].args[201], 0, 1e-9);
  const std::vector<std::string> texts = Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "max M=12.50 KNm"), texts.end());
  const std::vector<Item> dims = Items2D(Kind::Dimension);
  ASSERT_EQ(dims.size(), 1u);
  EXPECT_EQ(dims[0].texts[0], "xM=2.00 m");
  size_t hatch = 0;
  for (const Item& l : Items2D(Kind::Line)) hatch += l.pen.colour == 0xC0C0C0;
  EXPECT_EQ(hatch, 8u + 12u);
  // A span of 0 has no scale.
  Fresh2D();
  tool_.DrawMomentDiagram2D(&v2_, {0, 0}, {10, 0}, 0, 2, 12.5, true, 0, "A", "B", 0.5, true);
  EXPECT_TRUE(Calls2D().empty());

  // Columns: one takes the whole width; a group whose largest value is 0
  // takes its largest upper value; none draws nothing but leaves the grey.
  struct Case {
    const char* what;
    std::vector<SketchColumn> columns;
    std::vector<std::vector<double>> rects;
  };
  const Case cases[] = {
      {"one column", {{1, {}, 0, 0, 4}}, {{0.5, 0, 9.5, 10}}},
      {"two groups", {{1, {}, 0, 0, 2}, {1, {}, 0, 0, 4}, {2, {}, 0, 8, 0}},
       // 10 / (3 - 1) = 5 apart from side to side, 4.5 wide: from -2.25, 2.75, 7.75
       {{-2.25, 0, 0, 5}, {2.75, 0, 0, 10}, {7.75, 0, 0, 0}}},
      // Each column by the group's largest value as passed, whichever comes
      // first.
      {"the largest first", {{1, {}, 0, 0, 4}, {1, {}, 0, 0, 2}}, {{-4.5, 0, 0, 10}, {5.5, 0, 0, 5}}},
      {"a group of zeros stays unscaled", {{1, {}, 0, 0, 0}}, {{0.5, 0, 9.5, 0}}},
  };
  for (const Case& c : cases) {
    Fresh2D();
    tool_.DrawGroupedColumns2D(&v2_, {0, 0}, {10, 10}, c.columns, {0, 0}, {0, 0}, 0, 0, 1);
    const std::vector<Item> rects = Items2D(Kind::Rectangle);
    ASSERT_EQ(rects.size(), 2 * c.columns.size()) << c.what;
    for (size_t i = 0; i < c.rects.size(); ++i) {
      EXPECT_NEAR(rects[2 * i].args[0], c.rects[i][0], 1e-9) << c.what << i;
      EXPECT_NEAR(rects[2 * i].args[2] - rects[2 * i].args[0], 9.0 / std::max<double>(1, c.rects.size() - 1), 1e-9)
          << c.what << i;
      EXPECT_NEAR(rects[2 * i].args[3], c.rects[i][3], 1e-9) << c.what << i;
    }
    EXPECT_EQ(rects[0].pen.colour, 0xD4D4D4) << c.what;
  }
  Fresh2D();
  tool_.ResetStyles();
  tool_.DrawGroupedColumns2D(&v2_, {0, 0}, {10, 10}, {}, {0, 0}, {0, 0}, 0, 0, 1);
  EXPECT_TRUE(Calls2D().empty());
  EXPECT_EQ(tool_.m_Style.lineColor, 0x808080u);
  EXPECT_EQ(tool_.m_Style.fillColor, 0xD4D4D4u);

  // The slope triangle shows 2 : 1 within the box; a value of 0 counts as
  // 0.001.
  Fresh2D();
  tool_.DrawSlopeTriangle2D(&v2_, {0, 0}, {10, 10}, 2, 1, 0, 0, 0.5);
  ExpectArgs(Items2D(Kind::Polygon)[0], {0, 0, 10, 0, 10, 5}, "slope");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"2.00", "1.00"}));
  Fresh2D();
  tool_.DrawSlopeTriangle2D(&v2_, {0, 0}, {10, 10}, 0, 1, 0, 0, 0.5);
  ExpectArgs(Items2D(Kind::Polygon)[0], {0, 0, 0.01, 0, 0.01, 10}, "flat");
  EXPECT_EQ(Refused2D(), 0);
}

TEST_F(DiagramsTest, EnvelopeMarksTheExtremesOfBothCurves) {
  tool_.DrawEnvelopeDiagram2D(&v2_, {0, 0}, {10, 4}, 0, {}, 0, 0xD4D4D4);
  EXPECT_TRUE(Calls2D().empty());
  // A first value of 0.005 is no extreme; the interior peaks are.
  const fXZZVector points = {{0, 0.005f, 0.005f}, {1, -1, 2}, {2, 0.005f, 0.005f}};
  tool_.DrawEnvelopeDiagram2D(&v2_, {0, 0}, {10, 4}, 0, points, 0, 0xD4D4D4);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"2.00", "-1.00"}));
  // The values negated and scaled to half the height by the largest, from
  // the middle of the box: 2 -> -2 -> 0.
  const std::vector<Item> polygons = Items2D(Kind::Polygon);
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_NEAR(polygons[0].args[2], 5, 1e-6);
  EXPECT_NEAR(polygons[0].args[3], 0, 1e-6);
  EXPECT_EQ(polygons[0].pen.colour, 0xD4D4D4);
  // The axis through the middle of the box in the dotted pen.
  const std::vector<Item> lines = Items2D(Kind::Line);
  ASSERT_FALSE(lines.empty());
  ExpectArgs(lines[0], {0, 2, 10, 2}, "axis");
  // Mirrored (mode 2), and with no x range and no values: finite all the same.
  Fresh2D();
  tool_.DrawEnvelopeDiagram2D(&v2_, {0, 0}, {10, 4}, 0, {{0, 1, 3}, {1, 0, 0}}, 2, 0);
  EXPECT_NEAR(Items2D(Kind::Polygon)[0].args[0], 10, 1e-6);
  tool_.DrawEnvelopeDiagram2D(&v2_, {0, 0}, {10, 4}, 0, {{3, 0, 0}, {3, 0, 0}}, 0, 0);
  tool_.DrawEnvelopeDiagram2D(&v2_, {0, 0}, {10, 4}, 0.5, {{1, 0, 0}}, 0, 0);
  EXPECT_EQ(Refused2D(), 0);
}

TEST_F(DiagramsTest, Gallery) {
  tool_.m_Style.textHeight = 0.6f;
  tool_.DrawTrapezoidLoad2D(&v2_, {0, 10}, {10, 10}, 10, 3, 5, 10, 0, 3, "5.00 kN/m²", "10.00 kN/m²", -1);
  tool_.DrawTrapezoidLoad2D(&v2_, {0, 6}, {10, 6}, 10, 3, 10, 10, 0.2, 0, "inclined", "", -1);
  tool_.DrawLoadArrow2D(&v2_, {14, 6}, 10, 3, 10, 0, 0, "10.00", -1);
  tool_.DrawLoadArrow2D(&v2_, {16, 6}, 10, 3, -6, 0, 0, "-6.00", -1);
  tool_.DrawLimitBarChart2D(&v2_, {20, 0}, {34, 12}, 0.6, 1.0, 1.3,
                            {{0x40C040, 0x40C0C0, 0x4040C0, "W1", 0.6, "0.60"},
                             {0x40C040, 0x40C0C0, 0x4040C0, "W2", 1.1, "1.10"},
                             {0x40C040, 0x40C0C0, 0x4040C0, "W3", 1.6, "1.60"}},
                            "", "1.30", -1, 0);
  tool_.DrawMomentDiagram2D(&v2_, {0, -2}, {10, -2}, 5, 2, 1.5, true, 0xFFDAB5, "A", "B", 0.5, true);
  tool_.DrawSlopeTriangle2D(&v2_, {20, -8}, {26, -2}, 3, 2, 0, 0, 0.6);
  tool_.DrawGroupedColumns2D(&v2_, {30, -8}, {36, -2},
                             {{1, {0.5, 1.5}, 0.2, 1.8, 1}, {1, {1}, 0.5, 1.5, 2}, {2, {3}, 1, 4, 3}}, {0, 0}, {0, 0},
                             0, 0, 0.6);
  tool_.ResetStyles();
  tool_.m_Style.textHeight = 0.6f;
  tool_.DrawEnvelopeDiagram2D(&v2_, {0, -16}, {12, -10}, 0,
                              {{0, -2, 3}, {2, -4, 5}, {4, -1, 6}, {6, -3, 2}, {8, -2, 1}}, 0, 0xFFDAB5);
  EXPECT_EQ(Refused2D(), 0);
  SaveGallery2D("sketch_diagrams.png");
}

}  // namespace
