// The toolkit's bodies, faces, grids and symbols in space, as the calls they
// make on the 3D control, the scenes the control builds of them, and
// pictures of them.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Fixture3DSketch.h"
#include "SketchTool.h"

namespace {

using Names = std::vector<std::string>;

// Sends bodies, faces, grids, loads and symbols to the 3D control and checks them on two levels:
// the logged calls with their coordinates, and the scene the control builds from them. Round and
// outlined bodies arrive in two steps, a contour registered under an id and a sweep that names the
// ids of its start and end. The helpers follow that path from a logged sweep to its ids and on to
// the registered points. Sweeps(), Calls(), CallNames() and Shown() share one read position in the
// log, so whichever runs first uses up the new calls and the next one sees only later ones.
class Bodies3DTest : public Sketch3DTest {
 protected:
  // The sweeps since the last look: (from, to, start id, end id) as logged.
  std::vector<std::string> Sweeps() {
    // Calls of other kinds are read and dropped here as well, so a test that needs both the sweeps
    // and the rest has to take Calls() once and filter it itself.
    std::vector<std::string> out;
    for (const std::string& c : Calls())
      if (c.rfind("ExtrudeContour", 0) == 0) out.push_back(c);
    return out;
  }
  // The contour ids in a logged sweep.
  static std::pair<long, long> Ids(const std::string& sweep) {
    long a = 0, b = 0;
    // The ids stand behind the last bracket: in "ExtrudeContour([0 0 2], [0 0 -3], 7, 7" the scan
    // starts at ", 7, 7". Text without a bracket gives npos + 1 = 0, the scan fails at the first
    // letter and both ids stay 0.
    const size_t close = sweep.rfind(']');
    std::sscanf(sweep.c_str() + close + 1, ", %ld, %ld", &a, &b);
    return {a, b};
  }
  // The radius of a registered circle.
  double Radius(long id) {
    const std::vector<float> xy = Contour(id);
    // The first registered point is enough because the circles are centred on the origin.
    // Contour() looks up the absolute id, so a negated id from a sweep works too. An unknown id
    // gives -1, which no real radius can equal.
    return xy.empty() ? -1 : std::hypot(xy[0], xy[1]);
  }
};

TEST_F(Bodies3DTest, ExtrudedOutlinesAreRegisteredMirroredAndSweptFromTheLargerDepth) {
  // The last point repeats the first. The toolkit drops it, so four of these five points are
  // registered.
  const XYVector square = MakeXYVector(MakeXY(0, 0), MakeXY(1, 0), MakeXY(1, 1), MakeXY(0, 1), MakeXY(0, 0));
  tool_.ExtrudeOutline3D(&v3_, square, 2, -3);
  std::vector<std::string> sweeps = Sweeps();
  ASSERT_EQ(sweeps.size(), 1u);
  EXPECT_EQ(sweeps[0].substr(0, sweeps[0].rfind(']') + 1), "ExtrudeContour([0 0 2], [0 0 -3]");
  auto [id, end] = Ids(sweeps[0]);
  EXPECT_GT(id, 0);
  EXPECT_EQ(end, id);
  // Four x, y pairs with x negated: (1, 0) is stored as (-1, 0). A mirrored 0 may be -0, which
  // compares equal to 0.
  EXPECT_EQ(Contour(id), (std::vector<float>{0, 0, -1, 0, -1, 1, 0, 1}));
  // Edges only: the id goes negated; the depths in either order.
  tool_.m_Style.solid = 0;
  // The depths are swapped against the first call and the solid flag is off. The sweep must still
  // run from 2 to -3, and only the sign of the id may differ.
  tool_.DrawExtrusion3D(&v3_, square, -3, 2);
  sweeps = Sweeps();
  ASSERT_EQ(sweeps.size(), 1u);
  EXPECT_EQ(sweeps[0].substr(0, sweeps[0].rfind(']') + 1), "ExtrudeContour([0 0 2], [0 0 -3]");
  EXPECT_LT(Ids(sweeps[0]).first, 0);
  // A single point is its own closing point: nothing is left to extrude.
  // Two equal points keep one after the closing point is dropped.
  tool_.ExtrudeOutline3D(&v3_, MakeXYVector(MakeXY(1, 1)), 0, 1);
  tool_.DrawExtrusion3D(&v3_, MakeXYVector(MakeXY(2, 2)), 0, 1);
  EXPECT_TRUE(Calls().empty());
  // Three calls are checked together below: this one should leave a contour and a sweep, the empty
  // outline and the null control should leave nothing.
  tool_.ExtrudeOutline3D(&v3_, MakeXYVector(MakeXY(1, 1), MakeXY(1, 1)), 0, 1);
  tool_.ExtrudeOutline3D(&v3_, {}, 0, 1);
  tool_.ExtrudeOutline3D(nullptr, square, 0, 1);
  EXPECT_EQ(CallNames(), (Names{"AddContour", "ExtrudeContour"}));
  // A body without depth is swept all the same: the control draws the flat
  // outline at that depth, as edges here, and then as a face.
  Shown();
  tool_.ExtrudeOutline3D(&v3_, square, 1.5, 1.5);
  sweeps = Sweeps();
  ASSERT_EQ(sweeps.size(), 1u);
  EXPECT_EQ(sweeps[0].substr(0, sweeps[0].rfind(']') + 1), "ExtrudeContour([0 0 1.5], [0 0 1.5]");
  // Finishes the scene with the edges drawn above. The loop expects 4 lines in each pass, which
  // holds only if a scene contains just what was drawn since the one before.
  Shown();
  for (const unsigned char solid : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(solid));
    tool_.m_Style.solid = solid;
    tool_.ExtrudeOutline3D(&v3_, square, 1.5, 1.5);
    const vistrel3d::Scene& flat = Shown();
    EXPECT_EQ(Refused(), 0);
    EXPECT_EQ(flat.lines.size(), 4u);
    // The square face is split into two triangles when solid; its four edges are there in both
    // passes.
    EXPECT_EQ(flat.triangles.size(), solid ? 2u : 0u);
    for (const auto& l : flat.lines) {
      for (const vistrel3d::Vec3& p : {l.a, l.b}) {
        // A sweep of length 0 has no direction, so a division by its length would give NaN. The z
        // check below would notice that in z; x and y are covered only here.
        EXPECT_TRUE(vistrel3d::IsFinite(p));
        EXPECT_FLOAT_EQ(p.z, 1.5f);
      }
    }
  }
  tool_.m_Style.solid = 0;
  // The registered new contour keeps its x and its id whatever the flag.
  tool_.ExtrudeNewContour3D(&v3_, MakeXYVector(MakeXY(1, 0), MakeXY(0, 1), MakeXY(0, 0)), MakeXYZ(0, 0, 0),
                            MakeXYZ(0, 0, -1));
  sweeps = Sweeps();
  ASSERT_EQ(sweeps.size(), 1u);
  EXPECT_GT(Ids(sweeps[0]).first, 0);
  EXPECT_EQ(Contour(Ids(sweeps[0]).first)[0], 1.0f);
  // The tool keeps its own list of contours, and the newest entry has to carry the id that the
  // sweep used.
  EXPECT_EQ(tool_.m_Contours.back().id, Ids(sweeps[0]).first);
  tool_.ExtrudeNewContour3D(&v3_, {}, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, -1));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(Bodies3DTest, FacesPyramidsAndContourSweeps) {
  const XYZVector three{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0)};
  struct Case {
    const char* what;
    std::function<void(CSketchTool&, CVistrel3D*)> draw;
    Names calls;
  };
  // The lambdas capture the points by reference, which is fine because the table is used up inside
  // this test. A row with an empty list expects that the figure makes no call whatever, not even
  // one for the style.
  const Case cases[] = {
      {"three points as edges: two lines, no closing edge",
       [&](CSketchTool& t, CVistrel3D* c) { t.DrawFace3D(c, three, true); }, {"DrawPolyline", "DrawPolyline"}},
      {"one point as edges: nothing", [&](CSketchTool& t, CVistrel3D* c) { t.DrawFace3D(c, {three[0]}, true); }, {}},
      {"filled", [&](CSketchTool& t, CVistrel3D* c) { t.DrawFace3D(c, three, false); }, {"DrawPolygonPtr"}},
      {"no point filled: nothing", [&](CSketchTool& t, CVistrel3D* c) { t.DrawFace3D(c, {}, false); }, {}},
      {"more corners than the control can count: nothing",
       [&](CSketchTool& t, CVistrel3D* c) { t.DrawFace3D(c, XYZVector(40000, three[0]), false); }, {}},
      {"an area's corners as one face",
       [&](CSketchTool& t, CVistrel3D* c) { t.DrawVieleckFace3D(c, MakeVieleck(three)); }, {"DrawPolygonPtr"}},
      {"pyramid: four sides, no base",
       [&](CSketchTool& t, CVistrel3D* c) { t.DrawPyramid3D(c, MakeXYZ(0, 0, 0), 1); },
       {"DrawPolygonPtr", "DrawPolygonPtr", "DrawPolygonPtr", "DrawPolygonPtr"}},
      {"a cylinder of diameter 0: nothing",
       [&](CSketchTool& t, CVistrel3D* c) { t.DrawCylinder3D(c, MakeXYZ(0, 0, 0), MakeXYZ(0, 1, 0), 0, 28); }, {}},
      {"contours swept as given", [&](CSketchTool& t, CVistrel3D* c) {
         t.ExtrudeContours3D(c, 3, 4, MakeXYZ(0, 0, 0), MakeXYZ(0, 1, 0));
       }, {"ExtrudeContour"}},
  };
  for (const Case& c : cases) {
    c.draw(tool_, &v3_);
    // CallNames() moves the read position on, so each row is compared with its own calls although
    // the control and tool are shared.
    EXPECT_EQ(CallNames(), c.calls) << c.what;
    c.draw(tool_, nullptr);
  }
  tool_.DrawPyramid3D(&v3_, MakeXYZ(1, 2, 3), 2);
  // The point given is the apex. With size 2 the first side's base corners lie at x = 1 - 1 and 1
  // + 1, y = 2 - 2 = 0 and z = 3 + 1 = 4.
  EXPECT_EQ(Calls()[0], "DrawPolygonPtr(3, [1 2 3 0 0 4 2 0 4], 1)");
  // End id -1 is the start id.
  tool_.ExtrudeContour3D(&v3_, MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), 7);
  EXPECT_EQ(Ids(Sweeps()[0]), std::make_pair(7L, 7L));
  // With an end id of its own the sweep goes from contour 7 to contour 9. The numbers pass
  // straight through to the log, without a contour being registered for them here.
  tool_.ExtrudeContour3D(&v3_, MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), 7, 9);
  EXPECT_EQ(Ids(Sweeps()[0]), std::make_pair(7L, 9L));
}

