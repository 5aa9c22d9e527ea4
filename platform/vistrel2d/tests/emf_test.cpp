// The saved metafile: a small reader checks the records against the
// format's rules, a failed save raises and leaves nothing behind, and an
// outside renderer (where installed) shows what we wrote. The gallery
// picture with every primitive, line and fill kind is made here as well.
#include <cairo.h>

#include <cstdint>
#include <climits>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <set>

#include "../src/painter.h"
#include "draw2d_fixture.h"
#include "kesutest/TempTree.h"

namespace draw2dtest {
namespace {

// What the reader found, or the first rule a file broke.
struct EmfFile {
  std::string error;
  uint32_t records = 0;
  int32_t bounds[4] = {};
  std::map<uint32_t, int> recordTypes;
  std::vector<std::pair<int32_t, int32_t>> points;  // of poly records, in logical units
  std::u16string texts;
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                  uint32_t(b[at + 3]) << 24
                            : 0;
}
int32_t I32(const std::vector<uint8_t>& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }
int16_t I16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(at + 2 <= b.size() ? uint16_t(b[at] | b[at + 1] << 8) : 0);
}

EmfFile ReadEmf(const std::string& path) {
  EmfFile f;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 108 || U32(b, 0) != 1) return f.error = "no header record", f;
  if (U32(b, 40) != 0x464D4520) return f.error = "no signature", f;
  if (U32(b, 48) != b.size()) return f.error = "header bytes differ from the file size", f;
  uint32_t handles = U32(b, 56) & 0xFFFF;
  for (int i = 0; i < 4; ++i) f.bounds[i] = I32(b, 8 + 4 * i);
  std::set<uint32_t> live;
  std::set<uint32_t> everMade;
  size_t at = 0;
  uint32_t last = 0;
  while (at < b.size()) {
    uint32_t type = U32(b, at), size = U32(b, at + 4);
    if (size < 8 || size % 4 || at + size > b.size()) return f.error = "a record's size is wrong", f;
    ++f.records;
    ++f.recordTypes[type];
    last = type;
    switch (type) {
      case 95:  // pen
      case 39:  // brush
      case 82: {  // font
        uint32_t h = U32(b, at + 8);
        if (h == 0 || h >= handles) return f.error = "an object index beyond the header's handles", f;
        if (live.count(h)) return f.error = "an object made over a live one", f;
        live.insert(h);
        everMade.insert(h);
        break;
      }
      case 37: {  // select
        uint32_t h = U32(b, at + 8);
        if (!(h & 0x80000000u) && !live.count(h)) return f.error = "an object selected before it was made", f;
        break;
      }
      case 40: {  // delete
        uint32_t h = U32(b, at + 8);
        if (!live.count(h)) return f.error = "an object deleted that is not there", f;
        live.erase(h);
        break;
      }
      case 86:  // polygon16
      case 87: {  // polyline16
        uint32_t n = U32(b, at + 24);
        if (28 + 4 * n > size) return f.error = "a poly record's count is wrong", f;
        for (uint32_t i = 0; i < n; ++i) f.points.push_back({I16(b, at + 28 + 4 * i), I16(b, at + 30 + 4 * i)});
        break;
      }
      case 3:
      case 4: {
        uint32_t n = U32(b, at + 24);
        if (28 + 8 * n > size) return f.error = "a poly record's count is wrong", f;
        for (uint32_t i = 0; i < n; ++i) f.points.push_back({I32(b, at + 28 + 8 * i), I32(b, at + 32 + 8 * i)});
        break;
      }
      case 84: {  // text
        uint32_t n = U32(b, at + 44), off = U32(b, at + 48), offDx = U32(b, at + 72);
        if (off + 2 * n > size || offDx + 4 * n > size) return f.error = "a text record's offsets are wrong", f;
        for (uint32_t i = 0; i < n; ++i) f.texts += static_cast<char16_t>(I16(b, at + off + 2 * i));
        f.texts += u'|';
        break;
      }
      default:
        break;
    }
    at += size;
  }
  if (last != 14) return f.error = "the last record is not the end", f;
  if (!live.empty()) return f.error = "objects left undeleted", f;
  if (U32(b, 52) != f.records) return f.error = "header records differ from the count", f;
  return f;
}

