// The polygon field: list operations, lofts and sweeps, drawing on the 3D
// control (and a control that fails), triangulation, cuts and the document
// form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Fixture3DSketch.h"
#include "PolyField.h"
#include "VAVIR.h"
#include "msgbox.h"
#include "pointgeometry.h"

namespace {

// Corners run counter-clockwise from the lower left around the origin, and the first is not
// repeated. The bodies' end faces close the ring themselves.
XYVector Rectangle(double w, double h) {
  return MakeXYVector(MakeXY(-w / 2, -h / 2), MakeXY(w / 2, -h / 2), MakeXY(w / 2, h / 2), MakeXY(-w / 2, h / 2));
}

// n is passed separately because end faces repeat their first point. Averaging all five points of
// a square's ring would pull the centre towards that corner, so callers pass 4.
XYZ Centre(const XYZVector& ring, size_t n) {
  XYZ c = MakeXYZ(0, 0, 0);
  for (size_t i = 0; i < n; ++i) c = MakeXYZ(c.x + ring[i].x / n, c.y + ring[i].y / n, c.z + ring[i].z / n);
  return c;
}

double Dot(XYZ a, XYZ b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
XYZ Minus(XYZ a, XYZ b) { return MakeXYZ(a.x - b.x, a.y - b.y, a.z - b.z); }

// The lowest and highest value of one axis over all points.
std::pair<double, double> Range(const XYZVectorVector& polygons, double XYZ::* axis) {
  // The start values lie outside any real coordinate, so the first point replaces both. A list
  // without points returns them unchanged, and a comparison with expected bounds then fails.
  double lo = 1e300, hi = -1e300;
  for (const XYZVector& p : polygons)
    for (const XYZ& q : p) lo = std::min(lo, q.*axis), hi = std::max(hi, q.*axis);
  return {lo, hi};
}

// A 2 x 2 x 2 cube about the origin.
CPolyField Cube(CVistrel3D* graph) {
  // The cube has six polygons and is not triangulated. The control may be null, which some
  // clipping tests use to get a field that cannot be triangulated.
  CPolyField cube(graph, 0x4080C0, TRUE);
  cube.BuildExtrusion(MakeXYZ(0, 0, -1), MakeXYZ(0, 0, 1), Rectangle(2, 2));
  return cube;
}

// Three points fix the plane. Which half survives a cut is decided by the reference point and the
// keep flag given to the clipping call, not by the order of these points.
CSBEbene PlaneZ0() { return MakeEbene(MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)); }

TEST(PolyFieldLists, AddingClearsTheTriangulatedFlagExceptAppendingTwoTriangulatedFields) {
  CVistrel3D* none = nullptr;
  CPolyField a(none), b(none);
  a.AddPolygon(XYZVector{MakeXYZ(0, 0, 0)});
  EXPECT_FALSE(a.IsTriangulated());
  // Triangulated fields come only from triangulation or a document.
  const int doc = VAVIR_CreateDoc("");
  // The document is only a way to set the flag from outside: any value other than 0, here 7, reads
  // as true. The single polygon has no points and just gives each field a count of 1.
  const int root = VAVIR_GetRootElement(doc);
  const int e = VAVIR_AddChildElement(root, "f");
  VAVIR_SetInt(e, "istriangulated", 7);
  VAVIR_AddChildElement(e, "polygon");
  // Reading replaces the polygon added above, so a holds 1 polygon and not 2 when b is appended.
  a.ReadFromDocument(root, "f");
  b.ReadFromDocument(root, "f");
  // The fields keep their own copies, so the document can be closed before they are used.
  VAVIR_CloseDoc(doc);
  ASSERT_TRUE(a.IsTriangulated());
  a.Append(b);
  EXPECT_TRUE(a.IsTriangulated());
  EXPECT_EQ(a.GetPolygonCount(), 2);
  // Source and target are the same field. It must double from 2 to 4, and not go on copying the
  // polygons it has just added.
  a.AppendTranslated(a, MakeXYZ(1, 0, 0));
  EXPECT_TRUE(a.IsTriangulated());
  EXPECT_EQ(a.GetPolygonCount(), 4);
  // A polygon without points is enough to clear the flag.
  a.AddPolygons({{}});
  EXPECT_FALSE(a.IsTriangulated());
  // One side without the flag is enough: b had it, a has just lost it, and the joined field must
  // not claim to hold only triangles.
  b.Append(a);
  EXPECT_FALSE(b.IsTriangulated());
}

// First and last are both included, so 1..2 of four leaves 0 and 3. A range that is reversed or
// leaves 0..3 at either end is refused as a whole and not clamped: 2..4 removes nothing, although
// 2 and 3 exist.
TEST(PolyFieldLists, RemovingOutOfRangeChangesNothing) {
  struct Case {
    int first, last;
    std::vector<double> left;  // the x of each remaining polygon
  };
  const Case cases[] = {{0, 0, {1, 2, 3}}, {1, 2, {0, 3}}, {0, 3, {}},     {2, 4, {0, 1, 2, 3}},
                        {3, 2, {0, 1, 2, 3}}, {-1, 1, {0, 1, 2, 3}}, {3, 3, {0, 1, 2}}};
  for (const Case& c : cases) {
    CPolyField f;
    // The x coordinate is the polygon's original index, so the remaining values show which ones
    // were removed and that the order held.
    for (int i = 0; i < 4; ++i) f.AddPolygon({MakeXYZ(i, 0, 0)});
    f.RemovePolygons(c.first, c.last);
    std::vector<double> left;
    for (const XYZVector& p : f.GetPolygons()) left.push_back(p[0].x);
    EXPECT_EQ(left, c.left) << c.first << ".." << c.last;
  }
  CPolyField f;
  f.AddPolygon({MakeXYZ(0, 0, 0)});
  f.RemovePolygon(1);
  f.RemovePolygon(-1);
  EXPECT_EQ(f.GetPolygonCount(), 1);
  f.RemovePolygon(0);
  EXPECT_TRUE(f.IsEmpty());
}

// Two rings of n points give n sides and 2 end faces, so four points give 6. A ring of one point
// pairs with each point of the other ring and also gives 6. Unequal rings and an empty ring give
// 0.
TEST(PolyFieldBodies, LoftsJoinEqualRingsOrARingOfOnePointAndNothingElse) {
  const XYZVector four = XYVectorToXYZVector(Rectangle(2, 2), 0);
  const XYZVector three = {MakeXYZ(0, 0, 1), MakeXYZ(1, 0, 1), MakeXYZ(0, 1, 1)};
  const XYZVector apex = {MakeXYZ(0, 0, 3)};
  struct Case {
    XYZVector a, b;
    int count;
  };
  const Case cases[] = {{four, four, 6}, {four, three, 0}, {four, apex, 6}, {apex, four, 6}, {{}, four, 0}, {{}, {}, 0}};
  for (const Case& c : cases) {
    CPolyField f;
    // The field starts with a polygon so that the count also shows that building replaces the
    // content, even when the loft fails and leaves nothing.
    f.AddPolygon(apex);
    EXPECT_EQ(f.BuildLoft(c.a, c.b), c.count) << c.a.size() << "/" << c.b.size();
    EXPECT_EQ(f.GetPolygonCount(), c.count);
  }
  CPolyField pyramid;
  pyramid.BuildLoft(four, apex);
  // Sides come first, at 0 to 3, then the end face of the first ring at 4 and that of the second
  // at 5. Towards an apex a side still has its points 1 and 2 on the second ring, and both are the
  // apex. The apex end face is that one point and its repetition, hence size 2.
  const XYZVectorVector p = pyramid.GetPolygons();
  // The sides run from the ring to the apex; the end faces repeat their first point.
  EXPECT_EQ(p[1][1].z, 3);
  EXPECT_EQ(p[1][2].z, 3);
  ASSERT_EQ(p[4].size(), 5u);
  EXPECT_EQ(p[4][4].x, p[4][0].x);
  ASSERT_EQ(p[5].size(), 2u);
}

TEST(PolyFieldBodies, ExtrusionAlongZGivesFourSidesAndTwoClosedEnds) {
  CPolyField f;
  ASSERT_EQ(f.BuildExtrusion(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 5), Rectangle(2, 1)), 6);
  const XYZVectorVector p = f.GetPolygons();
  // Sides are open rings of four points, while the end faces below carry a fifth that repeats the
  // first.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i].size(), 4u);
  ASSERT_EQ(p[4].size(), 5u);
  ASSERT_EQ(p[5].size(), 5u);
  for (const XYZ& q : p[4]) EXPECT_NEAR(q.z, 0, 1e-12);
  for (const XYZ& q : p[5]) EXPECT_NEAR(q.z, 5, 1e-12);
  // Built points must carry the standard tolerance, as points read from a document do.
  for (const XYZ& q : p[5]) EXPECT_EQ(q.tolerance, kXYZTolerance);
}

