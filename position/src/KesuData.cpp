// The wall data: construction, copying, the parser links of its numbers and
// the operations the pages and the calculation run use besides reading and
// writing.
#include "KesuData.h"

#include <cstdlib>

#include "KesuCheckInput.h"
#include "MateHandler.h"
#include "SketchTool.h"
#include "NormNames.h"
#include "TreloManager.h"

// These hooks into the user interface are null until something installs them. ApplySoilTabCaption
// and Load test both the hook and the dialog pointer before calling, so a position can be loaded
// with no window open.
void (*CKesuData::s_pfnSetTabCaption)(CKesuDlg* pMainDlg, int tab, const CString& caption) = nullptr;
void (*CKesuData::s_pfnRestoreView3D)(CKesuPreviewDlg* pPreviewDlg) = nullptr;
int (*CKesuData::s_pfnGetPreviewTab)(CKesuPreviewDlg* pPreviewDlg) = nullptr;

// Looks the text up in the KesuData context. A caption that belongs to another context, such as
// the KesuDlg one in GetSoilTabCaption, has to call TRELO_Translate itself.
CString KesuTranslate(LPCSTR text) {
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_kesu", "KesuData", text));
}

CKesuData::CKesuData()
    : berart(0),
      lastfall(0),
      nwstand(0),
      erhstand(0.0),
      nwwand(0),
      erhwand(0.0),
      kumlag(0),
      in_grad(0),
      wand_cnom(0.0),
      wand_riss(0.0),
      fund_cnom(0.0),
      fund_riss(0.0),
      mitverd(0),
      geraet(0),
      m_pGraph2D(nullptr),
      m_pGraphResult(nullptr),
      m_pGraph3D(nullptr),
      m_pMainDlg(nullptr),
      m_pPreviewDlg(nullptr) {
  // The value -1 stands for no norm chosen. CSteuValues::ReadXml puts in the same value for a norm
  // attribute the document lacks, so fresh data and an incomplete document end up alike.
  steu.last = steu.beton = steu.stahl = steu.verbund = -1;
  steu.holz = steu.mauer = steu.geo = steu.grund = -1;
  Reset();
  m_bDetailedCheck = true;
  SetAnnotations({{0, "var", ""},
                  {1, "steu", ""},
                  {2, "geom", ""},
                  {3, "bome", ""},
                  {4, "bowa", ""},
                  {5, "last", ""},
                  {6, "resu", ""}});
}

CKesuData::~CKesuData() {
  // The dialogs are borrowed: nothing here reaches them.
  Reset();
}

// Copies member by member, the fields of the base class included, so a new member keeps its old
// value in the target until it is added here. The dialog and graph pointers are left out on
// purpose of ownership: the target stays tied to its own windows. The lists go through Copy, which
// the self-assignment test keeps from being handed its own source.
CKesuData& CKesuData::operator=(const CKesuData& other) {
  if (this == &other) return *this;
  m_strModuleName = other.m_strModuleName;
  m_Parser = other.m_Parser;
  ausg = other.ausg;
  user = other.user;
  tal = other.tal;
  in_grad = other.in_grad;
  schichten.Copy(other.schichten);
  m_strComment = other.m_strComment;
  m_strOwner = other.m_strOwner;
  m_strCreationDate = other.m_strCreationDate;
  m_strLastUser = other.m_strLastUser;
  m_nErrors = other.m_nErrors;
  m_nMaterialGroup = other.m_nMaterialGroup;
  m_nNorm = other.m_nNorm;
  m_nLaenderCode = other.m_nLaenderCode;
  m_nLKNorm = other.m_nLKNorm;
  m_bBIM = other.m_bBIM;
  steu = other.steu;
  berart = other.berart;
  lastfall = other.lastfall;
  nwstand = other.nwstand;
  erhstand = other.erhstand;
  nwwand = other.nwwand;
  erhwand = other.erhwand;
  kumlag = other.kumlag;
  steu.grundwasser3d = other.steu.grundwasser3d;
  steu.schichten2d = other.steu.schichten2d;
  steu.schichten3d = other.steu.schichten3d;
  mate = other.mate;
  geom = other.geom;
  bome = other.bome;
  lasten.Copy(other.lasten);
  flast_tal.Copy(other.flast_tal);
  flast_berg.Copy(other.flast_berg);
  tlast.Copy(other.tlast);
  llast.Copy(other.llast);
  teil = other.teil;
  beme = other.beme;
  results = other.results;
  mitverd = other.mitverd;
  geraet = other.geraet;
  bp = other.bp;
  eg = other.eg;
  zk = other.zk;
  expo_wand = other.expo_wand;
  expo_fund = other.expo_fund;
  wand_beton = other.wand_beton;
  wand_cnom = other.wand_cnom;
  wand_riss = other.wand_riss;
  fund_beton = other.fund_beton;
  fund_cnom = other.fund_cnom;
  fund_riss = other.fund_riss;
  riss_wand = other.riss_wand;
  riss_fund = other.riss_fund;
  // The copied numbers still name the other data's parser.
  SetParser(&m_Parser);
  return *this;
}