// Every primitive, every line kind and fill kind, labelled.
void DrawGallery(Sketch2D& s) {
  s.Clear();
  s.SetTitle("Alle Zeichenelemente", 36, 14);
  const char* lineNames[] = {"0 durchgezogen", "1 breit", "2 gestrichelt", "3 punktiert", "4 unsichtbar"};
  for (int k = 0; k < 5; ++k) {
    double y = 28 - 2 * k;
    s.SetPen(0x000000, 0, 3, TRUE);
    s.DrawText(1, y - 0.4, 0, 0.8, lineNames[k]);
    s.SetPen(0xC04040, k, 3, TRUE);
    s.DrawLine(9, y, 17, y);
  }
  const char* fillNames[] = {"Füllung 0", "Füllung 1 über 0", "Füllung 3"};
  const int fills[] = {0, 1, 3};
  for (int k = 0; k < 3; ++k) {
    double x = 20 + 6.5 * k;
    if (fills[k] == 1) {
      s.SetPen(0x80FFFF, 4, 0, TRUE);
      s.DrawRectangle(x, 20, x + 5, 26);
    }
    s.SetPen(0x4040C0, 0, fills[k], TRUE);
    s.DrawRectangle(x, 20, x + 5, 26);
    s.SetPen(0x000000, 0, 3, TRUE);
    s.DrawText(x, 18.6, 0, 0.8, fillNames[k]);
  }
  double xs[5] = {1, 7, 8, 4, 1}, ys[5] = {8, 8, 12, 15, 12};
  s.SetPen(0x40A040, 0, 0, TRUE);
  s.DrawPolygon(5, xs, ys);
  s.SetPen(0, 0, 3, TRUE);
  s.DrawText(1, 6.6, 0, 0.8, "Vieleck");
  s.SetPen(0xA04000, 0, 1, TRUE);
  s.DrawCircle(12, 11.5, 3);
  s.SetPen(0, 0, 3, TRUE);
  s.DrawText(9.5, 6.6, 0, 0.8, "Kreis");
  s.SetPen(0x0000C0, 1, 3, TRUE);
  s.DrawArc(19, 10, 22, 10, 19, 13);
  s.SetPen(0, 0, 3, TRUE);
  s.DrawText(17, 6.6, 0, 0.8, "Bogen 0°–90°");
  s.DrawText(25, 9, 90, 0.8, "gedreht 90°");
  s.DrawText(31, 13, 180, 0.8, "180°");
  s.SetPen(0x808080, 0, 3, TRUE);
  s.DrawRectangle(26.5, 8, 36, 11);
  s.SetPen(0, 0, 3, TRUE);
  s.DrawTextInRect(26.5, 8, 36, 11, 0, 0.8, "Text im Rechteck");
  s.SetPen(0xC04040, 0, 3, TRUE);
  s.DrawDimension(1, 3, 9, 3, 0, -0.8, 0.6, 0.3, "", 2, FALSE, 0);
  s.DrawDimension(0, 8, 0, 15, 1, 0, 0.6, 0.3, "Höhe", 2, FALSE, 0);
  s.SetPen(0x0000FF, 0, 0, TRUE);
  s.DrawPointLoad(12, 1, 0, -0.6f, 4, "");
  s.DrawLineLoad(15, 1, 23, 1, 0, -0.5f, 2, 4, "2,0", "4,0");
  s.SetPen(0x008000, 0, 0, TRUE);
  s.DrawSymbol(30, 2, 3, 0, -1.0, 0, 0, TRUE);
  s.DrawSymbol(30, 3.5, 3, 0, -1.0, -1, 0, TRUE);
  s.DrawSymbol(33, 5, 3, 0, -1.0, 1, 0, TRUE);
  s.SetPen(0, 0, 3, TRUE);
  s.DrawText(26, 0, 0, 0.8, "Lasten und Symbole");
  s.SetPen(0xFFFFFF, 4, 3, TRUE);
  s.DrawLine(0, 32, 0, 32);  // room for the title
  s.ZoomExtents();
  s.SetZoomWindow(0, 0, 0, 0);
  s.Refresh();
}

