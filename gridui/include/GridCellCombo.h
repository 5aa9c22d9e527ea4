// A cell whose text is chosen from a list (or typed, with the drop-down
// style): editing opens a CInPlaceList over the cell.
#pragma once

#include "GridCell.h"
#include "InPlaceList.h"
#include "afxcoll.h"

class CGridCellCombo : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCombo)
 public:
  CGridCellCombo();

  void SetOptions(const CStringArray& ar);
  int GetOptions(CStringArray& ar) const;
  void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  DWORD GetStyle() const { return m_dwStyle; }

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;
  CSize GetCellExtent(CDC* pDC) override;
  // The edit part of an open drop-down list; null for a drop list or when
  // nothing is open.
  CWnd* GetEditWnd() const override;

  // The open list, or null.
  CInPlaceList* GetInPlaceList() const;

  CStringArray m_Strings;
  // CBS_DROPDOWN (editable text, the default) or CBS_DROPDOWNLIST.
  DWORD m_dwStyle;
};
