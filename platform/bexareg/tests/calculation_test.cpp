// The section calculation against cases worked out by hand, the torsion
// rules, sub-sections, wall lines and the outline points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <string>
#include <vector>

#include "BexaReg.h"
#include "Outline.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

WLineRecord Line(double y1, double z1, double y2, double z2, double t) { return BexaWallLine(y1, z1, y2, z2, t); }

int Shape(int kind, std::vector<double> dims) {
  const int s = BEXA_PRO_Create();
  EXPECT_EQ(BEXA_PRO_SetShape(s, kind, dims.data(), static_cast<int>(dims.size())), 0);
  return s;
}

std::vector<double> Values(int s) {
  std::vector<double> v(24);
  EXPECT_EQ(BEXA_PRO_GetValues(s, v.data()), 0);
  return v;
}

void ExpectRel(double got, double want, const char* what) {
  EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::abs(want))) << what;
}

TEST(SectionCalculation, CasesWorkedOutByHand) {
  // Rectangle 6 x 10: one wall 6 long, 10 thick.
  {
    SCOPED_TRACE("rectangle");
    const int s = BEXA_PRO_Create();
    ASSERT_EQ(BEXA_PRO_AddWLine(s, Line(0, 5, 6, 5, 10)), 0);
    const auto v = Values(s);
    ExpectRel(v[0], 60, "A");
    ExpectRel(v[1], 6 * 1000 / 12.0, "Iy");
    ExpectRel(v[2], 10 * 216 / 12.0, "Iz");
    ExpectRel(v[4], 3, "y");
    ExpectRel(v[5], 5, "z");
    ExpectRel(v[13], 6 * 100 / 6.0, "Wy");
    ExpectRel(v[15], 6 * 100 / 4.0, "Wply = b·h²/4");
    ExpectRel(v[16], 10 * 36 / 4.0, "Wplz");
    BEXA_PRO_Delete(s);
  }
  // Ring D = 20, t = 2.
  {
    SCOPED_TRACE("ring");
    const double D = 20, d = 16;
    const int s = Shape(BEXA_SHAPE_CHS, {D, 2});
    const auto v = Values(s);
    const double I = kPi * (std::pow(D, 4) - std::pow(d, 4)) / 64;
    ExpectRel(v[0], kPi * (D * D - d * d) / 4, "A");
    ExpectRel(v[1], I, "Iy");
    ExpectRel(v[2], I, "Iz");
    ExpectRel(v[15], (D * D * D - d * d * d) / 6, "Wpl = (D³ − d³)/6");
    ExpectRel(v[16], (D * D * D - d * d * d) / 6, "Wplz");
    GqsRecord g{};
    BEXA_PRO_GetResultGqs(s, &g);
    EXPECT_NEAR(g.Ito + g.Itg, 2 * I, 1e-12 * I);
    EXPECT_EQ(g.phi, 0);
    BEXA_PRO_Delete(s);
  }
  // A plate with quarter-circle fillets at its four corners.
  {
    SCOPED_TRACE("rounded plate");
    const double b = 8, h = 12, r = 1.5;
    const bexa::Contour c = bexa::ContourBuilder({r, 0})
                                .Line({b - r, 0})
                                .Arc({b - r, r}, {b, r}, true)
                                .Line({b, h - r})
                                .Arc({b - r, h - r}, {b - r, h}, true)
                                .Line({r, h})
                                .Arc({r, h - r}, {0, h - r}, true)
                                .Line({0, r})
                                .Arc({r, r}, {r, 0}, true)
                                .Close();
    const bexa::Moments m = bexa::Integrate({c});
    const double A = b * h - (4 - kPi) * r * r;
    ExpectRel(m.A, A, "A");
    // About the middle: the full rectangle less four corner squares plus four
    // quarter discs (each πr⁴/16 about its centre, its centroid 4r/3π out).
    const double dq = h / 2 - r;
    const double quarter = kPi * r * r * r * r / 16 + 2 * dq * r * r * r / 3 + dq * dq * kPi * r * r / 4;
    const double square = r * (std::pow(h / 2, 3) - std::pow(h / 2 - r, 3)) / 3;
    const double Ix = b * h * h * h / 12 - 4 * (square - quarter);
    const double zc = m.Sy / m.A;
    ExpectRel(zc, h / 2, "centroid");
    ExpectRel(m.Iyy - m.A * zc * zc, Ix, "Iy");
  }
  // An angle 10 x 6 x 1 without fillets: two rectangles.
  {
    SCOPED_TRACE("angle");
    const int s = Shape(BEXA_SHAPE_ANGLE, {10, 6, 1, 0});
    const auto v = Values(s);
    // Leg 1 x 10 (centroid 0.5, 5), leg 5 x 1 (centroid 3.5, 0.5).
    const double A = 10 + 5, y = (10 * 0.5 + 5 * 3.5) / A, z = (10 * 5 + 5 * 0.5) / A;
    const double Iy = 1 * 1000 / 12.0 + 10 * (5 - z) * (5 - z) + 5 * 1 / 12.0 + 5 * (0.5 - z) * (0.5 - z);
    const double Iz = 10 * 1 / 12.0 + 10 * (0.5 - y) * (0.5 - y) + 1 * 125 / 12.0 + 5 * (3.5 - y) * (3.5 - y);
    const double Iyz = 10 * (0.5 - y) * (5 - z) + 5 * (3.5 - y) * (0.5 - z);
    ExpectRel(v[0], A, "A");
    ExpectRel(v[4], y, "y");
    ExpectRel(v[5], z, "z");
    ExpectRel(v[1], Iy, "Iy");
    ExpectRel(v[2], Iz, "Iz");
    ExpectRel(v[3], Iyz, "Iyz");
    ExpectRel(v[6], 0.5 * std::atan2(-2 * Iyz, Iy - Iz) * 180 / kPi, "phi");
    // Half the area (7.5) below the equal-area axis: the whole short leg
    // (5) and 2.5 of the long one.
    SqsRecord q{};
    BEXA_PRO_GetResultSqs(s, &q);
    ExpectRel(q.zP, 1 + 1.5, "equal-area axis");
    ExpectRel(v[19], (10 + 6 - 1) / 3.0, "It = (h + b − t)·t³/3");
    ExpectRel(q.yM, 0.5, "shear centre at the heel");
    BEXA_PRO_Delete(s);
  }
}

