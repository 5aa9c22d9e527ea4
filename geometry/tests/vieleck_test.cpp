/*
 * Checks the planar polygon CSBVieleck, whose corners are kept as local x, y pairs in its own
 * plane. Construction projects global points into the plane, drops repeated corners, turns
 * clockwise outlines round and sets valid; the later queries depend on that result. The tests
 * first pin down construction, then containment, boundary, line intersection and centroid, and at
 * last a move of the plane. AreaXY builds most of the areas and CornersOf reads the stored corners
 * back for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SBGeo.h"
#include "sb_print.h"

namespace {

struct XY {
  double x, y;
};

// An area in the XY plane from local corners.
CSBVieleck AreaXY(const std::vector<XY>& corners) {
  // The constructor takes the coordinates as two parallel arrays, so the pairs are split here.
  // Without corners it receives a count of 0.
  std::vector<double> xs, ys;
  for (const XY& c : corners) {
    xs.push_back(c.x);
    ys.push_back(c.y);
  }
  return CSBVieleck(g_PlaneXY, xs.data(), ys.data(), static_cast<int>(corners.size()));
}

std::vector<XY> CornersOf(const CSBVieleck& area) {
  std::vector<XY> corners;
  // coords holds x and y alternately: corner i has its x at 2 * i and its y at 2 * i + 1.
  for (int i = 0; i < area.GetVertexCount(); ++i) corners.push_back({area.coords[2 * i], area.coords[2 * i + 1]});
  return corners;
}

// Counterclockwise, the orientation that validation keeps, so this list also serves as the
// expected result of other cases.
const std::vector<XY> kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// An L: the square 2 x 2 without its upper right quarter.
const std::vector<XY> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

struct ValidationCase {
  const char* name;
  std::vector<XY> corners;
  int valid;
  double area;  // after validation
  // The corners left in the object, also for an invalid outline: clean-up of repeats is not undone
  // when a later check fails.
  std::vector<XY> after;
};

TEST(Vieleck, Validation) {
  // Turning round reverses the whole list, so the former last corner comes first. Of two
  // neighbours within the tolerance the earlier one goes: (1, 0) gives way to (1 + 5e-7, -5e-7).
  // Dropping stops at two corners, which is why one point given four times leaves two. An invalid
  // outline still has an area: the two halves of the bow tie cancel to 0, while the outline
  // touching itself gives 16 / 2 = 8.
  const std::vector<ValidationCase> cases = {
      {"clockwise square turns round", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
      {"repeated corner dropped", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1, kUnitSquare},
      {"closing corner equal to the first", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, 1, kUnitSquare},
      {"repeat within the tolerance", {{0, 0}, {1, 0}, {1 + 5e-7, -5e-7}, {1, 1}, {0, 1}}, 1, 1,
       {{0, 0}, {1 + 5e-7, -5e-7}, {1, 1}, {0, 1}}},
      {"triangle", {{0, 0}, {1, 0}, {1, 1}}, 1, 0.5, {{0, 0}, {1, 0}, {1, 1}}},
      {"clockwise triangle of odd length", {{0, 0}, {1, 1}, {1, 0}}, 1, 0.5, {{1, 0}, {1, 1}, {0, 0}}},
      {"straight-through corner", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 1, 2,
       {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}},
      {"concave L", kL, 1, 3, kL},
      {"collinear corners: closing edge overlaps", {{0, 0}, {1, 0}, {2, 0}}, 0, 0, {{0, 0}, {1, 0}, {2, 0}}},
      {"bow tie crosses", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0, 0, {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
      {"edge doubles back", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}, 0, 0.5, {{0, 0}, {2, 0}, {1, 0}, {1, 1}}},
      {"outline touching itself", {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}, 0, 8,
       {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}},
      {"closing edge runs back along the first", {{0, 0}, {4, 0}, {4, 4}, {2, 0}}, 0, 4,
       {{0, 0}, {4, 0}, {4, 4}, {2, 0}}},
      {"corner on a non-adjacent edge", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {4, 2}}, 0, 8,
       {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {4, 2}}},
      {"area within the tolerance", {{0, 0}, {0.001, 0}, {0, 0.001}}, 0, 5e-7, {{0, 0}, {0.001, 0}, {0, 0.001}}},
      {"two corners", {{0, 0}, {1, 0}}, 0, 0, {{0, 0}, {1, 0}}},
      {"three corners, one repeated", {{0, 0}, {1, 0}, {1, 0}}, 0, 0, {{0, 0}, {1, 0}}},
      {"one point four times", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 0, 0, {{1, 1}, {1, 1}}},
      {"no corners", {}, 0, 0, {}},
  };
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CSBVieleck area = AreaXY(c.corners);
    EXPECT_EQ(area.valid, c.valid);
    EXPECT_EQ(area.IsDegenerate(), c.valid ? 0 : 1);
    EXPECT_NEAR(area.GetArea(), c.area, 1e-6);
    const std::vector<XY> corners = CornersOf(area);
    // Ends this test on a different count, as the loop below would otherwise index past the end of
    // the expected corners.
    ASSERT_EQ(corners.size(), c.after.size());
    for (size_t i = 0; i < corners.size(); ++i) {
      EXPECT_NEAR(corners[i].x, c.after[i].x, 1e-12) << i;
      EXPECT_NEAR(corners[i].y, c.after[i].y, 1e-12) << i;
    }
  }
}

TEST(Vieleck, DefaultAndDegeneratePlane) {
  const CSBVieleck none;
  EXPECT_EQ(none.type, static_cast<int>(SBType::Vieleck));
  EXPECT_EQ(none.valid, 0);
  EXPECT_EQ(none.GetVertexCount(), 0);
  // An index without a corner, in an area that has none, yields the zero point instead of reading
  // coords.
  EXPECT_EQ(none.GetLocalVertex(0), CSBPunkt(0, 0, 0));
  EXPECT_EQ(none.GetVertex(3), CSBPunkt(0, 0, 0));
  EXPECT_EQ(none.GetCentroid(), CSBPunkt(0, 0, 0));

  // Points cannot be taken into a degenerate plane: each gets its
  // predecessor's coordinates, and the area is invalid.
  CArray<CSBPunkt, CSBPunkt&> points;
  // The loop copies each point because Add takes a non-const reference, which the const elements
  // of the list cannot bind to.
  for (CSBPunkt p : {CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0), CSBPunkt(1, 1, 0)}) points.Add(p);
  const CSBVieleck flat(g_NullPlane, points);
  EXPECT_EQ(flat.valid, 0);
  ASSERT_EQ(flat.GetVertexCount(), 3);
  // The first point has no predecessor and gets (0, 0), and the others inherit it in turn.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(flat.GetLocalVertex(i), CSBPunkt(0, 0, 0));
  EXPECT_EQ(flat.GetVertex(1), CSBPunkt(0, 0, 0));

  // Corners given locally on a degenerate plane are kept but invalid.
  const double xs[] = {0, 1, 1}, ys[] = {0, 0, 1};
  const CSBVieleck kept(g_NullPlane, xs, ys, 3);
  EXPECT_EQ(kept.valid, 0);
  EXPECT_EQ(kept.GetVertexCount(), 3);
  // The area comes from the local corners alone, so a plane that is no use does not change it:
  // half of 1 by 1.
  EXPECT_DOUBLE_EQ(kept.GetArea(), 0.5);
  // The point lies within the triangle of the local corners; the answer is 0 because the area is
  // invalid.
  EXPECT_EQ(kept.Contains2D(0.9, 0.1), 0);
}

TEST(Vieleck, ConstructionFromGlobalPoints) {
  // The plane x = 2 with local x along global y and local y along global z.
  const CSBEbene plane(CSBPunkt(2, 0, 0), CSBPunkt(2, 1, 0), CSBPunkt(2, 0, 1));
  // The third point lies off the plane and is projected into it.
  const CSBPunkt corners[] = {CSBPunkt(2, 0, 0), CSBPunkt(2, 3, 0), CSBPunkt(7, 3, 2), CSBPunkt(2, 0, 2)};

  // The three arrays differ in element or argument type, and each goes to the constructor on its
  // own. Together with the plain C array they must lead to the same area.
  CArray<CSBPunkt, CSBPunkt&> points;
  CArray<CSBDPunkt, CSBDPunkt&> weighted;
  CArray<CSBDPunkt, CSBDPunkt> byValue;
  for (const CSBPunkt& c : corners) {
    CSBPunkt p(c);
    // The extra value 99 is there to show that it does not get into the coordinates.
    CSBDPunkt d(c, 99.0);
    points.Add(p);
    weighted.Add(d);
    byValue.Add(d);
  }
  const std::vector<CSBVieleck> areas = {
      CSBVieleck(plane, points), CSBVieleck(plane, weighted), CSBVieleck(plane, byValue),
      CSBVieleck(plane, corners, 4)};
  for (const CSBVieleck& area : areas) {
    EXPECT_EQ(area.valid, 1);
    ASSERT_EQ(area.GetVertexCount(), 4);
    // The corner (7, 3, 2) loses its distance from the plane: global y = 3 becomes local x and
    // global z = 2 local y. Taken back to global it is (2, 3, 2).
    EXPECT_EQ(area.GetLocalVertex(2), CSBPunkt(3, 2, 0));
    EXPECT_EQ(area.GetVertex(2), CSBPunkt(2, 3, 2));
    EXPECT_DOUBLE_EQ(area.GetArea(), 6);
    // The local centre of the 3 by 2 rectangle is (1.5, 1), which the plane maps to y = 1.5 and z
    // = 1 at x = 2.
    EXPECT_EQ(area.GetCentroid(), CSBPunkt(2, 1.5, 1));
    // Beyond the corners: corner 0.
    EXPECT_EQ(area.GetVertex(4), CSBPunkt(2, 0, 0));
    EXPECT_EQ(area.GetVertex(-1), CSBPunkt(2, 0, 0));
  }

  CSBVieleck copy(areas[0]);
  EXPECT_EQ(copy.type, static_cast<int>(SBType::Vieleck));
  EXPECT_EQ(copy.valid, 1);
  EXPECT_EQ(copy.GetVertex(2), CSBPunkt(2, 3, 2));
  CSBVieleck assigned;
  assigned = areas[1];
  EXPECT_EQ(assigned.valid, 1);
  EXPECT_EQ(assigned.GetVertexCount(), 4);
  // Assignment has to carry the plane over along with the corners, since the corners mean nothing
  // without it.
  EXPECT_EQ(assigned.origin, CSBVektor(2, 0, 0));
  // Assigning an empty area must also remove the four corners held before.
  assigned = CSBVieleck();
  EXPECT_EQ(assigned.valid, 0);
  EXPECT_EQ(assigned.GetVertexCount(), 0);

  // Null arrays give an area without corners whatever count is passed. The cast gives the null
  // pointer the type of a point array.
  EXPECT_EQ(CSBVieleck(plane, static_cast<const CSBPunkt*>(nullptr), 3).GetVertexCount(), 0);
  EXPECT_EQ(CSBVieleck(plane, nullptr, nullptr, 3).GetVertexCount(), 0);
}

struct ContainsCase {
  double x, y;
  int square;  // in the unit square
  int l;       // in the L
};

TEST(Vieleck, Contains2DByWinding) {
  const CSBVieleck square = AreaXY(kUnitSquare);
  // Validation turns this outline round, so its answers must match those of the square.
  const CSBVieleck clockwise = AreaXY({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  const CSBVieleck l = AreaXY(kL);
  // The boundary belongs to the area, with a tolerance: y = -1e-7 below the bottom edge is still
  // in, -1e-5 is out. Points such as (-1, 0) and (3, 1) lie on the extension of an edge and must
  // not be taken for boundary points. (1.5, 1.5) is in the quarter missing from the L.
  const std::vector<ContainsCase> cases = {
      {0.5, 0.5, 1, 1},      {1, 0.5, 1, 1},      {1.5, 0.5, 0, 1},     {0, 0, 1, 1},      {1, 1, 1, 1},
      {0.5, 0, 1, 1},        {0.5, -1e-7, 1, 1},  {0.5, -1e-5, 0, 0},   {-1, 0.5, 0, 0},   {-1, 0, 0, 0},
      {2, 2, 0, 0},          {1.5, 1.5, 0, 0},    {0.5, 1.5, 0, 1},     {1, 1.5, 0, 1},    {1.5, 1, 0, 1},
      {0.5, 1, 1, 1},        {3, 1, 0, 0},        {1.5, 2, 0, 0},       {0.25, 1.99, 0, 1}, {2.0000001, 0.5, 0, 1},
  };
  for (const ContainsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(square.Contains2D(c.x, c.y), c.square);
    EXPECT_EQ(clockwise.Contains2D(c.x, c.y), c.square);
    EXPECT_EQ(l.Contains2D(c.x, c.y), c.l);
    EXPECT_EQ(l.Contains(CSBPunkt(c.x, c.y, 0)), c.l);
    EXPECT_EQ(CSBPunkt(c.x, c.y, 0).IsInside(l), c.l);
  }
  // An invalid area contains nothing.
  EXPECT_EQ(AreaXY({{0, 0}, {1, 1}, {1, 0}, {0, 1}}).Contains2D(0.5, 0.25), 0);
}

TEST(Vieleck, ContainsInATiltedPlane) {
  // The triangle (0,0,0), (2,0,2), (0,2,0) in the plane through these points.
  const CSBEbene plane(CSBPunkt(0, 0, 0), CSBPunkt(2, 0, 2), CSBPunkt(0, 2, 0));
  CArray<CSBPunkt, CSBPunkt&> points;
  for (CSBPunkt p : {CSBPunkt(0, 0, 0), CSBPunkt(2, 0, 2), CSBPunkt(0, 2, 0)}) points.Add(p);
  const CSBVieleck area(plane, points);
  ASSERT_EQ(area.valid, 1);
  // The plane is x = z. With the edges from the origin as axes, this point is 1/4 of the first
  // plus 1/4 of the second, a sum below 1 and so inside; (1, 1, 1) has the sum 1 and (2, 2, 2) the
  // sum 2.
  EXPECT_EQ(area.Contains(CSBPunkt(0.5, 0.5, 0.5)), 1);
  EXPECT_EQ(area.Contains(CSBPunkt(1, 1, 1)), 1);     // on the edge (2,0,2)-(0,2,0)
  EXPECT_EQ(area.Contains(CSBPunkt(0.5, 0.5, 0)), 0);  // off the plane
  EXPECT_EQ(area.Contains(CSBPunkt(2, 2, 2)), 0);      // in the plane, outside
  EXPECT_EQ(CSBPunkt(0.5, 0.5, 0.5).IsInside(area), 1);
}

TEST(Vieleck, IsOnBoundaryGivesTheEdgeParameter) {
  const CSBVieleck square = AreaXY(kUnitSquare);
  struct Case {
    CSBPunkt point;
    int on;
    double param;
  };
  // The parameter runs from 0 to 1 along an edge in corner order, so (0, 0.25) on the closing edge
  // from (0, 1) down to (0, 0) gives 0.75. A corner belongs to two edges and the first one found
  // decides: (1, 0) is the end of the first edge, 1, and not the start of the second, 0.
  const std::vector<Case> cases = {
      {CSBPunkt(0.5, 0, 0), 1, 0.5},  {CSBPunkt(1, 0.25, 0), 1, 0.25}, {CSBPunkt(1, 0, 0), 1, 1},
      {CSBPunkt(0, 0, 0), 1, 0},      {CSBPunkt(0, 0.25, 0), 1, 0.75}, {CSBPunkt(0.5, 0.5, 0), 0, -1},
      {CSBPunkt(0.5, 0, 1), 0, -1},   {CSBPunkt(2, 0, 0), 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.point));
    double param = -1;
    EXPECT_EQ(square.IsOnBoundary(c.point, &param, 1), c.on);
    // For a point off the boundary this also shows that the parameter was not written.
    EXPECT_NEAR(param, c.param, 1e-12);
    EXPECT_EQ(square.IsOnBoundary(c.point, nullptr, 0), c.on);
  }
  EXPECT_EQ(CSBVieleck().IsOnBoundary(CSBPunkt(0, 0, 0), nullptr, 0), 0);
}

TEST(Vieleck, IntersectWithLines) {
  const CSBVieleck square = AreaXY(kUnitSquare);
  struct Case {
    const char* name;
    CSBPunkt a, b;
    std::vector<CSBPunkt> expected;
  };
  // The two points only fix an infinite line, so they may lie outside the square. Hits come in the
  // order of the edges, not along the line: the horizontal line runs towards greater x, yet x = 1
  // is listed before x = 0. A corner shared by two edges appears once, and a line that pierces the
  // plane gives no points even inside the square.
  const std::vector<Case> cases = {
      {"diagonal through two corners", CSBPunkt(0, 0, 0), CSBPunkt(1, 1, 0), {CSBPunkt(0, 0, 0), CSBPunkt(1, 1, 0)}},
      {"horizontal through the middle", CSBPunkt(5, 0.5, 0), CSBPunkt(6, 0.5, 0),
       {CSBPunkt(1, 0.5, 0), CSBPunkt(0, 0.5, 0)}},
      {"along an edge", CSBPunkt(-3, 0, 0), CSBPunkt(-2, 0, 0), {CSBPunkt(1, 0, 0), CSBPunkt(0, 0, 0)}},
      {"touching one corner", CSBPunkt(2, 0, 0), CSBPunkt(0, 2, 0), {CSBPunkt(1, 1, 0)}},
      {"passing by", CSBPunkt(0, 2, 0), CSBPunkt(1, 2, 0), {}},
      {"piercing the plane", CSBPunkt(0.5, 0.5, -1), CSBPunkt(0.5, 0.5, 1), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CArray<CSBPunkt, CSBPunkt&> points;
    // This leftover point must be gone after the call, also when the line misses and the result is
    // empty.
    CSBPunkt stale(9, 9, 9);
    points.Add(stale);
    const int n = square.Intersect(CSBGerade(c.a, c.b), points);
    ASSERT_EQ(n, static_cast<int>(c.expected.size()));
    ASSERT_EQ(points.GetSize(), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(points[i], c.expected[i]) << i;
  }

  // A null line or an invalid area: 0, and the list is left alone.
  CArray<CSBPunkt, CSBPunkt&> points;
  CSBPunkt stale(9, 9, 9);
  points.Add(stale);
  EXPECT_EQ(square.Intersect(CSBGerade(CSBPunkt(1, 1, 0), CSBPunkt(1, 1, 0)), points), 0);
  EXPECT_EQ(CSBVieleck().Intersect(CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(1, 1, 0)), points), 0);
  EXPECT_EQ(points.GetSize(), 1);
}

TEST(Vieleck, Centroid) {
  // Centroids in a plane moved to (10, 20, 30): the result is global.
  const CSBEbene moved(0, CSBPunkt(10, 20, 30));
  struct Case {
    std::vector<XY> corners;
    CSBPunkt centroid;
  };
  // For the L, the lower 2 by 1 part has area 2 and centre (1, 0.5), the upper square area 1 and
  // centre (0.5, 1.5). Weighted, x is (2 * 1 + 1 * 0.5) / 3 = 5/6, and y comes to the same.
  const std::vector<Case> cases = {
      {kUnitSquare, CSBPunkt(10.5, 20.5, 30)},
      {{{0, 0}, {3, 0}, {0, 3}}, CSBPunkt(11, 21, 30)},
      {kL, CSBPunkt(10 + 5.0 / 6.0, 20 + 5.0 / 6.0, 30)},
  };
  for (const Case& c : cases) {
    std::vector<double> xs, ys;
    for (const XY& p : c.corners) {
      xs.push_back(p.x);
      ys.push_back(p.y);
    }
    const CSBVieleck area(moved, xs.data(), ys.data(), static_cast<int>(xs.size()));
    EXPECT_EQ(area.GetCentroid(), c.centroid);
  }
  // No area, no centroid: (0, 0, 0) as it is, not taken to global.
  const double xs[] = {0, 1, 2}, ys[] = {0, 0, 0};
  EXPECT_EQ(CSBVieleck(moved, xs, ys, 3).GetCentroid(), CSBPunkt(0, 0, 0));
}

TEST(Vieleck, MovingThePlaneMovesTheArea) {
  CSBVieleck area = AreaXY(kUnitSquare);
  // Only the plane moves. The corners are local to it and follow without being touched, so
  // containment must hold at z = 5 and no longer at z = 0.
  area.Translate(0, 0, 5);
  EXPECT_EQ(area.valid, 1);
  EXPECT_EQ(area.GetVertex(2), CSBPunkt(1, 1, 5));
  EXPECT_EQ(area.Contains(CSBPunkt(0.5, 0.5, 5)), 1);
  EXPECT_EQ(area.Contains(CSBPunkt(0.5, 0.5, 0)), 0);
}

}  // namespace
