#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "SBGeo.h"

namespace {

constexpr double pi = std::numbers::pi;

void ExpectLine(const CSBGerade& line, const CSBPunkt& start, const CSBPunkt& end) {
  EXPECT_EQ(line.GetStart(), start) << line.start.x << "," << line.start.y << "," << line.start.z;
  EXPECT_EQ(line.GetEnd(), end) << line.GetEnd().x << "," << line.GetEnd().y << "," << line.GetEnd().z;
}

// The plane x = c, spanned along y and z.
CSBEbene PlaneX(double c) { return CSBEbene(CSBPunkt(c, 0, 0), CSBPunkt(c, 1, 0), CSBPunkt(c, 0, 1)); }

const CSBEbene kDegenerate(CSBPunkt(0, 0, 0), CSBVektor(1, 1, 0), CSBVektor(2, 2, 0));

TEST(Ebene, ConstructionAndCoordinatePlanes) {
  const CSBEbene byPoints(CSBPunkt(1, 2, 3), CSBPunkt(2, 2, 3), CSBPunkt(1, 3, 3));
  EXPECT_EQ(byPoints.origin, CSBVektor(1, 2, 3));
  EXPECT_EQ(byPoints.spanU, CSBVektor(1, 0, 0));
  EXPECT_EQ(byPoints.spanV, CSBVektor(0, 1, 0));
  const CSBEbene byVectors(CSBVektor(1, 2, 3), CSBVektor(2, 2, 3), CSBVektor(1, 3, 3));
  EXPECT_EQ(byVectors.spanU, CSBVektor(2, 2, 3));

  // Kind 1: local x along global Z, local y along global X; kind 7 is YZ.
  const CSBEbene zx(1, CSBPunkt(0, 0, 0));
  CSBPunkt global;
  EXPECT_EQ(zx.ToGlobal(CSBPunkt(1, 0, 0), global), 1);
  EXPECT_EQ(global, CSBPunkt(0, 0, 1));
  EXPECT_EQ(zx.ToGlobal(CSBPunkt(0, 1, 0), global), 1);
  EXPECT_EQ(global, CSBPunkt(1, 0, 0));
  const CSBEbene seven(7, CSBPunkt(0, 0, 0));
  EXPECT_EQ(seven.spanU, g_PlaneYZ.spanU);
  EXPECT_EQ(seven.spanV, g_PlaneYZ.spanV);

  CSBEbene assigned;
  EXPECT_EQ(assigned.IsPlaneDegenerate(), 1);
  assigned = byPoints;
  EXPECT_EQ(assigned.type, 6);
  EXPECT_EQ(assigned.ToLocal(CSBPunkt(5, 5, 5), global), 1);
  EXPECT_EQ(global, CSBPunkt(4, 3, 2));
}

TEST(Ebene, LocalSystem) {
  CSBPunkt local;
  EXPECT_EQ(g_PlaneXY.ToLocal(CSBPunkt(3, 4, 5), local), 1);
  EXPECT_EQ(local, CSBPunkt(3, 4, 5));
  EXPECT_EQ(g_PlaneYZ.ToLocal(CSBPunkt(3, 4, 5), local), 1);
  EXPECT_EQ(local, CSBPunkt(4, 5, 3));

  // An oblique plane: orthonormal local axes, z the signed distance.
  const CSBEbene oblique(CSBPunkt(1, 1, 1), CSBVektor(2, 0, 0), CSBVektor(1, 1, 0));
  EXPECT_EQ(oblique.ToLocal(CSBPunkt(4, 3, -2), local), 1);
  EXPECT_EQ(local, CSBPunkt(3, 2, -3));
  CSBPunkt back = local;
  EXPECT_EQ(oblique.ToGlobal(back), 1);
  EXPECT_EQ(back, CSBPunkt(4, 3, -2));

  const CSBEbene tilted(CSBPunkt(2, -1, 3), CSBVektor(1, 2, 3), CSBVektor(-1, 0.5, 2));
  const CSBPunkt p(7, 8, -9);
  EXPECT_EQ(tilted.ToLocal(p, local), 1);
  EXPECT_NEAR(local.Length(), p.Distance(tilted.origin), 1e-12);  // lengths are kept
  EXPECT_EQ(tilted.ToGlobal(local, back), 1);
  EXPECT_EQ(back, p);

  double d = 0;
  EXPECT_EQ(oblique.SignedDistance(CSBPunkt(0, 0, 4), d), 1);
  EXPECT_DOUBLE_EQ(d, 3.0);
  EXPECT_EQ(oblique.SignedDistance(CSBGerade(CSBPunkt(0, 0, 4), CSBPunkt(1, 0, 4)), d), 1);
  EXPECT_DOUBLE_EQ(d, 3.0);
  EXPECT_EQ(oblique.SignedDistance(CSBGerade(CSBPunkt(0, 0, 4), CSBPunkt(0, 0, 5)), d), 1);
  EXPECT_EQ(d, 0.0);  // the line meets the plane
  EXPECT_EQ(oblique.SignedDistance(g_NullLine, d), 0);
}

TEST(Ebene, DegenerateAnswersNothing) {
  CSBPunkt p(1, 2, 3);
  double value = 42;
  CSBGerade line;
  const CSBEbene planes[] = {kDegenerate, CSBEbene(), g_NullPlane,
                             CSBEbene(CSBPunkt(0, 0, 0), CSBPunkt(1, 1, 1), CSBPunkt(2, 2, 2)),  // collinear
                             CSBEbene(CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0), CSBPunkt(1, 0, 0))};
  for (const auto& plane : planes) {
    EXPECT_EQ(plane.IsPlaneDegenerate(), 1);
    EXPECT_EQ(plane.ToLocal(p), 0);
    EXPECT_EQ(p, CSBPunkt(1, 2, 3));
    EXPECT_EQ(plane.ToGlobal(p), 0);
    EXPECT_EQ(p, CSBPunkt(1, 2, 3));
    EXPECT_EQ(plane.IntersectLine(CSBGerade(CSBPunkt(0, 0, -1), CSBPunkt(0, 0, 1)), p), 0);
    EXPECT_EQ(plane.AngleToLine(CSBGerade(CSBPunkt(0, 0, -1), CSBPunkt(0, 0, 1)), value), 0);
    EXPECT_EQ(plane.AngleToPlane(g_PlaneXY, value), 0);
    EXPECT_EQ(g_PlaneXY.AngleToPlane(plane, value), 0);
    EXPECT_EQ(plane.SignedDistance(p, value), 0);
    EXPECT_EQ(plane.GetPlaneCoordinates(p, value, value), 0);
    EXPECT_EQ(plane.PerpendicularFrom(p, line), 0);
    EXPECT_EQ(plane.NormalAt(0, 0, line), 0);
    EXPECT_EQ(plane.ProjectLine(CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0)), line), 0);
    EXPECT_EQ(plane.IntersectionDirection(g_PlaneXY, line), 0);
    CArray<CSBGerade, CSBGerade&> segments;
    EXPECT_EQ(plane.ProjectLines(segments), 0);
  }
  EXPECT_EQ(value, 42);
}