TEST(SectionCalculation, TorsionOfRolledIIsTheFilletFormula) {
  struct Case {
    double h, b, tw, tf, r;
  };
  for (const Case& c : {Case{20, 20, 0.9, 1.5, 1.8}, Case{30, 15, 0.71, 1.07, 1.5}, Case{10, 5, 0.4, 0.6, 0}}) {
    const int s = Shape(BEXA_SHAPE_I, {c.h, c.b, c.b, c.tw, c.tf, c.tf, c.r});
    const double third = 0.3333333333333333, t = c.tf, r = c.r, sw = c.tw, hs = c.h - c.tf - c.tf;
    const double alpha = (0.145 + 0.1 * r / t) * sw / t;
    const double D = ((t + r) * (t + r) + (r + sw * 0.25) * sw) / (2 * r + t);
    const double It = 2 * third * c.b * t * t * t * (1 - 0.63 * t / c.b) + third * hs * sw * sw * sw + 2 * alpha * D * D * D * D;
    GqsRecord g{};
    TqsRecord q{};
    ASSERT_EQ(BEXA_PRO_GetResultGqs(s, &g), 0);
    ASSERT_EQ(BEXA_PRO_GetResultTqs(s, 0, &q), 0);
    EXPECT_DOUBLE_EQ(g.Ito, It);
    EXPECT_EQ(q.It, g.Ito);
    EXPECT_EQ(g.Itg, 0);
    BEXA_PRO_Delete(s);
  }
  // Unequal flanges: the plain sum of the plates.
  const int s = Shape(BEXA_SHAPE_I, {30, 20, 10, 1, 2, 1, 0});
  GqsRecord g{};
  BEXA_PRO_GetResultGqs(s, &g);
  EXPECT_DOUBLE_EQ(g.Ito, (20 * 8 + 10 * 1 + 27 * 1) / 3.0);
  BEXA_PRO_Delete(s);
}