// Whatever the direction, ring A sits centred on the start and ring B on the
// end, both square to the direction, at the section's size.
TEST(PolyFieldBodies, SweepsPutTheirEndRingsSquareOnBothEndsInEveryDirection) {
  // Every sign combination except 0, 0, 0 makes 26 directions: along the axes, in the coordinate
  // planes and through all eight octants. The three sizes differ, so swapping two axes cannot go
  // unnoticed.
  std::vector<XYZ> directions;
  const double size[3] = {3, 1.5, 2.25};
  for (int sx = -1; sx <= 1; ++sx)
    for (int sy = -1; sy <= 1; ++sy)
      for (int sz = -1; sz <= 1; ++sz)
        if (sx || sy || sz) directions.push_back(MakeXYZ(sx * size[0], sy * size[1], sz * size[2]));
  // Components of a few millionths count as 0; the body must not land on
  // the other side of the start because of them.
  directions.push_back(MakeXYZ(-3, 0, 1e-6));
  directions.push_back(MakeXYZ(-3, 2, -1e-6));
  directions.push_back(MakeXYZ(4e-6, 2, 0));
  // The start lies off the origin, so a turn about the wrong point would move the rings.
  const XYZ start = MakeXYZ(1, -2, 0.5);
  for (const XYZ& d : directions) {
    const XYZ end = MakeXYZ(start.x + d.x, start.y + d.y, start.z + d.z);
    CPolyField f;
    ASSERT_EQ(f.BuildExtrusion(start, end, Rectangle(2, 1)), 6);
    const XYZVectorVector p = f.GetPolygons();
    const double length = std::sqrt(Dot(d, d));
    // Four points only: the fifth of each end face repeats the first.
    const XYZ ca = Centre(p[4], 4), cb = Centre(p[5], 4);
    const std::string what = std::to_string(d.x) + "," + std::to_string(d.y) + "," + std::to_string(d.z);
    EXPECT_NEAR(Distance3D(ca, start), 0, 1e-5) << what;
    EXPECT_NEAR(Distance3D(cb, end), 0, 1e-5) << what;
    for (int i = 0; i < 4; ++i) {
      // The projection of a corner's offset from the centre onto the unit direction. It is 0 when
      // the ring stands square to the sweep. The bound is 1e-5, because components of some
      // millionths are dropped when the body is turned.
      EXPECT_NEAR(Dot(Minus(p[4][i], ca), d) / length, 0, 1e-5) << what;
      EXPECT_NEAR(Dot(Minus(p[5][i], cb), d) / length, 0, 1e-5) << what;
    }
    // Edge lengths are held to 1e-9, since turning the section must neither scale nor shear it.
    EXPECT_NEAR(Distance3D(p[4][0], p[4][1]), 2, 1e-9) << what;
    EXPECT_NEAR(Distance3D(p[4][1], p[4][2]), 1, 1e-9) << what;
  }
}

