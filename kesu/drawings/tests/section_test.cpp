// The reinforcement sketches of a section on the results graph: the stem's
// and the foundation's layout and scale, the restraint reinforcement of the
// crack-safety sketch, the choice of the drawing by the section's name and
// what damaged or missing values draw.
#include <limits>

#include "KesuResultsReader.h"
#include "WallSketchFixture.h"

namespace {

constexpr int kRed = 0x4040C0;
constexpr int kGreen = 0x40C040;
constexpr int kBlue = 0xC04040;

class SectionSketch : public WallSketchTest {
 protected:
  static CKesuResults::CSectionResult Section(const char* name, double as1, double as2, double asr1, double asr2) {
    CKesuResults::CSectionResult s;
    s.name = name;
    s.as1 = as1;
    s.as2 = as2;
    s.asr1 = asr1;
    s.asr2 = asr2;
    return s;
  }
  void Draw(int code) {
    data_.m_nLastResultSketch = -1;
    data_.DrawResultSketch(code);
  }
  std::vector<vistrel2d::Item> Items() const { return vistrel2d::Items(vr_.m_hWnd); }
  // The value lines of one colour (line kind 1) as (x1, y1, x2, y2).
  std::vector<std::vector<double>> Lines(int colour) const {
    std::vector<std::vector<double>> lines;
    for (const auto& item : Items())
      if (item.kind == vistrel2d::Kind::Line && item.pen.colour == colour && item.pen.lineKind == 1)
        lines.push_back(item.args);
    return lines;
  }
  const vistrel2d::Item* Text(const std::string& text) const {
    items_ = Items();
    for (const auto& item : items_)
      if (item.kind == vistrel2d::Kind::Text && item.texts[0] == text) return &item;
    return nullptr;
  }
  int CountText(const std::string& text) const {
    int n = 0;
    for (const auto& item : Items())
      if (item.kind == vistrel2d::Kind::Text && item.texts[0] == text) ++n;
    return n;
  }
  // A text at (x, y), turned by `angle`, `height` high, in `colour`; widths
  // are measured at a float height.
  void ExpectText(const std::string& text, double x, double y, double angle, double height, int colour) const {
    SCOPED_TRACE(text);
    const vistrel2d::Item* item = Text(text);
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->args[0], x, 1e-5);
    EXPECT_NEAR(item->args[1], y, 1e-5);
    EXPECT_NEAR(item->args[2], angle, 1e-9);
    EXPECT_NEAR(item->args[3], height, 1e-6);
    EXPECT_EQ(item->pen.colour, colour);
  }
  void SavePicture(const std::string& name) const {
    EXPECT_TRUE(KesuRenderWindowToPng(vr_.m_hWnd, kesutest::PicturePath(("wallsketch_" + name + ".png").c_str()).c_str()));
  }

  mutable std::vector<vistrel2d::Item> items_;
};

using Line = std::vector<double>;