struct CoordinatesCase {
  CSBPunkt point;
  int result;
  double u, v;
};

TEST(Ebene, GetPlaneCoordinates) {
  const CSBEbene oblique(CSBPunkt(1, 1, 0), CSBVektor(2, 0, 0), CSBVektor(1, 1, 0));
  const CoordinatesCase cases[] = {
      {{1, 1, 0}, 1, 0, 0},
      {{3, 1, 0}, 1, 1, 0},
      {{2, 2, 0}, 1, 0, 1},
      {{4, 2, 0}, 1, 1, 1},
      {{-2, -1, 0}, 1, -0.5, -2},
      {{4, 2, 1}, 0, 0, 0},      // off the plane
      {{4, 2, 1e-7}, 1, 1, 1},   // within the tolerance
  };
  for (const auto& c : cases) {
    double u = -99, v = -99;
    EXPECT_EQ(oblique.GetPlaneCoordinates(c.point, u, v), c.result) << c.point.x << "," << c.point.y;
    if (c.result) {
      EXPECT_NEAR(u, c.u, 1e-9);
      EXPECT_NEAR(v, c.v, 1e-9);
      EXPECT_EQ(oblique.GetPoint(u, v), c.point);
    } else {
      EXPECT_EQ(u, -99);
      EXPECT_EQ(v, -99);
    }
  }
  double u = 0;
  EXPECT_EQ(oblique.GetPlaneCoordinates(CSBPunkt(4, 2, 0), &u, nullptr), 1);
  EXPECT_NEAR(u, 1, 1e-12);
}