// The wall sketches sweep their bodies along -z; along +z the section comes
// out mirrored.
TEST(PolyFieldBodies, ASweepAlongPlusZTurnsTheSectionOverAndOneAlongMinusZKeepsIt) {
  // The section has no symmetry, so a mirrored x shows: its corner (1, 0) lands at x = -1 going up
  // and at 1 going down, while the y of (0, 2) stays 2 both ways.
  const XYVector section = MakeXYVector(MakeXY(1, 0), MakeXY(0, 2), MakeXY(0, 0));
  CPolyField up, down;
  up.BuildExtrusion(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 4), section);
  down.BuildExtrusion(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, -4), section);
  const XYZ u = up.GetPolygons()[4][0], d = down.GetPolygons()[4][0];
  EXPECT_NEAR(u.x, -1, 1e-12);
  EXPECT_NEAR(d.x, 1, 1e-12);
  EXPECT_NEAR(up.GetPolygons()[4][1].y, 2, 1e-12);
  EXPECT_NEAR(down.GetPolygons()[4][1].y, 2, 1e-12);
}

// Mirroring at 2 takes x = 1 to 2 * 2 - 1 = 3, and at -1 takes y = 2 to -4. The turn about x makes
// (1, 2, 3) into (1, -3, 2), and the turn about y makes that (2, -3, -1); the other order would
// give another point. Turning by 1e-7 would shift y by 3e-7, far more than the bound of 1e-12, so
// the skipping is really seen.
TEST(PolyFieldBodies, TransformsMoveEveryPoint) {
  struct Case {
    const char* what;
    std::function<void(CPolyField&)> apply;
    XYZ expected;  // where (1, 2, 3) goes
  };
  const Case cases[] = {
      {"scale", [](CPolyField& f) { f.Scale(MakeXYZ(2, -1, 0.5)); }, MakeXYZ(2, -2, 1.5)},
      {"translate", [](CPolyField& f) { f.Translate(MakeXYZ(1, 1, -3)); }, MakeXYZ(2, 3, 0)},
      {"mirror x", [](CPolyField& f) { f.MirrorX(2); }, MakeXYZ(3, 2, 3)},
      {"mirror y", [](CPolyField& f) { f.MirrorY(-1); }, MakeXYZ(1, -4, 3)},
      // About x first (y -> z), then about y (z -> x).
      {"rotate x then y", [](CPolyField& f) { f.Rotate(M_PI / 2, M_PI / 2, 0); }, MakeXYZ(2, -3, -1)},
      {"a tiny angle is skipped", [](CPolyField& f) { f.Rotate(1e-7, 0, 0); }, MakeXYZ(1, 2, 3)},
  };
  for (const Case& c : cases) {
    CPolyField f;
    f.AddPolygon({MakeXYZ(1, 2, 3)});
    c.apply(f);
    const XYZ p = f.GetPolygons()[0][0];
    EXPECT_NEAR(p.x, c.expected.x, 1e-12) << c.what;
    EXPECT_NEAR(p.y, c.expected.y, 1e-12) << c.what;
    EXPECT_NEAR(p.z, c.expected.z, 1e-12) << c.what;
  }
}

TEST(PolyFieldHelpers, ListHelpers) {
  INTVector v{3, 1, 3, 2, 1};
  // The first occurrence of each number stays and the order is kept; sorting is a separate step.
  RemoveDuplicateInts(&v);
  EXPECT_EQ(v, (INTVector{3, 1, 2}));
  SortInts(&v, TRUE);
  EXPECT_EQ(v, (INTVector{1, 2, 3}));
  SortInts(&v, FALSE);
  EXPECT_EQ(v, (INTVector{3, 2, 1}));
  // Strictly closer than the tolerance on all three axes.
  XYZVector points{MakeXYZ(0, 0, 0), MakeXYZ(0.00005, 0, 0), MakeXYZ(0.0001, 0, 0), MakeXYZ(0, 0, 0.00005)};
  // Points are compared with those kept, not with those already dropped. 0.00005 goes because it
  // is near 0, but 0.0001 stays: it is exactly one tolerance from 0, and its near neighbour is
  // gone.
  RemoveDuplicatePoints(&points);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].x, 0.0001);
  XYZVector ring{MakeXYZ(1, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(2, 1, 0), MakeXYZ(2, 2, 0), MakeXYZ(0, 2, 0),
                 MakeXYZ(0, 0, 0)};
  // The first point (1, 0) lies between the last and the second, so the test also runs across the
  // end of the list. It and (2, 1) go, which leaves four of six.
  RemoveCollinearPoints(&ring);
  EXPECT_EQ(ring.size(), 4u);
  XYZVectorVector copy{{MakeXYZ(9, 9, 9)}};
  // The old content of the target is replaced, and an empty polygon is copied as an empty polygon
  // so that indexes still match.
  CopyPolygonList({{MakeXYZ(1, 0, 0)}, {}}, &copy);
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy[0][0].x, 1);
}

// Calls() and CallNames() give what the control was asked since the last look, so each check sees
// only the draws after the previous one.
class PolyFieldDrawTest : public Sketch3DTest {};