// The gabionen list is copied with Copy while the other fields use plain assignment. CKesuData's
// assignment relies on this operator for the whole geometry, so a field added to CGeomValues must
// be added here too. Parser links are not handled at this level; the outer assignment renews them
// afterwards.
CKesuData::CGeomValues& CKesuData::CGeomValues::operator=(const CGeomValues& other) {
  if (this == &other) return *this;
  wand_hw = other.wand_hw;
  wand_dwo = other.wand_dwo;
  wand_dwu = other.wand_dwu;
  wand_spezgew = other.wand_spezgew;
  fund_dv = other.fund_dv;
  fund_bv = other.fund_bv;
  fund_ibv = other.fund_ibv;
  fund_dm = other.fund_dm;
  fund_bm = other.fund_bm;
  fund_dh = other.fund_dh;
  fund_bh = other.fund_bh;
  fund_ibh = other.fund_ibh;
  fund_sohlneigung = other.fund_sohlneigung;
  fund_dab = other.fund_dab;
  fund_spezgew = other.fund_spezgew;
  gela_neigung = other.gela_neigung;
  mitberme = other.mitberme;
  berme_kurz = other.berme_kurz;
  berme_bez = other.berme_bez;
  berme_abstand = other.berme_abstand;
  berme_dicke = other.berme_dicke;
  berme_neigung = other.berme_neigung;
  berme_gamma = other.berme_gamma;
  wand_neig = other.wand_neig;
  gab_neig = other.gab_neig;
  gab_my = other.gab_my;
  gabionen.Copy(other.gabionen);
  return *this;
}

// ---- Parser links -----------------------------------------------------------

void CKesuData::UpdateVariables() {
  CBaseData::UpdateVariables();
  // Comes after the base class has done its part. Load calls UpdateVariables once the sections are
  // read and old loads are converted, so rows created on the way get their parser here as well.
  SetParser(&m_Parser);
}