TEST_F(Bodies3DTest, RoundBodiesHalveTheirSegmentsAndNegateTheIdsWithoutSolidFaces) {
  tool_.m_Style.solid = 0;
  // A negative diameter counts by its size: -2 gives radius 1.
  tool_.DrawCylinder3D(&v3_, MakeXYZ(0, 0, 0), MakeXYZ(0, 1, 0), -2, 28);
  auto sweep = Sweeps();
  ASSERT_EQ(sweep.size(), 1u);
  EXPECT_LT(Ids(sweep[0]).first, 0);
  // 28 segments asked for become 14 corners, and each corner takes two floats: 28 values. The 16
  // of the frustum below become 8 corners and 16 values in the same way.
  EXPECT_EQ(Contour(Ids(sweep[0]).first).size(), 28u);
  EXPECT_NEAR(Radius(Ids(sweep[0]).first), 1, 1e-6);

  // The points (1, 0, 5) and (0, 2, 0) span a box from (0, 0, 0) to (1, 2, 5), and the sweep
  // follows that box's diagonal instead of the line between the points.
  tool_.DrawFrustum3D(&v3_, MakeXYZ(1, 0, 5), MakeXYZ(0, 2, 0), 1, 3, 16);
  sweep = Sweeps();
  ASSERT_EQ(sweep.size(), 1u);
  // The control receives the corners of the points' box, not the points,
  // d2 at the lower corner.
  EXPECT_EQ(sweep[0].substr(0, sweep[0].rfind(']') + 1), "ExtrudeContour([0 0 0], [1 2 5]");
  const auto [start, end] = Ids(sweep[0]);
  EXPECT_LT(start, 0);
  // Start and end are two different contours here, and without solid faces both ids have to be
  // negated.
  EXPECT_LT(end, 0);
  EXPECT_EQ(Contour(start).size(), 16u);
  // The sweep starts at the lower corner with d2 = 3, radius 1.5, and ends at the upper one with
  // d1 = 1, radius 0.5.
  EXPECT_NEAR(Radius(start), 1.5, 1e-6);
  EXPECT_NEAR(Radius(end), 0.5, 1e-6);

  // Points that fall together in every coordinate: from the lowest to the
  // highest corner, which is the same segment; d2 at the lower end.
  tool_.m_Style.solid = 1;
  // The second point is the lower corner this time, so the sweep runs from the second point to the
  // first and d2 sits at its own point.
  tool_.DrawFrustum3D(&v3_, MakeXYZ(2, 3, 0), MakeXYZ(0, 0, 0), 1, 3, 16);
  sweep = Sweeps();
  ASSERT_EQ(sweep.size(), 1u);
  EXPECT_EQ(sweep[0].substr(0, sweep[0].rfind(']') + 1), "ExtrudeContour([0 0 0], [2 3 0]");
  EXPECT_NEAR(Radius(Ids(sweep[0]).first), 1.5, 1e-6);
}

