// What the primitives put into the scene and how the picture shows it:
// the sweep frame, bodies of every kind, hidden surfaces, picking, loads,
// dimensions and symbols.
#include <algorithm>
#include <bit>
#include <cmath>

#include "../src/render.h"
#include "Fixture3D.h"

namespace v3test {
namespace {

using vistrel3d::ItemKind;
using vistrel3d::Vec3;

void ExpectNear(Vec3 got, Vec3 want, double tolerance = 1e-5) {
  EXPECT_LE(vistrel3d::Length(got - want), tolerance)
      << "(" << got.x << ", " << got.y << ", " << got.z << ") instead of (" << want.x << ", " << want.y << ", "
      << want.z << ")";
}

void ExpectBox(const vistrel3d::Scene& s, Vec3 lo, Vec3 hi) {
  Vec3 a, b;
  ASSERT_TRUE(s.Bounds(&a, &b));
  ExpectNear(a, lo);
  ExpectNear(b, hi);
}

Vec3 Screen(const vistrel3d::Scene& s, HWND h, Vec3 p) {
  RECT r;
  GetClientRect(h, &r);
  return vistrel3d::Projection(s, Vistrel3DView(h), r.right, r.bottom).Project(p);
}

TEST_F(Control3DTest, AnOutlineRegisteredWithXNegatedAndSweptDownZSitsAtItsTrueCoordinates) {
  // As the toolkit extrudes an outline: x negated, from the larger depth to the smaller.
  sketch.SetDisplayFlags(0, 1, 1);
  sketch.Style(0x808080, TRUE);
  long id = sketch.Contour({0, 0, -1, 0, -1, 1, 0, 1});
  sketch.Sweep({0, 0, 2}, {0, 0, -3}, id, id);
  sketch.Style(0xC04040, TRUE, 0.2f);
  Floats a{0, -0.5f, 2}, b{1, -0.5f, 2}, c{0, -0.499f, 2}, ext{1, 0, 0};
  sketch.DrawDimension(a.data(), b.data(), c.data(), ext.data(), "1.00");
  sketch.Refresh();
  ASSERT_EQ(Shown().items.size(), 2u);
  const vistrel3d::Item& body = Shown().items[0];
  EXPECT_EQ(body.kind, ItemKind::Body);
  Vec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
  for (const Vec3& p : body.points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  ExpectNear(lo, {0, 0, -3});
  ExpectNear(hi, {1, 1, 2});
  EXPECT_EQ(Shown().items[1].values, (std::vector<float>{1, 0, 0})) << "extents recorded";

  // In the picture the dimension runs under the body's front lower edge.
  SavePng(Hwnd(), "vistrel3d_frame.png");
  const Vec3 edge = Screen(Shown(), Hwnd(), {0.5, 0, 2});
  const Vec3 dim = Screen(Shown(), Hwnd(), {0.5, -0.5, 2});
  EXPECT_GT(dim.y, edge.y + 10);
  EXPECT_NEAR(dim.x, edge.x, 1.0);
  const int x = static_cast<int>(dim.x);
  EXPECT_EQ(Vistrel3DPickAt(Hwnd(), x, static_cast<int>(edge.y) - 3).item, 1);
  int dimensionRow = -1;
  for (int y = static_cast<int>(edge.y) + 2; y < static_cast<int>(dim.y) + 3 && dimensionRow < 0; ++y)
    if (Vistrel3DPickAt(Hwnd(), x, y).item == 2) dimensionRow = y;
  EXPECT_NEAR(dimensionRow, dim.y, 2.0) << "the dimension line is where its points project";
}

struct SweepCase {
  const char* name;
  Floats start, end;  // contours
  Floats from, to;
  bool negated;
  size_t triangles, lines;
  Vec3 lo, hi;
};

TEST_F(Control3DTest, SweepsBuildTheirBodyInTheFrameOfTheSweepDirection) {
  const Floats square{0, 0, 1, 0, 1, 1, 0, 1};
  const Floats closed{0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
  const Floats lOutline{0, 0, 3, 0, 3, 1, 1, 1, 1, 3, 0, 3};
  Floats big, small;
  for (int k = 0; k < 8; ++k) {
    const double t = k * 3.14159265358979 / 4;
    big.insert(big.end(), {static_cast<float>(std::cos(t)), static_cast<float>(std::sin(t))});
    small.insert(small.end(), {static_cast<float>(0.5 * std::cos(t)), static_cast<float>(0.5 * std::sin(t))});
  }
  const SweepCase cases[] = {
      {"along +x", square, square, {0, 0, 0}, {2, 0, 0}, false, 12, 12, {0, 0, -1}, {2, 1, 0}},
      {"along -x", square, square, {2, 0, 0}, {0, 0, 0}, false, 12, 12, {0, 0, 0}, {2, 1, 1}},
      {"along +y", square, square, {0, 0, 0}, {0, 3, 0}, false, 12, 12, {0, 0, -1}, {1, 3, 0}},
      {"along -y", square, square, {0, 3, 0}, {0, 0, 0}, false, 12, 12, {-1, 0, -1}, {0, 3, 0}},
      {"along +z", square, square, {0, 0, 0}, {0, 0, 1}, false, 12, 12, {0, 0, 0}, {1, 1, 1}},
      {"along -z", square, square, {0, 0, 1}, {0, 0, 0}, false, 12, 12, {-1, 0, 0}, {0, 1, 1}},
      {"closing point repeated", closed, closed, {0, 0, 0}, {0, 0, 1}, false, 12, 12, {0, 0, 0}, {1, 1, 1}},
      {"concave L", lOutline, lOutline, {0, 0, 0}, {0, 0, 2}, false, 20, 18, {0, 0, 0}, {3, 3, 2}},
      // A round body: its 45-degree side edges are creases, the rings outline it.
      {"frustum", big, small, {0, 0, 0}, {0, 0, 4}, false, 28, 24, {-1, -1, 0}, {1, 1, 4}},
      {"negated ids: edges only", square, square, {0, 0, 0}, {0, 0, 1}, true, 0, 12, {0, 0, 0}, {1, 1, 1}},
      {"two-point contour: a strip", {0, 0, 0, 2}, {0, 0, 0, 2}, {0, 0, 0}, {0, 0, 1}, false, 2, 4, {0, 0, 0}, {0, 2, 1}},
      {"one-point contour: a line", {1, 1}, {1, 1}, {0, 0, 0}, {0, 0, 1}, false, 0, 1, {1, 1, 0}, {1, 1, 1}},
      // No length: the start contour, flat, in the frame of a sweep down z.
      {"no length: a face", square, square, {0, 0, 1}, {0, 0, 1}, false, 2, 4, {-1, 0, 1}, {0, 1, 1}},
      {"no length, edges only", square, square, {2, 2, 2}, {2, 2, 2}, true, 0, 4, {1, 2, 2}, {2, 3, 2}},
      {"no length, two points: a line", {0, 0, 0, 2}, {0, 0, 0, 2}, {0, 0, 0}, {0, 0, 0}, false, 0, 1, {0, 0, 0}, {0, 2, 0}},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.name);
    long a = sketch.Contour(c.start), b = sketch.Contour(c.end);
    sketch.Sweep(c.from, c.to, c.negated ? -a : a, c.negated ? -b : b);
    sketch.Refresh();
    ASSERT_EQ(Shown().items.size(), 1u);
    EXPECT_EQ(Shown().items[0].kind, c.negated ? ItemKind::Wireframe : ItemKind::Body);
    EXPECT_EQ(Shown().triangles.size(), c.triangles);
    EXPECT_EQ(Shown().lines.size(), c.lines);
    ExpectBox(Shown(), c.lo, c.hi);
  }
  // A cylinder of 28 segments shows no side lines, only its two rings.
  Floats round;
  for (int k = 0; k < 28; ++k) round.insert(round.end(), {std::cos(k * 0.2243995f), std::sin(k * 0.2243995f)});
  long r = sketch.Contour(round);
  sketch.Sweep({0, 0, 0}, {0, 0, 3}, r, r);
  sketch.Refresh();
  EXPECT_EQ(Shown().lines.size(), 56u);
}

TEST_F(Control3DTest, TheNotchOfAConcaveCapShowsTheBackground) {
  sketch.SetBackgroundColor(0xFFFFFF);
  sketch.Style(0x00A000);
  long id = sketch.Contour({0, 0, 3, 0, 3, 1, 1, 1, 1, 3, 0, 3});
  sketch.Sweep({0, 0, 0}, {0, 0, 1}, id, id);
  sketch.Refresh();
  sketch.View({0, 0, 0, 1, 0, 0});  // straight onto the cap
  SavePng(Hwnd(), "vistrel3d_l_cap.png");
  const Picture pic = Grab(Hwnd());
  auto at = [&](double x, double y) {
    Vec3 s = Screen(Shown(), Hwnd(), {x, y, 1});
    return pic.At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  EXPECT_EQ(at(2, 2), Rgb(255, 255, 255)) << "the notch";
  EXPECT_EQ(at(0.5, 2), Rgb(0, 160, 0));
  EXPECT_EQ(at(2, 0.5), Rgb(0, 160, 0));
}

TEST_F(Control3DTest, TheNearerBodyHidesTheFartherOneAndIsPicked) {
  sketch.Style(0xFF0000);  // blue, behind
  sketch.Box({0, 0, -3}, {1, 1, -2});
  sketch.Style(0x0000FF);  // red, in front
  sketch.Box({0, 0, 0}, {1, 1, 1});
  sketch.Refresh();
  struct Case {
    float yaw;
    uint32_t pixel;
    int item;
  };
  for (const Case& c : {Case{0, Rgb(255, 0, 0), 2}, Case{180, Rgb(0, 0, 255), 1}}) {
    SCOPED_TRACE(c.yaw);
    sketch.View({c.yaw, 0, 0, 1, 0, 0});
    EXPECT_EQ(Grab(Hwnd()).At(200, 150), c.pixel);
    const vistrel3d::Pick pick = Vistrel3DPickAt(Hwnd(), 200, 150);
    EXPECT_EQ(pick.item, c.item);
    EXPECT_NEAR(pick.world.z, c.yaw == 0 ? 1.0 : -3.0, 0.02) << "the point on the front face";
    EXPECT_NEAR(pick.world.x, 0.5, 0.05);
  }
  EXPECT_EQ(Vistrel3DPickAt(Hwnd(), 2, 2).item, 0);
}

// A face in a colour with 1 in its top byte lets what lies behind it show:
// laid over a solid face it covers 40 % of it, in front of the white ground
// it is a light tint; a solid face in front of it hides it as any other.
TEST_F(Control3DTest, ASeeThroughFaceTintsWhatLiesBehindItAndASolidOneHidesIt) {
  struct Case {
    const char* name;
    long behind, front;
    uint32_t centre;
  };
  const Case cases[] = {
      {"see-through blue before solid red", 0x0000FF, 0x01FF0000, Rgb(153, 0, 102)},
      {"solid blue before see-through red", 0x010000FF, 0xFF0000, Rgb(0, 0, 255)},
      {"see-through blue before see-through red", 0x010000FF, 0x01FF0000, Rgb(153, 92, 194)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sketch.Style(c.behind);
    sketch.Box({0, 0, -3}, {1, 1, -2});
    sketch.Style(c.front);
    sketch.Box({0, 0, 0}, {1, 1, 1});
    sketch.Refresh();
    sketch.View({0, 0, 0, 1, 0, 0});
    const Picture picture = Grab(Hwnd());
    EXPECT_EQ(picture.At(200, 150), c.centre);
    EXPECT_EQ(Vistrel3DPickAt(Hwnd(), 200, 150).item, 2) << "the front body is under the pointer";
    EXPECT_EQ(picture.At(2, 2), Rgb(255, 255, 255));
  }
  SavePng(Hwnd(), "vistrel3d_seethrough.png");
}

// A body inside a solid one, behind its faces by a tenth of a pixel or by
// two pixels, leaves the picture as the solid body alone draws it, faces,
// outlines and all, seen from the front and turned; a see-through face is
// hidden as a solid one. Only a see-through face lying on the solid face
// (as a body's water or soil on its neighbour's face) or in front of it
// tints it.
TEST_F(Control3DTest, ABodyInsideASolidOneIsHiddenHoweverLittleLiesBetweenAndOnlyASeeThroughFaceOnItTints) {
  // A box 100 across in a 400 x 300 client: 1.6 pixels to the unit.
  auto outer = [&] {
    sketch.Style(0x808080, TRUE);
    sketch.Box({0, 0, -100}, {100, 100, 0});
  };
  const Floats front{0, 0, 0, 1, 0, 0}, turned{30, 20, 0, 1, 0, 0};
  struct Case {
    const char* name;
    long colour;
    float inset;  // of the inner box from the outer one's faces
    Floats view;
  };
  const Case hidden[] = {
      {"see-through, a tenth of a pixel behind, from the front", 0x011E5584, 0.06f, front},
      {"see-through, a tenth of a pixel behind, turned", 0x011E5584, 0.06f, turned},
      {"see-through, two pixels behind, turned", 0x011E5584, 1.25f, turned},
      {"solid, a tenth of a pixel behind, turned", 0x1E5584, 0.06f, turned},
  };
  for (const Case& c : hidden) {
    SCOPED_TRACE(c.name);
    outer();
    sketch.Refresh();
    sketch.View(c.view);
    const Picture alone = Grab(Hwnd());
    outer();
    sketch.Style(c.colour, TRUE);
    sketch.Box({c.inset, c.inset, -100 + c.inset}, {100 - c.inset, 100 - c.inset, -c.inset});
    sketch.Refresh();
    EXPECT_EQ(Grab(Hwnd()), alone);
  }
  SavePng(Hwnd(), "vistrel3d_inside_a_solid_body.png");

  // The same face on the solid box's front, and a little in front of it.
  for (float z : {0.0f, 0.06f}) {
    SCOPED_TRACE(z);
    outer();
    sketch.Style(0x010000FF, FALSE);
    sketch.Face({20, 20, z, 80, 20, z, 80, 80, z, 20, 80, z});
    sketch.Refresh();
    sketch.View(front);
    // The box spans x 122 to 278 of the picture, the face 153 to 247.
    const Picture picture = Grab(Hwnd());
    const uint32_t grey = picture.At(135, 150), tinted = picture.At(200, 150);
    // The lit front face: 128 x (0.35 + 0.65 / sqrt(3)).
    EXPECT_EQ(grey, Rgb(93, 93, 93));
    EXPECT_EQ(tinted, Rgb(158, 56, 56)) << "40 % red over the grey";
  }
}

// Dimensions so close together that their texts cannot all stand beside
// their own lines: no text's box, as painted, covers another's, each lies
// inside the picture and holds the text's ink; texts that find no free
// place anywhere are left out rather than drawn over the others.
TEST_F(Control3DTest, CrowdedDimensionTextsNeverCoverOneAnotherAsPainted) {
  struct Case {
    const char* name;
    int count;
    float height;
    size_t least;  // texts that find a place at least
  };
  const Case cases[] = {{"a dozen close lines", 12, 0.12f, 12}, {"texts as high as the picture", 6, 3.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sketch.SetDisplayFlags(0, 1, 1);
    sketch.Style(0x808080, TRUE);
    sketch.Box({0, 0, -1}, {2, 2, 0});
    sketch.Style(0xC04040, TRUE, c.height);
    for (int i = 0; i < c.count; ++i) {
      const float x = -0.2f - 0.04f * static_cast<float>(i);
      Floats a{x, 0, 0.3f}, b{x, 2, 0.3f}, p{x + 0.001f, 0, 0.3f}, e{0, 2, 0};
      sketch.DrawDimension(a.data(), b.data(), p.data(), e.data(), ("12" + std::to_string(i) + ".45 m").c_str());
    }
    sketch.Refresh();
    const std::vector<vistrel3d::TextBox> boxes = Vistrel3DTextBoxes(Hwnd());
    EXPECT_GE(boxes.size(), c.least);
    const Picture picture = Grab(Hwnd());
    for (size_t i = 0; i < boxes.size(); ++i) {
      const vistrel3d::TextBox& a = boxes[i];
      EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= picture.width && a.bottom <= picture.height) << a.text;
      // The text's blue (its letters' edges are smoothed) within the box.
      int ink = 0;
      for (int y = std::max(0, a.top); y < std::min(picture.height, a.bottom); ++y) {
        for (int x = std::max(0, a.left); x < std::min(picture.width, a.right); ++x) {
          const uint32_t v = picture.At(x, y);
          ink += static_cast<int>(v & 0xFF) - static_cast<int>(v >> 16) > 60;
        }
      }
      EXPECT_GT(ink, 0) << a.text << " is not where its box says";
      for (size_t k = i + 1; k < boxes.size(); ++k) {
        const vistrel3d::TextBox& b = boxes[k];
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
            << a.text << " covers " << b.text;
      }
    }
    SavePng(Hwnd(), std::string("vistrel3d_crowded_") + (c.height > 1 ? "huge" : "dozen") + ".png");
  }
}

bool HasLine(const vistrel3d::Scene& s, Vec3 a, Vec3 b) {
  auto near = [](Vec3 p, Vec3 q) { return vistrel3d::Length(p - q) < 1e-5; };
  return std::any_of(s.lines.begin(), s.lines.end(), [&](const vistrel3d::RenderLine& l) {
    return (near(l.a, a) && near(l.b, b)) || (near(l.a, b) && near(l.b, a));
  });
}

TEST_F(Control3DTest, LoadsAndSymbolsPointAlongTheirNormalisedDirection) {
  Floats tip{1, 2, 0}, down{0, -4, 0}, p1{0, 0, 0}, p2{2, 0, 0}, none{0, 0, 0}, pts{0, 0, 0, 1, 0, 0, 2, 0, 0};
  Floats values{1, 2, 0.5f};
  sketch.Style(0xC04040);
  sketch.DrawPointLoad(tip.data(), down.data(), 0.1f, 1.5f, "F = 10 kN");
  sketch.DrawLineLoad(p1.data(), p2.data(), down.data(), 0.1f, 1, 2, 2, "q1", "q2");
  sketch.DrawPolylineLoad(3, pts.data(), down.data(), 0.1f, values.data(), "p");
  sketch.DrawSymbol(tip.data(), down.data(), none.data(), -1, TRUE);
  sketch.Refresh();
  const vistrel3d::Scene& s = Shown();
  ASSERT_EQ(s.items.size(), 4u);
  EXPECT_TRUE(HasLine(s, {1, 3.5, 0}, {1, 2, 0})) << "point load: tail 1.5 above the tip";
  EXPECT_TRUE(HasLine(s, {0, 1, 0}, {0, 0, 0})) << "line load: first arrow";
  EXPECT_TRUE(HasLine(s, {2, 2, 0}, {2, 0, 0})) << "line load: last arrow";
  EXPECT_TRUE(HasLine(s, {0, 1, 0}, {2, 2, 0})) << "line load: tails joined";
  EXPECT_TRUE(HasLine(s, {1, 2, 0}, {1, 0, 0})) << "polyline load: middle arrow";
  EXPECT_TRUE(HasLine(s, {1, 2, 0}, {2, 0.5, 0})) << "polyline load: tails joined";
  auto textAt = [&](const std::string& t) {
    for (const auto& rt : s.texts)
      if (rt.text == t) return rt.at;
    return Vec3{-99, -99, -99};
  };
  EXPECT_NEAR(textAt("q2").y, 2, 1e-6);
  EXPECT_NEAR(textAt("p").y, 1, 1e-6);
  // The symbol ends with its tip at the point; its cone is solid.
  const vistrel3d::Item& symbol = s.items[3];
  EXPECT_EQ(symbol.kind, ItemKind::Symbol);
  double top = -1e9, bottom = 1e9;
  for (const auto& t : s.triangles) {
    if (t.item != 4) continue;
    for (const Vec3& p : t.corners) top = std::max(top, p.y), bottom = std::min(bottom, p.y);
  }
  EXPECT_NEAR(bottom, 2.0, 1e-6);
  EXPECT_NEAR(top, 2.3, 1e-6);
  EXPECT_TRUE(HasLine(s, {1, 3, 0}, {1, 2.3, 0})) << "shaft from the tail to the cone";
}

TEST_F(Control3DTest, ModelCoordinatesAreTakenInTheCoordinateSystem) {
  Floats o{10, 0, 0}, x{0, 1, 0}, y{-1, 0, 0}, z{0, 0, 1};
  sketch.SetCoordinateSystem(o.data(), x.data(), y.data(), z.data(), TRUE);
  sketch.Line({1, 0, 0, 1, 2, 3});
  sketch.Refresh();
  ASSERT_EQ(Shown().items.size(), 1u);
  EXPECT_TRUE(HasLine(Shown(), {10, 1, 0}, {8, 1, 3}));
}

}  // namespace
}  // namespace v3test

namespace v3test {
namespace {

TEST_F(Control3DTest, DisplayFlagsSwitchTheGroundGridTheShadingAndTheEdges) {
  sketch.SetBackgroundColor(0xFFFFFF);
  sketch.Style(0x0000FF, TRUE);  // red, reflective
  sketch.Face({0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0});
  sketch.Refresh();
  sketch.View({0, 0, 0, 0.5f, 0, 0});  // straight onto the face, with room around it
  const Vec3 corner = Screen(Shown(), Hwnd(), {0, 0, 0});
  const Vec3 edge = Screen(Shown(), Hwnd(), {1, 0, 0});  // the middle of the lower edge
  struct Case {
    BOOL grid, shading, edges;
    bool lit, outlined, gridShown;
  };
  const Case cases[] = {
      {0, 1, 1, true, true, false},
      {0, 0, 1, false, true, false},
      {0, 1, 0, true, false, false},
      {1, 1, 1, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grid << c.shading << c.edges);
    sketch.SetDisplayFlags(c.grid, c.shading, c.edges);
    const Picture pic = Grab(Hwnd());
    const uint32_t inside = pic.At(200, 150);
    EXPECT_EQ(inside == Rgb(255, 0, 0), !c.lit) << std::hex << inside;
    EXPECT_EQ((inside & 0xFFFF) == 0, true) << "a shade of red";
    const uint32_t onEdge = pic.At(static_cast<int>(edge.x), static_cast<int>(edge.y));
    EXPECT_EQ(onEdge != inside, c.outlined) << std::hex << onEdge;
    // The grid lies in the ground plane under the scene, seen edge-on here:
    // a grey line along the face's lower edge, beyond its corners.
    const uint32_t beside = pic.At(static_cast<int>(corner.x) - 3, static_cast<int>(corner.y));
    EXPECT_EQ(beside == Rgb(0xC0, 0xC0, 0xC0), c.gridShown) << std::hex << beside;
  }
}

}  // namespace

// A view turned by huge angles, zoomed out to almost nothing and panned far
// off (the values of a fuzz input, bit for bit): whatever of it lands in the
// picture is drawn without a value out of range, and the control draws an
// ordinary view again afterwards. In the fuzz build the ground grid's lines
// of this view reach 1e33 pixels, and the ends clipping leaves of them carry
// the rounding of that size; `fuzz/corpus/draw3d_calls` replays that input.
TEST(Control3DView, AViewZoomedOutToAlmostNothingStillDrawsOnlyInsideThePicture) {
  CWnd page;
  ASSERT_TRUE(page.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 160, nullptr, nullptr));
  Sketch3D sketch;
  ASSERT_TRUE(sketch.CreateControl(KESU_VISTREL3D_CLSID, "", WS_VISIBLE, CRect(0, 0, 96, 72), &page, 1));
  Floats view{1, std::bit_cast<float>(0xF1242479u), std::bit_cast<float>(0x862792C6u),
              std::bit_cast<float>(0x79797959u), std::bit_cast<float>(0x06EA7979u), 0, 13.75f, 0};
  sketch.SetPerspective(view.data());
  sketch.Refresh();
  EXPECT_EQ(Vistrel3DPickAt(sketch.GetSafeHwnd(), 48, 36).item, 0);
  (void)Grab(sketch.GetSafeHwnd());
  // The same control still draws an ordinary view afterwards.
  sketch.SetStyle(0x0000FF, FALSE, "Arial", 16, 0.3f);
  sketch.Box({0, 0, 0}, {1, 1, 1});
  sketch.Refresh();
  Floats plain{1, 0, 0, 0, 1, 0, 0, 0};
  sketch.SetPerspective(plain.data());
  EXPECT_EQ(Grab(sketch.GetSafeHwnd()).At(48, 36), Rgb(255, 0, 0));
  sketch.DestroyWindow();
  page.DestroyWindow();
}

}  // namespace v3test
