// Coordinate crosses and the small figures: labels and their texts, bolts,
// the controls' symbols, arrow heads, bricks, the round face and the
// zigzag path, against the call logs, the display list and the 3D scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FiguresFixture.h"
#include "PolyField.h"
#include "SketchPalette.h"

namespace {

using vistrel2d::Kind;

class CrossesTest : public FiguresTest {};

TEST_F(CrossesTest, TwoDimensionalCrossWithAndWithoutItsLabel) {
  struct Case {
    const char* what;
    bool label;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"labelled: the text in the line colour at a quarter of the size, the style restored", true,
       {"SetPen(255, 0, 3, 0)", "DrawLine(-2.5, -2, 5.5, -2)", "DrawLine(1.5, -6, 1.5, 2)", "SetItemId(0, 0)",
        "SetPen(0, 0, 3, 1)", "DrawText(1.5, -2, 0, 1, \"(1.50,-2.00) A\")", "SetItemId(0, 0)",
        "SetPen(0, 0, 3, 1)", "SetPen(0, 0, 3, 1)"}},
      {"without a label: the two lines only", false,
       {"SetPen(255, 0, 3, 0)", "DrawLine(-2.5, -2, 5.5, -2)", "DrawLine(1.5, -6, 1.5, 2)", "SetPen(0, 0, 3, 1)",
        "SetPen(0, 0, 3, 1)"}},
  };
  for (const Case& c : cases) {
    Fresh2D();
    tool_.m_Style.textHeight = 0.7f;
    tool_.DrawCoordinateLabel2D(&v2_, MakeXY(1.5, -2), 4, c.label, 0xFF, "A");
    std::vector<std::string> calls = Calls2D();
    // The label's height is a quarter of the size whatever the style says.
    EXPECT_EQ(calls, c.calls) << c.what;
    EXPECT_FLOAT_EQ(tool_.m_Style.textHeight, 0.7f) << c.what;
  }
  // The list form: once per point; an empty list: no call.
  tool_.DrawCoordinateLabels2D(&v2_, {MakeXY(0, 0), MakeXY(1, 1)}, 1, true, 0, "P");
  EXPECT_EQ(Only(Calls2D(), "DrawText").size(), 2u);
  tool_.DrawCoordinateLabels2D(&v2_, {}, 1, true, 0, "P");
  EXPECT_TRUE(Calls2D().empty());
}

