// The control through its automation interface and simulated input: calls by
// id and type, the scene between Refresh calls, the context menu and its
// event, the view state, refused input and the BMP export.
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "Fixture3D.h"
#include "kesutest/TempTree.h"

namespace v3test {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(Control3DTest, EveryCalledMethodAnswersByItsIdAndTypesAndOthersRaise) {
  Floats p{0, 0, 0, 1, 0, 0}, q{1, 1, 0}, d{0, -1, 0}, e{1, 0, 0}, z3{0, 0, 0}, persp(8), out(64), vals{1, 1};
  float x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, zz[3] = {0, 0, 1};
  long id = sketch.Contour({0, 0, 1, 0, 1, 1});
  EXPECT_GT(id, 0);
  sketch.Sweep({0, 0, 0}, {0, 0, 1}, id, id);
  sketch.DrawPolyline(2, p.data());
  sketch.DrawPolygonPtr(2, p.data(), TRUE);
  sketch.MoveControl(10, 10, 300, 200);
  sketch.SetCoordinateSystem(z3.data(), x, y, zz, TRUE);
  sketch.SetBackgroundColor(0xFFFFFF);
  sketch.DrawPointLoad(q.data(), d.data(), 0.1f, 1.0f, "F");
  sketch.DrawLineLoad(p.data(), p.data() + 3, d.data(), 0.1f, 1.0f, 2.0f, 2, "a", "b");
  sketch.DrawPolylineLoad(2, p.data(), d.data(), 0.1f, vals.data(), "q");
  sketch.SetStyle(0xC04040, TRUE, "Arial", 16, 0.3f);
  sketch.DrawText(q.data(), "T");
  sketch.DrawDimension(p.data(), p.data() + 3, q.data(), e.data(), "1.00");
  sketch.DrawSymbol(q.data(), d.data(), z3.data(), -0.5f, TRUE);
  sketch.SetDisplayFlags(0, 1, 1);
  EXPECT_EQ(sketch.GetPerspectiveSize(), 8);
  sketch.GetPerspective(persp.data());
  sketch.SetPerspective(persp.data());
  sketch.AddMenuItem("Perspektive merken", 10, TRUE, FALSE);
  sketch.SetAxisLabels(TRUE, "X", "-Y", "Z");
  EXPECT_EQ(sketch.Triangulate(2, p.data()), 0);
  EXPECT_EQ(sketch.GetTriangles(out.data()), 0);
  kesutest::TempTree dir;
  sketch.SaveBitmap(dir.Win("a3D.bmp").c_str());
  sketch.Refresh();
  EXPECT_EQ(Refused(), 0);

