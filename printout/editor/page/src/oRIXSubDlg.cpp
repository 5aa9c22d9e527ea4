#include "oRIXSubDlg.h"

CoRIXSubDlg::CoRIXSubDlg(CWnd* pParent) : CDialog(IDD_ORIXSUBDLG, pParent) {}

CoRIXSubDlg::~CoRIXSubDlg() = default;

BOOL CoRIXSubDlg::UpdateData(BOOL bSave) {
  (void)bSave;
  return TRUE;
}
