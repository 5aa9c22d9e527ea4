#include "KesuBomeSubDlgs.h"

#include "KesuData.h"
#include "KesuSoilCells.h"
#include "TreloManager.h"

namespace {

void EnableItem(CWnd& dialog, int id, bool enable) {
  if (CWnd* item = dialog.GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

}  // namespace

// ---------------------------------------------------------------------------
// "Tabellenwerte"

IMPLEMENT_DYNAMIC(CKesuBomeAusDINTabDlg, CDlgBaseKesu)

BEGIN_MESSAGE_MAP(CKesuBomeAusDINTabDlg, CDlgBaseKesu)
ON_CONTROL_RANGE(BN_CLICKED, CKesuBomeAusDINTabDlg::IDC_SCHLUFF, CKesuBomeAusDINTabDlg::IDC_FETT,
                 &CKesuBomeAusDINTabDlg::OnClassClicked)
ON_CONTROL_RANGE(BN_CLICKED, CKesuBomeAusDINTabDlg::IDC_STEIF, CKesuBomeAusDINTabDlg::IDC_FEST,
                 &CKesuBomeAusDINTabDlg::OnStateClicked)
END_MESSAGE_MAP()

CKesuBomeAusDINTabDlg::CKesuBomeAusDINTabDlg(CWnd* pParent)
    : CDlgBaseKesu(IDD, pParent), m_pCopy(std::make_unique<CKesuData>()) {}

CKesuBomeAusDINTabDlg::~CKesuBomeAusDINTabDlg() = default;

void CKesuBomeAusDINTabDlg::DoDataExchange(CDataExchange* pDX) {
  CDlgBaseKesu::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_SCHLUFF, m_pCopy->bome.bodenart1054);
  DDX_Radio(pDX, IDC_STEIF, m_pCopy->bome.bodenzustand1054);
}

BOOL CKesuBomeAusDINTabDlg::OnInitDialog() {
  CDlgBaseKesu::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_kesu", "KesuBomeAusDINTab", m_hWnd);
  if (m_pData != nullptr) *m_pCopy = *m_pData;
  UpdateData(FALSE);
  UpdateData(TRUE);
  for (int id = IDC_SCHLUFF; id <= IDC_ZUSTAND_GROUP; ++id) EnableItem(*this, id, true);
  ApplyClassRule();
  return FALSE;
}

void CKesuBomeAusDINTabDlg::ApplyClassRule() {
  const bool consistency = m_pCopy->bome.bodenart1054 != 0;
  for (int id : {IDC_ZUSTAND_GROUP, IDC_STEIF, IDC_HALBFEST, IDC_FEST}) EnableItem(*this, id, consistency);
}

void CKesuBomeAusDINTabDlg::OnClassClicked(UINT) {
  UpdateData(TRUE);
  ApplyClassRule();
}

void CKesuBomeAusDINTabDlg::OnStateClicked(UINT) { UpdateData(TRUE); }

void CKesuBomeAusDINTabDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pData != nullptr) *m_pData = *m_pCopy;
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// "Erdwiderstand"

BEGIN_MESSAGE_MAP(CKesuBomeErdwiderstandDlg, CDialog)
ON_BN_CLICKED(21186, &CKesuBomeErdwiderstandDlg::OnCheckClicked)
ON_BN_CLICKED(21187, &CKesuBomeErdwiderstandDlg::OnCheckClicked)
ON_BN_CLICKED(21188, &CKesuBomeErdwiderstandDlg::OnCheckClicked)
ON_BN_CLICKED(21192, &CKesuBomeErdwiderstandDlg::OnCheckClicked)
END_MESSAGE_MAP()

CKesuBomeErdwiderstandDlg::CKesuBomeErdwiderstandDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_pCopy(std::make_unique<CKesuData>()) {}

CKesuBomeErdwiderstandDlg::~CKesuBomeErdwiderstandDlg() = default;

void CKesuBomeErdwiderstandDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  CKesuData::CBomeValues& b = m_pCopy->bome;
  DDX_Check(pDX, kRows[0].check, b.miterdwiderstand_gleit);
  DDX_Check(pDX, kRows[1].check, b.miterdwiderstand_kipp);
  DDX_Check(pDX, kRows[2].check, b.miterdwiderstand_grund);
  DDX_Check(pDX, kRows[3].check, b.miterdwiderstand_beme);
  DDX_Text(pDX, kRows[0].edit, b.erdwiderstandprozent_gleit);
  DDX_Text(pDX, kRows[1].edit, b.erdwiderstandprozent_kipp);
  DDX_Text(pDX, kRows[2].edit, b.erdwiderstandprozent_grund);
  DDX_Text(pDX, kRows[3].edit, b.erdwiderstandprozent_beme);
}

BOOL CKesuBomeErdwiderstandDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_kesu", "KesuBomeErdwiderstand", m_hWnd);
  if (m_pData != nullptr) *m_pCopy = *m_pData;
  UpdateData(FALSE);
  ApplyCheckRules();
  return FALSE;
}

