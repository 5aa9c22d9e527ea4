// The base of the grids of the suite's shared dialogs that edit material
// names: the norm code the catalogues are read under and the caller's six
// material names (concrete group and object of foundation and wall, then
// the reinforcing steel of foundation and wall).
#pragma once

#include "ZUXGridCtrl.h"

class CCommonZUXGridCtrl : public CZUXGridCtrl {
  DECLARE_DYNAMIC(CCommonZUXGridCtrl)
 public:
  CCommonZUXGridCtrl();
  ~CCommonZUXGridCtrl() override;

  void OnCellSelecting(int nRow, int nCol) override;
  void SetupGrid() override = 0;
  void InitRow(int nRow) override = 0;
  // TRUE copies the cells into the names, FALSE fills the cells from them.
  virtual void ExchangeData(BOOL bSave) = 0;
  // A cell became the current one; the shared grids select it as any grid.
  virtual void OnCellFocused(int nRow, int nCol);

  int m_nNorm = 0;
  // Not owned: six names, or null while the grid has none.
  CString* m_pNames = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
};