TEST(SectionCalculation, SubSectionsAreTheConnectedParts) {
  struct Case {
    const char* what;
    std::vector<WLineRecord> lines;
    int parts;
  };
  const Case cases[] = {
      {"an I of three walls", {Line(-5, 0, 5, 0, 1), Line(0, 0, 0, 10, 0.5), Line(-5, 10, 5, 10, 1)}, 1},
      {"a web ending on the middle of a flange", {Line(-5, 0, 5, 0, 1), Line(0, 0, 0, 10, 0.5)}, 1},
      {"two separate plates", {Line(0, 0, 5, 0, 1), Line(10, 0, 15, 0, 1)}, 2},
      {"plates that only cross", {Line(0, 0, 10, 10, 1), Line(0, 10, 10, 0, 1)}, 2},
  };
  for (const Case& c : cases) {
    const int s = BEXA_PRO_Create();
    for (const WLineRecord& w : c.lines) ASSERT_GE(BEXA_PRO_AddWLine(s, w), 0);
    EXPECT_EQ(BEXA_PRO_GetnTqs(s), c.parts) << c.what;
    EXPECT_EQ(BEXA_PRO_GetnTqe(s, 0) + (c.parts > 1 ? BEXA_PRO_GetnTqe(s, 1) : 0),
              static_cast<int>(c.lines.size()))
        << c.what;
    BEXA_PRO_Delete(s);
  }
  const int twin = Shape(BEXA_SHAPE_DOUBLE_ANGLE, {5, 5, 0.5, 0.5, 1});
  EXPECT_EQ(BEXA_PRO_GetnTqs(twin), 2);
  SqsRecord q{};
  BEXA_PRO_GetResultSqs(twin, &q);
  EXPECT_EQ(q.Ptyp, 6);
  EXPECT_DOUBLE_EQ(q.b, 11);
  BEXA_PRO_Delete(twin);
}

TEST(SectionCalculation, BadWallLinesAndShapesAreRefused) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  WLineRecord thinEnd = Line(0, 0, 1, 0, 1);
  thinEnd.t2 = 0;
  WLineRecord badValue = Line(0, 0, 1, 0, 1);
  badValue.v[3] = nan;
  const WLineRecord lines[] = {Line(1, 1, 1, 1, 1), Line(0, 0, 1, 0, 0), Line(0, 0, 1, 0, -1), thinEnd,
                               Line(0, 0, inf, 0, 1), Line(nan, 0, 1, 0, 1), badValue};
  const int s = BEXA_PRO_Create();
  for (const WLineRecord& w : lines) EXPECT_EQ(BEXA_PRO_AddWLine(s, w), -1);
  EXPECT_EQ(BEXA_PRO_GetnWLine(s), 0);

  struct Case {
    int kind;
    std::vector<double> dims;
  };
  const Case shapes[] = {
      {BEXA_SHAPE_I, {20, 10, 10, 1, 1, 1}},          // a dimension missing
      {BEXA_SHAPE_I, {20, 10, 10, -1, 1, 1, 1}},      // negative web
      {BEXA_SHAPE_I, {20, 10, 10, 1, 10, 10, 1}},     // flanges fill the height
      {BEXA_SHAPE_I, {20, 10, 10, 9, 1, 1, 1}},       // web and fillets wider than the flange
      {BEXA_SHAPE_CHS, {10, 6}},                      // wall thicker than the radius
      {BEXA_SHAPE_CHS, {nan, 1}},
      {BEXA_SHAPE_BOX, {10, 10, inf}},
      {BEXA_SHAPE_ANGLE, {5, 5, 0.5, 6}},             // fillet longer than the leg
      {BEXA_SHAPE_RHS, {10, 10, 1, 6, 1}},            // corners larger than the side
      {0, {1}},
      {42, {1, 2, 3}},
  };
  for (const Case& c : shapes) EXPECT_EQ(BEXA_PRO_SetShape(s, c.kind, c.dims.data(), static_cast<int>(c.dims.size())), -1);
  EXPECT_EQ(BEXA_PRO_GetShape(s, nullptr), 0);  // still the empty wall-line section
  BEXA_PRO_Delete(s);
}

