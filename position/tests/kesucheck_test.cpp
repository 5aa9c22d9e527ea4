#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KesuCheckInput.h"
#include "KesuTestData.h"
#include "VAVIR.h"
#include "msgbox.h"

namespace {

// Distinct addresses for the inputs of a main dialog; the check only passes
// them on into its messages.
char g_places[10];
template <class T>
T* Fake(int i) {
  return reinterpret_cast<T*>(&g_places[i]);
}

CKesuInputPlaces DialogPlaces() {
  CKesuInputPlaces p;
  p.mainDlg = Fake<CMainDlgBase>(0);
  p.tabCtrl = Fake<CTabCtrl>(1);
  p.geomWall = Fake<CZUXGridCtrl>(2);
  p.geomFoundation = Fake<CZUXGridCtrl>(3);
  p.geomBerm = Fake<CZUXGridCtrl>(4);
  p.bemessungButton = Fake<CWnd>(5);
  p.bowaValley = Fake<CZUXGridCtrl>(6);
  p.bowaHill = Fake<CZUXGridCtrl>(7);
  p.loads = Fake<CZUXGridCtrl>(8);
  p.materialButton = Fake<CWnd>(9);
  return p;
}

// The name of a grid or control of DialogPlaces(), "-" for none.
std::string PlaceName(const void* p) {
  const CKesuInputPlaces d = DialogPlaces();
  if (p == nullptr) return "-";
  if (p == d.geomWall) return "Wand";
  if (p == d.geomFoundation) return "Fundament";
  if (p == d.geomBerm) return "Berme";
  if (p == d.bemessungButton) return "Bemessung";
  if (p == d.bowaValley) return "Tal";
  if (p == d.bowaHill) return "Berg";
  if (p == d.loads) return "Lasten";
  if (p == d.materialButton) return "Material";
  return "?";
}

// A message in a form that reads well in a failure: kind, text, tab,
// grid or control, row, column.
struct Seen {
  char kind;  // 'E' error, 'W' warning
  std::string text;
  int tab;
  std::string place;
  int row;
  int col;
  bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << s.kind << " \"" << s.text << "\" tab " << s.tab << " " << s.place << " (" << s.row << "," << s.col
            << ")";
}

std::vector<Seen> Messages(const CPlauCtrlV2& list) {
  std::vector<Seen> seen;
  for (int i = 0; i < list.GetCount(); ++i) {
    const CPlauCtrlV2::CMessage m = list.GetMessage(i);
    const void* place = m.grid != nullptr ? static_cast<const void*>(m.grid) : static_cast<const void*>(m.focus);
    seen.push_back({m.type == CPlauCtrlV2::kError ? 'E' : (m.type == CPlauCtrlV2::kWarning ? 'W' : '?'),
                    m.text.GetString(), m.tab, PlaceName(place), m.row, m.col});
  }
  return seen;
}

class KesuCheckTest : public ::testing::Test {
 protected:
  // The example position of a variant: the checked-in file when it is
  // there, else the same wall built in code.
  static void Example(CKesuData& data, const std::string& variant) {
    const std::string path = kesutest::ExamplePath(variant);
    if (std::filesystem::exists(path)) {
      kesutest::Doc doc(VAVIR_OpenDoc(path.c_str()));
      data.Load(doc.Handle());
    } else {
      kesutest::MakeExample(data, variant);
    }
    // The examples leave the wall thickness at the layers' bottoms open; the
    // check wants it for a cantilever wall: the wall's bottom thickness.
    if (variant != "G3") {
      for (INT_PTR i = 0; i < data.schichten.GetSize(); ++i)
        if (data.schichten[i].wdu <= 0) data.schichten[i].wdu = data.geom.wand_dwu.GetValue();
    }
  }
  static CKesuData& Reset(CKesuData& data, const char* variant) {
    data.Reset();
    data.m_strModuleName = variant;
    return data;
  }
  // Runs the check with the main dialog's places; returns its result.
  bool Check(CKesuData& data) { return CheckKesuInputDetailed(data, list_, DialogPlaces()); }
  std::vector<Seen> Found() const { return Messages(list_); }

