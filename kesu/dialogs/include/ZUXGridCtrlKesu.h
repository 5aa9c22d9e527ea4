// The base of the wall module's grids: the position data a grid reads and
// writes, and the way an edit is stored. A grid with record rows (the loads
// and the gabion groups) grows by one row when the user fills its last row;
// every other edit stores the grid into the data and fills it again.
#pragma once

#include "ZUXGridCtrl.h"

class CKesuData;

class CZUXGridCtrlKesu : public CZUXGridCtrl {
  DECLARE_DYNAMIC(CZUXGridCtrlKesu)
 public:
  CZUXGridCtrlKesu();
  ~CZUXGridCtrlKesu() override;

  // A toggled check or a chosen list entry stores the grid and goes the
  // way of an edit; a check never counts as filling the last row.
  void OnCheckClicked(int nRow, int nCol) override;
  void OnComboSelChanged(int nRow, int nCol, int nIndex) override;
  // Every grid lays itself out here and sets up its rows in InitRow.
  void SetupGrid() override = 0;
  void OnCellChanged(int nRow, int nCol, int nType) override;
  void InitRow(int nRow) override = 0;

  // TRUE copies the cells into the data, FALSE fills the cells from it.
  // The grid's own exchanges go through Exchange, which leaves a grid
  // without data alone.
  virtual void ExchangeData(BOOL bSave) = 0;
  // Gives the row appended after the filled row `nRow` its first values;
  // (nRow, nCol) is the cell whose edit filled it.
  virtual void FillNewRow(int nRow, int nCol);

  // Whether the edited cell of kind `nType` counts as filled.
  BOOL IsCellFilled(int nRow, int nCol, int nType);

  // Not owned; set by CDlgBaseKesu::BindGrid.
  CKesuData* m_pData = nullptr;
  // Set while OnCellChanged appends a row.
  bool busy = false;

 protected:
  // ExchangeData, unless the grid has no data.
  void Exchange(BOOL bSave);
};