// Converts metafiles to PNG files in `folder` with the office suite's
// headless renderer; FALSE when it is not installed.
bool RenderWithOffice(const std::vector<std::string>& files, const std::string& folder) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) return false;
  // A profile of its own, kept between runs: a fresh one costs seconds.
  std::string profile = (std::filesystem::temp_directory_path() / "kesu-office-profile").string();
  std::string command = "cd '" + folder + "' && HOME='" + folder + "' soffice -env:UserInstallation=file://" + profile +
                        " --headless --convert-to png --outdir '" + folder + "'";
  for (const std::string& f : files) command += " '" + f + "'";
  command += " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

struct Png {
  cairo_surface_t* surface = nullptr;
  ~Png() {
    if (surface) cairo_surface_destroy(surface);
  }
  bool Load(const std::string& path) {
    surface = cairo_image_surface_create_from_png(path.c_str());
    return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  }
  int Width() const { return cairo_image_surface_get_width(surface); }
  int Height() const { return cairo_image_surface_get_height(surface); }
  // 0x00BBGGRR of a pixel, transparent read as white.
  COLORREF At(int x, int y) const {
    const uint8_t* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    uint32_t argb;
    std::memcpy(&argb, row + 4 * x, 4);
    if ((argb >> 24) == 0) return 0xFFFFFF;
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  }
};

TEST_F(Draw2DTest, TheMetafileHoldsTogetherRecordByRecord) {
  kesutest::TempTree tree;
  sketch_.MoveControl(0, 0, 400, 300);
  DrawGallery(sketch_);
  std::string path = tree.Path("gallery2D.emf");
  sketch_.SaveMetafile(path.c_str());
  EmfFile f = ReadEmf(path);
  ASSERT_EQ(f.error, "");
  EXPECT_EQ(f.recordTypes[1], 1);
  EXPECT_EQ(f.recordTypes[14], 1);
  EXPECT_EQ(f.recordTypes[43], 5);  // rectangles
  EXPECT_GT(f.recordTypes[42], 0);  // the circle
  EXPECT_GT(f.recordTypes[45], 0);  // the arc
  EXPECT_GT(f.recordTypes[57], 0);  // its direction
  EXPECT_GT(f.recordTypes[86], 0);  // the polygon, 16-bit
  EXPECT_GT(f.recordTypes[95], 1);  // pens
  EXPECT_GT(f.recordTypes[39], 1);  // brushes
  EXPECT_NE(f.texts.find(u"Füllung 1 über 0|"), std::u16string::npos);
  EXPECT_NE(f.texts.find(u"Alle Zeichenelemente|"), std::u16string::npos);
  for (auto [x, y] : f.points) {
    EXPECT_GE(x / 16, f.bounds[0]);
    EXPECT_GE(y / 16, f.bounds[1]);
    EXPECT_LE(x / 16, f.bounds[2]);
    EXPECT_LE(y / 16, f.bounds[3]);
  }
  // The picture is the world window: the user's zoom does not count.
  sketch_.SetViewMode(TRUE);
  KesuWheel(Control(), 100, 100, 600);
  std::string zoomed = tree.Path("zoomed.emf");
  sketch_.SaveMetafile(zoomed.c_str());
  std::ifstream a(path, std::ios::binary), b(zoomed, std::ios::binary);
  EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}));

  // An empty drawing is a valid picture of 800 x 600 pixels when the
  // control has no size.
  sketch_.Clear();
  sketch_.SetTitle("", 0, 0);
  sketch_.MoveControl(0, 0, -5, 0);
  std::string empty = tree.Path("empty.emf");
  sketch_.SaveMetafile(empty.c_str());
  EmfFile e = ReadEmf(empty);
  EXPECT_EQ(e.error, "");
  std::ifstream in(empty, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(I32(bytes, 32), 800 * 2540 / 96 - 1);  // the frame, 0.01 mm
  EXPECT_EQ(I32(bytes, 36), 600 * 2540 / 96 - 1);
}