TEST_F(Bodies3DTest, TaperedChainsHalveTheWayAndGrowWithTheSquareRoot) {
  struct Case {
    int steps;
    size_t segments;
  };
  // The step count is an upper limit. Asked for 2 the chain makes 2 segments, but asked for 10 it
  // ends after 6, when six halvings have left 100 / 64 = 1.5625 of the way.
  for (const Case& c : {Case{10, 6}, Case{2, 2}, Case{0, 0}}) {
    tool_.DrawTaperedRoundBody3D(&v3_, MakeXYZ(0, 0, 0), MakeXYZ(0, 100, 0), 1, 3, 8, c.steps);
    EXPECT_EQ(Sweeps().size(), c.segments) << c.steps;
  }
  // The first diameter is -1 and must act like 1. Three steps are few enough that the chain does
  // not end early.
  tool_.DrawTaperedRoundBody3D(&v3_, MakeXYZ(0, 0, 0), MakeXYZ(0, 100, 0), -1, 3, 8, 3);
  const std::vector<std::string> sweeps = Sweeps();
  ASSERT_EQ(sweeps.size(), 3u);
  // (near point, far point, size near, size far) of each segment.
  struct Segment {
    const char* from;
    const char* to;
    double nearSize, farSize;
  };
  // Each segment halves what is left: 100 to 50, 50 to 25, 25 to 12.5. Up to the middle the size
  // is 1 + 2 * sqrt(y / 50), which is 3 at 50, about 2.41 at 25 and 2 at 12.5; the outer half then
  // goes from 3 back to 1.
  const Segment expected[] = {{"[0 50 0]", "[0 100 0]", 3, 1},
                              {"[0 25 0]", "[0 50 0]", 1 + 2 * std::sqrt(0.5), 3},
                              {"[0 12.5 0]", "[0 25 0]", 2, 1 + 2 * std::sqrt(0.5)}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sweeps[i].substr(0, sweeps[i].rfind(']') + 1),
              std::string("ExtrudeContour(") + expected[i].from + ", " + expected[i].to)
        << i;
    // Contours hold radii and the table holds diameters, hence the factor 2. The near size belongs
    // to the sweep's start id, the far size to its end id.
    EXPECT_NEAR(Radius(Ids(sweeps[i]).first) * 2, expected[i].nearSize, 1e-5) << i;
    EXPECT_NEAR(Radius(Ids(sweeps[i]).second) * 2, expected[i].farSize, 1e-5) << i;
  }
  // The box chain: closed five-point rectangles of the fixed depth.
  tool_.DrawTaperedBoxBody3D(&v3_, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, -4), 0.5, 1, 2, 1);
  const auto box = Sweeps();
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(Contour(Ids(box[0]).first), (std::vector<float>{1, 0.25, 1, -0.25, -1, -0.25, -1, 0.25, 1, 0.25}));
}

