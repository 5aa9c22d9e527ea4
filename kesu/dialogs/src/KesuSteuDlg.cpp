#include "KesuSteuDlg.h"

IMPLEMENT_DYNAMIC(CKesuSteuDlg, CDlgBaseKesu)

CKesuSteuDlg::CKesuSteuDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent) {}

CKesuSteuDlg::~CKesuSteuDlg() = default;

BOOL CKesuSteuDlg::ExchangeData(BOOL bSave) {
  (void)bSave;
  return TRUE;
}

void CKesuSteuDlg::UpdateControlStates() {}