// A point that is not a number (as a drawing call with a NaN may bring)
// widens no bounds of the metafile's header: they stay those of the rest.
TEST(EmfPainterBounds, APointThatIsNotANumberWidensNoBounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  vistrel2d::EmfPainter painter(100, 80);
  painter.Polyline({{10, 10}, {nan, 20}, {40, nan}, {40, 30}}, false, {}, {});
  painter.Ellipse({nan, 50}, 5, {}, {});
  painter.Arc({60, 60}, nan, {60, 55}, {65, 60}, {});
  const std::vector<uint8_t> bytes = painter.Finish();
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(I32(bytes, 8), 10);
  EXPECT_EQ(I32(bytes, 12), 10);
  EXPECT_EQ(I32(bytes, 16), 40);
  EXPECT_EQ(I32(bytes, 20), 30);
}

// The records of a hatched area as written: no hatch brush (readers that do
// not know one fill the area solid), but hatch lines in the fill colour on
// x + y = 8k + 7 pixels, each running from the area's edge to its edge
// through its inside, even-odd as a polygon fills, and together as long as
// a hatch of that pitch over the area; a visible outline follows without a
// brush.
struct HatchRecords {
  std::vector<std::pair<vistrel2d::DPoint, vistrel2d::DPoint>> lines;  // in pixels
  std::vector<uint32_t> hatchPenColours, hatchPenWidths;
  int hatchBrushes = 0, solidBrushes = 0, outlinesAfterHatch = 0;
  bool nullBrushForOutline = true;
};

HatchRecords ReadHatch(const std::vector<uint8_t>& b) {
  HatchRecords h;
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> pens;  // handle: colour, width
  std::pair<uint32_t, uint32_t> pen{0, 0};
  bool nullBrush = true, hatched = false;
  for (size_t at = 108; at + 8 <= b.size();) {
    const uint32_t type = U32(b, at), size = U32(b, at + 4);
    if (size < 8) break;
    switch (type) {
      case 95: pens[U32(b, at + 8)] = {U32(b, at + 36 + 4), U32(b, at + 32)}; break;
      case 39:
        if (U32(b, at + 12) == 2) ++h.hatchBrushes;
        if (U32(b, at + 12) == 0) ++h.solidBrushes;
        break;
      case 37: {
        const uint32_t o = U32(b, at + 8);
        if (pens.count(o)) pen = pens[o];
        if (o == 0x80000005u) nullBrush = true;
        else if (!pens.count(o) && !(o & 0x80000000u)) nullBrush = false;
        break;
      }
      case 90: {
        const uint32_t polys = U32(b, at + 24);
        size_t points = at + 32 + 4 * polys;
        for (uint32_t i = 0; i < polys; ++i) {
          EXPECT_EQ(U32(b, at + 32 + 4 * i), 2u);
          const vistrel2d::DPoint p{I16(b, points) / 16.0, I16(b, points + 2) / 16.0};
          const vistrel2d::DPoint q{I16(b, points + 4) / 16.0, I16(b, points + 6) / 16.0};
          h.lines.push_back({p, q});
          points += 8;
        }
        h.hatchPenColours.push_back(pen.first);
        h.hatchPenWidths.push_back(pen.second);
        hatched = true;
        break;
      }
      case 86:
      case 43:
      case 42:
        if (hatched) ++h.outlinesAfterHatch, h.nullBrushForOutline = h.nullBrushForOutline && nullBrush;
        break;
      default: break;
    }
    at += size;
  }
  return h;
}

bool Inside(const std::vector<vistrel2d::DPoint>& poly, vistrel2d::DPoint p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  }
  return in;
}

