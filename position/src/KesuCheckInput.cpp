// The wall's input check.
#include "KesuCheckInput.h"

#include <cmath>
#include <vector>

#include "ExpoRules.h"
#include "MateHandler.h"
#include "NormNames.h"
#include "texttools.h"

CKesuInputPlaces (*g_pfnFindKesuInputPlaces)(CKesuDlg* mainDlg) = nullptr;

CKesuInputPlaces FindKesuInputPlaces(const CKesuData& data) {
  CKesuDlg* const mainDlg = data.GetMainDlg();
  if (mainDlg == nullptr || g_pfnFindKesuInputPlaces == nullptr) return {};
  return g_pfnFindKesuInputPlaces(mainDlg);
}

namespace {

using namespace kesu_columns;

constexpr int kError = CPlauCtrlV2::kError;
constexpr int kWarning = CPlauCtrlV2::kWarning;

// Adds the messages of one check run.
class CheckRun {
 public:
  CheckRun(CPlauCtrlV2& messages, const CKesuInputPlaces& places) : messages_(messages), places_(places) {}

  void Grid(CZUXGridCtrl* grid, int tab, int row, int col, const CString& text) {
    messages_.AddMessage(kError, text, tab, grid, row, col);
  }
  void Wall(int col, LPCSTR text) { Grid(places_.geomWall, kKesuTabGeometry, 1, col, KesuTranslate(text)); }
  void Foundation(int col, LPCSTR text) {
    Grid(places_.geomFoundation, kKesuTabGeometry, 1, col, KesuTranslate(text));
  }
  void Berm(int col, LPCSTR text) { Grid(places_.geomBerm, kKesuTabGeometry, 1, col, KesuTranslate(text)); }
  void Valley(int col, LPCSTR text) { Grid(places_.bowaValley, kKesuTabLayers, 1, col, KesuTranslate(text)); }
  // A design height that is not entered: the button opens its dialog.
  void DesignHeight(LPCSTR text) {
    messages_.AddControlMessage(kError, KesuTranslate(text), kKesuTabGeometry, places_.bemessungButton, true);
  }
  // A material that cannot be designed with: the button opens the material
  // dialog.
  void Material(const CString& text) {
    messages_.AddControlMessage(kError, text, kKesuTabGeometry, places_.materialButton, true);
  }
  void Warning(int tab, int row, int col, LPCSTR text) {
    messages_.AddMessage(kWarning, KesuTranslate(text), tab, nullptr, row, col);
  }

  const CKesuInputPlaces& Places() const { return places_; }

