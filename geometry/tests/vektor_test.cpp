/*
 * Checks the vector operations of CSBVektor against hand-computed values, mostly through tables of
 * cases run in a loop. Operations that can fail return 1 or 0 and hand their result back through a
 * reference, so the tests preset that variable and look at it after a failure too. Lengths up to
 * 1e-6 count as null throughout. Operations that take a plane work in its local axes, so planes
 * elsewhere and turned planes are tried beside g_PlaneXY.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "SBGeo.h"

namespace {

constexpr double pi = std::numbers::pi;

TEST(Vektor, DotCrossLength) {
  const CSBVektor v(1, 2, 3), w(4, 5, 6);
  EXPECT_DOUBLE_EQ(v.Dot(w), 32.0);
  EXPECT_EQ(v.Cross(w), CSBVektor(-3, 6, -3));
  EXPECT_EQ(CSBVektor(1, 0, 0).Cross(CSBVektor(0, 1, 0)), CSBVektor(0, 0, 1));
  EXPECT_DOUBLE_EQ(CSBVektor(3, 4, 0).Length(), 5.0);
  // The argument scales the length by its absolute value: 5 times -2 gives 10, not -10.
  EXPECT_DOUBLE_EQ(CSBVektor(3, 4, 0).Length(-2.0), 10.0);
}

struct NullCase {
  CSBVektor v;
  int isNull;
  int axisParallel;
};

TEST(Vektor, NullAndAxisParallel) {
  // IsNull measures the length, tolerance included: (7e-7, 7e-7) has length 9.9e-7 and is null,
  // (8e-7, 8e-7) has 1.13e-6 and is not. IsAxisParallel looks at single coordinates and accepts
  // when at most one of them exceeds the tolerance, so null vectors pass as well.
  const NullCase cases[] = {
      {{0, 0, 0}, 1, 1},
      {{1e-6, 0, 0}, 1, 1},  // length exactly at the tolerance
      {{1.1e-6, 0, 0}, 0, 1},
      {{7e-7, 7e-7, 0}, 1, 1},
      {{8e-7, 8e-7, 0}, 0, 1},  // not null, yet every coordinate is negligible
      {{0, 0, 5}, 0, 1},
      {{1, 1, 0}, 0, 0},
      {{1, 1e-7, -1e-7}, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.IsNull(), c.isNull) << c.v.x << "," << c.v.y << "," << c.v.z;
    EXPECT_EQ(c.v.IsAxisParallel(), c.axisParallel) << c.v.x << "," << c.v.y << "," << c.v.z;
  }
}

TEST(Vektor, SetLength) {
  CSBVektor v(3, 4, 0);
  EXPECT_EQ(v.SetLength(10), 1);
  EXPECT_EQ(v, CSBVektor(6, 8, 0));
  // A target length at the tolerance or below zero is refused, and the vector must keep its
  // earlier value.
  EXPECT_EQ(v.SetLength(1e-6), 0);
  EXPECT_EQ(v.SetLength(-3), 0);
  EXPECT_EQ(v, CSBVektor(6, 8, 0));
  CSBVektor zero;
  EXPECT_EQ(zero.SetLength(5), 0);
  EXPECT_EQ(zero, CSBVektor(0, 0, 0));
}

struct MultipleCase {
  CSBVektor v, w;
  int result;
  double k;  // NaN: k must stay untouched
};

TEST(Vektor, IsMultiple) {
  const double untouched = std::numeric_limits<double>::quiet_NaN();
  // The factor k satisfies w = k * v, so (0, 2, 0) and (0, -3, 0) give -1.5. A pair that is no
  // multiple may still set k, as the second case shows with 1.0; only a null v leaves it alone.
  const MultipleCase cases[] = {
      {{0, 2, 0}, {0, -3, 0}, 1, -1.5},
      {{1, 1, 0}, {1, 2, 0}, 0, 1.0},
      {{2, 0, 0}, {0, 0, 0}, 1, 0.0},
      {{0, 0, 4}, {0, 0, 2}, 1, 0.5},
      {{0, 0, 0}, {1, 1, 1}, 0, untouched},  // null vector
      {{1, 2, 3}, {-2, -4, -6}, 1, -2.0},
  };
  for (const auto& c : cases) {
    double k = 123.0;
    EXPECT_EQ(c.v.IsMultiple(c.w, k), c.result);
    // NaN compares unequal even to itself, so the marker has to be recognised with isnan.
    if (std::isnan(c.k))
      EXPECT_EQ(k, 123.0);
    else
      EXPECT_DOUBLE_EQ(k, c.k);
  }
}

TEST(Vektor, IsMultipleWithToleranceIsStrict) {
  double k = 0;
  EXPECT_EQ(CSBVektor(1, 0, 0).IsMultiple(CSBVektor(2, 0.01, 0), k, 0.1), 1);
  // With k = 2 the y coordinate is off by exactly 0.5. A deviation equal to the tolerance already
  // fails, yet k has been written.
  EXPECT_EQ(CSBVektor(1, 0, 0).IsMultiple(CSBVektor(2, 0.5, 0), k, 0.5), 0);
  EXPECT_DOUBLE_EQ(k, 2.0);
  EXPECT_EQ(CSBVektor(0, 0, 0).IsMultiple(CSBVektor(2, 0, 0), k, 1.0), 0);
}

struct AngleCase {
  CSBVektor v;
  int result;
  double angle;
};

TEST(Vektor, AngleInPlane) {
  const AngleCase cases[] = {
      {{1, 0, 0}, 1, 0},
      {{0, 1, 0}, 1, pi / 2},
      {{-1, 0, 0}, 1, pi},
      {{0, -1, 0}, 1, 3 * pi / 2},
      {{1, -1, 0}, 1, 7 * pi / 4},
      {{-1, -1, 0}, 1, 5 * pi / 4},
      {{-1, 1, 0}, 1, 3 * pi / 4},
      {{1, 1, 7}, 1, pi / 4},  // the normal component does not count
      {{0, 0, 1}, 0, -1},
      {{0, 0, 0}, 0, -1},
  };
  for (const auto& c : cases) {
    // The preset -1 lies outside the range of angles, so it proves that a failed call writes
    // nothing.
    double angle = -1;
    EXPECT_EQ(c.v.AngleInPlane(angle, g_PlaneXY), c.result);
    EXPECT_NEAR(angle, c.angle, 1e-12) << c.v.x << "," << c.v.y;
  }
  // Degenerate plane; the local system of a plane elsewhere.
  double angle = -1;
  EXPECT_EQ(CSBVektor(1, 0, 0).AngleInPlane(angle, g_NullPlane), 0);
  // Local x is global y and local y is global -x, so (1, 0, 0) becomes (0, -1) locally, which is 3
  // * pi / 2. The origin plays no part for a direction.
  const CSBEbene shifted(CSBPunkt(10, 10, 10), CSBVektor(0, 1, 0), CSBVektor(-1, 0, 0));
  EXPECT_EQ(CSBVektor(1, 0, 0).AngleInPlane(angle, shifted), 1);
  EXPECT_NEAR(angle, 3 * pi / 2, 1e-12);
}

TEST(Vektor, AngleToStaysInRangeForParallelVectors) {
  double angle = -1;
  EXPECT_EQ(CSBVektor(1, 0, 0).AngleTo(CSBVektor(0, 3, 0), angle), 1);
  EXPECT_DOUBLE_EQ(angle, pi / 2);
  EXPECT_EQ(CSBVektor(0, 0, 0).AngleTo(CSBVektor(0, 3, 0), angle), 0);
  EXPECT_EQ(CSBVektor(1, 0, 0).AngleTo(CSBVektor(1e-6, 0, 0), angle), 0);
  // Ratios that round just past 1 or -1 must still give an angle.
  const CSBVektor parallel[][2] = {
      {{0.1, 0.2, 0.3}, {0.1, 0.2, 0.3}},
      {{1.0 / 3, 2.0 / 3, 1e-3}, {1.0 / 3 * 7, 2.0 / 3 * 7, 7e-3}},
      {{0.7, 0.1, 0.9}, {-0.7, -0.1, -0.9}},
  };
  for (const auto& pair : parallel) {
    angle = -1;
    EXPECT_EQ(pair[0].AngleTo(pair[1], angle), 1);
    EXPECT_FALSE(std::isnan(angle));
    // Close to a cosine of 1 or -1, an error of 1e-16 already moves the angle by about 1.4e-8,
    // hence the wider tolerance.
    EXPECT_TRUE(angle < 1e-7 || std::fabs(angle - pi) < 1e-7) << angle;
  }
}

TEST(Vektor, PerpendicularInPlane) {
  CSBVektor out;
  EXPECT_EQ(CSBVektor(2, 0, 0).PerpendicularInPlane(out, 3, g_PlaneXY), 1);
  EXPECT_EQ(out, CSBVektor(0, 3, 0));
  EXPECT_EQ(CSBVektor(2, 0, 0).PerpendicularInPlane(out, -3, g_PlaneXY), 1);
  EXPECT_EQ(out, CSBVektor(0, -3, 0));
  // The length cannot be set: out keeps the turned vector.
  EXPECT_EQ(CSBVektor(2, 0, 0).PerpendicularInPlane(out, 0, g_PlaneXY), 0);
  // A length of 0 turns clockwise like a negative one, and the original length 2 remains.
  EXPECT_EQ(out, CSBVektor(0, -2, 0));
  const CSBEbene far(CSBPunkt(100, -50, 3), CSBVektor(1, 0, 0), CSBVektor(0, 1, 0));
  EXPECT_EQ(CSBVektor(0, 1, 0).PerpendicularInPlane(out, 2, far), 1);
  EXPECT_EQ(out, CSBVektor(-2, 0, 0));
}

struct TurnCase {
  CSBVektor w;
  // 0 for a counterclockwise turn, 2 for a clockwise one; the same direction and exactly half a
  // turn count as 0.
  int side;
};

TEST(Vektor, TurnDirection) {
  const TurnCase cases[] = {
      {{0, 1, 0}, 0},
      {{0, -1, 0}, 2},
      {{-1, 0, 0}, 0},  // exactly half a turn
      {{1, 0, 0}, 0},
      {{1, -1e-3, 0}, 2},
  };
  for (const auto& c : cases) {
    int side = -1;
    EXPECT_EQ(CSBVektor(1, 0, 0).TurnDirection(c.w, side, g_PlaneXY), 1);
    EXPECT_EQ(side, c.side) << c.w.x << "," << c.w.y;
  }
  int side = -1;
  // The second vector is normal to the plane and has no direction in it, so the call fails and
  // side stays as it was.
  EXPECT_EQ(CSBVektor(1, 0, 0).TurnDirection(CSBVektor(0, 0, 1), side, g_PlaneXY), 0);
  EXPECT_EQ(side, -1);
}

}  // namespace