TEST(EmfPainterHatch, AHatchedAreaIsWrittenAsItsHatchLinesInsideTheArea) {
  // A U: the hatch lines of its upper half cross the notch twice each.
  const std::vector<vistrel2d::DPoint> u{{20, 20}, {60, 20}, {60, 70}, {100, 70}, {100, 20},
                                         {140, 20}, {140, 110}, {20, 110}};
  const double area = 120 * 90 - 40 * 50;
  for (const int lineKind : {4, 0}) {
    SCOPED_TRACE(lineKind);
    vistrel2d::EmfPainter painter(200, 150);
    painter.Polyline(u, true, {0x000000, lineKind}, {0xC04040, 1});
    const HatchRecords h = ReadHatch(painter.Finish());
    EXPECT_EQ(h.hatchBrushes, 0);
    EXPECT_EQ(h.solidBrushes, 0);
    ASSERT_EQ(h.hatchPenColours.size(), 1u);
    EXPECT_EQ(h.hatchPenColours[0], 0xC04040u);
    EXPECT_EQ(h.hatchPenWidths[0], 12u);
    double length = 0;
    for (const auto& [p, q] : h.lines) {
      EXPECT_NEAR(std::remainder(p.x + p.y + 1, 8.0), 0, 0.15) << p.x << ", " << p.y;
      EXPECT_NEAR(p.x + p.y, q.x + q.y, 0.15);
      EXPECT_TRUE(Inside(u, {(p.x + q.x) / 2, (p.y + q.y) / 2}));
      for (double t : {0.02, 0.5, 0.98}) EXPECT_TRUE(Inside(u, {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)}));
      length += std::hypot(q.x - p.x, q.y - p.y);
    }
    // Lines 8 pixels apart along x are 8 / sqrt(2) apart.
    EXPECT_NEAR(length, area / (8 / std::sqrt(2.0)), 0.03 * area / (8 / std::sqrt(2.0)));
    // The invisible outline writes nothing more; a visible one follows
    // without a brush.
    EXPECT_EQ(h.outlinesAfterHatch, lineKind == 4 ? 0 : 1);
    EXPECT_TRUE(h.nullBrushForOutline);
  }
  // Rectangles and circles are hatched the same way; a solid fill stays a
  // solid brush.
  vistrel2d::EmfPainter painter(200, 150);
  painter.Rectangle({10, 10}, {50, 40}, {0, 0}, {0x0000FF, 1});
  painter.Ellipse({100, 80}, 30, {0, 0}, {0x00FF00, 1});
  painter.Rectangle({150, 10}, {190, 40}, {0, 0}, {0x808080, 0});
  const HatchRecords h = ReadHatch(painter.Finish());
  EXPECT_EQ(h.hatchBrushes, 0);
  EXPECT_EQ(h.solidBrushes, 1);
  EXPECT_EQ(h.hatchPenColours, (std::vector<uint32_t>{0x0000FF, 0x00FF00}));
  for (const auto& [p, q] : h.lines) {
    const vistrel2d::DPoint m{(p.x + q.x) / 2, (p.y + q.y) / 2};
    const bool inRectangle = m.x >= 10 && m.x <= 50 && m.y >= 10 && m.y <= 40;
    const bool inCircle = std::hypot(m.x - 100, m.y - 80) <= 30;
    EXPECT_TRUE(inRectangle || inCircle) << m.x << ", " << m.y;
  }
}

TEST_F(Draw2DTest, AFailedSaveRaisesNamingThePathAndLeavesNoFile) {
  kesutest::TempTree tree;
  sketch_.DrawLine(0, 0, 1, 1);
  std::string missing = tree.Path("kein Ordner/Pos 12D.emf");
  std::string message;
  try {
    sketch_.SaveMetafile(missing.c_str());
  } catch (COleDispatchException* e) {
    message = e->m_strDescription.GetString();
    e->Delete();
  }
  EXPECT_NE(message.find(missing), std::string::npos) << message;
  EXPECT_FALSE(std::filesystem::exists(tree.Path("kein Ordner")));

  // Over an existing file: replaced whole, nothing beside it.
  tree.File("alt2D.emf", "old picture");
  std::string old = tree.Path("alt2D.emf");
  sketch_.SaveMetafile(old.c_str());
  EXPECT_EQ(ReadEmf(old).error, "");
  int files = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(tree.Root())) ++files;
  EXPECT_EQ(files, 1);
  // The module's Windows form of the path.
  std::string windows = "C:" + tree.Path("win2D.emf");
  sketch_.SaveMetafile(windows.c_str());
  EXPECT_TRUE(std::filesystem::exists(tree.Path("win2D.emf")));

  // A link at the name the picture's temporary once had is never followed,
  // nor one at the picture's own name: the file it points to stays.
  tree.File("Nachbar.csx", "the neighbour");
  std::filesystem::create_symlink("Nachbar.csx", tree.Path("alt2D.emf.part"));
  std::filesystem::create_symlink("Nachbar.csx", tree.Path("link2D.emf"));
  sketch_.SaveMetafile(old.c_str());
  sketch_.SaveMetafile(tree.Path("link2D.emf").c_str());
  EXPECT_EQ(tree.Read("Nachbar.csx"), "the neighbour");
  EXPECT_FALSE(std::filesystem::is_symlink(old));
  EXPECT_FALSE(std::filesystem::is_symlink(tree.Path("link2D.emf")));
  EXPECT_EQ(ReadEmf(old).error, "");

  // A write-protected picture is kept, and the message says why.
  std::filesystem::permissions(old, std::filesystem::perms(0444));
  const std::string before = tree.Read("alt2D.emf");
  message.clear();
  sketch_.DrawLine(0, 1, 1, 0);
  try {
    sketch_.SaveMetafile(old.c_str());
  } catch (COleDispatchException* e) {
    message = e->m_strDescription.GetString();
    e->Delete();
  }
  EXPECT_NE(message.find(old + "\": die Datei ist schreibgeschützt"), std::string::npos) << message;
  EXPECT_EQ(tree.Read("alt2D.emf"), before);
}

