#include "pointtypes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectXYZ(const XYZ& p, double x, double y, double z) {
  EXPECT_EQ(p.tolerance, 0.0001);
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
  EXPECT_EQ(p.z, z);
}

TEST(PointTypes, BuildersFillTheFieldsAndTheStandardTolerance) {
  ExpectXYZ(MakeXYZ(1, 2, 3), 1, 2, 3);
  ExpectXYZ(MakeXYZ(MakeXY(4, 5), 6), 4, 5, 6);
  ExpectXYZ(XYZWithX(5, XYZ{0.5, 1, 2, 3}), 5, 2, 3);  // the tolerance is reset
  XY p = XYFromXYZ(MakeXYZ(7, 8, 9));
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 8);
  XY f = MakeXYFromFloats(0.1f, 2.5f);
  EXPECT_EQ(f.x, static_cast<double>(0.1f));
  EXPECT_EQ(f.y, 2.5);
  XYPairValue pv = MakeXYPairValue(MakeXY(1, 2), MakeXY(3, 4), 2.5f);
  EXPECT_EQ(pv.p2.y, 4);
  EXPECT_EQ(pv.value, 2.5f);
  XYPair pair = MakeXYPair(MakeXY(1, 2), MakeXY(3, 4));
  EXPECT_EQ(pair.p1.x, 1);
  EXPECT_EQ(pair.p2.x, 3);
  StringPairFlag spf = MakeStringPairFlag("a", "b", true);
  EXPECT_EQ(spf.first, "a");
  EXPECT_EQ(spf.second, "b");
  EXPECT_TRUE(spf.flag);
  StringPair sp = MakeStringPair("x", "y");
  EXPECT_EQ(sp.second, "y");
}

TEST(PointTypes, DirectionsPointDownAndTurnCounterClockwise) {
  struct Case {
    double degrees, x, y;
  } cases[] = {{0, 0, -1}, {90, 1, 0}, {180, 0, 1}, {270, -1, 0}, {45, std::sqrt(0.5), -std::sqrt(0.5)}};
  for (const Case& c : cases) {
    XY d = MakeDirectionXY(c.degrees);
    EXPECT_NEAR(d.x, c.x, 1e-15) << c.degrees;
    EXPECT_NEAR(d.y, c.y, 1e-15) << c.degrees;
    XYZ d3 = MakeDirectionXYZ(c.degrees);
    EXPECT_EQ(d3.tolerance, 0.0001);
    EXPECT_EQ(d3.x, d.x);
    EXPECT_EQ(d3.y, d.y);
    EXPECT_EQ(d3.z, 0);
  }
}

TEST(PointTypes, VectorBuildersKeepTheOrder) {
  XYVector v = MakeXYVector(MakeXY(0, 0), MakeXY(1, 1), MakeXY(2, 2), MakeXY(3, 3), MakeXY(4, 4), MakeXY(5, 5),
                            MakeXY(6, 6), MakeXY(7, 7), MakeXY(8, 8), MakeXY(9, 9));
  ASSERT_EQ(v.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(v[i].x, i);
  EXPECT_EQ(MakeXYVector(MakeXY(1, 2)).size(), 1u);
  XYZVector z = MakeXYZVector(MakeXYZ(1, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(3, 0, 0), MakeXYZ(4, 0, 0),
                              MakeXYZ(5, 0, 0), MakeXYZ(6, 0, 0));
  ASSERT_EQ(z.size(), 6u);
  EXPECT_EQ(z[5].x, 6);
  STRVector s = MakeSTRVector("a", "b", "c", "d");
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[3], "d");

  XYZVector lifted = XYVectorToXYZVector(MakeXYVector(MakeXY(1, 2), MakeXY(3, 4)), 9);
  ASSERT_EQ(lifted.size(), 2u);
  ExpectXYZ(lifted[1], 3, 4, 9);
}

TEST(PointTypes, FloatArraysRoundTrip) {
  CArray<float, float> floats;
  floats.Add(99);  // emptied by the writer
  EXPECT_EQ(XYVectorToFloatArray(MakeXYVector(MakeXY(1, 2), MakeXY(3, 4)), &floats), 2);
  ASSERT_EQ(floats.GetSize(), 4);
  EXPECT_EQ(floats[0], 1);
  EXPECT_EQ(floats[3], 4);

  EXPECT_EQ(XYVectorToFloatArray(XYVector(), &floats), 0);
  EXPECT_EQ(floats.GetSize(), 0);

  EXPECT_EQ(XYZVectorToFloatArray(MakeXYZVector(MakeXYZ(1, 2, 3), MakeXYZ(4, 5, 6)), &floats), 2);
  ASSERT_EQ(floats.GetSize(), 6);
  EXPECT_EQ(floats[5], 6);
  EXPECT_EQ(XYZToFloatArray(MakeXYZ(7, 8, 9), &floats), 1);
  ASSERT_EQ(floats.GetSize(), 3);
  EXPECT_EQ(floats[0], 7);

  struct Case {
    int floats, xyPoints, xyzPoints;
  } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {5, 2, 1}, {6, 3, 2}, {7, 3, 2}};
  for (const Case& c : cases) {
    CArray<float, float> in;
    for (int i = 0; i < c.floats; ++i) in.Add(static_cast<float>(i));
    XYVector xy = MakeXYVector(MakeXY(-1, -1));  // cleared by the reader
    EXPECT_EQ(FloatArrayToXYVector(&in, &xy), c.xyPoints) << c.floats;
    ASSERT_EQ(xy.size(), static_cast<size_t>(c.xyPoints));
    if (c.xyPoints > 1) {
      EXPECT_EQ(xy[1].y, 3);
    }
    XYZVector xyz = MakeXYZVector(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 0));
    EXPECT_EQ(FloatArrayToXYZVector(&in, &xyz), c.xyzPoints) << c.floats;
    ASSERT_EQ(xyz.size(), static_cast<size_t>(c.xyzPoints));
    if (c.xyzPoints > 1) {
      ExpectXYZ(xyz[1], 3, 4, 5);
    }
  }
}

}  // namespace