TEST(SectionCalculation, OutlinePointsAndTheirCodes) {
  // A box: two contours of five points, the last coded -1 and back at the
  // first; the hole runs clockwise.
  const int box = Shape(BEXA_SHAPE_BOX, {10, 8, 1});
  int n = 0;
  ASSERT_EQ(BEXA_PRO_GetDrawingPoints(box, nullptr, &n), 0);
  ASSERT_EQ(n, 10);
  std::vector<BEXAdefDrawPt> p(12);
  int capacity = 7;
  ASSERT_EQ(BEXA_PRO_GetDrawingPoints(box, p.data(), &capacity), 0);
  EXPECT_EQ(capacity, 7);
  EXPECT_EQ(p[7].code, 0);  // never written past the capacity
  capacity = 12;
  ASSERT_EQ(BEXA_PRO_GetDrawingPoints(box, p.data(), &capacity), 0);
  EXPECT_EQ(capacity, 10);
  const int codes[] = {0, 1, 1, 1, -1, 0, 1, 1, 1, -1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p[static_cast<size_t>(i)].code, codes[i]) << i;
  EXPECT_EQ(p[4].x, p[0].x);
  EXPECT_EQ(p[4].y, p[0].y);
  EXPECT_EQ(p[6].x, 1);  // the hole goes up its left side first
  EXPECT_EQ(p[6].y, 9);
  BEXA_PRO_Delete(box);

  // Fillets: centres coded 2 / -2, each followed by the arc's end; no arc
  // crosses the horizontal line through its centre.
  const int i = Shape(BEXA_SHAPE_CHANNEL, {20, 7.5, 0.85, 1.15, 1.15});
  ASSERT_EQ(BEXA_PRO_GetDrawingPoints(i, nullptr, &n), 0);
  p.resize(static_cast<size_t>(n));
  ASSERT_EQ(BEXA_PRO_GetDrawingPoints(i, p.data(), &n), 0);
  int arcs = 0;
  for (size_t k = 1; k + 1 < p.size(); ++k) {
    if (p[k].code != 2 && p[k].code != -2) continue;
    ++arcs;
    const double a0 = p[k - 1].y - p[k].y, a1 = p[k + 1].y - p[k].y;
    EXPECT_GE(a0 * a1, -1e-12) << k;
  }
  EXPECT_EQ(arcs, 4);
  BEXA_PRO_Delete(i);
}

TEST(SectionCalculation, MovingAndAddingLinesToAShape) {
  const int s = Shape(BEXA_SHAPE_I, {20, 10, 10, 0.6, 1, 1, 1});
  ASSERT_EQ(BEXA_PRO_Move(s, -5, -10), 0);
  GqsRecord g{};
  BEXA_PRO_GetResultGqs(s, &g);
  EXPECT_NEAR(g.y0, 0, 1e-12);
  EXPECT_NEAR(g.z0, 0, 1e-12);
  ASSERT_EQ(BEXA_PRO_GetnWLine(s), 3);
  ASSERT_EQ(BEXA_PRO_SetWLineParam(s, 0, 2, 4), 0);
  TqeRecord web{};
  ASSERT_EQ(BEXA_PRO_GetResultTqe(s, 0, 1, &web), 0);
  EXPECT_EQ(web.r0, 1);  // the root radius travels with the web
  EXPECT_EQ(web.r3, 1);
  // A further line makes the shape wall lines: its model lines and the new one.
  ASSERT_EQ(BEXA_PRO_AddWLine(s, Line(0, -9.5, 0, -15, 0.6)), 3);
  EXPECT_EQ(BEXA_PRO_GetShape(s, nullptr), 0);
  int param = 0;
  BEXA_PRO_GetWLineParam(s, 2, &param);
  EXPECT_EQ(param, 4);
  WLineRecord w{};
  BEXA_PRO_GetWLine(s, 0, &w);
  EXPECT_DOUBLE_EQ(w.z1, -9.5);  // moved with the shape
  EXPECT_EQ(BEXA_PRO_GetnTqs(s), 1);
  EXPECT_EQ(BEXA_PRO_SetWLineGroup(s, 0, 4, "x"), -1);
  EXPECT_EQ(BEXA_PRO_SetWLineGroup(s, 0, 0, std::string(36, 'g').c_str()), -1);
  BEXA_PRO_Delete(s);
}

}  // namespace
