#include "KesuGeomDlg.h"

#include <cmath>
#include <cstdio>

#include "CommonMate02Dlg.h"
#include "HostInterface.h"
#include "KesuGeomBemeDlg.h"
#include "MateHandler.h"
#include "NormNames.h"
#include "TreloManager.h"
#include "mathtools.h"
#include "texttools.h"

IMPLEMENT_DYNAMIC(CKesuGeomDlg, CDlgBaseKesu)

BEGIN_MESSAGE_MAP(CKesuGeomDlg, CDlgBaseKesu)
ON_WM_SIZE()
ON_EN_KILLFOCUS(CKesuGeomDlg::IDC_NEIGUNG, &CKesuGeomDlg::OnKillFocusNeigung)
ON_BN_CLICKED(CKesuGeomDlg::IDC_MATERIAL, &CKesuGeomDlg::OnMaterial)
ON_BN_CLICKED(CKesuGeomDlg::IDC_BEMESSUNG, &CKesuGeomDlg::OnBemessung)
ON_BN_CLICKED(CKesuGeomDlg::IDC_MIT_BERME, &CKesuGeomDlg::OnMitBerme)
END_MESSAGE_MAP()

namespace {

constexpr const char* kCatalogue = "ZUX Eingabe";
constexpr const char* kModule = "tragon_i_kesu";
constexpr const char* kContext = "KesuGeom";

bool HasWindow(const CWnd& window) { return ::IsWindow(window.GetSafeHwnd()) != FALSE; }

// The data's six material names in the material dialog's order, and back.
void NamesFromData(const CKesuData::CMateValues& mate, CString names[6]) {
  names[0] = mate.beton_fund_gruppe;
  names[1] = mate.beton_fund_spez;
  names[2] = mate.beton_wand_gruppe;
  names[3] = mate.beton_wand_spez;
  names[4] = mate.stahl_fund_spez;
  names[5] = mate.stahl_wand_spez;
}

void NamesToData(const CString names[6], CKesuData::CMateValues& mate) {
  mate.beton_fund_gruppe = names[0];
  mate.beton_fund_spez = names[1];
  mate.beton_wand_gruppe = names[2];
  mate.beton_wand_spez = names[3];
  mate.stahl_fund_spez = names[4];
  mate.stahl_wand_spez = names[5];
}

}  // namespace

CString KesuGeomTranslate(LPCSTR text) { return CString(TRELO_Translate(kCatalogue, kModule, kContext, text)); }

CKesuGeomDlg::CKesuGeomDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent) {}

CKesuGeomDlg::~CKesuGeomDlg() = default;

void CKesuGeomDlg::DoDataExchange(CDataExchange* pDX) {
  CDlgBaseKesu::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GRID_WALL, m_GridWall);
  DDX_Control(pDX, IDC_GRID_FOUNDATION, m_GridFoundation);
  DDX_Control(pDX, IDC_GRID_BERM, m_GridBerm);
  DDX_Control(pDX, IDC_GRID_GABION_WALL, m_GridGabionWall);
  DDX_Control(pDX, IDC_GRID_GABION_GROUPS, m_GridGabionGroups);
  if (m_pData == nullptr) return;
  DDX_Check(pDX, IDC_MIT_BERME, m_pData->geom.mitberme);
  double& slope = m_pData->geom.gela_neigung;
  CString shown;
  shown.Format("%.1lf", slope);
  if (!pDX->m_bSaveAndValidate) {
    DDX_Text(pDX, IDC_NEIGUNG, shown);
    return;
  }
  CString text;
  DDX_Text(pDX, IDC_NEIGUNG, text);
  // The edit shows the stored slope rounded for the eye: reading that back
  // would cut the stored decimals. Whatever the user typed is read, also the
  // very text shown, and the edit counts as read afterwards.
  CWnd* edit = GetDlgItem(IDC_NEIGUNG);
  const bool typed = edit != nullptr && edit->SendMessage(EM_GETMODIFY, 0, 0) != 0;
  if (!typed && text == shown) return;
  if (edit != nullptr) edit->SendMessage(EM_SETMODIFY, FALSE, 0);
  text.Replace(",", ".");
  // The number the text starts with; what follows it ("15°") is ignored.
  // No finite number (also "nan" or "inf", which the scan reads): the field
  // stays, since the calculation cannot use such a slope.
  double value = 0.0;
  if (std::sscanf(text, "%lf", &value) == 1 && std::isfinite(value)) {
    slope = value;
    return;
  }
  // Not a number: the field stays, and the edit shows it again.
  SetDlgItemText(IDC_NEIGUNG, shown);
}

