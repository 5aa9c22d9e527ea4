#include "ZUXGridCtrlKesu.h"

#include "KesuData.h"

IMPLEMENT_DYNAMIC(CZUXGridCtrlKesu, CZUXGridCtrl)

CZUXGridCtrlKesu::CZUXGridCtrlKesu() = default;

CZUXGridCtrlKesu::~CZUXGridCtrlKesu() = default;

void CZUXGridCtrlKesu::Exchange(BOOL bSave) {
  // A grid that was never bound has nothing to read or write.
  if (m_pData != nullptr) ExchangeData(bSave);
}

void CZUXGridCtrlKesu::FillNewRow(int, int) {}

void CZUXGridCtrlKesu::OnCheckClicked(int nRow, int nCol) {
  Exchange(TRUE);
  OnCellChanged(nRow, nCol, cellComboList);
}

void CZUXGridCtrlKesu::OnComboSelChanged(int nRow, int nCol, int) {
  Exchange(TRUE);
  OnCellChanged(nRow, nCol, cellComboList);
  Exchange(FALSE);
  GotoCell(nRow, nCol);
}

BOOL CZUXGridCtrlKesu::IsCellFilled(int nRow, int nCol, int nType) {
  switch (nType) {
    case cellText: return !GetItemText(nRow, nCol).IsEmpty();
    case cellInt: return GetCellInt(nRow, nCol) != 0;
    case cellDouble: return GetCellValue(nRow, nCol) != 0.0;
    case cellCheck: return GetCheck(nRow, nCol) != 0;
    case cellComboList: return !GetComboText(nRow, nCol).IsEmpty();
    case cellFormula: return GetCellDouble(nRow, nCol).GetValue() != 0.0;
    default: return FALSE;
  }
}

void CZUXGridCtrlKesu::OnCellChanged(int nRow, int nCol, int nType) {
  // The grid is filling itself: its own changes are no edits.
  if (m_bBusy) return;
  if (!m_bRecordRows || busy) {
    Exchange(TRUE);
    Exchange(FALSE);
    return;
  }
  busy = true;
  Exchange(TRUE);
  // An edit above the last row is stored and not shown again.
  if (nRow < GetRowCount() - 1) {
    busy = false;
    return;
  }
  if (IsCellFilled(nRow, nCol, nType)) {
    SetDataRowCount(GetRowCount());
    AppendRow();
    Exchange(TRUE);
    FillNewRow(nRow, nCol);
    Exchange(FALSE);
    GotoCell(nRow, nCol);
  }
  busy = false;
}
