#include "KesuLastTeilsicherheitDlg.h"

#include "TreloManager.h"

namespace {

constexpr const char* kCatalogue = "ZUX Eingabe";
constexpr const char* kModule = "tragon_i_kesu";
constexpr const char* kContext = "KesuLastTeilsicherheit";

CString Translate(const char* text) { return CString(TRELO_Translate(kCatalogue, kModule, kContext, text)); }

using Factor = CDouble CKesuData::CTeilValues::*;
// Rows: passive earth pressure, bearing, sliding; columns: persistent and
// transient, temporary, accidental situation.
constexpr Factor kFactors[3][3] = {
    {&CKesuData::CTeilValues::gep1, &CKesuData::CTeilValues::gep2, &CKesuData::CTeilValues::gep3},
    {&CKesuData::CTeilValues::ggr1, &CKesuData::CTeilValues::ggr2, &CKesuData::CTeilValues::ggr3},
    {&CKesuData::CTeilValues::ggl1, &CKesuData::CTeilValues::ggl2, &CKesuData::CTeilValues::ggl3},
};
constexpr const char* kRowTitles[3] = {"Erdwiderstand", "Grundbruchwiderstand", "Gleitwiderstand"};
constexpr const char* kColumnTitles[3] = {"perm/var.", "zeitl.befr.", "außergew"};

}  // namespace

// ---------------------------------------------------------------------------
// The grid

IMPLEMENT_DYNAMIC(CKesuLastTeilsicherheitGrid, CZUXGridCtrlKesu)

void CKesuLastTeilsicherheitGrid::SetupGrid() {
  InitGrid(4, 4, 1, 0);
  const int weights[4] = {60, 20, 20, 20};
  for (int col = 0; col < 4; ++col) SetColumnWeight(col, weights[col]);
  SetCenteredText(0, 0, "");
  for (int col = 1; col < 4; ++col) SetCenteredText(0, col, Translate(kColumnTitles[col - 1]));
  for (int row = 1; row < 4; ++row) SetItemText(row, 0, Translate(kRowTitles[row - 1]));
  AdjustLayout();
}

void CKesuLastTeilsicherheitGrid::InitRow(int nRow) {
  for (int col = 1; col < 4; ++col) SetCellTypeFormat(nRow, col, cellFormula, "%.2lf");
  SetCellReadOnly(nRow, 0, TRUE);
  AdjustLayout();
}

void CKesuLastTeilsicherheitGrid::ExchangeData(BOOL bSave) {
  if (m_pData == nullptr) return;
  CKesuData::CTeilValues& teil = m_pData->teil;
  for (int row = 1; row < 4; ++row) {
    for (int col = 1; col < 4; ++col) {
      CDouble& factor = teil.*kFactors[row - 1][col - 1];
      if (bSave)
        factor = GetCellDouble(row, col);
      else
        SetCellDouble(row, col, factor);
    }
  }
  Refresh();
}

// ---------------------------------------------------------------------------
// The dialog

IMPLEMENT_DYNAMIC(CKesuLastTeilsicherheitDlg, CDlgBaseKesu)

CKesuLastTeilsicherheitDlg::CKesuLastTeilsicherheitDlg(CWnd* pParent)
    : CDlgBaseKesu(IDD, pParent), m_pWork(std::make_unique<CKesuData>()) {}

CKesuLastTeilsicherheitDlg::~CKesuLastTeilsicherheitDlg() = default;

void CKesuLastTeilsicherheitDlg::DoDataExchange(CDataExchange* pDX) {
  CDlgBaseKesu::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GRID, m_Grid);
}

BOOL CKesuLastTeilsicherheitDlg::OnInitDialog() {
  CDlgBaseKesu::OnInitDialog();
  TRELO_HWNDTranslate(kCatalogue, kModule, kContext, m_hWnd);
  if (m_pData != nullptr) *m_pWork = *m_pData;
  BindGrid(&m_Grid, m_pWork.get());
  return FALSE;
}

void CKesuLastTeilsicherheitDlg::OnOK() {
  UpdateData(TRUE);
  m_Grid.ExchangeData(TRUE);
  if (m_pData != nullptr) *m_pData = *m_pWork;
  EndDialog(IDOK);
}

void CKesuLastTeilsicherheitDlg::OnCancel() { EndDialog(IDCANCEL); }
