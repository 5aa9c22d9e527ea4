/*
 * Checks contours made of straight and arc edges that lie in a plane of their own. The tests
 * describe vertices in local coordinates, turn them into a polygon with one helper, and compare
 * the answers in global coordinates. An edge runs from its vertex to the next one, and the bulge
 * stored at its first vertex bends it: zero is straight, positive bows to the right of the
 * direction of travel, negative to the left. Contours are not closed, so the last vertex starts no
 * edge and its bulge has no effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "SBGeo.h"
#include "sb_print.h"

namespace {

constexpr double pi = std::numbers::pi;

// Position in the plane's local coordinates, and the bulge of the edge that starts here. The bulge
// is the tangent of a quarter of the arc's sweep, so 1 is a half circle.
struct Vertex {
  double x, y, bulge;
};

// Builds the polygon by filling its public vertex array directly, with local z at 0. Nothing is
// checked on the way, so tests can also build null chords and contours in a degenerate plane.
CSBPolygon Contour(const CSBEbene& plane, const std::vector<Vertex>& vertices) {
  CSBPolygon polygon(plane);
  for (const Vertex& v : vertices) {
    CSBDPunkt p(v.x, v.y, 0, v.bulge);
    polygon.vertices.Add(p);
  }
  return polygon;
}

CSBPolygon ContourXY(const std::vector<Vertex>& vertices) { return Contour(g_PlaneXY, vertices); }

// The plane y = 0 with local x along global x and local y along global z.
const CSBEbene kUpright(CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0), CSBPunkt(0, 0, 1));

TEST(Polygon, ConstructionForms) {
  const std::vector<CSBPolygon> forms = {
      CSBPolygon(), CSBPolygon(kUpright), CSBPolygon(CSBPunkt(1, 2, 3), CSBPunkt(2, 2, 3), CSBPunkt(1, 3, 3)),
      CSBPolygon(CSBPunkt(1, 2, 3), CSBVektor(1, 0, 0), CSBVektor(0, 1, 0)), CSBPolygon(0, CSBPunkt(1, 2, 3))};
  for (const CSBPolygon& p : forms) {
    EXPECT_EQ(p.type, static_cast<int>(SBType::Polygon));
    EXPECT_EQ(p.vertices.GetSize(), 0);
    // The edge count is plainly the number of vertices less one, so it is -1 and not 0 for an
    // empty polygon. Loops over edges must allow for that.
    EXPECT_EQ(p.GetEdgeCount(), -1);
  }
  EXPECT_EQ(forms[0].IsPlaneDegenerate(), 1);
  EXPECT_EQ(forms[1].spanV, CSBVektor(0, 0, 1));
  // Three points, a point with two spans, and a bare point must all describe the same plane
  // through (1, 2, 3). From the three points the spans are differences: (2, 2, 3) - (1, 2, 3) =
  // (1, 0, 0).
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(forms[i].origin, CSBVektor(1, 2, 3));
    EXPECT_EQ(forms[i].spanU, CSBVektor(1, 0, 0));
    EXPECT_EQ(forms[i].spanV, CSBVektor(0, 1, 0));
  }

  CSBPolygon source = Contour(kUpright, {{0, 0, 0}, {2, 0, 1}, {2, 2, 0}});
  const CSBPolygon copy(source);
  EXPECT_EQ(copy.type, static_cast<int>(SBType::Polygon));
  ASSERT_EQ(copy.vertices.GetSize(), 3);
  EXPECT_DOUBLE_EQ(copy.vertices[1].value, 1);
  EXPECT_EQ(copy.spanV, CSBVektor(0, 0, 1));
  CSBPolygon assigned;
  assigned = source;
  // Emptying the source shows that the assigned polygon owns its vertices and does not share the
  // array.
  source.vertices.RemoveAll();
  EXPECT_EQ(assigned.vertices.GetSize(), 3);
  EXPECT_EQ(assigned.spanV, CSBVektor(0, 0, 1));
  EXPECT_EQ(assigned.GetEdgeCount(), 2);
}

// Local point to global point, used to state the expected end points of an edge in any plane.
CSBPunkt Global(const CSBEbene& plane, double x, double y) {
  CSBPunkt global;
  plane.ToGlobal(CSBPunkt(x, y, 0), global);
  return global;
}

// For a chord of length d and a bulge b, the sweep is 4 atan |b| and the radius d (1 + b²) / (4
// |b|). With d = 2 and b = 3 this is 2 * 10 / 12 = 5/3. Above |b| = 1 the arc is longer than a
// half circle, and its centre lies on the same side of the chord as the arc.
TEST(Polygon, ArcEdges) {
  struct Case {
    const char* name;
    const CSBEbene& plane;
    std::vector<Vertex> vertices;
    CSBPunkt centre;
    double radius, sweep;
    CSBPunkt middle;  // global
  };
  const double h = std::sqrt(0.5);
  // Sweep of the smaller arc over the same chord: half the chord is 1 and the radius 5/3, so the
  // sine of half the angle is 0.6. The larger arc is the rest of the full circle.
  const double smallArc = 2 * std::asin(0.6);
  const std::vector<Case> cases = {
      {"half circle to the right", g_PlaneXY, {{0, 0, 1}, {2, 0, 0}}, CSBPunkt(1, 0, 0), 1, pi, CSBPunkt(1, -1, 0)},
      {"half circle to the left", g_PlaneXY, {{0, 0, -1}, {2, 0, 0}}, CSBPunkt(1, 0, 0), 1, pi, CSBPunkt(1, 1, 0)},
      {"quarter circle", g_PlaneXY, {{0, 0, std::sqrt(2.0) - 1}, {1, 1, 0}}, CSBPunkt(0, 1, 0), 1, pi / 2,
       CSBPunkt(h, 1 - h, 0)},
      {"larger arc", g_PlaneXY, {{-1, 0, -3}, {1, 0, 0}}, CSBPunkt(0, 4.0 / 3.0, 0), 5.0 / 3.0, 2 * pi - smallArc,
       CSBPunkt(0, 3, 0)},
      {"larger arc to the right", g_PlaneXY, {{-1, 0, 3}, {1, 0, 0}}, CSBPunkt(0, -4.0 / 3.0, 0), 5.0 / 3.0,
       2 * pi - smallArc, CSBPunkt(0, -3, 0)},
      {"flat arc", g_PlaneXY, {{0, 0, 1e-5}, {2, 0, 0}}, CSBPunkt(1, (1 / 1e-5 - 1e-5) / 2, 0),
       (1 / 1e-5 + 1e-5) / 2, 4 * std::atan(1e-5), CSBPunkt(1, -1e-5, 0)},
      {"upright plane", kUpright, {{0, 0, 1}, {2, 0, 0}}, CSBPunkt(1, 0, 0), 1, pi, CSBPunkt(1, 0, -1)},
      {"second edge", g_PlaneXY, {{5, 5, 0}, {0, 0, 1}, {2, 0, 0}}, CSBPunkt(1, 0, 0), 1, pi, CSBPunkt(1, -1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CSBPolygon polygon = Contour(c.plane, c.vertices);
    // The last edge is the one tested. With two vertices this is edge 0, with three it is edge 1,
    // which shows that the edge index is honoured.
    const int edge = static_cast<int>(c.vertices.size()) - 2;
    const Vertex& va = c.vertices[edge];
    const Vertex& vb = c.vertices[edge + 1];
    const CSBPunkt a = Global(c.plane, va.x, va.y), b = Global(c.plane, vb.x, vb.y);
    EXPECT_EQ(polygon.GetEdgeType(edge), static_cast<int>(SBType::Kreisbogen));
    CSBKreisbogen arc;
    ASSERT_EQ(polygon.GetArc(edge, arc), 1);
    EXPECT_EQ(arc.GetCentroid(), c.centre);
    // Relative to the radius, because the flat arc has one of about 50000, where an absolute 1e-9
    // would ask for too much.
    EXPECT_NEAR(arc.radius, c.radius, 1e-9 * c.radius);
    EXPECT_NEAR(arc.sweepAngle, c.sweep, 1e-9);
    // From the edge's end through the middle point to its start.
    EXPECT_EQ(arc.GetStartPoint(), b);
    // The sweep is positive for both signs of the bulge. With a positive bulge the arc from (2, 0)
    // over (1, -1) to (0, 0) therefore runs clockwise as seen in the polygon's plane.
    EXPECT_EQ(arc.GetPointAt(arc.sweepAngle), a);
    EXPECT_EQ(arc.GetPointAt(arc.sweepAngle / 2), c.middle);
    EXPECT_NEAR(polygon.GetEdgeLength(edge), c.radius * c.sweep, 1e-9 * c.radius);

    struct Fraction {
      double f;
      CSBPunkt point;
    };
    // Fractions count from the edge's start to its end, against the arc's own direction: 0 must
    // give the point that the arc reaches last.
    for (const Fraction& f : {Fraction{0, a}, Fraction{1, b}, Fraction{0.5, c.middle}}) {
      CSBPunkt out;
      ASSERT_EQ(polygon.GetEdgePoint(edge, f.f, out), 1);
      EXPECT_EQ(out, f.point) << f.f;
    }
  }
  // Along the half circle to the right, a quarter of the way lies at 3/4 pi
  // of the arc's own sweep from its start at the edge's end.
  CSBPunkt out;
  ASSERT_EQ(ContourXY({{0, 0, 1}, {2, 0, 0}}).GetEdgePoint(0, 0.25, out), 1);
  EXPECT_EQ(out, CSBPunkt(1 - h, -h, 0));
}

TEST(Polygon, EdgeQueriesOutsideTheEdgesAndStraightEdges) {
  // Edge 0 has the length 5 by the 3-4-5 triangle, edge 1 joins two equal points and counts as no
  // edge in spite of its bulge, and edge 2 is again 5 long. The bulge 0.7 sits on the last vertex
  // and must be ignored.
  const CSBPolygon polygon = ContourXY({{0, 0, 0}, {3, 4, 0.5}, {3, 4, 0}, {6, 8, 0.7}});
  struct Case {
    int edge;
    int type;
    double length;
    int arc;
  };
  const std::vector<Case> cases = {
      {-1, 0, 0, 0}, {0, 5, 5, 0}, {1, 0, 0, 0},  // null chord with a bulge
      {2, 5, 5, 0},  {3, 0, 0, 0},                // the last vertex starts no edge
      {4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    EXPECT_EQ(polygon.GetEdgeType(c.edge), c.type);
    EXPECT_DOUBLE_EQ(polygon.GetEdgeLength(c.edge), c.length);
    CSBKreisbogen arc;
    EXPECT_EQ(polygon.GetArc(c.edge, arc), c.arc);
    // Neither a straight edge nor a bad index gives an arc; the default arc that was passed in
    // keeps its radius 0.
    EXPECT_EQ(arc.radius, 0.0);
  }
  // The null chord is counted too, so a valid index does not promise an edge type other than 0.
  EXPECT_EQ(polygon.GetEdgeCount(), 3);

  CSBPunkt out(9, 9, 9);
  EXPECT_EQ(polygon.GetEdgePoint(-1, 0.5, out), 0);
  EXPECT_EQ(polygon.GetEdgePoint(3, 0.5, out), 0);
  // A refused call leaves the output point alone.
  EXPECT_EQ(out, CSBPunkt(9, 9, 9));
  ASSERT_EQ(polygon.GetEdgePoint(0, 0.5, out), 1);
  EXPECT_EQ(out, CSBPunkt(1.5, 2, 0));
  ASSERT_EQ(polygon.GetEdgePoint(0, 2, out), 1);  // beyond the edge, on its line
  EXPECT_EQ(out, CSBPunkt(6, 8, 0));
  ASSERT_EQ(polygon.GetEdgePoint(1, 0.5, out), 1);  // a null chord stays at its vertex
  EXPECT_EQ(out, CSBPunkt(3, 4, 0));

  const CSBPolygon empty;
  EXPECT_EQ(empty.GetEdgeType(0), 0);
  EXPECT_EQ(empty.GetEdgeLength(0), 0);
  EXPECT_EQ(empty.GetEdgePoint(0, 0, out), 0);
}

// The chord is 2 long here, so its half is 1 and the bulge for a radius R is R - sqrt(R² - 1),
// with the sign opposite to R. A radius of -5 gives 5 - sqrt(24), about 0.101, a shallow arc to
// the right.
TEST(Polygon, SetEdgeRadius) {
  struct Case {
    double radius;
    int result;
    double bulge;
    double arcRadius;  // of the resulting arc, 0 for none
  };
  const std::vector<Case> cases = {
      {1, 1, -1, 1},
      {-1, 1, 1, 1},
      {-5, 1, 5 - std::sqrt(24.0), 5},
      {5, 1, -(5 - std::sqrt(24.0)), 5},
      {0.5, 1, -0.5, 1.25},  // shorter than half the chord: |b| = R / d
      {1e6, 1, -(1e6 - std::sqrt(1e12 - 1)), 1e6},
      {1e-7, 0, 42, 0},
      {0, 0, 42, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    // 42 matches no expected result, so the refused radii 1e-7 and 0 show that the old bulge was
    // kept.
    CSBPolygon polygon = ContourXY({{0, 0, 42}, {2, 0, 0}});
    EXPECT_EQ(polygon.SetEdgeRadius(0, c.radius), c.result);
    EXPECT_NEAR(polygon.vertices[0].value, c.bulge, 1e-9);
    // At a radius of 1e6 the bulge is about 5e-7 and comes from two nearly equal numbers. A radius
    // computed back from it cannot be held to 1e-9, so only the bulge is checked there.
    if (c.arcRadius > 0 && c.arcRadius < 1e3) {
      CSBKreisbogen arc;
      ASSERT_EQ(polygon.GetArc(0, arc), 1);
      EXPECT_NEAR(arc.radius, c.arcRadius, 1e-9);
      EXPECT_LE(arc.sweepAngle, pi + 1e-9);  // the smaller arc
    }
  }
  // Edge 0 is a null chord, 2 is the last vertex and -1 is no index; none of the calls may touch a
  // bulge.
  CSBPolygon polygon = ContourXY({{1, 1, 0}, {1, 1, 0}, {2, 2, 0}});
  EXPECT_EQ(polygon.SetEdgeRadius(0, 1), 0);  // null chord
  EXPECT_EQ(polygon.SetEdgeRadius(2, 1), 0);
  EXPECT_EQ(polygon.SetEdgeRadius(-1, 1), 0);
  EXPECT_EQ(polygon.vertices[0].value, 0);
  EXPECT_EQ(polygon.vertices[2].value, 0);
}

TEST(Polygon, ContourPoints) {
  const double h = std::sqrt(0.5);
  struct Case {
    const char* name;
    const CSBEbene& plane;
    std::vector<Vertex> vertices;
    // A positive number counts the segments of a full circle, so 4 cuts a half circle into two
    // pieces with one point between. A negative number is the exact count for each arc, so -4 cuts
    // the same half circle into four pieces of 45 degrees.
    int segments;
    std::vector<CSBPunkt> points;
  };
  // The first vertex is put out once, and each edge then adds its points up to its own end, so a
  // shared vertex does not appear twice. With 0 segments an arc adds nothing, not even its end:
  // (3, 0) is missing from that list.
  const std::vector<Case> cases = {
      {"straight, then a half circle", g_PlaneXY, {{0, 0, 0}, {1, 0, 1}, {3, 0, 0}}, 4,
       {CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0), CSBPunkt(2, -1, 0), CSBPunkt(3, 0, 0)}},
      {"half circle first", g_PlaneXY, {{0, 0, 1}, {2, 0, 0}, {2, 2, 0}}, 4,
       {CSBPunkt(0, 0, 0), CSBPunkt(1, -1, 0), CSBPunkt(2, 0, 0), CSBPunkt(2, 2, 0)}},
      {"two arcs in a row", g_PlaneXY, {{0, 0, 1}, {2, 0, -1}, {4, 0, 0}}, 4,
       {CSBPunkt(0, 0, 0), CSBPunkt(1, -1, 0), CSBPunkt(2, 0, 0), CSBPunkt(3, 1, 0), CSBPunkt(4, 0, 0)}},
      {"one segment per circle gives the chord", g_PlaneXY, {{0, 0, 1}, {2, 0, 0}}, 1,
       {CSBPunkt(0, 0, 0), CSBPunkt(2, 0, 0)}},
      {"an exact segment count", g_PlaneXY, {{0, 0, -1}, {2, 0, 0}}, -4,
       {CSBPunkt(0, 0, 0), CSBPunkt(1 - h, h, 0), CSBPunkt(1, 1, 0), CSBPunkt(1 + h, h, 0), CSBPunkt(2, 0, 0)}},
      {"arc with no segments adds nothing", g_PlaneXY, {{0, 0, 0}, {1, 0, 1}, {3, 0, 0}, {3, 1, 0}}, 0,
       {CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0), CSBPunkt(3, 1, 0)}},
      {"upright plane", kUpright, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 4,
       {CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0), CSBPunkt(1, 0, 1)}},
      {"repeated vertex", g_PlaneXY, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 4,
       {CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0), CSBPunkt(1, 0, 0)}},
      {"one vertex", g_PlaneXY, {{0, 0, 0}}, 4, {}},
      {"degenerate plane", g_NullPlane, {{0, 0, 0}, {1, 0, 0}}, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CSBPolygon polygon = Contour(c.plane, c.vertices);
    CArray<CSBPunkt, CSBPunkt&> points;
    CSBPunkt kept(9, 9, 9);
    points.Add(kept);  // the list is appended to, not cleared
    // Returns the number of points added, not the size of the list, which already holds one point.
    const int n = polygon.GetContourPoints(points, c.segments);
    ASSERT_EQ(n, static_cast<int>(c.points.size()));
    ASSERT_EQ(points.GetSize(), n + 1);
    EXPECT_EQ(points[0], kept);
    for (int i = 0; i < n; ++i) EXPECT_EQ(points[i + 1], c.points[i]) << i;
  }
}

TEST(Polygon, ExtendSegmentToTheContour) {
  struct Case {
    const char* name;
    std::vector<Vertex> vertices;
    CSBPunkt a, b;
    // 1 extends the segment beyond b, 0 backwards beyond a.
    int atEnd;
    int result;
    CSBPunkt to;
  };
  // Taken as a and b, these run towards positive y along x = 0.5. Extended beyond b the line meets
  // an edge on y = 0; extended beyond a it moves away from it.
  const CSBPunkt up(0.5, -1, 0), down(0.5, -0.5, 0);
  // The nearest hit wins, whatever the order of the edges: y = 0 is taken although the edge on y =
  // 3 comes first. On an arc only the arc itself counts. Its circle is also met at (0, -1), but
  // that point is not on the upper half, so the answer is (0, 1), and the chord at y = 0 is passed
  // over.
  const std::vector<Case> cases = {
      {"one straight edge, at the end", {{0, 0, 0}, {1, 0, 0}}, up, down, 1, 1, CSBPunkt(0.5, 0, 0)},
      {"one straight edge, at the start", {{0, 0, 0}, {1, 0, 0}}, up, down, 0, 0, {}},
      {"the nearer of two edges", {{0, 3, 0}, {1, 3, 0}, {1, 0, 0}, {0, 0, 0}}, up, down, 1, 1, CSBPunkt(0.5, 0, 0)},
      {"edge missed beside the segment's line", {{2, 0, 0}, {3, 0, 0}}, up, down, 1, 0, {}},
      {"an arc edge before a farther straight one", {{-1, 0, -1}, {1, 0, 0}, {1, 3, 0}, {-2, 3, 0}},
       CSBPunkt(0, -3, 0), CSBPunkt(0, -2, 0), 1, 1, CSBPunkt(0, 1, 0)},
      {"a straight edge nearer than the arc", {{-1, 0, -1}, {1, 0, 0}, {1, -1, 0}, {-2, -1, 0}},
       CSBPunkt(0, -3, 0), CSBPunkt(0, -2, 0), 1, 1, CSBPunkt(0, -1, 0)},
      {"backwards through the arc", {{-1, 0, -1}, {1, 0, 0}}, CSBPunkt(0, 3, 0), CSBPunkt(0, 4, 0), 0, 1,
       CSBPunkt(0, 1, 0)},
      {"one vertex", {{0, 0, 0}}, up, down, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CSBPolygon polygon = ContourXY(c.vertices);
    CSBGerade out(CSBPunkt(7, 7, 7), CSBPunkt(8, 8, 8));
    EXPECT_EQ(polygon.ExtendTo(CSBGerade(c.a, c.b), c.atEnd, out), c.result);
    if (c.result) {
      // The result is the added piece alone, from the extended end to the contour, not the
      // lengthened segment.
      EXPECT_EQ(out.GetStart(), c.atEnd ? c.b : c.a);
      EXPECT_EQ(out.GetEnd(), c.to);
    }
  }
  CSBGerade out;
  // A segment of length zero has no direction to extend in.
  EXPECT_EQ(ContourXY({{0, 0, 0}, {1, 0, 0}}).ExtendTo(CSBGerade(down, down), 1, out), 0);
  EXPECT_EQ(Contour(g_NullPlane, {{0, 0, 0}, {1, 0, 0}}).ExtendTo(CSBGerade(up, down), 1, out), 0);
}

// An edge only competes if the perpendicular from the point meets it between its ends. Of those
// that remain the shortest distance wins.
TEST(Polygon, NearestStraightEdge) {
  const CSBPolygon corner = ContourXY({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
  const CSBPolygon arcFirst = ContourXY({{0, 0, 1}, {4, 0, 0}, {4, 4, 0}});
  struct Case {
    const char* name;
    // Refers to the polygons above, which must outlive the list of cases.
    const CSBPolygon& polygon;
    CSBPunkt point;
    int result;
    CSBPunkt from, to;
  };
  // The point (1, 1) is 1 from the first edge and 3 from the second, while (2, 2) is 2 from both
  // and gets the earlier. For (5, 5) both feet lie at 5, beyond the edges' end at 4. Above the
  // arc, (2, 0.1) almost touches the chord but is still given the straight edge 2 away.
  const std::vector<Case> cases = {
      {"near the first edge", corner, CSBPunkt(1, 1, 0), 1, CSBPunkt(0, 0, 0), CSBPunkt(4, 0, 0)},
      {"near the second edge", corner, CSBPunkt(3.5, 2, 0), 1, CSBPunkt(4, 0, 0), CSBPunkt(4, 4, 0)},
      {"on the first edge", corner, CSBPunkt(2, 0, 0), 1, CSBPunkt(0, 0, 0), CSBPunkt(4, 0, 0)},
      {"equally near: the earlier", corner, CSBPunkt(2, 2, 0), 1, CSBPunkt(0, 0, 0), CSBPunkt(4, 0, 0)},
      {"above the plane", corner, CSBPunkt(1, 1, 5), 1, CSBPunkt(0, 0, 0), CSBPunkt(4, 0, 0)},
      {"the foot misses every edge", corner, CSBPunkt(5, 5, 0), 0, {}, {}},
      {"arc edges are never chosen", arcFirst, CSBPunkt(2, 0.1, 0), 1, CSBPunkt(4, 0, 0), CSBPunkt(4, 4, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSBGerade out(CSBPunkt(7, 7, 7), CSBPunkt(8, 8, 8));
    EXPECT_EQ(c.polygon.NearestEdge(c.point, out), c.result);
    if (c.result) {
      EXPECT_EQ(out.GetStart(), c.from);
      EXPECT_EQ(out.GetEnd(), c.to);
    } else {
      // A failed search overwrites the output with a null line, unlike GetEdgePoint, which leaves
      // it as it was.
      EXPECT_EQ(out.IsNull(), 1);
    }
  }
  CSBGerade out;
  EXPECT_EQ(ContourXY({{0, 0, 0}}).NearestEdge(CSBPunkt(0, 0, 0), out), 0);
}

}  // namespace