TEST_F(CrossesTest, ThreeDimensionalCrossInAxisColoursWithItsLabelAndText) {
  Calls();
  tool_.DrawCoordinateLabel3D(&v3_, MakeXYZ(1, 2, 3), 7.5, true, true, 0xFF, "T");
  const std::vector<std::string> calls = Calls();
  const std::vector<std::string> want = {
      "SetStyle(255, 1, \"Arial\", 16, 1)",
      "SetStyle(4210880, 1, \"Arial\", 16, 1)",
      "DrawPolyline(2, [-6.5 2 3 8.5 2 3])",
      "SetStyle(4243520, 1, \"Arial\", 16, 1)",
      "DrawPolyline(2, [1 -5.5 3 1 9.5 3])",
      "SetStyle(12599360, 1, \"Arial\", 16, 1)",
      "DrawPolyline(2, [1 2 -4.5 1 2 10.5])",
  };
  ASSERT_EQ(calls.size(), want.size() + 6);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(calls[i], want[i]) << i;
  // The label at font size trunc(7.5) = 7 and height 7.5 / 3, the text as a
  // second text with the same style; then the style restored twice.
  EXPECT_EQ(calls[7], "SetStyle(0, 1, \"Arial\", 7, 2.5)");
  EXPECT_EQ(calls[8], "DrawText([1 2 3], \"(1.00,2.00,3.00)\")");
  EXPECT_EQ(calls[9], calls[7]);
  EXPECT_EQ(calls[10], "DrawText([1 2 3], \"T\")");
  EXPECT_EQ(calls[11], "SetStyle(0, 1, \"Arial\", 16, 1)");
  EXPECT_EQ(calls[12], calls[11]);
  tool_.DrawCoordinateLabel3D(&v3_, MakeXYZ(0, 0, 0), 7.9, false, true, 0, "");
  EXPECT_EQ(Only(Calls(), "SetStyle")[1], "SetStyle(0, 1, \"Arial\", 7, 2.633333444595337)");

  // No label, no text, the given colour: three lines between the styles.
  tool_.DrawCoordinateLabel3D(&v3_, MakeXYZ(0, 0, 0), 1, false, false, 0xFF, "");
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"SetStyle", "DrawPolyline", "DrawPolyline", "DrawPolyline",
                                                   "SetStyle", "SetStyle"}));
  tool_.DrawCoordinateLabels3D(&v3_, {}, 1, true, true, 0, "x");
  EXPECT_TRUE(Calls().empty());
  // The marker is five text heights; the cross at a library point is 1.
  tool_.m_Style.textHeight = 0.5f;
  tool_.DrawPointMarker3D(&v3_, MakeXYZ(0, 0, 0), "M");
  std::vector<std::string> marker = Calls();
  ASSERT_GT(marker.size(), 2u);
  EXPECT_EQ(marker[2], "DrawPolyline(2, [-2.5 0 0 2.5 0 0])");
  EXPECT_EQ(Only(marker, "DrawText"), (std::vector<std::string>{"DrawText([0 0 0], \"M\")"}));
  tool_.DrawPointCross3D(&v3_, CSBPunkt(1, 1, 1));
  EXPECT_EQ(Calls()[2], "DrawPolyline(2, [0 1 1 2 1 1])");

  // The gallery: a 2D cross field and a few 3D crosses.
  Fresh2D();
  tool_.m_Style.textHeight = 1;
  tool_.DrawCoordinateLabels2D(&v2_, {MakeXY(0, 0), MakeXY(10, 0), MakeXY(10, 6), MakeXY(0, 6)}, 2, true, 0x4040C0,
                               "corner");
  tool_.DrawCoordinateLabel2D(&v2_, MakeXY(5, 3), 1, false, 0xC04040, "");
  SaveGallery2D("sketch_coordinate_crosses.png");
  Shown();  // what the cases drew is shown and gone
  tool_.DrawCoordinateLabels3D(&v3_, {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 6, 4)}, 2, true, true, 0, "Q");
  tool_.DrawCoordinateLabel3D(&v3_, MakeXYZ(5, 3, 2), 2, false, false, 0x808080, "");
  SavePicture3D("sketch_coordinate_crosses_3d.png");
  EXPECT_EQ(Vistrel3DShownScene(v3_.m_hWnd)->lines.size(), 3u * 4);
  EXPECT_EQ(Refused(), 0);
}

class SymbolsTest : public FiguresTest {};

TEST_F(SymbolsTest, BoltsBySizeOrRowAlongTheirAxis) {
  tool_.DrawBolt2D(&v2_, 12, 0, MakeXY(0, 0), MakeXY(0, 100), 0);
  const std::string byNominal = vistrel2d::Dump(v2_.m_hWnd);
  Fresh2D();
  tool_.DrawBolt2D(&v2_, 0, 0, MakeXY(0, 0), MakeXY(0, 100), 0);
  EXPECT_EQ(vistrel2d::Dump(v2_.m_hWnd), byNominal);
  const std::vector<vistrel2d::Item> polygons = Items2D(Kind::Polygon);
  ASSERT_EQ(polygons.size(), 10u);  // five parts, fill and outline each
  EXPECT_EQ(polygons[0].pen.colour, static_cast<int>(g_SketchColors[20]));
  EXPECT_EQ(polygons[1].pen.colour, 0);
  // The parts lie along p1 -> p2: the head below p1, the shank up to the
  // chamfered end 8 + 12 + 8 beyond p2, the nut on the washer at p2.
  // A polygon's arguments are its points, x and y in turn.
  const auto every = [](const vistrel2d::Item& item, size_t first) {
    std::vector<double> out;
    for (size_t i = first; i < item.args.size(); i += 2) out.push_back(item.args[i]);
    return out;
  };
  const auto xs = [&](const vistrel2d::Item& item) { return every(item, 0); };
  const auto ys = [&](const vistrel2d::Item& item) { return every(item, 1); };
  struct Part {
    size_t item;
    double ylo, yhi, halfWidth;
  };
  for (const Part& p : {Part{0, -8, 0, 9}, Part{2, 0, 128, 6}, Part{4, 100, 108, 12}, Part{6, 108, 120, 9}}) {
    const std::vector<double> y = ys(polygons[p.item]), x = xs(polygons[p.item]);
    // The direction angle of a vertical axis comes from a guarded arc
    // tangent: a few millionths off.
    EXPECT_NEAR(*std::min_element(y.begin(), y.end()), p.ylo, 1e-5) << p.item;
    EXPECT_NEAR(*std::max_element(y.begin(), y.end()), p.yhi, 1e-5) << p.item;
    EXPECT_NEAR(*std::max_element(x.begin(), x.end()), p.halfWidth, 1e-5) << p.item;
  }
  Fresh2D();
  for (int size : {14, 37, 8, -1}) tool_.DrawBolt2D(&v2_, size, 0, MakeXY(0, 0), MakeXY(0, 100), 0);
  EXPECT_TRUE(Calls2D().empty());
}

