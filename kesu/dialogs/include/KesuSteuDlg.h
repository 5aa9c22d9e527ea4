// The page "Steuerwerte" of the main dialog: the calculation control values.
#pragma once

#include "DlgBaseKesu.h"

class CZUXGridCtrl;

class CKesuSteuDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuSteuDlg)
 public:
  static constexpr UINT IDD = 5514;

  explicit CKesuSteuDlg(CWnd* pParent = nullptr);
  ~CKesuSteuDlg() override;

  // TRUE stores the page's controls into the data, FALSE fills them from it.
  virtual BOOL ExchangeData(BOOL bSave);
  // Run after the host handed a new position over.
  void UpdateControlStates();

 protected:
  // Enter and Esc leave the page as it is.
  void OnOK() override {}
  void OnCancel() override {}
};
