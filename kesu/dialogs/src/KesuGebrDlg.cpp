#include "KesuGebrDlg.h"

#include <utility>

#include "TreloManager.h"

namespace {

constexpr const char* kCatalogue = "ZUX Eingabe";
constexpr const char* kModule = "tragon_i_kesu";
constexpr const char* kContext = "KesuGebr";

CString Translate(LPCSTR text) { return CString(TRELO_Translate(kCatalogue, kModule, kContext, text)); }

constexpr int kSwissNorm = 12;
constexpr int kCentricRestraint = 1;

}  // namespace

// ---- the grid ---------------------------------------------------------------------

void CKesuRisseGrid::ApplyRestraintCheck() {
  const BOOL restraint = GetCheck(kRowRestraint, 1) ? TRUE : FALSE;
  for (int row = kRowDiameter; row <= kRowHydration; ++row) SetCellReadOnly(row, 1, !restraint);
}

void CKesuRisseGrid::ApplyRestraintKind(int nIndex) {
  SetCellReadOnly(kRowHydration, 1, nIndex == kCentricRestraint ? FALSE : TRUE);
}

void CKesuRisseGrid::OnCheckClicked(int nRow, int nCol) {
  if (nRow == kRowRestraint && nCol == 1) ApplyRestraintCheck();
  Refresh();
}

void CKesuRisseGrid::OnComboSelChanged(int nRow, int nCol, int nIndex) {
  if (nRow == kRowRestraintKind && nCol == 1) {
    ApplyRestraintKind(nIndex);
    Refresh();
  }
}

// ---- the dialog --------------------------------------------------------------------

CKesuGebrDlg::CKesuGebrDlg() : CDialog(IDD, nullptr) {}

CKesuGebrDlg::~CKesuGebrDlg() = default;

void CKesuGebrDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_WALL_GRID, m_WallGrid);
  DDX_Control(pDX, IDC_FOUNDATION_GRID, m_FoundationGrid);
}

BOOL CKesuGebrDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate(kCatalogue, kModule, kContext, m_hWnd);
  if (m_pData == nullptr) return FALSE;
  const bool swiss = m_pData->m_nNorm == kSwissNorm;
  m_Requirements.RemoveAll();
  if (swiss) {
    for (const char* level : {"normal", "erhöht", "hoch"}) m_Requirements.Add(Translate(level));
  } else {
    // Widths are shown as they stand.
    for (const char* width : {"0.2 mm", "0.3 mm", "0.4 mm"}) m_Requirements.Add(width);
  }
  m_RestraintKinds.RemoveAll();
  for (const char* kind : {"Biegezwang", "zentrischer Zwang"}) m_RestraintKinds.Add(Translate(kind));

  BuildGrid(m_WallGrid, m_pData->riss_wand, "Rissbreiten Wand");
  BuildGrid(m_FoundationGrid, m_pData->riss_fund, "Rissbreiten Fundament");
  m_WallGrid.ExchangeData(FALSE);
  m_FoundationGrid.ExchangeData(FALSE);
  UpdateData(FALSE);
  for (auto [grid, values] :
       {std::pair{&m_WallGrid, &m_pData->riss_wand}, std::pair{&m_FoundationGrid, &m_pData->riss_fund}}) {
    // The check first, then the stored kind: the kind has the last word on
    // row 7.
    grid->OnCheckClicked(CKesuRisseGrid::kRowRestraint, 1);
    grid->OnComboSelChanged(CKesuRisseGrid::kRowRestraintKind, 1, values->kc);
    // The Swiss code proves neither bundles nor the restraint's details.
    if (swiss) {
      for (int row : {CKesuRisseGrid::kRowBundle, CKesuRisseGrid::kRowFctEff, CKesuRisseGrid::kRowRestraintKind,
                      CKesuRisseGrid::kRowHydration})
        grid->SetRowVisible(row, FALSE);
    }
    grid->Refresh();
  }
  return FALSE;
}

void CKesuGebrDlg::BuildGrid(CKesuRisseGrid& grid, CKesuData::CRissValues& values, LPCSTR title) {
  const bool swiss = m_pData->m_nNorm == kSwissNorm;
  grid.RemoveAllRows();
  grid.m_bHeaderGrid = TRUE;
  grid.m_GroupTitle = Translate(title);
  grid.AddComboRow(Translate(swiss ? "Anforderung" : "Rechenwert der Rissbreite"), &values.rissweite, m_Requirements);
  grid.AddIntRow(Translate("Anzahl der Stäbe bei Stabbündel (1,2,3)"), &values.stabbuendel);
  grid.AddCheckRow(Translate("Rissenachweis infolge Last"), &values.last);
  grid.AddCheckRow(Translate("Rissenachweis infolge Zwang"), &values.zwang);
  grid.AddCDoubleRow(Translate("geschätzter Stabdurchmesser"), &values.stabdurchmessergeschaetzt, "%1.0lf mm");
  grid.AddCDoubleRow(Translate("wirksame Zugfestigkeit fct_eff"), &values.fcteff, "%6.2lf MN/m²");
  grid.AddComboRow(Translate("Zwangsart"), &values.kc, m_RestraintKinds);
  grid.AddCheckRow(Translate("Ursache Hydratation (fct_eff wird halbiert)"), &values.hydratation);
  grid.SetupGrid();
  grid.SetColumnWeight(0, 70);
  grid.SetColumnWeight(1, 30);
  grid.AdjustLayout();
}

void CKesuGebrDlg::OnOK() {
  m_WallGrid.ExchangeData(TRUE);
  m_FoundationGrid.ExchangeData(TRUE);
  UpdateData(TRUE);
  EndDialog(IDOK);
}
