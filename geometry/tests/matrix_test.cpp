#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SBGeo.h"

namespace {

constexpr double pi = std::numbers::pi;

CSBMatrix Diagonal(double a, double b, double c, double d) {
  CSBMatrix m;
  m.m[0][0] = a;
  m.m[1][1] = b;
  m.m[2][2] = c;
  m.m[3][3] = d;
  return m;
}

void ExpectMatrixNear(const CSBMatrix& a, const CSBMatrix& b, double tolerance) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << i << "," << j;
}

TEST(Matrix, IdentityAndCleanUpOfTinyCoordinates) {
  const CSBMatrix m;
  EXPECT_EQ(m.Transform(CSBPunkt(1, 2, 3)), CSBPunkt(1, 2, 3));
  const CSBPunkt cleaned = m.Transform(CSBPunkt(1e-16, 5, -1e-15));
  EXPECT_EQ(cleaned.x, 0.0);
  EXPECT_EQ(cleaned.y, 5.0);
  EXPECT_EQ(cleaned.z, 0.0);
  EXPECT_EQ(m.Transform(CSBPunkt(2e-15, 0, 0)).x, 2e-15);
}

struct TransformCase {
  const char* name;
  void (*build)(CSBMatrix&);
  CSBPunkt in, out;
};

TEST(Matrix, ElementaryTransformationsAndTheirOrder) {
  const TransformCase cases[] = {
      {"rotate x", [](CSBMatrix& m) { m.Rotate(pi / 2, 0, 0); }, {0, 1, 0}, {0, 0, 1}},
      {"rotate y", [](CSBMatrix& m) { m.Rotate(0, pi / 2, 0); }, {0, 0, 1}, {1, 0, 0}},
      {"rotate z", [](CSBMatrix& m) { m.Rotate(0, 0, pi / 2); }, {1, 0, 0}, {0, 1, 0}},
      // Within one call z acts first, then y, then x.
      {"rotate zyx", [](CSBMatrix& m) { m.Rotate(pi / 2, 0, pi / 2); }, {1, 0, 0}, {0, 0, 1}},
      {"negligible angle", [](CSBMatrix& m) { m.Rotate(1e-7, 0, 0); }, {0, 1, 0}, {0, 1, 0}},
      {"translate then rotate",
       [](CSBMatrix& m) {
         m.Translate(1, 0, 0);
         m.Rotate(0, 0, pi / 2);
       },
       {1, 0, 0},
       {1, 1, 0}},
      {"translate point", [](CSBMatrix& m) { m.Translate(CSBPunkt(1, 2, 3)); }, {1, 1, 1}, {2, 3, 4}},
      {"scale", [](CSBMatrix& m) { m.Scale(2, 0, -3); }, {1, 1, 1}, {2, 1, -3}},
  };
  for (const auto& c : cases) {
    CSBMatrix m;
    c.build(m);
    const CSBPunkt result = m.Transform(c.in);
    EXPECT_EQ(result, c.out) << c.name << ": " << result.x << "," << result.y << "," << result.z;
  }
  // The tiny cosine term of a quarter turn is cleaned to exactly 0.
  CSBMatrix quarter;
  quarter.Rotate(pi / 2, 0, 0);
  EXPECT_EQ(quarter.Transform(CSBPunkt(0, 1, 0)).y, 0.0);
  CSBMatrix unchanged;
  unchanged.Rotate(1e-7, -1e-6, 1e-6);
  ExpectMatrixNear(unchanged, CSBMatrix(), 0.0);
}

TEST(Matrix, SettersAndProduct) {
  CSBMatrix m;
  m.SetScaling(0, 2, 3);
  ExpectMatrixNear(m, Diagonal(1, 2, 3, 1), 0.0);
  m.SetTranslation(CSBPunkt(4, 5, 6));
  EXPECT_EQ(m.m[0][3], 4);
  EXPECT_EQ(m.m[2][3], 6);
  EXPECT_EQ(m.m[0][0], 1);
  m.SetRotationZ(pi / 2);
  EXPECT_DOUBLE_EQ(m.m[1][0], 1.0);
  EXPECT_DOUBLE_EQ(m.m[0][1], -1.0);
  m.SetRotationY(pi / 2);
  EXPECT_DOUBLE_EQ(m.m[0][2], 1.0);
  m.SetRotationX(pi / 2);
  EXPECT_DOUBLE_EQ(m.m[2][1], 1.0);

  CSBMatrix a, b;
  int n = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a.m[i][j] = ++n;
      b.m[i][j] = (i == j) ? 2.0 : 0.0;
    }
  const CSBMatrix product = a * b;
  EXPECT_EQ(product.m[0][0], 2.0);
  EXPECT_EQ(product.m[3][3], 32.0);
  CSBMatrix copy;
  copy.CopyFrom(a);
  EXPECT_EQ(copy.m[2][1], 10.0);
  copy = b;
  EXPECT_EQ(copy.m[2][1], 0.0);
}

TEST(Matrix, Invert) {
  CSBMatrix out;
  EXPECT_EQ(Diagonal(2, 4, 8, 1).Invert(out), 1);
  ExpectMatrixNear(out, Diagonal(0.5, 0.25, 0.125, 1), 0.0);

  CSBMatrix zero;
  for (auto& row : zero.m)
    for (double& v : row) v = 0;
  EXPECT_EQ(zero.Invert(out), 0);

  CSBMatrix equalRows;
  for (int j = 0; j < 4; ++j) equalRows.m[1][j] = equalRows.m[0][j] = j + 1.0;
  EXPECT_EQ(equalRows.Invert(out), 0);

  // A rotation inverts to its transpose; the matrix itself stays.
  CSBMatrix rotation;
  rotation.Rotate(0.3, -1.1, 2.5);
  const CSBMatrix before = rotation;
  EXPECT_EQ(rotation.Invert(out), 1);
  ExpectMatrixNear(rotation, before, 0.0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(out.m[i][j], rotation.m[j][i], 1e-12);

  // A general matrix that needs row and column exchanges.
  CSBMatrix general;
  const double values[4][4] = {{0, 2, 1, 3}, {1, 0, 0, 1}, {4, 1, 0, 2}, {0, 0, 5, 1}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) general.m[i][j] = values[i][j];
  EXPECT_EQ(general.Invert(out), 1);
  ExpectMatrixNear(general * out, CSBMatrix(), 1e-12);
  ExpectMatrixNear(out * general, CSBMatrix(), 1e-12);

  // Composed transformations undo each other.
  CSBMatrix composed;
  composed.Translate(3, -2, 7);
  composed.Rotate(0.4, 0.5, 0.6);
  composed.Scale(2, 3, 4);
  EXPECT_EQ(composed.Invert(out), 1);
  const CSBPunkt p(1.25, -4, 9);
  const CSBPunkt back = out.Transform(composed.Transform(p));
  EXPECT_NEAR(back.x, p.x, 1e-12);
  EXPECT_NEAR(back.y, p.y, 1e-12);
  EXPECT_NEAR(back.z, p.z, 1e-12);
}

}  // namespace