// Edge mode joins neighbouring points only and does not close the ring, so four points give three
// segments. Face mode leaves out polygons without points but still sends one of a single point.
TEST_F(PolyFieldDrawTest, DrawSendsStyleFacesOrOpenEdgeChains) {
  const XYZVector square{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(0, 1, 0)};
  struct Case {
    const char* what;
    COLORREF color;
    XYZVectorVector polygons;
    BOOL asEdges;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"an empty field calls nothing at all", 0xFF, {}, FALSE, {}},
      {"no colour of its own: no style", kPolyFieldNoColor, {square}, FALSE, {"DrawPolygonPtr"}},
      {"a square as edges: three segments", 0xFF, {square}, TRUE,
       {"SetStyle", "DrawPolyline", "DrawPolyline", "DrawPolyline"}},
      {"faces: every polygon with a point", 0xFF, {square, {}, {MakeXYZ(0, 0, 0)}}, FALSE,
       {"SetStyle", "DrawPolygonPtr", "DrawPolygonPtr"}},
  };
  for (const Case& c : cases) {
    CPolyField f(&v3_, c.color, TRUE);
    f.AddPolygons(c.polygons);
    // The result is 0 in every case, so success has to be judged by the calls and not by the
    // return value.
    EXPECT_EQ(f.Draw(nullptr, c.asEdges, FALSE), 0);
    EXPECT_EQ(CallNames(), c.calls) << c.what;
  }
  CPolyField f(&v3_, 0x123456, FALSE);
  f.AddPolygon(square);
  f.Draw(nullptr, TRUE, FALSE);
  const std::vector<std::string> calls = Calls();
  // 0x123456 is 1193046 in decimal, and the 0 after it is the field's reflective flag.
  EXPECT_EQ(calls[0], "SetStyle(1193046, 0, \"\", 0, 0)");
  // Entry 0 is the style, so entry 3 is the third and last segment, from (1, 1, 0) to (0, 1, 0).
  EXPECT_EQ(calls[3], "DrawPolyline(2, [1 1 0 0 1 0])");
}

// A field made without a control has none: it draws nothing and says 0,
// also after SetGraph(null); a control handed to Draw is used.
TEST_F(PolyFieldDrawTest, AFieldWithoutAControlDrawsNothing) {
  CPolyField f;
  f.AddPolygon({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)});
  EXPECT_EQ(f.GetGraph(), nullptr);
  EXPECT_EQ(f.Draw(), 0);
  f.DrawMulticoloured(nullptr);
  // Without a control there are no triangles to return, and the polygon must stay instead of being
  // replaced by an empty result.
  EXPECT_EQ(f.Triangulate(), 0);
  EXPECT_EQ(f.GetPolygonCount(), 1);
  // The polygon has three points, but the field is not flagged as triangulated, so the cut would
  // need a control and leaves the field alone.
  f.ClipByPlane(PlaneZ0(), 0, 0, 1, TRUE, TRUE);
  EXPECT_EQ(f.GetPolygonCount(), 1);
  EXPECT_TRUE(Calls().empty());
  f.SetGraph(&v3_);
  // A copy takes over the pointer to the control, so both fields draw on the same one.
  const CPolyField copy(f);
  EXPECT_EQ(copy.GetGraph(), &v3_);
  f.SetGraph(nullptr);
  EXPECT_EQ(f.Draw(), 0);
  EXPECT_TRUE(Calls().empty());
  f.Draw(&v3_);
  // No style call appears, because a field made without arguments has no colour of its own.
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"DrawPolygonPtr"}));
}

// Each polygon sends a style and a face, so the style of polygon i is entry 2 * i. Entry 16 is the
// ninth colour, and entry 18, the tenth polygon, is the first colour again. The field's own colour
// is not used.
TEST_F(PolyFieldDrawTest, MulticolouredCyclesNineColours) {
  CPolyField f(&v3_, 0xFF, TRUE);
  for (int i = 0; i < 10; ++i) f.AddPolygon({MakeXYZ(i, 0, 0), MakeXYZ(i + 1, 0, 0), MakeXYZ(i, 1, 0)});
  f.DrawMulticoloured(nullptr);
  const std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 20u);
  EXPECT_EQ(calls[0], "SetStyle(128, 1, \"\", 0, 0)");
  EXPECT_EQ(calls[16], "SetStyle(16725895, 1, \"\", 0, 0)");
  EXPECT_EQ(calls[18], "SetStyle(128, 1, \"\", 0, 0)");
}

// A window that is no control answers no call: every face fails, each is
// reported (with show-errors) in the error box and the dump box, and the
// next face is tried.
TEST_F(PolyFieldDrawTest, AFailingFaceIsReportedAndDrawingGoesOn) {
  CVistrel3D plain;
  ASSERT_TRUE(plain.CWnd::CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, host_.m_hWnd, nullptr));
  CPolyField f(&plain, kPolyFieldNoColor, TRUE);
  f.AddPolygon({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)});
  f.AddPolygon({MakeXYZ(0, 0, 1)});
  {
    // The scripted boxes take the place of real ones, so the test can read them and does not wait
    // for a click.
    KesuScriptedMessageBoxes boxes;
    EXPECT_EQ(f.Draw(nullptr, FALSE, FALSE), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
  }
  KesuScriptedMessageBoxes boxes;
  EXPECT_EQ(f.Draw(nullptr, FALSE, TRUE), 0);
  // Two faces give two boxes each: the error at 0 and 2, the dump of the polygon at 1 and 3.
  ASSERT_EQ(boxes.Boxes().size(), 4u);
  EXPECT_EQ(boxes.Boxes()[0].text,
            "DEBUG-MESSAGE: CPolyField::Draw(..) ==> Fehler in der Methode DrawPolygonPtr bei Polygon Nr. 0\n"
            "Nachfolgend das Polygon!");
  // 0xF0 masks out the icon part of the box type, so the buttons do not matter.
  EXPECT_EQ(boxes.Boxes()[0].type & 0xF0u, static_cast<UINT>(MB_ICONERROR));
  EXPECT_NE(boxes.Boxes()[1].text.find("XYZVector"), std::string::npos);
  EXPECT_NE(boxes.Boxes()[2].text.find("Polygon Nr. 1\n"), std::string::npos);
  plain.DestroyWindow();
  // A face of more corners than the control can count fails the same way
  // (not sent with a wrapped count); the next one is drawn.
  CPolyField huge(&v3_, kPolyFieldNoColor, TRUE);
  huge.AddPolygon(XYZVector(40000, MakeXYZ(0, 0, 0)));
  huge.AddPolygon({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)});
  huge.Draw(nullptr, FALSE, FALSE);
  // The single entry belongs to the second face; the first one never reaches the control.
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"DrawPolygonPtr"}));
}

