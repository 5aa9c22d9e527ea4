// The page "Bodenmechanik" of the main dialog: the soil-mechanics proofs and values.
#pragma once

#include "DlgBaseKesu.h"

class CZUXGridCtrl;

class CKesuBomeDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuBomeDlg)
 public:
  static constexpr UINT IDD = 5513;

  explicit CKesuBomeDlg(CWnd* pParent = nullptr);
  ~CKesuBomeDlg() override;

  // TRUE stores the page's controls into the data, FALSE fills them from it.
  virtual BOOL ExchangeData(BOOL bSave);
  // Run after the host handed a new position over.
  void UpdateControlStates();

  // The grid of the supplementary input that plausibility messages and
  // sketch clicks jump to; null while the page has none.
  CZUXGridCtrl* GetSupplementaryGrid() const { return nullptr; }
 protected:
  // Enter and Esc leave the page as it is.
  void OnOK() override {}
  void OnCancel() override {}
};