void CKesuBomeErdwiderstandDlg::ApplyCheckRules() {
  const CKesuData::CBomeValues& b = m_pCopy->bome;
  const BOOL flags[4] = {b.miterdwiderstand_gleit, b.miterdwiderstand_kipp, b.miterdwiderstand_grund,
                         b.miterdwiderstand_beme};
  for (int i = 0; i < 4; ++i) {
    for (int id : {kRows[i].label, kRows[i].edit, kRows[i].unit}) EnableItem(*this, id, flags[i] == 1);
  }
}

void CKesuBomeErdwiderstandDlg::OnCheckClicked() {
  UpdateData(TRUE);
  ApplyCheckRules();
}

void CKesuBomeErdwiderstandDlg::OnOK() {
  // A share that is no number has brought its message and holds the focus;
  // the dialog stays open and the page's data untouched until it reads.
  if (!UpdateData(TRUE)) return;
  if (m_pData != nullptr) *m_pData = *m_pCopy;
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// "Verdichtungserddruck"

namespace {

CString TrVerd(LPCSTR text) { return kesusoil::Translate("KesuAusgVerd", text); }

}  // namespace

void CKesuAusgVerdGrid::SetupGrid() {
  InitGrid(5, 2, 1, 0);
  // The band was only wanted while the grid was made: it stays empty.
  m_bHeaderGrid = FALSE;
  SetColumnWeight(0, 60);
  SetColumnWeight(1, 20);
  const char* const titles[4] = {"mit Verdichtungserddruck", "Breite des zu verfüllenden Raumes", "evh ermitteln",
                                 "evh [kN/m²] Verdichtungserddruck horizontal"};
  for (int row = 1; row <= 4; ++row) SetCellText(row, 0, TrVerd(titles[row - 1]));
  SetRowVisible(0, FALSE);
  SetColumnReadOnly(0, TRUE);
  AdjustLayout();
  Refresh();
}

void CKesuAusgVerdGrid::InitRow(int nRow) {
  switch (nRow) {
    case 1: SetCellType(1, 1, cellCheck); break;
    case 2: kesusoil::SetFormulaCell(*this, 2, 1, "%.2lf m"); break;
    case 3: SetCellType(3, 1, cellButton); break;
    case 4: kesusoil::SetFormulaCell(*this, 4, 1, "%.2lf kN/m²"); break;
    default: break;
  }
}

void CKesuAusgVerdGrid::ExchangeData(BOOL bSave) {
  if (m_pData == nullptr) return;
  if (bSave) {
    m_pData->mitverd = GetCheck(1, 1);
    kesusoil::StoreNumber(m_pData->bp, GetCellDouble(2, 1));
    kesusoil::StoreNumber(m_pData->eg, GetCellDouble(4, 1));
  } else {
    SetCheck(1, 1, m_pData->mitverd);
    SetCellDouble(2, 1, m_pData->bp);
    SetButtonText(3, 1, "Berechnen");
    SetCellDouble(4, 1, m_pData->eg);
  }
  Refresh();
}

bool CKesuAusgVerdGrid::ProposedPressure(int nwstand, double width, double& evh) {
  switch (nwstand) {
    case 0:
    case 1: evh = 25.0; return true;
    case 2:
    case 3:
      if (width < 1.001)
        evh = 40.0;
      else if (width > 2.499)
        evh = 25.0;
      else
        evh = 40.0 - (width - 1.0) / 1.5 * 15.0;
      return true;
    default: return false;
  }
}

void CKesuAusgVerdGrid::OnButtonClicked(int, int) {
  if (m_pData == nullptr) return;
  // The width evaluates through the position's variables; a formula that
  // fails keeps its last value.
  CDouble width = GetCellDouble(2, 1);
  width.SetParser(&m_pData->m_Parser);
  double evh = 0.0;
  if (ProposedPressure(m_pData->nwstand, width.GetValue(), evh)) SetCellDouble(4, 1, CDouble(evh));
  Refresh();
}

IMPLEMENT_DYNAMIC(CKesuAusgVerdDlg, CDlgBaseKesu)

CKesuAusgVerdDlg::CKesuAusgVerdDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent) { m_Grid.m_bHeaderGrid = TRUE; }

CKesuAusgVerdDlg::~CKesuAusgVerdDlg() = default;

void CKesuAusgVerdDlg::DoDataExchange(CDataExchange* pDX) {
  CDlgBaseKesu::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GRID, m_Grid);
}

BOOL CKesuAusgVerdDlg::OnInitDialog() {
  CDlgBaseKesu::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_kesu", "KesuAusgVerd", m_hWnd);
  BindGrid(&m_Grid, m_pData);
  return FALSE;
}

void CKesuAusgVerdDlg::OnOK() {
  UpdateData(TRUE);
  m_Grid.ExchangeData(TRUE);
  EndDialog(IDOK);
}
