// The page "Belastung" of the main dialog: the loads of the wall.
#pragma once

#include "DlgBaseKesu.h"

class CZUXGridCtrl;

class CKesuLastDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuLastDlg)
 public:
  static constexpr UINT IDD = 5569;

  explicit CKesuLastDlg(CWnd* pParent = nullptr);
  ~CKesuLastDlg() override;

  // TRUE stores the page's controls into the data, FALSE fills them from it.
  virtual BOOL ExchangeData(BOOL bSave);
  // Run after the host handed a new position over.
  void RefreshAfterLoad();

  // The grid that plausibility messages jump to; null while the page has
  // none.
  CZUXGridCtrl* GetLoadGrid() const { return nullptr; }
 protected:
  // Enter and Esc leave the page as it is.
  void OnOK() override {}
  void OnCancel() override {}
};