// The square loses its closing point and gives two triangles. In the second polygon 1.00001 is
// within the tolerance of 1, so two points remain and no triangle comes of it.
TEST_F(PolyFieldDrawTest, TriangulationDropsRepeatedPointsAndPolygonsWithoutArea) {
  CPolyField f(&v3_, 0xFF, TRUE);
  f.AddPolygon({MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(2, 2, 0), MakeXYZ(0, 2, 0), MakeXYZ(0, 0, 0)});
  f.AddPolygon({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1.00001, 0, 0)});
  EXPECT_EQ(f.Triangulate(), 2);
  EXPECT_TRUE(f.IsTriangulated());
  // The repetition went before the control saw the square.
  const std::vector<std::string> calls = Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].substr(0, 14), "Triangulate(4,");
  for (const XYZVector& t : f.GetPolygons()) {
    ASSERT_EQ(t.size(), 3u);
    // Triangulating may use the existing corners only and must not add points.
    for (const XYZ& p : t) EXPECT_TRUE((p.x == 0 || p.x == 2) && (p.y == 0 || p.y == 2));
  }
  // The list starts with an old polygon to show that the result replaces it. A polygon of one
  // point adds nothing, and two points give 0 and an empty list.
  XYZVectorVector out{{MakeXYZ(5, 5, 5)}};
  EXPECT_EQ(TriangulatePolygons3D(&v3_, {{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(0, 1, 0)},
                                         {MakeXYZ(0, 0, 0)}},
                                  &out),
            2);
  EXPECT_EQ(out.size(), 2u);
  EXPECT_EQ(TriangulatePolygon3D(&v3_, {MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0)}, &out), 0);
  EXPECT_TRUE(out.empty());
}

// The reference point is the origin; keep set means its side stays, keep clear means the other
// side does. The plane x = 1 meets the edges at (1, 0) and (1, 1). Keeping the origin's side
// leaves two corners and these two points, keeping the other side leaves (2, 0) and the same two.
TEST(PolyFieldClip, TrianglesAreCutThroughOneOrTwoEdges) {
  const XYZVector t{MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(0, 2, 0)};
  const CSBEbene x1 = MakeEbene(MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(1, 0, 1));
  const CSBEbene x5 = MakeEbene(MakeXYZ(5, 0, 0), MakeXYZ(5, 1, 0), MakeXYZ(5, 0, 1));
  struct Case {
    const char* what;
    CSBEbene plane;
    BOOL keep;
    XYZVector expected;
  };
  const Case cases[] = {
      {"two vertices kept: a quadrilateral", x1, TRUE,
       {MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(0, 2, 0)}},
      {"one vertex kept: a triangle starting there", x1, FALSE,
       {MakeXYZ(2, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0)}},
      {"not cut: unchanged", x5, TRUE, t},
      {"all on the removed side: nothing", x5, FALSE, {}},
  };
  for (const Case& c : cases) {
    const XYZVector r = CPolyField::ClipTriangle(t, c.plane, 0, 0, 0, c.keep);
    ASSERT_EQ(r.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < r.size(); ++i) {
      EXPECT_NEAR(r[i].x, c.expected[i].x, 1e-12) << c.what << " " << i;
      EXPECT_NEAR(r[i].y, c.expected[i].y, 1e-12) << c.what << " " << i;
    }
  }

  // A vertex lying in the cutting plane: both edges that touch it count as
  // cut there, so it stands twice, whichever side the others are kept on.
  const CSBEbene x2 = MakeEbene(MakeXYZ(2, 0, 0), MakeXYZ(2, 1, 0), MakeXYZ(2, 0, 1));
  const XYZVector touching{MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(0, 2, 0)};
  struct Touch {
    double referenceX;
    BOOL keep;
  };
  // Keeping the side of x = 0 and removing the side of x = 5 are the same cut, so both must give
  // the same points in the same order.
  for (const Touch& c : {Touch{0, TRUE}, Touch{5, FALSE}}) {
    const XYZVector r = CPolyField::ClipTriangle(t, x2, c.referenceX, 0, 0, c.keep);
    ASSERT_EQ(r.size(), touching.size()) << c.referenceX;
    for (size_t i = 0; i < r.size(); ++i) {
      EXPECT_NEAR(r[i].x, touching[i].x, 1e-12) << c.referenceX << " " << i;
      EXPECT_NEAR(r[i].y, touching[i].y, 1e-12) << c.referenceX << " " << i;
    }
  }
}

// A suite of its own next to PolyFieldClip, because GoogleTest does not let tests with different
// fixtures share a suite name.
class PolyFieldClipTest : public Sketch3DTest {};

