#include "pointgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "SBKonstanten.h"

namespace {

constexpr double pi = std::numbers::pi;

void ExpectXY(XY actual, double x, double y, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.x, x, tolerance);
  EXPECT_NEAR(actual.y, y, tolerance);
}

void ExpectXYZ(XYZ actual, double x, double y, double z, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.x, x, tolerance);
  EXPECT_NEAR(actual.y, y, tolerance);
  EXPECT_NEAR(actual.z, z, tolerance);
  EXPECT_EQ(actual.tolerance, 0.0001);
}

bool BitIdentical(const XYVector& a, const XYVector& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(XY)) == 0);
}

TEST(PointGeometry, DistancesAndConstructedPoints) {
  EXPECT_DOUBLE_EQ(DistanceXY(MakeXY(1, 1), MakeXY(4, 5)), 5);
  EXPECT_DOUBLE_EQ(Distance2D(-1, -1, 2, 3), 5);
  EXPECT_DOUBLE_EQ(Distance3D(MakeXYZ(1, 2, 3), MakeXYZ(3, 5, 9)), 7);
  XYZ loose = MakeXYZ(1, 2, 3);
  loose.tolerance = 10;  // tolerances play no part
  EXPECT_DOUBLE_EQ(Distance3D(loose, MakeXYZ(1, 2, 3.5)), 0.5);
  ExpectXY(XYDifference(MakeXY(1, 2), MakeXY(4, 0)), 3, -2);
  ExpectXY(MidPoint(0, 10, 4, -2), 2, 4);
  ExpectXY(MaxPoint(1, 5, 3, 2), 3, 5);
  ExpectXY(MinPoint(1, 5, 3, 2), 1, 2);
  ExpectXY(PolarPoint(1, 1, pi / 2, 2), 1, 3);
  ExpectXY(PolarPoint(1, 1, pi, 2), -1, 1);

  struct Case {
    double percent;
    double x, y, z;
  };
  for (const Case& c : {Case{0, 1, 2, 3}, Case{50, 2, 3, 5}, Case{100, 3, 4, 7}, Case{-100, -1, 0, -1}}) {
    SCOPED_TRACE(c.percent);
    ExpectXYZ(InterpolateXYZ(MakeXYZ(1, 2, 3), MakeXYZ(3, 4, 7), c.percent), c.x, c.y, c.z);
  }

  ExpectXY(IntersectLines(XYLine(0, 0, 2, 2), XYLine(0, 2, 2, 0)), 1, 1, 1e-9);
  ExpectXY(IntersectLines(XYLine(0, 1, 5, 1), XYLine(3, -4, 3, 8)), 3, 1, 1e-6);
}

TEST(PointGeometry, ParabolaThroughThreePoints) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2, x3, y3;
    double s;
    double x, y;
  };
  const std::vector<Case> cases = {
      // y = x^2 through (0, 0), (1, 1), (2, 4).
      {"unit parabola at the middle", 0, 0, 1, 1, 2, 4, 1, 1, 1},
      {"unit parabola at the end", 0, 0, 1, 1, 2, 4, 2, 2, 4},
      {"unit parabola beyond", 0, 0, 1, 1, 2, 4, 3, 3, 9},
      {"offset start", 1, 1, 2, 2, 3, 5, 0.5, 1.5, 1.25},
      // Second point level with the first: moved up by 0.01, so the
      // parabola passes (1, 0.01) instead.
      {"second level with the first", 0, 0, 1, 0, 2, 4, 1, 1, 0.01},
      // Second point above the first: moved right by 0.01.
      {"second above the first", 0, 0, 0, 1, 2, 4, 0.01, 0.01, 1},
      // Third above the first: the line through the first two stands in.
      {"third above the first", 0, 0, 1, 2, 0, 5, 3, 3, 6},
      {"third above the first, at the start", 0, 0, 1, 2, 0, 5, 0, 0, 0},
      // The moved second point lands above the first: the line through the
      // first and third stands in.
      {"second moved above the first", 1.01, 0, 1, 3, 1, 2, -0.01, 1, 2},
      {"all three on one vertical", 2, 7, 2, 7, 2, 1, 1, 3, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XY p = ParabolaPoint(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.s);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    ExpectXY(p, c.x, c.y, 1e-9);
  }
}

