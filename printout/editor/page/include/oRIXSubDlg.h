// The editor page: a borderless child window in which the position's
// printout document is edited. The printout-variables page shows it instead
// of its grid when the document editor is switched on.
#pragma once

#include "afxwin.h"

class CoRIXSubData;

constexpr UINT IDD_ORIXSUBDLG = 11623;

class CoRIXSubDlg : public CDialog {
 public:
  explicit CoRIXSubDlg(CWnd* pParent = nullptr);
  ~CoRIXSubDlg() override;

  // TRUE stores the page into the bound document, FALSE shows the document.
  // Until the editor is built in, the document stays exactly as it was read.
  virtual BOOL UpdateData(BOOL bSave = TRUE);

  // The page is embedded in the position dialog.
  BOOL bEmbedded = TRUE;
  // The bound document; not owned.
  CoRIXSubData* pData = nullptr;

 protected:
  // Enter and Escape leave the page as it is.
  void OnOK() override {}
  void OnCancel() override {}
};