TEST_F(Draw2DTest, TheOfficeRendererShowsOurMetafileAndTheGallery) {
  kesutest::TempTree tree;
  // A red filled rectangle in the left half, a text in the right half.
  sketch_.MoveControl(0, 0, 400, 200);
  sketch_.SetPen(0xFFFFFF, 4, 3, TRUE);
  sketch_.DrawLine(0, 0, 20, 10);
  sketch_.SetPen(0x0000FF, 0, 0, TRUE);
  sketch_.DrawRectangle(2, 2, 8, 8);
  sketch_.SetPen(0x000000, 0, 3, TRUE);
  sketch_.DrawText(11, 4, 0, 2, "WWWW");
  sketch_.ZoomExtents();
  std::string check = tree.Path("check.emf");
  sketch_.SaveMetafile(check.c_str());

  sketch_.MoveControl(0, 0, 640, 480);
  DrawGallery(sketch_);
  std::string gallery = PicturePath("vistrel2d_gallery.emf");
  sketch_.SaveMetafile(gallery.c_str());
  KesuRenderWindowToPng(Control(), PicturePath("vistrel2d_gallery.png").c_str());

  if (!RenderWithOffice({check, gallery}, tree.Root())) GTEST_SKIP() << "soffice is not installed";
  std::filesystem::copy_file(tree.Path("vistrel2d_gallery.png"), PicturePath("vistrel2d_gallery_office.png"),
                             std::filesystem::copy_options::overwrite_existing);
  Png png;
  ASSERT_TRUE(png.Load(tree.Path("check.png")));
  // The renderer puts the picture somewhere on a page: find the red
  // rectangle (6 x 6 units at 20 pixels) and the text's ink beside it.
  struct Box {
    int x1 = INT32_MAX, y1 = INT32_MAX, x2 = -1, y2 = -1, count = 0;
    void Add(int x, int y) {
      x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y), ++count;
    }
  } red, dark;
  for (int y = 0; y < png.Height(); ++y) {
    for (int x = 0; x < png.Width(); ++x) {
      COLORREF c = png.At(x, y);
      if (GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80) red.Add(x, y);
      if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) dark.Add(x, y);
    }
  }
  EXPECT_NEAR(red.x2 - red.x1 + 1, 120, 3);
  EXPECT_NEAR(red.y2 - red.y1 + 1, 120, 3);
  EXPECT_GT(red.count, 120 * 116);
  ASSERT_GT(dark.count, 200);
  EXPECT_NEAR(dark.x1, red.x1 + 180, 6) << "the text starts 9 units right of the rectangle";
  EXPECT_GT(dark.y1, red.y1 + 40 - 3) << "the text's cell ends 2 units below the rectangle's top";
  EXPECT_LT(dark.y2, red.y2 - 40 + 3) << "and starts 2 units above its bottom";
}

}  // namespace
}  // namespace draw2dtest