TEST(PointGeometry, AddParabolaPoints) {
  XYVector out = {MakeXY(-9, -9)};
  AddParabolaPoints(MakeXY(0, 0), 1, 1, 2, 4, 4, &out);
  ASSERT_EQ(out.size(), 6u);
  ExpectXY(out[0], -9, -9);
  const double xs[] = {0, 0.5, 1, 1.5, 2};
  for (int i = 0; i < 5; ++i) ExpectXY(out[i + 1], xs[i], xs[i] * xs[i]);

  out.clear();
  AddParabolaPoints(MakeXY(3, 1), 4, 2, 5, 5, 0, &out);
  ASSERT_EQ(out.size(), 1u);
  ExpectXY(out[0], 3, 1);
  out.clear();
  AddParabolaPoints(MakeXY(3, 1), 4, 2, 5, 5, -2, &out);
  ASSERT_EQ(out.size(), 1u);

  // Third point left of the first: the sampled x still grow from x1.
  out.clear();
  AddParabolaPoints(MakeXY(2, 4), 1, 1, 0, 0, 2, &out);
  ASSERT_EQ(out.size(), 3u);
  ExpectXY(out[1], 3, 9);
  ExpectXY(out[2], 4, 16);

  // Third point above the first: every point finite.
  out.clear();
  AddParabolaPoints(MakeXY(0, 0), 1, 1, 0, 5, 3, &out);
  ASSERT_EQ(out.size(), 4u);
  for (const XY& p : out) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

  AddParabolaPoints(MakeXY(0, 0), 1, 1, 2, 4, 4, nullptr);
}

TEST(PointGeometry, CirclePoints) {
  const XYVector four = MakeCirclePoints(2, 4);
  ASSERT_EQ(four.size(), 4u);
  ExpectXY(four[0], 2, 0);
  ExpectXY(four[1], 0, 2);
  ExpectXY(four[2], -2, 0);
  ExpectXY(four[3], 0, -2);
  EXPECT_EQ(MakeCirclePoints(1, 1).size(), 1u);
  EXPECT_TRUE(MakeCirclePoints(1, 0).empty());
  EXPECT_TRUE(MakeCirclePoints(1, -3).empty());
}

