// The crack-safety entries of the G1 example as the calculation library
// delivers them when the position asks for the crack proofs: the results
// reader's rows from the library's numbers, and the section sketches' crack
// mode with the restraint lines of a bending restraint (stem) and of a
// centric restraint from hydration (foundation).
#include "KesuResultsReader.h"
#include "WallSketchFixture.h"
#include "texttools.h"

extern "C" void KesuCalculate(int document, int flag);

namespace {

constexpr int kGreen = 0x40C040;
constexpr int kBlue = 0xC04040;

class CrackCalculation : public WallSketchTest {
 protected:
  void Draw(int code) {
    data_.m_nLastResultSketch = -1;
    data_.DrawResultSketch(code);
  }
  std::vector<std::vector<double>> Lines(int colour) const {
    std::vector<std::vector<double>> lines;
    for (const auto& item : vistrel2d::Items(vr_.m_hWnd))
      if (item.kind == vistrel2d::Kind::Line && item.pen.colour == colour && item.pen.lineKind == 1)
        lines.push_back(item.args);
    return lines;
  }
  const CResultItem* Entry(const std::string& path) const {
    const CResultList& list = data_.results.list;
    for (INT_PTR i = 0; i < list.items.GetSize(); ++i)
      if (std::string(list.items[i].path) == path) return &list.items[i];
    return nullptr;
  }
  static std::string Cell(const CResultItem& entry, const std::string& label) {
    for (INT_PTR i = 0; i < entry.rows.GetSize(); ++i)
      if (std::string(entry.rows[i].cells[0]) == label) return std::string(entry.rows[i].cells[1]);
    return "(no row " + label + ")";
  }
  static std::string Value(double v, const char* unit) { return std::string(DoubleToString(v, 2)) + unit; }
  void SavePicture(const std::string& name) const {
    EXPECT_TRUE(KesuRenderWindowToPng(vr_.m_hWnd, kesutest::PicturePath(("wallsketch_" + name + ".png").c_str()).c_str()));
  }
};

TEST_F(CrackCalculation, TheCalculatedCrackProofsReachTheResultsAndTheCrackSketches) {
  kesutest::Doc doc(VAVIR_OpenDoc(kesutest::ExamplePath("G1").c_str()));
  ASSERT_NE(doc.Root(), 0);
  const int proofs = VAVIR_FindFirstChild(VAVIR_FindFirstChild(doc.Root(), "input"), "rissenachweis");
  VAVIR_SetInt(VAVIR_FindFirstChild(proofs, "wand"), "zwang", 1);
  const int foundation = VAVIR_FindFirstChild(proofs, "fund");
  VAVIR_SetInt(foundation, "zwang", 1);
  VAVIR_SetInt(foundation, "kc", 1);
  VAVIR_SetInt(foundation, "hydratation", 1);
  KesuCalculate(doc.Handle(), 0);
  data_.LoadResults(doc.Handle());
  const CKesuResults& r = data_.results;
  ASSERT_EQ(r.schnitte.GetSize(), 3);

  // The stem, section 3: its reinforcement entry lists the restraint
  // reinforcement, its crack entry the library's values. Under the
  // quasi-permanent moment the stem stays uncracked: no steel stress and no
  // limit diameter to show, so no load rows (not zeros).
  const CKesuResults::CSectionResult& stem = r.schnitte[2];
  ASSERT_TRUE(stem.riss.zwangValid);
  EXPECT_FALSE(stem.riss.lastValid);
  const int element = VAVIR_FindFirstChild(
      VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_FindFirstChild(doc.Root(), "result"), "bewehrung"), "wand"),
      "abschnitt1");
  const CResultItem* design = Entry("Bewehrung\\Schnitt 1-1");
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(Cell(*design, "Asr1"), Value(VAVIR_GetDouble(element, "asr1"), " cm²/m"));
  EXPECT_EQ(Cell(*design, "Asr2"), Value(VAVIR_GetDouble(element, "asr2"), " cm²/m"));
  const CResultItem* crack = Entry("Bewehrung\\Schnitt 1-1\\Rissesicherheit");
  ASSERT_NE(crack, nullptr);
  EXPECT_EQ(crack->code, 0x403);
  const int restraint = VAVIR_FindFirstChild(element, "zwang");
  for (INT_PTR i = 0; i < crack->rows.GetSize(); ++i) {
    EXPECT_NE(0u, std::string(crack->rows[i].cells[0]).rfind("Last:", 0)) << crack->rows[i].cells[0];
  }
  const struct {
    const char* label;
    std::string value;
  } rows[] = {
      {"Zwang: Typ", "Biegezwang"},
      {"Zwang: Stahlspannung", Value(VAVIR_GetDouble(restraint, "sigma1sz"), " N/mm²")},
      {"Zwang: Grenzdurchmesser", Value(VAVIR_GetDouble(restraint, "ds1z_stern"), " mm")},
      {"Zwang: modifizierter Grenzdurchm.", Value(VAVIR_GetDouble(restraint, "ds1z_max"), " mm")},
      {"Zwang: Bewehrung", Value(VAVIR_GetDouble(restraint, "as1z"), " cm²")},
  };
  for (const auto& row : rows) EXPECT_EQ(Cell(*crack, row.label), row.value) << row.label;

  // The stem's crack sketch: green restraint reinforcement of both faces and
  // the blue restraint lines at 45 z / N beyond each scale's base line.
  Draw(0x403);
  const double n = std::max({stem.as1, stem.as2, stem.asr1, stem.asr2});
  const double z = stem.riss.asZ;
  ASSERT_GT(z, 0);
  EXPECT_EQ(Lines(kGreen).size(), 2u);
  const std::vector<std::vector<double>> blue = Lines(kBlue);
  ASSERT_EQ(blue.size(), 2u);
  EXPECT_NEAR(blue[0][0], -7 - 45 * z / n, 1e-9);
  EXPECT_NEAR(blue[1][0], 17 + 45 * z / n, 1e-9);
  EXPECT_EQ(vistrel2d::RefusedCount(vr_.m_hWnd), 0);
  SavePicture("result_calc_crack_stem");
  // Its reinforcement entry draws no restraint line.
  Draw(0x203);
  EXPECT_TRUE(Lines(kBlue).empty());
  EXPECT_EQ(Lines(kGreen).size(), 2u);

  // What the tree shows as a section's reinforcement is what the report
  // requires for it: the larger of the bending design and the minimum (the
  // example's valley spur needs 0.54 cm²/m for bending, 4.47 as minimum).
  const auto protocolRow = [&](const std::string& title, const std::string& text) {
    const int result = VAVIR_FindFirstChild(doc.Root(), "result");
    for (int s = VAVIR_FindFirstChild(VAVIR_FindFirstChild(result, "protokoll"), "abschnitt"); s;
         s = VAVIR_FindNextChild(s, "abschnitt")) {
      if (title != VAVIR_GetString(s, "titel")) continue;
      for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile"))
        if (text == VAVIR_GetString(z, "text")) return VAVIR_GetDouble(z, "wert");
    }
    ADD_FAILURE() << title << ": " << text;
    return 0.0;
  };
  const CResultItem* spurDesign = Entry("Bewehrung\\Schnitt A-A");
  ASSERT_NE(spurDesign, nullptr);
  const double required = protocolRow("Schnitt A-A (Sporn talseitig)", "Erforderliche Bewehrung As1");
  EXPECT_EQ(Cell(*spurDesign, "As1"), Value(required, " cm²/m"));
  EXPECT_GT(required, protocolRow("Schnitt A-A (Sporn talseitig)", "Bewehrung As1"));
  EXPECT_EQ(required, protocolRow("Schnitt A-A (Sporn talseitig)", "Mindestbewehrung (Robustheit)"));

  // The valley spur under hydration: the library reports the restraint
  // reinforcement of both faces, the sketch draws half of it on each face,
  // which is the green value of each face.
  const CKesuResults::CSectionResult& spur = r.schnitte[0];
  ASSERT_TRUE(spur.riss.zwangValid);
  EXPECT_EQ(std::string(spur.riss.typ), "Hydratation");
  const CResultItem* spurCrack = Entry("Bewehrung\\Schnitt A-A\\Rissesicherheit");
  ASSERT_NE(spurCrack, nullptr);
  EXPECT_EQ(spurCrack->code, 0x401);
  EXPECT_EQ(Cell(*spurCrack, "Zwang: Typ"), "Hydratation");
  Draw(0x401);
  const double spurN = std::max({spur.as1, spur.as2, spur.asr1, spur.asr2});
  const double half = spur.riss.asZ / 2;
  EXPECT_NEAR(half, spur.asr1, 1e-9);
  const std::vector<std::vector<double>> spurBlue = Lines(kBlue);
  ASSERT_EQ(spurBlue.size(), 2u);
  EXPECT_NEAR(spurBlue[0][1], 8 + 45 * half / spurN, 1e-9);
  EXPECT_NEAR(spurBlue[1][1], -18 - 45 * half / spurN, 1e-9);
  SavePicture("result_calc_crack_foundation");
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

}  // namespace