TEST_F(SectionSketch, AStemSectionStandsUprightWithItsScalesLinesAndTurnedLabels) {
  data_.results.schnitte.Add(Section("1-1", 5, 3, 2, 1));
  Draw(0x201);
  // N = 5: a value v lies 45 v / 5 from its scale's base line.
  EXPECT_EQ(Lines(kRed), (std::vector<Line>{{-34, 0, -34, 50}, {62, 0, 62, 50}}));
  EXPECT_EQ(Lines(kGreen), (std::vector<Line>{{35, 0, 35, 50}, {-16, 0, -16, 50}}));
  EXPECT_TRUE(Lines(kBlue).empty());
  const double w1 = vistrel2d::TextWidth(3.2, "as1 = 5.00");
  const double w2 = vistrel2d::TextWidth(3.2, "as2 = 3.00");
  ExpectText("as1 = 5.00", 65.2, 50 - w1, 90, 2.88, kRed);
  ExpectText("as2 = 3.00", -34, 50 - w2, 90, 2.88, kRed);
  ExpectText("asr1 = 2.00", 38.2, 50 - vistrel2d::TextWidth(3.2, "asr1 = 2.00"), 90, 2.88, kGreen);
  ExpectText("asr2 = 1.00", -16, 50 - vistrel2d::TextWidth(3.2, "asr2 = 1.00"), 90, 2.88, kGreen);
  ExpectText("Bewehrung  -  Schnitt 1-1", -19, 64, 0, 5, 0);
  ExpectText("Wand", 7.7, 20, 90, 4.5, 0);
  ExpectText("talseitig", -40, -8.4, 0, 3.2, 0);
  ExpectText("bergseitig", 34, -8.4, 0, 3.2, 0);
  EXPECT_EQ(CountText("cm²/m"), 2);
  // The scale texts N/3, 2N/3 and N on both sides.
  const struct {
    const char* text;
    double valleyX;
  } scale[] = {{"1.67", -25}, {"3.33", -40}, {"5.00", -55}};
  for (const auto& s : scale) {
    SCOPED_TRACE(s.text);
    std::vector<double> xs;
    for (const auto& item : Items())
      if (item.kind == vistrel2d::Kind::Text && item.texts[0] == s.text) {
        xs.push_back(item.args[0]);
        EXPECT_EQ(item.args[1], -5.2);
        EXPECT_NEAR(item.args[3], 2.88, 1e-6);
      }
    EXPECT_EQ(xs, (std::vector<double>{s.valleyX, -s.valleyX + 4}));
  }
  // The concrete strip and the empty control title at the title's size.
  bool concrete = false;
  for (const auto& item : Items())
    if (item.kind == vistrel2d::Kind::Rectangle && item.args == std::vector<double>{0, 0, 10, 50}) concrete = true;
  EXPECT_TRUE(concrete);
  EXPECT_EQ(vistrel2d::GetTitle(vr_.m_hWnd).text, "");
  EXPECT_EQ(vistrel2d::GetTitle(vr_.m_hWnd).size, 5);
  EXPECT_TRUE(vistrel2d::ViewMode(vr_.m_hWnd));
  SavePicture("result_section_wall");

  // Code 0x200, the entry above the sections, draws the first section.
  const std::string first = vistrel2d::Dump(vr_.m_hWnd);
  Draw(0x200);
  EXPECT_EQ(vistrel2d::Dump(vr_.m_hWnd), first);
  EXPECT_EQ(vistrel2d::RefusedCount(vr_.m_hWnd), 0);
}

TEST_F(SectionSketch, AFoundationSectionLiesWithItsTopScaleAboveAndItsBottomScaleBelow) {
  data_.results.schnitte.Add(Section("A-A", 5, 3, 2, 1));
  Draw(0x201);
  EXPECT_EQ(Lines(kRed), (std::vector<Line>{{0, 35, 100, 35}, {0, -63, 100, -63}}));
  EXPECT_EQ(Lines(kGreen), (std::vector<Line>{{0, -36, 100, -36}, {0, 17, 100, 17}}));
  const auto right = [](const char* text) { return 100 - vistrel2d::TextWidth(6, text); };
  ExpectText("as2 = 3.00", right("as2 = 3.00"), 35, 0, 6, kRed);
  ExpectText("as1 = 5.00", right("as1 = 5.00"), -69, 0, 6, kRed);
  ExpectText("asr1 = 2.00", right("asr1 = 2.00"), -42, 0, 6, kGreen);
  ExpectText("asr2 = 1.00", right("asr2 = 1.00"), 17, 0, 6, kGreen);
  ExpectText("Bewehrung  -  Schnitt A-A", 3, 66, 0, 9, 0);
  ExpectText("Fundament", 35, -9.05, 0, 8.1, 0);
  ExpectText("unten", -15.2, -48, 90, 6, 0);
  ExpectText("oben", -15.2, 28, 90, 6, 0);
  for (const char* s : {"1.67", "3.33", "5.00"}) EXPECT_EQ(CountText(s), 2) << s;
  EXPECT_EQ(Text("5.00")->args[1], -66);
  EXPECT_EQ(vistrel2d::GetTitle(vr_.m_hWnd).size, 9);
  SavePicture("result_section_foundation");
  EXPECT_EQ(vistrel2d::RefusedCount(vr_.m_hWnd), 0);
}

