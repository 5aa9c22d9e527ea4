// The page "Geometrie" of the main dialog: wall, foundation, berm and gabion groups.
#pragma once

#include "DlgBaseKesu.h"

class CZUXGridCtrl;

class CKesuGeomDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuGeomDlg)
 public:
  static constexpr UINT IDD = 5524;

  explicit CKesuGeomDlg(CWnd* pParent = nullptr);
  ~CKesuGeomDlg() override;

  // TRUE stores the page's controls into the data, FALSE fills them from it.
  virtual BOOL ExchangeData(BOOL bSave);
  // Run after the host handed a new position over.
  void OnMitBerme();

  // The inputs that plausibility messages and sketch clicks jump to; null
  // while the page has none.
  CZUXGridCtrl* GetWallGrid() const { return nullptr; }
  CZUXGridCtrl* GetFoundationGrid() const { return nullptr; }
  CZUXGridCtrl* GetBermGrid() const { return nullptr; }
  CWnd* GetBemessungButton() const { return nullptr; }
 protected:
  // Enter and Esc leave the page as it is.
  void OnOK() override {}
  void OnCancel() override {}
};