TEST_F(SymbolsTest, SymbolKindsAndTheirText) {
  struct Case {
    int kind;
    double value;
  };
  for (const Case& c : {Case{1, 0}, Case{2, -1}, Case{3, 1}, Case{9, 1}}) {
    Fresh2D();
    tool_.DrawSymbol2D(&v2_, MakeXY(1, 2), c.kind, 0, "");
    const std::vector<vistrel2d::Item> symbols = Items2D(Kind::Symbol);
    ASSERT_EQ(symbols.size(), 2u) << c.kind;
    EXPECT_EQ(symbols[0].args[5], c.value) << c.kind;
    EXPECT_EQ(symbols[0].args[2], -1) << "the text height stands in for the size";
    EXPECT_EQ(symbols[0].pen.fillKind, 0);
    EXPECT_EQ(symbols[1].pen.fillKind, 3);
    EXPECT_EQ(symbols[0].pen.colour, 0x4040C0);
  }
  Fresh2D();
  tool_.DrawSymbol2D(&v2_, MakeXY(1, 2), 0, 0, "none");
  EXPECT_TRUE(Calls2D().empty());
  // The text centred under a symbol pointing down (angle 90, size 2).
  tool_.m_Style.symbolSize = 2;
  tool_.DrawSymbol2D(&v2_, MakeXY(0, 0), 3, 90, "S");
  const std::vector<vistrel2d::Item> texts = Items2D(Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0].args[0], -vistrel2d::TextWidth(1, "S") / 2, 1e-9);
  EXPECT_NEAR(texts[0].args[1], 1.8 * 2 - 1, 1e-9);

  // 3D: kind 0 nothing; -1 on every flagged axis; kind 1 adds the plate.
  Calls();
  tool_.DrawSymbol3D(&v3_, MakeXYZ(0, 0, 0), 0, MakeXYZ(1, 1, 1));
  EXPECT_TRUE(Calls().empty());
  tool_.m_Style.symbolSize = 1;
  tool_.DrawSymbol3D(&v3_, MakeXYZ(1, 2, 3), 2, MakeXYZ(1, 0, 5));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SetStyle(4210880, 1, \"Arial\", 16, 1)",
                                               "DrawSymbol([1 2 3], [-1 0 -1], [0 0 0], -1, 1)"}));
  tool_.DrawSymbol3D(&v3_, MakeXYZ(0, 0, 0), 1, MakeXYZ(0, 0, 1));
  const std::vector<std::string> plate = Calls();
  const std::vector<std::string> faces = Only(plate, "DrawPolygonPtr");
  ASSERT_EQ(faces.size(), 6u);
  // The near face 0.65 sizes along the symbol's direction, 0.5 wide.
  EXPECT_EQ(faces[0].rfind("DrawPolygonPtr(4, [-0.25 -0.25 -0.6499999761581421 0.25 -0.25 -0.6499999761581421", 0), 0u)
      << faces[0];
  EXPECT_EQ(faces[1].rfind("DrawPolygonPtr(4, [-0.25 -0.25 -0.75 ", 0), 0u) << faces[1];
}

