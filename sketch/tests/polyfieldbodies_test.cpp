// The polygon field's composite bodies: bolts from the standard table, the
// box, the cube marker, and rollers and flanged wheels sized from profiles
// of a catalogue database made for the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BexaReg.h"
#include "FiguresFixture.h"
#include "PolyField.h"
#include "StdProfile.h"
#include "kesutest/TempTree.h"

namespace {

struct Box3 {
  double lo[3] = {1e300, 1e300, 1e300};
  double hi[3] = {-1e300, -1e300, -1e300};
};

Box3 BoundsOf(const XYZVectorVector& polygons, size_t first = 0, size_t count = SIZE_MAX) {
  Box3 b;
  for (size_t i = first; i < polygons.size() && i - first < count; ++i)
    for (const XYZ& p : polygons[i]) {
      const double v[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) b.lo[k] = std::min(b.lo[k], v[k]), b.hi[k] = std::max(b.hi[k], v[k]);
    }
  return b;
}

class PolyFieldBodiesTest : public FiguresTest {};

TEST_F(PolyFieldBodiesTest, StandardBoltsByNominalSizeOrRowAndScaledByTheDiameter) {
  CPolyField bySize(&v3_, 0x808080), byRow(&v3_, 0x808080), none(&v3_);
  const XYZ p1 = MakeXYZ(0, 0, 0), p2 = MakeXYZ(100, 0, 0);
  // Set 0 has no washer under the head: head, shaft, washer, nut and tip.
  EXPECT_EQ(bySize.BuildStandardBolt(12, 0, p1, p2, 0), 8 + 26 + 26 + 8 + 26);
  EXPECT_EQ(byRow.BuildStandardBolt(0, 0, p1, p2, 0), 94);
  EXPECT_EQ(bySize.GetPolygons().size(), byRow.GetPolygons().size());
  for (size_t i = 0; i < bySize.GetPolygons().size(); ++i)
    for (size_t k = 0; k < bySize.GetPolygons()[i].size(); ++k) {
      EXPECT_EQ(bySize.GetPolygons()[i][k].x, byRow.GetPolygons()[i][k].x);
      EXPECT_EQ(bySize.GetPolygons()[i][k].y, byRow.GetPolygons()[i][k].y);
    }
  for (int size : {13, 14, 8, -1, 37, 100}) {
    none.AddPolygon({p1, p2, p1});
    EXPECT_EQ(none.BuildStandardBolt(size, 0, p1, p2, 0), 0) << size;
    EXPECT_TRUE(none.IsEmpty()) << size;
  }

  // Set 1 (washer under the head, t = 3): the head from 11 beyond p1, the
  // tip ending 1.75 t + m = 15.25 beyond p2; the washers' radius 12 is the
  // widest part.
  CPolyField full(&v3_), small(&v3_);
  EXPECT_EQ(full.BuildStandardBolt(12, 1, p1, p2, 0), 120);
  Box3 b = BoundsOf(full.GetPolygons());
  EXPECT_NEAR(b.lo[0], -11, 1e-9);
  EXPECT_NEAR(b.hi[0], 115.25, 1e-9);
  EXPECT_NEAR(b.hi[1], 12, 1e-9);
  EXPECT_FALSE(full.IsTriangulated());
  // The diameter 0.012 scales every millimetre by 0.001.
  EXPECT_EQ(small.BuildStandardBolt(12, 1, p1, MakeXYZ(0.1, 0, 0), 0.012), 120);
  for (size_t i = 0; i < full.GetPolygons().size(); ++i)
    for (size_t k = 0; k < full.GetPolygons()[i].size(); ++k) {
      EXPECT_NEAR(small.GetPolygons()[i][k].x, full.GetPolygons()[i][k].x * 0.001, 1e-12);
      EXPECT_NEAR(small.GetPolygons()[i][k].y, full.GetPolygons()[i][k].y * 0.001, 1e-12);
      EXPECT_NEAR(small.GetPolygons()[i][k].z, full.GetPolygons()[i][k].z * 0.001, 1e-12);
    }
}

TEST_F(PolyFieldBodiesTest, BoltBoxAndCubeMarker) {
  CPolyField f(&v3_, 0x123456);
  // Shaft (12 corners), head (hexagon), washer (12 corners).
  EXPECT_EQ(f.BuildBolt(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 10), 1, 2), 14 + 8 + 14);
  Box3 b = BoundsOf(f.GetPolygons());
  EXPECT_NEAR(b.lo[2], -2, 1e-9);   // the shaft starts t beyond p1
  EXPECT_NEAR(b.hi[2], 10, 1e-9);   // and ends at p2
  EXPECT_NEAR(b.hi[0], 0.85, 1e-9);  // the washer is the widest part
  EXPECT_EQ(f.BuildBolt(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 10), 0, 2), 0);
  EXPECT_TRUE(f.IsEmpty());

  EXPECT_EQ(f.BuildBox(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 5), 2, 4), 6);
  b = BoundsOf(f.GetPolygons());
  EXPECT_NEAR(b.hi[0] - b.lo[0], 2, 1e-9);
  EXPECT_NEAR(b.hi[1] - b.lo[1], 4, 1e-9);
  EXPECT_NEAR(b.hi[2] - b.lo[2], 5, 1e-9);

  struct Case {
    int mode;
    int polygons;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 12}, Case{2, 6}}) {
    CPolyField cube(&v3_, 0x123456);
    cube.AddPolygon({MakeXYZ(0, 0, 0)});
    EXPECT_EQ(cube.BuildCubeMarker(MakeXYZ(1, 1, 1), MakeXYZ(0, 0, 1), c.mode, 2), c.polygons) << c.mode;
    EXPECT_EQ(cube.GetPolygonCount(), c.polygons) << c.mode;
    if (c.mode == 0) continue;
    EXPECT_EQ(cube.GetColor(), 0x4040C0u);
    b = BoundsOf(cube.GetPolygons());
    // The cube from z 1 back to -1, the plate from -1.2 to -1.4.
    EXPECT_NEAR(b.hi[2], 1, 1e-9);
    EXPECT_NEAR(b.lo[2], c.mode == 1 ? -1.4 : -1, 1e-9) << c.mode;
    EXPECT_NEAR(b.hi[0] - b.lo[0], 2, 1e-9);
  }

  // Without a control nothing is built.
  CPolyField alone;
  const XYZ o = MakeXYZ(0, 0, 0), x = MakeXYZ(1, 0, 0);
  EXPECT_EQ(alone.BuildBolt(o, x, 1, 1), 0);
  EXPECT_EQ(alone.BuildStandardBolt(12, 0, o, x, 0), 0);
  EXPECT_EQ(alone.BuildBox(o, x, 1, 1), 0);
  EXPECT_EQ(alone.BuildCubeMarker(o, x, 1, 1), 0);
  EXPECT_EQ(alone.BuildRoller(o, "R1", 12, 1), 0);
  EXPECT_EQ(alone.BuildFlangedWheel(o, "R1", 12, 1), 0);
}