TEST(Ebene, IntersectLine) {
  CSBPunkt point;
  EXPECT_EQ(g_PlaneXY.IntersectLine(CSBGerade(CSBPunkt(1, 2, 3), CSBPunkt(1, 2, 4)), point), 1);
  EXPECT_EQ(point, CSBPunkt(1, 2, 0));
  EXPECT_EQ(PlaneX(2).IntersectLine(CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(1, 1, 1)), point), 1);
  EXPECT_EQ(point, CSBPunkt(2, 2, 2));
  point = CSBPunkt(9, 9, 9);
  EXPECT_EQ(g_PlaneXY.IntersectLine(CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(1, 1, 0)), point), 0);  // in the plane
  EXPECT_EQ(g_PlaneXY.IntersectLine(CSBGerade(CSBPunkt(0, 0, 1), CSBPunkt(1, 1, 1)), point), 0);  // parallel
  EXPECT_EQ(g_PlaneXY.IntersectLine(g_NullLine, point), 0);
  EXPECT_EQ(point, CSBPunkt(9, 9, 9));
}

struct PlanePlaneCase {
  const char* name;
  CSBEbene other;
  int result;
  CSBPunkt start, end;
};

TEST(Ebene, IntersectPlaneClipsToTheUnitParallelogram) {
  const PlanePlaneCase cases[] = {
      {"x = 0.5", PlaneX(0.5), 1, {0.5, 0, 0}, {0.5, 1, 0}},
      {"x = 5", PlaneX(5), 1, {5, 0, 0}, {5, 1, 0}},
      {"x + y = 0.5", CSBEbene(CSBPunkt(0.5, 0, 0), CSBPunkt(0, 0.5, 0), CSBPunkt(0.5, 0, 1)), 1, {0.5, 0, 0},
       {0, 0.5, 0}},
      {"identical", g_PlaneXY, 0, {}, {}},
      {"parallel", CSBEbene(0, CSBPunkt(0, 0, 3)), 0, {}, {}},
  };
  for (const auto& c : cases) {
    CSBGerade line(CSBVektor(7, 7, 7), CSBVektor(1, 1, 1));
    EXPECT_EQ(g_PlaneXY.IntersectPlane(c.other, line), c.result) << c.name;
    if (c.result)
      ExpectLine(line, c.start, c.end);
    else
      ExpectLine(line, CSBPunkt(7, 7, 7), CSBPunkt(8, 8, 8));
  }
}

TEST(Ebene, IntersectionDirection) {
  CSBGerade line;
  EXPECT_EQ(g_PlaneXY.IntersectionDirection(g_PlaneXY, line), 0);
  EXPECT_EQ(g_PlaneXY.IntersectionDirection(CSBEbene(0, CSBPunkt(0, 0, 4)), line), 0);
  EXPECT_EQ(g_PlaneXY.IntersectionDirection(PlaneX(3), line), 1);
  EXPECT_EQ(line.start, CSBVektor(0, 0, 0));
  EXPECT_EQ(line.direction.Cross(CSBVektor(0, 1, 0)).IsNull(), 1);
  EXPECT_EQ(line.direction.IsNull(), 0);
  // A plane through the origin: the segment lies on the intersection line.
  const CSBEbene diagonal(CSBPunkt(0, 0, 0), CSBVektor(1, -1, 0), CSBVektor(0, 0, 1));
  EXPECT_EQ(g_PlaneXY.IntersectionDirection(diagonal, line), 1);
  EXPECT_EQ(line.direction.Cross(CSBVektor(1, -1, 0)).IsNull(), 1);
}

