#include "xyline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mathtools.h"

namespace {

TEST(XYLine, DefaultIsTheDiagonal) {
  XYLine line;
  EXPECT_DOUBLE_EQ(line.GetSlope(), 1);
  EXPECT_DOUBLE_EQ(line.GetIntercept(), 0);
  EXPECT_EQ(line.GetP1().x, 0);
  EXPECT_EQ(line.GetP2().y, 1);
}

TEST(XYLine, VerticalLineHasALargeFiniteSlope) {
  XYLine line(2, 1, 2, 5);
  EXPECT_EQ(line.GetSlope(), TanLen(1.5707963093416042, 1));
  EXPECT_NEAR(line.GetSlope(), 5.73e7, 0.01e7);
  EXPECT_NEAR(line.YAtX(2), 1, 1e-6);
}

TEST(XYLine, HasNoOrientation) {
  XYLine a(0, 0, 1, 1), b(1, 1, 0, 0);
  EXPECT_EQ(a.GetSlope(), b.GetSlope());
  EXPECT_NEAR(a.GetIntercept(), b.GetIntercept(), 1e-15);
}

TEST(XYLine, PointQueries) {
  XYLine line(0, 1, 2, 5);  // y = 2x + 1
  EXPECT_DOUBLE_EQ(line.YAtX(3), 7);
  EXPECT_DOUBLE_EQ(line.XAtY(7), 3);
  EXPECT_DOUBLE_EQ(line.XAtYWithSlope(4, 9), 2);
  EXPECT_DOUBLE_EQ(line.PointAtX(1).y, 3);
  EXPECT_DOUBLE_EQ(line.PointAtY(3).x, 1);
  EXPECT_DOUBLE_EQ(line.InterceptThrough(1, 10), 8);

  line.SetP2(1, 1);  // now horizontal y = 1
  EXPECT_DOUBLE_EQ(line.GetSlope(), 0);
  EXPECT_DOUBLE_EQ(line.GetIntercept(), 1);
  line.SetP1(0, 0);  // y = x
  EXPECT_DOUBLE_EQ(line.GetSlope(), 1);
  line.Set(0, 3, 1, 3);
  EXPECT_DOUBLE_EQ(line.GetIntercept(), 3);
}

TEST(XYLine, Intersections) {
  XYLine diagonal;
  XYLine other(0, 2, 2, 0);
  XY p = diagonal.Intersect(other);
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
  XY q = diagonal.Intersect(MakeXY(0, 2), MakeXY(2, 0));
  EXPECT_NEAR(q.x, 1, 1e-12);
  EXPECT_NEAR(q.y, 1, 1e-12);
  XY r = XYLine(0, 0, 1, 0).Intersect(XYLine(3, -1, 3, 5));  // with a vertical line
  EXPECT_NEAR(r.x, 3, 1e-6);
  EXPECT_NEAR(r.y, 0, 1e-12);
}

TEST(XYLine, ParallelPerpendicularTranslate) {
  XYLine parallel = XYLine(0, 0, 1, 0).Parallel(1);
  EXPECT_NEAR(parallel.GetP1().x, 0, 1e-15);
  EXPECT_NEAR(parallel.GetP1().y, 1, 1e-15);
  EXPECT_NEAR(parallel.GetP2().x, 1, 1e-15);
  EXPECT_NEAR(parallel.GetP2().y, 1, 1e-15);
  // A vertical line moves towards smaller x.
  EXPECT_NEAR(XYLine(2, 0, 2, 1).Parallel(1).GetP1().x, 1, 1e-7);

  XYLine capped = XYLine(0, 0, 1, 0).Perpendicular(3, 4);
  EXPECT_EQ(capped.GetP1().x, 3);
  EXPECT_EQ(capped.GetP1().y, 4);
  EXPECT_EQ(capped.GetP2().x, 4);
  EXPECT_EQ(capped.GetP2().y, 294967296.0);

  struct Case {
    double x2, y2;
  } slopes[] = {{1, 1}, {1, -1}, {2, 1}, {1, -3}};
  for (const Case& c : slopes) {
    XYLine line(0, 0, c.x2, c.y2);
    EXPECT_NEAR(line.Perpendicular(1, 1).GetSlope(), -1 / line.GetSlope(), 1e-12) << c.x2 << "," << c.y2;
  }

  XYLine moved = XYLine(0, 0, 1, 1).Translate(2, 3);
  EXPECT_EQ(moved.GetP1().x, 2);
  EXPECT_EQ(moved.GetP2().y, 4);
  EXPECT_DOUBLE_EQ(moved.GetIntercept(), 1);
}

TEST(XYZChain, PointAt) {
  XYZChain chain;
  XYZ mid = chain.PointAt(50);
  EXPECT_EQ(mid.tolerance, 0.0001);
  EXPECT_EQ(mid.x, 0.5);
  EXPECT_EQ(mid.y, 0.5);
  EXPECT_EQ(mid.z, 0.5);

  XYZChain custom(XYZ{0.5, 1, 2, 3}, XYZ{0.25, 3, 2, 1});
  EXPECT_EQ(custom.GetFirst().tolerance, 0.5);  // stored unchanged
  XYZ start = custom.PointAt(0);
  EXPECT_EQ(start.tolerance, 0.0001);
  EXPECT_EQ(start.x, 1);
  EXPECT_EQ(start.z, 3);
  XYZ beyond = custom.PointAt(150);
  EXPECT_EQ(beyond.x, 4);
  EXPECT_EQ(beyond.z, 0);
  custom.SetSecond(MakeXYZ(1, 2, 3));
  EXPECT_EQ(custom.PointAt(70).x, 1);
  custom.Set(MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0));
  EXPECT_EQ(custom.GetSecond().x, 10);
}

}  // namespace