// Edges with both ends in the plane are chained by their common points. A ring counts each point
// once, so a square gives 4. In the second case (0.5, 0, 0) lies on the straight line from 0 to 1
// and is dropped, which leaves 3 of 4.
TEST(PolyFieldClip, SectionFacesChainTheEdgesInThePlane) {
  const CSBEbene z0 = MakeEbene(MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0));
  struct Case {
    const char* what;
    XYZVectorVector polygons;
    std::vector<size_t> added;  // point counts of the appended faces
  };
  const Case cases[] = {
      {"four triangles around a square: one ring of four",
       {{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0.5, 0.5, 1)},
        {MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(0.5, 0.5, 1)},
        {MakeXYZ(1, 1, 0), MakeXYZ(0, 1, 0), MakeXYZ(0.5, 0.5, 1)},
        {MakeXYZ(0, 1, 0), MakeXYZ(0, 0, 0), MakeXYZ(0.5, 0.5, 1)}},
       {4}},
      {"a middle point on a straight edge goes",
       {{MakeXYZ(0, 0, 0), MakeXYZ(0.5, 0, 0), MakeXYZ(0.5, 0.5, 1)},
        {MakeXYZ(0.5, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0.5, 0.5, 1)},
        {MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0), MakeXYZ(0.5, 0.5, 1)},
        {MakeXYZ(0, 1, 0), MakeXYZ(0, 0, 0), MakeXYZ(0.5, 0.5, 1)}},
       {3}},
      {"a lone edge that closes nothing is kept as it is",
       {{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 1)}},
       {2}},
      {"no edge in the plane: nothing added", {{MakeXYZ(0, 0, 1), MakeXYZ(1, 0, 1), MakeXYZ(0, 1, 2)}}, {}},
  };
  for (const Case& c : cases) {
    CPolyField f;
    f.AddPolygons(c.polygons);
    f.BuildSectionFaces(z0);
    const XYZVectorVector p = f.GetPolygons();
    // The original polygons stay in front and the new faces follow, so the first new face has the
    // old count as its index.
    ASSERT_EQ(p.size(), c.polygons.size() + c.added.size()) << c.what;
    for (size_t i = 0; i < c.added.size(); ++i) {
      const XYZVector& face = p[c.polygons.size() + i];
      EXPECT_EQ(face.size(), c.added[i]) << c.what;
      for (const XYZ& q : face) EXPECT_NEAR(q.z, 0, 1e-12) << c.what;
    }
  }
}

// The reference point (0, 0, 5) is above the plane, so keep leaves z from 0 to 1 and its opposite
// leaves -1 to 0.
TEST_F(PolyFieldClipTest, ACubeCutThroughItsMiddleKeepsOneHalfClosedByASquareOnlyWithTheSection) {
  struct Case {
    BOOL keep, section;
    double zlo, zhi;
  };
  const Case cases[] = {{TRUE, TRUE, 0, 1}, {FALSE, TRUE, -1, 0}, {TRUE, FALSE, 0, 1}, {FALSE, FALSE, -1, 0}};
  for (const Case& c : cases) {
    CPolyField cube = Cube(&v3_);
    cube.ClipByPlane(PlaneZ0(), 0, 0, 5, c.keep, c.section);
    const XYZVectorVector p = cube.GetPolygons();
    // A cut triangle can become a quadrilateral, so the flag has to go, even though the cube was
    // triangulated on the way.
    EXPECT_FALSE(cube.IsTriangulated());
    const auto [zlo, zhi] = Range(p, &XYZ::z);
    EXPECT_NEAR(zlo, c.zlo, 1e-6) << c.keep;
    EXPECT_NEAR(zhi, c.zhi, 1e-6) << c.keep;
    int squares = 0;
    for (const XYZVector& q : p) {
      // A polygon of at least three points, all at z = 0, can only be the section face, since the
      // cube's own faces lie at -1 and 1 or cross the plane.
      bool flat = q.size() >= 3;
      for (const XYZ& r : q) flat = flat && std::fabs(r.z) < 1e-6;
      if (flat) {
        ++squares;
        EXPECT_EQ(q.size(), 4u);
        EXPECT_EQ(Range({q}, &XYZ::x), std::make_pair(-1.0, 1.0));
        EXPECT_EQ(Range({q}, &XYZ::y), std::make_pair(-1.0, 1.0));
      }
    }
    EXPECT_EQ(squares, c.section ? 1 : 0) << c.keep;
  }
}

