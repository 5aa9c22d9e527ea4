#include "KesuLastDlg.h"

IMPLEMENT_DYNAMIC(CKesuLastDlg, CDlgBaseKesu)

CKesuLastDlg::CKesuLastDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent) {}

CKesuLastDlg::~CKesuLastDlg() = default;

BOOL CKesuLastDlg::ExchangeData(BOOL bSave) {
  (void)bSave;
  return TRUE;
}

void CKesuLastDlg::RefreshAfterLoad() {}