// Each CDouble holds its own link to a parser, so the numbers are visited one by one, first the
// fixed fields of a group and then the rows of the lists. The link is a pointer: the parser has to
// outlive the numbers, which holds for the callers here because they pass the object's own
// m_Parser. A row added later has no link from here until this runs again, and a new CDouble field
// needs an entry in these lists.
void CKesuData::SetParser(CZUXParser* parser) {
  for (CDouble* value : {&geom.wand_hw, &geom.wand_dwo, &geom.wand_dwu, &geom.wand_spezgew, &geom.fund_dv,
                         &geom.fund_bv, &geom.fund_dm, &geom.fund_bm, &geom.fund_dh, &geom.fund_bh,
                         &geom.fund_sohlneigung, &geom.fund_dab, &geom.fund_spezgew, &geom.berme_abstand,
                         &geom.berme_dicke, &geom.berme_neigung, &geom.berme_gamma, &geom.wand_neig,
                         &geom.gab_neig, &geom.gab_my}) {
    value->SetParser(parser);
  }
  for (INT_PTR i = 0; i < geom.gabionen.GetSize(); ++i) {
    // Taken by reference, because a copy of the row would receive the link and then be thrown
    // away. The same holds for the layers and loads below.
    CGabionGroup& group = geom.gabionen[i];
    for (CDouble* value : {&group.breite, &group.hoehe, &group.gamma}) value->SetParser(parser);
  }
  for (CDouble* value : {&beme.bedfu, &beme.bedfo, &beme.bedwtal, &beme.bedwberg, &beme.vonl, &beme.bisl,
                         &beme.vonb, &beme.bisb}) {
    value->SetParser(parser);
  }
  for (CDouble* value : {&tal.tiefe_tal, &tal.gamma_tal, &tal.gamma_tal_feucht, &tal.phi_tal, &tal.delta_tal,
                         &tal.coh_tal}) {
    value->SetParser(parser);
  }
  for (INT_PTR i = 0; i < schichten.GetSize(); ++i) {
    CSoilLayer& layer = schichten[i];
    for (CDouble* value : {&layer.sd, &layer.gamma, &layer.gamma_feucht, &layer.phi, &layer.delta, &layer.coh,
                           &layer.wdu, &layer.deltax}) {
      value->SetParser(parser);
    }
  }
  for (INT_PTR i = 0; i < lasten.GetSize(); ++i) {
    CWallLoad& load = lasten[i];
    for (CDouble* value : {&load.v, &load.h, &load.m, &load.x, &load.b, &load.y}) value->SetParser(parser);
  }
  // The area loads carry a single linked number per row, so no inner list is needed.
  for (INT_PTR i = 0; i < flast_tal.GetSize(); ++i) flast_tal[i].last.SetParser(parser);
  for (INT_PTR i = 0; i < flast_berg.GetSize(); ++i) flast_berg[i].last.SetParser(parser);
  for (INT_PTR i = 0; i < tlast.GetSize(); ++i) {
    COldPartialLoad& load = tlast[i];
    for (CDouble* value : {&load.v, &load.h, &load.a, &load.b, &load.t}) value->SetParser(parser);
  }
  for (INT_PTR i = 0; i < llast.GetSize(); ++i) {
    COldLineLoad& load = llast[i];
    for (CDouble* value : {&load.v, &load.h, &load.m, &load.x, &load.y}) value->SetParser(parser);
  }
  for (CDouble* value :
       {&bome.steifezahl, &bome.faktor, &bome.sigma00, &bome.sigma01, &bome.sigma02, &bome.sigma03, &bome.sigma04,
        &bome.sigma05, &bome.sigma10, &bome.sigma11, &bome.sigma12, &bome.sigma13, &bome.erdhoehe, &bome.spezg,
        &bome.einbindetiefe, &bome.tiefegrundwasser, &bome.tg, &bome.tgv, &bome.tgh, &bome.sohlreibung,
        &bome.spezu, &bome.phiu, &bome.deltau, &bome.cohu, &bome.speze, &bome.phie, &bome.deltae, &bome.cohe}) {
    value->SetParser(parser);
  }
  for (CDouble* value : {&teil.gep1, &teil.gep2, &teil.gep3, &teil.ggr1, &teil.ggr2, &teil.ggr3, &teil.ggl1,
                         &teil.ggl2, &teil.ggl3}) {
    value->SetParser(parser);
  }
  for (CDouble* value : {&bp, &eg, &zk, &riss_wand.stabdurchmessergeschaetzt, &riss_wand.fcteff,
                         &riss_fund.stabdurchmessergeschaetzt, &riss_fund.fcteff}) {
    value->SetParser(parser);
  }
}

// ---- Checks -----------------------------------------------------------------

bool CKesuData::CheckInput(CStringArray&, int) { return true; }