BOOL CKesuGeomDlg::OnInitDialog() {
  CDlgBaseKesu::OnInitDialog();
  TRELO_HWNDTranslate(kCatalogue, kModule, kContext, m_hWnd);
  BindGrid(&m_GridWall, m_pData);
  BindGrid(&m_GridFoundation, m_pData);
  BindGrid(&m_GridBerm, m_pData);
  BindGrid(&m_GridGabionWall, m_pData);
  BindGrid(&m_GridGabionGroups, m_pData);
  LinkGrids(5, &m_GridWall, &m_GridFoundation, &m_GridBerm, &m_GridGabionWall, &m_GridGabionGroups);
  return FALSE;
}

BOOL CKesuGeomDlg::HasGridWindows() const {
  return HasWindow(*this) && m_pData != nullptr && m_GridWall.m_pData != nullptr;
}

BOOL CKesuGeomDlg::ExchangeData(BOOL bSave) {
  if (!HasGridWindows()) return TRUE;
  const BOOL result = UpdateData(bSave);
  m_GridWall.ExchangeData(bSave);
  m_GridFoundation.ExchangeData(bSave);
  m_GridBerm.ExchangeData(bSave);
  m_GridGabionWall.ExchangeData(bSave);
  m_GridGabionGroups.ExchangeData(bSave);
  ShowVariantControls();
  return result;
}

void CKesuGeomDlg::ShowVariantControls() {
  if (!HasWindow(*this) || m_pData == nullptr) return;
  const bool cantilever = m_pData->IsVariant("G1") || m_pData->IsVariant("G2");
  const bool gabion = m_pData->IsVariant("G3");
  auto show = [this](int id, bool visible) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
  };
  show(IDC_BOX_WALL, cantilever);
  show(IDC_GRID_WALL, cantilever);
  show(IDC_BEMESSUNG, cantilever || gabion);
  show(IDC_MATERIAL, cantilever || gabion);
  for (int id : {IDC_BOX_GABION_WALL, IDC_GRID_GABION_WALL, IDC_BOX_GABION_GROUPS, IDC_GRID_GABION_GROUPS})
    show(id, gabion);
}

void CKesuGeomDlg::OnMitBerme() {
  if (!HasGridWindows()) return;
  ExchangeData(TRUE);
  const BOOL enable = m_pData->geom.mitberme ? TRUE : FALSE;
  m_GridBerm.EnableCell(1, 1, enable);
  m_GridBerm.EnableCell(1, 2, enable);
  m_GridBerm.EnableGridTitles(0, enable);
  m_pData->RefreshSketches(0);
}

void CKesuGeomDlg::OnKillFocusNeigung() {
  if (!HasGridWindows()) return;
  ExchangeData(TRUE);
  m_pData->RefreshSketches(0);
}

void CKesuGeomDlg::OnSize(UINT nType, int cx, int cy) {
  CDlgBaseKesu::OnSize(nType, cx, cy);
  if (!HasWindow(*this) || GetDlgItem(IDC_MATERIAL) == nullptr) return;
  for (CZUXGridCtrl* grid : std::initializer_list<CZUXGridCtrl*>{&m_GridWall, &m_GridFoundation, &m_GridBerm,
                                                                  &m_GridGabionWall, &m_GridGabionGroups}) {
    if (HasWindow(*grid)) grid->AdjustLayout();
  }
}

CZUXGridCtrl* CKesuGeomDlg::GetWallGrid() { return HasWindow(m_GridWall) ? &m_GridWall : nullptr; }
CZUXGridCtrl* CKesuGeomDlg::GetFoundationGrid() { return HasWindow(m_GridFoundation) ? &m_GridFoundation : nullptr; }
CZUXGridCtrl* CKesuGeomDlg::GetBermGrid() { return HasWindow(m_GridBerm) ? &m_GridBerm : nullptr; }
CWnd* CKesuGeomDlg::GetBemessungButton() { return HasWindow(*this) ? GetDlgItem(IDC_BEMESSUNG) : nullptr; }
CWnd* CKesuGeomDlg::GetMaterialButton() { return HasWindow(*this) ? GetDlgItem(IDC_MATERIAL) : nullptr; }

void CKesuGeomDlg::OnBemessung() {
  if (m_pData == nullptr) return;
  ShowRtfTip(KesuGeomTranslate("KesuGeomBeme.rtf"));
  CKesuGeomBemeDlg dlg(this);
  dlg.SetData(m_pData);
  dlg.DoModal();
}