TEST_F(Bodies3DTest, PolylineLoadsScaleTheirValuesAndKeepAMinimumLength) {
  // Puts value number i at x = i on the x axis, so the expected text can be read off: two values
  // stand at [0 0 0 1 0 0].
  auto points = [](std::vector<float> values) {
    std::vector<SketchLoadPoint3D> out;
    for (size_t i = 0; i < values.size(); ++i) out.push_back({MakeXYZ(static_cast<double>(i), 0, 0), values[i]});
    return out;
  };
  struct Case {
    std::vector<float> values;
    double max, extent, percent;
    std::string call;  // empty: no call
  };
  // With max 20 and extent 2 the values 10 and 20 become 10 / 20 * 2 = 1 and 2; with max 0 they
  // stay as they are. The arrow size is a percentage of the extent, 12.5 % of 2 = 0.25, and -1
  // stands for 20 %, as 2.5 gives 0.5. The least length is 1.5 * 0.25 = 0.375.
  const Case cases[] = {
      {{0, 0, 0}, 20, 2, 10, ""},
      {{}, 20, 2, 10, ""},
      {{10, 20}, 20, 2, 12.5, "DrawPolylineLoad(2, [0 0 0 1 0 0], [0 -1 0], 0.25, [1 2], \"q\")"},
      {{10, 20}, 0, 2, 12.5, "DrawPolylineLoad(2, [0 0 0 1 0 0], [0 -1 0], 0.25, [10 20], \"q\")"},
      // Raised to 1.5 arrow sizes, a negative value as well.
      {{0.125f, -5}, 0, 2, 12.5, "DrawPolylineLoad(2, [0 0 0 1 0 0], [0 -1 0], 0.25, [0.375 0.375], \"q\")"},
      {{1}, 0, 2.5, -1, "DrawPolylineLoad(1, [0 0 0], [0 -1 0], 0.5, [1], \"q\")"},
  };
  for (const Case& c : cases) {
    tool_.DrawPolylineLoad3D(&v3_, points(c.values), c.max, c.extent, MakeXYZ(0, -1, 0), "q", c.percent);
    const std::vector<std::string> calls = Calls();
    // An empty expected text means that no call may come, as for no points or values that are all
    // 0. The scaling would otherwise raise zeros to the least length and show a load where there
    // is none.
    if (c.call.empty()) {
      EXPECT_TRUE(calls.empty());
    } else {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0], c.call);
    }
  }
}

TEST_F(Bodies3DTest, TurnedBoxFacesAndDimensions) {
  // The box is centred on the second point in x and z: width 4 around 1 gives -1 to 3, depth 2
  // around 2 gives 1 to 3. It reaches from y = 3 to y = 0. The zeros before the empty texts leave
  // out the dimensions, so just the six faces are logged.
  tool_.DrawTurnedBox3D(&v3_, MakeXYZ(0, 3, 0), MakeXYZ(1, 0, 2), 0, 4, 2, 0.5, 0, "", 0, "", 0, "");
  std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0], "DrawPolygonPtr(4, [3 3 3 -1 3 3 -1 3 1 3 3 1], 1)");
  EXPECT_EQ(calls[1], "DrawPolygonPtr(4, [3 0 3 -1 0 3 -1 0 1 3 0 1], 1)");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN as the height's value must still bring its dimension: it is not equal to 0, and 0 is what
  // leaves a dimension out.
  tool_.DrawTurnedBox3D(&v3_, MakeXYZ(0, 3, 0), MakeXYZ(1, 0, 2), 0, 4, 2, 0.5, 1, "w", nan, "h", 1, "d");
  std::vector<std::string> dimCalls;
  // Cuts each call behind its second closing bracket. That keeps the two end points and leaves
  // text and offsets out of the comparison.
  for (const std::string& c : Calls())
    if (c.rfind("DrawDimension", 0) == 0) dimCalls.push_back(c.substr(0, c.find(']', c.find(']') + 1) + 1));
  ASSERT_EQ(dimCalls.size(), 3u);
  // Width at z = B.z + d/2 + g, height down from there, depth at x = B.x + w/2 + g.
  EXPECT_EQ(dimCalls[0], "DrawDimension([-1 3 3.5], [3 3 3.5]");
  EXPECT_EQ(dimCalls[1], "DrawDimension([-1 3 3.5], [-1 0 3.5]");
  // Here x = 1 + 4 / 2 + 0.5 = 3.5. The width's z above comes out at the same number by 2 + 2 / 2
  // + 0.5.
  EXPECT_EQ(dimCalls[2], "DrawDimension([3.5 3 1], [3.5 3 3]");
}