TEST_F(SectionSketch, TheNameAloneDecidesBetweenFoundationAndStem) {
  const struct {
    const char* name;
    bool foundation;
  } cases[] = {{"A-A", true}, {"a-a", true}, {"B-B", true}, {"b-b", true},
               {"A-a", false}, {"1-1", false}, {"A-A ", false}, {"", false}};
  for (const auto& c : cases) data_.results.schnitte.Add(Section(c.name, 1, 1, 0, 0));
  for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
    SCOPED_TRACE(cases[k].name);
    Draw(0x201 + k);
    EXPECT_EQ(Text("Fundament") != nullptr, cases[k].foundation);
    EXPECT_EQ(Text("Wand") != nullptr, !cases[k].foundation);
    EXPECT_NE(Text(std::string("Bewehrung  -  Schnitt ") + cases[k].name), nullptr);
  }
}

TEST_F(SectionSketch, TheCrackSketchAddsTheRestraintHalvedForHydration) {
  CKesuResults::CSectionResult wall = Section("1-1", 5, 3, 2, 1);
  wall.riss.zwangValid = true;
  wall.riss.typ = "Hydratation";
  wall.riss.asZ = 4;
  data_.results.schnitte.Add(wall);
  CKesuResults::CSectionResult foundation = Section("B-B", 5, 3, 0, 0);
  foundation.riss.zwangValid = true;
  foundation.riss.typ = "Biegung";
  foundation.riss.asZ = 4;
  data_.results.schnitte.Add(foundation);

  Draw(0x401);
  // z = 4 / 2 = 2 with N = 5: 18 beyond each scale's base line.
  EXPECT_EQ(Lines(kBlue), (std::vector<Line>{{-25, 0, -25, 50}, {35, 0, 35, 50}}));
  EXPECT_EQ(CountText("asz = 2.00"), 2);
  const double w = vistrel2d::TextWidth(3.2, "asz = 2.00");
  ExpectText("asz = 2.00", -25, 50 - w, 90, 2.88, kBlue);
  EXPECT_EQ(Lines(kRed).size(), 2u);
  SavePicture("result_section_crack_hydratation");

  // The reinforcement entry of the same section shows no restraint.
  Draw(0x201);
  EXPECT_TRUE(Lines(kBlue).empty());
  EXPECT_EQ(CountText("asz = 2.00"), 0);

  // Any other restraint counts in full; the foundation's lines lie at
  // 8 + 36 and -18 - 36.
  Draw(0x402);
  EXPECT_EQ(Lines(kBlue), (std::vector<Line>{{0, 44, 100, 44}, {0, -54, 100, -54}}));
  const double x = 100 - vistrel2d::TextWidth(6, "asz = 4.00");
  std::vector<double> ys;
  for (const auto& item : Items())
    if (item.kind == vistrel2d::Kind::Text && item.texts[0] == "asz = 4.00") {
      EXPECT_NEAR(item.args[0], x, 1e-5);
      EXPECT_EQ(item.pen.colour, kBlue);
      ys.push_back(item.args[1]);
    }
  EXPECT_EQ(ys, (std::vector<double>{44, -60}));
  SavePicture("result_section_crack_foundation");
  EXPECT_EQ(vistrel2d::RefusedCount(vr_.m_hWnd), 0);
}