// A field already of triangles is cut without a control, the same as with
// one; cuts that would need a triangulation in between leave it unchanged.
TEST_F(PolyFieldClipTest, AFieldOfTrianglesIsCutWithoutAControl) {
  CPolyField withControl = Cube(&v3_);
  withControl.Triangulate();
  // The copy takes over the triangles together with the flag, and that flag is what lets it be cut
  // after its control is removed.
  CPolyField without(withControl);
  without.SetGraph(nullptr);
  withControl.ClipByPlane(PlaneZ0(), 0, 0, 5, TRUE, TRUE);
  without.ClipByPlane(PlaneZ0(), 0, 0, 5, TRUE, TRUE);
  EXPECT_EQ(without.GetPolygons().size(), withControl.GetPolygons().size());
  EXPECT_EQ(Range(without.GetPolygons(), &XYZ::z), std::make_pair(0.0, 1.0));
  EXPECT_FALSE(without.IsTriangulated());

  // The two faces lie in z = 0 and x = 0, and the reference point (0.5, 0.5, 0.5) is on the
  // positive side of both.
  CPolyField cutter;
  cutter.AddPolygon({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)});
  cutter.AddPolygon({MakeXYZ(0, 0, 0), MakeXYZ(0, 1, 0), MakeXYZ(0, 0, 1)});
  CPolyField triangles = Cube(&v3_);
  triangles.Triangulate();
  CPolyField withControlEach(triangles);
  withControlEach.ClipByField(cutter, 0.5, 0.5, 0.5, TRUE, TRUE, TRUE);
  triangles.SetGraph(nullptr);
  // Empties the call log, so that the check at the end sees only the cuts made without a control.
  Calls();
  struct Case {
    const char* what;
    bool triangulated;
    BOOL perFace;
    size_t polygons;
  };
  const size_t untouched = triangles.GetPolygons().size();
  const size_t plain = Cube(nullptr).GetPolygons().size();
  ASSERT_GT(plain, 0u);
  // With one copy per face, each cut starts from the flagged triangles. One cut after the other
  // fails at the second, because the first result is no longer triangulated, and then the first
  // cut must not remain either.
  const Case cases[] = {
      {"each face cuts a copy of the triangles", true, TRUE, withControlEach.GetPolygons().size()},
      {"a second cut would need a triangulation", true, FALSE, untouched},
      {"no triangles to cut", false, TRUE, plain},
  };
  for (const Case& c : cases) {
    CPolyField f = c.triangulated ? triangles : Cube(nullptr);
    const XYZVectorVector before = f.GetPolygons();
    f.ClipByField(cutter, 0.5, 0.5, 0.5, TRUE, TRUE, c.perFace);
    EXPECT_EQ(f.GetPolygons().size(), c.polygons) << c.what;
    // An equal count alone could hide polygons that were cut in place, so the number of points in
    // each is compared as well.
    if (c.polygons == before.size()) {
      const XYZVectorVector after = f.GetPolygons();
      for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].size(), before[i].size()) << c.what << " " << i;
    }
  }
  EXPECT_TRUE(Calls().empty()) << "no control was asked";
}

// One cut after the other leaves the quarter with x and z from 0 to 1. Separate cuts are united:
// the upper half brings x from -1 to 1 and the half at positive x brings z from -1 to 1, so the
// whole range is back.
TEST_F(PolyFieldClipTest, ClippingByAFieldUnitesThePerFaceCutsOrKeepsWhatSurvivesAll) {
  // Two cutting faces: the plane z = 0 and the plane x = 0.
  CPolyField cutter(&v3_);
  cutter.AddPolygon({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)});
  cutter.AddPolygon({MakeXYZ(0, 0, 0), MakeXYZ(0, 1, 0), MakeXYZ(0, 0, 1)});
  CPolyField all = Cube(&v3_), each = Cube(&v3_);
  all.ClipByField(cutter, 0.5, 0.5, 0.5, TRUE, TRUE, FALSE);
  each.ClipByField(cutter, 0.5, 0.5, 0.5, TRUE, TRUE, TRUE);
  EXPECT_EQ(Range(all.GetPolygons(), &XYZ::x), std::make_pair(0.0, 1.0));
  EXPECT_EQ(Range(all.GetPolygons(), &XYZ::z), std::make_pair(0.0, 1.0));
  EXPECT_EQ(Range(each.GetPolygons(), &XYZ::x), std::make_pair(-1.0, 1.0));
  EXPECT_EQ(Range(each.GetPolygons(), &XYZ::z), std::make_pair(-1.0, 1.0));
  // A single polygon cuts as its plane does.
  CPolyField byPolygon = Cube(&v3_), byPlane = Cube(&v3_);
  // Only the plane of the cutting polygon counts, not its outline: this triangle covers a small
  // part of the cube's middle, yet the whole cube is cut.
  byPolygon.ClipByPolygon({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)}, 0, 0, 5, TRUE, TRUE);
  byPlane.ClipByPlane(PlaneZ0(), 0, 0, 5, TRUE, TRUE);
  EXPECT_EQ(byPolygon.GetPolygons().size(), byPlane.GetPolygons().size());

  // The picture: the cube cut by both planes, with its section faces.
  all.SetColor(0x2080E0);
  all.Draw();
  // The edges of the uncut cube are drawn around the rest. They give the lower x bound of -1
  // checked below, as the cut body starts at x = 0.
  CPolyField edges = Cube(&v3_);
  edges.SetColor(0x404040);
  edges.Draw(nullptr, TRUE);
  SavePicture3D("polyfield_clip.png");
  const vistrel3d::Scene& scene = *Vistrel3DShownScene(v3_.m_hWnd);
  vistrel3d::Vec3 lo, hi;
  ASSERT_TRUE(scene.Bounds(&lo, &hi));
  EXPECT_FLOAT_EQ(lo.x, -1);
  EXPECT_FLOAT_EQ(hi.z, 1);
  EXPECT_EQ(Refused(), 0);
}

// The second polygon is the first reversed and the third is the first started at another corner,
// so both go. The fourth shares only two corners and stays.
TEST(PolyFieldClip, DuplicatePolygonsGoInEitherDirection) {
  CPolyField f;
  const XYZVector t{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)};
  f.AddPolygon(t);
  f.AddPolygon({t[2], t[1], t[0]});
  f.AddPolygon({t[1], t[2], t[0]});
  f.AddPolygon({MakeXYZ(0, 0, 1), t[1], t[2]});
  f.RemoveDuplicatePolygons();
  EXPECT_EQ(f.GetPolygonCount(), 2);
}