TEST(Ebene, IsOnSameSide) {
  const struct {
    CSBPunkt a, b;
    int same;
  } cases[] = {
      {{0, 0, 1}, {5, 5, 2}, 1},
      {{0, 0, 1}, {0, 0, -1}, 0},
      {{0, 0, 1}, {3, 3, 0}, 0},   // touching counts as crossing
      {{-1, -1, 2}, {1, 1, 2}, 1},  // parallel
      {{-1, -1, 0}, {1, 1, 0}, 1},  // in the plane, through the origin
      {{1, 1, 1}, {1, 1, 1}, 1},    // a point
      {{0, 0, 5}, {0, 0, 1}, 1},    // the line crosses beyond the segment
  };
  for (const auto& c : cases) EXPECT_EQ(g_PlaneXY.IsOnSameSide(c.a, c.b), c.same) << c.a.z << " " << c.b.z;
  const CSBEbene raised(0, CSBPunkt(0, 0, 1));
  EXPECT_EQ(raised.IsOnSameSide(CSBPunkt(-1, -1, 0), CSBPunkt(1, 1, 0)), 1);  // parallel, through the origin
  EXPECT_EQ(raised.IsOnSameSide(CSBPunkt(0, 0, 0), CSBPunkt(0, 0, 2)), 0);
}

TEST(Ebene, PerpendicularAndNormal) {
  CSBGerade line;
  const CSBEbene raised(0, CSBPunkt(0, 0, 2));
  EXPECT_EQ(raised.PerpendicularFrom(CSBPunkt(1, 2, 7), line), 1);
  ExpectLine(line, CSBPunkt(1, 2, 7), CSBPunkt(1, 2, 2));
  EXPECT_EQ(raised.NormalAt(1, 2, line), 1);
  EXPECT_EQ(line.start, CSBVektor(1, 2, 2));
  EXPECT_EQ(line.direction, CSBVektor(0, 0, 1));
  const CSBEbene scaled(CSBPunkt(0, 0, 0), CSBVektor(2, 0, 0), CSBVektor(0, 3, 0));
  EXPECT_EQ(scaled.NormalAt(0.5, 0.5, line), 1);
  EXPECT_EQ(line.start, CSBVektor(1, 1.5, 0));
  EXPECT_EQ(line.direction, CSBVektor(0, 0, 6));  // not normalised
}

TEST(Ebene, Angles) {
  double angle = -1;
  EXPECT_EQ(g_PlaneXY.AngleToLine(CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 1)), angle), 1);
  EXPECT_NEAR(angle, pi / 4, 1e-12);
  EXPECT_EQ(g_PlaneXY.AngleToLine(CSBGerade(CSBPunkt(3, 3, 3), CSBPunkt(3, 3, -8)), angle), 1);
  EXPECT_NEAR(angle, pi / 2, 1e-12);
  EXPECT_EQ(g_PlaneXY.AngleToLine(CSBGerade(CSBPunkt(0, 0, 1), CSBPunkt(1, 0, 1)), angle), 1);
  EXPECT_EQ(angle, 0.0);  // parallel
  EXPECT_EQ(g_PlaneXY.AngleToLine(g_NullLine, angle), 0);
  // Steep lines whose sine rounds to 1 must still give an angle.
  for (double z : {1e9, 3.0, 1e-3}) {
    const CSBGerade steep(CSBPunkt(0.1, 0.2, 0.3), CSBPunkt(0.1, 0.2, 0.3 + z));
    EXPECT_EQ(g_PlaneXY.AngleToLine(steep, angle), 1);
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_NEAR(angle, pi / 2, 1e-9);
  }
  // A line along the normal of an oblique plane whose local height rounds to
  // a little more than the line's length.
  const CSBEbene oblique(CSBPunkt(2.0472496218873237, -0.77342783053389041, 2.3724408195435061),
                         CSBVektor(-1.3869731034155834, 0.59795636543898656, -1.5363109078827453),
                         CSBVektor(0.90241271561315806, -3.0423624523883817, 0.58765989623179049));
  const CSBGerade alongNormal(CSBVektor(0.91296217700393445, -3.8741997015847978, -3.3386437968592757),
                              oblique.spanU.Cross(oblique.spanV));
  angle = -1;
  EXPECT_EQ(oblique.AngleToLine(alongNormal, angle), 1);
  EXPECT_NEAR(angle, pi / 2, 1e-7);

  // The angle of the normals, shifted by a quarter turn.
  const struct {
    CSBEbene other;
    double angle;
  } cases[] = {
      {g_PlaneXY, -pi / 2},                                              // a = 0 exactly
      {CSBEbene(0, CSBPunkt(0, 0, 5)), -pi / 2},                         // parallel
      {PlaneX(1), pi},                                                   // a = pi/2
      {CSBEbene(CSBPunkt(0, 0, 0), CSBVektor(0, 1, 0), CSBVektor(1, 0, 0)), pi / 2},  // a = pi
      {CSBEbene(CSBPunkt(0, 0, 0), CSBVektor(1, 0, 0), CSBVektor(0, 1, 1)), 3 * pi / 4},  // a = pi/4
      {CSBEbene(CSBPunkt(0, 0, 0), CSBVektor(1, 0, 0), CSBVektor(0, -1, 1)), pi / 4},  // a = 3pi/4
  };
  for (const auto& c : cases) {
    angle = -99;
    EXPECT_EQ(g_PlaneXY.AngleToPlane(c.other, angle), 1);
    EXPECT_NEAR(angle, c.angle, 1e-12);
  }
}