TEST_F(SymbolsTest, ArrowHeadsBricksAndTheZigzagPath) {
  tool_.DrawArrowHead2D(&v2_, MakeXY(0, 0), 0, 2, 1);
  ASSERT_EQ(Only(Calls2D(), "DrawPolygon").size(), 1u);
  tool_.DrawEqualArrowHead2D(&v2_, MakeXY(0, 0), 90, 2);
  const std::vector<vistrel2d::Item> heads = Items2D(Kind::Polygon);
  ASSERT_EQ(heads.size(), 2u);
  const std::vector<double> first = {0, 0, -2, -0.5, -2, 0.5};
  for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(heads[0].args[i], first[i], 1e-12) << i;
  const std::vector<double> second = {0, 0, 1, -2, -1, -2};
  for (size_t i = 0; i < second.size(); ++i) EXPECT_NEAR(heads[1].args[i], second[i], 1e-12) << i;

  // A brick length of 0 is twice the height; the style survives.
  Fresh2D();
  tool_.DrawBrickPattern2D(&v2_, 0, 0, 10, 3, 0x3050C0, 0xD0D0D0, 0, 1, 0);
  const std::string defaultLength = vistrel2d::Dump(v2_.m_hWnd);
  Fresh2D();
  tool_.DrawBrickPattern2D(&v2_, 0, 0, 10, 3, 0x3050C0, 0xD0D0D0, 0, 1, 2);
  EXPECT_EQ(vistrel2d::Dump(v2_.m_hWnd), defaultLength);
  EXPECT_GT(Items2D(Kind::Rectangle).size(), 20u);
  EXPECT_EQ(tool_.m_Style.fillKind, 3);
  EXPECT_EQ(tool_.m_Style.lineColor, 0u);

  struct Case {
    XY p1, p2;
    int count;
    double amplitude;
    XYVector want;
  };
  const Case cases[] = {
      {{0, 0}, {0, 10}, 2, 0, {{0, 0}, {-5, 2.5}, {5, 7.5}, {0, 10}}},
      {{0, 0}, {10, 0}, 2, 2, {{0, 0}, {2.5, 1}, {7.5, -1}, {10, 0}}},
      {{1, 1}, {1, 5}, 0, 0, {{1, 1}, {1, 5}}},  // no zigzag without a count
  };
  for (const Case& c : cases) {
    XYVector path{{-9, -9}};
    CSketchTool::MakeZigzagPath(&path, c.p1, c.p2, c.count, c.amplitude);
    ASSERT_EQ(path.size(), c.want.size() + 1) << c.count;
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_NEAR(path[i + 1].x, c.want[i].x, 1e-6) << i;
      EXPECT_NEAR(path[i + 1].y, c.want[i].y, 1e-6) << i;
    }
  }
}

