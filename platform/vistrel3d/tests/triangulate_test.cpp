// Triangulate / GetTriangles as callers use them: the float count, then
// exactly that many floats; and the triangles themselves cover the polygon.
#include <cmath>

#include "Fixture3D.h"

namespace v3test {
namespace {

using vistrel3d::Vec3;

struct Case {
  const char* name;
  Floats points;  // x, y, z triples
  int triangles;
  bool simple;  // the triangles must cover the polygon with its winding
};

Vec3 At(const Floats& f, size_t i) { return {f[3 * i], f[3 * i + 1], f[3 * i + 2]}; }

TEST_F(Control3DTest, TriangulationCutsPlanePolygonsIntoTrianglesOfTheirOwnWinding) {
  const Case cases[] = {
      {"square", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 2, true},
      {"square with its first point repeated", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0}, 2, true},
      {"clockwise square", {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}, 2, true},
      {"L outline", {0, 0, 0, 3, 0, 0, 3, 1, 0, 1, 1, 0, 1, 3, 0, 0, 3, 0}, 4, true},
      {"comb with three teeth",
       {0, 0, 0, 5, 0, 0, 5, 3, 0, 4, 3, 0, 4, 1, 0, 3, 1, 0, 3, 3, 0, 2, 3, 0, 2, 1, 0, 1, 1, 0, 1, 3, 0, 0, 3, 0},
       10, true},
      {"collinear points on the edges", {0, 0, 0, 1, 0, 0, 2, 0, 0, 2, 1, 0, 2, 2, 0, 0, 2, 0, 0, 1, 0}, 2, true},
      {"tilted square in space", {0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0}, 2, true},
      {"wall face in the y-z plane", {2, 0, 0, 2, 0, -4, 2, 3, -4, 2, 3, 0}, 2, true},
      {"two points", {0, 0, 0, 1, 1, 1}, 0, false},
      {"three points on a line", {0, 0, 0, 1, 1, 1, 2, 2, 2}, 0, false},
      {"one point three times", {1, 2, 3, 1, 2, 3, 1, 2, 3}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floats in = c.points;
    const long n = static_cast<long>(in.size() / 3);
    const long floats = sketch.Triangulate(n, in.data());
    ASSERT_EQ(floats, 9L * c.triangles);
    Floats out(static_cast<size_t>(floats) + 3, 12345.0f);
    EXPECT_EQ(sketch.GetTriangles(out.data()), floats);
    EXPECT_EQ(out[static_cast<size_t>(floats)], 12345.0f) << "nothing written beyond the result";
    if (!c.simple) continue;
    std::vector<Vec3> poly;
    for (size_t i = 0; i < in.size() / 3; ++i) poly.push_back(At(in, i));
    const Vec3 normal = vistrel3d::PolygonNormal(poly);
    double area = 0;
    for (long t = 0; t < c.triangles; ++t) {
      const Vec3 a = At(out, 3 * t), b = At(out, 3 * t + 1), d = At(out, 3 * t + 2);
      const Vec3 tn = vistrel3d::Cross(b - a, d - a);
      EXPECT_GT(vistrel3d::Dot(tn, normal), 0) << "triangle " << t << " is turned over";
      area += vistrel3d::Length(tn) / 2;
    }
    EXPECT_NEAR(area, vistrel3d::Length(normal) / 2, 1e-5);
  }
}

TEST_F(Control3DTest, TriangulationOfCrossingOutlinesEndsAndGetTrianglesKeepsToTheLastResult) {
  // Before any triangulation nothing is there and nothing is written.
  float untouched[3] = {7, 7, 7};
  EXPECT_EQ(sketch.GetTriangles(untouched), 0);
  EXPECT_EQ(untouched[0], 7.0f);

  const Floats crossing[] = {
      {0, 0, 0, 2, 2, 0, 2, 0, 0, 0, 2, 0},                    // bow-tie, both halves equal
      {0, 0, 0, 3, 2, 0, 3, 0, 0, 0, 1, 0},                    // bow-tie, unequal halves
      {0, 0, 0, 4, 0, 0, 4, 4, 0, 1, -1, 0, 3, -1, 0, 0, 4, 0},  // a star of crossing edges
  };
  for (Floats c : crossing) {
    const long floats = sketch.Triangulate(static_cast<long>(c.size() / 3), c.data());
    EXPECT_EQ(floats % 9, 0);
    EXPECT_LE(floats, 9L * static_cast<long>(c.size() / 3));
  }
  // A result of no triangles empties what GetTriangles gives.
  Floats square{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  ASSERT_EQ(sketch.Triangulate(4, square.data()), 18);
  Floats line{0, 0, 0, 1, 0, 0};
  EXPECT_EQ(sketch.Triangulate(2, line.data()), 0);
  EXPECT_EQ(sketch.GetTriangles(untouched), 0);
  EXPECT_EQ(untouched[0], 7.0f);
}

}  // namespace
}  // namespace v3test