TEST(Ebene, ProjectLine) {
  CSBGerade out;
  const CSBEbene raised(0, CSBPunkt(0, 0, 2));
  EXPECT_EQ(raised.ProjectLine(CSBGerade(CSBPunkt(0, 0, 5), CSBPunkt(3, 4, -1)), out), 1);
  ExpectLine(out, CSBPunkt(0, 0, 2), CSBPunkt(3, 4, 2));
  EXPECT_EQ(raised.ProjectLine(CSBGerade(CSBPunkt(1, 1, 5), CSBPunkt(1, 1, -1)), out), 0);  // to a point
  EXPECT_EQ(raised.ProjectLine(g_NullLine, out), 0);
}

TEST(Ebene, ProjectLinesMergesTouchingSegments) {
  const struct {
    const char* name;
    std::vector<CSBGerade> in;
    std::vector<CSBGerade> out;
  } cases[] = {
      {"touching",
       {CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0)), CSBGerade(CSBPunkt(1, 0, 0), CSBPunkt(2, 0, 0))},
       {CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(2, 0, 0))}},
      {"gap",
       {CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0)), CSBGerade(CSBPunkt(1.5, 0, 0), CSBPunkt(2, 0, 0))},
       {CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0)), CSBGerade(CSBPunkt(1.5, 0, 0), CSBPunkt(2, 0, 0))}},
      {"projected and chained",
       {CSBGerade(CSBPunkt(2, 0, 5), CSBPunkt(3, 0, 1)), CSBGerade(CSBPunkt(0, 1, 0), CSBPunkt(0, 2, 0)),
        CSBGerade(CSBPunkt(0, 0, 3), CSBPunkt(1, 0, 3)), CSBGerade(CSBPunkt(1, 0, -1), CSBPunkt(2, 0, -1)),
        CSBGerade(CSBPunkt(5, 5, 5), CSBPunkt(5, 5, 9))},
       {CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(3, 0, 0)), CSBGerade(CSBPunkt(0, 1, 0), CSBPunkt(0, 2, 0)),
        CSBGerade(CSBPunkt(5, 5, 5), CSBPunkt(5, 5, 9))}},  // a point stays as it was
      {"overlapping", {CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(2, 0, 0)), CSBGerade(CSBPunkt(3, 0, 0), CSBPunkt(1, 0, 0))},
       {CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(3, 0, 0))}},
  };
  for (const auto& c : cases) {
    CArray<CSBGerade, CSBGerade&> segments;
    for (CSBGerade line : c.in) segments.Add(line);
    EXPECT_EQ(g_PlaneXY.ProjectLines(segments), 1);
    ASSERT_EQ(segments.GetSize(), static_cast<INT_PTR>(c.out.size())) << c.name;
    for (size_t i = 0; i < c.out.size(); ++i) {
      SCOPED_TRACE(c.name);
      ExpectLine(segments[static_cast<INT_PTR>(i)], c.out[i].GetStart(), c.out[i].GetEnd());
    }
  }
}

