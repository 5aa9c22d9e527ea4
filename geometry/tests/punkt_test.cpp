/*
 * Checks the point classes, alone and against vectors, lines and planes: type ids, comparison,
 * arithmetic, rotation, projection and sorting. Many expectations go through ==, which accepts a
 * difference of up to 1e-6 in each coordinate. Where that is too coarse, the tests compare the
 * numbers directly or use the tighter helper below. Each test builds its own points and shares
 * only the constant planes, so the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SBGeo.h"

namespace {

constexpr double pi = std::numbers::pi;

// For results that need more than == offers: the default tolerance is a thousand times smaller.
void ExpectNear(const CSBPunkt& actual, const CSBPunkt& expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Punkt, TypeIdsAreFixedByTheConstructor) {
  // The ids are written as plain numbers so that renumbering the classes fails here. Edge types
  // use the same numbers: a straight edge answers 5, the id of a line.
  EXPECT_EQ(CSBGeoObjekt().type, 0);
  EXPECT_EQ(CSBPunkt().type, 1);
  EXPECT_EQ(CSBDPunkt().type, 2);
  EXPECT_EQ(CSBVektor().type, 4);
  EXPECT_EQ(CSBGerade().type, 5);
  EXPECT_EQ(CSBEbene().type, 6);
  EXPECT_EQ(CSBFlaeche().type, 8);

  // Copies take the id of their own class; assignment copies coordinates only.
  const CSBVektor v(1, 2, 3);
  const CSBPunkt fromVector(v);
  EXPECT_EQ(fromVector.type, 1);
  CSBVektor target(0, 0, 0);
  target = CSBPunkt(4, 5, 6);
  EXPECT_EQ(target.type, 4);
  EXPECT_EQ(target.x, 4);
  CSBPunkt point;
  point = v;
  EXPECT_EQ(point.type, 1);
  EXPECT_EQ(point.z, 3);
  CSBFlaeche area;
  area = CSBFlaeche();
  EXPECT_EQ(area.type, 8);
  EXPECT_EQ(CSBFlaeche(area).type, 8);
}

TEST(Punkt, Construction) {
  const double c[3] = {1.5, -2.5, 3.5};
  const CSBPunkt p(c);
  EXPECT_EQ(p.x, 1.5);
  EXPECT_EQ(p.y, -2.5);
  EXPECT_EQ(p.z, 3.5);
  double out[3] = {};
  p.GetCoordinates(out);
  EXPECT_EQ(out[2], 3.5);
  CSBPunkt q;
  q.Set(c);
  EXPECT_EQ(q, p);
  q.Set(7, 8, 9);
  EXPECT_EQ(q, CSBPunkt(7, 8, 9));
  const CSBDPunkt d(c, 4.0);
  EXPECT_EQ(d.value, 4.0);
  EXPECT_EQ(d.x, 1.5);
  EXPECT_EQ(CSBDPunkt().value, 0.0);
  EXPECT_EQ(CSBDPunkt(CSBPunkt(1, 2, 3), 5).value, 5.0);
}

struct EqualityCase {
  CSBPunkt a;
  CSBPunkt b;
  bool equal;
};

// Each coordinate is compared alone, not the distance. The first pair differs by 1e-6 in x and in
// y, a distance of about 1.4e-6, and is still equal. As a result equality is not transitive: a
// chain of equal points can end at an unequal one.
TEST(Punkt, EqualityIsAbsolutePerCoordinate) {
  const EqualityCase cases[] = {
      {{0, 0, 0}, {1e-6, -1e-6, 0}, true},
      {{0, 0, 0}, {1.1e-6, 0, 0}, false},
      {{0, 0, 0}, {0, 0, -1.1e-6}, false},
      {{1e9, 0, 0}, {1e9 + 1e-3, 0, 0}, false},  // no scaling with magnitude
      {{5, 5, 5}, {5, 5, 5}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.b.x << " " << c.b.z;
    EXPECT_EQ(c.a != c.b, !c.equal);
    EXPECT_EQ(CSBVektor(c.a) == CSBVektor(c.b), c.equal);
  }
}

TEST(Punkt, Arithmetic) {
  const CSBPunkt p(1, 2, 3), q(4, 5, 6);
  EXPECT_EQ(p + q, CSBPunkt(5, 7, 9));
  EXPECT_EQ(q - p, CSBPunkt(3, 3, 3));
  EXPECT_EQ(p * 2.0, CSBPunkt(2, 4, 6));
  // The product of two points is taken coordinate by coordinate; it is neither a dot nor a cross
  // product.
  EXPECT_EQ(p * q, CSBPunkt(4, 10, 18));
  CSBPunkt r = p;
  r += q;
  EXPECT_EQ(r, CSBPunkt(5, 7, 9));
  r -= p;
  EXPECT_EQ(r, q);
  r *= 0.5;
  EXPECT_EQ(r, CSBPunkt(2, 2.5, 3));
  EXPECT_DOUBLE_EQ(p.Distance(q), std::sqrt(27.0));
  EXPECT_DOUBLE_EQ(CSBPunkt(3, 4, 0).Length(), 5.0);
  // A point plus a vector is a point, a vector plus a point a vector.
  const CSBVektor v(1, 1, 1);
  EXPECT_EQ((p + v).type, 1);
  EXPECT_EQ((v + p).type, 4);
  EXPECT_EQ((v * 3.0).type, 4);
  EXPECT_DOUBLE_EQ(Determinant(CSBPunkt(1, 0, 0), CSBPunkt(0, 1, 0), CSBPunkt(0, 0, 1)), 1.0);
  // Expanded along the first row: 1 * (50 - 48) - 2 * (40 - 42) + 3 * (32 - 35) = 2 + 4 - 9.
  EXPECT_DOUBLE_EQ(Determinant(CSBPunkt(1, 2, 3), CSBPunkt(4, 5, 6), CSBPunkt(7, 8, 10)), -3.0);
  // The second row is twice the first, so the three rows span no volume.
  EXPECT_DOUBLE_EQ(Determinant(CSBPunkt(1, 2, 3), CSBPunkt(2, 4, 6), CSBPunkt(7, 8, 10)), 0.0);
}

TEST(DPunkt, ComparesValuesAndKeepsItsValueInArithmetic) {
  const CSBDPunkt zero(1, 2, 3, 0);
  EXPECT_TRUE(zero == CSBDPunkt(1, 2, 3, -1e-6));
  EXPECT_FALSE(zero == CSBDPunkt(1, 2, 3, 1.1e-6));
  EXPECT_TRUE(zero != CSBDPunkt(1, 2, 3, 1.1e-6));
  const CSBDPunkt d(1, 2, 3, 0.5);
  EXPECT_TRUE(d != CSBDPunkt(1, 2, 3.1, 0.5));
  // The left operand decides the class and the value of the result; only the coordinates are
  // added.
  const CSBDPunkt sum = d + CSBPunkt(1, 1, 1);
  EXPECT_EQ(sum.type, 2);
  EXPECT_EQ(sum.value, 0.5);
  // Converting to a plain point drops the value, so this compares the coordinates alone.
  EXPECT_EQ(CSBPunkt(sum), CSBPunkt(2, 3, 4));
  EXPECT_EQ((d - CSBPunkt(1, 1, 1)).value, 0.5);
  CSBDPunkt e = d;
  e += CSBPunkt(1, 0, 0);
  e -= CSBPunkt(0, 1, 0);
  EXPECT_EQ(e, CSBDPunkt(2, 1, 3, 0.5));
  e.Set(CSBPunkt(0, 0, 0), 9);
  EXPECT_EQ(e, CSBDPunkt(0, 0, 0, 9));
  // Gives e the value 2 first, so that the following assignment visibly replaces the value as
  // well.
  e.Set(1, 1, 1, 2);
  e = d;
  EXPECT_EQ(e.value, 0.5);
}

struct SegmentCase {
  CSBPunkt a, b, p;
  int onSegment;
};

TEST(Punkt, IsOnSegment) {
  // A point equal to an end point is accepted at once, even just outside the segment or on one
  // without length. That is why the segment of 5e-7 contains its middle: both ends are within 1e-6
  // of it.
  const SegmentCase cases[] = {
      {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 1},
      {{0, 0, 0}, {2, 0, 0}, {1, 1e-7, 0}, 1},
      {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0},
      {{0, 0, 0}, {2, 0, 0}, {-1, 0, 0}, 0},
      {{0, 0, 0}, {2, 0, 0}, {1, 0.1, 0}, 0},
      {{0, 0, 0}, {2, 0, 0}, {2, 5e-7, 0}, 1},   // equal to an end point
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1},      // degenerate segment
      {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0},
      {{0, 0, 0}, {5e-7, 0, 0}, {2.5e-7, 0, 0}, 1},  // equal to an end point
      {{1, 1, 1}, {3, 3, 3}, {2, 2, 2}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.p.IsOnSegment(c.a, c.b), c.onSegment) << c.p.x << "," << c.p.y;
    EXPECT_EQ(c.p.IsOnSegment(CSBGerade(c.a, c.b)), c.onSegment);
  }
}

TEST(Punkt, RotateInPlane) {
  CSBPunkt p(1, 0, 5);
  // Turns from the plane's first axis towards its second and keeps the distance to the plane, so z
  // stays 5.
  p.Rotate(pi / 2, g_PlaneXY);
  EXPECT_EQ(p, CSBPunkt(0, 1, 5));

  CSBPunkt onAxis(0, 0, 5);
  onAxis.Rotate(pi / 2, g_PlaneXY);
  EXPECT_EQ(onAxis, CSBPunkt(0, 0, 5));

  CSBPunkt unchanged(1, 2, 3);
  // A degenerate plane has no axis to turn about, and the point stays as it is.
  unchanged.Rotate(pi / 2, g_NullPlane);
  EXPECT_EQ(unchanged, CSBPunkt(1, 2, 3));

  // About the x axis in the YZ plane.
  CSBPunkt q(7, 1, 0);
  q.Rotate(pi / 2, g_PlaneYZ);
  EXPECT_EQ(q, CSBPunkt(7, 0, 1));
}

TEST(Punkt, RotateAboutIsIndependentOfWhereThePlaneLies) {
  const CSBEbene planes[] = {g_PlaneXY, CSBEbene(CSBPunkt(3, 3, 5), CSBVektor(1, 0, 0), CSBVektor(0, 1, 0))};
  for (const auto& plane : planes) {
    CSBPunkt p(2, 0, 0);
    // The plane gives only the direction of the axis, the centre its place. The offset (1, 0) from
    // the centre turns into (0, 1), giving (1, 1, 0), also for the plane at height 5.
    p.RotateAbout(CSBPunkt(1, 0, 0), pi / 2, plane);
    EXPECT_EQ(p, CSBPunkt(1, 1, 0));
  }
}

// The x axis is drawn 7 degrees below the horizontal at full length, the y axis 42 degrees above
// it at 0.7 of its length, and z straight up. The drawing lies in z = 0, so for (0, 1, 2) the
// height 2 is added to the drawn y.
TEST(Punkt, ProjectDimetric) {
  CSBPunkt p(1, 0, 0);
  p.ProjectDimetric();
  ExpectNear(p, CSBPunkt(std::cos(7 * pi / 180), -std::sin(7 * pi / 180), 0));
  CSBPunkt q(0, 1, 2);
  q.ProjectDimetric();
  ExpectNear(q, CSBPunkt(0.7 * std::cos(42 * pi / 180), 2 + 0.7 * std::sin(42 * pi / 180), 0));
}

TEST(Punkt, SortCornersGivesTheBoundingBox) {
  CSBPunkt a(3, -1, 5), b(1, 2, 5);
  // Works on each coordinate separately: x is exchanged and y is not, so neither result is one of
  // the points passed in.
  SortCorners(a, b);
  EXPECT_EQ(a, CSBPunkt(1, -1, 5));
  EXPECT_EQ(b, CSBPunkt(3, 2, 5));
}

TEST(Punkt, SortPointsByAxis) {
  // Axis 7 stands for any number other than 0 and 1; it sorts by z like axis 2.
  for (int axis : {0, 1, 2, 7}) {
    CSBPunkt points[] = {{5, 1, 3}, {1, 3, 2}, {4, 2, 1}, {2, 5, 5}, {3, 4, 4}};
    SortPointsByAxis(points, 5, axis);
    for (int i = 0; i + 1 < 5; ++i) {
      const double a[3] = {points[i].x, points[i].y, points[i].z};
      const double b[3] = {points[i + 1].x, points[i + 1].y, points[i + 1].z};
      const int k = axis < 2 ? axis : 2;
      EXPECT_LE(a[k], b[k]) << "axis " << axis;
    }
  }
  // Equal keys are never exchanged.
  CSBPunkt ties[] = {{1, 0, 0}, {1, 1, 0}, {0, 2, 0}};
  // The two points with x = 1 must keep their order. Exchanging the first with the smallest, the
  // last, would put (1, 1, 0) before (1, 0, 0).
  SortPointsByAxis(ties, 3, 0);
  EXPECT_EQ(ties[0], CSBPunkt(0, 2, 0));
  EXPECT_EQ(ties[1], CSBPunkt(1, 0, 0));
  EXPECT_EQ(ties[2], CSBPunkt(1, 1, 0));

  CSBPunkt one[] = {{9, 9, 9}};
  SortPointsByAxis(one, 1, 0);
  // A count of 0 must not touch the array.
  SortPointsByAxis(one, 0, 0);
  EXPECT_EQ(one[0], CSBPunkt(9, 9, 9));
}

}  // namespace
