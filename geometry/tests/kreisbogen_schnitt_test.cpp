#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "SBGeo.h"
#include "sb_print.h"

namespace {

constexpr double pi = std::numbers::pi;

CSBKreisbogen UnitArc(double start, double sweep) { return CSBKreisbogen(g_PlaneXY, 1.0, start, sweep); }

struct LineCase {
  const char* name;
  CSBPunkt a, b;
  std::vector<CSBPunkt> points;
};

TEST(KreisbogenSchnitt, LineMeetsTheFullCircle) {
  const double r = std::sqrt(0.75);
  const std::vector<LineCase> cases = {
      {"through the centre", CSBPunkt(-2, 0, 0), CSBPunkt(2, 0, 0), {CSBPunkt(-1, 0, 0), CSBPunkt(1, 0, 0)}},
      {"reversed", CSBPunkt(2, 0, 0), CSBPunkt(-2, 0, 0), {CSBPunkt(1, 0, 0), CSBPunkt(-1, 0, 0)}},
      {"tangent", CSBPunkt(-2, 1, 0), CSBPunkt(2, 1, 0), {CSBPunkt(0, 1, 0)}},
      {"passing by", CSBPunkt(-2, 2, 0), CSBPunkt(2, 2, 0), {}},
      {"secant off the centre", CSBPunkt(0.5, -3, 0), CSBPunkt(0.5, 3, 0), {CSBPunkt(0.5, -r, 0), CSBPunkt(0.5, r, 0)}},
      {"short segment, infinite line", CSBPunkt(0, 0, 0), CSBPunkt(0.1, 0, 0), {CSBPunkt(-1, 0, 0), CSBPunkt(1, 0, 0)}},
      {"piercing inside the disc", CSBPunkt(0.5, 0, -1), CSBPunkt(0.5, 0, 1), {}},
      {"piercing the circle", CSBPunkt(0, -1, -1), CSBPunkt(0, -1, 1), {CSBPunkt(0, -1, 0)}},
      {"parallel above the plane", CSBPunkt(-2, 0, 1), CSBPunkt(2, 0, 1), {}},
      {"null line", CSBPunkt(1, 0, 0), CSBPunkt(1, 0, 0), {}},
  };
  // Intersections ignore the span: the quarter arc answers as the circle.
  for (const CSBKreisbogen& arc : {UnitArc(0, 0), UnitArc(0, pi / 2)}) {
    for (const LineCase& c : cases) {
      SCOPED_TRACE(c.name);
      const CSBGerade line(c.a, c.b);
      CSBPunkt found[2] = {CSBPunkt(9, 9, 9), CSBPunkt(9, 9, 9)};
      const int n = arc.IntersectLine(line, found);
      ASSERT_EQ(n, static_cast<int>(c.points.size()));
      for (int i = 0; i < n; ++i) EXPECT_EQ(found[i], c.points[i]) << i;
      if (n < 2) {
        EXPECT_EQ(found[1], CSBPunkt(9, 9, 9));
      }

      CArray<CSBPunkt, CSBPunkt&> list;
      CSBPunkt stale(9, 9, 9);
      list.Add(stale);
      list.Add(stale);
      list.Add(stale);
      EXPECT_EQ(arc.Intersect(line, list), n);
      ASSERT_EQ(list.GetSize(), n);
      for (int i = 0; i < n; ++i) EXPECT_EQ(list[i], c.points[i]);
    }
  }
  CSBPunkt found[2];
  EXPECT_EQ(CSBKreisbogen().IntersectLine(CSBGerade(CSBPunkt(-2, 0, 0), CSBPunkt(2, 0, 0)), found), 0);
}

TEST(KreisbogenSchnitt, LineInATiltedPlane) {
  // Radius 2 about (1, 1, 1) in the plane x = 1.
  const CSBEbene plane(CSBPunkt(1, 1, 1), CSBPunkt(1, 2, 1), CSBPunkt(1, 1, 2));
  const CSBKreisbogen circle(plane, 2, 0, 0);
  CSBPunkt found[2];
  ASSERT_EQ(circle.IntersectLine(CSBGerade(CSBPunkt(1, -5, 1), CSBPunkt(1, 5, 1)), found), 2);
  EXPECT_EQ(found[0], CSBPunkt(1, -1, 1));
  EXPECT_EQ(found[1], CSBPunkt(1, 3, 1));
  ASSERT_EQ(circle.IntersectLine(CSBGerade(CSBPunkt(0, 1, 3), CSBPunkt(2, 1, 3)), found), 1);
  EXPECT_EQ(found[0], CSBPunkt(1, 1, 3));
}

TEST(KreisbogenSchnitt, TwoCircles) {
  const double s = std::sqrt(0.75);
  struct Case {
    const char* name;
    CSBKreisbogen other;
    std::vector<CSBPunkt> points;
  };
  const std::vector<Case> cases = {
      {"crossing", CSBKreisbogen(CSBEbene(0, CSBPunkt(1, 0, 0)), 1, 0, 0), {CSBPunkt(0.5, -s, 0), CSBPunkt(0.5, s, 0)}},
      {"crossing on a vertical radical line", CSBKreisbogen(CSBEbene(0, CSBPunkt(0, 1, 0)), 1, 0, 0),
       {CSBPunkt(-s, 0.5, 0), CSBPunkt(s, 0.5, 0)}},
      {"touching outside", CSBKreisbogen(CSBEbene(0, CSBPunkt(2, 0, 0)), 1, 0, 0), {CSBPunkt(1, 0, 0)}},
      {"touching inside", CSBKreisbogen(CSBEbene(0, CSBPunkt(0.5, 0, 0)), 0.5, 0, 0), {CSBPunkt(1, 0, 0)}},
      {"apart", CSBKreisbogen(CSBEbene(0, CSBPunkt(3, 0, 0)), 1, 0, 0), {}},
      {"one inside the other", CSBKreisbogen(CSBEbene(0, CSBPunkt(0.1, 0, 0)), 0.2, 0, 0), {}},
      {"concentric", CSBKreisbogen(g_PlaneXY, 2, 0, 0), {}},
      {"same circle", CSBKreisbogen(g_PlaneXY, 1, 1, 1), {}},
      {"another plane", CSBKreisbogen(CSBEbene(1, CSBPunkt(1, 0, 0)), 1, 0, 0), {}},
      {"a parallel plane", CSBKreisbogen(CSBEbene(0, CSBPunkt(1, 0, 1)), 1, 0, 0), {}},
      {"degenerate", CSBKreisbogen(CSBEbene(0, CSBPunkt(1, 0, 0)), 0, 0, 0), {}},
  };
  const CSBKreisbogen circle = UnitArc(0, pi / 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSBPunkt found[2];
    const int n = circle.IntersectCircle(c.other, found);
    ASSERT_EQ(n, static_cast<int>(c.points.size()));
    for (int i = 0; i < n; ++i) EXPECT_EQ(found[i], c.points[i]) << i;
  }
  // The other circle's plane may be turned: it only has to be the same plane.
  const CSBKreisbogen turned(CSBEbene(CSBPunkt(1, 0, 0), CSBVektor(0, 1, 0), CSBVektor(-1, 0, 0)), 1, 0, 0);
  CSBPunkt found[2];
  EXPECT_EQ(circle.IntersectCircle(turned, found), 2);
}

TEST(KreisbogenSchnitt, NearerEndAndExtensionPoints) {
  const CSBKreisbogen quarter = UnitArc(0, pi / 2);
  EXPECT_EQ(quarter.IsNearerEnd(CSBPunkt(0, 1, 0)), 1);
  EXPECT_EQ(quarter.IsNearerEnd(CSBPunkt(1, 0, 0)), 0);
  EXPECT_EQ(quarter.IsNearerEnd(CSBPunkt(-1, 0, 0)), 1);   // pi from the start, pi/2 from the end
  EXPECT_EQ(quarter.IsNearerEnd(CSBPunkt(0, -1, 0)), 0);   // just a quarter before the start
  // Crossing the x axis: from 7/4 pi to 3/4 pi.
  const CSBKreisbogen crossing = UnitArc(1.75 * pi, pi);
  EXPECT_EQ(crossing.IsNearerEnd(CSBPunkt(0, 1, 0)), 1);
  EXPECT_EQ(crossing.IsNearerEnd(CSBPunkt(0, -1, 0)), 0);

  const double s = std::sqrt(0.75);
  const CSBPunkt left(-s, 0.5, 0), right(s, 0.5, 0), below(0, -1, 0), farBelow(-s, -0.5, 0);
  struct Case {
    const char* name;
    std::vector<CSBPunkt> points;
    int atStart;
    int result;
    CSBPunkt picked;
  };
  // Relative angles: right pi/6, left 5/6 pi, below 3/2 pi, farBelow 7/6 pi.
  const std::vector<Case> cases = {
      {"one each side, start", {left, right}, 1, 1, right},
      {"one each side, end", {left, right}, 0, 1, left},
      {"both nearer the start", {below, right}, 1, 1, right},
      {"both nearer the start, other order", {right, below}, 1, 1, right},
      {"both nearer the start, asking for the end", {below, right}, 0, 0, CSBPunkt(9, 9, 9)},
      {"both nearer the end", {left, farBelow}, 0, 1, left},
      {"both nearer the end, asking for the start", {left, farBelow}, 1, 0, CSBPunkt(9, 9, 9)},
      {"a single point", {below}, 1, 1, below},
      {"a single point at the wrong end", {below}, 0, 0, CSBPunkt(9, 9, 9)},
      {"no points", {}, 1, 0, CSBPunkt(9, 9, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSBPunkt points[2];
    for (size_t i = 0; i < c.points.size(); ++i) points[i] = c.points[i];
    CSBPunkt out(9, 9, 9);
    EXPECT_EQ(quarter.PickExtensionPoint(points, static_cast<int>(c.points.size()), c.atStart, out), c.result);
    EXPECT_EQ(out, c.picked);
  }

  // Through lines and circles.
  CSBPunkt out(9, 9, 9);
  const CSBGerade horizontal(CSBPunkt(-2, 0.5, 0), CSBPunkt(2, 0.5, 0));
  EXPECT_EQ(quarter.ExtendToLine(horizontal, 1, out), 1);
  EXPECT_EQ(out, right);
  EXPECT_EQ(quarter.ExtendToLine(horizontal, 0, out), 1);
  EXPECT_EQ(out, left);
  out.Set(9, 9, 9);
  EXPECT_EQ(quarter.ExtendToLine(CSBGerade(CSBPunkt(-2, 5, 0), CSBPunkt(2, 5, 0)), 1, out), 0);
  EXPECT_EQ(out, CSBPunkt(9, 9, 9));
  const CSBKreisbogen neighbour(CSBEbene(0, CSBPunkt(0, 1, 0)), 1, 0, 0);
  EXPECT_EQ(quarter.ExtendToCircle(neighbour, 0, out), 1);
  EXPECT_EQ(out, CSBPunkt(-s, 0.5, 0));
  EXPECT_EQ(quarter.ExtendToCircle(neighbour, 1, out), 1);
  EXPECT_EQ(out, CSBPunkt(s, 0.5, 0));
  out.Set(9, 9, 9);
  EXPECT_EQ(quarter.ExtendToCircle(UnitArc(0, 0), 1, out), 0);
  EXPECT_EQ(out, CSBPunkt(9, 9, 9));
}

TEST(KreisbogenSchnitt, ExtendSegmentToTheArc) {
  const CSBKreisbogen upper = UnitArc(0, pi);
  const CSBKreisbogen lower = UnitArc(pi, pi);
  struct Case {
    const char* name;
    CSBKreisbogen arc;
    CSBPunkt a, b;
    int atEnd;
    int result;
    CSBPunkt from, to;
  };
  const std::vector<Case> cases = {
      {"end, upper half: the far hit", upper, CSBPunkt(0, -3, 0), CSBPunkt(0, -2, 0), 1, 1, CSBPunkt(0, -2, 0),
       CSBPunkt(0, 1, 0)},
      {"end, lower half: the near hit", lower, CSBPunkt(0, -3, 0), CSBPunkt(0, -2, 0), 1, 1, CSBPunkt(0, -2, 0),
       CSBPunkt(0, -1, 0)},
      {"start, lower half: nothing before the start", lower, CSBPunkt(0, -3, 0), CSBPunkt(0, -2, 0), 0, 0, {}, {}},
      {"start of a segment pointing away", upper, CSBPunkt(0, 3, 0), CSBPunkt(0, 4, 0), 0, 1, CSBPunkt(0, 3, 0),
       CSBPunkt(0, 1, 0)},
      {"full circle, nearer hit first", UnitArc(0, 0), CSBPunkt(0, -3, 0), CSBPunkt(0, -2, 0), 1, 1,
       CSBPunkt(0, -2, 0), CSBPunkt(0, -1, 0)},
      {"start of a segment inside the disc", UnitArc(0, 0), CSBPunkt(0, 0, 0), CSBPunkt(0, 0.5, 0), 0, 1,
       CSBPunkt(0, 0, 0), CSBPunkt(0, -1, 0)},
      {"hit on the segment itself is no extension", upper, CSBPunkt(0, 0, 0), CSBPunkt(0, 2, 0), 1, 0, {}, {}},
      {"tangent line at the arc", upper, CSBPunkt(-3, 1, 0), CSBPunkt(-2, 1, 0), 1, 1, CSBPunkt(-2, 1, 0),
       CSBPunkt(0, 1, 0)},
      {"missing the circle", upper, CSBPunkt(-3, 2, 0), CSBPunkt(-2, 2, 0), 1, 0, {}, {}},
      {"piercing the plane on the arc", upper, CSBPunkt(0, 1, -3), CSBPunkt(0, 1, -2), 1, 1, CSBPunkt(0, 1, -2),
       CSBPunkt(0, 1, 0)},
      {"degenerate arc", CSBKreisbogen(), CSBPunkt(0, -3, 0), CSBPunkt(0, -2, 0), 1, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSBGerade out(CSBPunkt(7, 7, 7), CSBPunkt(8, 8, 8));
    EXPECT_EQ(c.arc.ExtendTo(CSBGerade(c.a, c.b), c.atEnd, out), c.result);
    if (c.result) {
      EXPECT_EQ(out.GetStart(), c.from);
      EXPECT_EQ(out.GetEnd(), c.to);
    } else {
      EXPECT_EQ(out.GetStart(), CSBPunkt(7, 7, 7));
    }
  }
}

}  // namespace