TEST(Ebene, GetEdges) {
  std::vector<CSBGerade> edges(9);
  const CSBEbene plane(CSBPunkt(1, 1, 1), CSBVektor(2, 0, 0), CSBVektor(0, 3, 0));
  EXPECT_EQ(plane.GetEdges(edges), 1);
  ASSERT_EQ(edges.size(), 4u);
  ExpectLine(edges[0], CSBPunkt(1, 1, 1), CSBPunkt(3, 1, 1));
  ExpectLine(edges[1], CSBPunkt(1, 1, 1), CSBPunkt(1, 4, 1));
  ExpectLine(edges[2], CSBPunkt(3, 1, 1), CSBPunkt(3, 4, 1));
  ExpectLine(edges[3], CSBPunkt(1, 4, 1), CSBPunkt(3, 4, 1));
}

TEST(Ebene, TransformationsMoveTheWholePlane) {
  CSBEbene plane(CSBPunkt(1, 0, 0), CSBVektor(1, 0, 0), CSBVektor(0, 1, 0));
  plane.Rotate(0, 0, pi / 2);
  EXPECT_EQ(plane.origin, CSBVektor(0, 1, 0));
  EXPECT_EQ(plane.spanU, CSBVektor(0, 1, 0));
  EXPECT_EQ(plane.spanV, CSBVektor(-1, 0, 0));
  plane.Translate(1, 2, 3);
  EXPECT_EQ(plane.origin, CSBVektor(1, 3, 3));
  plane.Translate(CSBPunkt(-1, -3, -3));
  EXPECT_EQ(plane.origin, CSBVektor(0, 0, 0));
  plane.Scale(2, 3, 4);
  EXPECT_EQ(plane.spanU, CSBVektor(0, 3, 0));
  EXPECT_EQ(plane.spanV, CSBVektor(-2, 0, 0));
  // The matrices follow the vectors.
  CSBPunkt local;
  EXPECT_EQ(plane.ToLocal(CSBPunkt(0, 1, 0), local), 1);
  EXPECT_EQ(local, CSBPunkt(1, 0, 0));

  CSBMatrix flatten;
  flatten.SetScaling(1, 1, 1);
  flatten.m[1][1] = 0;  // maps every point onto y = 0
  CSBEbene upright(CSBPunkt(0, 0, 0), CSBVektor(0, 1, 0), CSBVektor(0, 0, 1));
  EXPECT_EQ(upright.Transform(flatten), 0);
  EXPECT_EQ(upright.IsPlaneDegenerate(), 1);
}

TEST(Flaeche, DefaultAnswers) {
  const CSBFlaeche area;
  EXPECT_EQ(area.IsDegenerate(), 0);
  double param = 5;
  EXPECT_EQ(area.IsOnBoundary(CSBPunkt(0, 0, 0), &param, 1), 0);
  EXPECT_EQ(param, 5);
  CArray<CSBPunkt, CSBPunkt&> points;
  EXPECT_EQ(area.Intersect(CSBGerade(CSBPunkt(0, 0, 0), CSBPunkt(1, 0, 0)), points), 0);
  EXPECT_EQ(points.GetSize(), 0);
  EXPECT_EQ(area.Contains(CSBPunkt(0, 0, 0)), 0);
  CSBFlaeche placed;
  placed.Set(CSBPunkt(4, 5, 6), CSBVektor(1, 0, 0), CSBVektor(0, 1, 0));
  EXPECT_EQ(placed.GetCentroid(), CSBPunkt(4, 5, 6));
  EXPECT_EQ(placed.GetCentroid().type, 1);
  const CSBEbene* asPlane = &placed;
  EXPECT_EQ(asPlane->type, 8);
}

}  // namespace