// ---- Operations -------------------------------------------------------------

CString CKesuData::GetSoilTabCaption() const {
  // The gabion variant has no separate wall structure to enter on this page, so its caption names
  // the soil alone; the other variants share the caption for soil and wall.
  if (IsVariant("G3")) return KesuTranslate("Bodenaufbau");
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_kesu", "KesuDlg", "Boden- und Wandaufbau"));
}

// Turns the state of the position into switches for the load combinations. It reads m_nNorm,
// m_nLKNorm, lastfall and the crack choices in ausg, so Load calls it last, after these have been
// corrected. Changing one of them later has no effect on the switches until this runs again.
void CKesuData::PrepareLoadCombinations() {
  CLKData& lk = m_LKData;
  lk.SetNorm(m_nLKNorm);
  // Asked once, after the norm is set, and used for two switches below, so that both follow the
  // same answer.
  const bool accidental = lk.HasAccidentalEinw() != FALSE;
  lk.mitLastfallZuordnung = false;             // switch 1
  lk.zeigeKLED = false;                        // switch 2
  lk.zeigeNichtAufteilen = false;              // switch 3
  lk.mitAlternativLasten = true;               // switch 5
  lk.protokollGammaPsi = true;                 // switch 12
  // The index is the switch number less 16, so proof[13] is switch 29. Entries 2, 14 and 15 are
  // not assigned here and keep the value they had.
  bool* proof = lk.nachweisSchalter;           // switches 16 to 31
  proof[0] = true;                             // 16
  proof[1] = true;                             // 17
  // One crack proof is enough to need its combinations, whether for the wall or the foundation.
  // For a gravity wall NormaliseVariant has cleared both choices before, so the switch is off.
  proof[3] = ausg.rissewand || ausg.rissefund; // 19
  proof[4] = m_nNorm == 12;                    // 20
  proof[5] = false;                            // 21
  proof[6] = m_nLKNorm == 3;                   // 22
  proof[7] = lastfall == 0;                    // 23
  // lastfall picks a pair: 0 turns on switches 23 and 26, 1 turns on 24 and 27. Another value
  // would turn on neither pair, which is why Load maps a stored 2 to 0 beforehand.
  proof[8] = lastfall == 1;                    // 24
  proof[9] = accidental;                       // 25
  proof[10] = lastfall == 0;                   // 26
  proof[11] = lastfall == 1;                   // 27
  proof[12] = accidental;                      // 28
  proof[13] = m_nLKNorm != 3;                  // 29
  lk.SetModus(3);
}

// Takes fctm of the concrete from the catalogue but at least 3.0: an fctm of 2.6 gives 3.0, one of
// 3.5 stays 3.5. Text that atof cannot read as a number counts as 0 and so also ends at 3.0.
double CKesuData::GetDefaultFctEff(CString group, CString specification) {
  const CString normName = GetNormName(m_nNorm, false);
  const CMateObj material = g_MateHandler.GetMateObj("Beton", group, normName, static_cast<LPCSTR>(specification));
  const double fctm = std::atof(material.GetValue("fctm"));
  return fctm > 3.0 ? fctm : 3.0;
}

// ---- A click on the sketch ------------------------------------------------