TEST(PolyFieldDocument, WritingAndReadingBackKeepsPolygonsColourAndFlags) {
  const int doc = VAVIR_CreateDoc("");
  const int root = VAVIR_GetRootElement(doc);
  CPolyField f(nullptr, kPolyFieldNoColor, FALSE);
  // The coordinates are compared exactly after reading, so what is written must keep every digit
  // of 0.1, of a very small value and of a very large one.
  f.AddPolygon({MakeXYZ(0.1, -2.5e-7, 3), MakeXYZ(1e9, 2, -0.3)});
  // The empty polygon must survive too, or the later ones would move up by one.
  f.AddPolygon({});
  f.AddPolygon({MakeXYZ(1, 1, 1)});
  VAVIR_AddChildElement(root, "body");
  VAVIR_AddChildElement(root, "body");
  f.WriteToDocument(root, "body");
  // Every earlier element of that name is gone.
  const int element = VAVIR_FindFirstChild(root, "body");
  EXPECT_EQ(VAVIR_FindNextChild(element, "body"), 0);
  EXPECT_EQ(VAVIR_GetInt(element, "rgbcolor"), static_cast<int>(kPolyFieldNoColor));

  // The target starts with another colour, another flag and a polygon of its own, so whatever
  // matches afterwards must have come from the document.
  CPolyField back(nullptr, 0x11, TRUE);
  back.AddPolygon({MakeXYZ(7, 7, 7)});
  back.ReadFromDocument(root, "body");
  EXPECT_EQ(back.GetColor(), kPolyFieldNoColor);
  EXPECT_FALSE(back.GetReflective());
  EXPECT_FALSE(back.IsTriangulated());
  const XYZVectorVector a = f.GetPolygons(), b = back.GetPolygons();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].size(), b[i].size());
    for (size_t j = 0; j < a[i].size(); ++j) {
      EXPECT_EQ(a[i][j].x, b[i][j].x);
      EXPECT_EQ(a[i][j].y, b[i][j].y);
      EXPECT_EQ(a[i][j].z, b[i][j].z);
      EXPECT_EQ(b[i][j].tolerance, kXYZTolerance);
    }
  }

  // A missing element: no polygons, colour and flags stay.
  back.ReadFromDocument(root, "other");
  EXPECT_TRUE(back.IsEmpty());
  EXPECT_EQ(back.GetColor(), kPolyFieldNoColor);
  // Flags read as 0 or 1; missing attributes and coordinates read as 0.
  const int odd = VAVIR_AddChildElement(root, "odd");
  VAVIR_SetInt(odd, "reflective", -4);
  // A polygon with one point element that has no coordinates at all; it still counts as a point,
  // at 0.
  VAVIR_AddChildElement(VAVIR_AddChildElement(odd, "polygon"), "p");
  back.ReadFromDocument(root, "odd");
  EXPECT_EQ(back.GetReflective(), TRUE);
  EXPECT_EQ(back.GetColor(), 0u);
  ASSERT_EQ(back.GetPolygonCount(), 1);
  EXPECT_EQ(back.GetPolygons()[0][0].x, 0);
  VAVIR_CloseDoc(doc);
}

class PolyFieldGalleryTest : public Sketch3DTest {};

// The bodies are checked by counting what the scene shows and by its bounds. The L has six
// corners, which gives 6 sides and 2 ends.
TEST_F(PolyFieldGalleryTest, SweptBodiesInSeveralDirections) {
  const XYVector ell = MakeXYVector(MakeXY(0, 0), MakeXY(1.2, 0), MakeXY(1.2, 0.3), MakeXY(0.3, 0.3),
                                    MakeXY(0.3, 1.5), MakeXY(0, 1.5));
  CPolyField wall(&v3_, 0x808080, TRUE);
  ASSERT_EQ(wall.BuildExtrusion(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, -4), ell), 8);
  wall.Draw();
  CPolyField beam(&v3_, 0x2080E0, TRUE);
  beam.BuildExtrusion(MakeXYZ(2, 0, 0), MakeXYZ(4, 2, -3), Rectangle(0.4, 0.2));
  beam.Draw();
  CPolyField cone(&v3_, 0x40C040, TRUE);
  // Sixteen points and a tip give 16 sides and 2 end faces, of which only 17 faces show.
  cone.BuildLoft(XYVectorToXYZVector(MakeCirclePoints(0.5, 16), 0), {MakeXYZ(0, 0, 1.5)});
  // Upright: the ring into the x-z plane, the tip up.
  cone.Rotate(-M_PI / 2, 0, 0);
  cone.Translate(MakeXYZ(-2, 0, -2));
  cone.Draw();
  CPolyField edges(&v3_, 0x0000C0, TRUE);
  edges.BuildExtrusion(MakeXYZ(-1, 2, 0), MakeXYZ(-1, 2, -4), Rectangle(0.5, 0.5));
  edges.Draw(nullptr, TRUE);
  SavePicture3D("polyfield_bodies.png");
  const vistrel3d::Scene& scene = *Vistrel3DShownScene(v3_.m_hWnd);
  int faces = 0, lines = 0;
  for (const vistrel3d::Item& item : scene.items) {
    faces += item.kind == vistrel3d::ItemKind::Face;
    lines += item.kind == vistrel3d::ItemKind::Polyline;
  }
  // The cone's tip end face has no area and shows nothing.
  EXPECT_EQ(faces, 8 + 6 + 17);
  // Each of the 4 sides draws 3 open segments, while the 2 end faces repeat their first point and
  // so draw all 4.
  EXPECT_EQ(lines, 4 * 3 + 2 * 4);
  // The L sweeps to -4 in z and stands 1.5 high.
  vistrel3d::Vec3 lo, hi;
  ASSERT_TRUE(scene.Bounds(&lo, &hi));
  EXPECT_FLOAT_EQ(lo.z, -4);
  // The highest point belongs to the body drawn as edges: its centre is at y = 2 and half its
  // width of 0.5 is added.
  EXPECT_FLOAT_EQ(hi.y, 2.25f);
  EXPECT_EQ(Refused(), 0);
}

}  // namespace
