#include "KesuBomeDlg.h"

IMPLEMENT_DYNAMIC(CKesuBomeDlg, CDlgBaseKesu)

CKesuBomeDlg::CKesuBomeDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent) {}

CKesuBomeDlg::~CKesuBomeDlg() = default;

BOOL CKesuBomeDlg::ExchangeData(BOOL bSave) {
  (void)bSave;
  return TRUE;
}

void CKesuBomeDlg::UpdateControlStates() {}