  const std::vector<std::string> names = {
      "AddContour",      "ExtrudeContour", "DrawPolyline",     "DrawPolygonPtr",     "MoveControl",
      "SetCoordinateSystem", "SetBackgroundColor", "DrawPointLoad", "DrawLineLoad", "DrawPolylineLoad",
      "SetStyle",        "DrawText",       "DrawDimension",    "DrawSymbol",         "SetDisplayFlags",
      "GetPerspectiveSize", "GetPerspective", "SetPerspective", "AddMenuItem",       "SetAxisLabels",
      "Triangulate",     "GetTriangles",   "SaveBitmap",       "Refresh"};
  const std::vector<std::string> log = Vistrel3DCallLog(Hwnd());
  ASSERT_EQ(log.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(log[i].substr(0, log[i].find('(')), names[i]) << log[i];
  // Arrays are kept as they were at the call.
  EXPECT_EQ(log[2], "DrawPolyline(2, [0 0 0 1 0 0])");

  auto raises = [&](auto call) {
    try {
      call();
    } catch (COleDispatchException* ex) {
      ex->Delete();
      return true;
    }
    return false;
  };
  EXPECT_TRUE(raises([&] { sketch.InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }));
  // The right id with other types (a double count instead of a short).
  EXPECT_TRUE(raises([&] { sketch.InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_PR4, 2.0, p.data()); }));
}

TEST_F(Control3DTest, BadInputIsRefusedQuietlyAndTheSketchGoesOn) {
  long square = sketch.Contour({0, 0, 1, 0, 1, 1, 0, 1});
  long triangle = sketch.Contour({0, 0, 1, 0, 1, 1});
  Floats nan{0, 0, 0, kNaN, 0, 0}, p{0, 0, 0}, zero{0, 0, 0}, down{0, -1, 0}, vals{1};
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"a NaN in a polyline", [&] { sketch.DrawPolyline(2, nan.data()); }},
      {"a negative count", [&] { sketch.DrawPolygonPtr(-3, p.data(), TRUE); }},
      {"a null array", [&] { sketch.DrawPolyline(2, nullptr); }},
      {"a contour count above a million", [&] { EXPECT_EQ(sketch.AddContour(2000000, p.data()), 0); }},
      {"a contour of no points", [&] { EXPECT_EQ(sketch.AddContour(0, p.data()), 0); }},
      {"an unknown contour id", [&] { sketch.Sweep({0, 0, 0}, {0, 0, 1}, square + 100, square + 100); }},
      {"contours of different counts", [&] { sketch.Sweep({0, 0, 0}, {0, 0, 1}, square, triangle); }},
      {"a load without direction", [&] { sketch.DrawPointLoad(p.data(), zero.data(), 0.1f, 1, "F"); }},
      {"a NaN load size", [&] { sketch.DrawPointLoad(p.data(), down.data(), kNaN, 1, "F"); }},
      {"polyline-load values missing", [&] { sketch.DrawPolylineLoad(1, p.data(), down.data(), 0.1f, nullptr, ""); }},
      {"a symbol without direction", [&] { sketch.DrawSymbol(p.data(), zero.data(), zero.data(), 1, TRUE); }},
      {"a triangulation of a null array", [&] { EXPECT_EQ(sketch.Triangulate(5, nullptr), 0); }},
      {"a NaN text height", [&] { sketch.SetStyle(0, TRUE, "Arial", 16, kNaN); }},
      {"flat coordinate axes", [&] { sketch.SetCoordinateSystem(p.data(), down.data(), down.data(), down.data(), 1); }},
  };
  int refused = Refused();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NO_THROW(c.call());
    EXPECT_EQ(Refused(), ++refused);
    EXPECT_TRUE(Vistrel3DDrawnScene(Hwnd())->items.empty());
  }
  // Nothing of that spoilt what comes next.
  sketch.Line({0, 0, 0, 1, 1, 1});
  sketch.Refresh();
  ASSERT_EQ(Shown().items.size(), 1u);
  EXPECT_EQ(Vistrel3DStyle(Hwnd()).textHeight, 1.0f) << "the refused style left the old one";
  // Faces of fewer than three points or without area draw nothing, quietly:
  // the polygon field sends such faces.
  sketch.Face({0, 0, 0, 1, 0, 0});
  sketch.Face({0, 0, 0, 1, 0, 0, 2, 0, 0});
  EXPECT_EQ(Refused(), refused);
  // Texts that are not UTF-8 are read as Windows-1252.
  sketch.DrawText(p.data(), "Fl\xE4" "che 5 m\xB2");
  sketch.Refresh();
  ASSERT_EQ(Shown().items.size(), 1u);
  EXPECT_EQ(Shown().items[0].texts[0], "Fl\xC3\xA4" "che 5 m\xC2\xB2");
}

TEST_F(Control3DTest, ASceneIsWhatIsDrawnBetweenTwoRefreshCallsAndSoIsTheMenu) {
  sketch.Style(0x0000FF);  // red
  sketch.Box({0, 0, 0}, {1, 1, 1});
  sketch.AddMenuItem("alt", 1, TRUE, FALSE);
  sketch.Refresh();
  const Picture red = Grab(Hwnd());
  EXPECT_EQ(red.At(200, 150), Rgb(255, 0, 0));

  sketch.Style(0xFF0000);  // blue, drawn but not yet refreshed
  sketch.Box({0, 0, 0}, {1, 1, 1});
  sketch.AddMenuItem("neu", 2, TRUE, TRUE);
  InvalidateRect(Hwnd(), nullptr, TRUE);
  EXPECT_EQ(Grab(Hwnd()), red) << "painting before Refresh shows the previous scene";
  EXPECT_EQ(Shown().items.size(), 1u);
  EXPECT_EQ(Vistrel3DDrawnScene(Hwnd())->items.size(), 1u);

  sketch.Refresh();
  EXPECT_EQ(Grab(Hwnd()).At(200, 150), Rgb(0, 0, 255));
  ASSERT_EQ(Shown().items.size(), 1u) << "the new scene replaced the old one";
  EXPECT_EQ(Shown().items[0].style.colour, 0xFF0000);
  const std::vector<vistrel3d::MenuEntry> menu = Vistrel3DMenu(Hwnd());
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].text, "neu");
  EXPECT_TRUE(menu[0].checked);
  // Contour ids go on counting across scenes.
  long a = sketch.Contour({0, 0, 1, 0, 1, 1});
  sketch.Refresh();
  EXPECT_GT(sketch.Contour({0, 0, 1, 0, 1, 1}), a);
}

