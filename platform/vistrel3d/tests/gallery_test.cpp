// Pictures to look at: bodies, faces, loads, dimensions, symbols and the axis
// tripod as the wall sketches draw them. Each picture is also checked for
// the colours it must show.
#include <cmath>
#include <set>

#include "Fixture3D.h"

namespace v3test {
namespace {

void Wall(Sketch3D& s) {
  // An L-wall cross-section (x from the valley to the mountain side, y up),
  // registered with x negated and swept from the front depth to the back.
  s.Style(0x808080, TRUE);
  long id = s.Contour({0, 0, -3, 0, -3, 0.5f, -1.2f, 0.5f, -1.0f, 4, -0.7f, 4, -0.7f, 0.5f, 0, 0.5f});
  s.Sweep({0, 0, 0}, {0, 0, -5}, id, id);
}

std::set<uint32_t> Colours(const Picture& p) { return {p.pixels.begin(), p.pixels.end()}; }

class GalleryTest : public Control3DTest {
 protected:
  void SetUp() override {
    Control3DTest::SetUp();
    sketch.MoveControl(0, 0, 600, 450);
    sketch.SetDisplayFlags(0, 1, 1);
    sketch.SetBackgroundColor(0xFFFFFF);
    sketch.SetAxisLabels(TRUE, "X", "-Y", "Z");
  }
};

TEST_F(GalleryTest, Bodies) {
  Wall(sketch);
  // A frustum and a tapered chain of them beside the wall.
  Floats big, small, mid;
  for (int k = 0; k < 28; ++k) {
    const float t = static_cast<float>(k * 2 * 3.14159265358979 / 28);
    big.insert(big.end(), {0.6f * std::cos(t), 0.6f * std::sin(t)});
    small.insert(small.end(), {0.3f * std::cos(t), 0.3f * std::sin(t)});
    mid.insert(mid.end(), {0.45f * std::cos(t), 0.45f * std::sin(t)});
  }
  sketch.Style(0x2080E0, TRUE);
  long b = sketch.Contour(big), s = sketch.Contour(small), m = sketch.Contour(mid);
  sketch.Sweep({5, 0, -1}, {5, 3, -1}, b, s);
  sketch.Sweep({5, 3, -3.5f}, {5, 1.5f, -3.5f}, -s, -m);  // edges only
  sketch.Sweep({5, 1.5f, -3.5f}, {5, 0, -3.5f}, -m, -b);
  // A hatched strip: a two-point contour.
  sketch.Style(0x000000, TRUE);
  long strip = sketch.Contour({0, 0, 0, 1.5f});
  sketch.Sweep({-1, 0, 0.5f}, {-1, 0, -5.5f}, strip, strip);
  sketch.Refresh();
  SavePng(Hwnd(), "vistrel3d_bodies.png");
  const std::set<uint32_t> colours = Colours(Grab(Hwnd()));
  EXPECT_GT(colours.size(), 8u) << "lit faces show several shades";
  EXPECT_TRUE(colours.count(Rgb(255, 255, 255)));
}

TEST_F(GalleryTest, FacesWithEdges) {
  sketch.Style(0x40C0C0, TRUE);
  sketch.Face({0, 0, 0, 4, 0, 0, 4, 0, -3, 0, 0, -3});                   // ground
  sketch.Style(0x0064B4, TRUE);
  sketch.Face({0, 0, 0, 0, 2, 0, 0, 2, -3, 0, 0, -3});                   // wall face
  sketch.Style(0x800000, TRUE);
  sketch.Face({1, 0, -1, 3, 0, -1, 3, 1.5f, -2, 2, 2.5f, -2.5f, 1, 1.5f, -2});  // tilted pentagon
  sketch.Style(0x000080, TRUE);
  // The polygon field's edges, as two-point polylines.
  sketch.Line({0, 2, 0, 4, 2, 0});
  sketch.Line({4, 2, 0, 4, 2, -3});
  sketch.Refresh();
  SavePng(Hwnd(), "vistrel3d_faces.png");
  EXPECT_GT(Colours(Grab(Hwnd())).size(), 5u);
}

TEST_F(GalleryTest, LoadsDimensionsSymbolsAndTexts) {
  Wall(sketch);
  sketch.Style(0xC04040, TRUE, 0.25f);
  Floats p1{0, 0.5f, 0}, p2{0, 0.5f, -5}, down{0, -1, 0}, top{0.85f, 4, -2.5f};
  sketch.DrawLineLoad(p1.data(), p2.data(), down.data(), 0.15f, 1.0f, 1.5f, 2, "10.0 kN/m", "15.0 kN/m");
  sketch.DrawPointLoad(top.data(), down.data(), 0.15f, 1.2f, "F = 25 kN");
  Floats pts{3, 0.5f, 0, 3, 0.5f, -2.5f, 3, 0.5f, -5}, vals{0.5f, 1.0f, 0.7f};
  sketch.DrawPolylineLoad(3, pts.data(), down.data(), 0.15f, vals.data(), "p");
  Floats a{0, -0.5f, 0}, b{3, -0.5f, 0}, c{0, -0.499f, 0}, ext{3, 0, 0};
  sketch.DrawDimension(a.data(), b.data(), c.data(), ext.data(), "3.00");
  Floats h1{3.5f, 0, 0}, h2{3.5f, 4, 0}, h3{3.501f, 0, 0}, hext{0, 4, 0};
  sketch.DrawDimension(h1.data(), h2.data(), h3.data(), hext.data(), "4.00");
  sketch.Style(0x4040C0, TRUE);
  Floats at{-0.5f, 0, -2.5f}, axis{-1, 0, 0}, back{1, 0, 0}, none{0, 0, 0};
  sketch.DrawSymbol(at.data(), axis.data(), back.data(), -0.8f, TRUE);
  Floats at2{1.5f, 0, -5.5f}, zdir{0, 0, -1};
  sketch.DrawSymbol(at2.data(), zdir.data(), none.data(), -0.8f, TRUE);
  sketch.Style(0x000000, TRUE, 0.3f);
  Floats label{-1, 4.2f, 0};
  sketch.DrawText(label.data(), "Winkelst\xFCtzmauer");
  sketch.Refresh();
  SavePng(Hwnd(), "vistrel3d_loads.png");
  const std::set<uint32_t> colours = Colours(Grab(Hwnd()));
  EXPECT_TRUE(colours.count(Rgb(0x40, 0x40, 0xC0))) << "load and dimension colour";
  EXPECT_TRUE(colours.count(Rgb(200, 0, 0))) << "the tripod's x axis";
}

}  // namespace
}  // namespace v3test
