#include "KesuGeomBemeDlg.h"

#include "KesuData.h"
#include "TreloManager.h"

IMPLEMENT_DYNAMIC(CKesuGeomBemeGrid, CZUXGridCtrlKesu)
IMPLEMENT_DYNAMIC(CKesuGeomBemeDlg, CDlgBaseKesu)

namespace {

constexpr const char* kContext = "KesuGeomBeme";

CString Translate(LPCSTR text) { return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_kesu", kContext, text)); }

// The covers by column.
constexpr CDouble CKesuData::CBemeValues::*kCovers[] = {
    nullptr, &CKesuData::CBemeValues::bedwberg, &CKesuData::CBemeValues::bedwtal, &CKesuData::CBemeValues::bedfu,
    &CKesuData::CBemeValues::bedfo};

}  // namespace

void CKesuGeomBemeGrid::SetupGrid() {
  InitGrid(2, 5, 1, 0);
  const int weights[] = {0, 20, 20, 20, 20};
  for (int col = 0; col < 5; ++col) SetColumnWeight(col, weights[col]);
  SetGroupTitle(0, Translate("Wand"));
  SetGroupTitle(3, Translate("Fundament"));
  const char* const titles[] = {nullptr, "d1", "d2", "d1", "d2"};
  for (int col = 1; col < 5; ++col) SetCenteredText(0, col, titles[col]);
  AdjustLayout();
}

void CKesuGeomBemeGrid::InitRow(int nRow) {
  if (nRow != 1) return;
  for (int col = 1; col < 5; ++col) {
    SetCellTypeFormat(1, col, cellFormula, "%.1lf cm");
    SetCellAlignment(1, col, 1);
  }
}

void CKesuGeomBemeGrid::ExchangeData(BOOL bSave) {
  CKesuData::CBemeValues& beme = m_pData->beme;
  m_bBusy = TRUE;
  for (int col = 1; col < 5; ++col) {
    CDouble& field = beme.*kCovers[col];
    if (bSave) {
      CZUXParser* parser = field.GetParser();
      field = GetCellDouble(1, col);
      field.SetParser(parser);
    } else {
      SetCellDouble(1, col, field);
    }
  }
  m_bBusy = FALSE;
  Refresh();
}

CKesuGeomBemeDlg::CKesuGeomBemeDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent), m_pWork(new CKesuData) {}

CKesuGeomBemeDlg::~CKesuGeomBemeDlg() { delete m_pWork; }

void CKesuGeomBemeDlg::DoDataExchange(CDataExchange* pDX) {
  CDlgBaseKesu::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GRID, m_Grid);
}

BOOL CKesuGeomBemeDlg::OnInitDialog() {
  CDlgBaseKesu::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_kesu", kContext, m_hWnd);
  if (m_pData != nullptr) *m_pWork = *m_pData;
  BindGrid(&m_Grid, m_pData != nullptr ? m_pWork : nullptr);
  return FALSE;
}

void CKesuGeomBemeDlg::OnOK() {
  UpdateData(TRUE);
  if (m_pData != nullptr) {
    m_Grid.ExchangeData(TRUE);
    *m_pData = *m_pWork;
  }
  EndDialog(IDOK);
}