TEST_F(Bodies3DTest, GridsLinesBodiesAndSymbols) {
  struct Case {
    const char* what;
    std::function<void(CSketchTool&, CVistrel3D*)> draw;
    std::vector<std::string> calls;
  };
  const XYZ o = MakeXYZ(0, 0, 0);
  // A quad grid draws n + 1 lines in each of its two directions, 2 in total for n = 0 and 4 for n
  // = 1, so n = 0 must not lead to a division by it. The rows that expect SetStyle(0, ...) rely on
  // the tool's default line colour, which the symbol has to put back itself.
  const Case cases[] = {
      {"quad grid with n = 0: P1-P4 and P1-P2",
       [&](CSketchTool& t, CVistrel3D* c) {
         t.DrawQuadGrid3D(c, o, MakeXYZ(2, 0, 0), MakeXYZ(2, 0, 2), MakeXYZ(0, 0, 2), 0);
       },
       {"DrawPolyline(2, [0 0 0 0 0 2])", "DrawPolyline(2, [0 0 0 2 0 0])"}},
      {"quad grid with n = 1: the four edges",
       [&](CSketchTool& t, CVistrel3D* c) {
         t.DrawQuadGrid3D(c, o, MakeXYZ(2, 0, 0), MakeXYZ(2, 0, 2), MakeXYZ(0, 0, 2), 1);
       },
       {"DrawPolyline(2, [0 0 0 0 0 2])", "DrawPolyline(2, [2 0 0 2 0 2])", "DrawPolyline(2, [0 0 0 2 0 0])",
        "DrawPolyline(2, [0 0 2 2 0 2])"}},
      {"axis grid with n = 0: the three axes",
       [&](CSketchTool& t, CVistrel3D* c) { t.DrawAxisGrid3D(c, o, MakeXYZ(1, 2, 3), 0); },
       {"DrawPolyline(2, [0 0 0 1 0 0])", "DrawPolyline(2, [0 0 0 0 2 0])", "DrawPolyline(2, [0 0 0 0 0 3])"}},
      {"axis grid with n < 0: nothing",
       [&](CSketchTool& t, CVistrel3D* c) { t.DrawAxisGrid3D(c, o, MakeXYZ(1, 2, 3), -1); }, {}},
      {"line body of a negative diameter: a polyline",
       [&](CSketchTool& t, CVistrel3D* c) {
         // The sign of the diameter picks the form: below 0 a plain line, at 0 nothing, above 0 a
         // round body.
         t.DrawLineBody3D(c, MakeGerade(MakeXYZ(1, 0, 0), MakeXYZ(1, 2, 0)), -1);
       },
       {"DrawPolyline(2, [1 0 0 1 2 0])"}},
      {"line body of diameter 0: nothing",
       [&](CSketchTool& t, CVistrel3D* c) { t.DrawLineBody3D(c, MakeGerade(o, MakeXYZ(1, 2, 0)), 0); }, {}},
      {"direction symbol: -1 on every axis that is not 0",
       [&](CSketchTool& t, CVistrel3D* c) { t.DrawDirectionSymbol3D(c, MakeXYZ(1, 1, 1), MakeXYZ(0, 2, 0), 0.5); },
       {"SetStyle(4210880, 1, \"Arial\", 16, 1)", "DrawSymbol([1 1 1], [0 -1 0], [0 1 0], -0.5, 1)",
        "SetStyle(0, 1, \"Arial\", 16, 1)", "SetStyle(0, 1, \"Arial\", 16, 1)"}},
      {"plane outline as a face", [&](CSketchTool& t, CVistrel3D* c) {
         // The plane is given by three points, and the fourth corner completes the parallelogram:
         // (2, 0, 0) + (0, 1, 0) - (0, 0, 0) = (2, 1, 0), placed third so that the outline does
         // not cross itself.
         t.DrawPlaneOutline3D(c, MakeEbene(o, MakeXYZ(2, 0, 0), MakeXYZ(0, 1, 0)), false, true);
       }, {"DrawPolygonPtr(4, [0 0 0 2 0 0 2 1 0 0 1 0], 1)"}},
      {"plane outline as edges without the parallelogram", [&](CSketchTool& t, CVistrel3D* c) {
         // Without the parallelogram the three points form a triangle, and its closing edge is
         // drawn too. DrawFace3D leaves that edge out when it draws edges.
         t.DrawPlaneOutline3D(c, MakeEbene(o, MakeXYZ(2, 0, 0), MakeXYZ(0, 1, 0)), true, false);
       }, {"DrawPolyline(2, [0 0 0 2 0 0])", "DrawPolyline(2, [2 0 0 0 1 0])", "DrawPolyline(2, [0 1 0 0 0 0])"}},
  };
  for (const Case& c : cases) {
    c.draw(tool_, &v3_);
    EXPECT_EQ(Calls(), c.calls) << c.what;
    c.draw(tool_, nullptr);
  }
}

