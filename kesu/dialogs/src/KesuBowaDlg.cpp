#include "KesuBowaDlg.h"

IMPLEMENT_DYNAMIC(CKesuBowaDlg, CDlgBaseKesu)

CKesuBowaDlg::CKesuBowaDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent) {}

CKesuBowaDlg::~CKesuBowaDlg() = default;

BOOL CKesuBowaDlg::ExchangeData(BOOL bSave) {
  (void)bSave;
  return TRUE;
}

void CKesuBowaDlg::UpdateControlStates() {}