TEST_F(SectionSketch, WithoutARestraintOrAScaleTheCrackSketchDrawsNoBlueLine) {
  CKesuResults::CSectionResult noRestraint = Section("1-1", 5, 3, 2, 1);
  noRestraint.riss.zwangValid = true;
  data_.results.schnitte.Add(noRestraint);
  CKesuResults::CSectionResult noScale = Section("2-2", 0, 0, 0, 0);
  noScale.riss.asZ = 4;
  data_.results.schnitte.Add(noScale);

  // A restraint of 0 draws exactly the reinforcement sketch.
  Draw(0x201);
  const std::string plain = vistrel2d::Dump(vr_.m_hWnd);
  Draw(0x401);
  EXPECT_EQ(vistrel2d::Dump(vr_.m_hWnd), plain);

  // All four areas 0: no line has a place, the scale reads 0.
  Draw(0x402);
  EXPECT_TRUE(Lines(kBlue).empty());
  EXPECT_TRUE(Lines(kRed).empty());
  EXPECT_EQ(CountText("0.00"), 6);
  EXPECT_EQ(vistrel2d::RefusedCount(vr_.m_hWnd), 0);
}

TEST_F(SectionSketch, MissingOrDamagedAreasDrawNoLineAndSectionsOutOfRangeEmptyTheGraph) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  CKesuResults::CSectionResult damaged = Section("1-1", kKesuMissingDouble, nan, inf, 2);
  damaged.riss.asZ = 1e300;  // far beyond the scale
  data_.results.schnitte.Add(damaged);
  Draw(0x401);
  // Only asr2 remains and makes the scale; the restraint lies far out, but
  // at a finite place.
  EXPECT_TRUE(Lines(kRed).empty());
  EXPECT_EQ(Lines(kGreen), (std::vector<Line>{{-52, 0, -52, 50}}));
  EXPECT_EQ(Lines(kBlue).size(), 2u);
  for (const char* s : {"0.67", "1.33", "2.00"}) EXPECT_EQ(CountText(s), 2) << s;
  EXPECT_EQ(vistrel2d::RefusedCount(vr_.m_hWnd), 0);

  // A number beyond the stored sections leaves an empty graph, not the
  // picture of another entry; so does any section code without sections.
  for (int code : {0x202, 0x4FF, 0x2FF}) {
    Draw(0x401);
    ASSERT_FALSE(Items().empty());
    Draw(code);
    EXPECT_TRUE(Items().empty()) << code;
  }
  data_.results.schnitte.RemoveAll();
  Draw(0x200);
  EXPECT_TRUE(Items().empty());
}

TEST_F(SectionSketch, TheSectionOperationsTakeTheSelectedEntrysNumber) {
  data_.results.schnitte.Add(Section("A-A", 1, 1, 0, 0));
  CKesuResults::CSectionResult second = Section("1-1", 5, 3, 2, 1);
  second.riss.asZ = 4;
  data_.results.schnitte.Add(second);
  data_.m_nSelectedResultSketch = 0x402;
  data_.DrawSectionSketch(0);
  EXPECT_NE(Text("Bewehrung  -  Schnitt 1-1"), nullptr);
  EXPECT_TRUE(Lines(kBlue).empty());
  data_.DrawCrackSectionSketch();
  EXPECT_EQ(Lines(kBlue).size(), 2u);
  // Only the flag's low byte counts.
  data_.DrawSectionSketch(0x100);
  EXPECT_TRUE(Lines(kBlue).empty());
  // The drawings themselves ignore an index beyond the sections.
  data_.DrawWallSectionSketch(2, 1);
  data_.DrawFoundationSectionSketch(7, 1);
  EXPECT_EQ(Lines(kBlue).size(), 0u);
  EXPECT_NE(Text("Bewehrung  -  Schnitt 1-1"), nullptr);
  data_.m_nSelectedResultSketch = 0x403;
  data_.DrawSectionSketch(1);
  EXPECT_TRUE(Items().empty());
  // Without a results graph nothing happens.
  data_.m_pGraphResult = nullptr;
  data_.DrawSectionSketch(1);
  data_.DrawWallSectionSketch(0, 1);
}

}  // namespace