TEST_F(Bodies3DTest, HatchedWallsAndPinSupportsDrawInBlackAndRestoreTheStyle) {
  // Any colour other than the default 0 will do: with black as the line colour, a missing restore
  // could not be told from a working one.
  tool_.m_Style.lineColor = 0x2080E0;
  tool_.DrawHatchedWall3D(&v3_, MakeXYZ(0, 0, 0), MakeXYZ(0.2, 2, -3), 2, 1);
  Names names = CallNames();
  // Black, five strips and the wall face, the style back twice.
  ASSERT_EQ(names.size(), 1u + 6 * 2 + 2);
  EXPECT_EQ(names.front(), "SetStyle");
  EXPECT_EQ(tool_.m_Style.lineColor, 0x2080E0u);
  tool_.DrawHatchedWall3D(&v3_, MakeXYZ(0, 0, 0), MakeXYZ(0.25, 2, -3), 2, 3);
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(calls[0], "SetStyle(0, 1, \"Arial\", 16, 1)");
  // 2130144 is 0x2080E0 in decimal, the colour set at the top of the test.
  EXPECT_EQ(calls.back(), "SetStyle(2130144, 1, \"Arial\", 16, 1)");
  // The strip k = 1 rises from (xa, y0) to (xb, y1) with x negated.
  EXPECT_EQ(calls[3], "AddContour(2, [-0 0 -0.25 1])");

  tool_.DrawPinSupport3D(&v3_, MakeXY(1, 2), 0, -4, 1);
  names = CallNames();
  // The support is one swept body and eight faces between the change to black and the restored
  // style.
  EXPECT_EQ(names, (Names{"SetStyle", "AddContour", "ExtrudeContour", "DrawPolygonPtr", "DrawPolygonPtr",
                          "DrawPolygonPtr", "DrawPolygonPtr", "DrawPolygonPtr", "DrawPolygonPtr", "DrawPolygonPtr",
                          "DrawPolygonPtr", "SetStyle", "SetStyle"}));
}

// The extruded figure: the inset base body from f to e, a plate for the
// matching view directions, the colour given and the default style after.
TEST_F(Bodies3DTest, ExtrudedFigureInsetsItsBodyAndAddsThePlatesOfItsView) {
  // A row gives the view direction, the flag and the two gable points, and expects the number of
  // sweeps and the position of the second one. Body, size 1.25 and depths 2 and 0 are the same
  // throughout.
  struct Case {
    const char* what;
    double vx, vy, vz;
    bool flag;
    XY r1, r2;
    size_t sweeps;
    const char* plate;  // the second sweep's depths
  };
  // Plates are 0.125 thick, a tenth of the size. The cover plate lies inside the depth, from 0.125
  // to 0 or from 2 to 1.875, while the base plate is added outside it, from 2.125 to 2. In the
  // side view vz is slightly off 1 and the view must still be recognised.
  const Case cases[] = {
      {"other view: the body only", 1, 1, 1, false, {0, 0}, {0, 0}, 1, ""},
      {"front view: a cover plate at f", 0, 0, 1, false, {0, 0}, {0, 0}, 2, "ExtrudeContour([0 0 0.125], [0 0 0]"},
      {"front view, flag: the plate at e", 0, 0, 1, true, {0, 0}, {0, 0}, 2, "ExtrudeContour([0 0 2], [0 0 1.875]"},
      {"side view: a base plate beyond e", 1, 0, 1.00001, false, {0, 0}, {0, 0}, 2,
       "ExtrudeContour([0 0 2.125], [0 0 2]"},
      {"a gable from r1 and r2", 1, 1, 1, false, {0.5, 1.2}, {1.5, 1.2}, 1, ""},
  };
  for (const Case& c : cases) {
    tool_.DrawExtrudedFigure3D(&v3_, MakeXY(0, 0), MakeXY(2, 1), 2, 0, c.r1, c.r2, 0, 0x00FF00, 1.25, 0.001, c.vx, c.vy,
                               c.vz, -1, -1, -1, c.flag);
    const std::vector<std::string> calls = Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "SetStyle(65280, 1, \"Arial\", 16, 1)") << c.what;
    EXPECT_EQ(calls.back(), "SetStyle(0, 1, \"Arial\", 16, 1)") << c.what;
    std::vector<std::string> sweeps, contours;
    // The calls are taken once and sorted here, since Sweeps() would have used up the contours and
    // the style calls.
    for (const std::string& s : calls) {
      if (s.rfind("ExtrudeContour", 0) == 0) sweeps.push_back(s.substr(0, s.rfind(']') + 1));
      if (s.rfind("AddContour", 0) == 0) contours.push_back(s);
    }
    // The ASSERT also protects the indexing below: sweeps[0], and sweeps[1] for the rows with a
    // plate.
    ASSERT_EQ(sweeps.size(), c.sweeps) << c.what;
    // Inset by 0.15 size on every side and in depth.
    EXPECT_EQ(sweeps[0], "ExtrudeContour([0 0 1.8125], [0 0 0.1875]") << c.what;
    if (c.sweeps > 1) {
      EXPECT_EQ(sweeps[1], c.plate) << c.what;
    }
    // Thirteen characters reach just past the corner count. Gable points with different x add two
    // corners to the rectangle's four; equal ones leave it a rectangle.
    EXPECT_EQ(contours[0].substr(0, 13), c.r1.x != c.r2.x ? "AddContour(6," : "AddContour(4,") << c.what;
  }
  EXPECT_EQ(tool_.m_Style.lineColor, 0u);
}

