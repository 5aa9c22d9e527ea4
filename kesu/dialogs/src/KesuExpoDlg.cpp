#include "KesuExpoDlg.h"

#include "KesuData.h"
#include "TreloManager.h"

namespace {

constexpr const char* kCatalogue = "ZUX Eingabe";
constexpr const char* kModule = "tragon_i_common";
constexpr const char* kContext = "ExpoDlg";

CString Translate(LPCSTR text) { return CString(TRELO_Translate(kCatalogue, kModule, kContext, text)); }

// The index of each class group in the exposure record.
int* ClassIndex(CExpoKlassen& classes, int group) {
  int* const indexes[CKesuExpoDlg::kGroupCount] = {&classes.m_nX0, &classes.m_nXC, &classes.m_nXD,
                                                   &classes.m_nXS, &classes.m_nXF, &classes.m_nXA,
                                                   &classes.m_nXM, &classes.m_nW};
  return indexes[group];
}

constexpr int kXM = 6;
constexpr int kW = 7;

// The estimated bar diameter (mm) as the position holds it.
double BarDiameter(const CDouble& estimated) { return CDouble(estimated).GetValue(); }

// The axis distance (cm) the part's classes give for its estimated bar.
double AxisDistance(const CExpoKlassen& expo, double estimatedBar) {
  kesu_expo::Classes classes;
  expo.GetClasses(classes);
  return kesu_expo::AxisDistanceCm(classes, estimatedBar);
}

}  // namespace

CKesuExpoDlg::CKesuExpoDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CKesuExpoDlg::~CKesuExpoDlg() = default;

double CKesuExpoDlg::CrackWidthOf(int requirementClass) {
  return kesu_expo::CrackWidthOfRequirement(requirementClass);
}

void CKesuExpoDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_WALL_GRID, m_WallGrid);
  DDX_Control(pDX, IDC_FOUNDATION_GRID, m_FoundationGrid);
}

BOOL CKesuExpoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate(kCatalogue, kModule, kContext, m_hWnd);
  if (m_pData != nullptr) {
    BuildGrid(0);
    BuildGrid(1);
    m_WallGrid.ExchangeData(FALSE);
    m_FoundationGrid.ExchangeData(FALSE);
  }
  UpdateData(FALSE);
  return FALSE;
}

void CKesuExpoDlg::BuildGrid(int member) {
  CKesuData& data = *m_pData;
  CSimpleGrid& grid = member == 0 ? m_WallGrid : m_FoundationGrid;
  CExpoKlassen& classes = member == 0 ? data.expo_wand : data.expo_fund;
  const int norm = data.m_nNorm;
  grid.RemoveAllRows();
  grid.m_bHeaderGrid = TRUE;
  grid.m_GroupTitle = Translate(member == 0 ? "Expositionsklassen Wand" : "Expositionsklassen Fundament");
  for (int group = 0; group < kGroupCount; ++group) {
    CStringArray& list = m_Lists[member][group];
    GetExpoClassTexts(norm, kGroupKeys[group], &list);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) list[i] = Translate(list[i]);
    m_Headings[member][group] = Translate(GetExpoGroupText(norm, kGroupKeys[group]));
  }
  for (int group = 0; group < kGroupCount; ++group) {
    // Abrasion only under DIN 1045-1, moisture under DIN 1045-1 and the
    // German national annex.
    if (group == kXM && norm != 1) continue;
    if (group == kW && !(norm == 1 || (norm == 30 && data.m_nLaenderCode == 0))) continue;
    grid.AddComboRow(m_Headings[member][group], ClassIndex(classes, group), m_Lists[member][group]);
  }
  grid.SetupGrid();
  grid.SetColumnWeight(0, 50);
  grid.SetColumnWeight(1, 50);
  grid.AdjustLayout();
}

void CKesuExpoDlg::OnOK() {
  m_WallGrid.ExchangeData(TRUE);
  m_FoundationGrid.ExchangeData(TRUE);
  UpdateData(TRUE);
  ApplyMinimumValues();
  EndDialog(IDOK);
}

void CKesuExpoDlg::ApplyMinimumValues() {
  if (m_pData == nullptr) return;
  CKesuData& data = *m_pData;
  const int norm = data.m_nNorm;
  const double dW = BarDiameter(data.riss_wand.stabdurchmessergeschaetzt);
  const double dF = BarDiameter(data.riss_fund.stabdurchmessergeschaetzt);

  // The weakest concrete of the group that the classes allow; when none
  // reaches it the position keeps its concrete.
  const CString wallConcrete = data.expo_wand.GetMinConcreteClass(norm, data.mate.beton_wand_gruppe, FALSE);
  if (!wallConcrete.IsEmpty()) data.mate.beton_wand_spez = wallConcrete;
  data.wand_beton = wallConcrete;
  const CString foundationConcrete = data.expo_fund.GetMinConcreteClass(norm, data.mate.beton_fund_gruppe, FALSE);
  if (!foundationConcrete.IsEmpty()) data.mate.beton_fund_spez = foundationConcrete;
  data.fund_beton = foundationConcrete;

  // The tensile strength of the concrete the position has now.
  data.riss_wand.fcteff = data.GetDefaultFctEff(data.mate.beton_wand_gruppe, data.mate.beton_wand_spez);
  data.riss_fund.fcteff = data.GetDefaultFctEff(data.mate.beton_fund_gruppe, data.mate.beton_fund_spez);

  // The axis distance: nominal cover plus half the bar, in cm.
  const double wallAxis = AxisDistance(data.expo_wand, dW);
  data.beme.bedwberg = wallAxis;
  data.beme.bedwtal = wallAxis;
  data.wand_cnom = wallAxis;
  const double foundationAxis = AxisDistance(data.expo_fund, dF);
  data.beme.bedfu = foundationAxis;
  data.beme.bedfo = foundationAxis;
  data.fund_cnom = foundationAxis;

  data.riss_wand.rissweite = data.expo_wand.GetRequirementClass(norm, 0);
  data.wand_riss = CrackWidthOf(data.riss_wand.rissweite);
  data.riss_fund.rissweite = data.expo_fund.GetRequirementClass(norm, 0);
  data.fund_riss = CrackWidthOf(data.riss_fund.rissweite);
}