TEST_F(Control3DTest, TheViewRoundTripsPixelForPixelAndTheMenuReportsItsCommands) {
  sketch.SetDisplayFlags(0, 1, 1);
  sketch.Style(0x808080, TRUE);
  sketch.Box({0, 0, 0}, {2, 1, 3});
  sketch.Style(0xC04040, TRUE);
  Floats a{0, -0.5f, 3}, b{2, -0.5f, 3}, c{0, -0.499f, 3}, ext{2, 0, 0};
  sketch.DrawDimension(a.data(), b.data(), c.data(), ext.data(), "2.00");
  sketch.SetAxisLabels(TRUE, "X", "-Y", "Z");
  sketch.AddMenuItem("Perspektive merken", 10, TRUE, FALSE);
  sketch.AddMenuItem("Perspektive wiederherstellen", 20, TRUE, FALSE);
  sketch.AddMenuItem("-------", 2048, FALSE, FALSE);
  sketch.AddMenuItem("Schriftgr\xF6\xDF" "e\\100 %", 170, TRUE, TRUE);
  sketch.Refresh();
  const Picture start = Grab(Hwnd());

  KesuDrag(Hwnd(), {200, 150}, {260, 120});
  const Picture turned = Grab(Hwnd());
  EXPECT_NE(turned, start);
  EXPECT_EQ(Vistrel3DView(Hwnd()).yaw, 60.0f);
  EXPECT_EQ(Vistrel3DView(Hwnd()).pitch, 5.0f);

  // "Perspektive merken" from the right-button menu.
  std::string shown;
  KesuSetMenuHook([&](const KesuMenuChoice& choice) -> UINT {
    shown = SavePng(choice.window ? choice.window : Hwnd(), "vistrel3d_menu.png");
    return KesuFindMenuCommand(choice.menu, "Perspektive merken");
  });
  KesuRightClick(Hwnd(), 100, 100);
  ASSERT_EQ(page.commands, std::vector<long>{10});
  Floats stored(static_cast<size_t>(sketch.GetPerspectiveSize()));
  sketch.GetPerspective(stored.data());
  EXPECT_EQ(stored[0], 1.0f);

  KesuDrag(Hwnd(), {200, 150}, {120, 190});  // turn on
  KesuKeyDown(VK_SHIFT);
  KesuDrag(Hwnd(), {200, 150}, {230, 160});  // and move
  KesuKeyUp(VK_SHIFT);
  KesuWheel(Hwnd(), 200, 150, 240);  // two notches closer
  const vistrel3d::View moved = Vistrel3DView(Hwnd());
  EXPECT_EQ(moved.yaw, 20.0f);
  EXPECT_EQ(moved.pitch, 25.0f);
  EXPECT_FLOAT_EQ(moved.panX, 30.0f / 400);
  EXPECT_FLOAT_EQ(moved.panY, 10.0f / 300);
  EXPECT_FLOAT_EQ(moved.zoom, 1.21f);
  EXPECT_NE(Grab(Hwnd()), turned);

  // Invalid arrays leave the view as it is.
  const vistrel3d::View before = Vistrel3DView(Hwnd());
  const Floats invalid[] = {
      {2, 0, 0, 0, 1, 0, 0, 0},        // another layout
      {1, kNaN, 0, 0, 1, 0, 0, 0},     // not a number
      {1, 0, 0, 0, 0, 0, 0, 0},        // no zoom
      {1, 0, 0, 0, 1, 0, 0, 1},        // not a parallel view
      {1, 0, 0, 0, INFINITY, 0, 0, 0},
  };
  int refused = Refused();
  for (Floats v : invalid) {
    sketch.SetPerspective(v.data());
    EXPECT_EQ(Vistrel3DView(Hwnd()), before);
    EXPECT_EQ(Refused(), ++refused);
  }

  sketch.SetPerspective(stored.data());
  EXPECT_EQ(Grab(Hwnd()), turned) << "the stored view shows the same picture";
  // Also after the sketch is drawn again.
  sketch.Style(0x808080, TRUE);
  sketch.Box({0, 0, 0}, {2, 1, 3});
  sketch.Style(0xC04040, TRUE);
  sketch.DrawDimension(a.data(), b.data(), c.data(), ext.data(), "2.00");
  sketch.Refresh();
  EXPECT_EQ(Grab(Hwnd()), turned);

  // A double click goes back to the first view.
  KesuDoubleClick(Hwnd(), 50, 50);
  EXPECT_EQ(Grab(Hwnd()), start);
}