// Adds nothing to its base, but gives the pictures a suite name of their own, so that a gtest
// filter can pick them or leave them out.
class Bodies3DGalleryTest : public Bodies3DTest {};

TEST_F(Bodies3DGalleryTest, ExtrusionsBodiesOfRevolutionAndLoads) {
  tool_.m_Style.lineColor = 0x808080;
  // A colour written into m_Style reaches the control only with this call, so it has to come
  // before the figures that should have it. The solid flag is different: the toolkit reads it
  // while drawing, and it needs no such call.
  tool_.ApplyStyle3D(&v3_);
  const XYVector ell = MakeXYVector(MakeXY(0, 0), MakeXY(2, 0), MakeXY(2, 0.4), MakeXY(0.4, 0.4), MakeXY(0.4, 3),
                                    MakeXY(0, 3), MakeXY(0, 0));
  tool_.DrawExtrusion3D(&v3_, ell, 0, -5);
  tool_.m_Style.lineColor = 0x2080E0;
  tool_.ApplyStyle3D(&v3_);
  tool_.DrawFrustum3D(&v3_, MakeXYZ(4, 0, -1), MakeXYZ(4, 3, -1), 1.2f, 0.6f, 28);
  tool_.DrawTaperedRoundBody3D(&v3_, MakeXYZ(4, 0, -4), MakeXYZ(4, 3, -4), 0.4f, 1.2f, 28, 10);
  tool_.DrawTaperedBoxBody3D(&v3_, MakeXYZ(-2, 0, -4), MakeXYZ(-2, 3, -4), 0.4f, 0.3f, 1.0f, 10);
  // Turns one frustum into a wireframe, which the count of wires below expects. It is set back at
  // once so that later figures are solid again.
  tool_.m_Style.solid = 0;
  tool_.DrawFrustum3D(&v3_, MakeXYZ(-2, 0, -1), MakeXYZ(-2, 3, -1), 1, 1, 28);
  tool_.m_Style.solid = 1;
  tool_.m_Style.lineColor = 0xC04040;
  tool_.ApplyStyle3D(&v3_);
  tool_.DrawPolylineLoad3D(&v3_,
                           {{MakeXYZ(0, 3, 0), 10}, {MakeXYZ(0, 3, -5), 10}, {MakeXYZ(0.4, 3, -5), 20},
                            {MakeXYZ(0.4, 3, 0), 20}},
                           20, 1, MakeXYZ(0, -1, 0), "10 kN/m", 10);
  SavePicture3D("sketch3d_extrusions.png");
  // Valid only after the picture has been saved, because the refresh in there builds the scene
  // from the calls above.
  const vistrel3d::Scene& scene = *Vistrel3DShownScene(v3_.m_hWnd);
  int bodies = 0, wires = 0, loads = 0;
  for (const vistrel3d::Item& item : scene.items) {
    bodies += item.kind == vistrel3d::ItemKind::Body;
    wires += item.kind == vistrel3d::ItemKind::Wireframe;
    loads += item.kind == vistrel3d::ItemKind::PolylineLoad;
  }
  // The L, the solid frustum, and the two tapered chains, which end after six segments each
  // although ten steps were asked for.
  EXPECT_EQ(bodies, 1 + 1 + 6 + 6);
  EXPECT_EQ(wires, 1);
  EXPECT_EQ(loads, 1);
  // The L lies at its true x and y, from z = 0 to -5.
  ASSERT_EQ(scene.items[0].kind, vistrel3d::ItemKind::Body);
  // The start values lie far outside the drawing, so the first point replaces them. The outline
  // was registered with x negated, and 0 to 2 here shows that the control turns it back when it
  // builds the scene.
  float xlo = 1e9f, xhi = -1e9f, zlo = 1e9f, yhi = -1e9f;
  for (const vistrel3d::Vec3& p : scene.items[0].points)
    xlo = std::min(xlo, static_cast<float>(p.x)), xhi = std::max(xhi, static_cast<float>(p.x)),
    zlo = std::min(zlo, static_cast<float>(p.z)), yhi = std::max(yhi, static_cast<float>(p.y));
  EXPECT_FLOAT_EQ(xlo, 0);
  EXPECT_FLOAT_EQ(xhi, 2);
  EXPECT_FLOAT_EQ(yhi, 3);
  EXPECT_FLOAT_EQ(zlo, -5);
  EXPECT_EQ(Refused(), 0);
}

