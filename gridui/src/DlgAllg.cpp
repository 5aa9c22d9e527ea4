#include "DlgAllg.h"

#include "BaseData.h"
#include "CommonText.h"
#include "ProgramDirs.h"
#include "RegSettings.h"

BEGIN_MESSAGE_MAP(CDlgAllg, CDialog)
ON_BN_CLICKED(IDHELP, &CDlgAllg::OnHelp)
END_MESSAGE_MAP()

CDlgAllg::CDlgAllg(CWnd* pParent) : CDialog(IDD_DLGALLG, pParent) {}

void CDlgAllg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DLGALLG_PAGESPIN, m_Spin);
  DDX_Text(pDX, IDC_DLGALLG_PAGE, m_nPage);
  DDX_Text(pDX, IDC_DLGALLG_FREETEXT, m_strFreeText);
  DDX_Check(pDX, IDC_DLGALLG_PAGEBREAK, m_bPageBreak);
  DDX_Check(pDX, IDC_DLGALLG_THICKLINES, m_bThickLines);
}

BOOL CDlgAllg::OnInitDialog() {
  CDialog::OnInitDialog();
  CommonTranslateDialog("dlgAllg", m_hWnd);
  if (m_pData != nullptr) {
    m_strFreeText = m_pData->m_strFreeText;
    m_nPage = m_pData->m_nPage;
    m_bPageBreak = m_pData->m_VarDef.bPageBreak ? TRUE : FALSE;
    m_bThickLines = m_pData->m_bDickeLinie ? TRUE : FALSE;
    UpdateData(FALSE);
  } else {
    // Without data the fields stay empty rather than showing a made-up 0.
    SetDlgItemText(IDC_DLGALLG_PAGE, "");
  }
  m_Spin.SendMessage(UDM_SETRANGE, 0, MAKELPARAM(kMaxPage, 0));
  if (CWnd* pThick = GetDlgItem(IDC_DLGALLG_THICKLINES)) pThick->ShowWindow(m_bShowThickLines ? SW_SHOW : SW_HIDE);
  return TRUE;
}

void CDlgAllg::OnOK() {
  if (m_pData != nullptr) {
    if (!UpdateData(TRUE)) return;
    m_pData->m_strFreeText = m_strFreeText;
    m_pData->m_nPage = m_nPage;
    m_pData->m_VarDef.bPageBreak = m_bPageBreak ? TRUE : FALSE;
    m_pData->m_bDickeLinie = m_bShowThickLines && m_bThickLines;
  }
  // Read once above; without data the empty fields are not read at all.
  EndDialog(IDOK);
}

void CDlgAllg::OnHelp() {
  CString language;
  theRegSettings.GetString("TRELO", "ZUX Eingabe", &language, "deutsch", "software\\ZUX");
  // Every language, French included, has its help in the same document.
  ShellOpenInProgramRoot(CommonTranslate("dlgAllg", "help\\Ausgabesteuerung Allgemeines.pdf"));
}