 private:
  CPlauCtrlV2& messages_;
  const CKesuInputPlaces& places_;
};

double Half(const CDouble& value) { return value.GetValue() / 2.0; }

// The message list shows a backslash as a level of its tree: the paths in a
// message are written with slashes, which name the same file.
CString WithSlashes(CString text) {
  text.Replace('\\', '/');
  return text;
}

bool NoClassChosen(const CExpoKlassen& e) {
  return e.m_nX0 == 0 && e.m_nXC == 0 && e.m_nXD == 0 && e.m_nXS == 0 && e.m_nXF == 0 && e.m_nXA == 0 &&
         e.m_nXM == 0;
}

void CheckWall(CKesuData& d, CheckRun& run, bool g1) {
  const CKesuData::CGeomValues& g = d.geom;
  const CKesuData::CBemeValues& b = d.beme;
  if (g.wand_hw <= 0) run.Wall(kWallHeight, "Wandhöhe nicht definiert");
  if (g.wand_dwo <= 0) run.Wall(kWallTop, "Wanddicke oben nicht definiert");
  if (g.wand_dwu <= 0) run.Wall(kWallBottom, "Wanddicke unten nicht definiert");
  if (!g1) return;
  if (b.bedwtal <= 0) run.DesignHeight("Stat.Ergänzungshöhe Wand talseitig [d1] nicht definiert");
  if (b.bedwberg <= 0) run.DesignHeight("Stat.Ergänzungshöhe Wand bergseitig [d2] nicht definiert");
  if (b.bedwtal > Half(g.wand_dwo)) run.Wall(kWallTop, "(Stat.Erg.höhe Wand tals.)  > (Dicke Wand oben)/2");
  if (b.bedwberg > Half(g.wand_dwo)) run.Wall(kWallTop, "(Stat.Erg.höhe Wand bergs.) > (Dicke Wand oben)/2");
  if (b.bedwtal > Half(g.wand_dwu)) run.Wall(kWallBottom, "(Stat.Erg.höhe Wand tals.)  > (Dicke Wand unten)/2");
  if (b.bedwberg > Half(g.wand_dwu)) run.Wall(kWallBottom, "(Stat.Erg.höhe Wand bergs.) > (Dicke Wand unten)/2");
}

void CheckFoundation(CKesuData& d, CheckRun& run, bool g1) {
  const CKesuData::CGeomValues& g = d.geom;
  const CKesuData::CBemeValues& b = d.beme;
  if (g.fund_bv > 0) {
    if (g.fund_dv <= 0) run.Foundation(kFoundationValleyThickness, "Fundamentdicke talseitig nicht definiert");
    if (g1 && b.bedfo > Half(g.fund_dv))
      run.Foundation(kFoundationValleyThickness, "(Stat.Erg.höhe Fund oben)  > (Fund.dicke tals.)/2");
    if (g1 && b.bedfu > Half(g.fund_dv))
      run.Foundation(kFoundationValleyThickness, "(Stat.Erg.höhe Fund unten) > (Fund.dicke tals.)/2");
  }
  if (g1) {
    if (b.bedfu <= 0) run.DesignHeight("Stat.Ergänzungshöhe Fundament unten [d1] nicht definiert");
    if (b.bedfo <= 0) run.DesignHeight("Stat.Ergänzungshöhe Fundament oben [d2] nicht definiert");
  }
  if (g.fund_bm <= 0) run.Foundation(kFoundationMiddleWidth, "Fundamentbreite mitte nicht definiert");
  if (g.fund_dm <= 0) run.Foundation(kFoundationMiddleThickness, "Fundamentdicke mitte nicht definiert");
  if (g1 && b.bedfo > Half(g.fund_dm))
    run.Foundation(kFoundationMiddleThickness, "(Stat.Erg.höhe Fund oben) > (Fund.dicke mitte)/2");
  if (g1 && b.bedfu > Half(g.fund_dm))
    run.Foundation(kFoundationMiddleThickness, "(Stat.Erg.höhe Fund unten) > (Fund.dicke mitte)/2");
  if (g.fund_bh > 0) {
    if (g.fund_dh <= 0) run.Foundation(kFoundationHillThickness, "Fundamentdicke bergseitig nicht definiert");
    if (g1 && b.bedfo > Half(g.fund_dh))
      run.Foundation(kFoundationHillThickness, "(Stat.Erg.höhe Fund oben)  > (Fund.dicke bergs.)/2");
    if (g1 && b.bedfu > Half(g.fund_dh))
      run.Foundation(kFoundationHillThickness, "(Stat.Erg.höhe Fund unten) > (Fund.dicke bergs.)/2");
  }
  if (g.mitberme) {
    if (g.berme_dicke <= 0) run.Berm(kBermThickness, "Dicke der Berme nicht definiert");
    if (g.berme_gamma <= 0) run.Berm(kBermUnitWeight, "Spez.Gewicht der Berme nicht definiert");
  }
  if ((d.berart == 0 || d.berart == 1 || d.berart == 2) && g.fund_dab <= 0)
    run.Foundation(kFoundationRounding, "Rundung ist ungültig!");
}

// The concretes and reinforcing steels the design reads its strengths from.
// An empty name (a gap of a catalogue's order chosen in the material
// dialog) or one the catalogues do not know would be designed with a
// stand-in class; the catalogues on disk are left as they are.
void CheckMaterials(const CKesuData& d, CheckRun& run) {
  const CKesuData::CMateValues& m = d.mate;
  const CString norm = GetNormName(d.m_nNorm, false);
  const struct {
    LPCSTR kat;
    CString group;
    CString name;
    LPCSTR what;
  } materials[] = {
      {"Beton", m.beton_fund_gruppe, m.beton_fund_spez, "Beton des Fundaments"},
      {"Beton", m.beton_wand_gruppe, m.beton_wand_spez, "Beton der Wand"},
      {"Stahl", "Betonstahl", m.stahl_fund_spez, "Betonstahl des Fundaments"},
      {"Stahl", "Betonstahl", m.stahl_wand_spez, "Betonstahl der Wand"},
  };
  // Without the standard catalogue nothing can be found: one message names
  // the catalogue instead of every material.
  const CString catalogueFault = g_MateHandler.GetStandardFault();
  if (!catalogueFault.IsEmpty()) run.Material(WithSlashes(catalogueFault));
  for (const auto& material : materials) {
    CString name = material.name;
    name.Trim();
    if (name.IsEmpty()) {
      run.Material(KesuTranslate(material.what) + KesuTranslate(" nicht definiert"));
    } else if (catalogueFault.IsEmpty() &&
               g_MateHandler.GetMateObj(material.kat, material.group, norm, static_cast<LPCSTR>(name)).IsEmpty()) {
      run.Material(KesuTranslate(material.what) + " \"" + name + "\" " +
                   KesuTranslate("ist nicht im Materialkatalog (") + material.group + ", " + norm + ")");
    }
  }
}

void CheckHillLayers(CKesuData& d, CheckRun& run, bool g1) {
  CZUXGridCtrl* const grid = run.Places().bowaHill;
  const CString suffix = KesuTranslate(" in Schicht Nr. ");
  // Layers above the first one with a unit weight may leave unit weight and
  // friction open.
  bool noUnitWeightYet = true;
  for (INT_PTR i = 0; i < d.schichten.GetSize(); ++i) {
    const CKesuData::CSoilLayer& layer = d.schichten[i];
    const int row = static_cast<int>(i) + 1;
    auto message = [&](int col, LPCSTR text) {
      run.Grid(grid, kKesuTabLayers, row, col, KesuTranslate(text) + suffix + IntToString(row, 10));
    };
    if (layer.sd <= 0) message(kLayerThickness, "Schichtdicke nicht definiert");
    if (layer.gamma > 0) noUnitWeightYet = false;
    if (!(layer.gamma <= 0 && noUnitWeightYet)) {
      if (layer.gamma <= 0) message(kLayerUnitWeight, "Spez. Gewicht nicht definiert");
      if (layer.phi <= 0) message(kLayerFriction, "Winkel der inneren Reibung nicht definiert");
    }
    if (layer.wdu <= 0) message(kLayerWallThickness, "Wanddicke unten nicht definiert");
    if (g1) {
      if (d.beme.bedwtal > Half(layer.wdu)) message(kLayerWallThickness, "(Stat.Erg.höhe tals.)  > (Wanddicke)/2");
      if (d.beme.bedwberg > Half(layer.wdu)) message(kLayerWallThickness, "(Stat.Erg.höhe bergs.) > (Wanddicke)/2");
    }
  }
}

void CheckValley(CKesuData& d, CheckRun& run) {
  const CKesuData::CBowaTalValues& t = d.tal;
  if (t.tiefe_tal <= 0) run.Valley(kValleyDepth, "Erde talseitig so hoch wie Wandkrone");
  if (t.gamma_tal <= 0) run.Valley(kValleyUnitWeight, "Spez.Gewicht Erde talseitig nicht definiert");
  if (t.phi_tal <= 0) run.Valley(kValleyFriction, "Winkel der inneren Reibung talseitig nicht definiert");
  if (t.phi_tal >= 40.0) run.Valley(kValleyFriction, "Winkel der inneren Reibung talseitig >= 40°.");

  for (INT_PTR i = 0; i < d.schichten.GetSize(); ++i) {
    if (d.schichten[i].phi >= 40.0)
      run.Grid(run.Places().bowaHill, kKesuTabLayers, static_cast<int>(i) + 1, kLayerFriction,
               KesuTranslate("Winkel der inneren Reibung bergseitig >= 40°."));
  }
}

void CheckEarthResistance(const CKesuData& d, CheckRun& run) {
  const CKesuData::CBomeValues& b = d.bome;
  const struct {
    BOOL on;
    double share;
    LPCSTR text;
  } switches[] = {
      {b.miterdwiderstand_gleit, b.erdwiderstandprozent_gleit,
       "Der Erdwiderstand für Gleiten wurde aktiviert, aber auf 0% berücksichtigter Anteil gesetzt."},
      {b.miterdwiderstand_kipp, b.erdwiderstandprozent_kipp,
       "Der Erdwiderstand für Kippen wurde aktiviert, aber auf 0% berücksichtigter Anteil gesetzt."},
      {b.miterdwiderstand_grund, b.erdwiderstandprozent_grund,
       "Der Erdwiderstand für Grundbruch / Sohldruck wurde aktiviert, aber auf 0% berücksichtigter Anteil gesetzt."},
      {b.miterdwiderstand_beme, b.erdwiderstandprozent_beme,
       "Der Erdwiderstand für Bemessung wurde aktiviert, aber auf 0% berücksichtigter Anteil gesetzt."},
  };
  for (const auto& s : switches)
    if (s.on == 1 && s.share == 0.0) run.Warning(kKesuTabSoilMechanics, 0, 0, s.text);
}

void CheckLineLoads(const CKesuData& d, CheckRun& run) {
  const CKesuData::CGeomValues& g = d.geom;
  for (INT_PTR i = 0; i < d.lasten.GetSize(); ++i) {
    const CKesuData::CWallLoad& load = d.lasten[i];
    if (load.art != CKesuData::kLineLoad) continue;
    const int row = static_cast<int>(i) + 1;
    auto message = [&](LPCSTR text) {
      run.Grid(run.Places().loads, kKesuTabLoads, row, kLoadRow, KesuTranslate(text) + IntToString(row, 10));
    };
    const double v = load.v.GetValue();
    const double h = load.h.GetValue();
    if (std::fabs(h) + std::fabs(v) + std::fabs(load.m.GetValue()) <= 0) message("Linienlast nicht definiert in Last Nr. ");
    const double x = load.x.GetValue();
    if (v != 0 && (x < -(g.fund_bv + g.fund_bm) || x > g.fund_bh.GetValue()))
      message("Linienlast V außerhalb zul.Breite  in Last Nr. ");
    const double y = load.y.GetValue();
    if (h != 0 && (y < 0 || y > g.wand_hw + g.fund_dm)) message("Linienlast H außerhalb zul.Höhe in Last Nr. ");
  }
}

// A number in cm as the messages show it, with a decimal comma.
CString Centimetres(double value) {
  CString text = DoubleToString(value, 1);
  text.Replace('.', ',');
  return text + " cm";
}

// The axis distance the exposure classes give ("cnom", cm) is where the
// design puts the bars when the design heights are smaller: like a typed
// design height it must stay within half of each thickness of its part,
// or the section has no effective depth. The message names the thinnest
// thickness it exceeds. A value beyond all that the classes can give in cm
// for the part's estimated bar, which read as millimetres lies within that
// range, can only be millimetres (files that stored the cover so).
void CheckExposureAxis(const CKesuData& d, CheckRun& run) {
  const CKesuData::CGeomValues& g = d.geom;
  struct Thickness {
    bool present;
    double value;
    int col;
    LPCSTR name;
  };
  const struct {
    double axis;
    double estimatedBar;
    LPCSTR part;
    bool wall;
    std::vector<Thickness> thicknesses;
  } parts[] = {
      {d.wand_cnom,
       d.riss_wand.stabdurchmessergeschaetzt.GetValue(),
       "Wand",
       true,
       {{true, g.wand_dwo.GetValue(), kWallTop, "Dicke Wand oben"},
        {true, g.wand_dwu.GetValue(), kWallBottom, "Dicke Wand unten"}}},
      {d.fund_cnom,
       d.riss_fund.stabdurchmessergeschaetzt.GetValue(),
       "Fundament",
       false,
       {{g.fund_bv > 0, g.fund_dv.GetValue(), kFoundationValleyThickness, "Fund.dicke tals."},
        {true, g.fund_dm.GetValue(), kFoundationMiddleThickness, "Fund.dicke mitte"},
        {g.fund_bh > 0, g.fund_dh.GetValue(), kFoundationHillThickness, "Fund.dicke bergs."}}},
  };
  for (const auto& part : parts) {
    const Thickness* thinnest = nullptr;
    for (const Thickness& t : part.thicknesses) {
      // A thickness not given has its own message.
      if (!t.present || !(t.value > 0) || !(part.axis > t.value / 2.0)) continue;
      if (thinnest == nullptr || t.value < thinnest->value) thinnest = &t;
    }
    if (thinnest == nullptr) continue;
    CString text = KesuTranslate("(Achsabstand cnom + ds/2 der Expositionsklassen ") + KesuTranslate(part.part) + " " +
                   Centimetres(part.axis) + ") > (" + KesuTranslate(thinnest->name) + " " +
                   Centimetres(thinnest->value) + ")/2";
    // The range of the rules for this bar: the smallest with XC1, the
    // largest with chlorides.
    kesu_expo::Classes smallest = {}, largest = {};
    smallest[kesu_expo::kXC] = 1;
    largest[kesu_expo::kXD] = 1;
    const double low = kesu_expo::AxisDistanceCm(smallest, part.estimatedBar);
    const double high = kesu_expo::AxisDistanceCm(largest, part.estimatedBar);
    const double asMillimetres = part.axis / 10.0;
    if (part.axis > high && asMillimetres >= low - 1e-9 && asMillimetres <= high + 1e-9) {
      text += KesuTranslate("; der Wert kann nur in mm gespeichert sein (") + DoubleToString(part.axis, 0) +
              " mm = " + Centimetres(asMillimetres) + KesuTranslate("; die Expositionsklassen ergeben ") +
              Centimetres(low) + KesuTranslate(" bis ") + Centimetres(high) + ")";
    }
    run.Grid(part.wall ? run.Places().geomWall : run.Places().geomFoundation, kKesuTabGeometry, 1, thinnest->col, text);
  }
}

void CheckExposure(CKesuData& d, CheckRun& run) {
  if (d.ausg.exposition && NoClassChosen(d.expo_wand) && NoClassChosen(d.expo_fund)) {
    run.Warning(-1, -1, -1, "Es sind keine Expositionsklassen definiert. Die Exp.Ausgabe wird unterdrückt");
    d.ausg.exposition = 0;
  }
}

}  // namespace