  KesuScriptedMessageBoxes boxes_;
  CPlauCtrlV2 list_;
};

TEST_F(KesuCheckTest, TheExamplesPass) {
  for (const char* variant : {"G1", "G2", "G3"}) {
    SCOPED_TRACE(variant);
    CKesuData data;
    Example(data, variant);
    EXPECT_TRUE(Check(data));
    EXPECT_EQ(Found(), std::vector<Seen>{});
  }
}

// One fault on an example each: the message it gives, with its jump target.
TEST_F(KesuCheckTest, FaultsOnTheExamplesGiveTheirMessageAndPlace) {
  using D = CKesuData;
  struct Case {
    const char* variant;
    const char* fault;
    std::function<void(D&)> apply;
    Seen expected;
  };
  const Case cases[] = {
      {"G1", "no wall height", [](D& d) { d.geom.wand_hw = 0.0; },
       {'E', "Wandhöhe nicht definiert", 2, "Wand", 1, 1}},
      {"G2", "no top thickness", [](D& d) { d.geom.wand_dwo = -1.0; },
       {'E', "Wanddicke oben nicht definiert", 2, "Wand", 1, 2}},
      {"G1", "design height above half the top thickness", [](D& d) { d.beme.bedwberg = 12.6; },
       {'E', "(Stat.Erg.höhe Wand bergs.) > (Dicke Wand oben)/2", 2, "Wand", 1, 2}},
      {"G1", "no valley-side wall design height", [](D& d) { d.beme.bedwtal = 0.0; },
       {'E', "Stat.Ergänzungshöhe Wand talseitig [d1] nicht definiert", 2, "Bemessung", -1, -1}},
      {"G1", "no foundation design height at the top", [](D& d) { d.beme.bedfo = 0.0; },
       {'E', "Stat.Ergänzungshöhe Fundament oben [d2] nicht definiert", 2, "Bemessung", -1, -1}},
      {"G2", "toe without thickness", [](D& d) { d.geom.fund_dv = 0.0; },
       {'E', "Fundamentdicke talseitig nicht definiert", 2, "Fundament", 1, 1}},
      {"G2", "no middle width", [](D& d) { d.geom.fund_bm = 0.0; },
       {'E', "Fundamentbreite mitte nicht definiert", 2, "Fundament", 1, 5}},
      {"G2", "heel without thickness", [](D& d) { d.geom.fund_dh = 0.0; },
       {'E', "Fundamentdicke bergseitig nicht definiert", 2, "Fundament", 1, 6}},
      {"G1", "no rounding", [](D& d) { d.geom.fund_dab = 0.0; },
       {'E', "Rundung ist ungültig!", 2, "Fundament", 1, 9}},
      {"G1", "berm without thickness",
       [](D& d) {
         d.geom.mitberme = TRUE;
         d.geom.berme_gamma = 18.0;
       },
       {'E', "Dicke der Berme nicht definiert", 2, "Berme", 1, 5}},
      {"G2", "berm without unit weight",
       [](D& d) {
         d.geom.mitberme = TRUE;
         d.geom.berme_dicke = 0.5;
       },
       {'E', "Spez.Gewicht der Berme nicht definiert", 2, "Berme", 1, 6}},
      {"G1", "second layer without thickness", [](D& d) { d.schichten[1].sd = 0.0; },
       {'E', "Schichtdicke nicht definiert in Schicht Nr. 2", 4, "Berg", 2, 1}},
      {"G2", "second layer without unit weight", [](D& d) { d.schichten[1].gamma = 0.0; },
       {'E', "Spez. Gewicht nicht definiert in Schicht Nr. 2", 4, "Berg", 2, 5}},
      {"G1", "second layer without friction", [](D& d) { d.schichten[1].phi = 0.0; },
       {'E', "Winkel der inneren Reibung nicht definiert in Schicht Nr. 2", 4, "Berg", 2, 7}},
      {"G2", "first layer without wall thickness", [](D& d) { d.schichten[0].wdu = 0.0; },
       {'E', "Wanddicke unten nicht definiert in Schicht Nr. 1", 4, "Berg", 1, 11}},
      {"G1", "design height above half a layer's wall thickness",
       [](D& d) {
         d.schichten[0].wdu = 8.0;
         d.beme.bedwtal = 4.0;  // only the hill side above half
       },
       {'E', "(Stat.Erg.höhe bergs.) > (Wanddicke)/2 in Schicht Nr. 1", 4, "Berg", 1, 11}},
      {"G3", "valley earth as high as the crown", [](D& d) { d.tal.tiefe_tal = 0.0; },
       {'E', "Erde talseitig so hoch wie Wandkrone", 4, "Tal", 1, 1}},
      {"G1", "valley earth without unit weight", [](D& d) { d.tal.gamma_tal = 0.0; },
       {'E', "Spez.Gewicht Erde talseitig nicht definiert", 4, "Tal", 1, 4}},
      {"G3", "valley friction 40°", [](D& d) { d.tal.phi_tal = 40.0; },
       {'E', "Winkel der inneren Reibung talseitig >= 40°.", 4, "Tal", 1, 6}},
      {"G2", "hill-side friction 41°", [](D& d) { d.schichten[1].phi = 41.0; },
       {'E', "Winkel der inneren Reibung bergseitig >= 40°.", 4, "Berg", 2, 7}},
      {"G3", "gabion-wall layer friction 45°", [](D& d) { d.schichten[0].phi = 45.0; },
       {'E', "Winkel der inneren Reibung bergseitig >= 40°.", 4, "Berg", 1, 7}},
      {"G1", "earth resistance for sliding at 0 %",
       [](D& d) {
         d.bome.miterdwiderstand_gleit = TRUE;
         d.bome.erdwiderstandprozent_gleit = 0.0;
       },
       {'W', "Der Erdwiderstand für Gleiten wurde aktiviert, aber auf 0% berücksichtigter Anteil gesetzt.", 3, "-", 0,
        0}},
      {"G3", "earth resistance for bearing at 0 %",
       [](D& d) {
         d.bome.miterdwiderstand_grund = TRUE;
         d.bome.erdwiderstandprozent_grund = 0.0;
       },
       {'W',
        "Der Erdwiderstand für Grundbruch / Sohldruck wurde aktiviert, aber auf 0% berücksichtigter Anteil gesetzt.",
        3, "-", 0, 0}},
      {"G1", "empty line load",
       [](D& d) {
         D::CWallLoad load;
         load.art = D::kLineLoad;
         d.lasten.Add(load);
       },
       {'E', "Linienlast nicht definiert in Last Nr. 3", 5, "Lasten", 3, 3}},
      {"G2", "line load beyond the heel",
       [](D& d) {
         D::CWallLoad load;
         load.art = D::kLineLoad;
         load.v = 10.0;
         load.x = d.geom.fund_bh.GetValue() + 0.01;
         d.lasten.Add(load);
       },
       {'E', "Linienlast V außerhalb zul.Breite  in Last Nr. 3", 5, "Lasten", 3, 3}},
      {"G1", "horizontal line load above the crown",
       [](D& d) {
         D::CWallLoad load;
         load.art = D::kLineLoad;
         load.h = 5.0;
         load.y = -0.1;
         d.lasten.Add(load);
       },
       {'E', "Linienlast H außerhalb zul.Höhe in Last Nr. 3", 5, "Lasten", 3, 3}},
      {"G1", "exposure output without classes",
       [](D& d) {
         d.ausg.exposition = TRUE;
         d.expo_wand = CExpoKlassen();
         d.expo_fund = CExpoKlassen();
       },
       {'W', "Es sind keine Expositionsklassen definiert. Die Exp.Ausgabe wird unterdrückt", -1, "-", -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + ": " + c.fault);
    CKesuData data;
    Example(data, c.variant);
    c.apply(data);
    const bool ok = Check(data);
    EXPECT_EQ(Found(), std::vector<Seen>{c.expected});
    EXPECT_EQ(ok, c.expected.kind == 'W');
  }
}

// The axis distance the exposure classes give ("cnom", cm) is refused
// beyond half of its part's thinnest thickness, as a typed design height
// is: the design would have no effective depth. A value the classes cannot
// give in cm for the part's bar but can as mm is said to be millimetres
// (the wall's 12 mm bar: XC1 (12 + 10 + 6) / 10 = 2.8 cm to chlorides
// (40 + 15 + 6) / 10 = 6.1 cm; the foundation's 14 mm: 3.1 to 6.2 cm).
TEST_F(KesuCheckTest, AnExposureAxisDistanceBeyondHalfTheThicknessIsRefused) {
  struct Case {
    const char* what;
    double wall, foundation;  // cnom, cm
    std::vector<Seen> expected;
  };
  const Case cases[] = {
      {"millimetres stored",
       40,
       50,
       {{'E',
         "(Achsabstand cnom + ds/2 der Expositionsklassen Wand 40,0 cm) > (Dicke Wand oben 25,0 cm)/2; der Wert kann "
         "nur in mm gespeichert sein (40 mm = 4,0 cm; die Expositionsklassen ergeben 2,8 cm bis 6,1 cm)",
         2, "Wand", 1, 2},
        {'E',
         "(Achsabstand cnom + ds/2 der Expositionsklassen Fundament 50,0 cm) > (Fund.dicke tals. 40,0 cm)/2; der Wert "
         "kann nur in mm gespeichert sein (50 mm = 5,0 cm; die Expositionsklassen ergeben 3,1 cm bis 6,2 cm)",
         2, "Fundament", 1, 1}}},
      {"centimetres beyond the wall's top",
       13,
       4.2,
       {{'E', "(Achsabstand cnom + ds/2 der Expositionsklassen Wand 13,0 cm) > (Dicke Wand oben 25,0 cm)/2", 2, "Wand",
         1, 2}}},
      {"half the thickness exactly", 12.5, 20, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CKesuData data;
    Example(data, "G1");
    data.wand_cnom = c.wall;
    data.fund_cnom = c.foundation;
    EXPECT_EQ(c.expected.empty(), Check(data));
    EXPECT_EQ(c.expected, Found());
  }
  // The other variants do not design with it.
  for (const char* variant : {"G2", "G3"}) {
    CKesuData data;
    Example(data, variant);
    data.wand_cnom = 40;
    data.fund_cnom = 50;
    EXPECT_TRUE(Check(data)) << variant;
  }
}

TEST_F(KesuCheckTest, AResetCantileverWallGivesTheMissingInputInOrder) {
  CKesuData data;
  EXPECT_FALSE(Check(Reset(data, "G1")));
  const std::vector<Seen> expected = {
      {'E', "Wandhöhe nicht definiert", 2, "Wand", 1, 1},
      {'E', "Wanddicke oben nicht definiert", 2, "Wand", 1, 2},
      {'E', "Wanddicke unten nicht definiert", 2, "Wand", 1, 3},
      {'E', "Stat.Ergänzungshöhe Wand talseitig [d1] nicht definiert", 2, "Bemessung", -1, -1},
      {'E', "Stat.Ergänzungshöhe Wand bergseitig [d2] nicht definiert", 2, "Bemessung", -1, -1},
      {'E', "Stat.Ergänzungshöhe Fundament unten [d1] nicht definiert", 2, "Bemessung", -1, -1},
      {'E', "Stat.Ergänzungshöhe Fundament oben [d2] nicht definiert", 2, "Bemessung", -1, -1},
      {'E', "Fundamentbreite mitte nicht definiert", 2, "Fundament", 1, 5},
      {'E', "Fundamentdicke mitte nicht definiert", 2, "Fundament", 1, 4},
      {'E', "Rundung ist ungültig!", 2, "Fundament", 1, 9},
      {'E', "Beton des Fundaments nicht definiert", 2, "Material", -1, -1},
      {'E', "Beton der Wand nicht definiert", 2, "Material", -1, -1},
      {'E', "Betonstahl des Fundaments nicht definiert", 2, "Material", -1, -1},
      {'E', "Betonstahl der Wand nicht definiert", 2, "Material", -1, -1},
      {'E', "Erde talseitig so hoch wie Wandkrone", 4, "Tal", 1, 1},
      {'E', "Spez.Gewicht Erde talseitig nicht definiert", 4, "Tal", 1, 4},
      {'E', "Winkel der inneren Reibung talseitig nicht definiert", 4, "Tal", 1, 6},
  };
  EXPECT_EQ(Found(), expected);
  // Every design-height message opens the design dialog through its
  // button, every material message the material dialog.
  for (int i = 3; i <= 6; ++i) EXPECT_TRUE(list_.GetMessage(i).sendCommand);
  for (int i = 10; i <= 13; ++i) EXPECT_TRUE(list_.GetMessage(i).sendCommand);
  EXPECT_EQ(list_.m_pMainDlg, DialogPlaces().mainDlg);
  EXPECT_EQ(list_.m_pTabCtrl, DialogPlaces().tabCtrl);
}

// The design of the first variant reads its strengths from the material
// catalogues: a class that names nothing there never reaches it.
TEST_F(KesuCheckTest, TheDesignedWallNeedsMaterialsTheCataloguesKnow) {
  using D = CKesuData;
  struct Case {
    const char* fault;
    std::function<void(D&)> apply;
    std::string expected;
  };
  const Case cases[] = {
      {"an empty wall concrete (a gap of a damaged list)", [](D& d) { d.mate.beton_wand_spez = ""; },
       "Beton der Wand nicht definiert"},
      {"a blank foundation concrete", [](D& d) { d.mate.beton_fund_spez = " "; },
       "Beton des Fundaments nicht definiert"},
      {"an empty foundation steel", [](D& d) { d.mate.stahl_fund_spez = ""; },
       "Betonstahl des Fundaments nicht definiert"},
      {"a wall concrete the catalogues lack", [](D& d) { d.mate.beton_wand_spez = "C99/105"; },
       "Beton der Wand \"C99/105\" ist nicht im Materialkatalog (Normalbeton, EC2 NA (DE))"},
      {"a concrete of a group it is not in", [](D& d) { d.mate.beton_fund_gruppe = "Leichtbeton"; },
       "Beton des Fundaments \"C25/30\" ist nicht im Materialkatalog (Leichtbeton, EC2 NA (DE))"},
      {"a wall steel the catalogues lack", [](D& d) { d.mate.stahl_wand_spez = "B600"; },
       "Betonstahl der Wand \"B600\" ist nicht im Materialkatalog (Betonstahl, EC2 NA (DE))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    CKesuData data;
    Example(data, "G1");
    c.apply(data);
    EXPECT_FALSE(Check(data));
    EXPECT_EQ(Found(), (std::vector<Seen>{{'E', c.expected, 2, "Material", -1, -1}}));
  }
  // The walls that are not designed calculate without their materials.
  for (const char* variant : {"G2", "G3"}) {
    SCOPED_TRACE(variant);
    CKesuData data;
    Example(data, variant);
    data.mate.beton_wand_spez = "";
    data.mate.stahl_wand_spez = "";
    EXPECT_TRUE(Check(data));
  }
}

TEST_F(KesuCheckTest, AResetGabionWallGivesOnlyTheValleySide) {
  CKesuData data;
  EXPECT_FALSE(Check(Reset(data, "G3")));
  const std::vector<Seen> expected = {
      {'E', "Erde talseitig so hoch wie Wandkrone", 4, "Tal", 1, 1},
      {'E', "Spez.Gewicht Erde talseitig nicht definiert", 4, "Tal", 1, 4},
      {'E', "Winkel der inneren Reibung talseitig nicht definiert", 4, "Tal", 1, 6},
  };
  EXPECT_EQ(Found(), expected);
}

TEST_F(KesuCheckTest, VariantWithoutDesignHeightsDropsThem) {
  for (const char* variant : {"G2", "G3", "g1x"}) {
    SCOPED_TRACE(variant);
    CKesuData data;
    Example(data, "G1");
    data.m_strModuleName = variant;
    data.beme.vonl = 1.0;
    data.beme.bisb = "2*3";
    Check(data);
    const CKesuData::CBemeValues& b = data.beme;
    for (const CDouble* value : {&b.bedfu, &b.bedfo, &b.bedwtal, &b.bedwberg, &b.vonl, &b.bisl, &b.vonb, &b.bisb}) {
      EXPECT_EQ(value->GetValue(), 0.0);
      EXPECT_FALSE(value->IsFormula());
    }
  }
  // "g1" is the first variant in any case: its design heights stay.
  CKesuData data;
  Example(data, "G1");
  data.m_strModuleName = "g1";
  EXPECT_TRUE(Check(data));
  EXPECT_EQ(data.beme.bedwberg.GetValue(), 5.0);
}

TEST_F(KesuCheckTest, UpperLayersMayLeaveUnitWeightAndFrictionOpen) {
  CKesuData::CSoilLayer open;
  open.sd = 1.0;
  open.wdu = 30.0;
  CKesuData::CSoilLayer soil = open;
  soil.gamma = 18.0;
  soil.phi = 30.0;
  struct Case {
    std::vector<CKesuData::CSoilLayer> layers;
    std::vector<Seen> expected;
  };
  const Case cases[] = {
      {{open, soil}, {}},
      {{open, open, soil}, {}},
      {{soil, open},
       {{'E', "Spez. Gewicht nicht definiert in Schicht Nr. 2", 4, "Berg", 2, 5},
        {'E', "Winkel der inneren Reibung nicht definiert in Schicht Nr. 2", 4, "Berg", 2, 7}}},
  };
  for (const Case& c : cases) {
    CKesuData data;
    Example(data, "G2");
    data.schichten.RemoveAll();
    for (const auto& layer : c.layers) data.schichten.Add(layer);
    EXPECT_EQ(Check(data), c.expected.empty());
    EXPECT_EQ(Found(), c.expected);
  }
}

TEST_F(KesuCheckTest, FrictionLimitsAndLoadWidthsAreInclusive) {
  struct Case {
    const char* what;
    std::function<void(CKesuData&)> apply;
    size_t messages;
  };
  auto lineLoad = [](double x) {
    return [x](CKesuData& d) {
      CKesuData::CWallLoad load;
      load.art = CKesuData::kLineLoad;
      load.v = 10.0;
      load.x = x;
      d.lasten.Add(load);
    };
  };
  const Case cases[] = {
      {"valley 40", [](CKesuData& d) { d.tal.phi_tal = 40.0; }, 1},
      {"valley 39.9", [](CKesuData& d) { d.tal.phi_tal = 39.9; }, 0},
      {"hill 40", [](CKesuData& d) { d.schichten[0].phi = 40.0; }, 1},
      // The example's spurs: 1.0 m valley side, 0.3 m middle, 2.5 m hill side.
      {"load at the heel's end", lineLoad(2.5), 0},
      {"load just beyond the heel", lineLoad(2.5001), 1},
      {"load on the toe", lineLoad(-1.25), 0},
      {"load beyond the toe", lineLoad(-1.35), 1},
      {"horizontal load at the base",
       [](CKesuData& d) {
         CKesuData::CWallLoad load;
         load.art = CKesuData::kLineLoad;
         load.h = 3.0;
         load.y = 43.0;  // wall 3.0 + foundation 40 as stored
         d.lasten.Add(load);
       },
       0},
      {"area load without values is no line load",
       [](CKesuData& d) {
         CKesuData::CWallLoad load;
         load.art = CKesuData::kAreaLoad;
         d.lasten.Add(load);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CKesuData data;
    Example(data, "G1");
    c.apply(data);
    Check(data);
    EXPECT_EQ(Found().size(), c.messages);
  }
}

TEST_F(KesuCheckTest, ExposureWarningSwitchesTheOutputOffOnce) {
  CKesuData data;
  Example(data, "G1");
  data.ausg.exposition = TRUE;
  data.expo_wand = CExpoKlassen();
  data.expo_fund = CExpoKlassen();
  data.expo_fund.m_nW = 2;  // the W class does not count
  EXPECT_TRUE(Check(data));  // a warning alone lets the position be calculated
  EXPECT_EQ(Found().size(), 1u);
  EXPECT_EQ(list_.GetWarningCount(), 1);
  EXPECT_FALSE(data.ausg.exposition);
  EXPECT_TRUE(Check(data));
  EXPECT_EQ(Found(), std::vector<Seen>{});

  // One class of either member is enough.
  data.ausg.exposition = TRUE;
  data.expo_fund.m_nXA = 1;
  EXPECT_TRUE(Check(data));
  EXPECT_EQ(Found(), std::vector<Seen>{});
  EXPECT_TRUE(data.ausg.exposition);
}

TEST_F(KesuCheckTest, ASilentCalculationRecordsPlacesWithoutWindows) {
  CKesuData data;
  ASSERT_EQ(data.GetMainDlg(), nullptr);
  const CKesuInputPlaces places = FindKesuInputPlaces(data);
  EXPECT_EQ(places.mainDlg, nullptr);
  EXPECT_EQ(places.geomWall, nullptr);
  EXPECT_EQ(places.bemessungButton, nullptr);
  EXPECT_EQ(places.materialButton, nullptr);

  EXPECT_FALSE(CheckKesuInputDetailed(Reset(data, "G1"), list_, places));
  ASSERT_EQ(list_.GetCount(), 17);
  EXPECT_EQ(list_.m_pMainDlg, nullptr);
  EXPECT_EQ(list_.m_pTabCtrl, nullptr);
  for (int i = 0; i < list_.GetCount(); ++i) {
    const CPlauCtrlV2::CMessage m = list_.GetMessage(i);
    EXPECT_EQ(m.grid, nullptr);
    EXPECT_EQ(m.focus, nullptr);
    list_.JumpTo(m);  // finds no window: nothing happens
  }
  // The messages still tell where the input is.
  EXPECT_EQ(list_.GetMessage(0).tab, 2);
  EXPECT_EQ(list_.GetMessage(0).col, 1);
}

TEST_F(KesuCheckTest, TheDataChecksItselfThroughTheBase) {
  CKesuData data;
  Reset(data, "G1");
  CBaseData& base = data;
  CPlauCtrlV2 messages;
  EXPECT_FALSE(base.CheckInputDetailed(&messages, 0));
  EXPECT_EQ(messages.GetErrorCount(), 17);
  EXPECT_EQ(messages.m_pMainDlg, nullptr);
  EXPECT_TRUE(data.m_bDetailedCheck);

  // Without a list the check still makes its data changes.
  Reset(data, "G2");
  data.beme.bedwtal = 4.0;
  EXPECT_FALSE(base.CheckInputDetailed(nullptr, 0));
  EXPECT_EQ(data.beme.bedwtal.GetValue(), 0.0);

  CStringArray texts;
  EXPECT_TRUE(base.CheckInput(texts, 0));
  EXPECT_EQ(texts.GetSize(), 0);
}

TEST_F(KesuCheckTest, PlacesOfAMainDialogComeFromTheDialogLibrary) {
  CKesuData data;
  CKesuDlg* const dialog = Fake<CKesuDlg>(0);
  data.SetMainDlg(dialog);
  // Not installed: no place is known.
  EXPECT_EQ(FindKesuInputPlaces(data).mainDlg, nullptr);
  static CKesuDlg* asked = nullptr;
  g_pfnFindKesuInputPlaces = [](CKesuDlg* main) {
    asked = main;
    return DialogPlaces();
  };
  EXPECT_EQ(FindKesuInputPlaces(data).bowaHill, DialogPlaces().bowaHill);
  EXPECT_EQ(asked, dialog);
  data.SetMainDlg(nullptr);
  asked = nullptr;
  EXPECT_EQ(FindKesuInputPlaces(data).bowaHill, nullptr);
  EXPECT_EQ(asked, nullptr);
  g_pfnFindKesuInputPlaces = nullptr;
}

}  // namespace