void CKesuGeomDlg::OnMaterial() {
  if (m_pData == nullptr) return;
  ShowRtfTip(KesuGeomTranslate("KesuGeomMate.rtf"));
  CString target[6];
  CString working[6];
  NamesFromData(m_pData->mate, target);
  NamesFromData(m_pData->mate, working);
  {
    CCommonMate02Dlg dlg(this);
    dlg.m_nNorm = m_pData->m_nNorm;
    dlg.m_pTarget = target;
    dlg.m_pNames = working;
    if (dlg.DoModal() == IDOK) {
      NamesToData(target, m_pData->mate);
      OfferUnitWeights();
      OfferTensileStrengths();
    }
  }
  ExchangeData(FALSE);
}

void CKesuGeomDlg::OfferUnitWeights() {
  const CKesuData::CMateValues& mate = m_pData->mate;
  const CString norm = GetNormName(m_pData->m_nNorm, true);
  const CString wallText = g_MateHandler.GetValue("Beton", mate.beton_wand_gruppe, norm, mate.beton_wand_spez, "gamma");
  const CString foundationText =
      g_MateHandler.GetValue("Beton", mate.beton_fund_gruppe, norm, mate.beton_fund_spez, "gamma");
  // A concrete without a unit weight would offer 0 kN/m³, and a part whose
  // value stays keeps what it holds (a formula too): only the parts whose
  // concrete has a unit weight that differs are offered, and the question
  // names them.
  const double wall = StringToDouble(wallText);
  const double foundation = StringToDouble(foundationText);
  CKesuData::CGeomValues& geom = m_pData->geom;
  const bool wallChanged = !wallText.IsEmpty() && !IsEqualRounded(wall, geom.wand_spezgew.GetValue(), 2);
  const bool foundationChanged =
      !foundationText.IsEmpty() && !IsEqualRounded(foundation, geom.fund_spezgew.GetValue(), 2);
  if (!wallChanged && !foundationChanged) return;
  LPCSTR question = !foundationChanged ? "Soll das veränderte, spez. Gewicht für die Wand übernommen werden?"
                    : !wallChanged     ? "Soll das veränderte, spez. Gewicht für das Fundament übernommen werden?"
                                       : "Sollen die veränderten, spez. Gewichte für Wand und Fundament übernommen werden?";
  if (AfxMessageBox(KesuGeomTranslate(question), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (wallChanged) geom.wand_spezgew.SetValue(wall);
  if (foundationChanged) geom.fund_spezgew.SetValue(foundation);
}

void CKesuGeomDlg::OfferTensileStrengths() {
  // The crack-width input with its effective tensile strength belongs to
  // the first variant only.
  if (m_pData->m_strModuleName != "G1") return;
  const CKesuData::CMateValues& mate = m_pData->mate;
  const double wall = m_pData->GetDefaultFctEff(mate.beton_wand_gruppe, mate.beton_wand_spez);
  const double foundation = m_pData->GetDefaultFctEff(mate.beton_fund_gruppe, mate.beton_fund_spez);
  const double wallNow = m_pData->riss_wand.fcteff.GetValue();
  const double foundationNow = m_pData->riss_fund.fcteff.GetValue();
  const bool wallChanged = wall != wallNow;
  const bool foundationChanged = foundation != foundationNow;
  if (!wallChanged && !foundationChanged) return;
  const bool both = wallChanged && foundationChanged;
  const CString unit = KesuGeomTranslate(" MN/m²");
  CString question = KesuGeomTranslate(both ? "Sollen die wirksamen Zugfestigkeiten fct_eff für"
                                            : "Soll die wirksame Zugfestigkeit fct_eff für");
  if (wallChanged)
    question += KesuGeomTranslate("\nden Wandbeton von ") + DoubleToString(wallNow, 2) +
                KesuGeomTranslate(" MN/m² auf ") + DoubleToString(wall, 2) + unit;
  if (both) question += KesuGeomTranslate(" und");
  if (foundationChanged)
    question += KesuGeomTranslate("\nden Fundamentbeton von ") + DoubleToString(foundationNow, 2) +
                KesuGeomTranslate(" MN/m² auf ") + DoubleToString(foundation, 2) + unit;
  question += KesuGeomTranslate(" gesetzt werden?");
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Only the parts the question named: the other keeps its value, also a
  // formula.
  if (wallChanged) m_pData->riss_wand.fcteff.SetValue(wall);
  if (foundationChanged) m_pData->riss_fund.fcteff.SetValue(foundation);
}