TEST(PointGeometry, TransformsOfPlanarLists) {
  const XYVector original = {MakeXY(1, 0), MakeXY(3, 2), MakeXY(-1, 4)};
  struct Case {
    const char* name;
    void (*apply)(XYVector*);
    void (*applyArray)(XY*, int);
    XYVector expected;
  };
  const std::vector<Case> cases = {
      {"translate", [](XYVector* v) { TranslatePoints(v, 1, -2); },
       [](XY* p, int n) { TranslateArray(p, n, 1, -2); }, {MakeXY(2, -2), MakeXY(4, 0), MakeXY(0, 2)}},
      {"rotate a quarter about (1, 0)", [](XYVector* v) { RotatePoints(v, 1, 0, pi / 2); },
       [](XY* p, int n) { RotateArray(p, n, 1, 0, pi / 2); }, {MakeXY(1, 0), MakeXY(-1, 2), MakeXY(-3, -2)}},
      {"rotate a half turn about the origin, then move", [](XYVector* v) { RotateTranslate(v, pi, 10, 0); },
       [](XY* p, int n) { RotateTranslateArray(p, n, pi, 10, 0); }, {MakeXY(9, 0), MakeXY(7, -2), MakeXY(11, -4)}},
      {"rotate and move by an offset point", [](XYVector* v) { RotateTranslate(v, pi, 10, 0); },
       [](XY* p, int n) { RotateTranslateArray(p, n, pi, MakeXY(10, 0)); },
       {MakeXY(9, 0), MakeXY(7, -2), MakeXY(11, -4)}},
      {"scale about (1, 0)", [](XYVector* v) { ScalePoints(v, 1, 0, 2); }, nullptr,
       {MakeXY(1, 0), MakeXY(5, 4), MakeXY(-3, 8)}},
      {"scale per axis", [](XYVector* v) { ScalePointsXY(v, 0, 1, 2, -1); }, nullptr,
       {MakeXY(2, 2), MakeXY(6, 0), MakeXY(-2, -2)}},
      {"mirror x about 10 / 2", [](XYVector* v) { MirrorPoints(v, 10, 0, false, true); },
       [](XY* p, int n) { MirrorArray(p, n, 10, 0, false, true); }, {MakeXY(9, 0), MakeXY(7, 2), MakeXY(11, 4)}},
      {"mirror y about 4 / 2", [](XYVector* v) { MirrorPoints(v, 10, 4, true, false); },
       [](XY* p, int n) { MirrorArray(p, n, 10, 4, true, false); }, {MakeXY(1, 4), MakeXY(3, 2), MakeXY(-1, 0)}},
      {"mirror both", [](XYVector* v) { MirrorPoints(v, 2, 2, true, true); },
       [](XY* p, int n) { MirrorArray(p, n, 2, 2, true, true); }, {MakeXY(1, 2), MakeXY(-1, 0), MakeXY(3, -2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XYVector v = original;
    c.apply(&v);
    ASSERT_EQ(v.size(), c.expected.size());
    for (size_t i = 0; i < v.size(); ++i) ExpectXY(v[i], c.expected[i].x, c.expected[i].y);
    if (c.applyArray != nullptr) {
      XY points[4] = {original[0], original[1], original[2], MakeXY(77, 77)};
      c.applyArray(points, 3);
      XYVector fromArray(points, points + 3);
      EXPECT_TRUE(BitIdentical(fromArray, v));
      ExpectXY(points[3], 77, 77);  // beyond the count
    }
  }

  // Operations that change nothing leave the points bit for bit.
  const XYVector awkward = {MakeXY(0.1, 1e-300), MakeXY(-0.0, 3.0 / 7.0)};
  const std::vector<void (*)(XYVector*)> identities = {
      [](XYVector* v) { RotatePoints(v, 5, 5, 0); },
      [](XYVector* v) { TranslatePoints(v, 0, 0); },
      [](XYVector* v) { MirrorPoints(v, 3, 3, false, false); },
      [](XYVector* v) { RotateTranslate(v, 0, 0, 0); },
  };
  for (auto identity : identities) {
    XYVector v = awkward;
    identity(&v);
    EXPECT_TRUE(BitIdentical(v, awkward));
  }

  // Null lists and counts that hold nothing.
  TranslatePoints(nullptr, 1, 1);
  RotatePoints(nullptr, 0, 0, 1);
  ScalePoints(nullptr, 0, 0, 2);
  MirrorPoints(nullptr, 1, 1, true, true);
  TranslateArray(nullptr, 3, 1, 1);
  XY one[1] = {MakeXY(1, 1)};
  RotateArray(one, 0, 0, 0, pi);
  MirrorArray(one, -1, 0, 0, true, true);
  ExpectXY(one[0], 1, 1);
}

TEST(PointGeometry, TransformsOfSpatialLists) {
  XYZVector v = {MakeXYZ(1, 2, 3), MakeXYZ(-1, 0, 0)};
  TranslatePointsXYZ(&v, 1, 1, -1);
  ExpectXYZ(v[0], 2, 3, 2);
  TranslatePointsXYZ(&v, MakeXYZ(0, 0, 1));
  ExpectXYZ(v[1], 0, 1, 0);
  ScalePointsXYZ(&v, MakeXYZ(0, 1, 0), 2, 3, 4);
  ExpectXYZ(v[0], 4, 7, 12);
  ExpectXYZ(v[1], 0, 1, 0);
  ScalePointsXYZ(&v, MakeXYZ(0, 0, 0), MakeXYZ(0.5, 1, 0.25));
  ExpectXYZ(v[0], 2, 7, 3);

  XYZ points[3] = {MakeXYZ(1, 2, 3), MakeXYZ(4, 5, 6), MakeXYZ(7, 8, 9)};
  TranslateArrayXYZ(points, 2, 1, 0, 0);
  ExpectXYZ(points[1], 5, 5, 6);
  ExpectXYZ(points[2], 7, 8, 9);
  TranslateArrayXYZ(points, 0, 1, 1, 1);
  TranslateArrayXYZ(points, -1, 1, 1, 1);
  TranslateArrayXYZ(nullptr, 2, 1, 1, 1);
  ExpectXYZ(points[0], 2, 2, 3);

  struct Rotation {
    const char* name;
    double ax, ay, az;
    double x, y, z;
  };
  // The point (1, 2, 3) turned about x, then y, then z.
  const std::vector<Rotation> rotations = {
      {"about x", pi / 2, 0, 0, 1, -3, 2},
      {"about y", 0, pi / 2, 0, 3, 2, -1},
      {"about z", 0, 0, pi / 2, -2, 1, 3},
      {"x then z", pi / 2, 0, pi / 2, 3, 1, 2},
      {"angles within the tolerance are skipped", 1e-7, -1e-6, 0, 1, 2, 3},
  };
  for (const Rotation& r : rotations) {
    SCOPED_TRACE(r.name);
    XYZ p[1] = {MakeXYZ(1, 2, 3)};
    p[0].tolerance = 5;
    RotateArrayXYZ(p, 1, r.ax, r.ay, r.az);
    ExpectXYZ(p[0], r.x, r.y, r.z, 1e-12);
  }
}

TEST(PointGeometry, BridgesToTheGeometryLibrary) {
  const CSBPunkt punkt = MakePunkt(MakeXYZ(1, 2, 3));
  EXPECT_EQ(punkt, CSBPunkt(1, 2, 3));
  XYZ back = PunktToXYZ(CSBPunkt(4, 5, 6));
  ExpectXYZ(back, 4, 5, 6);

  const CSBGerade line = MakeGerade(MakeXYZ(1, 1, 1), MakeXYZ(2, 3, 4));
  EXPECT_EQ(line.start, CSBVektor(1, 1, 1));
  EXPECT_EQ(line.direction, CSBVektor(1, 2, 3));
  const XYZVector ends = GeradeToXYZVector(line);
  ASSERT_EQ(ends.size(), 2u);
  ExpectXYZ(ends[1], 2, 3, 4);

  const CSBEbene plane = MakeEbene(MakeXYZ(1, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(1, 0, 5));
  EXPECT_EQ(plane.spanV, CSBVektor(0, 0, 5));
  const XYZVector corners = EbeneToXYZVector(plane);
  ASSERT_EQ(corners.size(), 3u);
  ExpectXYZ(corners[0], 1, 0, 0);
  ExpectXYZ(corners[1], 2, 0, 0);
  ExpectXYZ(corners[2], 1, 0, 5);

  // A square in the plane z = 2, listed clockwise seen from above.
  const CSBVieleck square =
      MakeVieleck({MakeXYZ(0, 0, 2), MakeXYZ(0, 1, 2), MakeXYZ(1, 1, 2), MakeXYZ(1, 0, 2)});
  EXPECT_EQ(square.valid, 1);
  EXPECT_EQ(square.GetVertexCount(), 4);
  EXPECT_DOUBLE_EQ(std::fabs(square.GetArea()), 1);
  EXPECT_EQ(square.Contains(CSBPunkt(0.5, 0.5, 2)), 1);
  EXPECT_EQ(MakeVieleck({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0)}).valid, 0);
  EXPECT_EQ(MakeVieleck({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0)}).GetVertexCount(), 0);
  EXPECT_EQ(MakeVieleck({}).valid, 0);
  EXPECT_EQ(MakeVieleck({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(2, 0, 0)}).valid, 0);

  // A contour with a half circle; one chord per full circle gives one
  // chord per arc.
  CSBPolygon polygon(g_PlaneXY);
  for (CSBDPunkt v : {CSBDPunkt(0, 0, 0, 0), CSBDPunkt(1, 0, 0, 1), CSBDPunkt(3, 0, 0, 0), CSBDPunkt(3, 2, 0, 0)})
    polygon.vertices.Add(v);
  const XYZVector contour = PolygonToXYZVector(polygon);
  ASSERT_EQ(contour.size(), 4u);
  ExpectXYZ(contour[0], 0, 0, 0);
  ExpectXYZ(contour[1], 1, 0, 0);
  ExpectXYZ(contour[2], 3, 0, 0);
  ExpectXYZ(contour[3], 3, 2, 0);
  EXPECT_TRUE(PolygonToXYZVector(CSBPolygon()).empty());
}

TEST(PointGeometry, PlanarityAndCoplanarity) {
  const XYZ a = MakeXYZ(0, 0, 0), b = MakeXYZ(1, 0, 0), c = MakeXYZ(0, 1, 0), d = MakeXYZ(1, 1, 0);
  const XYZ up = MakeXYZ(1, 1, 1), nearly = MakeXYZ(2, 2, 1e-7);
  struct Case {
    const char* name;
    XYZVector v;
    bool planar;
  };
  const std::vector<Case> planar = {
      {"none", {}, false},
      {"two points", {a, b}, false},
      {"three points", {a, b, c}, true},
      {"three collinear points", {a, b, MakeXYZ(2, 0, 0)}, true},
      {"a square", {a, b, d, c}, true},
      {"off the plane", {a, b, c, up}, false},
      {"within the library's tolerance", {a, b, c, nearly}, true},
      {"collinear start, a fourth point", {a, b, MakeXYZ(2, 0, 0), c}, false},
  };
  for (const Case& k : planar) EXPECT_EQ(IsPlanar(k.v), k.planar) << k.name;

  struct PairCase {
    const char* name;
    XYZVector first, second;
    bool coplanar;
  };
  const std::vector<PairCase> pairs = {
      {"two and two points", {a, b}, {c, d}, false},
      {"empty lists", {}, {}, false},
      {"plane from the first", {a, b, c}, {d, nearly}, true},
      {"plane from the second", {d}, {a, b, c, MakeXYZ(5, 5, 0)}, true},
      {"second leaves the plane", {a, b, c}, {d, up}, false},
      {"first leaves its own plane", {a, b, c, up}, {d}, false},
      {"first has only two, both in the plane", {a, b}, {c, d, MakeXYZ(3, 2, 0)}, true},
      {"first has only two, one off the plane", {a, up}, {b, c, d}, false},
  };
  for (const PairCase& k : pairs) EXPECT_EQ(AreCoplanar(k.first, k.second), k.coplanar) << k.name;
}

TEST(PointGeometry, SamePolygon) {
  const XYZ a = MakeXYZ(0, 0, 0), b = MakeXYZ(1, 0, 0), c = MakeXYZ(1, 1, 0), d = MakeXYZ(0, 1, 0);
  const XYZ bNear = MakeXYZ(1.00005, 0, 0), bFar = MakeXYZ(1.0002, 0, 0);
  XYZ aLoose = a;
  aLoose.tolerance = 0.5;
  struct Case {
    const char* name;
    XYZVector first, second;
    bool same;
  };
  const std::vector<Case> cases = {
      {"identical", {a, b, c, d}, {a, b, c, d}, true},
      {"from another corner", {a, b, c, d}, {c, d, a, b}, true},
      {"opposite direction", {a, b, c, d}, {c, b, a, d}, true},
      {"within the tolerance", {a, b, c, d}, {a, bNear, c, d}, true},
      {"beyond the tolerance", {a, b, c, d}, {a, bFar, c, d}, false},
      {"a corner doubled", {a, b, c, d}, {a, b, b, c, d}, false},
      {"other order", {a, b, c, d}, {a, c, b, d}, false},
      {"start not found", {a, b, c, d}, {MakeXYZ(5, 5, 5), b, c, d}, false},
      {"two points", {a, b}, {a, b}, false},
      {"triangles", {a, b, c}, {b, a, c}, true},
      // The tolerance of a's point decides.
      {"a loose first point", {aLoose, b, c, d}, {MakeXYZ(0.3, 0, 0), b, c, d}, true},
      // The walk may turn round at each step, so a list that revisits a
      // corner matches another that differs from it elsewhere.
      {"walk turns round", {a, b, a, b}, {a, b, c, b}, true},
  };
  for (const Case& k : cases) EXPECT_EQ(IsSamePolygon(k.first, k.second), k.same) << k.name;
}

}  // namespace