// A catalogue database with the series of the rollers and the wheels,
// added to the global catalogue for the test.
class RollerCatalogueTest : public FiguresTest {
 protected:
  void SetUp() override {
    FiguresTest::SetUp();
    path_ = tmp_.Win("rollers.bxw");
    const int db = BEXA_DB_Open(path_.c_str(), 3);
    ASSERT_GT(db, 0);
    const int s = BEXA_PRO_Create();
    // Boxes (h, b, t in cm): the outer contour gives width b and height h.
    const struct {
      const char* key;
      double h, b;
    } profiles[] = {{"\\Rollen\\R1", 4, 30}, {"\\Rollen\\R1 rolle", 12, 20},
                    {"\\Spurkranz\\S1", 16, 24}, {"\\Spurkranz\\S1 rolle", 12, 20}};
    for (const auto& p : profiles) {
      const double dims[] = {p.h, p.b, 0.5};
      ASSERT_EQ(BEXA_PRO_SetShape(s, BEXA_SHAPE_BOX, dims, 3), 0);
      ASSERT_EQ(BEXA_DB_AddProject(db, p.key, s), 0);
    }
    ASSERT_EQ(BEXA_DB_Save(db, nullptr), 0);
    BEXA_DB_Close(db);
    BEXA_PRO_Delete(s);
    ASSERT_GE(g_StdProfile.AddDatabase(path_.c_str(), FALSE), 0);
  }
  void TearDown() override {
    g_StdProfile.RemoveDatabase(path_.c_str());
    FiguresTest::TearDown();
  }
  kesutest::TempTree tmp_;
  std::string path_;
};

