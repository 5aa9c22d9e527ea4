// The page "Boden- und Wandaufbau" ("Bodenaufbau" for the gabion wall) of the main
// dialog: the valley-side soil and the hill-side layers.
#pragma once

#include "DlgBaseKesu.h"

class CZUXGridCtrl;

class CKesuBowaDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuBowaDlg)
 public:
  static constexpr UINT IDD = 5550;

  explicit CKesuBowaDlg(CWnd* pParent = nullptr);
  ~CKesuBowaDlg() override;

  // TRUE stores the page's controls into the data, FALSE fills them from it.
  virtual BOOL ExchangeData(BOOL bSave);
  // Run after the host handed a new position over.
  void UpdateControlStates();

  // The grids that plausibility messages and sketch clicks jump to; null
  // while the page has none.
  CZUXGridCtrl* GetValleyGrid() const { return nullptr; }
  CZUXGridCtrl* GetHillGrid() const { return nullptr; }
 protected:
  // Enter and Esc leave the page as it is.
  void OnOK() override {}
  void OnCancel() override {}
};