TEST_F(SymbolsTest, RoundFacesBarsAndPolygonFieldBolts) {
  CSketchTool::DrawSmiley2D(&v2_, 0, 0, 10, true, true);
  const std::vector<vistrel2d::Item> arcs = Items2D(Kind::Arc);
  ASSERT_EQ(arcs.size(), 14u);
  const int fills[] = {0, 0, 0x3CA0FC, 0x4040C0, 0x3CA0FC, 0xC04040, 0xC04040};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(arcs[2 * i].pen.colour, fills[i]) << i;
  EXPECT_NEAR(arcs[4].args[2] - arcs[4].args[0], 5, 1e-6);  // the face: radius c / 2
  EXPECT_EQ(tool_.m_Style.lineColor, 0u) << "a toolkit of its own";

  Calls();
  tool_.DrawSmiley3D(&v3_, MakeXYZ(0, 0, 0), 10, true, true);
  const std::vector<std::string> names = CallNames();
  EXPECT_EQ(names.front(), "SetDisplayFlags");
  EXPECT_EQ(names.back(), "Refresh");
  EXPECT_EQ(std::count(names.begin(), names.end(), "ExtrudeContour"), 7);
  EXPECT_EQ(tool_.m_Style.lineColor, 0xC04040u);

  tool_.DrawSquareBar3D(&v3_, 0, 0, 0, 5, 1, false);
  EXPECT_TRUE(Calls().empty());
  tool_.DrawSquareBar3D(&v3_, 12, 0, 0, 5, 1, true);
  EXPECT_EQ(Only(Calls(), "ExtrudeContour").size(), 1u);
  tool_.m_Style.lineColor = 0x808080;
  tool_.DrawPolyFieldBody3D(&v3_, 16, 1, MakeXYZ(-12, 0, 0), MakeXYZ(-12, 0, 4), 1.6);
  EXPECT_EQ(Only(Calls(), "DrawPolygonPtr").size(), 120u);
  tool_.DrawPolyFieldBody3D(&v3_, 15, 1, MakeXYZ(-12, 0, 0), MakeXYZ(-12, 0, 4), 1.6);
  EXPECT_EQ(Only(Calls(), "DrawPolygonPtr").size(), 0u);
  tool_.DrawSmiley3D(&v3_, MakeXYZ(0, 12, 0), 8, false, false);
  tool_.m_Style.symbolSize = 3;
  tool_.DrawSymbol3D(&v3_, MakeXYZ(12, 10, 0), 1, MakeXYZ(0, 1, 0));
  SavePicture3D("sketch_symbols_3d.png");
  EXPECT_EQ(Refused(), 0);

  // The gallery of the small 2D figures.
  Fresh2D();
  tool_.DrawBolt2D(&v2_, 20, 1, MakeXY(0, 0), MakeXY(60, 30), 0);
  tool_.DrawBolt2D(&v2_, 3, 0, MakeXY(-20, 0), MakeXY(-20, 50), 0);
  tool_.m_Style.symbolSize = 5;
  tool_.m_Style.textHeight = 3;
  tool_.DrawSymbol2D(&v2_, MakeXY(100, 0), 1, 90, "kind 1");
  tool_.DrawSymbol2D(&v2_, MakeXY(120, 0), 2, 90, "kind 2");
  tool_.DrawSymbol2D(&v2_, MakeXY(140, 0), 3, 90, "kind 3");
  tool_.m_Style.fillKind = 0;
  tool_.DrawArrowHead2D(&v2_, MakeXY(100, 30), 45, 8, 4);
  tool_.DrawEqualArrowHead2D(&v2_, MakeXY(120, 30), 180, 8);
  tool_.m_Style.fillKind = 3;
  tool_.DrawBrickPattern2D(&v2_, -40, -60, 40, -20, 0x3050C0, 0xD0D0D0, 0, 6, 0);
  CSketchTool::DrawSmiley2D(&v2_, 120, -40, 30, false, false);
  XYVector zigzag;
  CSketchTool::MakeZigzagPath(&zigzag, MakeXY(60, -60), MakeXY(90, -20), 6, 6);
  tool_.DrawPolyline2D(&v2_, zigzag);
  SaveGallery2D("sketch_symbols.png");
}

// A bar between equal depths and a round face of size 0 still talk to the
// control: the bar's section is swept (and laid flat by the control), the
// face sets up the view, passes its colours and refreshes without drawing
// a circle.
TEST_F(SymbolsTest, FlatBarsAndEmptyFacesStillReachTheControl) {
  Shown();
  tool_.DrawSquareBar3D(&v3_, 2, 1, 3, 3, 2, true);
  std::vector<std::string> calls = Calls();
  const std::vector<std::string> sweeps = Only(calls, "ExtrudeContour");
  ASSERT_EQ(sweeps.size(), 1u);
  EXPECT_EQ(sweeps[0].substr(0, sweeps[0].rfind(']') + 1), "ExtrudeContour([0 0 3], [0 0 3]");
  const vistrel3d::Scene& flat = Shown();
  EXPECT_EQ(flat.lines.size(), 4u);
  for (const auto& l : flat.lines) EXPECT_FLOAT_EQ(l.a.z, 3.0f);
  EXPECT_EQ(Refused(), 0);

  tool_.m_Style.lineColor = 0x123456;
  tool_.DrawSmiley3D(&v3_, MakeXYZ(0, 0, 0), 0, true, true);
  std::vector<std::string> names = CallNames();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "SetDisplayFlags");
  EXPECT_EQ(names[1], "SetBackgroundColor");
  EXPECT_EQ(std::count(names.begin(), names.end(), "SetStyle"), 7);
  EXPECT_EQ(std::count(names.begin(), names.end(), "ExtrudeContour"), 0);
  EXPECT_EQ(names.back(), "Refresh");
  EXPECT_EQ(tool_.m_Style.lineColor, 0xC04040u);
  EXPECT_EQ(Refused(), 0);
}

}  // namespace