TEST_F(RollerCatalogueTest, RollersAndWheelsTakeTheirSizesFromTheProfiles) {
  // Millimetres divided by the scale 1000: metres.
  CPolyField roller(&v3_, 0x808080);
  const XYZ centre = MakeXYZ(1, 2, 3);
  ASSERT_EQ(roller.BuildRoller(centre, "R1", 16, 1000), 3 * 18);
  const XYZVectorVector& r = roller.GetPolygons();
  Box3 body = BoundsOf(r, 0, 18), journal = BoundsOf(r, 18, 18), other = BoundsOf(r, 36, 18);
  EXPECT_NEAR(body.lo[0], 0.9, 1e-9);  // body 0.2 wide about x = 1
  EXPECT_NEAR(body.hi[0], 1.1, 1e-9);
  EXPECT_NEAR(body.hi[1], 2.06, 1e-9);  // diameter 0.12
  EXPECT_NEAR(journal.lo[0], 0.85, 1e-9);  // to x - 0.3 / 2
  EXPECT_NEAR(journal.hi[0], 0.9, 1e-9);
  EXPECT_NEAR(journal.hi[2], 3.02, 1e-9);  // diameter 0.04
  EXPECT_NEAR(other.hi[0], 1.15, 1e-9);

  CPolyField wheel(&v3_, 0x808080);
  ASSERT_EQ(wheel.BuildFlangedWheel(centre, "S1", 16, 1000), 2 * 18);
  Box3 flange = BoundsOf(wheel.GetPolygons(), 18, 18);
  EXPECT_NEAR(flange.lo[0], 0.88, 1e-9);  // from x - 0.1 to x - 0.12
  EXPECT_NEAR(flange.hi[0], 0.9, 1e-9);
  EXPECT_NEAR(flange.hi[1], 2.08, 1e-9);  // diameter 0.16

  // A name the catalogue does not know: bodies of size 0, nothing else.
  CPolyField unknown(&v3_, 0x808080);
  EXPECT_EQ(unknown.BuildRoller(centre, "nowhere", 16, 1000), 3 * 18);
  Box3 u = BoundsOf(unknown.GetPolygons());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(u.hi[k] - u.lo[k], 0) << k;

  // The number of corners and the scale as they are given: two corners
  // make flat plates (two sides and two ends each), none no body at all; a
  // negative scale sizes like its magnitude, 0 counts as 1.
  struct Case {
    const char* what;
    int corners;
    double scale;
    int polygons;
    double bodyLength;
  };
  const Case cases[] = {
      {"two corners", 2, 1000, 2 * 4, 0.2},
      {"no corners", 0, 1000, 0, 0},
      {"negative scale", 16, -1000, 2 * 18, 0.2},
      {"scale 0", 16, 0, 2 * 18, 200},
  };
  for (const Case& c : cases) {
    CPolyField w(&v3_, 0x808080);
    EXPECT_EQ(w.BuildFlangedWheel(centre, "S1", c.corners, c.scale), c.polygons) << c.what;
    if (c.polygons == 0) continue;
    Box3 wb = BoundsOf(w.GetPolygons(), 0, c.polygons / 2);
    EXPECT_NEAR(wb.hi[0] - wb.lo[0], c.bodyLength, 1e-9) << c.what;
  }

  // The bodies on the control, next to a bolt, a box and a cube marker.
  for (CPolyField* f : {&roller, &wheel}) f->Draw();
  CPolyField bolt(&v3_, 0xA0A0A0), box(&v3_, 0x40C040), cube(&v3_);
  bolt.BuildStandardBolt(16, 1, MakeXYZ(0.6, 2, 3), MakeXYZ(0.6, 2.1, 3), 0.016);
  box.BuildBox(MakeXYZ(1.3, 1.9, 3), MakeXYZ(1.5, 1.9, 3), 0.05, 0.1);
  cube.BuildCubeMarker(MakeXYZ(1, 2.2, 3), MakeXYZ(0, 1, 0), 1, 0.05);
  for (CPolyField* f : {&bolt, &box, &cube}) f->Draw();
  SavePicture3D("sketch_polyfield_bodies.png");
  const vistrel3d::Scene& scene = *Vistrel3DShownScene(v3_.m_hWnd);
  EXPECT_GT(scene.triangles.size(), 100u);
  EXPECT_EQ(Refused(), 0);
}

}  // namespace
