// The result sketches of the examples as the calculation library delivers
// them: every entry of each result tree drawn on the results graph and
// checked against the numbers of its own tree; and the soil chart's and
// joint charts' ends: no bar, eight bars, values that were not delivered.
#include <limits>
#include <type_traits>

#include "KesuResultsReader.h"
#include "WallSketchFixture.h"
#include "texttools.h"

extern "C" void KesuCalculate(int document, int flag);

namespace {

class ResultSketch : public WallSketchTest {
 protected:
  std::vector<vistrel2d::Item> Items() const { return vistrel2d::Items(vr_.m_hWnd); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& item : Items()) {
      if (item.kind == vistrel2d::Kind::Text || item.kind == vistrel2d::Kind::Dimension)
        texts.insert(texts.end(), item.texts.begin(), item.texts.end());
    }
    return texts;
  }
  bool HasText(const std::string& text) const {
    const std::vector<std::string> texts = Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // The soil chart's bars: the solid green rectangles, left to right.
  std::vector<std::vector<double>> GreenBars() const {
    std::vector<std::vector<double>> bars;
    for (const auto& item : Items())
      if (item.kind == vistrel2d::Kind::Rectangle && item.pen.colour == 0x40C040 && item.pen.fillKind == 0)
        bars.push_back(item.args);
    return bars;
  }
  void Draw(int code) {
    data_.m_nLastResultSketch = -1;
    data_.DrawResultSketch(code);
  }
  void SavePicture(const std::string& name) const {
    EXPECT_TRUE(KesuRenderWindowToPng(vr_.m_hWnd, kesutest::PicturePath(("wallsketch_" + name + ".png").c_str()).c_str()));
  }
  // What the entry's sketch must show, from the numbers of the results.
  void ExpectEntry(const CResultItem& entry) const {
    const CKesuResults& r = data_.results;
    const int code = entry.code;
    const int n = code & 0xFF;
    switch (code & 0xFF00) {
      case 0x100: {
        EXPECT_TRUE(HasText("Ausnutzungsgrad Bodenmechanik"));
        // One bar per utilisation the tree lists, with the tree's value.
        EXPECT_EQ(GreenBars().size(), static_cast<size_t>(entry.rows.GetSize()));
        for (INT_PTR i = 0; i < entry.rows.GetSize(); ++i)
          EXPECT_TRUE(HasText(std::string(entry.rows[i].cells[1]))) << entry.rows[i].cells[0];
        break;
      }
      case 0x200:
      case 0x400: {
        const CKesuResults::CSectionResult& s = r.schnitte[n > 0 ? n - 1 : 0];
        EXPECT_TRUE(HasText(std::string("Bewehrung  -  Schnitt ") + s.name.GetString()));
        const struct {
          const char* label;
          double value;
        } areas[] = {{"as1 = ", s.as1}, {"as2 = ", s.as2}, {"asr1 = ", s.asr1}, {"asr2 = ", s.asr2}};
        for (const auto& a : areas) {
          const std::string text = std::string(a.label) + DoubleToString(a.value, 2).GetString();
          EXPECT_EQ(HasText(text), a.value > 0) << text;
        }
        break;
      }
      case 0x300:
        EXPECT_TRUE(HasText("Geometrie"));
        EXPECT_TRUE(HasText(std::string("bg = ") + DoubleToString(r.breite_gesamt, 2).GetString() + " m"));
        // A width of 0 has a dimension of no length, which is not drawn.
        EXPECT_EQ(HasText(std::string("bt = ") + DoubleToString(r.breite_tal, 2).GetString() + " m"),
                  r.breite_tal > 0);
        break;
      case 0x500:
        EXPECT_EQ(vistrel2d::GetTitle(vr_.m_hWnd).text, "Gleiten Gabione " + std::to_string(n));
        EXPECT_TRUE(HasText(std::string(DoubleToString(r.gleiten_gabionen[n - 1].einwirkung, 2)) + " kN"));
        EXPECT_TRUE(HasText(std::string(DoubleToString(r.gleiten_gabionen[n - 1].ausnutzung, 3))));
        break;
      case 0x600:
        EXPECT_EQ(vistrel2d::GetTitle(vr_.m_hWnd).text, "Kippen Gabione " + std::to_string(n));
        EXPECT_TRUE(HasText(std::string(DoubleToString(r.kippen_gabionen[n - 1].egk, 2)) + " m"));
        break;
      default:
        ADD_FAILURE() << "no sketch for " << code;
    }
  }
};

TEST_F(ResultSketch, EveryEntryOfTheCalculatedExamplesDrawsItsOwnNumbers) {
  const struct {
    const char* variant;
    std::vector<std::string> paths;  // entries the tree must hold
    bool joints;
  } examples[] = {
      {"G1",
       {"Bodenmechanik", "Geometrie", "Bewehrung", "Bewehrung\\Schnitt A-A", "Bewehrung\\Schnitt B-B",
        "Bewehrung\\Schnitt 1-1"},
       false},
      // The calculation library designs the reinforcement of G1 only.
      {"G2", {"Bodenmechanik", "Geometrie"}, false},
      {"G3", {"Bodenmechanik", "Bodenmechanik\\Gleiten\\Gabione 1", "Bodenmechanik\\Kippen\\Gabione 1"}, true},
  };
  for (const auto& example : examples) {
    SCOPED_TRACE(example.variant);
    kesutest::Doc doc(VAVIR_OpenDoc(kesutest::ExamplePath(example.variant).c_str()));
    ASSERT_NE(doc.Root(), 0);
    KesuCalculate(doc.Handle(), 0);
    data_.LoadResults(doc.Handle());
    const CKesuResults& r = data_.results;
    std::set<std::string> paths;
    int sliding = 0, tilting = 0;
    for (INT_PTR i = 0; i < r.list.items.GetSize(); ++i) {
      const CResultItem& entry = r.list.items[i];
      paths.insert(std::string(entry.path));
      SCOPED_TRACE(std::string(entry.path));
      Draw(entry.code);
      ASSERT_FALSE(Items().empty());
      ExpectEntry(entry);
      EXPECT_EQ(vistrel2d::RefusedCount(vr_.m_hWnd), 0);
      if ((entry.code & 0xFF00) == 0x500) ++sliding;
      if ((entry.code & 0xFF00) == 0x600) ++tilting;
      char name[64];
      std::snprintf(name, sizeof name, "result_%s_%03x", example.variant, static_cast<unsigned>(entry.code));
      SavePicture(name);
    }
    for (const std::string& path : example.paths) EXPECT_TRUE(paths.count(path)) << path;
    // Every joint of a gabion wall has both entries, and only a gabion wall
    // has joints.
    EXPECT_EQ(sliding, static_cast<int>(r.gleiten_gabionen.GetSize()));
    EXPECT_EQ(tilting, static_cast<int>(r.kippen_gabionen.GetSize()));
    EXPECT_EQ(sliding > 1, example.joints);
  }
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

// The joint charts of the gabion example as drawn at every size the
// results graph is seen in (the preview's, the desk's tall one and half of
// each): no text's cell reaches into a bar, and no two texts overlap. A
// value text wider than its bar (as "11.08 kN" is when the text height
// follows a tall window) steps below the bars it would run under.
TEST_F(ResultSketch, JointChartTextsKeepClearOfTheBarsAndOfEachOtherAtEverySize) {
  kesutest::Doc doc(VAVIR_OpenDoc(kesutest::ExamplePath("G3").c_str()));
  ASSERT_NE(doc.Root(), 0);
  KesuCalculate(doc.Handle(), 0);
  data_.LoadResults(doc.Handle());
  const CKesuResults& r = data_.results;
  const struct {
    const char* name;
    int width, height;
  } sizes[] = {{"preview", 503, 236}, {"preview_half", 251, 118}, {"desk", 669, 822}, {"desk_half", 334, 411}};
  // A host tall enough to show the desk's graph whole.
  host_.MoveWindow(0, 0, 3 * kWidth + 100, 900);
  int charts = 0;
  for (INT_PTR e = 0; e < r.list.items.GetSize(); ++e) {
    const int code = r.list.items[e].code;
    if ((code & 0xFF00) != 0x500 && (code & 0xFF00) != 0x600) continue;
    ++charts;
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::string(r.list.items[e].path) + " at " + size.name);
      vr_.MoveWindow(2 * kWidth, 0, size.width, size.height);
      Draw(code);
      // A pixel's worth of slack: strokes touch, they do not cover.
      double x0, y0, x1, y1;
      vistrel2d::ClientToWorld(vr_.m_hWnd, 0, 0, &x0, &y0);
      vistrel2d::ClientToWorld(vr_.m_hWnd, 1, 0, &x1, &y1);
      const double slack = std::fabs(x1 - x0);
      struct Box {
        std::string text;
        double x1, y1, x2, y2;
      };
      const auto meet = [&](const Box& a, const Box& b) {
        return a.x1 + slack < b.x2 && b.x1 + slack < a.x2 && a.y1 + slack < b.y2 && b.y1 + slack < a.y2;
      };
      std::vector<Box> bars, texts;
      for (const auto& item : Items()) {
        if (item.kind != vistrel2d::Kind::Rectangle || item.pen.fillKind != 0 || item.pen.colour == 0xFFFFFF) continue;
        bars.push_back({"", std::min(item.args[0], item.args[2]), std::min(item.args[1], item.args[3]),
                        std::max(item.args[0], item.args[2]), std::max(item.args[1], item.args[3])});
      }
      for (const auto& cell : vistrel2d::TextCells(vr_.m_hWnd)) {
        if (CString(cell.text.c_str()).Trim().IsEmpty()) continue;
        Box box{cell.text, 1e300, 1e300, -1e300, -1e300};
        for (const auto& p : cell.corners) {
          box.x1 = std::min(box.x1, p.x), box.y1 = std::min(box.y1, p.y);
          box.x2 = std::max(box.x2, p.x), box.y2 = std::max(box.y2, p.y);
        }
        texts.push_back(box);
      }
      EXPECT_GE(bars.size(), 3u);
      for (size_t i = 0; i < texts.size(); ++i) {
        for (const Box& bar : bars) {
          EXPECT_FALSE(meet(texts[i], bar)) << "\"" << texts[i].text << "\" on a bar from x " << bar.x1;
        }
        for (size_t k = i + 1; k < texts.size(); ++k) {
          EXPECT_FALSE(meet(texts[i], texts[k])) << "\"" << texts[i].text << "\" on \"" << texts[k].text << "\"";
        }
      }
      char name[64];
      std::snprintf(name, sizeof name, "result_G3_%03x_%s", static_cast<unsigned>(code), size.name);
      SavePicture(name);
    }
  }
  EXPECT_GE(charts, 2);
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(ResultSketch, TheSoilChartCentresAnyNumberOfBarsAndKeepsItsFrameWithout) {
  // No utilisation above 0: title, frame lines, "0" and "1", no bar.
  data_.results.gleiten = 0;
  data_.results.e6 = -0.5;
  Draw(0x100);
  EXPECT_TRUE(GreenBars().empty());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Ausnutzungsgrad Bodenmechanik", "0", "1"}));
  int frame = 0;
  for (const auto& item : Items())
    if (item.kind == vistrel2d::Kind::Line && item.pen.colour == 0xC0C0C0) ++frame;
  EXPECT_EQ(frame, 2);
  SavePicture("result_soil_empty");

  // Eight bars start at x0 = (200 - 230) / 2 = -15, 30 apart, beyond the
  // frame on both sides.
  CKesuResults& r = data_.results;
  double* values[] = {&r.abheben_q, &r.abheben_a, &r.gleiten,    &r.e6,
                      &r.e3,        &r.sohldruck, &r.grundbruch, &r.verschiebung};
  for (int i = 0; i < 8; ++i) *values[i] = 0.1 * (i + 1);
  Draw(0x100);
  const auto bars = GreenBars();
  ASSERT_EQ(bars.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(bars[i][0], -15 + 30 * i, 1e-9);
    EXPECT_NEAR(bars[i][2], 5 + 30 * i, 1e-9);
    EXPECT_NEAR(bars[i][3], -10.0 * (i + 1), 1e-9);
  }
  // "b/6" and "b/3" at the zero line, "Kippen" centred over the pair.
  for (const auto& item : Items()) {
    if (item.kind != vistrel2d::Kind::Text) continue;
    const std::string& t = item.texts[0];
    if (t == "b/6" || t == "b/3") {
      EXPECT_EQ(item.args[1], 0) << t;
    }
    if (t == "Gleiten") {
      EXPECT_EQ(item.args[1], 10);
    }
    if (t == "Kippen") {
      EXPECT_EQ(item.args[1], 10);
      EXPECT_NEAR(item.args[0] + vistrel2d::TextWidth(7.2, t) / 2, (75.0 + 125.0) / 2, 1e-4);
    }
  }
  SavePicture("result_soil_eight");
  EXPECT_EQ(vistrel2d::RefusedCount(vr_.m_hWnd), 0);
}

// The joint charts answer nothing: a joint beyond the results or a missing
// graph leaves the graph's picture as it was, which is all a caller sees.
static_assert(std::is_same_v<decltype(&CKesuData::DrawGabionSlidingSketch), void (CKesuData::*)(int)>);
static_assert(std::is_same_v<decltype(&CKesuData::DrawGabionOverturningSketch), void (CKesuData::*)(int)>);

TEST_F(ResultSketch, JointValuesThatWereNotDeliveredShowNoNumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CKesuResults::CGabionSliding sliding;
  sliding.einwirkung = kKesuMissingDouble;
  sliding.widerstand = nan;
  sliding.ausnutzung = 0.5;
  data_.results.gleiten_gabionen.Add(sliding);
  CKesuResults::CGabionTilting tilting;
  tilting.egk = std::numeric_limits<double>::infinity();
  tilting.eqk = 0.1;
  tilting.ausnutzung_g = kKesuMissingDouble;
  tilting.ausnutzung_q = 0.25;
  data_.results.kippen_gabionen.Add(tilting);

  Draw(0x501);
  std::vector<std::string> texts = Texts();
  EXPECT_TRUE(HasText("0.500"));
  // The two forces show no number at all: neither the marker nor a 0.
  for (const std::string& t : texts) {
    EXPECT_EQ(t.find("kN"), std::string::npos) << t;
    EXPECT_EQ(t.find("0.00"), std::string::npos) << t;
  }
  Draw(0x601);
  texts = Texts();
  EXPECT_TRUE(HasText("0.10 m"));
  EXPECT_TRUE(HasText("0.250"));
  for (const std::string& t : texts) {
    EXPECT_EQ(t.find("inf"), std::string::npos) << t;
    EXPECT_EQ(t.find("123456789"), std::string::npos) << t;
    EXPECT_EQ(t.find("0.00"), std::string::npos) << t;
  }
  EXPECT_EQ(vistrel2d::RefusedCount(vr_.m_hWnd), 0);
  SavePicture("result_overturning_missing");
}

TEST_F(ResultSketch, ARaisingResultsGraphAbortsEachSketchWithOneLogLine) {
  CKesuResults& r = data_.results;
  r.gleiten = 0.5;
  r.breite_gesamt = 2;
  CKesuResults::CSectionResult section;
  section.name = "1-1";
  section.as1 = 1;
  r.schnitte.Add(section);
  r.gleiten_gabionen.Add(CKesuResults::CGabionSliding{});
  r.kippen_gabionen.Add(CKesuResults::CGabionTilting{});
  // A wrapper without a control window: every call raises.
  CVistrel2D detached;
  data_.m_pGraphResult = &detached;
  const int codes[] = {0x100, 0x201, 0x300, 0x401, 0x501, 0x601};
  for (int code : codes) {
    logged_.clear();
    EXPECT_NO_THROW(Draw(code));
    ASSERT_EQ(logged_.size(), 1u) << code;
    EXPECT_NE(logged_[0].find("result sketch aborted"), std::string::npos) << logged_[0];
  }
  // A code that selects no sketch calls nothing.
  logged_.clear();
  EXPECT_NO_THROW(Draw(0x700));
  EXPECT_TRUE(logged_.empty());
  logged_.clear();
  data_.m_pGraph2D = &detached;
  CVistrel3D detached3D;
  data_.m_pGraph3D = &detached3D;
  EXPECT_NO_THROW(data_.DrawGabion2DSketch(0));
  EXPECT_NO_THROW(data_.DrawGabion3DSketch(0));
  EXPECT_EQ(logged_.size(), 2u);
  logged_.clear();
}

}  // namespace