TEST_F(Bodies3DGalleryTest, BoxesPlanesGridsAndSymbols) {
  tool_.m_Style.lineColor = 0x40C0C0;
  tool_.ApplyStyle3D(&v3_);
  tool_.m_Style.textHeight = 0.3f;
  tool_.DrawTurnedBox3D(&v3_, MakeXYZ(0, 2, 0), MakeXYZ(0, 0, 0), 0.4, 2, 1, 0.4, 1, "2,00", 1, "2,00", 1, "1,00");
  tool_.m_Style.lineColor = 0x0064B4;
  tool_.ApplyStyle3D(&v3_);
  tool_.DrawPlaneOutline3D(&v3_, MakeEbene(MakeXYZ(3, 0, 0), MakeXYZ(5, 0, 0), MakeXYZ(3, 0, -2)), false, true);
  // Raised to y = 0.01, just above the face drawn at y = 0, so that grid lines and face do not
  // fall into the same plane.
  tool_.DrawQuadGrid3D(&v3_, MakeXYZ(3, 0.01, 0), MakeXYZ(5, 0.01, 0), MakeXYZ(5, 0.01, -2), MakeXYZ(3, 0.01, -2), 4);
  tool_.DrawAxisGrid3D(&v3_, MakeXYZ(-4, 0, 0), MakeXYZ(2, 2, -2), 2);
  tool_.DrawHatchedWall3D(&v3_, MakeXYZ(6, 0, 0), MakeXYZ(6.3, 2, -2), 2, 6);
  tool_.DrawPinSupport3D(&v3_, MakeXY(-1, 3), 0, -2, 0.6);
  tool_.m_Style.lineColor = 0xC0C0C0;
  tool_.ApplyStyle3D(&v3_);
  tool_.DrawLineBody3D(&v3_, MakeGerade(MakeXYZ(-4, 3, 0), MakeXYZ(-4, 3, -2)), 0.1);
  tool_.DrawDirectionSymbol3D(&v3_, MakeXYZ(1, 3, 0), MakeXYZ(0, 1, 0), 0.5);
  SavePicture3D("sketch3d_boxes_grids.png");
  const vistrel3d::Scene& scene = *Vistrel3DShownScene(v3_.m_hWnd);
  int faces = 0, dims = 0, symbols = 0, bodies = 0;
  for (const vistrel3d::Item& item : scene.items) {
    faces += item.kind == vistrel3d::ItemKind::Face;
    dims += item.kind == vistrel3d::ItemKind::Dimension;
    symbols += item.kind == vistrel3d::ItemKind::Symbol;
    bodies += item.kind == vistrel3d::ItemKind::Body;
  }
  // Six sides of the box, the plane's outline as one face, and eight faces of the pin support. The
  // grids are polylines and do not count.
  EXPECT_EQ(faces, 6 + 1 + 8);
  EXPECT_EQ(dims, 3);
  EXPECT_EQ(symbols, 1);
  // Seven bodies from the hatched wall and one each from the pin support and the line body, whose
  // diameter 0.1 is above 0.
  EXPECT_EQ(bodies, 7 + 1 + 1);
  EXPECT_EQ(Refused(), 0);
}

TEST_F(Bodies3DGalleryTest, FacesCylindersAndExtrudedFigures) {
  tool_.m_Style.lineColor = 0x3CA0FC;
  tool_.ApplyStyle3D(&v3_);
  tool_.DrawFaces3D(&v3_, {MakeXYZVector(MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(2, 0, -2), MakeXYZ(0, 0, -2)),
                           MakeXYZVector(MakeXYZ(0, 0, -2), MakeXYZ(2, 0, -2), MakeXYZ(1, 1.5, -2))});
  tool_.DrawFace3D(&v3_, MakeXYZVector(MakeXYZ(0, 0, 0), MakeXYZ(1, 1.5, 0), MakeXYZ(2, 0, 0)), true);
  tool_.DrawPyramid3D(&v3_, MakeXYZ(3.5, 1.5, -1), 1);
  tool_.DrawTube3D(&v3_, MakeXYZ(5, 0, 0), MakeXYZ(5, 0, -2), 0.6);
  tool_.DrawCylinder3D(&v3_, MakeXYZ(5, 0, -1), MakeXYZ(6.5, 1, -1), 0.3f, 12);
  // Seen along z, the front view, so a cover plate comes on top of the inset body. That makes two
  // bodies for this figure.
  tool_.DrawExtrudedFigure3D(&v3_, MakeXY(-3, 0), MakeXY(-1, 1), 0, -2, MakeXY(-2.5, 1.6), MakeXY(-1.5, 1.6), 0,
                             0x00A000, 1, 0.001, 0, 0, 1, -1, -1, -1, false);
  SavePicture3D("sketch3d_faces.png");
  const vistrel3d::Scene& scene = *Vistrel3DShownScene(v3_.m_hWnd);
  int faces = 0, bodies = 0, lines = 0;
  for (const vistrel3d::Item& item : scene.items) {
    faces += item.kind == vistrel3d::ItemKind::Face;
    bodies += item.kind == vistrel3d::ItemKind::Body;
    lines += item.kind == vistrel3d::ItemKind::Polyline;
  }
  // The two faces of the list and the pyramid's four sides.
  EXPECT_EQ(faces, 2 + 4);
  EXPECT_EQ(bodies, 2 + 2);
  // The triangle drawn as edges gives two lines: with three points the edge back to the first one
  // is left out.
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(Refused(), 0);
}

}  // namespace