bool CheckKesuInputDetailed(CKesuData& data, CPlauCtrlV2& messages, const CKesuInputPlaces& places) {
  messages.Clear();
  messages.m_pMainDlg = places.mainDlg;
  messages.m_pTabCtrl = places.tabCtrl;
  CheckRun run(messages, places);

  const bool g1 = data.IsVariant("G1");
  const bool g2 = data.IsVariant("G2");
  if (!g1) {
    // The design heights belong to the first variant only.
    CKesuData::CBemeValues& b = data.beme;
    for (CDouble* value : {&b.bedfu, &b.bedfo, &b.bedwtal, &b.bedwberg, &b.vonl, &b.bisl, &b.vonb, &b.bisb})
      *value = 0.0;
  }
  if (g1 || g2) {
    CheckWall(data, run, g1);
    CheckFoundation(data, run, g1);
    if (g1) CheckMaterials(data, run);
    if (g1) CheckExposureAxis(data, run);
    CheckHillLayers(data, run, g1);
  }
  // The proofs rest on the load combinations; without the norm's data they
  // cannot be formed.
  const CString combinationFault = data.m_LKData.GetNormFault();
  if (!combinationFault.IsEmpty())
    messages.AddMessage(kError, WithSlashes(combinationFault), kKesuTabLoads, nullptr, 0, 0);
  CheckValley(data, run);
  CheckEarthResistance(data, run);
  CheckLineLoads(data, run);
  CheckExposure(data, run);
  return messages.GetErrorCount() == 0;
}

bool CKesuData::CheckInputDetailed(CPlauCtrlV2* pMessages, int) {
  // Without a list to fill the check still runs, for its two data changes.
  CPlauCtrlV2 unused;
  return CheckKesuInputDetailed(*this, pMessages != nullptr ? *pMessages : unused, FindKesuInputPlaces(*this));
}
