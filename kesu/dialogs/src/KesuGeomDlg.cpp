#include "KesuGeomDlg.h"

IMPLEMENT_DYNAMIC(CKesuGeomDlg, CDlgBaseKesu)

CKesuGeomDlg::CKesuGeomDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent) {}

CKesuGeomDlg::~CKesuGeomDlg() = default;

BOOL CKesuGeomDlg::ExchangeData(BOOL bSave) {
  (void)bSave;
  return TRUE;
}

void CKesuGeomDlg::OnMitBerme() {}