// The bitmap is the view in the shape of a printed picture, 4 : 3, as wide
// as the client but at least 1024 pixels: the picture the control shows
// at that size, whatever the shape of the client it is shown in.
TEST_F(Control3DTest, SaveBitmapWritesTheViewAsA24BitBmpOfAPrintedPicturesShapeAndRaisesNamingAPathItCannotWrite) {
  sketch.MoveControl(0, 0, 1025, 203);  // rows padded to four bytes
  sketch.Style(0x2080E0, TRUE);
  sketch.Box({0, 0, 0}, {2, 1, 1});
  sketch.SetAxisLabels(TRUE, "X", "-Y", "Z");
  sketch.Refresh();
  kesutest::TempTree dir;
  sketch.SaveBitmap(dir.Win("pos3D.bmp").c_str());
  const std::string bytes = dir.Read("pos3D.bmp");
  ASSERT_GE(bytes.size(), 54u);
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), bytes.size());
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 1025u);
  EXPECT_EQ(u32(22), 769u);
  EXPECT_EQ(u32(28) & 0xFFFF, 24u);
  EXPECT_EQ(bytes.size(), 54u + 3076u * 769u);

  HBITMAP read = KesuBitmapFromBmpFile(bytes.data(), bytes.size());
  ASSERT_NE(read, nullptr);
  BITMAP info{};
  GetObjectA(read, sizeof info, &info);
  Picture file{info.bmWidth, info.bmHeight, std::vector<uint32_t>(static_cast<size_t>(1025 * 769))};
  GetBitmapBits(read, static_cast<LONG>(file.pixels.size() * 4), file.pixels.data());
  for (uint32_t& v : file.pixels) v &= 0xFFFFFF;
  // The control at that size, inside a page that shows it whole.
  page.MoveWindow(0, 0, 1100, 800);
  sketch.MoveControl(0, 0, 1025, 769);
  EXPECT_EQ(file, Grab(Hwnd()));
  // The BMP as a picture to look at.
  EXPECT_TRUE(KesuSaveBitmapPng(read, (OutputFolder() + "/vistrel3d_bmp_export.png").c_str()));
  DeleteObject(read);

  std::string message;
  try {
    sketch.SaveBitmap(dir.Win("missing\\folder\\pos3D.bmp").c_str());
  } catch (COleDispatchException* ex) {
    message = ex->m_strDescription.GetString();
    ex->Delete();
  }
  EXPECT_NE(message.find("missing\\folder\\pos3D.bmp"), std::string::npos) << message;

  // An empty client (a negative size counts as none) paints nothing, has
  // nothing to pick and exports at 1024 x 768.
  sketch.MoveControl(0, 0, -20, 0);
  UpdateWindow(Hwnd());
  EXPECT_EQ(Vistrel3DPickAt(Hwnd(), 0, 0).item, 0);
  sketch.SaveBitmap(dir.Win("empty3D.bmp").c_str());
  const std::string empty = dir.Read("empty3D.bmp");
  ASSERT_GE(empty.size(), 54u);
  EXPECT_EQ(empty.size(), 54u + 3072u * 768u);
  EXPECT_TRUE(std::filesystem::directory_iterator(dir.Root()) != std::filesystem::directory_iterator());
  for (const auto& f : std::filesystem::directory_iterator(dir.Root()))
    EXPECT_EQ(f.path().extension(), ".bmp") << "no temporary file is left behind";
}

}  // namespace
}  // namespace v3test
