#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SBGeo.h"

namespace {

constexpr double pi = std::numbers::pi;

CSBGerade Through(const CSBPunkt& a, const CSBPunkt& b) { return CSBGerade(a, b); }

void ExpectLine(const CSBGerade& line, const CSBPunkt& start, const CSBPunkt& end) {
  EXPECT_EQ(line.GetStart(), start) << line.start.x << "," << line.start.y << "," << line.start.z;
  EXPECT_EQ(line.GetEnd(), end) << line.GetEnd().x << "," << line.GetEnd().y << "," << line.GetEnd().z;
}

TEST(Gerade, ConstructionFromPointsOrFromStartAndDirection) {
  const CSBGerade byPoints(CSBPunkt(1, 1, 1), CSBPunkt(3, 1, 1));
  EXPECT_EQ(byPoints.direction, CSBVektor(2, 0, 0));
  const CSBGerade byVectors(CSBVektor(1, 1, 1), CSBVektor(3, 1, 1));
  EXPECT_EQ(byVectors.direction, CSBVektor(3, 1, 1));
  EXPECT_EQ(byVectors.GetEnd(), CSBPunkt(4, 2, 2));
  EXPECT_EQ(byPoints.GetPoint(0.5), CSBPunkt(2, 1, 1));
  EXPECT_DOUBLE_EQ(byPoints.Length(), 2.0);
  EXPECT_DOUBLE_EQ(byPoints.Length(-3), 6.0);
  EXPECT_EQ(g_NullLine.IsNull(), 1);
  EXPECT_EQ(byPoints.IsNull(), 0);
  CSBGerade copy;
  copy = byPoints;
  EXPECT_EQ(copy.type, 5);
  ExpectLine(copy, CSBPunkt(1, 1, 1), CSBPunkt(3, 1, 1));
  ExpectLine(byPoints.Reversed(), CSBPunkt(3, 1, 1), CSBPunkt(1, 1, 1));
  copy.Reverse();
  ExpectLine(copy, CSBPunkt(3, 1, 1), CSBPunkt(1, 1, 1));
}

struct ParamCase {
  CSBPunkt point;
  int window;
  int result;
  double t;
};

TEST(Gerade, ParamOf) {
  const CSBGerade line = Through({0, 0, 0}, {2, 0, 0});
  const ParamCase cases[] = {
      {{3, 0, 0}, 0, 1, 1.5},
      {{3, 0, 0}, 1, 0, 1.5},  // t is written even outside the window
      {{2.000001, 0, 0}, 1, 1, 1.0000005},
      {{-2e-6, 0, 0}, 1, 1, -1e-6},
      {{-4e-6, 0, 0}, 1, 0, -2e-6},
      {{1, 0.5, 0}, 0, 0, 0.5},  // off the line: t from x all the same
  };
  for (const auto& c : cases) {
    double t = -99;
    EXPECT_EQ(line.ParamOf(c.point, t, c.window), c.result) << c.point.x;
    EXPECT_NEAR(t, c.t, 1e-12);
  }
  double t = -99;
  EXPECT_EQ(g_NullLine.ParamOf(CSBPunkt(0, 0, 0), t, 0), 0);
  EXPECT_EQ(t, -99);
}

TEST(Gerade, PerpendicularAndFoot) {
  const CSBGerade line = Through({0, 0, 0}, {2, 0, 0});
  CSBGerade perpendicular;
  EXPECT_EQ(line.Perpendicular(CSBPunkt(1, 5, 0), perpendicular), 1);
  ExpectLine(perpendicular, CSBPunkt(1, 5, 0), CSBPunkt(1, 0, 0));
  // On the line: 0, but the out line is written with a null direction.
  EXPECT_EQ(line.Perpendicular(CSBPunkt(1.5, 0, 0), perpendicular), 0);
  EXPECT_EQ(perpendicular.start, CSBVektor(1.5, 0, 0));
  EXPECT_EQ(perpendicular.IsNull(), 1);
  EXPECT_EQ(g_NullLine.Perpendicular(CSBPunkt(1, 1, 1), perpendicular), 0);

  double t = 0, distance = 0;
  EXPECT_EQ(line.FootParam(CSBPunkt(1, 5, 0), t, &distance), 1);
  EXPECT_DOUBLE_EQ(t, 0.5);
  EXPECT_DOUBLE_EQ(distance, 5.0);
  EXPECT_EQ(line.FootParam(CSBPunkt(1, 0, 0), t, &distance), 1);
  EXPECT_DOUBLE_EQ(distance, 0.0);
  EXPECT_EQ(line.FootParam(CSBPunkt(-4, 3, 0), t), 1);
  EXPECT_DOUBLE_EQ(t, -2.0);
  EXPECT_EQ(g_NullLine.FootParam(CSBPunkt(1, 1, 1), t), 0);

  CSBPunkt foot;
  EXPECT_EQ(line.FootPoint(CSBPunkt(3, -2, 4), foot, nullptr), 1);
  EXPECT_EQ(foot, CSBPunkt(3, 0, 0));

  int end = -1;
  EXPECT_EQ(line.IsNearerEnd(CSBPunkt(1, 5, 0), end), 1);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(line.IsNearerEnd(CSBPunkt(0.9, 5, 0), end), 1);
  EXPECT_EQ(end, 0);
}

struct IntersectCase {
  CSBGerade a, b;
  int paramResult;
  double t;
  int pointResult;
  CSBPunkt point;
};

TEST(Gerade, Intersections) {
  const IntersectCase cases[] = {
      {Through({0, 0, 0}, {1, 0, 0}), Through({0, -1, 0}, {0, 1, 0}), 1, 0, 1, {0, 0, 0}},
      // Skew: the parameter comes from two equations, the point fails.
      {Through({0, 0, 0}, {1, 0, 0}), Through({0, 0, 1}, {0, 1, 1}), 1, 0, 0, {}},
      // Parallel and collinear lines have no parameter.
      {Through({0, 0, 0}, {1, 0, 0}), Through({0, 3, 0}, {1, 3, 0}), 0, 0, 0, {}},
      {Through({0, 0, 0}, {1, 0, 0}), Through({2, 0, 0}, {5, 0, 0}), 0, 0, 0, {}},
      // Null lines.
      {Through({0, 0, 0}, {0, 0, 0}), Through({0, -1, 0}, {0, 1, 0}), 0, 0, 0, {}},
      {Through({0, -1, 0}, {0, 1, 0}), Through({1, 1, 1}, {1, 1, 1}), 0, 0, 0, {}},
      // Out of the segments; other directions with a zero x component.
      {Through({0, 0, 0}, {1, 1, 1}), Through({5, 5, 0}, {5, 5, 1}), 1, 5, 1, {5, 5, 5}},
      {Through({0, 2, 0}, {0, 2, 4}), Through({0, 0, 1}, {0, 4, 1}), 1, 0.25, 1, {0, 2, 1}},
  };
  for (const auto& c : cases) {
    double t = -99;
    EXPECT_EQ(c.a.IntersectParam(c.b, t), c.paramResult);
    if (c.paramResult) {
      EXPECT_NEAR(t, c.t, 1e-12);
    }
    CSBPunkt point(-7, -7, -7);
    EXPECT_EQ(c.a.Intersect(c.b, point), c.pointResult);
    EXPECT_EQ(point, c.pointResult ? c.point : CSBPunkt(-7, -7, -7));
  }
}

TEST(Gerade, IntersectWithCallersTolerance) {
  const CSBGerade a = Through({0, 0, 0}, {1, 0, 0});
  const CSBGerade b = Through({0.5, -1, 0.001}, {0.5, 1, 0.001});
  CSBPunkt point;
  EXPECT_EQ(a.Intersect(b, point), 0);
  EXPECT_EQ(a.Intersect(b, point, 0.01), 1);
  EXPECT_EQ(point, CSBPunkt(0.5, 0, 0));
  EXPECT_EQ(a.Intersect(b, point, 0.001), 0);  // strictly below the tolerance
}

TEST(Gerade, CutsSegmentTestsOnlyTheOtherSegment) {
  const CSBGerade a = Through({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(a.CutsSegment(Through({5, -1, 0}, {5, 1, 0})), 1);
  EXPECT_EQ(a.CutsSegment(Through({5, 1, 0}, {5, 2, 0})), 0);
  EXPECT_EQ(a.CutsSegment(Through({0, 3, 0}, {1, 3, 0})), 0);
}

TEST(Gerade, Distances) {
  double d = 0;
  EXPECT_EQ(Through({0, 0, 0}, {1, 0, 0}).Distance(Through({0, 0, 1}, {0, 1, 1}), d), 1);
  EXPECT_DOUBLE_EQ(d, -1.0);
  // Exchanging the lines turns both the normal and the start difference.
  EXPECT_EQ(Through({0, 0, 1}, {0, 1, 1}).Distance(Through({0, 0, 0}, {1, 0, 0}), d), 1);
  EXPECT_DOUBLE_EQ(d, -1.0);
  EXPECT_EQ(Through({0, 0, 0}, {1, 0, 0}).Distance(Through({0, 0, -1}, {0, 1, -1}), d), 1);
  EXPECT_DOUBLE_EQ(d, 1.0);
  EXPECT_EQ(Through({0, 0, 0}, {1, 0, 0}).Distance(Through({0, 3, 0}, {1, 3, 0}), d), 1);
  EXPECT_DOUBLE_EQ(d, 3.0);
  EXPECT_EQ(Through({0, 0, 0}, {1, 0, 0}).Distance(Through({4, 0, 0}, {9, 0, 0}), d), 1);
  EXPECT_DOUBLE_EQ(d, 0.0);
  d = 42;
  EXPECT_EQ(g_NullLine.Distance(Through({0, 0, 0}, {1, 0, 0}), d), 0);
  EXPECT_EQ(d, 42);

  EXPECT_EQ(Through({0, 0, 0}, {2, 0, 0}).Distance(CSBPunkt(7, 0, 0), d), 1);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(Through({0, 0, 0}, {2, 0, 0}).Distance(CSBPunkt(1, 3, 4), d), 1);
  EXPECT_DOUBLE_EQ(d, 5.0);
  EXPECT_EQ(g_NullLine.Distance(CSBPunkt(1, 3, 4), d), 0);
}

TEST(Gerade, AnglesParallelAndPerpendicular) {
  const CSBGerade x = Through({0, 0, 0}, {1, 0, 0});
  double angle = 0;
  EXPECT_EQ(x.AngleTo(Through({0, 0, 0}, {0, -1, 0}), angle), 1);
  EXPECT_DOUBLE_EQ(angle, pi / 2);
  EXPECT_EQ(Through({1, 1, 0}, {0, 2, 0}).AngleInPlane(angle, g_PlaneXY), 1);
  EXPECT_DOUBLE_EQ(angle, 3 * pi / 4);
  EXPECT_EQ(g_NullLine.AngleTo(x, angle), 0);

  EXPECT_EQ(x.IsParallel(Through({0, 3, 0}, {-4, 3, 0}), g_PlaneXY), 1);  // opposite
  EXPECT_EQ(x.IsParallel(Through({0, 3, 0}, {4, 3.1, 0}), g_PlaneXY), 0);
  EXPECT_EQ(x.IsParallel(Through({0, 0, 0}, {0, 0, 1}), g_PlaneXY), 0);  // no angle
  EXPECT_EQ(x.IsPerpendicular(Through({2, 0, 0}, {2, -5, 0}), g_PlaneXY), 1);
  EXPECT_EQ(x.IsPerpendicular(Through({0, 3, 0}, {-4, 3, 0}), g_PlaneXY), 0);
}

struct MergeCase {
  CSBGerade other;
  int result;
  CSBPunkt start, end;
};

TEST(Gerade, Merge) {
  const CSBGerade line = Through({0, 0, 0}, {2, 0, 0});
  const MergeCase cases[] = {
      {Through({1, 0, 0}, {3, 0, 0}), 1, {0, 0, 0}, {3, 0, 0}},
      {Through({-1, 0, 0}, {1, 0, 0}), 1, {-1, 0, 0}, {2, 0, 0}},
      {Through({3, 0, 0}, {-1, 0, 0}), 1, {-1, 0, 0}, {3, 0, 0}},  // keeps this orientation
      {Through({0.5, 0, 0}, {1, 0, 0}), 1, {0, 0, 0}, {2, 0, 0}},
      {Through({5, 0, 0}, {6, 0, 0}), 1, {0, 0, 0}, {6, 0, 0}},  // apart: still spans both
      {Through({0, 1, 0}, {1, 1, 0}), 0, {}, {}},
      {Through({1, 0, 0}, {1, 0, 0}), 0, {}, {}},
  };
  for (const auto& c : cases) {
    CSBGerade out(CSBVektor(9, 9, 9), CSBVektor(1, 1, 1));
    EXPECT_EQ(line.Merge(c.other, &out), c.result);
    if (c.result)
      ExpectLine(out, c.start, c.end);
    else
      ExpectLine(out, CSBPunkt(9, 9, 9), CSBPunkt(10, 10, 10));
  }
  EXPECT_EQ(line.Merge(line, nullptr), 0);
}

struct ExtendCase {
  CSBGerade segment;
  int atEnd;
  int withinThis;
  int result;
  CSBPunkt start, end;
};

TEST(Gerade, ExtendTo) {
  const CSBGerade yZero = Through({-1, 0, 0}, {1, 0, 0});
  const ExtendCase cases[] = {
      {Through({0, 1, 0}, {0, 2, 0}), 0, 0, 1, {0, 1, 0}, {0, 0, 0}},
      {Through({0, 1, 0}, {0, 2, 0}), 1, 0, 0, {}, {}},
      {Through({0, 2, 0}, {0, 1, 0}), 1, 0, 1, {0, 1, 0}, {0, 0, 0}},
      {Through({0, -1, 0}, {0, 1, 0}), 0, 0, 0, {}, {}},      // already reaches the line
      {Through({5, 1, 0}, {5, 2, 0}), 0, 1, 0, {}, {}},       // beyond this segment
      {Through({5, 1, 0}, {5, 2, 0}), 0, 0, 1, {5, 1, 0}, {5, 0, 0}},
      {Through({0, 1, 0}, {1, 1, 0}), 0, 0, 0, {}, {}},       // parallel
  };
  for (const auto& c : cases) {
    CSBGerade out;
    EXPECT_EQ(yZero.ExtendTo(c.segment, c.atEnd, out, c.withinThis), c.result);
    if (c.result) ExpectLine(out, c.start, c.end);
  }
}

TEST(Gerade, IntersectCoordinatePlane) {
  CSBPunkt point;
  EXPECT_EQ(Through({1, 1, 1}, {1, 1, -1}).IntersectCoordinatePlane(point, 0), 1);
  EXPECT_EQ(point, CSBPunkt(1, 1, 0));
  EXPECT_EQ(Through({1, 2, 3}, {2, 4, 3}).IntersectCoordinatePlane(point, 1), 1);
  EXPECT_EQ(point, CSBPunkt(0, 0, 3));
  EXPECT_EQ(Through({1, 2, 3}, {2, 4, 3}).IntersectCoordinatePlane(point, 2), 1);
  EXPECT_EQ(point, CSBPunkt(0, 0, 3));
  EXPECT_EQ(Through({1, 1, 1}, {2, 1, 1}).IntersectCoordinatePlane(point, 0), 0);
  EXPECT_EQ(Through({1, 1, 1}, {2, 1, 1}).IntersectCoordinatePlane(point, 3), 0);
}

TEST(Gerade, ParallelAndPerpendicularAtInAPlane) {
  const CSBGerade line = Through({0, 0, 0}, {1, 0, 0});
  CSBGerade out;
  EXPECT_EQ(line.Parallel(out, 2, g_PlaneXY), 1);
  ExpectLine(out, CSBPunkt(0, 2, 0), CSBPunkt(1, 2, 0));
  EXPECT_EQ(line.Parallel(out, -2, g_PlaneXY), 1);
  ExpectLine(out, CSBPunkt(0, -2, 0), CSBPunkt(1, -2, 0));
  EXPECT_EQ(line.Parallel(out, 2, g_NullPlane), 0);
  EXPECT_EQ(Through({0, 0, 0}, {0, 0, 1}).Parallel(out, 2, g_PlaneXY), 0);

  // A tilted plane through (5, 5, 5) with its local x along global y.
  const CSBEbene tilted(CSBPunkt(5, 5, 5), CSBVektor(0, 1, 0), CSBVektor(0, 0, 1));
  EXPECT_EQ(Through({1, 0, 0}, {1, 2, 0}).Parallel(out, 1, tilted), 1);
  ExpectLine(out, CSBPunkt(1, 0, 1), CSBPunkt(1, 2, 1));

  EXPECT_EQ(line.PerpendicularAt(out, 0.5, 3, g_PlaneXY), 1);
  ExpectLine(out, CSBPunkt(0.5, 0, 0), CSBPunkt(0.5, 3, 0));
  EXPECT_EQ(line.PerpendicularAt(out, 1, -3, g_PlaneXY), 1);
  ExpectLine(out, CSBPunkt(1, 0, 0), CSBPunkt(1, -3, 0));
  EXPECT_EQ(line.PerpendicularAt(out, 1, 0, g_PlaneXY), 0);
}

TEST(Gerade, RotateAboutOwnPoint) {
  CSBGerade line = Through({0, 0, 0}, {2, 0, 0});
  line.RotateAbout(0.5, pi / 2, g_PlaneXY);
  ExpectLine(line, CSBPunkt(1, -1, 0), CSBPunkt(1, 1, 0));
  CSBGerade same = Through({0, 0, 0}, {2, 0, 0});
  same.RotateAbout(0.5, pi / 2, g_NullPlane);
  ExpectLine(same, CSBPunkt(0, 0, 0), CSBPunkt(2, 0, 0));
}

}  // namespace