namespace {

// Where a sketch item is entered: the page, the grid of that page (by its
// place in CKesuInputPlaces) and the column; every jump goes to row 1.
struct SketchItemPlace {
  int code;
  int tab;
  // A pointer to member, because the table is constant while the grids belong to a window that may
  // not be open. The entry says which grid to take, and the click handler applies it to the places
  // found at that moment.
  CZUXGridCtrl* CKesuInputPlaces::*grid;  // null: only the page
  int col;
};

// The colour the grids and the sketch give a highlighted item of their own.
constexpr COLORREF kSketchHighlightColor = 0xC04040;

// Codes must be unique, since the search below does not stop at its first match. A code without an
// entry is still highlighted but causes no jump. Code 3, for example, leads to the foundation grid
// on the geometry page, column 2.
constexpr SketchItemPlace kSketchItemPlaces[] = {
    {1, kKesuTabGeometry, &CKesuInputPlaces::geomWall, 2},
    {2, kKesuTabGeometry, &CKesuInputPlaces::geomWall, 1},
    {3, kKesuTabGeometry, &CKesuInputPlaces::geomFoundation, 2},
    {4, kKesuTabGeometry, &CKesuInputPlaces::geomFoundation, 1},
    {5, kKesuTabGeometry, &CKesuInputPlaces::geomFoundation, 7},
    {6, kKesuTabGeometry, &CKesuInputPlaces::geomFoundation, 6},
    {7, kKesuTabGeometry, &CKesuInputPlaces::geomFoundation, 5},
    {8, kKesuTabGeometry, &CKesuInputPlaces::geomFoundation, 4},
    {9, kKesuTabGeometry, &CKesuInputPlaces::geomBerm, 3},
    {10, kKesuTabGeometry, &CKesuInputPlaces::geomBerm, 5},
    {11, kKesuTabLayers, &CKesuInputPlaces::bowaValley, 1},
    {12, kKesuTabSoilMechanics, &CKesuInputPlaces::bomeSupplementary, 3},
    {13, kKesuTabSoilMechanics, &CKesuInputPlaces::bomeSupplementary, 4},
    {14, kKesuTabSoilMechanics, &CKesuInputPlaces::bomeSupplementary, 2},
    {15, kKesuTabGeometry, &CKesuInputPlaces::geomFoundation, 10},
    {16, kKesuTabGeometry, nullptr, -1},
    {17, kKesuTabGeometry, &CKesuInputPlaces::geomBerm, 4},
};

}  // namespace

// Marks the clicked item and then leads the user to the cell where it is entered. The highlight
// stands even if the jump is not possible.
void CKesuData::OnSketchItemClicked(CVistrel2D* pControl, int itemCode) {
  // Loads are marked in the colour the sketch toolkit draws them with.
  const BOOL loadFlag = (itemCode & 0x2000) != 0 ? TRUE : FALSE;
  // The bit 0x2000 marks a load. It stays in the code when the table is searched, so 0x2003 is
  // drawn as a load and does not match entry 3; loads are therefore highlighted without a jump.
  const COLORREF colour = loadFlag ? SketchStyle().loadColor : kSketchHighlightColor;
  HighlightSketchItem(pControl, itemCode, loadFlag, colour);
  const SketchItemPlace* place = nullptr;
  for (const SketchItemPlace& entry : kSketchItemPlaces) {
    if (entry.code == itemCode) place = &entry;
  }
  const CKesuInputPlaces places = FindKesuInputPlaces(*this);
  // Two cases end here with the highlight alone: a code that has no place in the table, and a
  // position whose main dialog is not open.
  if (place == nullptr || places.mainDlg == nullptr) return;
  // The jump goes the way of a plausibility message's: the page through the
  // main dialog's tab control, then the cell of the grid.
  CPlauCtrlV2 jump;
  jump.m_pMainDlg = places.mainDlg;
  jump.m_pTabCtrl = places.tabCtrl;
  // The test comes first because applying a null pointer to member is undefined. The result can
  // still be null if the page's grid is not there, and the jump then treats it like an entry that
  // names just the page.
  CZUXGridCtrl* const grid = place->grid != nullptr ? places.*(place->grid) : nullptr;
  // Row and column are given together or not at all. Code 12 jumps to row 1, column 3 of its grid,
  // whereas code 16 has no grid, passes -1 for both and just brings the geometry page forward.
  jump.JumpTo(CPlauCtrlV2::CMessage(CPlauCtrlV2::kError, CString(), place->tab, grid, grid != nullptr ? 1 : -1,
                                    grid != nullptr ? place->col : -1, nullptr, false));
  // Showing the page may have drawn the sketch anew.
  HighlightSketchItem(pControl, itemCode, loadFlag, colour);
}
